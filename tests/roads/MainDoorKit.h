// What the door tables of the main window, the start-up question, Settings, print preview and the
// e-file windows check on disk after each door: the client rows and every file of the data and PDF
// folders byte for byte (the road's State holds the data folder only). The doors, the windows on the
// screen and the focus are the road's own (Road.h).
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

namespace vesk::test {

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
