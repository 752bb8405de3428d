// Message-box rules shared by the real service and the test responder.
#include "platform/MsgBox.h"
#include "platform/ModuleState.h"

#include <QList>
#include <QTextStream>

namespace vesk {
namespace {

// Sends a message to the installed service, or answers it without a user when there is none. The
// service pointer and the program title are the shared state, and the registered reset restores
// both. MsgBox() reads them at each call, and the style number alone decides the buttons and the
// default answer.
MessageBoxService*& messageBoxInstalled() {
    static MessageBoxService* service = nullptr;
    return service;
}

QString& title() {
    static QString t = QStringLiteral("VeskTaxIL");
    return t;
}

[[maybe_unused]] const bool kMsgBoxResetRegistered = registerStateReset([] {
    messageBoxInstalled() = nullptr;
    title() = QStringLiteral("VeskTaxIL");
});

}  // namespace

QString programTitle() { return title(); }
void setProgramTitle(const QString& t) { title() = t; }
void setMessageBoxService(MessageBoxService* service) { messageBoxInstalled() = service; }

QList<int> msgBoxButtons(int style) {
    switch (style & 0x0F) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    // Style 0 and button codes that are not listed get the single OK button.
    default: return {vbOK};
    }
}

int msgBoxDefaultAnswer(int style) {
    const QList<int> buttons = msgBoxButtons(style);
    // The default button is counted from 0: vbYesNo + vbQuestion + vbDefaultButton2 is 292, which
    // gives index 1, so vbNo.
    const int index = (style & 0xF00) / 256;
    // An index past the last button falls back to the first: vbOKOnly + vbDefaultButton2 still
    // answers vbOK.
    return buttons.value(index, buttons.first());
}

QString msgBoxDisplayText(const QString& text) {
    QString out = text;
    // The pairs go first; otherwise the next replacement would make two line breaks of each CR LF.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace('\r', '\n');
    return out;
}

int MsgBox(const QString& text, int style, const QString& boxTitle) {
    const MessageBoxRequest request{text, style, boxTitle.isEmpty() ? programTitle() : boxTitle};
    if (messageBoxInstalled()) return messageBoxInstalled()->show(request);
    QTextStream(stderr) << request.title << ": " << msgBoxDisplayText(text) << '\n';
    return msgBoxDefaultAnswer(style);
}

}  // namespace vesk
