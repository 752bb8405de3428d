// Picking a client: the pick list, the load of a single-site client into the workbook, the
// module-wide values, the hand-over of a multi-site client, and the save question before a pick.
#include <QFile>
#include <gtest/gtest.h>

#include "FakeMainView.h"
#include "clients/ClientSave.h"
#include "core/Globals.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/WorksheetHooks.h"

using namespace vesk;

namespace {

struct ClientLoad : test::DeskFixture, ::testing::Test {};

TEST(ClientLoadRules, OtherDeductionsText) {
    EXPECT_EQ(otherDeductionsText("", ""), "");
    EXPECT_EQ(otherDeductionsText("  Deposits  ", ""), "Deposits");
    EXPECT_EQ(otherDeductionsText("", " Rentals "), "Rentals");
    EXPECT_EQ(otherDeductionsText(" Deposits ", "Rentals "), "Deposits, Rentals");
}

TEST(ClientLoadRules, PaymentTexts) {
    struct Case { const char* filing; const char* pmt; std::optional<QString> e90, e92; };
    const QString filed = "Return(s) have been eFiled";
    const Case cases[] = {
        {"eFile", "Debit", filed, "will debit on due date"},
        {"eFile", "EFT", filed, "Do EFT by due date"},
        {"eFile", "Check", filed, "Mail w/voucher by due date"},
        {"eFile", "", filed, std::nullopt},
        {"Paper", "EFT", std::nullopt, "Do EFT by due date"},
        {"Paper", "Check", std::nullopt, std::nullopt},
        {"efile", "Debit", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filing) + "/" + c.pmt);
        const PaymentTexts t = paymentTexts(c.filing, c.pmt);
        EXPECT_EQ(t.e90, c.e90);
        EXPECT_EQ(t.e92, c.e92);
    }
}

TEST_F(ClientLoad, PickListRowsAreTabJoinedInNameOrder) {
    FillClientPickList(view.list);
    EXPECT_EQ(view.list.rows, (QStringList{"A/B Foods, Inc.\t12345678\tQtr\t", "Acme\t12345678\tMo\t"}));
    EXPECT_EQ(view.list.text(), "");
}

TEST_F(ClientLoad, ASingleSiteClientFillsTheReturn) {
    gbl().gblEFileNow = true;
    FillClientPickList(view.list);  // as the main window fills it when it opens
    pick("acme");  // names are found without regard to case
    book::Workbook& wb = view.book;
    EXPECT_EQ(cellText(wb, ClientHeaderCells::ClientName), "Acme");
    EXPECT_EQ(cellText(wb, ClientHeaderCells::IBTNo), "12345678");
    EXPECT_EQ(cellText(wb, ClientHeaderCells::LocCode), "083-0000-0");
    EXPECT_EQ(cellText(wb, RateCodeCell), "XRDR.X");
    EXPECT_EQ(cellText(wb, DeductionTextCells::kServiceNames), "Service");
    EXPECT_EQ(cellText(wb, DeductionTextCells::kAttachedSchedules), "Other (template)");  // both other deductions empty
    EXPECT_EQ(cellText(wb, ClientHeaderCells::ClientPhone), "217-555-0100");
    EXPECT_EQ(cellText(wb, TransmittalBlock::TransAddr1), "Attn: Owner");
    EXPECT_TRUE(wb.value(ScheduleFlagCells::ST4Flag.row, ScheduleFlagCells::ST4Flag.col).isNumber());
    EXPECT_EQ(cellText(wb, TownFlagCell), "0");
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "JUN 2021");
    EXPECT_EQ(cellText(wb, PeriodCells::kDueDate), "JUL 20, 2021");
    EXPECT_EQ(cellText(wb, PeriodCells::kCode), "0621");
    EXPECT_EQ(cellText(wb, PeriodCells::kStart), "20210601");
    EXPECT_EQ(cellText(wb, PeriodCells::kEnd), "20210630");
    EXPECT_EQ(cellText(wb, TransmittalBlock::kFiledNote), "Return(s) have been eFiled");
    EXPECT_EQ(cellText(wb, TransmittalBlock::kPaymentNote), "will debit on due date");
    EXPECT_EQ(cellText(wb, PreparerCells::Prep1), "Pat Preparer");
    EXPECT_EQ(cellText(wb, YtdSummaryRow::kPeriod), "JUN 2021");  // recalculated
    EXPECT_EQ(cellText(wb, MethodFlagCell), "D");
    EXPECT_FALSE(wb.format(WorksheetLines::a4.row, WorksheetLines::a4.col).hidden);
    EXPECT_FALSE(wb.modified());
    EXPECT_TRUE(host.shownNames().isEmpty());  // no schedule for this client

    const Globals& g = gbl();
    EXPECT_TRUE(clientIsPicked());
    EXPECT_EQ(g.gblFilingType, "eFile");
    EXPECT_TRUE(g.gblEFileNow);  // an e-file client leaves it alone
    EXPECT_EQ(g.gblEFileSignCode, "123456");
    EXPECT_EQ(g.gblCancelGas, 1);
    EXPECT_EQ(g.gblAttachedSchedules, "");
    EXPECT_TRUE(g.gblReturnJustLoaded);
    EXPECT_EQ(g.gblSheetRow, 9);
    EXPECT_EQ(g.gblSheetCol, 4);
    // The list as a refill leaves it, through the picked client's row alone.
    EXPECT_EQ(view.list.rows, (QStringList{"A/B Foods, Inc.\t12345678\tQtr\t", "Acme\t12345678\tMo\t"}));
    EXPECT_EQ(view.list.resets, 1);
    EXPECT_EQ(view.list.rowRefreshes, 1);
    EXPECT_EQ(view.list.text(), "");
}

