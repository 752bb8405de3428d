// The main of every test executable: a QApplication on the offscreen platform, then the tests, each
// starting from every library's module-wide state as the program has it at start.
// Built a second time as the main of the window tests (VESK_X_SCREEN): those run on a real X
// display started for the executable (Xvfb with openbox), on the xcb platform.
// The home folder and the per-user folders are a temporary folder of the executable: whatever a
// test, Qt or a program it starts keeps per user (QtProject.conf of the file dialogs, say) never
// lands in the real home.
#include <QApplication>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/ModuleState.h"

#ifdef VESK_X_SCREEN
#include "support/XScreen.h"
#endif

namespace {

class ResetModuleStateBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { vesk::resetModuleState(); }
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
        ::testing::UnitTest::GetInstance()->listeners().Append(new ResetModuleStateBeforeEachTest);
        result = RUN_ALL_TESTS();
    }
#ifdef VESK_X_SCREEN
    vesk::test::XScreen::instance().stop();
#endif
    return result;
}
