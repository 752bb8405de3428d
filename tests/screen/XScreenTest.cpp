// The screen harness itself: what a window paints is what is read back from the root window.
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QPalette>
#include <QTest>
#include <QTimer>

#include "support/XScreen.h"

namespace vesk::test {
namespace {

using XScreenTest = ScreenTest;

void fill(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

TEST_F(XScreenTest, ReadsTheColourAModelessWindowPaints) {
    QWidget window;
    fill(&window, QColor(200, 40, 90));
    window.resize(240, 160);
    window.show();
    QImage shot;
    QEventLoop loop;
    QTimer::singleShot(500, &loop, [&] {
        shot = XScreen::instance().grab(&window);
        loop.quit();
    });
    loop.exec();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), window.size() * window.devicePixelRatioF());  // screen pixels
    EXPECT_EQ(dominantColour(shot), QColor(200, 40, 90));
    EXPECT_EQ(blackShare(shot), 0.0);
}

TEST_F(XScreenTest, ReadsADialogInsideItsModalLoopAndTheOneItOpens) {
    QDialog outer;
    fill(&outer, QColor(30, 160, 60));
    outer.resize(300, 200);
    QList<QColor> seen;
    const int read = grabWhenShown(
        [&outer] {
            QTimer::singleShot(0, &outer, [&outer] {
                QDialog inner(&outer);
                fill(&inner, QColor(20, 60, 200));
                inner.setGeometry(40, 40, 160, 100);  // beside the outer one, which is centred
                inner.exec();
                outer.accept();
            });
            outer.exec();
        },
        [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
        [&seen](QWidget*, const QImage& shot) {
            keepScreenshot(shot, QStringLiteral("harness-") + QString::number(seen.size()));
            seen << dominantColour(shot);
            // The inner dialog ends first, whichever of the two was read last (on a busy machine the
            // outer one may be exposed after the inner one): its loop runs inside the outer one's.
            if (seen.size() == 2) static_cast<QDialog*>(QApplication::activeModalWidget())->accept();
        });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen.contains(QColor(30, 160, 60)));
    EXPECT_TRUE(seen.contains(QColor(20, 60, 200)));
}

// A dialog stacked over its owner, both of one program: the screen shows the dialog. (Reading
// tools that compose the screen from the windows, such as `xwd -root`, read such a dialog from the
// owner's obscured pixels and return black.)
TEST_F(XScreenTest, ReadsADialogStackedOverItsOwner) {
    QWidget owner;
    fill(&owner, QColor(200, 40, 90));
    owner.resize(640, 480);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QColor seen;
    QRect over;
    const int read = grabWhenShown(
        [&owner] {
            QDialog dialog(&owner);  // placed over the middle of its owner
            fill(&dialog, QColor(20, 60, 200));
            dialog.resize(240, 160);
            dialog.exec();
        },
        [](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
        [&](QWidget* w, const QImage& shot) {
            keepScreenshot(shot, QStringLiteral("harness-over-owner"));
            seen = dominantColour(shot);
            over = QRect(w->mapToGlobal(QPoint()), w->size()).intersected(QRect(owner.mapToGlobal(QPoint()), owner.size()));
            static_cast<QDialog*>(w)->accept();
        });
    EXPECT_EQ(read, 1);
    EXPECT_FALSE(over.isEmpty());
    EXPECT_EQ(seen, QColor(20, 60, 200));
}

}  // namespace
}  // namespace vesk::test
