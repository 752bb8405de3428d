// The new-or-edit choosers of clients and sites, and the hidden link window.
#include "clients/windows/frmNewOrEdit.h"

#include <QVBoxLayout>

#include "clients/ClientGlobals.h"
#include "clients/ScratchWorkbook.h"
#include "clients/windows/ClientWindows.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "platform/widgets/WidgetServices.h"
#include "core/Databases.h"

namespace vesk {

namespace {

// Builds two small choice windows, one for clients and one for sites, from plain buttons stacked
// in a layout, and an empty window that serves as a link parent. A choice first closes its window
// with done() and then starts the work, with "Setup" or "Edit" saying which mode is wanted. The
// site choices share openSiteSetup(), which stores the mode in the client globals before the site
// window is shown. Each button belongs to its window, which deletes it, so the returned pointers
// must not be deleted separately.
QPushButton* button(QDialog* window, QVBoxLayout* layout, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromLatin1(caption), window);
    b->setObjectName(QLatin1String(name));
    // No default button: Enter presses the button that has the focus (pressFocusedButtonsOnEnter).
    b->setAutoDefault(false);
    layout->addWidget(b);
    return b;
}

}  // namespace

frmNewOrEdit::frmNewOrEdit(OpenReturns& returns, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      returns_(returns) {
    setObjectName(QStringLiteral("frmNewOrEdit"));
    setWindowTitle(QStringLiteral("Choose What You Want to Do"));
    auto* layout = new QVBoxLayout(this);
    Command5 = button(this, layout, "Command5", "&Setup New Client(s)");
    Command6 = button(this, layout, "Command6", "&Edit or Delete Client(s)");
    Command1 = button(this, layout, "Command1", "&Import DOS Clients");
    Command4 = button(this, layout, "Command4", "&Cancel");
    connect(Command5, &QPushButton::clicked, this, &frmNewOrEdit::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &frmNewOrEdit::Command6_Click);
    connect(Command1, &QPushButton::clicked, this, &frmNewOrEdit::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmNewOrEdit::Command4_Click);
    resize(320, 200);
    centreOnScreen(this);
}

// done() hides the chooser and sets its result but does not leave this method. The chooser is
// therefore out of the way when the setup window opens, yet the object must survive until the
// method ends, as returns_ is read afterwards.
void frmNewOrEdit::Command5_Click() {
    done(QDialog::Accepted);
    OpenClientSetup(returns_, QStringLiteral("Setup"));
}

void frmNewOrEdit::Command6_Click() {
    done(QDialog::Accepted);
    OpenClientSetup(returns_, QStringLiteral("Edit"));
}

void frmNewOrEdit::Command1_Click() {
    done(QDialog::Accepted);
    ConvertDosClients(returns_);
}

// Rejected is set only here, so it tells a caller that none of the three actions was chosen.
void frmNewOrEdit::Command4_Click() { done(QDialog::Rejected); }

frmSiteNewOrEdit::frmSiteNewOrEdit(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmSiteNewOrEdit"));
    setWindowTitle(QStringLiteral("Choose What You Want to Do"));
    auto* layout = new QVBoxLayout(this);
    ctlSetupNewSite = button(this, layout, "ctlSetupNewSite", "&Setup New Site");
    Command6 = button(this, layout, "Command6", "&Edit or Delete Site(s)");
    Command4 = button(this, layout, "Command4", "&Cancel");
    connect(ctlSetupNewSite, &QPushButton::clicked, this, &frmSiteNewOrEdit::ctlSetupNewSite_Click);
    connect(Command6, &QPushButton::clicked, this, &frmSiteNewOrEdit::Command6_Click);
    connect(Command4, &QPushButton::clicked, this, &frmSiteNewOrEdit::Command4_Click);
    resize(300, 160);
    centreOnScreen(this);
}

void frmSiteNewOrEdit::openSiteSetup(const QString& mode) {
    done(QDialog::Accepted);
    // The mode must be stored before a rate chooser is built: its constructor reads this value and
    // starts on the known-deductions method when it is "Setup".
    clientGlobals().gblSiteSetupMode = mode;
    LoadMethodRate();
    // A template that fails to load is reported, and the site window opens all the same.
    const Status s = clients::LoadProgVarScratchWorkbook();
    if (!s) MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
    windowHost().showModal(QStringLiteral("frmSiteSetup"));
}

void frmSiteNewOrEdit::ctlSetupNewSite_Click() { openSiteSetup(QStringLiteral("Setup")); }

// Goes on to the site window only if the client has at least one site. A read error or an empty
// list leaves this chooser open, because done() is called only in openSiteSetup().
void frmSiteNewOrEdit::Command6_Click() {
    dao::Recordset* sites = rsClientSites();
    bool any = false;
    if (sites) {
        try {
            // The query is run again so that sites added or deleted since it was last read are
            // counted. A recordset that is at its beginning and its end at once has no rows; a
            // null one also counts as no sites.
            sites->requery();
            any = !(sites->bof() && sites->eof());
        } catch (const dao::DaoError& e) {
            ReportDataFileProblem(QStringLiteral("The client's sites could not be read."), e);
            return;
        }
    }
    if (!any) {
        MsgBox(QStringLiteral("No Sites to Edit."));
        ctlSetupNewSite->setFocus();
        return;
    }
    openSiteSetup(QStringLiteral("Edit"));
}

void frmSiteNewOrEdit::Command4_Click() { done(QDialog::Rejected); }

// Has no controls of its own. The rate chooser finds it by this object name before it opens the
// web page, so the name must stay the same in both places.
frmUpdateHyperlink::frmUpdateHyperlink(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("frmUpdateHyperlink"));
    setWindowTitle(QStringLiteral("Link"));
}

}  // namespace vesk
