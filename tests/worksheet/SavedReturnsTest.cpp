// Saving and opening returns, the save questions, and what a damaged file, an odd client name or a
// client deleted meanwhile get.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "FakeMainView.h"
#include "clients/ClientSave.h"
#include "core/Globals.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"

using namespace vesk;

namespace {

// Drives the save, open and new commands and their questions against a client database, a data
// folder and the workbook in a fake main view. A test picks a client, edits a cell so that the
// return counts as changed, and queues the answers for the message boxes and file dialogs before
// it calls the command. Afterwards it checks the boxes shown, the file on disk, the globals and
// the picked client. The saved file's path comes from the client name, which ties the naming tests
// to those on overwriting.
struct SavedReturns : test::DeskFixture, ::testing::Test {};

TEST_F(SavedReturns, AClientNameIsCleanedIntoTheDataFolder) {
    // The slash and the dot of Inc. each turn into a space while the comma stays, hence the space
    // before .CU.
    EXPECT_EQ(QFileInfo(clients::savedReturnPath("A/B Foods, Inc.")).fileName(), "A B Foods, Inc .CU");
    // Two dots, a slash, two dots and a backslash give six spaces, then the colon gives the one
    // between x and y.
    EXPECT_EQ(QFileInfo(clients::savedReturnPath("../..\\x:y")).fileName(), "      x y.CU");
    // The added x serves as a file name, so that absolutePath() yields the data folder itself. A
    // name made of parent steps must not lead out of it.
    EXPECT_EQ(QFileInfo(clients::savedReturnPath("../..")).absolutePath(), QFileInfo(gbl().gblDataPath + "x").absolutePath());
}

TEST_F(SavedReturns, SaveWritesTheFileAndConfirms) {
    pick("A/B Foods, Inc.");
    view.book.setNumber(9, 4, 700);
    boxes.answer(vbOK);
    saveCommand(returns.main());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Return was sucessfully saved."));
    EXPECT_TRUE(QFile::exists(gbl().gblDataPath + "A B Foods, Inc .CU"));
    EXPECT_FALSE(returnHasChanges(returns.main()));
}

TEST_F(SavedReturns, NothingToSaveWithoutAClientOrWithAMultiSiteReturn) {
    saveCommand(returns.main());
    EXPECT_TRUE(boxes.shown().isEmpty());
    pick("Acme");
    // A client is picked this time, so the multi-site flag alone makes the outcome NothingToSave.
    gbl().gblMultiLocFlag = 1;
    EXPECT_EQ(SaveReturn(returns.main()), SaveOutcome::NothingToSave);
    EXPECT_FALSE(QFile::exists(clients::savedReturnPath("Acme")));
}

TEST_F(SavedReturns, AFailedWriteIsReported) {
    pick("Acme");
    // The folder does not exist, so the write itself fails although the client is valid.
    gbl().gblDataPath = folder.file("missing/folder/");
    boxes.answer(vbOK);
    saveCommand(returns.main());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "File Not Saved");
}

TEST_F(SavedReturns, AClientDeletedByAnotherWorkstationIsReportedNotSaved) {
    pick("Acme");
    // A second connection to the same database file plays the other workstation; the pick made
    // above knows nothing of the delete.
    auto other = dao::Database::open(db->path());
    other->execute("DELETE FROM Client WHERE ClientName = 'Acme'");
    boxes.answer(vbOK);
    saveCommand(returns.main());
    EXPECT_TRUE(boxes.texts()[0].startsWith("Client no longer available!"));
    EXPECT_FALSE(QFile::exists(clients::savedReturnPath("Acme")));
    // The pick is dropped too, unlike in the case of a locked database, where the client stays for
    // another try.
    EXPECT_FALSE(clientIsPicked());
}

TEST_F(SavedReturns, AClientDatabaseHeldByAnotherWorkstationKeepsTheClientAndIsToldAsSuch) {
    pick("Acme");
    view.book.setNumber(9, 4, 700);
    // Keeps the wait for the lock short, so that the save gives up quickly.
    db->setBusyTimeout(100);
    auto other = dao::Database::open(db->path());
    // The script leaves its transaction open, so the lock lasts until the ROLLBACK below, which
    // also discards the change to Addr1.
    other->executeScript("BEGIN EXCLUSIVE; UPDATE Client SET Addr1 = 'held';");
    boxes.answer(vbOK);
    saveCommand(returns.main());
    ASSERT_EQ(boxes.shown().size(), 1);
    // The client is there: no "Client no longer available!", and it stays picked for the next try.
    EXPECT_EQ(boxes.shown()[0].text, "Return was NOT Saved.\r\rThe database is in use by another workstation, try again in a moment.");
    EXPECT_TRUE(clientIsPicked());
    EXPECT_FALSE(QFile::exists(clients::savedReturnPath("Acme")));

    other->executeScript("ROLLBACK");
    boxes.answer(vbOK);
    // No new pick comes before this save: it succeeds with the client kept from the refused one.
    saveCommand(returns.main());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Return was sucessfully saved."));
    EXPECT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));
}

