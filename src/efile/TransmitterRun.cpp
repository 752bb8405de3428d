// One run of the transmitter.
#include "efile/TransmitterRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QVariant>

#include "core/Globals.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/ModuleState.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"

namespace vesk::efile {

namespace {

// The slot is returned by reference so that start() can fill it and the destructor can empty it.
// It does not own the run, which belongs to whoever created the TransmitterRun.
TransmitterRun*& running() {
    static TransmitterRun* run = nullptr;
    return run;
}

}  // namespace

QString replyFilePath() { return QDir(programFolder()).filePath(QLatin1String(kReplyFileName)); }

QString transmitterLockPath() { return QDir(programFolder()).filePath(QStringLiteral("Carrowind.lck")); }

TransmitterRun* runningTransmitter() { return running(); }

// The pointer stays set until the TransmitterRun is destroyed, so this is true even after the
// process has ended while its run object still exists.
bool transmitterAtWork() { return running() != nullptr || lockFileHeld(transmitterLockPath()); }

EFileHooks& efileHooks() {
    static EFileHooks hooks;
    return hooks;
}

namespace {
// The constant exists only for its initializer, which registers the reset at static
// initialization. A reset leaves both hooks empty, and calling an empty std::function throws, so
// test a hook before calling it.
[[maybe_unused]] const bool kTransmitterRunResetRegistered = registerStateReset([] { efileHooks() = EFileHooks(); });
}  // namespace

TransmitterRun::~TransmitterRun() {
    stop();
    // A newer run may have taken the slot by now, and its entry must stay.
    if (running() == this) running() = nullptr;
}

void TransmitterRun::start(const QString& docId, const QString& filePath) {
    const Globals& g = gbl();
    // Set before the process starts and kept even when the start fails; the destructor clears it.
    running() = this;
    ProcessRequest request;
    request.program = QDir(programFolder()).filePath(QStringLiteral("Carrowind"));
    // The password never stands on the command line: a dash holds its place.
    request.arguments = {g.gblETIN, QStringLiteral("-"), docId, filePath, QStringLiteral("0")};
    request.workingDirectory = programFolder();
    request.standardInput = toAnsi(g.gblEFilePassword + QStringLiteral("\r\n"));
    // A failed start only leaves its text in startError_. started() then stays false, so ended()
    // is true at once and outcome() gives ReachedNothing.
    const Status s = process_.start(request, transmitterLockPath());
    if (!s) startError_ = s.message();
}

void TransmitterRun::step() { vesk::clock().sleep(kStepMs); }

bool TransmitterRun::ended() { return !process_.started() || process_.finished(); }

void TransmitterRun::stop() {
    // A run that ended by itself keeps stopped_ false, so that its exit status still counts in
    // outcome().
    if (ended()) return;
    stopped_ = true;
    process_.kill();
}

RunOutcome TransmitterRun::outcome(RunKind kind) {
    RunEnd end;
    end.started = process_.started();
    // The status stays empty for a run that was killed or crashed, so runOutcome() cannot mistake
    // it for one of the statuses that mean nothing was sent.
    if (end.started && ended() && !stopped_ && process_.exitedNormally()) end.exitStatus = process_.exitCode();
    return runOutcome(kind, end);
}

bool replyFileIsWhole(RunKind kind) {
    QFile reply(replyFilePath());
    if (!reply.open(QIODevice::ReadOnly)) return false;
    // The start of the file is enough, as only its first character and its emptiness are tested.
    // Trimming keeps leading blanks from hiding a '<'.
    const QByteArray head = reply.read(512).trimmed();
    if (head.startsWith('<')) return false;  // a web page, no reply of the gateway's service
    return kind == RunKind::Fetch || !head.isEmpty();
}

RunOutcome runOutcome(RunKind kind, const RunEnd& end) {
    if (!end.started) return RunOutcome::ReachedNothing;
    // 126, 127: the program file could not be run.
    if (end.exitStatus == kTransmitterNothingSent || end.exitStatus == 126 || end.exitStatus == 127)
        return RunOutcome::ReachedNothing;
    const bool replyLeft = QFileInfo(replyFilePath()).isFile() && replyFileIsWhole(kind);
    // A run killed at the limit has no status but its end was seen, so even with Response.ack on
    // disk it gives MayHaveReached. The same file from a run with endSeen false gives WholeReply.
    if (replyLeft && (end.exitStatus == 0 || !end.endSeen)) return RunOutcome::WholeReply;
    return RunOutcome::MayHaveReached;
}

int TransmitterRun::exitCode() const { return process_.exitCode(); }

bool TransmitterRun::waitForEnd(int ms) { return !process_.started() || process_.waitForEnd(ms); }

void setWindowControlText(const QString& window, const QString& control, const QString& text) {
    QObject* w = windowHost().find(window);
    if (!w) return;
    if (QObject* c = w->findChild<QObject*>(control)) c->setProperty("text", text);
}

void setWindowControlAvailable(const QString& window, const QString& control, bool available) {
    QObject* w = windowHost().find(window);
    if (!w) return;
    if (QObject* c = w->findChild<QObject*>(control)) {
        c->setProperty("visible", available);
        c->setProperty("enabled", available);
    }
}

}  // namespace vesk::efile
