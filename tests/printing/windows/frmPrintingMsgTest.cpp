// The printing message window runs the return print while it shows and then closes.
#include <QFile>
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/MsgBox.h"
#include "platform/widgets/WidgetServices.h"
#include "printing/windows/frmPrintingMsg.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

using namespace vesk;

TEST(frmPrintingMsg, RunsThePrintWhileShownAndCloses) {
    resetGlobals();
    setMainView(nullptr);
    test::TestFolder folder;
    gbl().gblPrintMethod = "PDF";
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);  // the program folder holds no converter: the print says so, proof that it ran
    OpenReturns returns;
    WidgetWindowHost host;
    registerPrintReturnWindows(host, returns);

    host.showModal("frmPrintingMsg");

    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Print Problem");
    EXPECT_TRUE(boxes.texts()[0].startsWith("The PDF of the return was not made."));
    EXPECT_TRUE(QFile::exists(folder.file("program/ST1Front.LDT")));  // the open return's pages
    EXPECT_TRUE(host.openWindows().isEmpty());
}
