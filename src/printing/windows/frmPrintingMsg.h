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
    // Escape or the close box do not end the window before its print has run.
    void reject() override;

protected:
    // Once shown and on the screen, the window runs PrintReturn and closes itself.
    void showEvent(QShowEvent* event) override;

private:
    void printAndClose();

    static constexpr int kExposePollMs = 10, kExposeWaitMs = 2000;
    OpenReturns& returns_;
    QLineEdit* Text1 = nullptr;
    bool started_ = false;
    int exposeWaitedMs_ = 0;
    bool printed_ = false;
};

// Registers frmPrintingMsg with the window host.
void registerPrintReturnWindows(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
