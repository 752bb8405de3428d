// The named cells of the return workbook, each written out by the cell of the template it names: the
// tests put into and read from these names, so a name that points one cell off fails here.
#include <gtest/gtest.h>

#include <iterator>

#include "worksheet/ReturnCells.h"
#include "worksheet/cells/AckStatusBlock.h"
#include "worksheet/cells/E911Block.h"
#include "worksheet/cells/ST8Block.h"

namespace vesk {
namespace {

// Pins the cell constants that the program uses to A1 names written out by hand. Each test hands
// rows of label, constant and A1 name to expectCells, which parses the name and compares it with
// the constant. No workbook is opened, so a pass says that a constant has the expected position,
// not that the template holds the right content there. When a cell of the template moves, the
// constant and its row here have to change together.
struct NamedCell {
    const char* name;
    Cell cell;
    const char* a1;
};

// A fatal assertion returns from this helper only, so an A1 name that does not parse skips the
// remaining rows of that call while the calling test goes on. GoogleTest allows such assertions
// only in functions returning void.
void expectCells(std::initializer_list<NamedCell> cells) {
    for (const NamedCell& c : cells) {
        const auto want = book::CellRef::parse(QString::fromLatin1(c.a1));
        ASSERT_TRUE(want) << c.a1;
        // A mismatch is not fatal, so one run reports every wrong cell of the list. The message
        // gives the position that the constant really holds, next to the name it should have.
        EXPECT_TRUE(c.cell == *want) << c.name << " is row " << c.cell.row << " column " << c.cell.col << ", not "
                                     << c.a1;
    }
}

// The period is spread over distant cells: label, due date and code sit in the header, while start
// and end are BM200 and BI205. Other tests write the period end straight to BI205, so moving kEnd
// means changing those addresses as well.
TEST(NamedCells, ClientHeaderFlagsRateAndPeriod) {
    expectCells({
        {"IBTNo", ClientHeaderCells::IBTNo, "C2"},
        {"LocCode", ClientHeaderCells::LocCode, "G1"},
        {"KOB", ClientHeaderCells::KOB, "G4"},
        {"Addr1", ClientHeaderCells::Addr1, "B5"},
        {"Addr2", ClientHeaderCells::Addr2, "B6"},
        {"Addr3", ClientHeaderCells::Addr3, "B7"},
        {"Addr4", ClientHeaderCells::Addr4, "F6"},
        {"Addr5", ClientHeaderCells::Addr5, "F7"},
        {"ClientPhone", ClientHeaderCells::ClientPhone, "G57"},
        {"ClientName", ClientHeaderCells::ClientName, "I65"},
        {"MultiLocFlagCell", MultiLocFlagCell, "BC4"},
        {"ST14Default", ScheduleFlagCells::ST14Default, "I55"},
        {"ST4Flag", ScheduleFlagCells::ST4Flag, "I59"},
        {"StClairMEDFlag", ScheduleFlagCells::StClairMEDFlag, "I61"},
        {"ST8Default", ScheduleFlagCells::ST8Default, "I64"},
        {"RateCodeCell", RateCodeCell, "I62"},
        {"MethodFlagCell", MethodFlagCell, "N63"},
        {"period label", PeriodCells::kLabel, "C3"},
        {"due date", PeriodCells::kDueDate, "C4"},
        {"period code", PeriodCells::kCode, "E4"},
        {"period start", PeriodCells::kStart, "BM200"},
        {"period end", PeriodCells::kEnd, "BI205"},
        {"printed period", PeriodCells::kPrintedLabel, "BI6"},
        {"TotReceipts", TotReceipts, "D9"},
        {"HR_FLAG", HR_FLAG, "X930"},
        {"TownFlagCell", TownFlagCell, "X433"},
    });
}

// The year-to-date cells fill A125 to E125, directly above the defined name YTD_COUNT, which
// LayoutTest pins to B126:B142. The summary row therefore stays outside the counted range.
TEST(NamedCells, DeductionTextsPreparerTransmittalAndYearToDate) {
    expectCells({
        {"service names", DeductionTextCells::kServiceNames, "B23"},
        {"attached schedules", DeductionTextCells::kAttachedSchedules, "B24"},
        {"Prep1", PreparerCells::Prep1, "D58"},
        {"Prep2", PreparerCells::Prep2, "D59"},
        {"PrepTrans1", PreparerCells::PrepTrans1, "A74"},
        {"PrepTrans2", PreparerCells::PrepTrans2, "A75"},
        {"PrepTrans3", PreparerCells::PrepTrans3, "A76"},
        {"preparer mark", PreparerCells::kChoice, "R337"},
        {"TransAddr1", TransmittalBlock::TransAddr1, "C78"},
        {"TransAddr2", TransmittalBlock::TransAddr2, "C79"},
        {"TransAddr3", TransmittalBlock::TransAddr3, "C80"},
        {"TransAddr4", TransmittalBlock::TransAddr4, "C81"},
        {"TransAddr5", TransmittalBlock::TransAddr5, "C82"},
        {"filed note", TransmittalBlock::kFiledNote, "E90"},
        {"payment note", TransmittalBlock::kPaymentNote, "E92"},
        {"year-to-date period", YtdSummaryRow::kPeriod, "A125"},
        {"year-to-date receipts", YtdSummaryRow::kTotReceipts, "B125"},
        {"year-to-date use tax", YtdSummaryRow::kUseTax, "C125"},
        {"year-to-date ST-4/14/8 tax", YtdSummaryRow::kCompanionTax, "D125"},
        {"year-to-date ST-1 tax", YtdSummaryRow::kST1Tax, "E125"},
    });
}

// Two pairs are easy to confuse. N180 is the basic rate of the rate code, while E8 includes the
// local rates: for Chicago 0.07 against 0.1025. N284 holds one plus the food rate, so a reader has
// to subtract 1, and 1.0225 means 2.25 %.
TEST(NamedCells, WorksheetLines) {
    expectCells({
        {"line a4", WorksheetLines::a4, "D10"},
        {"total general merchandise rate", WorksheetLines::kTotalGenMerchRate, "E8"},
        {"general rate", WorksheetLines::kGeneralRate, "N180"},
        {"food rate plus one", WorksheetLines::kFoodRatePlusOne, "N284"},
        {"line 4a", WorksheetLines::kLine4a, "F18"},
        {"line 17", WorksheetLines::kLine17PrepaidTax, "H39"},
        {"line 20", WorksheetLines::kLine20, "H42"},
        {"line 23", WorksheetLines::kLine23TotalTaxDue, "H45"},
        {"line 24", WorksheetLines::kLine24CreditMemo, "H46"},
        {"line 25", WorksheetLines::kLine25PaymentDue, "H47"},
        {"line a15", WorksheetLines::kSalesOfService, "D23"},
        {"line a16", WorksheetLines::kOtherDeductions, "D24"},
    });
}

// Rows 174 to 179 take the raw fields of an acknowledgement, and the page from row 180 down shows
// them in readable form. In TextForms the stamp 20210415103055 in F174 becomes 04/15/2021 in F184
// and 10:30:55 in F185, so a raw field put one row off would change the page elsewhere.
TEST(NamedCells, AcknowledgementStatusPage) {
    expectCells({
        {"received stamp", AckStatusBlock::kReceivedStamp, "F174"},
        {"pending name", AckStatusBlock::kPendingName, "F175"},
        {"status", AckStatusBlock::kStatus, "F176"},
        {"debit amount", AckStatusBlock::kDebitAmount, "F177"},
        {"settlement date", AckStatusBlock::kSettlementDate, "F178"},
        {"error codes", AckStatusBlock::kErrorCodes, "F179"},
        {"page corner", AckStatusBlock::kPageCorner, "A180"},
        {"title", AckStatusBlock::kTitle, "B180"},
        {"client name", AckStatusBlock::kClientName, "F182"},
        {"date received", AckStatusBlock::kDateReceived, "F184"},
        {"time received", AckStatusBlock::kTimeReceived, "F185"},
        {"date acknowledged", AckStatusBlock::kDateAcknowledged, "F186"},
        {"final status", AckStatusBlock::kFinalStatus, "F192"},
        {"confirmation", AckStatusBlock::kConfirmation, "F193"},
        {"payment confirmation", AckStatusBlock::kPaymentConfirmation, "F196"},
        {"debit payment amount", AckStatusBlock::kDebitPaymentAmount, "F197"},
        {"requested settlement", AckStatusBlock::kRequestedSettlement, "F198"},
        {"error text", AckStatusBlock::kErrorText, "F200"},
    });
    // The thirteen lines of a confirmation file, in their order (line 9 has no line of its own).
    const char* lines[] = {"F182", "F184", "F185", "F186", "F188", "F190", "F192",
                           "F193", "F195", "F196", "F197", "F198", "F200"};
    // The sizes must agree before the loop indexes both arrays with the same i. F188, F190 and
    // F195 have no row in the list above and are pinned only through kLines.
    ASSERT_EQ(AckStatusBlock::kLines.size(), std::size(lines));
    // Index 0 is the first line of the file. The label is the same for each line, so the expected
    // A1 name in the message tells which one is wrong.
    for (size_t i = 0; i < std::size(lines); ++i)
        expectCells({{"confirmation line", AckStatusBlock::kLines[i], lines[i]}});
}

TEST(NamedCells, E911TireFeeAndPrepaidFuel) {
    expectCells({
        {"Chicago E911 rate", E911Block::kChicagoRate, "BP114"},
        {"non-Chicago E911 rate", E911Block::kNonChicagoRate, "BP115"},
        {"E911 rate marker", E911Block::kRateMarker, "BP116"},
        {"E911 receipts", E911Block::kReceipts, "BR118"},
        {"tire fee marker", ST8Block::kMarker, "B152"},
        {"tire fee mark", ST8Block::kMarkerTwin, "U84"},
        {"tires sold", ST8Block::kTiresSold, "B153"},
        {"deductible tires", ST8Block::kDeductibleTires, "C153"},
        {"prior overpayment", ST8Block::kPriorOverpayment, "D153"},
        {"credit memo", ST8Block::kCredit, "E153"},
        {"ST-1 deduction", ST8Block::kST1Deduction, "D148"},
        {"gasohol rate", PST2Block::kGasoholRate, "BA347"},
        {"other fuel rate", PST2Block::kOtherRate, "BA348"},
        {"prepaid total", PST2Block::kTotal, "BF354"},
        // Reseller lines 1 to 4 on rows 350 to 353, their e-file texts on rows 356 to 359.
        {"line 1 reseller", PST2Block::inputCell(1, PST2Block::kResellerName), "BA350"},
        {"line 1 IBT", PST2Block::inputCell(1, PST2Block::kResellerIBT), "BB350"},
        {"line 2 gasohol gallons", PST2Block::inputCell(2, PST2Block::kGasoholGallons), "BC351"},
        {"line 4 other gallons", PST2Block::inputCell(4, PST2Block::kOtherGallons), "BD353"},
        {"line 3 prepaid tax", PST2Block::inputCell(3, PST2Block::kPrepaidTotal), "BF352"},
        {"line 1 gasohol tax", PST2Block::inputCell(1, PST2Block::kGasoholTax), "BI350"},
        {"line 2 other tax", PST2Block::inputCell(2, PST2Block::kOtherTax), "BK351"},
        {"line 1 e-file text", PST2Block::formattedCell(1, PST2Block::kResellerName), "BA356"},
        {"line 4 e-file text", PST2Block::formattedCell(4, PST2Block::kResellerName), "BA359"},
    });
}

}  // namespace
}  // namespace vesk
