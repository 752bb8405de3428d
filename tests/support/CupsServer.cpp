// The private CUPS daemon of the print tests.
#include "support/CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::test {
namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kSocketBackend = "/usr/lib/cups/backend/socket";

// A loopback socket bound to a port the kernel chose; returns the descriptor and the port.
int boundSocket(int& port) {
    // Close-on-exec keeps the descriptor out of the programs the test starts, cupsd among them.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    // The port stays 0 from the initialiser, which asks the kernel for a free one; getsockname()
    // then reads back which it gave.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Tells whether something listens on the loopback port by connecting and hanging up at once;
// start() polls it to learn when the daemon is ready.
bool portAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

void writeFile(const QString& path, const QString& text) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(text.toUtf8());
}

// Compiles the LaserJet driver of the print system's sample drivers and makes it the queue's.
bool installPclDriver(const QString& root, QString& why) {
    constexpr const char* kSampleDrivers = "/usr/share/cups/drv/sample.drv";
    if (!QFileInfo(kSampleDrivers).isReadable()) {
        why = "the print system's sample drivers are not installed (package cups)";
        return false;
    }
    QProcess ppdc;
    ppdc.start("ppdc", {"-d", root + "/drivers", kSampleDrivers});
    // waitForFinished() is also false when ppdc could not be started, so a missing program ends
    // here as well as a failed or overlong run.
    if (!ppdc.waitForFinished(30000) || ppdc.exitStatus() != QProcess::NormalExit || ppdc.exitCode() != 0) {
        why = "ppdc could not compile the PCL driver (package cups-ppdc)";
        return false;
    }
    QDir(root).mkpath("ppd");
    // cupsd looks for a queue's driver as ppd/<queue>.ppd below its ServerRoot, so the copy takes
    // the name of the queue that printers.conf defines.
    if (!QFile::copy(root + "/drivers/laserjet.ppd", root + "/ppd/" + CupsServer::kQueue + ".ppd")) {
        why = "the compiled drivers hold no LaserJet driver";
        return false;
    }
    return true;
}

}  // namespace

// The listener thread must be joined before its std::thread member is destroyed, or the program
// would terminate; this also covers a start() that failed halfway.
CupsServer::~CupsServer() { stop(); }

