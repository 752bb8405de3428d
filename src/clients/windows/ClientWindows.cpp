// Registering the client and site windows, the roads into client setup, the DOS import and the
// rate chooser kept loaded between its showings.
#include "clients/windows/ClientWindows.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QProgressDialog>
#include <algorithm>
#include <memory>

#include "clients/ClientGlobals.h"
#include "clients/DosImport.h"
#include "clients/ScratchWorkbook.h"
#include "clients/windows/frmClientSetup.h"
#include "clients/windows/frmMethodRate.h"
#include "clients/windows/frmNewOrEdit.h"
#include "clients/windows/frmSiteSetup.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/ModuleState.h"

namespace vesk {

namespace {

// The QPointer turns null when the form is deleted elsewhere, so LoadMethodRate then makes a new
// chooser instead of handing out a dead one.
QPointer<frmMethodRate>& chooser() {
    static QPointer<frmMethodRate> form;
    return form;
}

std::function<int(QDialog*)>& modalRunner() {
    static std::function<int(QDialog*)> runner;
    return runner;
}

[[maybe_unused]] const bool kClientWindowsResetRegistered = registerStateReset([] {
    UnloadMethodRate();
    modalRunner() = {};
});

// A window's fpCombo1 as the site pick list routine fills it.
class PickComboSiteList : public SitePickList {
public:
    // Set by sitePickListOf before the list is handed out; the methods below use it without a null
    // check.
    controls::PickCombo* combo = nullptr;
    void Clear() override { combo->Clear(); }
    void setUpSiteColumns() override {
        combo->setColumns(4);
        combo->setColumnHeaderShow(true);
        combo->setColumn(0, QStringLiteral("Site Name"), 30);
        combo->setColumn(1, QStringLiteral("Total Receipts"), 16);
        combo->setColumn(2, QStringLiteral("Taxable (4a)"), 14);
        combo->setColumn(3, QStringLiteral("Tax (4b)"), 11);
        setPickListStyle(combo, 5600, 0, 0);
        combo->setText(QString());
    }
    void addRow(const QString& row) override { combo->setInsertRow(row); }
    void setText(const QString& text) override { combo->setText(text); }
};

// Client setup once the open return's changes are settled.
void openClientSetupSettled(const QString& mode) {
    // The mode must be set before the window is shown, because the constructor of frmClientSetup
    // reads it to choose between the pick list and the new-name box.
    clientGlobals().gblClientSetupMode = mode;
    LoadMethodRate();
    const Status s = clients::LoadProgVarScratchWorkbook();
    // A missing or unreadable template is reported but does not keep client setup from opening.
    if (!s) MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
    windowHost().showModal(QStringLiteral("frmClientSetup"));
}


}  // namespace

SitePickList* sitePickListOf(QObject* window) {
    // One list object serves every window. A second call points it at another window's combo, so a
    // returned pointer is good only until the next call.
    static PickComboSiteList list;
    if (!window) return nullptr;
    list.combo = window->findChild<controls::PickCombo*>(QStringLiteral("fpCombo1"));
    return list.combo ? &list : nullptr;
}

void setPickListStyle(controls::PickCombo* list, int listWidthTwips, int columnEdit, int columnSearch) {
    list->setListApplyTo(7);
    list->setLineStyle(4);
    list->setListApplyTo(1);
    list->setLineApplyTo(1);
    list->setLineStyle(2);
    if (listWidthTwips > 0) list->setListWidth(listWidthTwips);
    list->setAutoSearch(2);
    list->setAutoSearchFill(true);
    list->setAutoSearchFillDelay(1);
    list->setColumnEdit(columnEdit);
    list->setColumnSearch(columnSearch);
}

int runModal(QDialog* dialog) {
    // An installed runner takes the place of the dialog's own event loop; an empty function, as
    // the state reset leaves it, brings exec() back.
    if (modalRunner()) return modalRunner()(dialog);
    return dialog->exec();
}

void setModalRunner(std::function<int(QDialog*)> runner) { modalRunner() = std::move(runner); }

frmMethodRate* LoadMethodRate() {
    if (!chooser()) chooser() = new frmMethodRate;
    return chooser();
}

frmMethodRate* methodRateForm() { return chooser(); }

void UnloadMethodRate() {
    // The recordsets are closed while the form is still whole, and the shared pointer is cleared
    // before the delete, so methodRateForm() gives nullptr from then on.
    if (frmMethodRate* form = chooser()) {
        form->closeRecordsets();
        chooser() = nullptr;
        delete form;
    }
}

void OpenClientSetup(OpenReturns& returns, const QString& mode) {
    // Closing client setup replaces the main window's return: its unsaved changes are settled first.
    if (!settleUnsavedChanges(returns.main())) return;
    openClientSetupSettled(mode);
}

void ConvertDosClients(OpenReturns& returns) {
    if (!RequireClientDatabase()) return;
    dao::Recordset& rs = *databases().rsClient;
    // An import that lasts more than a moment shows how far it is, with Cancel to stop it there.
    std::unique_ptr<QProgressDialog> shown;
    // The dialog is made at the first progress call, so an import that ends before reporting
    // anything creates none. Returning false asks the import to stop.
    auto progress = [&shown](qint64 done, qint64 total) {
        if (!shown) {
            shown = std::make_unique<QProgressDialog>(QStringLiteral("Converting the DOS clients..."),
                                                      QStringLiteral("Cancel"), 0, 1000, QApplication::activeWindow());
            shown->setObjectName(QStringLiteral("frmConvertProgress"));
            shown->setWindowTitle(QStringLiteral("Converting Clients"));
            shown->setWindowModality(Qt::ApplicationModal);
            shown->setMinimumDuration(500);
            // By default a progress dialog resets and hides itself on reaching its maximum. Here
            // it stays until the import has returned, even if 1000 is reported early.
            shown->setAutoReset(false);
            shown->setAutoClose(false);
            // Esc and the close box stop it as Cancel does.
            QObject::connect(shown.get(), &QDialog::rejected, shown.get(), &QProgressDialog::cancel);
        }
        // Progress is scaled to thousandths: 3000 of 12000 gives 250. A total of 0 shows 0 rather
        // than dividing by it, and a count beyond the total is held at 1000. As the dialog is
        // modal, setValue also processes events, which lets a click on Cancel be seen by the next
        // line.
        shown->setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0);
        return !shown->wasCanceled();
    };
    // Client setup replaces the main window's return: its unsaved changes are settled before the import.
    const bool imported = clients::ImportDosClientFile(
        *databases().dbClients, rs, [&returns] { return settleUnsavedChanges(returns.main()); }, progress);
    // The application-modal progress dialog has to be gone before client setup opens, or it would
    // stay in the way of that window.
    shown.reset();
    if (imported) openClientSetupSettled(QStringLiteral("Edit"));
}

void registerClientWindows(WidgetWindowHost& host, OpenReturns& returns) {
    host.registerWindow(QStringLiteral("frmNewOrEdit"),
                        [&returns](QWidget* owner) { return new frmNewOrEdit(returns, owner); });
    host.registerWindow(QStringLiteral("frmClientSetup"),
                        [&returns](QWidget* owner) { return new frmClientSetup(returns, owner); });
    host.registerWindow(QStringLiteral("frmSiteNewOrEdit"), [](QWidget* owner) { return new frmSiteNewOrEdit(owner); });
    host.registerWindow(QStringLiteral("frmSiteSetup"), [](QWidget* owner) { return new frmSiteSetup(owner); });
    host.registerWindow(QStringLiteral("frmUpdateHyperlink"), [](QWidget* owner) { return new frmUpdateHyperlink(owner); });
    // This lets code that knows only a window find its fpCombo1 through the SitePickList
    // interface, without depending on the combo class.
    setSitePickListResolver(sitePickListOf);
    worksheetHooks().convertDosClients = [](OpenReturns& r) { ConvertDosClients(r); };
}

}  // namespace vesk
