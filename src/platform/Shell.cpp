// The desktop shell through the freedesktop tools.
#include "platform/Shell.h"
#include "platform/ModuleState.h"

#include <QFile>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include "platform/Process.h"

namespace vesk {
namespace {

ShellService* gShell = nullptr;

[[maybe_unused]] const bool kResetRegistered = registerStateReset([] { gShell = nullptr; });

}  // namespace

ShellService& shell() {
    static DesktopShell desktop;
    return gShell ? *gShell : desktop;
}

void setShellService(ShellService* service) { gShell = service; }

QString findOnPath(const QStringList& names) {
    for (const QString& name : names) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found;
    }
    return QString();
}

bool DesktopShell::openDocument(const QString& pathOrAddress) {
    const QString opener = findOnPath({QStringLiteral("xdg-open")});
    if (opener.isEmpty()) return false;
    return spawnDetached({opener, {pathOrAddress}, QString(), QByteArray()}).isOk();
}

bool DesktopShell::isBrowserRegistered() {
    const QString query = findOnPath({QStringLiteral("xdg-mime")});
    if (query.isEmpty()) return false;
    // The answer is read from a file the query writes, as our process layer carries no output pipe.
    QTemporaryFile answer;
    if (!answer.open()) return false;
    const QString out = answer.fileName();
    const ProcessResult r = runAndWait({QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"), QStringLiteral("\"$0\" query default x-scheme-handler/https > \"$1\""), query, out},
                                        QString(), QByteArray()},
                                       5000);
    QFile file(out);
    const bool registered = r.finished && r.exitCode == 0 && file.open(QIODevice::ReadOnly) && !file.readAll().trimmed().isEmpty();
    return registered;
}

bool DesktopShell::openInTextEditor(const QString& path) {
    const QString editor = findOnPath({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                                       QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("xed"),
                                       QStringLiteral("pluma"), QStringLiteral("featherpad"), QStringLiteral("leafpad")});
    if (!editor.isEmpty()) return spawnDetached({editor, {path}, QString(), QByteArray()}).isOk();
    return openDocument(path);
}

}  // namespace vesk
