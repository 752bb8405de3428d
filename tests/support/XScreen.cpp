// Xvfb and openbox for window tests, and pixels read from the screen's framebuffer.
#include "support/XScreen.h"

#include <QDir>
#include <QHash>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QApplication>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::test {
namespace {

// Runs window tests on a private X server: start() forks Xvfb, learns its display number through a
// pipe, starts openbox on it and can set the dpi with xrdb. One shared object holds both pids, the
// temporary folder and the display name; stop() ends the processes and removes the folder. The
// grab functions take pixels from the framebuffer file in that folder or from xwd, and fromXwd()
// decodes both. grabWhenShown() filters the application's events to read windows as they appear,
// and the colour functions measure the images.
constexpr int kStartMs = 15000;

// Starts `argv` with DISPLAY set to `display` (unless empty), `keepFd` kept open as fd 3, and the
// child killed when this process dies. Returns the pid, or 0.
pid_t spawn(const QStringList& argv, const QString& display, int keepFd = -1) {
    QList<QByteArray> args;
    for (const QString& a : argv) args << a.toLocal8Bit();
    // These pointers lead into the byte arrays of args, which must stay unchanged until execvp.
    // The null pointer at the end closes the list.
    std::vector<char*> raw;
    for (QByteArray& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    const QByteArray displayBytes = display.toLocal8Bit();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) return 0;
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died between fork() and prctl(), no death signal will come any more; the
        // changed parent pid shows that case.
        if (getppid() != parent) _exit(127);
        if (keepFd >= 0) {
            // When the descriptor already is 3, closing it would take away the very one the child
            // needs.
            if (keepFd != 3) {
                dup2(keepFd, 3);
                close(keepFd);
            }
        }
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        if (!displayBytes.isEmpty()) setenv("DISPLAY", displayBytes.constData(), 1);
        execvp(raw[0], raw.data());
        // Reached only when execvp fails. _exit() skips the exit handlers and buffers inherited
        // from the test process. The parent still gets a pid, and finds out later from exited() or
        // a closed pipe.
        _exit(127);
    }
    return pid;
}

bool exited(pid_t pid) {
    int status = 0;
    // A true result also reaps the child, so it comes once per child: a later call gets an error
    // from waitpid and returns false.
    return waitpid(pid, &status, WNOHANG) == pid;
}

void end(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Gives the process about 2 seconds (100 times 20 ms) to end by itself. Once exited() has
    // reaped it, the kill with signal 0 below fails and SIGKILL is not sent.
    for (int i = 0; i < 100 && !exited(pid); ++i) usleep(20000);
    if (kill(pid, 0) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = 0;
}

// The header fields are big-endian on every machine: the bytes 00 00 05 00 give 1280.
quint32 be32(const uchar* p) { return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]; }