TEST_F(SavedReturns, OpenBringsBackTheReturnAndItsClient) {
    pick("A/B Foods, Inc.");
    view.book.setNumber(9, 4, 321);
    ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
    // Moves the globals and the client record away from the saved return, so the checks after the
    // open can only pass if the open brought them back.
    pick("Acme");
    EXPECT_EQ(gbl().gblFilingType, "eFile");
    // A multi-site flag left standing would make later saves do nothing, so the open has to reset
    // it to 0.
    gbl().gblMultiLocFlag = 2;

    dialogs.answer(clients::savedReturnPath("A/B Foods, Inc."));
    OpenSavedReturn(view, returns.main());
    EXPECT_EQ(dialogs.requests()[0].initialFolder, gbl().gblDataPath);
    EXPECT_DOUBLE_EQ(view.book.number(9, 4), 321);
    EXPECT_EQ(gbl().gblFilingType, "Paper");
    EXPECT_EQ(gbl().gblTypeOfPmt, "Check");
    EXPECT_EQ(gbl().gblDueDateText, "JUL 20, 2021");
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    EXPECT_FALSE(gbl().gblReturnJustLoaded);
    EXPECT_EQ(rsClient->value("ClientName").toString(), "A/B Foods, Inc.");
    EXPECT_FALSE(returnHasChanges(returns.main()));
}

TEST_F(SavedReturns, APaymentTypeOutsideTheThreeKeepsThePreviousOne) {
    // NULL is none of the accepted payment types. The open then leaves the global alone, and it
    // still reads Debit from before.
    db->execute("UPDATE Client SET TypeOfPmt = NULL WHERE ClientName = 'A/B Foods, Inc.'");
    pick("A/B Foods, Inc.");
    ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
    pick("Acme");
    dialogs.answer(clients::savedReturnPath("A/B Foods, Inc."));
    OpenSavedReturn(view, returns.main());
    EXPECT_EQ(gbl().gblTypeOfPmt, "Debit");
}

TEST_F(SavedReturns, OnlyUpperCaseCuFilesAreOpened) {
    pick("Acme");
    ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
    // The content is a good return, so only the lower-case extension can be the reason it is not
    // opened.
    QFile::copy(clients::savedReturnPath("Acme"), gbl().gblDataPath + "acme.cu");
    view.book.setText(1, 1, "marker");
    // Clears the change made by the marker, so that unsaved changes play no part in the open.
    view.book.setModified(false);
    dialogs.answer(gbl().gblDataPath + "acme.cu");
    OpenSavedReturn(view, returns.main());
    EXPECT_EQ(view.book.text(1, 1), "marker");
}

TEST_F(SavedReturns, ADamagedFileIsReportedAndChangesNothing) {
    pick("Acme");
    // The extension is accepted, so the failure comes from reading the content. The sheet and the
    // picked client must both survive it.
    folder.write("data/Broken.CU", "this is not a workbook\r\n");
    dialogs.answer(gbl().gblDataPath + "Broken.CU");
    boxes.answer(vbOK);
    OpenSavedReturn(view, returns.main());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "File Not Opened");
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");
    EXPECT_TRUE(clientIsPicked());
}

TEST_F(SavedReturns, AReturnOfAClientThatIsGoneOpensWithoutAClient) {
    pick("Acme");
    ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
    db->execute("DELETE FROM Client WHERE ClientName = 'Acme'");
    dialogs.answer(clients::savedReturnPath("Acme"));
    boxes.answer(vbOK);
    OpenSavedReturn(view, returns.main());
    EXPECT_EQ(boxes.texts(), QStringList{"Client no longer available!"});
    // The sheet is still filled from the file; only the link to a client is lost, and with it the
    // means to save.
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");
    EXPECT_FALSE(clientIsPicked());
}

