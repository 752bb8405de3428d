// The printing message window runs the return print while it shows and then closes.
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/MsgBox.h"
#include "platform/widgets/WidgetServices.h"
#include "printing/windows/frmPrintingMsg.h"
#include "support/Fakes.h"
#include "worksheet/MainView.h"

using namespace vesk;

TEST(frmPrintingMsg, RunsThePrintWhileShownAndCloses) {
    setMainView(nullptr);
    test::ScriptedMessageBoxes boxes;
    boxes.answer(vbOK);  // with no return open the print says so: proof that it ran
    WidgetWindowHost host;
    registerPrintReturnWindows(host);

    host.showModal("frmPrintingMsg");

    EXPECT_EQ(boxes.texts(), QStringList{"No return is open to print."});
    EXPECT_TRUE(host.openWindows().isEmpty());
}
