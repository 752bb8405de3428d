// The main of every test executable: a QApplication on the offscreen platform, then the tests, each
// starting from every library's module-wide state as the program has it at start.
#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ModuleState.h"

namespace {

class ResetModuleStateBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { vesk::resetModuleState(); }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetModuleStateBeforeEachTest);
    return RUN_ALL_TESTS();
}
