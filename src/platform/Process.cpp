// Programs started with fork and exec. A detached program is started through an intermediate child
// that exits at once, so the program is re-parented and reaped by the system, never by us.
#include "platform/Process.h"
#include "platform/WriteAll.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <vector>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk {
namespace {

// Everything the child needs, prepared before fork: after fork only async-signal-safe calls run.
struct ExecPlan {
    QByteArray program;
    std::vector<QByteArray> args;
    std::vector<char*> argv;
    QByteArray workingDirectory;
    int lockFd = -1;  // kept open across exec: the program holds the lock while it runs

    explicit ExecPlan(const ProcessRequest& r) {
        program = QFile::encodeName(r.program);
        args.push_back(program);
        for (const QString& a : r.arguments) args.push_back(a.toLocal8Bit());
        for (QByteArray& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!r.workingDirectory.isEmpty()) workingDirectory = QFile::encodeName(r.workingDirectory);
    }
};

// In the child: wire standard input, change folder and exec. Reports errno on `errFd` on failure.
[[noreturn]] void execChild(const ExecPlan& plan, int stdinRead, int stdinWrite, int errFd) {
    ::close(stdinWrite);
    if (stdinRead != STDIN_FILENO) {
        ::dup2(stdinRead, STDIN_FILENO);
        ::close(stdinRead);
    }
    if (!plan.workingDirectory.isEmpty() && ::chdir(plan.workingDirectory.constData()) != 0) {
        const int e = errno;
        [[maybe_unused]] auto n = ::write(errFd, &e, sizeof e);
        ::_exit(127);
    }
    if (plan.lockFd >= 0) ::fcntl(plan.lockFd, F_SETFD, 0);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(plan.program.constData(), plan.argv.data());
    const int e = errno;
    [[maybe_unused]] auto n = ::write(errFd, &e, sizeof e);
    ::_exit(127);
}

// Writes to a program's input without a SIGPIPE reaching the process when the program closed its input
// early: the signal is blocked in this thread only, and one raised by this write is taken before the
// thread's mask is restored. The process's disposition of SIGPIPE is never changed.
void writeWithoutSigpipe(int fd, const QByteArray& bytes) {
    sigset_t pipeOnly, before, pending;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    sigemptyset(&pending);
    ::sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    ::pthread_sigmask(SIG_BLOCK, &pipeOnly, &before);
    // A program that closed its input early takes nothing more: what it left unread is not an error here.
    static_cast<void>(writeAll(fd, bytes));
    if (!alreadyPending) {
        const timespec none{0, 0};
        while (::sigtimedwait(&pipeOnly, nullptr, &none) < 0 && errno == EINTR) {}
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Reads the exec error pipe: 0 when exec succeeded (the pipe closed on exec), else the errno.
int readExecError(int fd) {
    int e = 0;
    ssize_t n;
    do { n = ::read(fd, &e, sizeof e); } while (n < 0 && errno == EINTR);
    return n == sizeof e ? e : 0;
}

// Opens `path` close-on-exec (made when missing if `make`) and takes its exclusive lock without
// waiting: the descriptor, or -1 with errno set (EWOULDBLOCK: another process holds it).
int takeLock(const QString& path, bool make) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC | (make ? O_CREAT : 0), 0644);
    if (fd < 0) return -1;
    int rc;
    do { rc = ::flock(fd, LOCK_EX | LOCK_NB); } while (rc != 0 && errno == EINTR);
    if (rc == 0) return fd;
    const int e = errno;
    ::close(fd);
    errno = e;
    return -1;
}

struct Pipes {
    int in[2] = {-1, -1};
    int err[2] = {-1, -1};
    bool open() { return ::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(err, O_CLOEXEC) == 0; }
    void closeAll() {
        for (int fd : {in[0], in[1], err[0], err[1]}) if (fd >= 0) ::close(fd);
    }
};

QString startError(const QString& program, int e) {
    return QStringLiteral("Cannot start %1: %2").arg(program, QString::fromLocal8Bit(std::strerror(e)));
}

// A started child: its pid, or why it did not start.
struct Started {
    pid_t pid = -1;
    QString error;
};

// The one fork path. A detached start forks through an intermediate child that starts the program in
// its own session and exits at once; the returned pid is then the intermediate's, already reaped.
// Otherwise the program runs in its own process group, so a timeout ends whatever it started too.
// The program's standard input is written and closed once it has started.
Started startChild(const ProcessRequest& request, bool detached, const QString& lockFile = QString()) {
    ExecPlan plan(request);
    if (!lockFile.isEmpty()) {
        plan.lockFd = takeLock(lockFile, true);
        // A file system without locks (or a lock file that cannot be made) leaves the program unlocked.
        if (plan.lockFd < 0 && errno == EWOULDBLOCK)
            return {-1, QStringLiteral("Cannot start %1: an earlier run of it is still at work").arg(request.program)};
    }
    // Only the program keeps the lock: the starter's descriptor goes once the program has it.
    struct LockRelease {
        int fd;
        ~LockRelease() { if (fd >= 0) ::close(fd); }
    } release{plan.lockFd};
    Pipes pipes;
    if (!pipes.open()) { pipes.closeAll(); return {-1, startError(request.program, errno)}; }
    const pid_t child = ::fork();
    if (child < 0) { pipes.closeAll(); return {-1, startError(request.program, errno)}; }
    if (child == 0) {
        if (detached) {
            ::setsid();  // its own session: closing our terminal or process group does not end it
            const pid_t grandchild = ::fork();
            if (grandchild < 0) { const int e = errno; [[maybe_unused]] auto n = ::write(pipes.err[1], &e, sizeof e); ::_exit(127); }
            if (grandchild > 0) ::_exit(0);
        } else {
            ::setpgid(0, 0);
        }
        ::close(pipes.err[0]);
        execChild(plan, pipes.in[0], pipes.in[1], pipes.err[1]);
    }
    ::close(pipes.in[0]);
    ::close(pipes.err[1]);
    if (detached) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
    }
    const int e = readExecError(pipes.err[0]);
    ::close(pipes.err[0]);
    if (e == 0) writeWithoutSigpipe(pipes.in[1], request.standardInput);
    ::close(pipes.in[1]);
    if (e != 0) {
        if (!detached) {
            while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        }
        return {-1, startError(request.program, e)};
    }
    return {child, QString()};
}

}  // namespace

