// The program set up for window tests.
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "app/Program.h"
#include "platform/ModuleState.h"
#include "platform/Install.h"
#include "support/StagedFiles.h"

namespace vesk::test {
namespace {

// The hooks setUpProgram wires are module state: after each reset the program is wired again.
bool wired = false;
[[maybe_unused]] const bool kProgramFolderResetRegistered = registerStateReset([] { wired = false; });

}  // namespace

void stageProgramFolder(const TestFolder& folder) {
    for (const char* name : {"Prog.vts", "st25.mdb", "empty/vesk_il.cdb"}) {
        const QString to = folder.programFolder() + '/' + name;
        QDir().mkpath(QFileInfo(to).path());
        ASSERT_TRUE(copyStagedFile(QString::fromLatin1(name), to)) << name;
    }
    ASSERT_TRUE(installDataFolders());
}

WidgetWindowHost& programWindowHost() {
    static WidgetWindowHost host;
    static OpenReturns returns;
    if (!wired) {
        setUpProgram(host, returns);
        wired = true;
    }
    installWidgetServices(host);
    return host;
}

}  // namespace vesk::test