int shiftOf(quint32 mask) {
    int shift = 0;
    // Counts the zero bits below the mask: 0x00ff00 gives 8. The test for a zero mask keeps the
    // loop from running forever.
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// An XWD dump of a 24/32-bit true-colour screen as an image.
QImage fromXwd(const QByteArray& bytes) {
    // The fixed part of the header is 25 fields of 4 bytes, and the highest field read below is
    // number 19.
    if (bytes.size() < 100) return {};
    const auto* h = reinterpret_cast<const uchar*>(bytes.constData());
    auto field = [h](int i) { return be32(h + 4 * i); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), red = field(14), green = field(15),
                  blue = field(16), colours = field(19);
    // A 24-bit screen may come packed, 3 bytes a pixel (the lines keep the server's length).
    if (width == 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return {};
    const quint32 bytesPerPixel = bitsPerPixel / 8;
    // The pixels follow the header and the colour table of 12 bytes an entry: a header of 100
    // bytes and 256 colours put them at 3172. The sums use qsizetype so that large values do not
    // wrap in 32 bits.
    const qsizetype start = qsizetype(headerSize) + qsizetype(colours) * 12;
    if (bytes.size() < start + qsizetype(bytesPerLine) * height) return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    const int rs = shiftOf(red), gs = shiftOf(green), bs = shiftOf(blue);
    for (quint32 y = 0; y < height; ++y) {
        const uchar* row = h + start + qsizetype(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + bytesPerPixel * x;
            // Puts the pixel together in the dump's byte order. With order 0 the bytes 33 22 11
            // give 0x112233; otherwise the first byte is the highest, and 11 22 33 gives the same
            // value. The masks then pick out the channels.
            quint32 v = 0;
            for (quint32 i = 0; i < bytesPerPixel; ++i)
                v |= quint32(p[i]) << (8 * (byteOrder == 0 ? i : bytesPerPixel - 1 - i));
            out[x] = qRgb(int((v & red) >> rs), int((v & green) >> gs), int((v & blue) >> bs));
        }
    }
    return image;
}

}  // namespace

XScreen& XScreen::instance() {
    static XScreen screen;
    return screen;
}

XScreen& XScreen::start(int dpi) {
    XScreen& s = instance();
    // A running screen is returned as it is, so a dpi given in a later call has no effect.
    if (s.running()) return s;
    char dirTemplate[] = "/tmp/vesk-xscreen-XXXXXX";
    if (!mkdtemp(dirTemplate)) {
        s.failure_ = QStringLiteral("no temporary folder");
        return s;
    }
    s.dir_ = QString::fromLocal8Bit(dirTemplate);

    // Xvfb picks a free display number itself and writes it to fd 3 once it accepts connections.
    int fds[2];
    if (pipe(fds) != 0) {
        s.failure_ = QStringLiteral("no pipe");
        return s;
    }
    // The screen is 1280 by 1024 pixels unless the test says otherwise ("1024x768": a small screen).
    const QString screenSize = qEnvironmentVariableIsEmpty("VESK_SCREEN_SIZE") ? QStringLiteral("1280x1024")
                                                                             : qEnvironmentVariable("VESK_SCREEN_SIZE");
    // -fbdir: the screen's memory is a file (an XWD image) that the tests read as it is; without a
    // pointer drawn into it.
    s.xvfb_ = spawn({QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QStringLiteral("3"), QStringLiteral("-screen"),
                     QStringLiteral("0"), screenSize + QStringLiteral("x24"), QStringLiteral("-fbdir"), s.dir_,
                     QStringLiteral("-nocursor"), QStringLiteral("-nolisten"), QStringLiteral("tcp")},
                    QString(), fds[1]);
    // The parent must drop its write end: only then does read() report the end of the pipe if Xvfb
    // dies before writing a number, instead of the loop waiting out its time.
    close(fds[1]);
    QByteArray number;
    // The number may arrive in pieces; the newline marks it as complete. Without it, "1" could be
    // taken for the start of "12".
    for (int waited = 0; s.xvfb_ && waited < kStartMs && !number.endsWith('\n'); waited += 100) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char buf[32];
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, n);
        }
    }
    close(fds[0]);
    if (!s.xvfb_ || !number.endsWith('\n')) {
        s.failure_ = QStringLiteral("Xvfb did not start (is the package xvfb installed?)");
        s.stop();
        return s;
    }
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // openbox runs its start-up command once it manages the screen.
    const QString ready = s.dir_ + QStringLiteral("/openbox-ready");
    // Set before the spawn because openbox inherits it: it then looks for its user configuration
    // in the temporary folder, not in the home of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", s.dir_.toLocal8Bit());
    s.openbox_ = spawn({QStringLiteral("openbox"), QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                        QStringLiteral("touch ") + ready},
                       display);
    bool managed = false;
    for (int waited = 0; s.openbox_ && waited < kStartMs; waited += 50) {
        if (QFile::exists(ready)) {
            managed = true;
            break;
        }
        if (exited(s.openbox_)) {
            // exited() has already reaped this child, so the pid is forgotten here; otherwise
            // stop() could signal an unrelated process that got the same number.
            s.openbox_ = 0;
            break;
        }
        usleep(50000);
    }
    if (!managed) {
        s.failure_ = QStringLiteral("openbox did not start on Xvfb (is the package openbox installed?)");
        s.stop();
        return s;
    }
    if (dpi > 0) {
        QProcess xrdb;
        xrdb.setProgram(QStringLiteral("xrdb"));
        xrdb.setArguments({QStringLiteral("-display"), display, QStringLiteral("-merge")});
        xrdb.start();
        xrdb.write(QStringLiteral("Xft.dpi: %1\n").arg(dpi).toLatin1());
        // xrdb reads the resources from its standard input up to the end, so it would not finish
        // while the channel is open.
        xrdb.closeWriteChannel();
        if (!xrdb.waitForFinished(kStartMs) || xrdb.exitCode() != 0) {
            s.failure_ = QStringLiteral("xrdb could not set Xft.dpi (is the package x11-xserver-utils installed?)");
            s.stop();
            return s;
        }
    }
    // Set last, once every step has worked; the failure paths above leave through stop(), which
    // clears it.
    s.display_ = display;
    return s;
}

