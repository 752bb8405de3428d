// The main window's commands: the client check on every command that has one, the standard ending,
// the ST-8 warning, the voucher checks, the preview, Exit, the acknowledgement fetch, and the archive,
// confirmation and pending e-file commands.
#include <QDir>
#include <QFile>
#include <QDeadlineTimer>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>

#include "FakeMainView.h"
#include "clients/ClientSave.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/Process.h"
#include "worksheet/ArchiveCommands.h"
#include "worksheet/Commands.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/ScreenFit.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/WorksheetState.h"

using namespace vesk;

namespace {

// Drives the main window's commands against a scripted desk. A test picks a client where the
// command needs one, queues the message box and dialog answers, calls the command, and then reads
// what the fake boxes, keys, window host and view recorded. Answers have to be queued before the
// call, because the command asks while it runs. Function hooks stand in for printing and for the
// acknowledgement cycle, and checks placed inside them see the state in the middle of a command.
// The confirmation layout and screen fit tests need no desk and compare plain inputs with results.
struct Commands : test::DeskFixture, ::testing::Test {
    // The startup hooks are global and outlive the fixture, so they go back to their defaults
    // here. DeskFixture's destructor runs afterwards and does the same for the worksheet hooks.
    ~Commands() override { startupHooks() = StartupHooks(); }
};

using Command = std::function<void(MainView&)>;

TEST_F(Commands, CommandsWithTheClientCheckRefuseWithoutAClient) {
    // The lambdas bring commands with further arguments down to the one signature the loop calls;
    // datesCommand already has it.
    const std::pair<const char*, Command> checked[] = {
        {"print", [this](MainView& v) { printCommand(v, returns); }},
        {"transmittal", [this](MainView& v) { transmittalCommand(v, returns); }},
        {"dates", datesCommand},
        {"st8", [this](MainView& v) { st8Command(v, returns.main()); }},
        {"preview", [this](MainView& v) { PrintPreviewReturn(v, returns.main()); }},
        {"food", [](MainView& v) { windowCommand(v, "frmFood"); }},
        {"on time", [](MainView& v) { windowCommand(v, "frmOnTime"); }},
    };
    for (const auto& [name, command] : checked) {
        SCOPED_TRACE(name);
        boxes.answer(vbOK);
        // Sent keys are cleared for each row so that exactly one can be expected below. The boxes
        // pile up over the rows, which is why only the last one is read.
        keys.sent.clear();
        command(view);
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_EQ(boxes.shown().last().text, "Have to pick a client before you can do this...");
        EXPECT_EQ(boxes.shown().last().title, "No Current Client/Return");
        ASSERT_EQ(keys.sent.size(), 1);
        EXPECT_EQ(keys.sent[0].first, Keystroke::F4);
        // The second member is the wait flag passed to the key sender, so F4 must be sent with
        // waiting on.
        EXPECT_TRUE(keys.sent[0].second);
    }
    EXPECT_TRUE(host.shownNames().isEmpty());
    boxes.answer(vbOK);
    // Kept out of the table because its refusal has its own wording, which also mentions opening a
    // previous return.
    PrintVoucherIfCheck(view, returns);
    EXPECT_EQ(boxes.shown().last().text, "Have to pick a client (or Open previous return) before you can do this...");
}

TEST_F(Commands, CommandsWithoutTheCheckRunWithoutAClient) {
    ytdCommand(view, returns.main());
    // The third argument, false, turns the client check off. Without it, as with frmFood in the
    // test above, the same function refuses when no client is picked.
    windowCommand(view, "frmSettings", false);
    windowCommand(view, "frmNewOrEdit", false);
    windowCommand(view, "frmST1X", false);
    EXPECT_EQ(host.shownNames(), (QStringList{"frmYTDSum", "frmSettings", "frmNewOrEdit", "frmST1X"}));
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (const auto& s : host.shown()) EXPECT_EQ(s.owner, view.window());
}

TEST_F(Commands, AWindowCommandEndsBackInTheWorkbook) {
    pick("Acme");
    EXPECT_TRUE(gbl().gblReturnJustLoaded);
    // Compared as a difference, since picking the client may already have moved the focus to the
    // workbook.
    const int before = view.workbookFocus;
    windowCommand(view, "frmFood");
    EXPECT_EQ(host.shownNames().last(), "frmFood");
    EXPECT_FALSE(gbl().gblReturnJustLoaded);
    EXPECT_EQ(view.workbookFocus, before + 1);
}

TEST_F(Commands, TheFocusStepSelectsD9AfterALoadAndKeepsTheChangedFlag) {
    pick("Acme");
    // The cursor is put away from D9 on purpose, so that finding it at row 9, column 4 afterwards
    // can only come from the focus step.
    view.book.setActiveCell(20, 2);
    view.book.setNumber(9, 4, 10);  // typed
    workbookGotFocus(view, returns.main());
    EXPECT_EQ(view.book.activeCell(), (book::CellRef{9, 4}));
    EXPECT_EQ(view.shown, book::RangeRef::parse(QStringLiteral("A1:H54")));  // the worksheet area
    EXPECT_TRUE(returnHasChanges(returns.main()));
    // Ends the just loaded state, so the next focus goes back to a remembered cell and not to D9.
    standardEnding(view);
    view.book.setActiveCell(30, 3);
    workbookLostFocus(view, returns.main());
    // Moves the cursor after the focus was lost. Getting row 30, column 3 back shows that the cell
    // was stored by the lost focus step and isn't simply the current one.
    view.book.setActiveCell(1, 1);
    workbookGotFocus(view, returns.main());
    EXPECT_EQ(view.book.activeCell(), (book::CellRef{30, 3}));
}

TEST_F(Commands, DatesNamesTheMainWindowAsTheReturnsWindow) {
    pick("Acme");
    datesCommand(view);
    EXPECT_EQ(host.shownNames().last(), "frmDates");
    EXPECT_EQ(gbl().gblReturnForm.data(), view.window());
}

// Outside a quarter's last month the ST-8 window does not open (its OK would put a tire deduction on an ST-1
// filed without an ST-8): the message only. The return's own period decides, not the program's current one.
TEST_F(Commands, St8OpensOnlyForTheReturnOfAQuartersLastMonth) {
    pick("Acme");
    struct Case { PeriodChoice period; bool opens; };
    const Case cases[] = {{PeriodChoice::February, false}, {PeriodChoice::March, true}, {PeriodChoice::November, false},
                          {PeriodChoice::Quarter4, true}, {PeriodChoice::December, true}, {PeriodChoice::Annual, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.period));
        // Writes the period into the return's own workbook, which is what the command has to
        // consult.
        ChooseLiabilityPeriod(returns.main().book(), 2021, c.period);
        // The program's current period says the opposite: only the return's own may decide.
        gbl().gblPeriodCode = c.opens ? "1121" : "1221";
        // The host and the boxes keep their records over all six periods, so each round compares
        // with the counts taken just before its call. February must add one box and no window,
        // March one window and no box.
        const qsizetype shownBefore = host.shownNames().size(), boxesBefore = boxes.shown().size();
        const int focusBefore = view.workbookFocus;
        if (!c.opens) boxes.answer(vbOK);
        st8Command(view, returns.main());
        EXPECT_EQ(host.shownNames().size(), shownBefore + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(host.shownNames().last(), "frmST8");
            EXPECT_EQ(boxes.shown().size(), boxesBefore);
        } else {
            ASSERT_EQ(boxes.shown().size(), boxesBefore + 1);
            EXPECT_EQ(boxes.shown().last().title, "ST-8 is Quarterly Return Only");
            EXPECT_TRUE(boxes.shown().last().text.startsWith("Should only do Tire Tax quarterly."));
        }
        // The focus goes back to the workbook exactly once, whether the window opened or the
        // message was shown.
        EXPECT_EQ(view.workbookFocus, focusBefore + 1);
    }
}

