// The window host: procedures ask for a window by its name, modal or modeless, with its owner.
// app/ registers the real windows; tests install a recording fake. Each use builds a fresh
// instance, which is discarded when it closes.
#pragma once

#include <cstdint>

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

namespace vesk {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // Shows the window modal over `owner` and returns its result code when it closes
    // (-1 when no window of that name is known).
    virtual int showModal(const QString& name, QObject* owner = nullptr) = 0;
    // Shows the window modeless; the call returns at once. False when no window of that name is known.
    virtual bool showModeless(const QString& name, QObject* owner = nullptr) = 0;
    // Closes and discards the open window of that name, if any.
    virtual void unload(const QString& name) = 0;
    // The open window of that name, or nullptr.
    virtual QObject* find(const QString& name) const = 0;
    // Names of the open windows, most recently shown first.
    virtual QStringList openWindows() const = 0;
};

// The host in use (a host that knows no window until one is installed).
WindowHost& windowHost();
void setWindowHost(WindowHost* host);

// Ends the program (the original's End) through the hook the program's main installs, which ends the
// process at once; without a hook the event loop is asked to end. Tests install a hook to observe it.
void endProgram(int exitCode = 0);
void setEndProgramHook(void (*hook)(int));

// Keystrokes sent to the active window (the original sent Tab to move to the next field and F4 to
// drop a list down).
enum class Keystroke { Tab, F4 };
class KeySender {
public:
    virtual ~KeySender() = default;
    virtual void send(Keystroke key, bool wait) = 0;
};
void setKeySender(KeySender* sender);
void SendKeystroke(Keystroke key, bool wait = false);

// Window geometry kept in twips. The windows' tables were drawn for the classic 8-point dialog font
// at 96 dpi, 15 twips a pixel; the program scales them by how much larger the font in use is
// (setTwipsScale, from the font's metrics), so that positions keep their proportions and every
// caption fits. The scale is 1 until set.
inline constexpr int kTwipsPerPixel = 15;
void setTwipsScale(double scale);
double twipsScale();
int twipsToPixels(int twips);
// A rectangle given in twips (left, top, width, height), in pixels.
QRect twipsRect(int left, int top, int width, int height);
int pixelsToTwips(int pixels);

// Enter moves to the next field: for key code 13 sends Tab to the active window (without waiting)
// and sets the key code to 0 so the Enter is not typed; any other key is left alone.
void EnterToTab(std::int16_t& keyAscii);

}  // namespace vesk
