// The screen harness itself: what a window paints is what is read back from the root window.
#include <QDialog>
#include <QEventLoop>
#include <QPalette>
#include <QTimer>

#include "support/XScreen.h"

namespace vesk::test {
namespace {

using XScreenTest = ScreenTest;

QColor dominant(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    return QColor(best);
}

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
    EXPECT_EQ(dominant(shot), QColor(200, 40, 90));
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
        [&seen](QWidget* w, const QImage& shot) {
            keepScreenshot(shot, QStringLiteral("harness-") + QString::number(seen.size()));
            seen << dominant(shot);
            if (seen.size() == 2) static_cast<QDialog*>(w)->accept();
        });
    EXPECT_EQ(read, 2);
    EXPECT_EQ(seen, (QList<QColor>{QColor(30, 160, 60), QColor(20, 60, 200)}));
}

}  // namespace
}  // namespace vesk::test
