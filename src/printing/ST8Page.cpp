// The ST-8 data page ST8.LDT: the tire user fee return's figures over I97ILST8.PCL. The quarter and
// its due date are the template's, from the period the workbook holds.
#include "printing/DataPage.h"
#include "printing/PrintJobs.h"

namespace vesk::printing {

using namespace page;

const PageTable& st8Table() {
    static const PageTable table = {
        {cell("BZ1")},
        {}, {}, {}, {}, {}, {}, {},
        {gap(8), cell("BZ10"), column(31), cell("CC10")},
        {},
        {gap(30), cell("CC12")},
        {}, {}, {},
        {gap(8), cell("CA16")},
        {gap(8), cell("CA17")},
        {gap(8), cell("CA18")},
        {gap(8), cell("CA19")},
        {gap(8), cell("CA20")},
        {}, {}, {}, {}, {},
        {column(67), cell("CC25")},
        {},
        {column(67), cell("CC26")},
        {},
        {column(67), cell("CC28")},
        {}, {},
        {column(67), cell("CC30")},
        {},
        {column(67), cell("CC32")},
        {},
        {column(67), cell("CC38")},
        {},
        {column(67)},
        {},
        {column(67), cell("CG28")},
        {}, {},
        {column(67), cell("CG30")},
        {},
        {column(67), cell("CG32")},
        {}, {}, {}, {},
        {column(2), kRule},
        {column(2), kBanner},
        {column(2), kRule},
        {gap(3), cell("CD44")},
        {},
        {gap(3), cell("CD46")},
        {}, {}, {}, {}, {}, {}, {},
        {gap(5), cell("BZ64")},
    };
    return table;
}

Status WriteST8Data(const book::Workbook& book) {
    return writeDataPage(book, kST8Page.dataPage, st8Table(), "ST-8");
}

}  // namespace vesk::printing
