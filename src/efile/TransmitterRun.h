// One run of the transmitter Carrowind as the main program sees it: started in the program folder
// with its five fields and the password on its standard input, watched in 2-second steps of the
// program's clock, and ended at the wait's limit. Only one run is under way at a time: the reply
// file Response.ack in the program folder is one fixed file.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/Process.h"
#include "platform/Status.h"

namespace vesk::efile {

inline constexpr char kReplyFileName[] = "Response.ack";
// The transmitter's exit status when nothing it was asked to send reached the gateway: the request was
// refused before it went out, no connection was made, or the gateway answered it with a refusal. Its
// other statuses without a receipt (2, a reply cut off; 3, the request went out but no receipt was
// left) say the gateway may have the e-file.
inline constexpr int kTransmitterNothingSent = 1;
// The waits look 10 times, 2 seconds apart.
inline constexpr int kWaitSteps = 10;
inline constexpr int kStepMs = 2000;

// Response.ack in the program folder.
QString replyFilePath();
// Carrowind.lck in the program folder: every transmitter run holds its lock until it has ended, also
// when the program that started it has ended first.
QString transmitterLockPath();

class TransmitterRun {
public:
    TransmitterRun() = default;
    ~TransmitterRun();
    TransmitterRun(const TransmitterRun&) = delete;
    TransmitterRun& operator=(const TransmitterRun&) = delete;

    // Starts Carrowind with the ETIN, "-", `docId`, `filePath` and "0"; the password and CR LF go to
    // its standard input in the code page the transmitter reads. A transmitter that cannot be
    // started is no error here: the run has then ended without a reply.
    void start(const QString& docId, const QString& filePath);

    // One step of the wait: 2 seconds of the program's clock, with the windows kept responsive.
    void step();
    // True once the transmitter has ended (or never started).
    bool ended();
    // Ends a transmitter still running (at the wait's limit) and waits for it to go.
    void stop();
    // The reply is the transmitter's own: it ended with exit status 0 and left Response.ack.
    bool hasReply();
    // True when the transmitter could not start, or ended by itself saying that nothing reached the
    // gateway. Any other end without a reply leaves open whether the gateway has the e-file.
    bool reachedNothing();
    // The exit status when it exited by itself; -1 otherwise.
    int exitCode() const;
    bool wasStopped() const { return stopped_; }
    bool started() const { return process_.started(); }
    const QString& startError() const { return startError_; }

    // Waits up to `ms` of real time for the end (tests wait for the real transmitter with it while
    // their clock stands still).
    bool waitForEnd(int ms);

private:
    ChildProcess process_;
    QString startError_;
    bool stopped_ = false;
};

// The run under way, or nullptr: no second transmission or fetch may start while there is one.
TransmitterRun* runningTransmitter();
// True while a transmitter is at work: this program's run, or one an earlier run of the program
// started and left behind (the transmitter outlives the program that started it). Its reply file is
// not yet what it will be, so nothing may act on it or start another run.
bool transmitterAtWork();

// What the waits need of the windows and the program above this library; app/ sets these.
struct EFileHooks {
    // The arrow-with-hourglass pointer over the whole program while a wait polls (false: back to normal).
    std::function<void(bool busy)> setBusyPointer;
    // Gives the focus back to the open return's window after a transmission.
    std::function<void()> focusOpenReturn;
};
EFileHooks& efileHooks();

// Writes `text` into the control `control` of the open window `window` (a label's caption), when both exist.
void setWindowControlText(const QString& window, const QString& control, const QString& text);
// Shows or hides, and enables or disables, the control `control` of the open window `window`.
void setWindowControlAvailable(const QString& window, const QString& control, bool available);

}  // namespace vesk::efile
