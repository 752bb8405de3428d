// The ST-1 back data page ST1Back.LDT: Schedules A and B of the back print image over i19ilsb.pcl.
#include "printing/DataPage.h"
#include "printing/PrintJobs.h"

namespace vesk::printing {

using namespace page;

namespace {

// The amount starts at column 51, after 50 blanks. The table holds the pointer a1 and not a copy
// of the name, so pass a string literal, which lives as long as the static table does.
PageLine amountAt51(const char* a1) { return {gap(50), cell(a1)}; }
// A gap counts from the end of the text before it, so the columns depend on the width the cells
// show. With 12 characters of gallons the rate starts at column 42 (28 + 12 + 1 before it); 4
// characters of rate then put the amount at column 51, in line with amountAt51.
PageLine fuelLine(const char* gallons, const char* rate, const char* amount) {
    return {gap(28), cell(gallons), gap(1), cell(rate), gap(5), cell(amount)};
}
// The point is fixed text, so the rate cell has to show only the digits after it: 0125 prints as
// .0125.
PageLine surchargeLine(const char* receipts, const char* rate, const char* amount) {
    return {gap(27), cell(receipts), gap(1), text("."), cell(rate), gap(4), cell(amount)};
}

}  // namespace

const PageTable& st1BackTable() {
    static const PageTable table = {
        {cell("BE68")},
        {},
        {gap(10), cell("BG74"), gap(17), cell("BI6")},
        {},
        {},
        {},
        {},
        amountAt51("BL77"),
        amountAt51("BL78"),
        amountAt51("BL79"),
        amountAt51("BL80"),
        amountAt51("BL81"),
        amountAt51("BL82"),
        amountAt51("BL83"),
        amountAt51("BL84"),
        amountAt51("BL85"),
        {},
        amountAt51("BL87"),
        amountAt51("BL88"),
        {},
        amountAt51("BL90"),
        amountAt51("BL91"),
        amountAt51("BL92"),
        amountAt51("BL93"),
        amountAt51("BL94"),
        {gap(20), cell("BG95"), cell("BL95")},
        {},
        {column(5), cell("BF97"), column(51), cell("BL97")},
        amountAt51("BL98"),
        {},
        {},
        fuelLine("BI101", "BJ101", "BL101"),
        fuelLine("BI102", "BJ102", "BL102"),
        fuelLine("BI103", "BJ103", "BL103"),
        fuelLine("BI104", "BJ104", "BL104"),
        {gap(41), cell("BJ105"), gap(5), cell("BL105")},
        {gap(41), cell("BJ106"), gap(5), cell("BL106")},
        {},
        fuelLine("BI108", "BJ108", "BL108"),
        fuelLine("BI109", "BJ109", "BL109"),
        fuelLine("BI110", "BJ110", "BL110"),
        fuelLine("BI111", "BJ111", "BL111"),
        {},
        amountAt51("BL113"),
        {},
        amountAt51("BL115"),
        {},
        {},
        {},
        amountAt51("BL119"),
        {},
        surchargeLine("BI121", "BJ121", "BL121"),
        {},
        amountAt51("BL123"),
        {},
        surchargeLine("BI125", "BJ125", "BL125"),
        {},
        amountAt51("BL127"),
        {},
        amountAt51("BL129"),
        amountAt51("BL130"),
        amountAt51("BL131"),
        {cell("BD127")},
        {cell("BD129")},
    };
    return table;
}

// No form name is passed, unlike the front page: this table has no kBanner line.
Status WriteST1BackData(const book::Workbook& book) {
    return writeDataPage(book, kST1BackPage.dataPage, st1BackTable());
}

}  // namespace vesk::printing
