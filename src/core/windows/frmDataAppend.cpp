// The data-append window.
#include "core/windows/frmDataAppend.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>

#include "core/DataFolder.h"
#include "core/Globals.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {

// Offers the ways to take a data folder that already holds client data, and runs the chosen
// command from its button. A finished command ends in accept(). Cancel and a failed append both
// set the global gblDataAppendCancelled and then call reject(). closeEvent reads that same flag
// together with the dialog result, so a new way out of the window has to leave one of the two
// marks.
frmDataAppend::frmDataAppend(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Data Files Found in New Path"));
    auto* grid = new QGridLayout(this);
    auto make = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        return l;
    };
    Label5 = make("Label5", QStringLiteral("Caution!    Clicking an option here will execute the command without further warnings!"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    Label5->setForegroundRole(QPalette::Highlight);
    Label1 = make("Label1", QStringLiteral("Change Path Only - changes the Data Path without adding the clients from the old path."));
    Label2 = make("Label2", QStringLiteral("Change Path and Add Clients - adds the clients from the old path to the clients in the new path. "
                                           "This option is your best bet on a network."));
    Command1 = new QPushButton(QStringLiteral("Change Path Only"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Change Path and Add Clients"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command4 = new QPushButton(QStringLiteral("Cancel"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    // QDialog makes its push buttons auto-default, so a stray Enter could start a command that
    // asks nothing further.
    for (QPushButton* b : {Command1, Command2, Command4}) b->setAutoDefault(false);
    grid->addWidget(Label5, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Command2, 2, 1);
    grid->addWidget(Command4, 3, 1);
    connect(Command1, &QPushButton::clicked, this, &frmDataAppend::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmDataAppend::Command2_Click);
    connect(Command4, &QPushButton::clicked, this, &frmDataAppend::Command4_Click);
    resize(520, 220);
    centreOnScreen(this);
}

void frmDataAppend::Command1_Click() {
    ChangePathOnly();
    accept();
}

void frmDataAppend::Command2_Click() {
    // A failed append switches nothing: the settings window then stays as it was, as after Cancel.
    if (!ChangePathAndAddClients()) {
        gbl().gblDataAppendCancelled = true;
        reject();
        return;
    }
    accept();
}

void frmDataAppend::Command4_Click() {
    // The same two marks as after a failed append, the flag and Rejected.
    gbl().gblDataAppendCancelled = true;
    reject();
}

// The window is left through its three buttons only.
void frmDataAppend::closeEvent(QCloseEvent* event) {
    // result() is already Rejected before any button is pressed, so it cannot show that Cancel was
    // chosen; the flag does. A close asked for by the system before a choice, Alt+F4 for one, is
    // ignored.
    if (result() == QDialog::Accepted || gbl().gblDataAppendCancelled) event->accept();
    else event->ignore();
}

void frmDataAppend::keyPressEvent(QKeyEvent* event) {
    // QDialog answers Escape with reject(), which would leave without setting
    // gblDataAppendCancelled.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

}  // namespace vesk
