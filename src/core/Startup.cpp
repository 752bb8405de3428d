// Start-up and restart.
#include "core/Startup.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/AnsiText.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/WindowHost.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

void call(const std::function<void()>& hook) {
    if (hook) hook();
}

bool hasPendingEFiles() { return !normalFiles(gbl().gblDataPath, QStringLiteral("*.efr")).isEmpty(); }

}  // namespace

StartupHooks& startupHooks() {
    static StartupHooks hooks;
    return hooks;
}

namespace {
[[maybe_unused]] const bool kResetRegistered = registerStateReset([] { startupHooks() = StartupHooks(); });
}  // namespace

Status StartAckRequest() {
    const Globals& g = gbl();
    if (g.gblETIN.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No ETIN is set. Enter your ETIN in Settings before getting acknowledgments."),
               vbExclamation, QStringLiteral("Get Ack's"));
        return Status::error(QStringLiteral("no ETIN"));
    }
    // The password travels on standard input only; the command line carries a dash in its place.
    ignoreFailure("a transmitter that cannot be started is passed over: the wait that follows finds no reply "
                  "and says so",
                  spawnDetached({programFile(QStringLiteral("Carrowind")),
                                 {g.gblETIN, QStringLiteral("-"), QStringLiteral("NewAck"), QStringLiteral("Null"),
                                  QStringLiteral("0")},
                                 programFolder(),
                                 toAnsi(g.gblEFilePassword + QStringLiteral("\r\n"))}));
    return Status::ok();
}

void Main() {
    windowHost().showModeless(QStringLiteral("frmSplash"));
    LoadSettings();
    setTaxYearValues();
    // From here on a failing step is passed over: the start goes on to the main window.
    call(startupHooks().openDatabases);
    windowHost().showModeless(QStringLiteral("frmMain"));
    call(startupHooks().mainWindowShown);
    windowHost().unload(QStringLiteral("frmSplash"));

    if (hasPendingEFiles()) {
        const int answer = MsgBox(QStringLiteral("There are Pending eFiles. Do you want to\rGet Acknowledgments from IDOR now?"),
                                  vbYesNo + vbQuestion, QStringLiteral("Get Ack's?"));
        if (answer == vbYes && StartAckRequest()) call(startupHooks().waitForAckResponse);
    }
}

void RequestRestart() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            gbl().gblRestartNeeded = false;
            call(startupHooks().closeForRestart);
            Main();
        },
        Qt::QueuedConnection);
}

}  // namespace vesk