void XScreen::stop() {
    // The window manager goes before the server it is connected to. Pids of 0 are skipped, so this
    // also works after a start that broke off halfway.
    end(openbox_);
    end(xvfb_);
    display_.clear();
    // Only after Xvfb has ended, since its framebuffer file lies in this folder.
    if (!dir_.isEmpty()) QDir(dir_).removeRecursively();
    dir_.clear();
}

XScreen::~XScreen() { stop(); }

QImage XScreen::grab(const QRect& rect) const {
    if (!running()) return {};
    // The framebuffer itself, not a reading tool's composition of the windows (grabThroughRoot).
    QFile framebuffer(dir_ + QStringLiteral("/Xvfb_screen0"));
    if (!framebuffer.open(QIODevice::ReadOnly)) return {};
    const QImage screen = fromXwd(framebuffer.readAll());
    // QImage::copy() gives the whole screen for a null rectangle, and zero pixels for the parts of
    // a rectangle that lie outside the screen.
    return screen.isNull() ? QImage() : screen.copy(rect);
}

namespace {

// Where a window's inside is on the screen: Qt places windows in device-independent pixels; the
// screen's pixels are those times the ratio.
QRect screenRect(const QWidget* window) {
    // At a ratio of 1.5 a window at (100, 40) of 400 by 300 becomes (150, 60) and 600 by 450.
    // mapToGlobal() starts from the inside of the window, so the frame is left out.
    const double ratio = window->devicePixelRatioF();
    const QPoint at = window->mapToGlobal(QPoint(0, 0));
    return QRect(QPoint(qRound(at.x() * ratio), qRound(at.y() * ratio)),
                 QSize(qRound(window->width() * ratio), qRound(window->height() * ratio)));
}

}  // namespace

QImage XScreen::grab(const QWidget* window) const {
    if (!window) return {};
    return grab(screenRect(window));
}

QImage XScreen::grabThroughRoot(const QRect& rect) const {
    if (!running()) return {};
    QProcess xwd;
    xwd.start(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent"), QStringLiteral("-display"), display_});
    if (!xwd.waitForFinished(kStartMs) || xwd.exitStatus() != QProcess::NormalExit || xwd.exitCode() != 0) return {};
    const QImage screen = fromXwd(xwd.readAllStandardOutput());
    return screen.isNull() ? QImage() : screen.copy(rect);
}

QImage XScreen::grabThroughRoot(const QWidget* window) const {
    if (!window) return {};
    return grabThroughRoot(screenRect(window));
}

QImage XScreen::grabFramedThroughRoot(const QWidget* window) const {
    if (!window) return {};
    const double ratio = window->devicePixelRatioF();
    // Includes the title bar and borders that the window manager adds, which screenRect() leaves
    // out.
    const QRect frame = window->frameGeometry();
    return grabThroughRoot(QRect(QPoint(qRound(frame.x() * ratio), qRound(frame.y() * ratio)),
                                 QSize(qRound(frame.width() * ratio), qRound(frame.height() * ratio))));
}

double colourShare(const QImage& image, const QColor& colour, int tolerance) {
    // An image without pixels counts as wholly black, which also avoids a division by zero below.
    if (image.isNull() || image.width() * image.height() == 0) return colour == Qt::black ? 1.0 : 0.0;
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Each channel must be within the tolerance on its own. With tolerance 10, a grey of
            // 10, 10, 10 counts as black, but 0, 0, 11 does not.
            if (std::abs(qRed(p) - colour.red()) <= tolerance && std::abs(qGreen(p) - colour.green()) <= tolerance &&
                std::abs(qBlue(p) - colour.blue()) <= tolerance)
                ++near;
        }
    }
    return double(near) / (double(image.width()) * image.height());
}

