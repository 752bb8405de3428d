// Base of the screen tests that run the whole program: a staged program folder, the program's own
// window host and the main window shown as at a start; the main window goes and the databases
// close after each test.
#pragma once

#include <QTest>
#include <QWidget>

#include "core/Databases.h"
#include "core/Startup.h"
#include "platform/WindowHost.h"
#include "support/ProgramFolder.h"
#include "support/TestFolder.h"
#include "support/XScreen.h"

namespace vesk::test {

class ProgramScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        if (IsSkipped()) return;
        stageProgramFolder(folder);
        programWindowHost();
        beforeStart();
        Main();
        main = qobject_cast<QWidget*>(windowHost().find(QStringLiteral("frmMain")));
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }
    void TearDown() override {
        windowHost().unload(QStringLiteral("frmMain"));
        CloseDatabases();
        programWindowHost();  // the program's own services again
    }
    // Set-up a test needs before the program starts (its own message-box answers, say).
    virtual void beforeStart() {}

    TestFolder folder;
    QWidget* main = nullptr;
};

}  // namespace vesk::test
