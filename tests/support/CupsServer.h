// A private CUPS daemon on loopback for tests: its configuration in a temporary folder, a port from
// the kernel, and one raw queue whose device is a socket listener of the test's own.
#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <mutex>
#include <thread>

namespace vesk::test {

class CupsServer {
public:
    static constexpr const char* kQueue = "vesk_raw";
    // What the queue does with a document: Raw passes every document on as it stands; PclLaser gives the queue
    // the driver of a PCL laser printer, so the print system turns a document of a format the printer does
    // not speak (a PDF) into PCL, while a raw document still passes unchanged.
    enum class Driver { Raw, PclLaser };

    CupsServer() = default;
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    // Starts the listener and the daemon and points this process's print calls at it. Returns
    // false with the reason when the daemon cannot run here (not root, not installed).
    bool start(QString& why, Driver driver = Driver::Raw);
    void stop();

    // Waits (bounded) until the listener has received `count` complete connections; returns the
    // bytes of each, in order of arrival.
    QList<QByteArray> waitForJobs(int count, int timeoutMs = 20000);
    // The connections completed so far.
    QList<QByteArray> jobs();

private:
    void listen();

    QTemporaryDir dir_;
    QProcess daemon_;
    int listenFd_ = -1;
    std::thread listener_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    QList<QByteArray> jobs_;
};

}  // namespace vesk::test