TEST_F(Commands, VoucherOnlyForAnEFileClientPayingByCheck) {
    pick("Acme");
    int printed = 0;
    // Counts the vouchers that get through. The hook captures a local by reference, which holds
    // because the fixture's destructor drops the hook and nothing calls it in between.
    worksheetHooks().printPaymentVoucher = [&](OpenReturns&) { ++printed; };
    struct Case { const char* filing; const char* pmt; const char* title; };
    const Case cases[] = {
        {"Paper", "Check", "Can't eFile if Paper Return in Client Setup"},
        {"eFile", "Debit", "Can't print voucher if Check not chosen in Client Setup"},
        {"eFile", "Check", nullptr},
    };
    for (const Case& c : cases) {
        // Set after the pick, so each row's values replace whatever the load left in the globals.
        gbl().gblFilingType = c.filing;
        gbl().gblTypeOfPmt = c.pmt;
        // An answer is queued only for the two refusals; the eFile and Check row must go through
        // without a box.
        if (c.title) boxes.answer(vbOK);
        const qsizetype before = boxes.shown().size();
        PrintVoucherIfCheck(view, returns);
        if (c.title) EXPECT_EQ(boxes.shown().last().title, c.title);
        else EXPECT_EQ(boxes.shown().size(), before);
    }
    // One voucher from three rounds: the two refused rows must not reach the hook.
    EXPECT_EQ(printed, 1);
}

