// The ST-1 front data page ST1Front.LDT: the figures of the front print image laid over I16ILS1.PCL.
#include "printing/DataPage.h"
#include "printing/PrintJobs.h"

namespace vesk::printing {

using namespace page;

// The rates .0625 and .0100 beside BK10 and BK12 are fixed text, so changing them on the page
// means changing this table and not the workbook. The rates of rows 24, 26, 30 and 32 come from
// the BH cells.
const PageTable& st1FrontTable() {
    static const PageTable table = {
        {cell("BE1")},
        {},
        {gap(64), cell("BM4")},
        {},
        {gap(12), cell("BF6"), gap(15), cell("BI6")},
        {gap(40), cell("BJ7"), cell("BK7"), gap(4), cell("BL7")},
        {},
        {},
        {gap(43), cell("BK10"), gap(2), text(".0625"), gap(3), cell("BM10")},
        {},
        {gap(17), cell("BF12"), gap(13), cell("BK12"), gap(2), text(".0100"), gap(3), cell("BM12")},
        {},
        {gap(43), cell("BK14"), gap(10), cell("BM14")},
        {gap(27), cell("BI15")},
        {gap(66), cell("BM16")},
        {gap(27), cell("BI17")},
        {},
        {gap(27), cell("BI19")},
        {gap(66), cell("BM20")},
        {},
        {gap(66), cell("BM21")},
        {},
        {gap(4), cell("BF24"), gap(2), rate("BH24"), gap(3), cell("BC24"), gap(26), cell("BM22")},
        {},
        {gap(4), cell("BF26"), gap(2), rate("BH26"), gap(3), cell("BC26"), gap(26), cell("BM24")},
        {},
        {gap(66), cell("BM26")},
        {},
        {gap(4), cell("BF30"), gap(2), text("."), cell("BH30"), gap(3), cell("BI30"), gap(26), cell("BM28")},
        {},
        {gap(4), cell("BF32"), gap(2), text("."), cell("BH32"), gap(3), cell("BI32")},
        {},
        {gap(66), cell("BM32")},
        {},
        {gap(4), cell("BF36"), gap(10), cell("BI36"), gap(26), cell("BM34")},
        {},
        {gap(27), cell("BI38"), gap(26), cell("BM36")},
        {},
        {gap(66), cell("BM38")},
        {gap(17), cell("BG41")},
        {gap(2), cell("BF42"), gap(8), cell("BI42"), gap(26), cell("BM40")},
        {},
        {gap(27), cell("BI44")},
        {column(2), kRule},
        {column(2), kBanner, column(55), cell("BL46")},
        {column(2), kRule},
        {gap(41), cell("BJ48")},
        {},
        {gap(41), cell("BJ50")},
        {},
        {},
        {},
        {gap(2), cell("BF54")},
        {gap(2), cell("BF55"), gap(18), cell("BM40")},
        {gap(4), cell("BF56")},
        {},
        {},
        {gap(2), cell("BF59")},
        {gap(2), cell("BF60")},
        {gap(2), cell("BF61")},
        {gap(2), cell("BF62")},
        {gap(2), cell("BF63")},
        {cell("BE65"), cell("BJ66")},
        {cell("BE67")},
    };
    return table;
}

// The form name goes with the kBanner line of the table; the ST-1 back and the voucher have
// neither.
Status WriteST1FrontData(const book::Workbook& book) {
    return writeDataPage(book, kST1FrontPage.dataPage, st1FrontTable(), "ST-1");
}

}  // namespace vesk::printing
