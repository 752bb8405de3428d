// The printer choice: lists the printers, and on OK writes the chosen name into the settings
// window's printer field. Nothing is saved here; the default printer is never changed.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

namespace vesk {

class frmPrintDflt : public QDialog {
    Q_OBJECT
public:
    // `owner` is the settings window, whose field ctlVeskPrinter is read at load and written on OK.
    frmPrintDflt(QWidget* owner, const QStringList& printerNames);

    QLabel *Label1, *Label2;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton *cmdSet, *cmdExit;

    void cmdSet_Click();   // PrinterChosen
    void cmdExit_Click();

private:
    QLineEdit* ownerField() const;
};

// Adds each name that is not blank to the list, untrimmed.
void AddPrinterNamesToList(QListWidget* list, const QStringList& names);

// The printers of the machine, for the window; empty when the print server cannot be asked.
QStringList installedPrinterNames();

}  // namespace vesk
