// The e-file command of the main window (the button "eFile Now" and the menu item that presses it):
// the checks and the confirmation, the debit window for a client paying by debit, every e-file of the
// return written before the first is sent (ST-1, then ST-4, ST-8 and ST-14), the transmissions one
// after the other, then the print of the return as filed.
#pragma once

#include <QList>
#include <QVariant>

#include "efile/CompanionEFiles.h"

namespace vesk {
class MainView;
class OpenReturns;
}  // namespace vesk

namespace vesk::efile {

// Writes every e-file of the single-site return in `book` into the work folder: the ST-1's, then
// those of `companions` in their order, each whole before the next is begun. When one cannot be
// written, the e-files of this return are removed again (none is sent half-written) and the failure
// is returned.
Status WriteSingleSiteEFiles(book::Workbook& book, const QVariant& prepFlag, const QList<CompanionForm>& companions);

// EFileThisNow: the command on the main window's return of a single-site client.
void EFileThisNow(OpenReturns& returns, MainView& view);

}  // namespace vesk::efile
