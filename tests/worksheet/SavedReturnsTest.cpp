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

struct SavedReturns : test::DeskFixture, ::testing::Test {};

TEST_F(SavedReturns, AClientNameIsCleanedIntoTheDataFolder) {
    EXPECT_EQ(QFileInfo(clients::savedReturnPath("A/B Foods, Inc.")).fileName(), "A B Foods, Inc .CU");
    EXPECT_EQ(QFileInfo(clients::savedReturnPath("../..\\x:y")).fileName(), "      x y.CU");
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
    gbl().gblMultiLocFlag = 1;
    EXPECT_EQ(SaveReturn(returns.main()), SaveOutcome::NothingToSave);
    EXPECT_FALSE(QFile::exists(clients::savedReturnPath("Acme")));
}

TEST_F(SavedReturns, AFailedWriteIsReported) {
    pick("Acme");
    gbl().gblDataPath = folder.file("missing/folder/");
    boxes.answer(vbOK);
    saveCommand(returns.main());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "File Not Saved");
}

TEST_F(SavedReturns, AClientDeletedByAnotherWorkstationIsReportedNotSaved) {
    pick("Acme");
    auto other = dao::Database::open(db->path());
    other->execute("DELETE FROM Client WHERE ClientName = 'Acme'");
    boxes.answer(vbOK);
    saveCommand(returns.main());
    EXPECT_TRUE(boxes.texts()[0].startsWith("Client no longer available!"));
    EXPECT_FALSE(QFile::exists(clients::savedReturnPath("Acme")));
    EXPECT_FALSE(clientIsPicked());
}

TEST_F(SavedReturns, OpenBringsBackTheReturnAndItsClient) {
    pick("A/B Foods, Inc.");
    view.book.setNumber(9, 4, 321);
    ASSERT_EQ(SaveReturn(returns.main()), SaveOutcome::Saved);
    pick("Acme");
    EXPECT_EQ(gbl().gblFilingType, "eFile");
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
    QFile::copy(clients::savedReturnPath("Acme"), gbl().gblDataPath + "acme.cu");
    view.book.setText(1, 1, "marker");
    view.book.setModified(false);
    dialogs.answer(gbl().gblDataPath + "acme.cu");
    OpenSavedReturn(view, returns.main());
    EXPECT_EQ(view.book.text(1, 1), "marker");
}

TEST_F(SavedReturns, ADamagedFileIsReportedAndChangesNothing) {
    pick("Acme");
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
    EXPECT_EQ(boxes.shown().last().style, vbYesNo + vbQuestion);
    EXPECT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));
    saveQuestion(returns.main());  // saved: not asked again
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
    ASSERT_TRUE(QFile::exists(clients::savedReturnPath("Acme")));

    putText(view.book, PeriodCells::kLabel, "APR 2021");
    const QString note = "\r\rYes replaces the saved return of MAR 2021 for Acme with this return of APR 2021.";
    boxes.answer(vbCancel).answer(vbCancel).answer(vbNo);
    EXPECT_EQ(AskSaveChanges(returns.main()), vbCancel);
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes." + note);
    EXPECT_FALSE(settleUnsavedChanges(returns.main()));
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes." + note);
    saveQuestion(returns.main());
    EXPECT_EQ(boxes.texts().last(), "Changes were not saved. Do you want to save your changes?" + note);

    putText(view.book, PeriodCells::kLabel, "MAR 2021");  // the same period: nothing to add
    boxes.answer(vbNo);
    AskSaveChanges(returns.main());
    EXPECT_EQ(boxes.texts().last(), "Return was changed. Click Yes to save, No to lose your changes.");
    book::Workbook saved;
    ASSERT_TRUE(saved.read(clients::savedReturnPath("Acme")));
    EXPECT_EQ(cellText(saved, PeriodCells::kLabel), "MAR 2021");  // no answer above replaced it
}

TEST_F(SavedReturns, NewAsksFromTheMenuButNotFromTheButton) {
    pick("Acme");
    view.book.setNumber(9, 4, 5);
    newCommand(view, returns.main(), false);
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(vbNo);
    newCommand(view, returns.main(), true);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(view.pickListFocus, 2);
}

}  // namespace
