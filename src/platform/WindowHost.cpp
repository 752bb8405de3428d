// Installation points of the window host, the key sender and the end-program hook.
#include "platform/WindowHost.h"

#include <QCoreApplication>
#include <cmath>

#include "platform/ModuleState.h"

namespace vesk {
namespace {

// Stands in until a host is installed, so windowHost() can return a reference with no null check
// by its callers; each answer is the one for an unknown name.
class NoWindows : public WindowHost {
public:
    int showModal(const QString&, QObject*) override { return -1; }
    bool showModeless(const QString&, QObject*) override { return false; }
    void unload(const QString&) override {}
    QObject* find(const QString&) const override { return nullptr; }
    QStringList openWindows() const override { return {}; }
};

// Neither this pointer nor gKeys owns its object: nothing here deletes it, so an installed object
// must stay alive until it is replaced.
WindowHost* gHost = nullptr;
double gTwipsScale = 1.0;
KeySender* gKeys = nullptr;
void (*gEndHook)(int) = nullptr;

// Puts each global above back to its initial value; one added there needs a line here too.
[[maybe_unused]] const bool kWindowHostResetRegistered = registerStateReset([] {
    gHost = nullptr;
    gTwipsScale = 1.0;
    gKeys = nullptr;
    gEndHook = nullptr;
});

}  // namespace

WindowHost& windowHost() {
    static NoWindows none;
    return gHost ? *gHost : none;
}

void setWindowHost(WindowHost* host) { gHost = host; }

void endProgram(int exitCode) {
    if (gEndHook) {
        gEndHook(exitCode);
        return;
    }
    // Ending the process is the program's main's to decide (it installs the hook); a library only asks.
    QCoreApplication::exit(exitCode);
}

void setEndProgramHook(void (*hook)(int)) { gEndHook = hook; }

void setKeySender(KeySender* sender) { gKeys = sender; }

void SendKeystroke(Keystroke key, bool wait) {
    if (gKeys) gKeys->send(key, wait);
}

void EnterToTab(std::int16_t& keyAscii) {
    // 13 is the character code of Enter. Without a key sender no Tab goes out, yet the key is
    // still cleared.
    if (keyAscii != 13) return;
    SendKeystroke(Keystroke::Tab, false);
    keyAscii = 0;
}

// Zero, a negative scale or NaN becomes 1, since pixelsToTwips divides by it.
void setTwipsScale(double scale) { gTwipsScale = scale > 0 ? scale : 1.0; }
double twipsScale() { return gTwipsScale; }
// Rounds to the nearest pixel: at scale 1, 100 twips are 6.67 and give 7.
int twipsToPixels(int twips) { return int(std::lround(twips * gTwipsScale / kTwipsPerPixel)); }
QRect twipsRect(int left, int top, int width, int height) {
    return {twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height)};
}
// Undoes twipsToPixels only up to rounding: 100 twips become 7 pixels, which come back as 105.
int pixelsToTwips(int pixels) { return int(std::lround(pixels * kTwipsPerPixel / gTwipsScale)); }

}  // namespace vesk
