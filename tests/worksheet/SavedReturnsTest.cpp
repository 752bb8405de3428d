// Saving and opening returns, the save questions, and what a damaged file, an odd client name or a
// client deleted meanwhile get.
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "FakeMainView.h"
#include "core/Globals.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"

using namespace vesk;

namespace {

struct SavedReturns : test::DeskFixture, ::testing::Test {};

TEST_F(SavedReturns, AClientNameIsCleanedIntoTheDataFolder) {
    EXPECT_EQ(QFileInfo(savedReturnPath("A/B Foods, Inc.")).fileName(), "A B Foods, Inc .CU");
    EXPECT_EQ(QFileInfo(savedReturnPath("../..\\x:y")).fileName(), "      x y.CU");
    EXPECT_EQ(QFileInfo(savedReturnPath("../..")).absolutePath(), QFileInfo(gbl().gblDataPath + "x").absolutePath());
}

TEST_F(SavedReturns, SaveWritesTheFileAndConfirms) {
    pick("A/B Foods, Inc.");
    view.book.setNumber(9, 4, 700);
    boxes.answer(vbOK);
    saveCommand(view);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Return was sucessfully saved."));
    EXPECT_TRUE(QFile::exists(gbl().gblDataPath + "A B Foods, Inc .CU"));
    EXPECT_FALSE(returnHasChanges(view));
}

TEST_F(SavedReturns, NothingToSaveWithoutAClientOrWithAMultiSiteReturn) {
    saveCommand(view);
    EXPECT_TRUE(boxes.shown().isEmpty());
    pick("Acme");
    gbl().gblMultiLocFlag = 1;
    EXPECT_EQ(SaveReturn(view), SaveOutcome::NothingToSave);
    EXPECT_FALSE(QFile::exists(savedReturnPath("Acme")));
}

TEST_F(SavedReturns, AFailedWriteIsReported) {
    pick("Acme");
    gbl().gblDataPath = folder.file("missing/folder/");
    boxes.answer(vbOK);
    saveCommand(view);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "File Not Saved");
}

TEST_F(SavedReturns, AClientDeletedByAnotherWorkstationIsReportedNotSaved) {
    pick("Acme");
    auto other = dao::Database::open(db->path());
    other->execute("DELETE FROM Client WHERE ClientName = 'Acme'");
    boxes.answer(vbOK);
    saveCommand(view);
    EXPECT_TRUE(boxes.texts()[0].startsWith("Client no longer available!"));
    EXPECT_FALSE(QFile::exists(savedReturnPath("Acme")));
    EXPECT_FALSE(clientIsPicked());
}

TEST_F(SavedReturns, OpenBringsBackTheReturnAndItsClient) {
    pick("A/B Foods, Inc.");
    view.book.setNumber(9, 4, 321);
    ASSERT_EQ(SaveReturn(view), SaveOutcome::Saved);
    pick("Acme");
    EXPECT_EQ(gbl().gblFilingType, "eFile");
    gbl().gblMultiLocFlag = 2;

    dialogs.answer(savedReturnPath("A/B Foods, Inc."));
    OpenSavedReturn(view);
    EXPECT_EQ(dialogs.requests()[0].initialFolder, gbl().gblDataPath);
    EXPECT_DOUBLE_EQ(view.book.number(9, 4), 321);
    EXPECT_EQ(gbl().gblFilingType, "Paper");
    EXPECT_EQ(gbl().gblTypeOfPmt, "Check");
    EXPECT_EQ(gbl().gblDueDateText, "JUL 20, 2021");
    EXPECT_EQ(gbl().gblMultiLocFlag, 0);
    EXPECT_FALSE(gbl().gblReturnJustLoaded);
    EXPECT_EQ(rsClient->value("ClientName").toString(), "A/B Foods, Inc.");
    EXPECT_FALSE(returnHasChanges(view));
}

TEST_F(SavedReturns, APaymentTypeOutsideTheThreeKeepsThePreviousOne) {
    db->execute("UPDATE Client SET TypeOfPmt = NULL WHERE ClientName = 'A/B Foods, Inc.'");
    pick("A/B Foods, Inc.");
    ASSERT_EQ(SaveReturn(view), SaveOutcome::Saved);
    pick("Acme");
    dialogs.answer(savedReturnPath("A/B Foods, Inc."));
    OpenSavedReturn(view);
    EXPECT_EQ(gbl().gblTypeOfPmt, "Debit");
}

TEST_F(SavedReturns, OnlyUpperCaseCuFilesAreOpened) {
    pick("Acme");
    ASSERT_EQ(SaveReturn(view), SaveOutcome::Saved);
    QFile::copy(savedReturnPath("Acme"), gbl().gblDataPath + "acme.cu");
    view.book.setText(1, 1, "marker");
    view.book.setModified(false);
    dialogs.answer(gbl().gblDataPath + "acme.cu");
    OpenSavedReturn(view);
    EXPECT_EQ(view.book.text(1, 1), "marker");
}

TEST_F(SavedReturns, ADamagedFileIsReportedAndChangesNothing) {
    pick("Acme");
    folder.write("data/Broken.CU", "this is not a workbook\r\n");
    dialogs.answer(gbl().gblDataPath + "Broken.CU");
    boxes.answer(vbOK);
    OpenSavedReturn(view);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "File Not Opened");
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");
    EXPECT_TRUE(clientIsPicked());
}

TEST_F(SavedReturns, AReturnOfAClientThatIsGoneOpensWithoutAClient) {
    pick("Acme");
    ASSERT_EQ(SaveReturn(view), SaveOutcome::Saved);
    db->execute("DELETE FROM Client WHERE ClientName = 'Acme'");
    dialogs.answer(savedReturnPath("Acme"));
    boxes.answer(vbOK);
    OpenSavedReturn(view);
    EXPECT_EQ(boxes.texts(), QStringList{"Client no longer available!"});
    EXPECT_EQ(cellText(view.book, ClientHeaderCells::ClientName), "Acme");
    EXPECT_FALSE(clientIsPicked());
}

TEST_F(SavedReturns, TheQuestionsAskOnlyWithChangesAndCancelSavesNothing) {
    pick("Acme");
    saveQuestion(view);  // no change: no question
    EXPECT_TRUE(boxes.shown().isEmpty());
    view.book.setNumber(9, 4, 5);
    boxes.answer(vbCancel);
    EXPECT_EQ(AskSaveChanges(view), vbCancel);
    EXPECT_FALSE(QFile::exists(savedReturnPath("Acme")));
    boxes.answer(vbYes);
    saveQuestion(view);
    EXPECT_EQ(boxes.shown().last().style, vbYesNo + vbQuestion);
    EXPECT_TRUE(QFile::exists(savedReturnPath("Acme")));
    saveQuestion(view);  // saved: not asked again
    EXPECT_EQ(boxes.shown().size(), 2);
}

TEST_F(SavedReturns, NewAsksFromTheMenuButNotFromTheButton) {
    pick("Acme");
    view.book.setNumber(9, 4, 5);
    newCommand(view, false);
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.answer(vbNo);
    newCommand(view, true);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(view.pickListFocus, 2);
}

}  // namespace
