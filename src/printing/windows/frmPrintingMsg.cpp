// The printing message window: shown modal by the print preview's Print command for the length of
// the return print.
#include "printing/windows/frmPrintingMsg.h"

#include <QFont>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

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
    // After the show has been handled, so the message is on the screen while the print runs.
    QTimer::singleShot(0, this, &frmPrintingMsg::printAndClose);
}

void frmPrintingMsg::printAndClose() {
    repaint();
    printing::PrintReturn(returns_);
    accept();
}

void registerPrintReturnWindows(WidgetWindowHost& host, OpenReturns& returns) {
    host.registerWindow(QStringLiteral("frmPrintingMsg"),
                        [&returns](QWidget* owner) { return new frmPrintingMsg(returns, owner); });
}

}  // namespace vesk
