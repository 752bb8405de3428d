// Start-up and restart.
#include "core/Startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QMetaObject>
#include <QTimer>

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

// Runs the start-up sequence and the restart that repeats it. Main reads the settings first,
// because the clean-up and the search for pending e-files need the folders they set; the remaining
// work goes through the shared StartupHooks, where an unset hook is skipped. RequestRestart queues
// its work on the event loop, closes through a hook and calls Main again.
void call(const std::function<void()>& hook) {
    if (hook) hook();
}

// One file matching *.efr in the data folder is enough to count as pending.
bool hasPendingEFiles() { return !normalFiles(gbl().gblDataPath, QStringLiteral("*.efr")).isEmpty(); }

}  // namespace

StartupHooks& startupHooks() {
    static StartupHooks hooks;
    return hooks;
}

namespace {
[[maybe_unused]] const bool kStartupResetRegistered = registerStateReset([] { startupHooks() = StartupHooks(); });
}  // namespace

void removeLeftoversOfEarlierRuns() {
    const Globals& g = gbl();
    const FixedPaths& paths = fixedPaths();
    QStringList folders{programFolder(), g.gblDataPath, g.gblArchivePath, paths.configFolder, paths.eFileWorkFolder,
                        paths.pdfFolder};
    // QDir takes an empty path as the working directory, so without this test the subfolders of an
    // unrelated folder would be cleaned.
    if (!g.gblArchivePath.isEmpty())
        for (const QString& year : QDir(g.gblArchivePath).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            folders << QDir(g.gblArchivePath).filePath(year);
    for (const QString& folder : folders)
        if (!folder.isEmpty()) removeWriteLeftovers(folder);
}

void Main() {
    windowHost().showModeless(QStringLiteral("frmSplash"));
    LoadSettings();
    setTaxYearValues();
    removeLeftoversOfEarlierRuns();
    // From here on a failing step is passed over: the start goes on to the main window.
    call(startupHooks().openDatabases);
    windowHost().showModeless(QStringLiteral("frmMain"));
    call(startupHooks().mainWindowShown);
    windowHost().unload(QStringLiteral("frmSplash"));

    // Comes before the pending check, so that the question is based on the state after the
    // interrupted transmission has been dealt with.
    call(startupHooks().finishInterruptedTransmission);
    if (hasPendingEFiles()) {
        const int answer = MsgBox(QStringLiteral("There are Pending eFiles. Do you want to\rGet Acknowledgments from IDOR now?"),
                                  vbYesNo + vbQuestion, QStringLiteral("Get Ack's?"));
        if (answer == vbYes) call(startupHooks().acknowledgementCycle);
    }
    call(startupHooks().readyForPick);
}

void RequestRestart() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            // Cleared first, so the new run does not start with the old request still set.
            gbl().gblRestartNeeded = false;
            call(startupHooks().closeForRestart);
            Main();
        },
        Qt::QueuedConnection);
}

}  // namespace vesk
