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

}  // namespace vesk