double blackShare(const QImage& image, int tolerance) { return colourShare(image, Qt::black, tolerance); }

QColor dominantColour(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
    QRgb best = 0;
    // Starts below any real count so that the first colour wins. Between equal counts the hash
    // order decides, so a tie has no fixed winner; an empty image gives black.
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    }
    return QColor(best);
}

void keepScreenshot(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("VESK_SCREENSHOTS");
    // Nothing is written unless the variable names a folder, so tests can call this at any time.
    if (folder.isEmpty() || image.isNull()) return;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

namespace {

// Reads each wanted top-level window from the screen a while after it is shown.
class ShownWatcher : public QObject {
public:
    ShownWatcher(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*, const QImage&)> onShown, int settleMs)
        : wanted_(std::move(wanted)), onShown_(std::move(onShown)), settleMs_(settleMs) {}
    int read = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* widget = qobject_cast<QWidget*>(object);
        // Child widgets get show events too, but only top-level windows count, each once even if
        // it is hidden and shown again. The caller's test comes last and so is not asked about the
        // others.
        if (!widget || !widget->isWindow() || seen_.contains(widget) || !wanted_(widget)) return false;
        seen_ << widget;
        waitForExposure(QPointer<QWidget>(widget), 0);
        return false;
    }

private:
    // Looks again every few milliseconds until the window manager has mapped the window and the
    // server has exposed it (at most kExposeMs), then reads it `settleMs` later, from whatever event
    // loop runs then.
    void waitForExposure(QPointer<QWidget> window, int waited) {
        // The timers use this object as their context, so those still pending are dropped when the
        // watcher goes. The window is held by a QPointer because it may be deleted while they
        // wait.
        QTimer::singleShot(kPollMs, this, [this, window, waited] {
            if (!window || !window->isVisible()) return;
            const QWindow* handle = window->windowHandle();
            // After 5000 ms, 500 rounds of 10 ms, the window is read even if it was not exposed.
            if (!(handle && handle->isExposed()) && waited < kExposeMs) {
                waitForExposure(window, waited + kPollMs);
                return;
            }
            QTimer::singleShot(settleMs_, this, [this, window] {
                if (!window || !window->isVisible()) return;
                // Counts the reading even when the grab gives a null image, and before the
                // callback, which may close the window.
                ++read;
                onShown_(window, XScreen::instance().grab(window.data()));
            });
        });
    }

    static constexpr int kPollMs = 10, kExposeMs = 5000;
    std::function<bool(QWidget*)> wanted_;
    std::function<void(QWidget*, const QImage&)> onShown_;
    int settleMs_;
    // Guarded pointers turn null when a window is deleted, so a new window at the same address is
    // not taken for one already seen.
    QList<QPointer<QWidget>> seen_;
};

}  // namespace

int grabWhenShown(const std::function<void()>& act, const std::function<bool(QWidget*)>& wanted,
                  const std::function<void(QWidget*, const QImage&)>& onShown, int settleMs) {
    ShownWatcher watcher(wanted, onShown, settleMs);
    qApp->installEventFilter(&watcher);
    // The readings come from timers, so act must run an event loop, such as a modal dialog's,
    // while the windows are visible. Windows not yet read when it returns are left out of the
    // count.
    act();
    qApp->removeEventFilter(&watcher);
    return watcher.read;
}

void ScreenTest::SetUp() {
    // Skips instead of failing where no X server can run. The screen is not started here:
    // XScreen::start() must have been called before.
    if (!XScreen::instance().running())
        GTEST_SKIP() << "No X display for window tests: " << XScreen::instance().failure().toStdString();
}

}  // namespace vesk::test
