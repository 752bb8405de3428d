// Commands that look back at earlier returns: open an archived return, reprint an e-file
// confirmation, and view (and delete) the pending and rejected e-files of the data folder.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk {

namespace book {
class Workbook;
}
class MainView;
class OpenReturn;

// A confirmation file as read: its optional title and its thirteen data lines (fewer when short).
struct Confirmation {
    QString title;  // empty when the file has none
    QStringList lines;
};
Confirmation readConfirmationFile(const QString& path);
// Puts a confirmation into the acknowledgement status block of `book` (B180, F182..F200).
void putConfirmation(book::Workbook& book, const Confirmation& confirmation);

// True for a pending (".efr") or rejected (".efrREJECTED") e-file lying in the data folder itself.
bool isPendingEFile(const QString& path);

// `main` is the main window's return.
void PrintArchivedReturn(MainView& view, OpenReturn& main);
void ReprintConfirmation(MainView& view, OpenReturn& main);
void ViewPendingEFiles(MainView& view, OpenReturn& main);

}  // namespace vesk
