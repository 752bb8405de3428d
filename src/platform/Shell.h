// The desktop shell: open a file or a web address in its default program, ask whether a web
// browser is registered, open a text file in a text editor, start the system information program.
#pragma once

#include <QString>

namespace vesk {

class ShellService {
public:
    virtual ~ShellService() = default;
    // Opens a file path or an address ("https://...") in its default program; false when it could not (for a
    // file: also when the desktop has no program for its type).
    virtual bool openDocument(const QString& pathOrAddress) = 0;
    virtual bool isBrowserRegistered() = 0;
    // The name of the browser that opens web pages ("firefox"); empty when none is known.
    virtual QString browserName() { return QString(); }
    virtual bool openInTextEditor(const QString& path) = 0;
};

ShellService& shell();
void setShellService(ShellService* service);

// Opens a PDF the program has just written in the desktop's PDF viewer; when none can be started, says where the
// PDF was written, so that the user can open it another way.
void openWrittenPdf(const QString& path);

// The real shell of the desktop: xdg-open, the desktop's handler query and a graphical text editor.
class DesktopShell : public ShellService {
public:
    bool openDocument(const QString& pathOrAddress) override;
    bool isBrowserRegistered() override;
    QString browserName() override;
    bool openInTextEditor(const QString& path) override;
};

// Absolute path of the first program of `names` found on the executable search path, or empty.
QString findOnPath(const QStringList& names);

}  // namespace vesk
