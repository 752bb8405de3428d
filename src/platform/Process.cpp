// Programs started with fork and exec. A detached program is started through an intermediate child
// that exits at once, so the program is re-parented and reaped by the system, never by us.
#include "platform/Process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <vector>

#include <cerrno>
#include <pthread.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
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
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(plan.program.constData(), plan.argv.data());
    const int e = errno;
    [[maybe_unused]] auto n = ::write(errFd, &e, sizeof e);
    ::_exit(127);
}

void writeAll(int fd, const QByteArray& bytes) {
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the program closed its input early: nothing more to give it
        p += n;
        left -= n;
    }
}

// Reads the exec error pipe: 0 when exec succeeded (the pipe closed on exec), else the errno.
int readExecError(int fd) {
    int e = 0;
    ssize_t n;
    do { n = ::read(fd, &e, sizeof e); } while (n < 0 && errno == EINTR);
    return n == sizeof e ? e : 0;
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

// Writes to a pipe whose reader may be gone already without the process receiving SIGPIPE: the
// signal is held for this thread, a pending one is taken away, and the old mask comes back.
void writeAllNoSignal(int fd, const QByteArray& bytes) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    writeAll(fd, bytes);
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGPIPE) && !sigismember(&old, SIGPIPE)) {
        const timespec none{0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {}
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace

Status spawnDetached(const ProcessRequest& request) {
    const ExecPlan plan(request);
    Pipes pipes;
    if (!pipes.open()) { pipes.closeAll(); return Status::error(startError(request.program, errno)); }

    const pid_t middle = ::fork();
    if (middle < 0) { pipes.closeAll(); return Status::error(startError(request.program, errno)); }
    if (middle == 0) {
        ::setsid();  // its own session: closing our terminal or process group does not end it
        const pid_t grandchild = ::fork();
        if (grandchild < 0) { const int e = errno; [[maybe_unused]] auto n = ::write(pipes.err[1], &e, sizeof e); ::_exit(127); }
        if (grandchild > 0) ::_exit(0);
        ::close(pipes.err[0]);
        execChild(plan, pipes.in[0], pipes.in[1], pipes.err[1]);
    }
    ::close(pipes.in[0]);
    ::close(pipes.err[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {}
    const int e = readExecError(pipes.err[0]);
    ::close(pipes.err[0]);
    if (e == 0) {
        ::signal(SIGPIPE, SIG_IGN);
        writeAll(pipes.in[1], request.standardInput);
    }
    ::close(pipes.in[1]);
    if (e != 0) return Status::error(startError(request.program, e));
    return Status::ok();
}

ProcessResult runAndWait(const ProcessRequest& request, int timeoutMs) {
    ProcessResult result;
    const ExecPlan plan(request);
    Pipes pipes;
    if (!pipes.open()) { pipes.closeAll(); result.error = startError(request.program, errno); return result; }
    const pid_t child = ::fork();
    if (child < 0) { pipes.closeAll(); result.error = startError(request.program, errno); return result; }
    if (child == 0) {
        ::setpgid(0, 0);  // its own process group, so a timeout ends whatever it started too
        ::close(pipes.err[0]);
        execChild(plan, pipes.in[0], pipes.in[1], pipes.err[1]);
    }
    ::close(pipes.in[0]);
    ::close(pipes.err[1]);
    const int e = readExecError(pipes.err[0]);
    ::close(pipes.err[0]);
    if (e == 0) {
        ::signal(SIGPIPE, SIG_IGN);
        writeAll(pipes.in[1], request.standardInput);
    }
    ::close(pipes.in[1]);
    if (e != 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        result.error = startError(request.program, e);
        return result;
    }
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

Status ChildProcess::start(const ProcessRequest& request) {
    const ExecPlan plan(request);
    Pipes pipes;
    if (!pipes.open()) { pipes.closeAll(); return Status::error(startError(request.program, errno)); }
    const pid_t child = ::fork();
    if (child < 0) { pipes.closeAll(); return Status::error(startError(request.program, errno)); }
    if (child == 0) {
        ::setpgid(0, 0);
        ::close(pipes.err[0]);
        execChild(plan, pipes.in[0], pipes.in[1], pipes.err[1]);
    }
    ::close(pipes.in[0]);
    ::close(pipes.err[1]);
    const int e = readExecError(pipes.err[0]);
    ::close(pipes.err[0]);
    if (e == 0) writeAllNoSignal(pipes.in[1], request.standardInput);
    ::close(pipes.in[1]);
    if (e != 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {}
        return Status::error(startError(request.program, e));
    }
    pid_ = child;
    done_ = false;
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
}

bool ChildProcess::exitedNormally() const { return done_ && status_ >= 0 && WIFEXITED(status_); }

int ChildProcess::exitCode() const { return exitedNormally() ? WEXITSTATUS(status_) : -1; }

}  // namespace vesk
