// File-dialog service installation and filter translation.
#include "platform/FileDialog.h"
#include "platform/ModuleState.h"

namespace vesk {
namespace {

// Passes file-open requests to one installed service and turns bar-separated filters into name
// filters. The service pointer is shared state: setFileDialogService() sets it, the registered
// reset clears it, and ShowFileOpen() reads it at each call. The filter functions do not touch it.
FileDialogService*& fileDialogInstalled() {
    static FileDialogService* service = nullptr;
    return service;
}

[[maybe_unused]] const bool kFileDialogResetRegistered = registerStateReset([] { fileDialogInstalled() = nullptr; });

}  // namespace

void setFileDialogService(FileDialogService* service) { fileDialogInstalled() = service; }

QString ShowFileOpen(const FileOpenRequest& request) {
    return fileDialogInstalled() ? fileDialogInstalled()->getOpenFileName(request) : QString();
}

QString caseFreePattern(const QString& pattern) {
    QString out;
    for (const QChar c : pattern) {
        // Digits, wildcards and letters without two cases stay as they are: "*.a1" becomes
        // "*.[aA]1".
        if (c.isLetter() && c.toLower() != c.toUpper())
            out += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

QStringList nameFiltersOf(const QString& filter) {
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts are taken in pairs, so a last description without patterns is left out: "A|*.a|B"
    // gives one filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) patterns << caseFreePattern(p.trimmed());
        out << parts[i].trimmed() + QLatin1String(" (") + patterns.join(' ') + QLatin1Char(')');
    }
    return out;
}

}  // namespace vesk