bool lockFileHeld(const QString& lockFile) {
    const int fd = takeLock(lockFile, false);
    if (fd >= 0) {
        ::close(fd);  // closing ends the lock just taken
        return false;
    }
    return errno == EWOULDBLOCK;
}

Status spawnDetached(const ProcessRequest& request) {
    const Started started = startChild(request, /*detached=*/true);
    return started.error.isEmpty() ? Status::ok() : Status::error(started.error);
}

ProcessResult runAndWait(const ProcessRequest& request, int timeoutMs) {
    ProcessResult result;
    const Started started = startChild(request, /*detached=*/false);
    if (!started.error.isEmpty()) {
        result.error = started.error;
        return result;
    }
    const pid_t child = started.pid;
    result.started = true;
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int status = 0;
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        if (r == child) {
            result.finished = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return result;
        }
        if (r < 0 && errno != EINTR) return result;
        if (timer.elapsed() >= timeoutMs) {
            ::kill(-child, SIGKILL);
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
            return result;
        }
        QThread::msleep(5);
    }
}

ChildProcess::~ChildProcess() {
    if (started() && !finished()) kill();
}

Status ChildProcess::start(const ProcessRequest& request, const QString& lockFile) {
    const Started started = startChild(request, /*detached=*/false, lockFile);
    if (!started.error.isEmpty()) return Status::error(started.error);
    pid_ = started.pid;
    done_ = false;
    lockFile_ = lockFile;
    return Status::ok();
}

bool ChildProcess::finished() {
    if (!started() || done_) return done_;
    int status = 0;
    pid_t r;
    do { r = ::waitpid(pid_, &status, WNOHANG); } while (r < 0 && errno == EINTR);
    if (r == pid_ || r < 0) {
        done_ = true;
        status_ = r == pid_ ? status : -1;
    }
    return done_;
}

bool ChildProcess::waitForEnd(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!finished()) {
        if (timer.elapsed() >= ms) return false;
        QThread::msleep(5);
    }
    return true;
}

void ChildProcess::kill() {
    if (!started() || finished()) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
    done_ = true;
    status_ = status;
    // What the program started in turn goes with it, and with the last of them the lock they held.
    QElapsedTimer timer;
    timer.start();
    while (!lockFile_.isEmpty() && lockFileHeld(lockFile_) && timer.elapsed() < 1000) QThread::msleep(2);
}

bool ChildProcess::exitedNormally() const { return done_ && status_ >= 0 && WIFEXITED(status_); }

int ChildProcess::exitCode() const { return exitedNormally() ? WEXITSTATUS(status_) : -1; }


}  // namespace vesk
