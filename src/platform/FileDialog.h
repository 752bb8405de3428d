// The file-open dialog: initial folder, filter, must-exist; cancelling gives an empty name.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

struct FileOpenRequest {
    QString title;
    QString initialFolder;
    QString fileName;      // proposed name
    QString filter;        // "Description|*.CU|Other|*.a;*.b", as the original wrote it
    bool mustExist = true;
};

class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    virtual QString getOpenFileName(const FileOpenRequest& request) = 0;
};

void setFileDialogService(FileDialogService* service);

// Shows the dialog; the chosen file's full path, or empty when cancelled (or no service installed).
QString ShowFileOpen(const FileOpenRequest& request);

// The original's "Description|patterns|..." filter as name filters ("Description (*.CU)"), with every
// pattern made to match without regard to case ("*.CU" -> "*.[cC][uU]").
QStringList nameFiltersOf(const QString& filter);
QString caseFreePattern(const QString& pattern);

}  // namespace vesk
