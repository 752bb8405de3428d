// The main of every test executable: a QApplication on the offscreen platform, then the tests, each
// starting from every library's module-wide state as the program has it at start.
// Built a second time as the main of the window tests (VESK_X_SCREEN): those run on a real X
// display started for the executable (Xvfb with openbox), on the xcb platform.
#include <QApplication>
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

}  // namespace

int main(int argc, char** argv) {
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
