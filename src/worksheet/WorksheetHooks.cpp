// Operations of other subsystems started by the main window.
#include "worksheet/WorksheetHooks.h"

#include <QHash>

#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/ModuleState.h"

namespace vesk {

// Keeps one shared table of optional operations and turns a missing one into a message box. The
// table is built on first use with its entries empty, and setting an entry through the returned
// reference changes it for all callers. The runOrNotYet forms test an operation before calling it,
// while showTaskWindow learns from the host's result whether a window exists; either way a gap
// ends in notYetAvailable.
WorksheetHooks& worksheetHooks() {
    static WorksheetHooks hooks;
    return hooks;
}

namespace {
// A reset assigns a fresh table, so the operations count as not set until they are assigned again.
[[maybe_unused]] const bool kWorksheetHooksResetRegistered = registerStateReset([] { worksheetHooks() = WorksheetHooks(); });
}  // namespace

void notYetAvailable(const QString& feature) {
    MsgBox(feature + QStringLiteral(" is not yet available in this version."), vbOKOnly + vbInformation);
}

void runOrNotYet(const std::function<void()>& hook, const QString& feature) {
    if (hook)
        hook();
    else
        notYetAvailable(feature);
}

void runOrNotYet(const std::function<void(OpenReturns&)>& hook, OpenReturns& returns, const QString& feature) {
    if (hook)
        hook(returns);
    else
        notYetAvailable(feature);
}

namespace {
// A name missing from the table still gives a readable sentence, starting with "This window".
QString featureOfWindow(const QString& name) {
    static const QHash<QString, QString> features = {
        {"frmOnTime", "The on-time or late return window"}, {"frmFood", "The food and drug schedule"},
        {"frmGas", "The gas station schedule"}, {"frmPrescripts", "The prescriptions schedule"},
        {"frmServicePerson", "The serviceperson schedule"}, {"frmHR", "The other home rule schedule"},
        {"frmBusDist", "The business district schedule"}, {"frmPrepaid", "The prepaid tax schedule"},
        {"frmST14", "The ST-14 return"}, {"frmST4", "The ST-4 return"}, {"frmST8", "The ST-8 return"},
        {"frmE911", "The E911 surcharge schedule"}, {"frmNewOrEdit", "Client setup"},
        {"frmSettings", "The settings window"}, {"frmST1X", "The amended return (ST-1-X)"},
        {"frmTaxCollected", "The tax collected window"}, {"frmPrintPreview", "Print preview"},
    };
    return features.value(name, QStringLiteral("This window"));
}
}  // namespace

int showTaskWindow(const QString& name, QObject* owner) {
    const int result = windowHost().showModal(name, owner);
    // -1 is reserved for a window that is not built, so no window may use it as a result of its
    // own.
    if (result == -1) notYetAvailable(featureOfWindow(name));
    return result;
}

}  // namespace vesk
