// The client and site windows as the rest of the program reaches them: registering them with the
// window host, the roads into client setup, the DOS import, and the rate chooser that stays loaded
// (hidden) while a setup window is open.
#pragma once

#include <QDialog>
#include <functional>

namespace vesk {

class OpenReturns;
class WidgetWindowHost;
class frmMethodRate;
namespace controls {
class PickCombo;
}

// Registers frmNewOrEdit, frmClientSetup, frmSiteNewOrEdit, frmSiteSetup and frmUpdateHyperlink, and
// installs the site pick list resolver and the client setup road of the DOS import.
void registerClientWindows(WidgetWindowHost& host, OpenReturns& returns);

// Opens client setup in `mode` ("Setup" or "Edit"): the unsaved changes of the main window's return
// (returns.main()) settled first (Cancel there opens nothing), the rate chooser loaded hidden, the
// template read into the scratch workbook, then frmClientSetup shown modal.
void OpenClientSetup(OpenReturns& returns, const QString& mode);

// The import of the DOS client file, ending in client setup in mode "Edit".
void ConvertDosClients(OpenReturns& returns);

// The rate chooser: loaded once (its loading opens the rate tables and fills its list) and kept
// hidden until UnloadMethodRate. methodRateForm() is nullptr while it is not loaded.
frmMethodRate* LoadMethodRate();
frmMethodRate* methodRateForm();
void UnloadMethodRate();

// The grid lines and the search with fill-in that every client, site and location pick list has;
// a ListWidth of 0 keeps the list's own width.
void setPickListStyle(controls::PickCombo* list, int listWidthTwips, int columnEdit, int columnSearch);

// The site pick list fpCombo1 of `window` as the site pick list routine fills it; null without one.
class SitePickList;
SitePickList* sitePickListOf(QObject* window);

// Runs a dialog modal and returns its result. Tests replace the runner to act in place of the user.
int runModal(QDialog* dialog);
void setModalRunner(std::function<int(QDialog*)> runner);

}  // namespace vesk
