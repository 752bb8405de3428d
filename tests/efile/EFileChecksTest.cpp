// The checks before e-filing on the main window: each refusal is one message box (OK only, no icon)
// naming what is wrong and how to mend it, clears gblEFileNow and leaves nothing written; the
// confirmation follows when every check passes.
#include <QDir>
#include <QFileInfo>
#include <functional>

#include "EFileFixture.h"
#include "core/Globals.h"
#include "core/Databases.h"
#include "dao/Recordset.h"
#include "efile/EFileChecks.h"
#include "efile/EFileSet.h"
#include "book/Workbook.h"
#include "worksheet/ReturnCells.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"
#include "support/Fakes.h"

namespace vesk::test {
namespace {

using namespace efile;

// Starts each test from a return that passes every check, so a test needs to break just one thing
// to see its refusal. The members brought into the public part are there because the case tables'
// lambdas aren't members of this class: they get a reference to the test and can reach nothing
// protected through it.
class EFileChecksTest : public EFileFixture {
public:
    // The cases below change the return through these.
    using EFileFixture::entry;
    using EFileFixture::payByDebit;
    using EFileFixture::text;
    using EFileFixture::wb;

protected:
    // Rebuilds the whole passing state and keeps nothing from an earlier run, because the table
    // tests call it by hand between cases as well. The values set here sit on the passing side of
    // the checks: the filing type is spelled exactly "eFile" ("efile" is refused), and the
    // password has six characters where five are refused.
    void SetUp() override {
        EFileFixture::SetUp();
        fillCompanionReturn();
        pickClient({{"PrepFlag", "UseDefault"}});
        // The markers are named after the client the program has picked, as the transmission names them.
        setClientHandlesSource([] { return ClientHandles{databases().dbClients.get(), databases().rsClient.get(), nullptr}; });
        Globals& g = gbl();
        g.gblFilingType = "eFile";
        g.gblEFilePassword = "SECRET";
        g.gblDataPath = folder.file("data/");
        rebuildArchivePaths();
        QDir().mkpath(g.gblDataPath);
    }
    // Undoes SetUp in reverse: the handles source installed there is taken out before the base
    // class clears up, so the lambda doesn't stay installed after the test.
    void TearDown() override {
        setClientHandlesSource(nullptr);
        EFileFixture::TearDown();
    }
    // Runs the checks answering the confirmation with `answer` when it comes.
    CheckOutcome run(int answer = vbYes) {
        // The answer has to be queued before the checks run, since they ask in the middle of the
        // call. It goes to whichever box comes first, so a test expecting a refusal passes vbOK
        // here.
        boxes.answer(answer);
        const CheckOutcome outcome = RunMainWindowEFileChecks(wb);
        return outcome;
    }
    // Looks at whether the work folder exists, not at what it holds: even an empty folder counts
    // as something written. Markers placed in the data folder don't affect it, so tests that place
    // them can still use it.
    bool nothingWritten() const { return !QFileInfo::exists(fixedPaths().eFileWorkFolder); }

public:
    // Leaves an empty file behind, as the cases depend on a marker's name and folder and not on
    // its content. The folder is made first because the table tests delete it between cases.
    // ASSERT_TRUE returns from this helper alone, so after a failed open the calling test still
    // runs on.
    void marker(const QString& folderPath, const QString& name) {
        QDir().mkpath(folderPath);
        QFile f(folderPath + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

protected:
    // The age cases count back from this day. 2 May 2020 is 345 days before 12 April 2021 (365
    // less the 20 days from 12 April to 2 May) and is refused; 3 May 2020 is 344 days before and
    // passes. Moving the clock means moving those dates too.
    FixedClockScope clock{QDateTime(QDate(2021, 4, 12), QTime(9, 0))};
    // Serves the tests that run the checks once. The table tests make their own instance for each
    // case, so that shown() counts that case's boxes from zero.
    ScriptedMessageBoxes boxes;
};

// The baseline for the tables below: with nothing changed after SetUp, the confirmation is the one
// box shown. If this test fails, the refusal cases can fail for the same reason, so look here
// first.
TEST_F(EFileChecksTest, EveryCheckPassesThenTheConfirmation) {
    EXPECT_EQ(run(vbYes), CheckOutcome::Go);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Transmit Return?");
    EXPECT_EQ(boxes.shown()[0].text, "Are you sure you want to eFile this\rSales Tax return now?");
    EXPECT_EQ(boxes.shown()[0].style, vbYesNo + vbQuestion);
    // After a Go the flag stays set; after a refusal or a No it is clear.
    EXPECT_TRUE(gbl().gblEFileNow);
}

// A No has an outcome of its own, apart from the two Stopped outcomes of a refusal, although the
// flag and the disk end up the same.
TEST_F(EFileChecksTest, NoAtTheConfirmation) {
    EXPECT_EQ(run(vbNo), CheckOutcome::Declined);
    EXPECT_FALSE(gbl().gblEFileNow);
    EXPECT_TRUE(nothingWritten());
}

// One row of the refusal table: a single way to spoil the passing return, and the message box and
// outcome it must lead to.
struct RefusalCase {
    const char* name;
    // Runs after a fresh SetUp and before the recalculation, so a row can type an input cell and
    // leave the totals to the formulas.
    std::function<void(EFileChecksTest&)> make;
    const char* title;
    const char* text;  // the whole text, or its first line when it ends in "..."
    // True expects StoppedOnReturn, false expects Stopped. It can't be guessed from where the
    // mistake lies: for a debit payment, a blank account name expects true and a short routing
    // number expects false.
    bool focusReturn;
};

// The title shared by the rows whose value doesn't fit the e-file records, and also by the due
// date that can't be read as a date.
const char kValue[] = "Value can't be eFiled";

std::vector<RefusalCase> refusalCases() {
    // Calls gbl() each time a row runs instead of holding a reference from when the table was
    // built, so a row changes the globals as the latest SetUp left them.
    const auto g = []() -> Globals& { return gbl(); };
    return {
        {"paper filer", [g](auto&) { g().gblFilingType = "Paper"; }, "Can't eFile if Paper Return in Client Setup",
         "Client Setup says Paper Return.\rNeed to change Type of Filing to eFile Return\rin Client Setup.\r\r"
         "Return has NOT been eFiled!", false},
        {"filing type in another case", [g](auto&) { g().gblFilingType = "efile"; },
         "Can't eFile if Paper Return in Client Setup", "Client Setup says Paper Return....", false},
        {"EFIN of 5", [g](auto&) { g().gblEFIN = "12345"; }, "No EFIN in Settings",
         "Need to have eFile EFIN entered in Settings.\rCan't eFile any returns without it!\r\rReturn has NOT been eFiled!",
         false},
        {"all three settings wrong", [g](auto&) { g().gblEFIN = ""; g().gblETIN = ""; g().gblEFilePassword = ""; },
         "No EFIN in Settings", "Need to have eFile EFIN entered in Settings....", false},
        {"ETIN of 6", [g](auto&) { g().gblETIN = "T12345"; }, "No ETIN in Settings",
         "Need to have eFile ETIN entered in Settings....", false},
        {"password of 5", [g](auto&) { g().gblEFilePassword = "SECRE"; }, "No Password in Settings",
         "Need to have eFile Password entered in Settings....", false},
        {"due 345 days ago", [g](auto&) { g().gblDueDateText = "05/02/2020"; }, "Liability too old to eFile",
         "Liability period is over a year old.\rMust paper file this return.\r\rReturn has NOT been eFiled!", false},
        {"due 345 days ago as the period texts write it", [g](auto&) { g().gblDueDateText = "MAY 02, 2020"; },
         "Liability too old to eFile", "Liability period is over a year old....", false},
        {"due date of no date", [g](auto&) { g().gblDueDateText = "MAY 32, 2020"; }, kValue,
         "The due date of the liability period is not a date.\rSet the liability period again with Dates.\r\r"
         "Return has NOT been eFiled!", false},
        {"line 4a of -0.5", [](EFileChecksTest& t) { t.entry("F18", "-0.5"); },
         "Can't eFile return with negative amounts.",
         "Cannot eFile a return with negative\ramounts on the ST-1.  If you need to file \ra return with negative "
         "amounts, change the\rclient's Type of Filing to Paper Return and \rfile a paper return.\r\rReturn has NOT "
         "been eFiled!", true},
        {"credit of -1", [](EFileChecksTest& t) { t.entry("H46", "-1"); }, "Can't eFile return with negative amounts.",
         "Cannot eFile a return with negative...", true},
        {"service without description", [](EFileChecksTest& t) { t.text("B23", ""); t.entry("D23", "10"); },
         "Need text description for Service.",
         "You have an amount for Sales of Service \rSched A Line 15. You need to add a text \rdescription for it before "
         "efiling. \r\rYou can also set a default for\rthis in the client's setup so you \rdon't have to type it in "
         "each return.\r\rReturn has NOT been eFiled!", true},
        {"other without description", [](EFileChecksTest& t) { t.text("B24", ""); t.entry("D24", "10"); },
         "Need text description for 'Other'.", "You have an amount for 'Other' Deduction ...", true},
        {"debit without account name", [g](EFileChecksTest& t) { t.payByDebit(); g().gblBankAcctName = QString(45, ' '); },
         "Need bank info to include payment.",
         "Cannot include debit payment with return \rwithout bank info. Edit client and add bank info \ror choose "
         "different Payment Method.\r\rReturn has NOT been eFiled!", true},
        {"PST-2 not matching", [](EFileChecksTest& t) { t.entry("H39", "101.5"); t.entry("BF354", "101.4"); },
         "Can't eFile with incorrect PST-2 info",
         "There is Prepaid Sales Tax (Line 17)\ron this return, but it doesn't match PST-2 info. \rEnter matching "
         "PST-2 info before eFiling.\r\rReturn has NOT been eFiled!", true},
        // The values the e-file records cannot carry as they stand.
        {"no signer", [g](auto&) { g().gblTaxPayerSigner = QString(40, ' '); }, kValue,
         "The taxpayer's signer name is empty.\rEnter the name of the person who signs the return in Client Setup."
         "\r\rReturn has NOT been eFiled!", false},
        {"signer of 41", [g](auto&) { g().gblTaxPayerSigner = QString(41, 'x'); }, kValue,
         "The taxpayer's signer name is longer than 40 characters....", false},
        {"no signature code", [g](auto&) { g().gblEFileSignCode = ""; }, kValue,
         "The client's eFile signature code must be 6 digits....", false},
        {"signature code of 5", [g](auto&) { g().gblEFileSignCode = "42424"; }, kValue,
         "The client's eFile signature code must be 6 digits....", false},
        {"preparer phone of 9 digits", [g](auto&) { g().gblEFilePreparerPhone = "217555010"; }, kValue,
         "The eFile preparer phone in Settings must be 10 digits with the area code, or left empty.\rEnter it in "
         "Settings, or leave the preparer off the client's forms.\r\rReturn has NOT been eFiled!", false},
        {"preparer phone in part", [g](auto&) { g().gblEFilePreparerPhone = "217      0"; }, kValue,
         "The eFile preparer phone in Settings must be 10 digits with the area code, or left empty....", false},
        {"IBT number short", [](EFileChecksTest& t) { t.text("C2", "123-567"); }, kValue,
         "The client's IBT number must be 8 digits, as 1234-5678....", true},
        {"no period end", [](EFileChecksTest& t) { t.text("BI205", ""); }, kValue,
         "The liability period has no start or end date....", true},
        {"address line 3 of 36", [](EFileChecksTest& t) { t.text("B7", QString(36, 'a')); }, kValue,
         "Address line 3 of the client is longer than 35 characters....", true},
        {"routing number of 8", [g](EFileChecksTest& t) { t.payByDebit(); g().gblBankRoutingNum = "07100001 "; }, kValue,
         "The client's bank routing number must be 9 digits.\rEdit client and correct the bank info, or choose a "
         "different Payment Method.\r\rReturn has NOT been eFiled!", false},
        {"account type", [g](EFileChecksTest& t) { t.payByDebit(); g().gblBankAcctType = ""; }, kValue,
         "The client's bank account type must be Checking or Savings....", false},
        {"negative resale", [](EFileChecksTest& t) { t.entry("D10", "-300"); }, kValue,
         "Schedule A line 4 (resale) is below zero (-300.00).\rThe eFile has no place for a negative amount on this "
         "line. Correct the return, or change the client's Type of Filing to Paper Return and file a paper return."
         "\r\rReturn has NOT been eFiled!", true},
        {"negative payment due", [](EFileChecksTest& t) { t.entry("H46", "0"); t.entry("D52", "0"); t.entry("H44", "-900"); },
         kValue, "ST-1 line 22 (excess tax collected) is below zero (-900.00)....", true},
        {"negative ST-4 line", [](EFileChecksTest& t) { t.entry("D47", "-5000"); }, kValue,
         "ST-4 line 13 (total) is below zero (-4,...", true},
        {"negative deductions in total", [](EFileChecksTest& t) { t.entry("D10", "-3756"); }, kValue,
         "ST-1 line 2 (deductions) is below zero (-1,345.00)....", true},
        // More deductible tires than tires sold: the negative fee reaches the ST-1's line 16 first.
        {"negative ST-8 tires", [](EFileChecksTest& t) { t.entry("C153", "200"); }, kValue,
         "Schedule A line 16 (other deductions) is below zero (-70.00)....", true},
        {"negative ST-8 credit memorandum", [](EFileChecksTest& t) { t.entry("E153", "-50"); }, kValue,
         "ST-8 line 9 (credit memorandum) is below zero (-50.00)....", true},
        {"payment due below zero by a credit memo", [](EFileChecksTest& t) { t.entry("H46", "5000"); }, kValue,
         "ST-1 line 25 (payment due) is below zero...", true},
        // Figures no form can carry: the return is printed as it is filed.
        {"text on an amount line", [](EFileChecksTest& t) { t.entry("D11", "12abc"); }, "Return Not eFiled",
         "Schedule A line a5 (Interstate) shows 12abc: a text, not an amount.\r\rCorrect the amounts typed on "
         "the return.\r\rReturn has NOT been eFiled!", true},
        {"error value on a line", [](EFileChecksTest& t) { t.wb.setFormula(11, 4, "1/0"); }, "Return Not eFiled",
         "Schedule A line a5 (Interstate) shows #DIV/0!: an error, not an amount....", true},
        {"amount wider than its field", [](EFileChecksTest& t) { t.entry("D9", "200000000"); }, "Return Not eFiled",
         "Schedule A line 1 (Total receipts) shows 200,000,000.00: more than its field on the form can carry "
         "(99,999,999 at most)....", true},
    };
}

// Runs every row against its own fresh return and expects exactly one box. The ASSERT on the
// number of boxes ends the whole test, so after such a failure the later rows aren't tried.
TEST_F(EFileChecksTest, EachRefusalIsOneMessageAndNothingIsWritten) {
    for (const RefusalCase& c : refusalCases()) {
        SCOPED_TRACE(c.name);
        // The test framework calls SetUp once per test, not once per row, so the fixture is
        // renewed by hand. TearDown comes first because a SetUp has already run; the framework's
        // own TearDown then matches the last SetUp made here.
        TearDown();
        SetUp();
        c.make(*this);
        // Brings the totals up to date with what the row typed. Without it the checks would read
        // the old totals, and rows such as the negative deductions total would not be refused as
        // expected.
        wb.recalc();
        ScriptedMessageBoxes own;
        own.answer(vbOK);
        const CheckOutcome outcome = RunMainWindowEFileChecks(wb);
        // The row's flag picks between the two refusal outcomes, so a check that stops for the
        // right reason but reports the wrong outcome still fails.
        EXPECT_EQ(outcome, c.focusReturn ? CheckOutcome::StoppedOnReturn : CheckOutcome::Stopped);
        // Must be an ASSERT: the next line reads the first box, which wouldn't exist if the checks
        // had shown none.
        ASSERT_EQ(own.shown().size(), 1);
        const MessageBoxRequest& box = own.shown()[0];
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.style, vbOKOnly);
        const QString text = QString::fromLatin1(c.text);
        // Three dots at the end of a row's text mean that just the beginning is compared. "Client
        // Setup says Paper Return...." has four: three are cut off and the sentence keeps its own
        // full stop. A message that really ended in three dots could not be compared whole this
        // way.
        if (text.endsWith("..."))
            EXPECT_TRUE(box.text.startsWith(text.chopped(3))) << box.text.toStdString();
        else
            EXPECT_EQ(box.text, text);
        EXPECT_FALSE(gbl().gblEFileNow);
        EXPECT_TRUE(nothingWritten());
    }
}

// The other side of the refusal table. Each change stays just inside a limit or touches something
// that isn't checked in that situation, such as bank data when the payment is by check. A service
// description of one blank passes, unlike a bank account name made of blanks.
TEST_F(EFileChecksTest, WhatPasses) {
    // Each of these is the edge that still passes.
    const std::pair<const char*, std::function<void(EFileChecksTest&)>> cases[] = {
        {"due 344 days ago", [](auto&) { gbl().gblDueDateText = "05/03/2020"; }},
        {"due 344 days ago as the period texts write it", [](auto&) { gbl().gblDueDateText = "MAY 03, 2020"; }},
        {"due as the period texts write it, a day of one digit", [](auto&) { gbl().gblDueDateText = "JAN 1, 2021"; }},
        {"line 4a of -0.49", [](EFileChecksTest& t) { t.entry("F18", "-0.49"); }},
        {"service of 0 without description", [](EFileChecksTest& t) { t.text("B23", ""); t.entry("D23", "0"); }},
        {"description of one blank", [](EFileChecksTest& t) { t.text("B23", " "); }},
        {"PST-2 within rounding", [](EFileChecksTest& t) { t.entry("H39", "100.4"); t.entry("BF354", "100"); }},
        {"check payment without bank data", [](auto&) { gbl().gblBankAcctName.clear(); }},
        // Settings keep a phone never entered as 10 blanks, and the records carry them as they stand.
        {"preparer on the forms, no preparer phone", [](auto&) { gbl().gblEFilePreparerPhone = QString(10, ' '); }},
        {"no preparer on the forms, no preparer phone",
         [](auto&) { gbl().gblPrepOnForms = "PrepNothing"; gbl().gblEFilePreparerPhone = QString(10, ' '); }},
        {"placeholder telephone", [](EFileChecksTest& t) { t.text("G57", "__________________"); }},
        // The records leave a telephone they cannot carry blank; it is no reason to refuse the return.
        {"client telephone of 9 digits", [](EFileChecksTest& t) { t.text("G57", "(217)555-012"); }},
        {"client telephone of 11 digits", [](EFileChecksTest& t) { t.text("G57", "1-217-555-0123"); }},
        {"client telephone of letters", [](EFileChecksTest& t) { t.text("G57", "(217)CALL-NOW"); }},
        {"signer stored shorter than 40", [](auto&) { gbl().gblTaxPayerSigner = "Maria Lopez"; }},
        {"net tax due below zero with lines 23 and 25", [](EFileChecksTest& t) { t.entry("H40", "5000"); }},
    };
    // The same renewal as in the refusal test: a fresh fixture, the change, then the
    // recalculation. The cases can't influence one another, and their order doesn't matter.
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        make(*this);
        wb.recalc();
        ScriptedMessageBoxes own;
        own.answer(vbYes);
        EXPECT_EQ(RunMainWindowEFileChecks(wb), CheckOutcome::Go);
        // A mere warning before the question would fail here too, since the confirmation has to be
        // the only box.
        ASSERT_EQ(own.shown().size(), 1);
        // If a case is refused after all, the printed text is the refusal's own, which names the
        // check that stopped it.
        EXPECT_EQ(own.shown()[0].title, "Transmit Return?") << own.shown()[0].text.toStdString();
    }
}

// Each form of the return (here the ST-1 with its ST-4, ST-8 and ST-14) is checked against its own
// marker: pending in the data folder, or accepted in the tax year's archive. A return none of whose
// forms may go is refused; otherwise the forms held back are named before the question, and the
// others go, a rejected or failed one on its own.
TEST_F(EFileChecksTest, EachFormOfTheSetIsCheckedAgainstItsOwnMarker) {
    const QString data = gbl().gblDataPath;
    const QString archive = gbl().gblArchiveYearPath;
    // Builds marker names from the client name, the eight-digit number, the period's last day as
    // 20210331 and the form. All of these have to match for a marker to hold a form back: a
    // February file (20210228) leaves the March ST-1 free, and so does a name with REJECTED added
    // after ".efr".
    const auto names = [](std::initializer_list<const char*> forms) {
        QStringList l;
        for (const char* f : forms) l << QString("Corner Market 12345678 20210331 %1.efr").arg(f);
        return l;
    };
    const QStringList all = names({"ST-1", "ST-4", "ST-8", "ST-14"});
    // A row takes one of three courses: stateLine set means a refusal and one box; heldNote set
    // means the note and then the question; neither set means just the question. The refusal rows
    // also fix the wording when the states are mixed: with markers in both folders, or a pending
    // ST-1 beside accepted companions, the text says "transmitted", not "Accepted".
    struct Case {
        const char* name;
        QStringList dataFiles, archiveFiles;
        const char* stateLine;  // the refusal's, or nullptr when forms go
        const char* heldNote;   // the text naming the forms held back, or nullptr when none is
        // Compared, like the companions below, just for the rows where something goes; the refusal
        // rows leave both at false and empty.
        bool st1;
        QList<CompanionForm> companions;  // the forms that go
    } cases[] = {
        {"every form pending", all, {}, "transmitted. Can't transmit another one.", nullptr, false, {}},
        {"every form accepted", {}, all, "Accepted. Can't transmit another one.", nullptr, false, {}},
        {"every form in both folders", all, all, "transmitted. Can't transmit another one.", nullptr, false, {}},
        {"the ST-1 pending, its companions accepted", names({"ST-1"}), names({"ST-4", "ST-8", "ST-14"}),
         "transmitted. Can't transmit another one.", nullptr, false, {}},
        {"a rejected ST-1, another period's, no companion sent",
         {names({"ST-1"})[0] + "REJECTED", "Corner Market 12345678 20210228 ST-1.efr"}, {}, nullptr, nullptr, true,
         {CompanionForm::ST4, CompanionForm::ST8, CompanionForm::ST14}},
        {"a rejected ST-1 and an accepted ST-4", {names({"ST-1"})[0] + "REJECTED"}, names({"ST-4"}), nullptr,
         "ST-4: Accepted.\r\rOnly the ST-1, ST-8 and ST-14 will be eFiled now.", true,
         {CompanionForm::ST8, CompanionForm::ST14}},
        {"a failed ST-1 and an ST-4 that may have been received", names({"ST-4"}), {}, nullptr,
         "ST-4: transmitted, waiting for its acknowledgment.\r\rOnly the ST-1, ST-8 and ST-14 will be eFiled now.", true,
         {CompanionForm::ST8, CompanionForm::ST14}},
        {"the ST-14 rejected, the rest sent", names({"ST-1", "ST-4"}), names({"ST-8"}), nullptr,
         "ST-1: transmitted, waiting for its acknowledgment.\rST-4: transmitted, waiting for its acknowledgment.\r"
         "ST-8: Accepted.\r\rOnly the ST-14 will be eFiled now.",
         false, {CompanionForm::ST14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the markers of the row before. SetUp isn't needed again because these rows don't
        // change the return. marker() makes a folder again just when it has a file to place, so
        // the first row runs without an archive folder.
        QDir(data).removeRecursively();
        QDir(archive).removeRecursively();
        for (const QString& f : c.dataFiles) marker(data, f);
        for (const QString& f : c.archiveFiles) marker(archive, f);
        ScriptedMessageBoxes own;
        // Answers are used up in the order the boxes come: OK for the refusal or the held-back
        // note, then Yes for the question. A refusal ends the checks, so no Yes is queued for it.
        if (c.stateLine || c.heldNote) own.answer(vbOK);
        if (!c.stateLine) own.answer(vbYes);
        const CheckOutcome outcome = RunMainWindowEFileChecks(wb);
        if (c.stateLine) {
            ASSERT_EQ(own.shown().size(), 1);
            EXPECT_EQ(outcome, CheckOutcome::StoppedOnReturn);
            EXPECT_EQ(own.shown()[0].title, "Can't eFile 2 returns for same client");
            // Compared whole, including the ending "re-eFiled!", which sets the main window's
            // message apart from the home window's.
            EXPECT_EQ(own.shown()[0].text, QString("A return for the same Client and\rsame liability period has already been \r") +
                                               c.stateLine + "\r\rReturn has NOT been re-eFiled!");
            EXPECT_FALSE(gbl().gblEFileNow);
            // Nothing goes after a refusal, so the confirmation and the sets of forms below don't
            // apply.
            continue;
        }
        EXPECT_EQ(outcome, CheckOutcome::Go);
        ASSERT_EQ(own.shown().size(), c.heldNote ? 2 : 1);
        if (c.heldNote) {
            EXPECT_EQ(own.shown()[0].title, "Forms Already eFiled");
            EXPECT_EQ(own.shown()[0].text, QString("Some forms of this return have already been transmitted for the same "
                                                   "Client and liability period. They are not transmitted again:\r\r") +
                                               c.heldNote);
        }
        EXPECT_EQ(own.shown().last().title, "Transmit Return?");
        // Works the set out again from the markers, which are still in place, to show that the
        // forms named to the preparer and the forms that would go agree. The companions are
        // compared as a list, so their order counts: ST-4, ST-8, ST-14.
        const FormsToSend forms = formsToSend(wb, singleSiteCompanions(wb));
        EXPECT_EQ(forms.st1, c.st1);
        EXPECT_EQ(forms.companions, c.companions);
    }
}

// The home window's command checks each form of the consolidated return against its own marker as the
// main window's does: the pending ST-1 is named and held back, its companions go on their own.
TEST_F(EFileChecksTest, TheHomeWindowHoldsBackOnlyTheFormsSentBefore) {
    Globals& g = gbl();
    // These globals turn the fixture's single-site return into the situation the home window's
    // checks work in. March ends a quarter, which is why the ST-8 belongs to the set expected
    // below.
    g.gblMultiLocFlag = 2;
    g.gblClientName = "Corner Market";
    g.gblPeriodCode = "0321";
    marker(g.gblDataPath, "Corner Market 12345678 20210331 ST-1.efr");
    ScriptedMessageBoxes own;
    // The first answer is for the note about the ST-1, the second for the question; swapped, the
    // question would get the OK.
    own.answer(vbOK);
    own.answer(vbYes);
    EXPECT_EQ(RunHomeWindowEFileChecks(wb), CheckOutcome::Go);
    ASSERT_EQ(own.shown().size(), 2);
    EXPECT_EQ(own.shown()[0].title, "Forms Already eFiled");
    EXPECT_TRUE(own.shown()[0].text.endsWith(
        "ST-1: transmitted, waiting for its acknowledgment.\r\rOnly the ST-4, ST-8 and ST-14 will be eFiled now."))
        << own.shown()[0].text.toStdString();
    // Uses the multi-site list of companions where the main window's test uses the single-site
    // one; formsToSend then takes out whatever has a marker.
    const FormsToSend forms = formsToSend(wb, multiSiteCompanions(wb));
    EXPECT_FALSE(forms.st1);
    EXPECT_EQ(forms.companions, (QList<CompanionForm>{CompanionForm::ST4, CompanionForm::ST8, CompanionForm::ST14}));
}

TEST_F(EFileChecksTest, EarlierEFileOfAClientWhoseNameAFileCannotHold) {
    // The transmission names the marker with the characters a file name cannot hold made blanks; the
    // check looks for that same name.
    databases().rsClient->edit();
    // Both "/" and ":" turn into one blank each. The colon's blank stands beside the blank already
    // there, so "A/B Foods: Inc." is looked for as "A B Foods  Inc." with two blanks before
    // "Inc.". Collapsing them into one would miss the marker.
    databases().rsClient->setValue("ClientName", "A/B Foods: Inc.");
    databases().rsClient->update();
    // All four forms need a marker, for if one were free it would still go and there would be no
    // refusal.
    for (const char* form : {"ST-1", "ST-4", "ST-8", "ST-14"})
        marker(gbl().gblDataPath, QString("A B Foods  Inc. 12345678 20210331 %1.efr").arg(form));
    EXPECT_EQ(run(vbOK), CheckOutcome::StoppedOnReturn);
    EXPECT_EQ(boxes.shown()[0].title, "Can't eFile 2 returns for same client");
}

TEST_F(EFileChecksTest, TheHomeWindowsChecksInTheirOrder) {
    // The consolidated return of a multi-site client: no due-date check, no check of a negative line
    // 4a; the bank data before the descriptions; the earlier e-file's message ends as any refusal.
    Globals& g = gbl();
    g.gblMultiLocFlag = 2;
    g.gblClientName = "Corner Market";
    g.gblPeriodCode = "0321";
    // Kept so that each case can start from the fixture's due date, since SetUp isn't run between
    // these cases.
    const QString due = g.gblDueDateText;
    // A null title marks a case that must pass. The due date of 20 April 2020 is 357 days before
    // the fixed clock, well beyond the 345 that the main window refuses, so a Go shows that the
    // home window leaves the date unchecked. The last case is wrong in two ways at once, and its
    // title tells which check comes first.
    struct Case {
        const char* name;
        std::function<void(EFileChecksTest&)> make;
        const char* title;
        const char* lastLine;
    } cases[] = {
        {"a liability period over a year old passes", [](auto&) { gbl().gblDueDateText = "APR 20, 2020"; }, nullptr, nullptr},
        {"an earlier e-file",
         [](EFileChecksTest& t) {
             for (const char* form : {"ST-1", "ST-4", "ST-8", "ST-14"})
                 t.marker(gbl().gblDataPath, QString("Corner Market 12345678 20210331 %1.efr").arg(form));
         },
         "Can't eFile 2 returns for same client", "Return has NOT been eFiled!"},
        {"no bank data and no service description: the bank data first",
         [](EFileChecksTest& t) {
             t.payByDebit();
             gbl().gblBankAcctName = QString(45, ' ');
             t.text("B23", "");
         },
         "Need bank info to include payment.", "Return has NOT been eFiled!"},
    };
    // Puts back by hand just what the cases change: the markers, the payment type, the due date
    // and the service description. The blanked bank account name isn't put back, which works
    // because that case is the last; a case added after it that pays by debit would have to set
    // the name again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(g.gblDataPath).removeRecursively();
        QDir().mkpath(g.gblDataPath);
        g.gblTypeOfPmt = "Check";
        g.gblDueDateText = due;
        text("B23", "Repairs");
        wb.recalc();
        c.make(*this);
        ScriptedMessageBoxes own;
        // A passing case meets the question and needs a Yes; a refused one meets a message with an
        // OK.
        own.answer(c.title ? vbOK : vbYes);
        const CheckOutcome outcome = RunHomeWindowEFileChecks(wb);
        ASSERT_EQ(own.shown().size(), 1);
        if (!c.title) {
            EXPECT_EQ(outcome, CheckOutcome::Go) << own.shown()[0].text.toStdString();
            EXPECT_TRUE(gbl().gblEFileNow);
            continue;
        }
        EXPECT_EQ(own.shown()[0].title, c.title) << own.shown()[0].text.toStdString();
        // Also tells the two windows apart for an earlier e-file: the main window's ending "NOT
        // been re-eFiled!" would not match here.
        EXPECT_TRUE(own.shown()[0].text.endsWith(c.lastLine));
        EXPECT_FALSE(gbl().gblEFileNow);
        EXPECT_TRUE(nothingWritten());
    }
}

// Needs no fixture, as the companions follow from the globals and the period code in the workbook;
// resetGlobals() keeps the settings of earlier tests out.
TEST(MultiSiteCompanions, TheST8GoesWithAQuartersLastMonthOnly) {
    resetGlobals();
    Globals& g = gbl();
    g.gblMultiLocFlag = 2;
    // With all three forms switched on, the period is the one thing that can take the ST-8 out of
    // the list.
    g.gblST4Flag = 1;
    g.gblST8Default = 1;
    g.gblST14Default = 1;
    // The codes are month and year, so "0321" is March 2021. All four quarter ends are tried,
    // along with a quarter's first month, once in April and once in January.
    const struct {
        const char* periodCode;
        bool st8;
    } cases[] = {{"0321", true}, {"0621", true}, {"0921", true}, {"1221", true}, {"0421", false}, {"0121", false}};
    book::Workbook home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.periodCode);
        // The consolidated return's own period decides; the program's current period says the opposite.
        home.setText(PeriodCells::kCode.row, PeriodCells::kCode.col, QString::fromLatin1(c.periodCode));
        g.gblPeriodCode = c.st8 ? QStringLiteral("0421") : QStringLiteral("0321");
        const QList<CompanionForm> expected = c.st8 ? QList{CompanionForm::ST4, CompanionForm::ST8, CompanionForm::ST14}
                                                    : QList{CompanionForm::ST4, CompanionForm::ST14};
        EXPECT_EQ(multiSiteCompanions(home), expected);
    }
    // The workbook still holds "0121" from the last row. With the ST-4 and ST-8 switched off, the
    // ST-14 is left alone, so it depends on neither of them nor on a quarter's end.
    g.gblST4Flag = 0;
    g.gblST8Default = 0;
    EXPECT_EQ(multiSiteCompanions(home), QList{CompanionForm::ST14});
}

}  // namespace
}  // namespace vesk::test