TEST_F(SavedReturns, TheQuestionsAskOnlyWithChangesAndCancelSavesNothing) {
    pick("Acme");
    saveQuestion(returns.main());  // no change: no question
    EXPECT_TRUE(boxes.shown().isEmpty());
    view.book.setNumber(9, 4, 5);
    boxes.answer(vbCancel);
    EXPECT_EQ(AskSaveChanges(returns.main()), vbCancel);
    EXPECT_FALSE(QFile::exists(clients::savedReturnPath("Acme")));
    boxes.answer(vbYes);
    saveQuestion(returns.main());
    // saveQuestion offers only Yes and No, whereas AskSaveChanges above could also be cancelled.
    EXPECT_EQ(boxes.shown().last().style, vbYesNo + vbQuestion);
    EXPECT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));
    saveQuestion(returns.main());  // saved: not asked again
    // The two boxes are the cancelled question and the one answered Yes.
    EXPECT_EQ(boxes.shown().size(), 2);
}

// A client with a saved March return, the period changed: every save question names the saved return that Yes
// would replace; a return of the same period, or none saved, adds nothing.
TEST_F(SavedReturns, TheQuestionNamesTheSavedReturnOfAnotherPeriodThatASaveReplaces) {
    pick("Acme");
    putText(view.book, PeriodCells::kLabel, "MAR 2021");
    view.book.setNumber(9, 4, 5);
    boxes.answer(vbYes);
    EXPECT_EQ(AskSaveChanges(returns.main()), vbYes);  // nothing saved yet: the plain question
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes.");
    // AskSaveChanges does the saving itself on Yes, and this file is the March return that the
    // later questions name.
    ASSERT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));

    putText(view.book, PeriodCells::kLabel, "APR 2021");
    const QString note = "\r\rYes replaces the saved return of MAR 2021 for Acme with this return of APR 2021.";
    // One answer for each of the next three questions, in call order. None is Yes, so the March
    // file has to stay as it is.
    boxes.answer(vbCancel).answer(vbCancel).answer(vbNo);
    EXPECT_EQ(AskSaveChanges(returns.main()), vbCancel);
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes." + note);
    // False tells the caller that the changes are not settled and it must not go on.
    EXPECT_FALSE(settleUnsavedChanges(returns.main()));
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes." + note);
    saveQuestion(returns.main());
    EXPECT_EQ(boxes.texts().last(), "Changes were not saved. Do you want to save your changes?" + note);

    // The return still counts as changed, so the question comes, but without the note, since the
    // saved file has this period.
    putText(view.book, PeriodCells::kLabel, "MAR 2021");  // the same period: nothing to add
    boxes.answer(vbNo);
    AskSaveChanges(returns.main());
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes.");
    book::Workbook saved;
    ASSERT_TRUE(saved.read(clients::savedReturnPath("Acme")));
    EXPECT_EQ(cellText(saved, PeriodCells::kLabel), "MAR 2021");  // no answer above replaced it
}