TEST_F(Commands, PreviewIsRefusedForThePdfMethod) {
    pick("Acme");
    gbl().gblPrintMethod = "PDF";
    boxes.answer(vbOK);
    PrintPreviewReturn(view, returns.main());
    EXPECT_EQ(boxes.shown().last().title, "PDF selected for Preview/Print");
    EXPECT_TRUE(host.shownNames().isEmpty());
    gbl().gblPrintMethod = "PCL";
    PrintPreviewReturn(view, returns.main());
    EXPECT_EQ(host.shownNames(), QStringList{"frmPrintPreview"});
    EXPECT_EQ(view.shown, book::RangeRef::parse(QStringLiteral("A1:H54")));  // the worksheet area
}

TEST_F(Commands, ExitAsksWithUnsavedChangesAndCancelKeepsTheWindow) {
    pick("Acme");
    // No answer is queued here, because a freshly picked return has no changes to ask about.
    EXPECT_TRUE(queryExit(returns.main()));
    view.book.setNumber(9, 4, 1);
    boxes.answer(vbCancel);
    EXPECT_FALSE(queryExit(returns.main()));
    // Cancel left the change in place, so the question comes up a second time; No lets the exit go
    // on without saving.
    boxes.answer(vbNo);
    EXPECT_TRUE(queryExit(returns.main()));
}

TEST_F(Commands, GetAcksLeavesNoClientSoTheStatusSheetIsNeverSavedOverAReturn) {
    pick("Acme");
    view.book.setNumber(9, 4, 1);
    bool ran = false;
    // Runs in the middle of the command, so the file check proves the order: the save comes before
    // the cycle, not merely before the command returns.
    worksheetHooks().getAcknowledgments = [&](OpenReturns&) {
        ran = true;
        EXPECT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));  // the return was saved before the cycle
        // Finding Acme moves the client table to a real record during the cycle. The command must
        // still end with no client picked.
        FindClient(*rsClient, "Acme");  // the processing looks clients up
    };
    boxes.answer(vbYes);  // save the typed figure first
    GetAcknowledgments(view, returns);
    worksheetHooks().getAcknowledgments = nullptr;
    EXPECT_TRUE(ran);
    EXPECT_FALSE(clientIsPicked());
    EXPECT_EQ(view.list.text(), "");
    // With no client there is nothing to save under, so a later save can't write the status sheet
    // to Acme's file.
    EXPECT_EQ(SaveReturn(returns.main()), SaveOutcome::NothingToSave);
}

