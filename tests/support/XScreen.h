// A real X display for window tests: Xvfb on a free display number with the openbox window manager,
// so that windows are mapped, framed and placed as on a preparer's desktop. Pixels are read from the
// server's framebuffer (what the screen shows), never from a window's own backing store.
//
// Test executables linked with vesk_screentestmain start one display before their QApplication
// and run it on the xcb platform; tests derive from ScreenTest, which skips (with the reason) only
// when Xvfb or openbox cannot start on this machine.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <sys/types.h>

namespace vesk::test {

class XScreen {
public:
    // Starts Xvfb (1280x1024, 24 bits; VESK_SCREEN_SIZE "WxH" another size) and openbox, and waits until
    // openbox manages the screen.
    // With `dpi` > 0 the X resource Xft.dpi is set to it, as a desktop's font setting does.
    static XScreen& start(int dpi);
    // The display started by start(); running() is false when none is.
    static XScreen& instance();

    bool running() const { return !display_.isEmpty(); }
    QString display() const { return display_; }  // ":N"
    QString failure() const { return failure_; }  // why the display did not start

    // The screen's pixels inside `rect` (screen coordinates), read from the server's framebuffer.
    QImage grab(const QRect& rect) const;
    // The pixels of a shown window's inside (its client area, without the manager's frame).
    QImage grab(const QWidget* window) const;
    // The same pixels read through the root window with `xwd -root`, as screenshot tools and remote
    // views read the screen: windows are read per colormap group, so a window on a colormap of its
    // own stacked over another one can read differently from the framebuffer.
    QImage grabThroughRoot(const QWidget* window) const;
    // The pixels inside `rect` (screen coordinates) read through the root window.
    QImage grabThroughRoot(const QRect& rect) const;
    // A shown window with the manager's frame and its caption, read through the root window.
    QImage grabFramedThroughRoot(const QWidget* window) const;

    void stop();
    ~XScreen();

private:
    XScreen() = default;
    QString display_, failure_;
    QString dir_;
    pid_t xvfb_ = 0, openbox_ = 0;
};

// Share of the pixels of `image` whose colour is within `tolerance` of `colour` in each channel.
double colourShare(const QImage& image, const QColor& colour, int tolerance = 0);
// Share of the pixels of `image` with a colour within `tolerance` of black (all of a null image).
double blackShare(const QImage& image, int tolerance = 16);
// The colour most pixels of `image` have.
QColor dominantColour(const QImage& image);
// Saves `image` as <name>.png in the folder named by VESK_SCREENSHOTS, when that variable is set.
void keepScreenshot(const QImage& image, const QString& name);

// Runs `act` (which may show windows modal and wait in them). Each top-level window for which
// `wanted` is true is read from the screen as a preparer first sees it: once the window manager has
// mapped it and the server has exposed it (a bounded wait), `settleMs` later, from whatever event
// loop is running then; the window is never moved for it. `onShown` gets the window and its pixels
// (it may close the window). Returns the number of windows read.
int grabWhenShown(const std::function<void()>& act, const std::function<bool(QWidget*)>& wanted,
                  const std::function<void(QWidget*, const QImage&)>& onShown, int settleMs = 100);

// Base of tests that need the real display.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace vesk::test