// Two clients of a database an older version made, whose names give one saved return file: the client
// whose return the file holds saves as ever; the other is told at its pick and its saves are refused, so
// that neither the save command, the save question nor a print replaces the first client's return.
TEST_F(SavedReturns, AClientNeverSavesOverTheReturnOfAnotherClientWhoseNameGivesTheSameFile) {
    // The fileOfOther field names a copy of the holder's file to make under the other client's
    // spelling; empty means both names already clean to one file name. With holderGone the
    // holder's row is deleted after its save, which turns the refusal into a normal save.
    struct Case { QString holder, other, fileOfOther; bool holderGone; };
    const Case cases[] = {
        {"24/7 Mart", "24 7 Mart", "", false},
        {"24 7 Mart", "24/7 Mart", "", false},
        {"Joe's Diner", "Joe s Diner", "", false},
        // A folder that tells neither letter case nor composed letters apart gives the holder's file for both.
        {"ÉLAN CAFÉ", "élan café", "élan café.CU", false},
        {"Café Roma", QStringLiteral("Cafe\u0301 Roma"), QStringLiteral("Cafe\u0301 Roma.CU"), false},
        // The holder's row is gone: the file is nobody else's.
        {"24/7 Mart", "24 7 Mart", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other.toStdString());
        const bool refused = !c.holderGone;
        // Clears the clients of the previous row, so that only this row's pair can compete for the
        // file.
        db->execute("DELETE FROM Client WHERE ClientName NOT IN ('Acme', 'A/B Foods, Inc.')");
        for (const QString& name : {c.holder, c.other}) {
            test::addClient(*db, test::sampleClient(name));
            // A file left by an earlier row would otherwise pass for this row's saved return.
            QFile::remove(clients::savedReturnPath(name));
        }
        pick(c.holder);
        view.book.setNumber(9, 4, 1111);
        ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
        const QString held = clients::savedReturnPath(c.holder);
        if (!c.fileOfOther.isEmpty()) {
            // The copy makes the other client's path lead to the holder's return, as in a folder
            // that treats both spellings as one name.
            ASSERT_TRUE(QFile::copy(held, gbl().gblDataPath + c.fileOfOther));
        }
        const QString file = clients::savedReturnPath(c.other);
        ASSERT_TRUE(QFile::exists(file));
        if (c.holderGone) db->execute("DELETE FROM Client WHERE ClientName = ?", {c.holder});

        // The same advice ends the box shown at the pick and each refused save, so it is built
        // once from the holder, the other client and the file name.
        const QString advice = "The saved return file \"" + QFileInfo(file).fileName() + "\" holds the return of the client \"" +
                               c.holder + "\", whose name gives the same file name as \"" + c.other +
                               "\".\r\rTo keep the returns of both, give one of them a name of its own: set it up again in "
                               "Client Setup under another name, then delete its old entry.";
        // Boxes add up over all rows, so checks count from this index.
        qsizetype seen = boxes.shown().size();
        if (refused) boxes.answer(vbOK);
        pick(c.other);
        // The warning does not block the pick: the client becomes current, and only its saves are
        // refused.
        EXPECT_EQ(rsClient->value("ClientName").toString(), c.other);
        if (refused) {
            ASSERT_EQ(boxes.shown().size(), seen + 1);
            EXPECT_EQ(boxes.shown()[seen].title, "Shared Saved Return File");
            EXPECT_EQ(boxes.shown()[seen].text, "Returns of \"" + c.other + "\" cannot be saved.\r\r" + advice);
        } else {
            EXPECT_EQ(boxes.shown().size(), seen);
        }
        // Differs from the holder's 1111, so reading the file afterwards tells whose return it
        // holds.
        view.book.setNumber(9, 4, 2222);
        book::Workbook saved;
        seen = boxes.shown().size();
        if (!refused) {
            boxes.answer(vbOK);
            saveCommand(returns.main());
            EXPECT_TRUE(boxes.texts()[seen].startsWith("Return was sucessfully saved."));
            ASSERT_TRUE(saved.read(file));
            EXPECT_EQ(cellText(saved, ClientHeaderCells::ClientName), c.other);
            // With the holder gone there is no refusal to check and no holder to pick again.
            continue;
        }
        // The save command, the save question's Yes and a print's save are each refused and say why.
        boxes.answer(vbOK).answer(vbYes).answer(vbOK).answer(vbOK);
        saveCommand(returns.main());
        EXPECT_FALSE(settleUnsavedChanges(returns.main()));
        EXPECT_FALSE(saveReturnReporting(returns.main()));
        ASSERT_EQ(boxes.shown().size(), seen + 4);
        // Box seen + 1 is left out because it is the question itself; the refusal that follows its
        // Yes is seen + 2.
        for (const qsizetype i : {seen, seen + 2, seen + 3}) {
            EXPECT_EQ(boxes.shown()[i].title, "File Not Saved");
            EXPECT_EQ(boxes.shown()[i].text, "Return was NOT Saved.\r\r" + advice);
        }
        // The question does not claim that Yes replaces a return of this client.
        EXPECT_EQ(boxes.shown()[seen + 1].text, "Return was changed. Click Yes to save, No to lose your changes.");
        // A refused save must not mark the return as saved, or the entries could be lost without a
        // question.
        EXPECT_TRUE(returnHasChanges(returns.main()));
        ASSERT_TRUE(saved.read(file));
        EXPECT_EQ(cellText(saved, ClientHeaderCells::ClientName), c.holder);
        EXPECT_DOUBLE_EQ(saved.number(9, 4), 1111);

        // The holder itself is picked without a word and saves as ever.
        markReturnUnchanged(view.book);
        seen = boxes.shown().size();
        pick(c.holder);
        // The file names this client as its holder, so no warning is due.
        EXPECT_EQ(boxes.shown().size(), seen);
        view.book.setNumber(9, 4, 3333);
        ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
        ASSERT_TRUE(saved.read(held));
        EXPECT_DOUBLE_EQ(saved.number(9, 4), 3333);
        markReturnUnchanged(view.book);
    }
}

TEST_F(SavedReturns, NewAsksFromTheMenuButNotFromTheButton) {
    pick("Acme");
    view.book.setNumber(9, 4, 5);
    // False stands for the button: no question comes although there are changes. The next call
    // does ask, so the return still counts as changed after this one.
    newCommand(view, returns.main(), false);
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(vbNo);
    newCommand(view, returns.main(), true);
    EXPECT_EQ(boxes.shown().size(), 1);
    // Each of the two calls moves the focus to the pick list once, also after the No.
    EXPECT_EQ(view.pickListFocus, 2);
}

}  // namespace
