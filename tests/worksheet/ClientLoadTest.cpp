// Picking a client: the pick list, the load of a single-site client into the workbook, the
// module-wide values, the hand-over of a multi-site client, and the save question before a pick.
#include <QFile>
#include <gtest/gtest.h>

#include "FakeMainView.h"
#include "clients/ClientSave.h"
#include "support/ClientDatabase.h"
#include "support/StagedFiles.h"
#include "core/Globals.h"
#include "dao/Database.h"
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

// A pick that begins reads the list again only when another connection changed the database since the
// list was filled: a client added on another workstation is then in it, the typed text kept.
TEST_F(ClientLoad, APickReadsTheListAgainWhenAnotherWorkstationChangedTheClients) {
    FillClientPickList(view.list);
    EXPECT_FALSE(RefillClientPickListWhenChanged(view.list));
    auto other = dao::Database::open(db->path());
    ASSERT_TRUE(other);
    test::addClient(*other, test::sampleClient("Zenith Books", {{"IBTNo", "77778888"}, {"MoQtrYrPayer", "Yr"}}));
    view.list.setText("Zen");
    EXPECT_TRUE(RefillClientPickListWhenChanged(view.list));
    EXPECT_EQ(view.list.rows, (QStringList{"A/B Foods, Inc.\t12345678\tQtr\t", "Acme\t12345678\tMo\t",
                                           "Zenith Books\t77778888\tYr\t"}));
    EXPECT_EQ(view.list.text(), "Zen");
    EXPECT_FALSE(RefillClientPickListWhenChanged(view.list));
    // A change this workstation made itself refreshes its own row (RefreshClientPickListRow), not the list.
    db->execute("UPDATE Client SET IBTNo = '55556666' WHERE ClientName = 'Acme'");
    EXPECT_FALSE(RefillClientPickListWhenChanged(view.list));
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

// The shipped template in place of the test one: the load's figures as the return computes them.
struct ClientLoadFigures : ClientLoad {
    void SetUp() override { ASSERT_TRUE(test::copyStagedFile("Prog.vts", folder.file("program/Prog.vts"))); }
};

TEST_F(ClientLoadFigures, AnST4ClientsMpeaReceiptsAreItsOwn) {
    // A pick of a client who files the ST-4, then total receipts typed: no ST-4 window has run, so the MPEA
    // base is the ST-1's (6.5 %, no home rule, a monthly return on time).
    struct Case {
        int st4;
        const char* receipts;  // D9
        double mpeaReceipts, due;  // N28 = D39 (line 1), D53 (line 15)
        const char* eFileLine1;    // BT210
        double ytdCompanionTax;    // D125: MPEA due and excess collected
    };
    const Case cases[] = {
        // Nothing sold: no MPEA receipts (the template's starter of 1,000 would show as receipts here).
        {1, "0", 0, 0, "0000000000000", 0},
        // 10,650: F18 = 10,650 - 99 MPEA deduction - 644 tax = 9,907 (9,907 x 1.065 + 99 + 644 = 10,650 to the
        // dollar); receipts 9,907 x 1.01 = 10,006.07 -> 10,006; tax included 99.07 -> 99; line 4 = 1 % of
        // 9,907 = 99; discount 1.7325 -> 2; due 97.
        {1, "10650", 10006, 97, "0000001000600", 97},
        // A client without the ST-4 has no MPEA figures.
        {0, "10650", 0, 0, "0000000000000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ST4Flag " << c.st4 << ", receipts " << c.receipts);
        const QString name = QStringLiteral("Mpea %1 %2").arg(c.st4).arg(c.receipts);
        test::addClient(*db, test::sampleClient(name, {{"ST4Flag", c.st4}, {"LocCode", ""}}));
        pick(name);
        book::Workbook& wb = view.book;
        wb.setEntry(TotReceipts.row, TotReceipts.col, c.receipts);
        wb.recalc();
        EXPECT_EQ(wb.number("N28"), c.mpeaReceipts);
        EXPECT_EQ(wb.number("D39"), c.mpeaReceipts);
        EXPECT_EQ(wb.number("D53"), c.due);
        EXPECT_EQ(wb.text("BT210"), c.eFileLine1);
        EXPECT_EQ(wb.number("D125"), c.ytdCompanionTax);
        wb.setModified(false);  // the next pick asks nothing
    }
}

TEST_F(ClientLoadFigures, AClientWithoutARateCodeCountsAsXRDRX) {
    // The DOS import can store an empty rate code: the return figures at the template's XRDR.X, 6.5 % with
    // the tax collected from the receipts. 10,650: tax 650, line 4a 10,000, due 639.
    test::addClient(*db, test::sampleClient("No Code", {{"GenRateX", ""}, {"LocCode", ""}}));
    pick("No Code");
    book::Workbook& wb = view.book;
    EXPECT_EQ(cellText(wb, RateCodeCell), "XRDR.X");
    wb.setEntry(TotReceipts.row, TotReceipts.col, "10650");
    wb.recalc();
    EXPECT_EQ(wb.number("H9"), 650);
    EXPECT_EQ(wb.number("F18"), 10000);
    EXPECT_EQ(wb.number("H47"), 639);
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

// A client that cannot be read while another program holds the database: the preparer is told so (not
// that the client is not there), and the open return stays on the screen.
TEST_F(ClientLoad, AClientThatCannotBeReadIsToldAndTheOpenReturnKeepsItsClient) {
    pick("Acme");
    view.book.setNumber(9, 4, 500);
    db->setBusyTimeout(0);  // the lock is not let go: no need to wait for it
    auto other = dao::Database::open(db->path());
    ASSERT_TRUE(other);
    other->execute("BEGIN EXCLUSIVE");
    boxes.answer(vbNo);  // the save question for the typed figure
    boxes.answer(vbOK);  // the client not read
    pick("A/B Foods, Inc.");
    other->execute("COMMIT");
    const QStringList told = boxes.texts().filter("Problem reading client database.\r\rThe database is in use by another workstation");
    EXPECT_EQ(told.size(), 1) << boxes.texts().join(" | ").toStdString();
    EXPECT_FALSE(boxes.texts().contains("Client not found!"));
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");
    EXPECT_DOUBLE_EQ(view.book.number(9, 4), 500);
    // The client current, if any, is the open return's own: never the one whose read failed.
    if (clientIsPicked()) {
        EXPECT_EQ(rsClient->value("ClientName").toString(), "Acme");
    }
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
    // A list that is not open is no damage of the file.
    EXPECT_EQ(boxes.shown()[0].text, "Problem reading client database.\r\rCheck Settings, Datapath.\r\r"
                                     "If on a network, check rights.");
}

TEST_F(ClientLoad, ALockOfAnotherWorkstationIsToldAsSuchAndPassesWithoutARestart) {
    db->setBusyTimeout(100);
    auto other = dao::Database::open(db->path());
    other->executeScript("BEGIN EXCLUSIVE; UPDATE Client SET Addr1 = 'held';");
    const QString inUse = "Problem reading client database.\r\r"
                          "The database is in use by another workstation, try again in a moment.";
    boxes.answer(vbOK);
    FillClientPickList(view.list);
    boxes.answer(vbOK);
    pick("Acme");
    ASSERT_EQ(boxes.shown().size(), 2);
    // Neither the restore advice nor "Client not found!" for a client that is there.
    EXPECT_EQ(boxes.shown()[0].text, inUse);
    EXPECT_EQ(boxes.shown()[1].text, inUse);
    EXPECT_FALSE(clientIsPicked());

    other->executeScript("ROLLBACK");
    FillClientPickList(view.list);
    EXPECT_EQ(view.list.rows.size(), 2);
    pick("Acme");
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(clientIsPicked());
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");
}

TEST_F(ClientLoad, ADamagedClientDatabaseIsToldToBeRestored) {
    for (int i = 0; i < 300; ++i) test::addClient(*db, test::sampleClient(QStringLiteral("Client %1").arg(i)));
    db->close();
    test::damageTablePages(folder.file("data/vesk_il.cdb"), "Client");
    db = dao::Database::open(folder.file("data/vesk_il.cdb"));
    rsClientList = db->openDynaset("SELECT ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet FROM ClientList");
    boxes.answer(vbOK);
    FillClientPickList(view.list);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "Problem reading client database.\r\rCheck Settings, Datapath.\r\r"
                                     "If on a network, check rights.\r\rMay need to restore the file-> vesk_il.cdb");
}

}  // namespace
