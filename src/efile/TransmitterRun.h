// One run of the transmitter Carrowind as the main program sees it: started in the program folder
// with its five fields and the password on its standard input, watched in 2-second steps of the
// program's clock, and ended at the wait's limit. Only one run is under way at a time: the reply
// file Response.ack in the program folder is one fixed file.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "platform/Process.h"
#include "platform/Status.h"

namespace vesk::efile {

inline constexpr char kReplyFileName[] = "Response.ack";
// The transmitter's exit status when nothing it was asked for reached the gateway: the request was
// refused before it went out, no connection was made, the request body never went out whole, or the
// gateway refused it (a 4xx status). Its other statuses without a whole reply (2, a reply cut off; 3,
// the request went out but no whole reply was left: a time limit, a dropped connection, a 5xx status,
// a reply file that could not be written) say the gateway may have the e-file, or may have handed out
// a batch of acknowledgements.
inline constexpr int kTransmitterNothingSent = 1;
// The waits look 10 times, 2 seconds apart.
inline constexpr int kWaitSteps = 10;
inline constexpr int kStepMs = 2000;

// Response.ack in the program folder.
QString replyFilePath();
// Carrowind.lck in the program folder: every transmitter run holds its lock until it has ended, also
// when the program that started it has ended first.
QString transmitterLockPath();

// What a transmitter run was asked for: an e-file sent (its reply is the gateway's receipt) or
// acknowledgements fetched (its reply is a batch, or nothing new).
enum class RunKind { Send, Fetch };

// What a transmitter run left behind. The send, the fetch and the start-up's check of a send the
// program's end cut short all act on this one outcome.
enum class RunOutcome {
    // A whole reply: a send's receipt, a fetch's batch (or its "nothing new"): the transmitter ended with
    // exit status 0 and left Response.ack, and the file is a reply of its kind.
    WholeReply,
    // The request went out, or may have, without a whole reply: the gateway may have filed the e-file
    // (or handed out a batch). Never to be taken as not sent.
    MayHaveReached,
    // Nothing reached the gateway: the transmitter could not start, or ended saying so (status 1).
    ReachedNothing,
};

// How a run ended, as far as the program saw it.
struct RunEnd {
    bool started = true;
    // Ended by itself with this exit status; no value when it was ended at the wait's limit, died of a
    // signal, or ended unseen (a run an earlier run of the program started).
    std::optional<int> exitStatus;
    bool endSeen = true;  // false: the run ended while no program watched it, its status unknown
};

// Decides the outcome of a run from how it ended and the reply file Response.ack it left. A run
// whose end was not seen has a whole reply when it left one (the transmitter leaves Response.ack only
// with a whole reply), and otherwise may have reached the gateway.
RunOutcome runOutcome(RunKind kind, const RunEnd& end);
// True when the reply file holds a reply of `kind`: a receipt is some text, never empty; neither a
// receipt nor a batch is a web page (a proxy's or a server's "Service Unavailable" answered with 200).
bool replyFileIsWhole(RunKind kind);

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
    // What the run left behind, once it has ended (runOutcome).
    RunOutcome outcome(RunKind kind);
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
