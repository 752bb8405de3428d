// The main of every test executable: a QApplication on the offscreen platform, then the tests, each
// starting from every library's module-wide state as the program has it at start.
// Built a second time as the main of the window tests (VESK_X_SCREEN): those run on a real X
// display started for the executable (Xvfb with openbox), on the xcb platform.
// The home folder and the per-user folders are a temporary folder of the executable: whatever a
// test, Qt or a program it starts keeps per user (QtProject.conf of the file dialogs, say) never
// lands in the real home.
// A test that runs past VESK_TEST_HANG_SECONDS (default 280, under CTest's timeout) leaves the stack
// of every thread in its output, read by gdb, and aborts: a hang shows where it waits.
#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/ModuleState.h"

#ifdef VESK_X_SCREEN
#include "support/XScreen.h"
#endif

namespace {

class ResetModuleStateBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { vesk::resetModuleState(); }
};

// Prints the stack of every thread of this process (gdb attached from a child) to stderr.
void printEveryStack() {
    prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const std::string pid = std::to_string(getpid());
    const pid_t gdb = fork();
    if (gdb == 0) {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execlp("gdb", "gdb", "-nx", "-batch", "-p", pid.c_str(), "-ex", "thread apply all bt 40",
               static_cast<char*>(nullptr));
        std::fprintf(stderr, "(no gdb to read the stacks)\n");
        _exit(127);
    }
    if (gdb < 0) return;
    for (int waited = 0; waited < 600; ++waited) {  // a minute at most
        if (waitpid(gdb, nullptr, WNOHANG) == gdb) return;
        usleep(100000);
    }
    kill(gdb, SIGKILL);
    waitpid(gdb, nullptr, 0);
}

// Watches the test under way from a thread of its own.
class HangWatch : public ::testing::EmptyTestEventListener {
public:
    explicit HangWatch(int seconds) : limit_(seconds), thread_([this] { watch(); }) {}
    ~HangWatch() override {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void OnTestStart(const ::testing::TestInfo& info) override {
        const std::lock_guard lock(mutex_);
        test_ = std::string(info.test_suite_name()) + '.' + info.name();
        started_ = std::chrono::steady_clock::now();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::lock_guard lock(mutex_);
        test_.clear();
    }

private:
    void watch() {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            wake_.wait_for(lock, std::chrono::seconds(1));
            if (stop_ || test_.empty() || std::chrono::steady_clock::now() - started_ < limit_) continue;
            const std::string test = test_;
            lock.unlock();  // the test's own thread goes on as it was, for gdb to see where
            std::fprintf(stderr, "\n%s has run for %lld s: it hangs. The stack of every thread:\n", test.c_str(),
                         static_cast<long long>(limit_.count()));
            std::fflush(stderr);
            printEveryStack();
            std::abort();
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string test_;
    std::chrono::steady_clock::time_point started_;
    bool stop_ = false;
    std::thread thread_;
};

#ifdef VESK_X_SCREEN
bool listingOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return true;
    return false;
}

// The display for the window tests; the offscreen platform when none can start (the tests skip).
void startScreen(int argc, char** argv) {
    if (listingOnly(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    const vesk::test::XScreen& screen = vesk::test::XScreen::start(qEnvironmentVariableIntValue("VESK_SCREEN_DPI"));
    if (screen.running()) {
        qputenv("DISPLAY", screen.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
}
#endif

// Points HOME and the per-user folders into `home`.
void useTemporaryHome(const QTemporaryDir& home) {
    const QByteArray path = home.path().toLocal8Bit();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_STATE_HOME", path + "/.local/state");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
}

}  // namespace

int main(int argc, char** argv) {
    const QTemporaryDir home;
    if (!home.isValid()) return 1;
    useTemporaryHome(home);
#ifdef VESK_X_SCREEN
    startScreen(argc, argv);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        ::testing::TestEventListeners& listeners = ::testing::UnitTest::GetInstance()->listeners();
        listeners.Append(new ResetModuleStateBeforeEachTest);
        const int hangSeconds = qEnvironmentVariableIntValue("VESK_TEST_HANG_SECONDS");
        HangWatch watch(hangSeconds > 0 ? hangSeconds : 280);
        listeners.Append(&watch);
        result = RUN_ALL_TESTS();
        listeners.Release(&watch);
    }
#ifdef VESK_X_SCREEN
    vesk::test::XScreen::instance().stop();
#endif
    return result;
}
