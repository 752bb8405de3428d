// The key-press notification every edit control raises: the key's character code, which the
// handler may change (another character), or set to 0 so that the key is not typed.
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <functional>
#include <memory>

namespace vesk::controls {

// The character code a key press carries to the notification: 13 for Enter, 8 for Backspace,
// 27 for Escape, the character's code for a typed character; 0 for keys that raise no notification
// (arrows, function keys, Tab, keys with Ctrl or Alt).
std::int16_t keyAsciiOf(const QKeyEvent& event);

// What is left of a key once the notification has run.
struct GatedKey {
    bool swallowed = false;                  // the key is dropped
    std::unique_ptr<QKeyEvent> replacement;  // the handler asked for another character; null = as typed
    // The event the control goes on with (the replacement or the original).
    QKeyEvent* event(QKeyEvent* original) const { return replacement ? replacement.get() : original; }
};

// Runs `notify` for a key that carries a character code, then, when `enterMovesNext` is set and the
// code is still Enter, the program's Enter-as-Tab rule (the focus moves on, the Enter is dropped).
GatedKey gateKeyPress(const QKeyEvent& event, const std::function<void(std::int16_t&)>& notify,
                      bool enterMovesNext);

// The key handling every edit control starts with: raises `control`'s keyPress notification, applies
// the Enter-as-Tab option and hands what is left of the key to `handle` (not called for a dropped key).
template <class Control, class Handle>
void passKeyPress(Control* control, QKeyEvent* event, bool enterMovesNext, Handle&& handle) {
    const GatedKey gated = gateKeyPress(*event, [control](std::int16_t& key) { emit control->keyPress(key); }, enterMovesNext);
    if (gated.swallowed) {
        event->accept();
        return;
    }
    QKeyEvent* key = gated.event(event);
    handle(key);
    if (key != event) event->setAccepted(key->isAccepted());  // an ignored key goes on to the window
}

}  // namespace vesk::controls
