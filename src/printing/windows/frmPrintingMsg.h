// frmPrintingMsg: the "Printing... Please Wait." window that runs the return print while it shows.
#pragma once

#include <QDialog>

class QLineEdit;

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

class frmPrintingMsg : public QDialog {
    Q_OBJECT
public:
    explicit frmPrintingMsg(OpenReturns& returns, QWidget* owner = nullptr);

protected:
    // Once shown, the window paints its message, runs PrintReturn and closes itself.
    void showEvent(QShowEvent* event) override;

private:
    void printAndClose();

    OpenReturns& returns_;
    QLineEdit* Text1 = nullptr;
    bool started_ = false;
};

// Registers frmPrintingMsg with the window host.
void registerPrintReturnWindows(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
