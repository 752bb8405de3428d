// Web links, the version text and the system information program.
#include "core/Links.h"

#include <QFileInfo>

#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/Shell.h"

namespace vesk {

bool OpenWebPage(const QString& address) {
    if (!shell().isBrowserRegistered()) {
        MsgBox(QStringLiteral("Unable to find Web Browser."));
        return true;
    }
    if (!shell().openDocument(address)) {
        MsgBox(QStringLiteral("Unable to launch Web Browser."));
        return false;
    }
    return true;
}

QString eFileInstructionsAddress() {
    return QStringLiteral("http://") + QLatin1String(kMakerWebAddress) +
           QStringLiteral("/Vesk%20Tax%20Electronic%20Filing%20Instructions.pdf");
}

QString versionText() {
    return QStringLiteral("Version %1.%2.%3").arg(VESK_VERSION_MAJOR).arg(VESK_VERSION_MINOR).arg(VESK_VERSION_PATCH);
}

void StartSysInfo() {
    // Only programs at fixed places are started, never a path taken from a setting.
    static const char* const kPrograms[] = {"/usr/bin/hardinfo", "/usr/bin/kinfocenter", "/usr/bin/gnome-system-monitor"};
    for (const char* program : kPrograms) {
        const QFileInfo info(QString::fromLatin1(program));
        if (info.isFile() && info.isExecutable() && spawnDetached({info.filePath(), {}, QString(), QByteArray()})) return;
    }
    MsgBox(QStringLiteral("System Information Is Unavailable At This Time"));
}

}  // namespace vesk
