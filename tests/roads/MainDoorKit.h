// What the door tables of the main window, the start-up question, Settings, print preview and the
// e-file windows check after each door besides the road's own state(): the client rows, every file of
// the data and PDF folders byte for byte, the open windows, the focus. The doors are the road's own
// (Door, leave in Road.h).
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QWidget;

namespace vesk::test {

// The focused widget by name: the first of it and its parents that has a name ("fpCombo1" for the
// pick list's editor), "" when nothing has the focus.
QString focusName();
// The windows of the program on the screen, by name, sorted.
QStringList windowsOnScreen();

// What lies on disk for a preparer to check: every Client row (fields joined by '|') and every file
// below the data folder and the PDF folder, by its path below the home folder, with its bytes.
struct DiskState {
    QStringList clientRows;
    QMap<QString, QByteArray> files;
    bool operator==(const DiskState&) const = default;
};
DiskState diskState();
// The difference of two states in words: rows and files added, gone or changed.
QString changes(const DiskState& before, const DiskState& after);

}  // namespace vesk::test
