// The real clock and the stepped wait.
#include "platform/Clock.h"
#include "platform/ModuleState.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace vesk {
namespace {

class RealClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    // Without an application object there is no event loop to run, so the thread simply blocks.
    // With one, events are handled during the wait, so other code of the program may run before
    // this returns.
    void sleep(int ms) override {
        if (!QCoreApplication::instance()) {
            QThread::msleep(static_cast<unsigned long>(ms));
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
};

Clock*& clockInstalled() {
    static Clock* clock = nullptr;
    return clock;
}

// Registered during static initialisation. The slot is a local static of clockInstalled(), so it
// does not depend on the order in which files are initialised.
[[maybe_unused]] const bool kClockResetRegistered = registerStateReset([] { clockInstalled() = nullptr; });

}  // namespace

Clock& clock() {
    static RealClock real;
    return clockInstalled() ? *clockInstalled() : real;
}

void setClock(Clock* c) { clockInstalled() = c; }

// 5 seconds are waited as 2000, 2000 and 1000 ms. `stop` is asked once more after the last step,
// so zero seconds still ask it once.
bool waitInSteps(int seconds, const std::function<bool()>& stop) {
    int left = seconds * 1000;
    while (left > 0) {
        if (stop && stop()) return true;
        const int step = left < 2000 ? left : 2000;
        clock().sleep(step);
        left -= step;
    }
    return stop && stop();
}

}  // namespace vesk
