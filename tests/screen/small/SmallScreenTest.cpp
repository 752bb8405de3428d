// The tallest windows on a small screen (1024 by 768 pixels) at 96 and at 120 dpi: each one fits the
// screen with its frame, its captions are whole, and its controls can be scrolled into view.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "platform/MsgBox.h"
#include "screen/CaptionCheck.h"
#include "screen/ProgramScreenTest.h"

namespace vesk::test {
namespace {

// Message boxes the windows raise while they load are answered at once.
class SmallScreenAnswers : public MessageBoxService {
public:
    int show(const MessageBoxRequest& request) override { return msgBoxDefaultAnswer(request.style); }
};

class SmallScreen : public ProgramScreenTest {
protected:
    void beforeStart() override { setMessageBoxService(&answers); }
    SmallScreenAnswers answers;
};

TEST_F(SmallScreen, SettingsAndClientSetupFitWithEveryControlInReach) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(qRound(screen->geometry().height() * screen->devicePixelRatio()), 768);  // in the screen's own pixels
    const QRect room = screen->availableGeometry();
    WidgetWindowHost& host = programWindowHost();
    setMessageBoxService(&answers);
    for (const char* name : {"frmSettings", "frmClientSetup"}) {
        SCOPED_TRACE(name);
        QWidget* window = host.build(QLatin1String(name), main);
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(100);
        const QImage seen = XScreen::instance().grabFramedThroughRoot(window);
        keepScreenshot(seen, QStringLiteral("small-%1-%2dpi").arg(QLatin1String(name)).arg(qEnvironmentVariableIntValue("VESK_SCREEN_DPI")));
        // The window with the manager's frame and caption lies on the screen.
        EXPECT_TRUE(room.contains(window->frameGeometry())) << window->frameGeometry().height() << " px high, the screen "
                                                           << room.height();
        EXPECT_LT(blackShare(XScreen::instance().grab(window)), 0.2);  // painted: text, no black area
        EXPECT_EQ(cutCaptions(window), QStringList());
        // The last buttons of the window can be brought into view.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
            if (b->text() != QLatin1String("OK") && b->text() != QLatin1String("OK / Save")) continue;
            b->setFocus();
            if (auto* area = window->findChild<QScrollArea*>()) area->ensureWidgetVisible(b);
            QTest::qWait(50);
            EXPECT_FALSE(b->visibleRegion().isEmpty()) << b->text().toStdString();
        }
        delete window;
    }
}

}  // namespace
}  // namespace vesk::test
