// The tallest windows on a small screen (1024 by 768 pixels) at 96 and at 120 dpi: each one fits the
// screen with its frame, its captions are whole, and its controls can be scrolled into view.
#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include "core/Databases.h"
#include "multisite/windows/frmST2_Calc_Site.h"
#include "multisite/windows/frmST2_Home.h"
#include "platform/MsgBox.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ClientLoad.h"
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

// The main window and the ST-2 home window, the largest of the program, fit the screen with their
// frames; what they hold that the screen has no room for scrolls (the sheet's last column and the
// home window's buttons can be brought into view).
TEST_F(SmallScreen, TheMainAndST2HomeWindowsFitWithTheirSheetsInReach) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    setMessageBoxService(&answers);
    const int dpi = qEnvironmentVariableIntValue("VESK_SCREEN_DPI");
    {
        SCOPED_TRACE("frmMain");
        QTest::qWait(100);
        keepScreenshot(XScreen::instance().grabFramedThroughRoot(main), QStringLiteral("small-frmMain-%1dpi").arg(dpi));
        const QRect frame = main->frameGeometry();
        EXPECT_TRUE(room.contains(frame)) << frame.width() << "x" << frame.height() << " px at " << frame.x() << ","
                                          << frame.y() << ", the screen's room " << room.width() << "x" << room.height()
                                          << " at " << room.x() << "," << room.y();
        EXPECT_LT(blackShare(XScreen::instance().grab(main)), 0.2);
        EXPECT_EQ(cutCaptions(main), QStringList());
        QWidget* sheet = main->findChild<QWidget*>(QStringLiteral("F1Book1"));
        ASSERT_NE(sheet, nullptr);
        if (auto* area = main->findChild<QScrollArea*>()) area->ensureWidgetVisible(sheet);
        QTest::qWait(50);
        EXPECT_FALSE(sheet->visibleRegion().isEmpty());
    }
    ASSERT_NE(databases().dbClients, nullptr);
    OpenReturns returns;
    ASSERT_TRUE(loadTemplate(returns.st2Home().book()));
    auto* home = new frmST2_Home(returns, *databases().dbClients, main);
    auto* site = new frmST2_Calc_Site(returns, *databases().dbClients, home);
    const std::pair<QWidget*, const char*> windows[] = {{home, "Done with Return"}, {site, "Done Calculating Sites"}};
    for (const auto& [window, last] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        QTest::qWait(100);
        keepScreenshot(XScreen::instance().grabFramedThroughRoot(window),
                       QStringLiteral("small-%1-%2dpi").arg(window->objectName()).arg(dpi));
        EXPECT_TRUE(room.contains(window->frameGeometry())) << window->frameGeometry().width() << "x"
                                                            << window->frameGeometry().height() << " px";
        EXPECT_LT(blackShare(XScreen::instance().grab(window)), 0.2);
        EXPECT_EQ(cutCaptions(window), QStringList());
        QAbstractButton* button = nullptr;
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            if (b->text() == QLatin1String(last)) button = b;
        ASSERT_NE(button, nullptr) << last;
        if (auto* area = window->findChild<QScrollArea*>()) area->ensureWidgetVisible(button);
        QTest::qWait(50);
        EXPECT_FALSE(button->visibleRegion().isEmpty()) << last;
        window->hide();
    }
    delete home;
}

}  // namespace
}  // namespace vesk::test