// The worksheet's command alone (the program always wires the cycle): nothing is fetched behind its back.
TEST_F(Commands, GetAcksWithoutTheCycleFetchesNothing) {
    pick("Acme");
    const auto script = [this](const char* name, const QString& touched) {
        folder.write(name, "#!/bin/sh\ntouch '" + touched.toUtf8() + "'\n");
        // A newly written file isn't executable, and without the execute right the script could
        // not be started at all.
        QFile::setPermissions(folder.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    script("program/Carrowind", folder.file("program/started.txt"));
    boxes.answer(vbOK);
    GetAcknowledgments(view, returns);
    EXPECT_EQ(boxes.shown().size(), 1);
    // A program started after the command has run: a transmitter the command had started would have run by then.
    script("control.sh", folder.file("control.txt"));
    ASSERT_TRUE(spawnDetached({folder.file("control.sh"), {}, folder.file(""), {}}));
    // Polls every 5 ms for at most 60 seconds, so a slow machine gets time and a failed start
    // can't hang the run.
    const QDeadlineTimer deadline(60000);
    while (!QFile::exists(folder.file("control.txt")) && !deadline.hasExpired()) QThread::msleep(5);
    // The control has to have run. Otherwise the missing started.txt below would prove nothing.
    ASSERT_TRUE(QFile::exists(folder.file("control.txt")));
    EXPECT_FALSE(QFile::exists(folder.file("program/started.txt")));
    EXPECT_TRUE(clientIsPicked());  // nothing happened to the open return
}

TEST(Confirmation, TitleLineAndDataLines) {
    test::TestFolder folder;
    QStringList lines{"Electronically Filed IL ST-4 Final Status"};
    for (int i = 1; i <= 13; ++i) lines << QStringLiteral("line%1").arg(i);
    lines[11] = "125.50";
    folder.write("a.cfm", lines.join("\r\n").toLatin1() + "\r\n");
    book::Workbook wb;
    putConfirmation(wb, readConfirmationFile(folder.file("a.cfm")));
    EXPECT_EQ(wb.text("B180"), "Electronically Filed IL ST-4 Final Status");
    const struct {
        const char* cell;
        const char* shown;
    } cells[] = {
        {"F182", "line1"}, {"F184", "line2"}, {"F185", "line3"}, {"F186", "line4"},  {"F188", "line5"},
        {"F190", "line6"}, {"F192", "line7"}, {"F193", "line8"},
        {"F195", " "},  // line 9 never reaches the sheet
        {"F196", "line10"}, {"F198", "line12"}, {"F200", "line13"},
    };
    for (const auto& c : cells) EXPECT_EQ(wb.text(c.cell).toStdString(), c.shown) << c.cell;
    EXPECT_DOUBLE_EQ(wb.number("F197"), 125.5);  // the debit payment amount, as a number

    // The first line here is data. It must land in F182 and not be taken as the title, which falls
    // back to the ST-1/ST-2 wording; cells beyond the file's two lines stay empty.
    folder.write("b.cfm", "Client B\r\nDate\r\n");  // short, no title
    book::Workbook wb2;
    putConfirmation(wb2, readConfirmationFile(folder.file("b.cfm")));
    EXPECT_EQ(wb2.text("B180"), "Electronically Filed IL ST-1/ST-2 Final Status");
    EXPECT_EQ(wb2.text("F182"), "Client B");
    EXPECT_EQ(wb2.text("F184"), "Date");
    EXPECT_EQ(wb2.text("F185"), "");
}

TEST_F(Commands, ReprintConfirmLeavesNoClientAndPrintsTheStatusPage) {
    pick("Acme");
    folder.write("data/Archived Returns/2021 Returns/x.cfm", "Acme\r\n");
    dialogs.answer(gbl().gblArchiveYearPath + "/x.cfm");
    QString printedArea;
    // The cell is checked inside the hook because the confirmation has to be on the sheet before
    // printing starts.
    worksheetHooks().printWorkbookArea = [&](book::Workbook& wb, const QString& area) {
        printedArea = area;
        EXPECT_EQ(wb.text("F182"), "Acme");
    };
    ReprintConfirmation(view, returns.main());
    // Rows 180 to 200 take in the title in B180 and the data lines down to F200.
    EXPECT_EQ(printedArea, "$B$180:$H$200");
    EXPECT_FALSE(clientIsPicked());
    EXPECT_EQ(dialogs.requests()[0].filter, "eFile Confirmation Files (*.CFM)|*.CFM");
}

TEST_F(Commands, ViewPendingDeletesOnlyPendingEFilesOfTheDataFolder) {
    folder.write("data/acme.efr", "x");
    folder.write("data/best.efrREJECTED", "x");
    folder.write("elsewhere/c.efr", "x");

    dialogs.answer(gbl().gblDataPath + "acme.efr");
    boxes.answer(vbNo);
    ViewPendingEFiles(view, returns.main());
    EXPECT_TRUE(QFile::exists(gbl().gblDataPath + "acme.efr"));
    // The second button is the default, so pressing Enter without reading keeps the file.
    EXPECT_EQ(boxes.shown().last().style, vbYesNo + vbQuestion + vbDefaultButton2);

    // A rejected file, with REJECTED after the extension, counts as pending too and may be
    // deleted.
    dialogs.answer(gbl().gblDataPath + "best.efrREJECTED");
    boxes.answer(vbYes);
    ViewPendingEFiles(view, returns.main());
    EXPECT_FALSE(QFile::exists(gbl().gblDataPath + "best.efrREJECTED"));

    // One file is in the data folder but is no e-file, the other is an e-file in another folder.
    // Each fails one of the two conditions and must survive.
    for (const QString& other : {gbl().gblDataPath + "vesk_il.cdb", folder.file("elsewhere/c.efr")}) {
        dialogs.answer(other);
        boxes.answer(vbOK);
        ViewPendingEFiles(view, returns.main());
        EXPECT_TRUE(QFile::exists(other)) << other.toStdString();
    }
}

TEST_F(Commands, ArchivedReturnOpensWithTheFormBesideIt) {
    test::RecordingShell shell;
    folder.write("program/ST-1-X.pdf", "%PDF");
    folder.write("data/Archived Returns/2019 Returns/Acme ST1X.xfdf", "<xfdf/>");
    const QString chosen = gbl().gblArchivePath + "/2019 Returns/Acme ST1X.xfdf";
    dialogs.answer(chosen);
    gbl().gblReturnJustLoaded = true;
    PrintArchivedReturn(view, returns.main());
    EXPECT_EQ(shell.opened, QStringList{chosen});
    EXPECT_TRUE(QFile::exists(gbl().gblArchiveYearPath + "/ST-1-X.pdf"));
    EXPECT_EQ(worksheetState().gblArchivedFile, chosen);
    EXPECT_FALSE(gbl().gblReturnJustLoaded);

    dialogs.answer("");  // cancelled: nothing changes
    // Set again because the first call cleared it; a cancelled dialog must return before the step
    // that clears it.
    gbl().gblReturnJustLoaded = true;
    PrintArchivedReturn(view, returns.main());
    EXPECT_TRUE(gbl().gblReturnJustLoaded);
}

}  // namespace

namespace {

// On the two taller screens only the third value differs, and it follows the height: 11520 times
// 0.91640625 is 10557, and 16000 times the same factor is 14662.5.
TEST(ScreenFit, PlacementByStateAndScreenHeight) {
    EXPECT_EQ(bookPlacementFor(WindowState::Normal, 9000), (BookPlacement{60, 9400, 5865, 87}));
    EXPECT_EQ(bookPlacementFor(WindowState::Maximized, 9000), (BookPlacement{1000, 9500, 7624.5, 87}));
    EXPECT_EQ(bookPlacementFor(WindowState::Maximized, 11520), (BookPlacement{1000, 11875, 10557, 111}));
    EXPECT_EQ(bookPlacementFor(WindowState::Maximized, 16000), (BookPlacement{1000, 11875, 14662.5, 111}));
    // The limits of the height bands belong to no band: 11500 gives no placement while 11520 does.
    // A caller must therefore handle an empty result even when maximized.
    for (int h : {8900, 11499, 11500, 14999, 15000, 7000})
        EXPECT_EQ(bookPlacementFor(WindowState::Maximized, h), std::nullopt) << h;
    EXPECT_EQ(bookPlacementFor(WindowState::Minimized, 9000), std::nullopt);
}

}  // namespace
