// The printer choice window.
#include "core/windows/frmPrintDflt.h"

#include <QApplication>
#include <QGridLayout>

#include "platform/Printers.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {

// Shows the printer names handed to the constructor and, on OK, writes one into the owner's
// ctlVeskPrinter field, the window's sole output. ownerField() finds that field both for the first
// display and for the write. Without an owner or such a field the window still opens, and OK
// writes nothing.
void AddPrinterNamesToList(QListWidget* list, const QStringList& names) {
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty()) list->addItem(name);
    }
}

QStringList installedPrinterNames() {
    QStringList names;
    // On failure the list is dropped whole, so the caller gets no half-filled one.
    if (!printers::destinations(names)) return {};
    return names;
}

frmPrintDflt::frmPrintDflt(QWidget* owner, const QStringList& printerNames)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Select Printer"));
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Select a printer to use for Vesk Tax and then click OK or click Cancel to exit this option."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    Label2 = new QLabel(QStringLiteral("Currently selected printer is:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    cmdSet = new QPushButton(QStringLiteral("&OK"), this);
    cmdSet->setObjectName(QStringLiteral("cmdSet"));
    cmdExit = new QPushButton(QStringLiteral("Cancel"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(List1, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(Text1, 3, 0, 1, 2);
    grid->addWidget(cmdSet, 4, 0);
    grid->addWidget(cmdExit, 4, 1);
    connect(cmdSet, &QPushButton::clicked, this, &frmPrintDflt::cmdSet_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmPrintDflt::cmdExit_Click);

    AddPrinterNamesToList(List1, printerNames);
    // The owner's present printer is the starting text, so OK without a selected row writes it
    // back unchanged.
    if (QLineEdit* field = ownerField()) Text1->setText(field->text());
    resize(420, 320);
    centreOnScreen(this);
}

QLineEdit* frmPrintDflt::ownerField() const {
    // The search goes by object name through all levels of children, frames included. The name
    // must stay the one used in the settings window's control table.
    return parentWidget() ? parentWidget()->findChild<QLineEdit*>(QStringLiteral("ctlVeskPrinter")) : nullptr;
}

void frmPrintDflt::cmdSet_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QListWidgetItem* item = List1->currentItem();
    // A list can have a current row that is not selected, so both are tested. With neither,
    // `chosen` is empty and the text box supplies the name.
    const QString chosen = item && item->isSelected() ? item->text() : QString();
    if (QLineEdit* field = ownerField()) field->setText(chosen.isEmpty() ? Text1->text() : chosen);
    QApplication::restoreOverrideCursor();
    accept();
}

void frmPrintDflt::cmdExit_Click() { reject(); }

}  // namespace vesk
