// The key-press notification shared by the edit controls.
#include "controls/KeyPress.h"

#include "platform/WindowHost.h"

namespace vesk::controls {

// Turns a key press into a character code, lets a handler change it, and works out what is left of
// the key. gateKeyPress takes the code from keyAsciiOf, hands it to the handler by reference and
// compares the result with the code it started from. A code of 0 drops the key, a different code
// gets a new event from keyEventFor, and an unchanged code leaves the result empty so that the
// first event goes on.
std::int16_t keyAsciiOf(const QKeyEvent& event) {
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;
    default: break;
    }
    const QString text = event.text();
    if (text.size() != 1) return 0;
    const char16_t code = text.at(0).unicode();
    // Control characters and Delete (127) raise no notification, and a code above 0x7fff would not
    // fit a positive int16_t.
    if (code < 32 || code == 127 || code > 0x7fff) return 0;
    return static_cast<std::int16_t>(code);
}

namespace {

std::unique_ptr<QKeyEvent> keyEventFor(std::int16_t code, const QKeyEvent& original) {
    switch (code) {
    case 13: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    case 8: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
    case 27: return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
    default: break;
    }
    const QChar c(static_cast<char16_t>(code));
    const int key = c.toUpper().unicode();  // Qt's key codes are the upper-case character codes
    return std::make_unique<QKeyEvent>(QEvent::KeyPress, key, original.modifiers() & Qt::ShiftModifier, QString(c),
                                       original.isAutoRepeat());
}

}  // namespace

GatedKey gateKeyPress(const QKeyEvent& event, const std::function<void(std::int16_t&)>& notify, bool enterMovesNext) {
    GatedKey gated;
    const std::int16_t original = keyAsciiOf(event);
    // Leaving before the handler runs keeps the two zeros apart: here 0 means no character,
    // further down it means the handler dropped the key.
    if (original == 0) return gated;
    std::int16_t code = original;
    if (notify) notify(code);
    // Tests the code after the handler, so an Enter changed into something else no longer moves
    // the focus.
    if (enterMovesNext && code == 13) EnterToTab(code);
    if (code == 0) {
        gated.swallowed = true;
    } else if (code != original) {
        gated.replacement = keyEventFor(code, event);
    }
    return gated;
}

}  // namespace vesk::controls
