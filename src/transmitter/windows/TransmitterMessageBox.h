// The transmitter's message boxes (Qt Widgets), with a way for tests to answer them.
#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>

namespace vesk::transmitter {

// The title a box gets when the transmitter gives none: the program's name.
inline constexpr char kProgramTitle[] = "Carrowind";

// Shows a modal box with an OK button. A box's line breaks (CR LF) show as line breaks.
void showMessageBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);

// Tests in the same process answer every box through a responder, which receives the box's title
// and text instead of the user; an empty function restores the real boxes.
using MessageBoxResponder = std::function<void(const QString& title, const QString& text)>;
void setMessageBoxResponder(MessageBoxResponder responder);

}  // namespace vesk::transmitter
