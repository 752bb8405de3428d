// The ST-4 data page ST4.LDT: the MPEA food and beverage return's figures over I97ILST4.PCL.
#include "printing/DataPage.h"
#include "printing/PrintJobs.h"

namespace vesk::printing {

using namespace page;

const PageTable& st4Table() {
    static const PageTable table = {
        {cell("BP1")},
        {}, {}, {}, {}, {}, {},
        {gap(2), cell("BQ10"), gap(11), cell("BS11")},
        {}, {}, {}, {}, {}, {},
        {gap(8), cell("BQ16")},
        {gap(8), cell("BQ17")},
        {gap(8), cell("BQ18"), column(47), cell("BS12")},
        {gap(8), cell("BQ19")},
        {gap(8), cell("BQ20")},
        {}, {}, {}, {}, {},
        {column(66), cell("BS25")},
        {},
        {column(40), cell("BS26")},
        {},
        {column(66), cell("BS26")},
        {column(66), cell("BS28")},
        {}, {},
        {column(66), cell("BS32")},
        {column(66), cell("BS36")},
        {column(66), cell("BS38")},
        {column(66), cell("BW32")},
        {column(66), cell("BW34")},
        {}, {},
        {column(66), cell("BS41")},
        {column(66), cell("BS43")},
        {}, {}, {}, {},
        {column(2), kRule},
        {column(2), kBanner},
        {column(2), kRule},
        {gap(2), cell("BT45")},
        {},
        {gap(2), cell("BT47")},
        {}, {}, {}, {},
        {gap(5), cell("BP57")},
    };
    return table;
}

// A failure to write comes back as the Status; nothing is shown to the user here.
Status WriteST4Data(const book::Workbook& book) {
    return writeDataPage(book, kST4Page.dataPage, st4Table(), "ST-4");
}

}  // namespace vesk::printing