// Sets up the receiving socket, the configuration and the daemon, in that order, and returns once
// cupsd accepts connections. On false, `why` holds the reason, and whatever was already started
// runs on until stop() or the destructor.
bool CupsServer::start(QString& why, Driver driver) {
    if (::geteuid() != 0) {
        why = "the private CUPS daemon needs root; print tests through CUPS skipped";
        return false;
    }
    if (!QFileInfo(kCupsd).isExecutable() || !QFileInfo(kSocketBackend).isExecutable()) {
        why = "cupsd or its socket backend is not installed (packages cups, cups-daemon)";
        return false;
    }
    if (!dir_.isValid()) {
        why = "no temporary folder";
        return false;
    }
    // The backend runs as lp and must reach the folder.
    QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    int listenPort = 0;
    listenFd_ = boundSocket(listenPort);
    int serverPort = 0;
    // Two ports are needed: the first stays open here as the "printer" that receives the jobs, the
    // second is bound only to find a free number for cupsd.
    const int reserved = boundSocket(serverPort);
    if (listenFd_ < 0 || reserved < 0 || ::listen(listenFd_, 8) != 0) {
        why = "no loopback port";
        return false;
    }
    ::close(reserved);  // cupsd binds it itself a moment later
    // Started only once listenFd_ is bound and listening, since the thread polls it from its first
    // step.
    listener_ = std::thread([this] { listen(); });

    const QString root = dir_.path();
    for (const char* sub : {"spool", "tmp", "cache", "run", "log"}) QDir(root).mkpath(sub);
    // The filters of a driver run as lp and write their work files here.
    ::chmod(QFile::encodeName(root + "/tmp").constData(), 01777);
    writeFile(root + "/cupsd.conf", QString("LogLevel warn\n"
                                            "Listen 127.0.0.1:%1\n"
                                            "Browsing No\n"
                                            "WebInterface No\n"
                                            "DefaultAuthType None\n"
                                            "JobRetryInterval 1\n"
                                            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                            "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                            "  </Limit>\n</Policy>\n")
                                        .arg(serverPort));
    writeFile(root + "/cups-files.conf", QString("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\n"
                                                 "CacheDir %1/cache\nStateDir %1/run\n"
                                                 "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                                 "PageLog %1/log/page_log\nServerBin /usr/lib/cups\n"
                                                 "DataDir /usr/share/cups\nUser lp\nGroup lp\n")
                                             .arg(root));
    // The queue's device is the listener's own port, so what CUPS would send to a printer ends up
    // in jobs().
    writeFile(root + "/printers.conf", QString("<DefaultPrinter %1>\nState Idle\nAccepting Yes\n"
                                               "DeviceURI socket://127.0.0.1:%2\nInfo Vesk test queue\n"
                                               "</DefaultPrinter>\n")
                                           .arg(kQueue)
                                           .arg(listenPort));
    // The driver has to be in place before the daemon starts and loads its queues. Without one the
    // queue has no PPD.
    if (driver == Driver::PclLaser && !installPclDriver(root, why)) return false;

    daemon_.setProgram(kCupsd);
    // -f keeps cupsd in the foreground. Otherwise it would fork and QProcess would hold only the
    // parent, so neither the state checks nor terminate() would concern the real daemon.
    daemon_.setArguments({"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    daemon_.setProcessChannelMode(QProcess::ForwardedChannels);
    // The daemon dies with the test, however the test ends.
    daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    daemon_.start();
    if (!daemon_.waitForStarted(5000)) {
        why = "cupsd did not start";
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // waitForStarted() only tells that the program was launched, not that it listens yet. The wait
    // ends early if the daemon exits, otherwise after 10 seconds.
    while (!portAccepts(serverPort)) {
        if (timer.elapsed() > 10000 || daemon_.state() != QProcess::Running) {
            why = "cupsd did not listen (see " + root + "/log/error_log)";
            return false;
        }
        QThread::msleep(20);
    }
    const QByteArray server = "127.0.0.1:" + QByteArray::number(serverPort);
    // The variable reaches programs the test launches; cupsSetServer() points the CUPS library
    // inside this process at the same daemon.
    qputenv("CUPS_SERVER", server);
    cupsSetServer(server.constData());
    return true;
}

// The daemon goes first, while its backend still has a listener to send to. A repeated call, such
// as the destructor's after an explicit stop(), finds nothing left to end.
void CupsServer::stop() {
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        if (!daemon_.waitForFinished(5000)) {
            daemon_.kill();
            daemon_.waitForFinished(2000);
        }
    }
    // start() does not clear this flag, so an object serves for one start only.
    stopping_ = true;
    // Both polls in listen() time out after 50 ms, so the thread soon sees the flag. It must be
    // gone before the descriptor it polls is closed.
    if (listener_.joinable()) listener_.join();
    if (listenFd_ >= 0) ::close(listenFd_);
    listenFd_ = -1;
    cupsSetServer(nullptr);
    qunsetenv("CUPS_SERVER");
}

// Runs on the listener thread and plays a raw network printer: what one connection sends until it
// closes is one job. Connections are taken one after another, so jobs_ keeps the order in which
// they were accepted.
void CupsServer::listen() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int conn = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) continue;
        QByteArray bytes;
        char buffer[65536];
        while (!stopping_) {
            pollfd c{conn, POLLIN, 0};
            if (::poll(&c, 1, 50) <= 0) continue;
            const ssize_t n = ::read(conn, buffer, sizeof buffer);
            // 0 is the sender's close, the normal end of a job. A job of 150,000 bytes takes at
            // least three reads of this buffer and still becomes one entry.
            if (n <= 0) break;
            bytes.append(buffer, n);
        }
        ::close(conn);
        // Held just for the append, so a slow sender never blocks a test that asks for the jobs.
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_ << bytes;
    }
}

QList<QByteArray> CupsServer::jobs() {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_;
}

// Returns as soon as at least `count` jobs are in, possibly more. On timeout it returns what has
// arrived, so the caller must check the size.
QList<QByteArray> CupsServer::waitForJobs(int count, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        {
            // The inner block releases the lock before the sleep; otherwise the listener could
            // hardly add the job being waited for.
            std::lock_guard<std::mutex> lock(mutex_);
            if (jobs_.size() >= count) return jobs_;
        }
        QThread::msleep(20);
    }
    return jobs();
}

}  // namespace vesk::test
