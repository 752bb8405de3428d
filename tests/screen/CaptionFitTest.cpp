// Every caption of every window of the program is whole: measured with the metrics of the font each
// control really uses on the display (run at 96 and at 120 dpi), against the room the control's
// style gives its text.

#include "platform/MsgBox.h"
#include "screen/CaptionCheck.h"
#include "screen/ProgramScreenTest.h"

namespace vesk::test {
namespace {

// Message boxes the windows raise while they load (no client picked, say) are answered at once.
class DefaultAnswers : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override { return msgBoxDefaultAnswer(request.style); }
};

class CaptionFitTest : public ProgramScreenTest {
protected:
    void beforeStart() override { setMessageBoxService(&answers); }
    DefaultAnswers answers;
};

TEST_F(CaptionFitTest, EveryCaptionOfEveryWindowIsWhole) {
    WidgetWindowHost& host = programWindowHost();
    setMessageBoxService(&answers);
    QStringList cut;
    int windows = 0;
    for (const QString& name : host.names()) {
        if (name == QLatin1String("frmPrintingMsg")) continue;  // prints the open return as it shows
        QWidget* window = name == QLatin1String("frmMain") ? main : host.build(name, main);
        if (!window) continue;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window)) << name.toStdString();
        QTest::qWait(100);  // what it painted on its exposure reaches the screen
        keepScreenshot(XScreen::instance().grab(window),
                       QStringLiteral("%1-%2dpi").arg(name).arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
        cut << cutCaptions(window);
        ++windows;
        if (window != main) delete window;
    }
    EXPECT_GT(windows, 30);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace vesk::test
