// Installation points of the window host, the key sender and the end-program hook.
#include "platform/WindowHost.h"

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

}  // namespace vesk
