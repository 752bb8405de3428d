// Starting other programs: an argument list (never one shell string), a working directory and text
// written to the program's standard input, which is then closed.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Status.h"

namespace vesk {

struct ProcessRequest {
    QString program;              // absolute path
    QStringList arguments;
    QString workingDirectory;     // empty: the caller's
    QByteArray standardInput;     // written, then the input is closed
};

// True when a program started with `lockFile` as its lock file (ChildProcess::start) is still running.
bool lockFileHeld(const QString& lockFile);

// Starts a program that belongs to nobody: it outlives the caller's windows and the caller itself,
// and the system reaps it. Nothing waits for it. Fails only when the program could not be started.
Status spawnDetached(const ProcessRequest& request);

struct ProcessResult {
    bool started = false;
    bool finished = false;   // false when the wait timed out (the program is then ended)
    int exitCode = -1;       // the exit status when it exited normally
    QString error;           // why it did not start
};

// Starts a program and waits up to `timeoutMs` for it to end; a program still running then is ended.
ProcessResult runAndWait(const ProcessRequest& request, int timeoutMs);

// A program its starter watches: it runs in a process group of its own; the starter asks whether it
// has ended, waits for it, or ends it together with whatever it started. A program still running
// when the object goes is ended, so no run outlives the wait that owns it.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts the program, writes the standard input and closes it. Fails when it could not be started.
    // With a `lockFile`, the program holds the operating system's lock on that file from its start to
    // its end (with whatever it starts in turn while they run), however its starter ends; the start
    // fails while another process holds the lock. Where the file cannot be locked at all, the program
    // starts without it.
    Status start(const ProcessRequest& request, const QString& lockFile = QString());
    bool started() const { return pid_ > 0; }
    // True once the program has ended; asks without blocking.
    bool finished();
    // Waits up to `ms` milliseconds of real time for the end; true when it has ended.
    bool waitForEnd(int ms);
    // Ends the program and its process group at once and reaps it.
    void kill();
    // True when the program ended through its own exit, and its exit status then (else -1).
    bool exitedNormally() const;
    int exitCode() const;

private:
    int pid_ = -1;
    bool done_ = false;
    QString lockFile_;
    int status_ = 0;
};

}  // namespace vesk
