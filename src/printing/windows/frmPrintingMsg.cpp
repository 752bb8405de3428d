// The printing message window: shown modal by the print preview's Print command for the length of
// the return print.
#include "printing/windows/frmPrintingMsg.h"

#include <QFont>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/widgets/WidgetServices.h"
#include "printing/PrintReturn.h"

namespace vesk {

frmPrintingMsg::frmPrintingMsg(OpenReturns& returns, QWidget* owner) : QDialog(owner), returns_(returns) {
    setObjectName(QStringLiteral("frmPrintingMsg"));
    setWindowTitle(QStringLiteral("Printing"));
    setModal(true);
    Text1 = new QLineEdit(QStringLiteral("Printing... Please Wait."), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setFont(QFont(QStringLiteral("MS Sans Serif")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
}

void frmPrintingMsg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_) return;
    started_ = true;
    QTimer::singleShot(0, this, &frmPrintingMsg::printAndClose);
}

void frmPrintingMsg::printAndClose() {
    // The print holds the program until it is done, so the message must be on the screen before it
    // starts: the window manager maps the window a moment after the show and the display exposes it
    // then (waited for, within a bound); what is painted goes to the display at once, not when the
    // program next waits for input, which is after the print.
    const QWindow* handle = windowHandle();
    if (handle && !handle->isExposed() && exposeWaitedMs_ < kExposeWaitMs) {
        exposeWaitedMs_ += kExposePollMs;
        QTimer::singleShot(kExposePollMs, this, &frmPrintingMsg::printAndClose);
        return;
    }
    repaint();
    QGuiApplication::sync();
    printing::PrintReturn(returns_);
    printed_ = true;
    accept();
}

void frmPrintingMsg::reject() {
    if (printed_) QDialog::reject();
}

void registerPrintReturnWindows(WidgetWindowHost& host, OpenReturns& returns) {
    host.registerWindow(QStringLiteral("frmPrintingMsg"),
                        [&returns](QWidget* owner) { return new frmPrintingMsg(returns, owner); });
}

}  // namespace vesk