TEST_F(ClientLoad, PaperClientOfTheTaxCollectedMethod) {
    gbl().gblEFileNow = true;
    pick("A/B Foods, Inc.");
    book::Workbook& wb = view.book;
    EXPECT_EQ(cellText(wb, DeductionTextCells::kAttachedSchedules), "Bottle deposits, Rentals");
    EXPECT_EQ(gbl().gblAttachedSchedules, "Bottle deposits, Rentals");
    EXPECT_EQ(cellText(wb, PeriodCells::kLabel), "APR 1 - JUN 30, 2021");
    EXPECT_EQ(cellText(wb, TransmittalBlock::kFiledNote), "");
    EXPECT_EQ(cellText(wb, TransmittalBlock::kPaymentNote), "");
    EXPECT_FALSE(gbl().gblEFileNow);
    // "XRTCW.X": the tax-collected method locks line a4 and the walk offers the tax-collected window.
    EXPECT_TRUE(wb.format(WorksheetLines::a4.row, WorksheetLines::a4.col).hidden);
    EXPECT_EQ(host.shownNames(), QStringList{"frmTaxCollected"});
}

TEST_F(ClientLoad, AnUnknownNameKeepsTheOpenReturnAndItsClient) {
    pick("Acme");
    view.book.setNumber(9, 4, 500);
    boxes.answer(vbNo);  // the save question for the typed figure
    boxes.answer(vbOK);
    pick("Nobody");
    EXPECT_EQ(boxes.texts().last(), "Client not found!");
    EXPECT_DOUBLE_EQ(view.book.number(9, 4), 500);
    EXPECT_TRUE(clientIsPicked());
    EXPECT_EQ(rsClient->value("ClientName").toString(), "Acme");
}

TEST_F(ClientLoad, UnsavedChangesAreOfferedForSavingBeforeAnotherPick) {
    pick("Acme");
    view.book.setNumber(9, 4, 1234);
    boxes.answer(vbCancel);
    pick("A/B Foods, Inc.");
    EXPECT_EQ(boxes.shown().last().title, "Save or Lose Changes");
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");  // cancelled: the return stays
    EXPECT_DOUBLE_EQ(view.book.number(9, 4), 1234);

    boxes.answer(vbYes);
    pick("A/B Foods, Inc.");
    EXPECT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "A/B Foods, Inc.");

    // Nothing typed since the load: no question.
    pick("Acme");
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(ClientLoad, AnEmptyPickKeepsTheChangedFlag) {
    pick("Acme");
    view.book.setNumber(9, 4, 1);
    pick("");
    EXPECT_TRUE(returnHasChanges(returns.main()));
}

TEST_F(ClientLoad, AMultiSiteClientIsHandedOverAndLeavesNoClient) {
    db->execute("UPDATE Client SET MultiLoc = 1 WHERE ClientName = 'Acme'");
    bool handedOver = false;
    worksheetHooks().multiSiteHandOver = [&](OpenReturns&) {
        handedOver = true;
        EXPECT_EQ(gbl().gblClientName, "Acme");
        EXPECT_EQ(gbl().gblMultiLocFlag, 1);
        gbl().gblMultiLocFlag = 2;
    };
    pick("Acme");
    EXPECT_TRUE(handedOver);
    EXPECT_FALSE(clientIsPicked());
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "");  // a fresh template
    EXPECT_EQ(gbl().gblMultiLocFlag, 2);
    EXPECT_FALSE(view.book.modified());
}

TEST_F(ClientLoad, WithoutTheMultiSiteWindowsTheUserIsTold) {
    db->execute("UPDATE Client SET MultiLoc = 1 WHERE ClientName = 'Acme'");
    boxes.answer(vbOK);
    pick("Acme");
    EXPECT_EQ(boxes.texts(), QStringList{"The multi-site (ST-2) return window is not yet available in this version."});
}

TEST_F(ClientLoad, AMissingTemplateIsReportedAndNothingIsPicked) {
    QFile::remove(folder.file("program/Prog.vts"));
    boxes.answer(vbOK);
    pick("Acme");
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_FALSE(clientIsPicked());
}

TEST_F(ClientLoad, ADatabaseErrorWhileFillingIsReported) {
    rsClientList.reset();
    boxes.answer(vbOK);
    FillClientPickList(view.list);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Data File Problem");
}

}  // namespace
