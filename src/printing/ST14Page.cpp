// The ST-14 data page ST14.LDT: the Chicago soft drink return's figures over I13ILS14.PCL.
#include "printing/DataPage.h"
#include "printing/PrintJobs.h"

namespace vesk::printing {

using namespace page;

const PageTable& st14Table() {
    static const PageTable table = {
        {cell("BE134")},
        {}, {}, {}, {}, {}, {},
        {gap(8), cell("BF186"), column(39), cell("BF182")},
        {}, {}, {}, {}, {}, {},
        {gap(8), cell("BF143")},
        {gap(8), cell("BF144")},
        {gap(8), cell("BF145"), column(55), cell("BF184")},
        {gap(8), cell("BF146")},
        {gap(8), cell("BF147")},
        {}, {}, {}, {}, {},
        {column(66), cell("BM183")},
        {},
        {column(40), cell("BM184")},
        {},
        {column(66), cell("BM184")},
        {column(66), cell("BM185")},
        {}, {},
        {column(66), cell("BM186")},
        {column(66), cell("BM187")},
        {column(66), cell("BM189")},
        {},
        {column(66), cell("BM189")},
        {}, {}, {},
        {column(66), cell("BM189")},
        {}, {}, {}, {},
        {column(2), kRule},
        {column(2), kBanner},
        {column(2), kRule},
        {gap(2), cell("BL193")},
        {},
        {gap(2), cell("BK195")},
        {}, {}, {},
        // The ST-14 image has no form feed of its own: the ST-4 image's ends this page too.
        {cell("BP57")},
    };
    return table;
}

Status WriteST14Data(const book::Workbook& book) {
    return writeDataPage(book, kST14Page.dataPage, st14Table(), "ST-14");
}

}  // namespace vesk::printing
