// Installation points of the window host, the key sender and the end-program hook.
#include "platform/WindowHost.h"

#include <cmath>
#include <cstdlib>

namespace vesk {
namespace {

class NoWindows : public WindowHost {
public:
    int showModal(const QString&, QObject*) override { return -1; }
    bool showModeless(const QString&, QObject*) override { return false; }
    void unload(const QString&) override {}
    QObject* find(const QString&) const override { return nullptr; }
    QStringList openWindows() const override { return {}; }
};

WindowHost* gHost = nullptr;
double gTwipsScale = 1.0;
KeySender* gKeys = nullptr;
void (*gEndHook)(int) = nullptr;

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
    std::exit(exitCode);
}

void setEndProgramHook(void (*hook)(int)) { gEndHook = hook; }

void setKeySender(KeySender* sender) { gKeys = sender; }

void SendKeystroke(Keystroke key, bool wait) {
    if (gKeys) gKeys->send(key, wait);
}

void setTwipsScale(double scale) { gTwipsScale = scale > 0 ? scale : 1.0; }
double twipsScale() { return gTwipsScale; }
int twipsToPixels(int twips) { return int(std::lround(twips * gTwipsScale / kTwipsPerPixel)); }
int pixelsToTwips(int pixels) { return int(std::lround(pixels * kTwipsPerPixel / gTwipsScale)); }

}  // namespace vesk
