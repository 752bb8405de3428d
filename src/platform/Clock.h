// The one clock of the program: today's date, the time, and waits that keep the windows responsive.
// Tests install a fixed clock, so a date is known and a 20-second wait takes no time.
#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace vesk {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Waits `ms` milliseconds while events are processed.
    virtual void sleep(int ms) = 0;
};

// A clock that stands still until a wait moves it on; waits take no real time.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime start) : now_(std::move(start)) {}
    QDateTime now() const override { return now_; }
    void sleep(int ms) override { now_ = now_.addMSecs(ms); if (onSleep) onSleep(ms); }
    void set(QDateTime t) { now_ = std::move(t); }
    // Called after each wait step: a test makes things happen "during" the wait.
    std::function<void(int)> onSleep;

private:
    QDateTime now_;
};

// The clock in use; the real one unless a test installed another.
Clock& clock();
// Installs a clock (not owned); nullptr restores the real one.
void setClock(Clock* clock);

inline QDateTime now() { return clock().now(); }
inline QDate today() { return clock().now().date(); }

// Waits `seconds` in steps of at most 2 seconds, processing events in each. `stop` is asked before
// each step; the wait ends early when it answers true. Returns true when stopped early.
bool waitInSteps(int seconds, const std::function<bool()>& stop = {});

}  // namespace vesk
