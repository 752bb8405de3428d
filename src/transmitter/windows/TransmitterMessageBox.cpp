// The transmitter's message boxes.
#include "transmitter/windows/TransmitterMessageBox.h"

#include <cstdio>

namespace vesk::transmitter {

namespace {

MessageBoxResponder& responder() {
    static MessageBoxResponder instance;
    return instance;
}

// Tests that run the real executable set CARROWIND_TEST_ANSWER_BOXES=1: every box then answers
// itself with OK and writes "Message box [title] text" on standard error instead of waiting for a
// user. It is a test aid only; the program's behaviour is otherwise the same.
bool boxesAnswerThemselves() {
    return qEnvironmentVariable("CARROWIND_TEST_ANSWER_BOXES") == QLatin1String("1");
}

}  // namespace

void setMessageBoxResponder(MessageBoxResponder r) {
    responder() = std::move(r);
}

void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    if (responder()) {
        responder()(title, text);
        return;
    }
    if (boxesAnswerThemselves()) {
        std::fprintf(stderr, "Message box [%s] %s\n", title.toLocal8Bit().constData(), text.toLocal8Bit().constData());
        std::fflush(stderr);
        return;
    }
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QMessageBox box(icon, title, shown, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace vesk::transmitter
