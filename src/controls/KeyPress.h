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

}  // namespace vesk::controls
