// frmST1X: the ST-1-X window. Saves the return as first filed (column A) and as corrected
// (column B) into the XFDF data, opens the filled form, archives the data and prints its own
// instructions.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vesk {

class OpenReturn;

class frmST1X : public QDialog {
    Q_OBJECT
public:
    // Works on `main`, the main window's return.
    explicit frmST1X(OpenReturn& main, QWidget* owner = nullptr);

    // The 27 lines of the instructions, each ended by CR LF.
    static QString instructions();

    QPushButton *buttST1X_ColumnA, *buttST1X_ColumnB, *Open_ST1X, *buttArchiveST1X, *buttPrintInstructions,
        *buttClose;
    QLabel* Label1;
    QPlainTextEdit* Text1;

    void buttST1X_ColumnA_Click();
    void buttST1X_ColumnB_Click();
    void Open_ST1X_Click();
    void buttArchiveST1X_Click();
    void buttPrintInstructions_Click();
    void buttClose_Click();

protected:
    bool event(QEvent* e) override;

private:
    // The main window's client check; on failure the focus goes back to `button`.
    bool clientPicked(QPushButton* button);

    OpenReturn& main_;
};

}  // namespace vesk
