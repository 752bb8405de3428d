// The data-append window: its three buttons and what the settings window reads afterwards.
#include <gtest/gtest.h>

#include "core/DataFolder.h"
#include "core/Globals.h"
#include "core/windows/frmDataAppend.h"
#include "support/TestFolder.h"

using namespace vesk;

// Drives the window through its click handlers and reads back the globals and the recorded close
// calls. The first window is cancelled and destroyed in its own block before the second takes the
// path-only choice. One call list serves both, so its single "close" also shows that cancelling
// closed nothing.
TEST(DataAppendWindow, CancelAndChangePathOnly) {
    test::TestFolder folder;
    gbl().gblDataPath = folder.file("old/");
    setTaxYearValues();
    QStringList calls;
    clientDatabaseOps().closeClientDatabase = [&] { calls << "close"; };
    setDataAppendTarget(folder.file("new"));
    {
        frmDataAppend window;
        EXPECT_EQ(window.windowTitle(), "Data Files Found in New Path");
        EXPECT_EQ(window.Command1->text(), "Change Path Only");
        EXPECT_EQ(window.Command2->text(), "Change Path and Add Clients");
        EXPECT_EQ(window.Command4->text(), "Cancel");
        window.Command4_Click();
        EXPECT_TRUE(gbl().gblDataAppendCancelled);
        EXPECT_EQ(gbl().gblDataPath, folder.file("old/"));
    }
    // Cancel left the flag set, so it is cleared by hand before the second window.
    gbl().gblDataAppendCancelled = false;
    frmDataAppend window;
    window.Command1_Click();
    EXPECT_FALSE(gbl().gblDataAppendCancelled);
    EXPECT_EQ(calls, QStringList({"close"}));
    EXPECT_EQ(gbl().gblDataPath, folder.file("new/"));
    EXPECT_TRUE(gbl().gblRestartNeeded);
    // The hook holds a reference to the local list and must not outlive it.
    clientDatabaseOps() = ClientDatabaseOps();
}
