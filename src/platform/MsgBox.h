// Message boxes with the original's buttons, icons, default button and title rules. The windows
// install the real service; tests install a scripted responder.
#pragma once

#include <QString>

namespace vesk {

// Style bits, added together as the original did: buttons + icon + default button.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct MessageBoxRequest {
    QString text;   // a bare CR is a line break
    int style = vbOKOnly;
    QString title;  // never empty here: MsgBox puts the program's title in place of an empty one
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const MessageBoxRequest& request) = 0;
};

// The program's title, shown on boxes that have none of their own.
QString programTitle();
void setProgramTitle(const QString& title);

// Installs the service (not owned); nullptr removes it.
void setMessageBoxService(MessageBoxService* service);

// Shows a box and returns the button pressed. Without a service (no user to ask) the text goes to
// standard error and the default button is the answer.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// The buttons of a style, in order, and the answer of its default button.
QList<int> msgBoxButtons(int style);
int msgBoxDefaultAnswer(int style);

// A box's text with bare CRs and CR LFs turned into line feeds, for display.
QString msgBoxDisplayText(const QString& text);

}  // namespace vesk
