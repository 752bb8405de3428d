// The desktop shell through the freedesktop tools.
#include "platform/Shell.h"
#include "platform/ModuleState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryFile>

#include "platform/MsgBox.h"
#include "platform/Process.h"

namespace vesk {
namespace {

ShellService* gShell = nullptr;

[[maybe_unused]] const bool kShellResetRegistered = registerStateReset([] { gShell = nullptr; });

// The desktop's default program for a MIME type or a URL scheme handler ("x-scheme-handler/https"), as the
// freedesktop query names it; empty when there is none or the query cannot run.
QString defaultHandler(const QString& type) {
    const QString query = findOnPath({QStringLiteral("xdg-mime")});
    if (query.isEmpty()) return {};
    // The answer is read from a file the query writes, as our process layer carries no output pipe.
    QTemporaryFile answer;
    if (!answer.open()) return {};
    const QString out = answer.fileName();
    const ProcessResult r = runAndWait({QStringLiteral("/bin/sh"),
                                        {QStringLiteral("-c"), QStringLiteral("\"$0\" query default \"$1\" > \"$2\""), query,
                                         type, out},
                                        QString(), QByteArray()},
                                       5000);
    QFile file(out);
    if (!r.finished || r.exitCode != 0 || !file.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(file.readAll()).trimmed();
}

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
    // The opener is started detached and reports nothing back: a file whose type no program takes would open
    // nowhere, unseen. Ask first.
    const bool address = pathOrAddress.contains(QLatin1String("://"));
    if (!address) {
        const QFileInfo file(pathOrAddress);
        if (!file.isFile()) return false;
        if (defaultHandler(QMimeDatabase().mimeTypeForFile(file).name()).isEmpty()) return false;
    }
    return spawnDetached({opener, {pathOrAddress}, QString(), QByteArray()}).isOk();
}

bool DesktopShell::isBrowserRegistered() { return !defaultHandler(QStringLiteral("x-scheme-handler/https")).isEmpty(); }

QString DesktopShell::browserName() {
    // The desktop names the handler by its entry file ("firefox-esr.desktop").
    QString handler = defaultHandler(QStringLiteral("x-scheme-handler/https"));
    if (handler.endsWith(QLatin1String(".desktop"))) handler.chop(8);
    return handler;
}

void openWrittenPdf(const QString& path) {
    if (shell().openDocument(path)) return;
    MsgBox(QStringLiteral("No program could be started to show the PDF. It was written to:\r") +
               QDir::toNativeSeparators(path),
           vbOKOnly + vbInformation, QStringLiteral("PDF Written"));
}

bool DesktopShell::openInTextEditor(const QString& path) {
    const QString editor = findOnPath({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                                       QStringLiteral("kwrite"), QStringLiteral("mousepad"), QStringLiteral("xed"),
                                       QStringLiteral("pluma"), QStringLiteral("featherpad"), QStringLiteral("leafpad")});
    if (!editor.isEmpty()) return spawnDetached({editor, {path}, QString(), QByteArray()}).isOk();
    return openDocument(path);
}

}  // namespace vesk
