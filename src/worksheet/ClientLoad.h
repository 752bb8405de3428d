// The client pick list and the load of a picked client's return for the current liability period:
// a single-site client from the template into the main window's workbook, a multi-site client
// handed to the ST-2 windows.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Status.h"

namespace vesk {

namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}
class ClientPickList;
class MainView;
class OpenReturn;
class OpenReturns;

// The other-deductions text of Schedule A line 16 from OtherDed1 and OtherDed2: both trimmed and
// joined by ", " when both are given; empty when both are empty.
QString otherDeductionsText(const QString& otherDed1, const QString& otherDed2);

// The transmittal letter's status (E90) and payment (E92) texts; nullopt leaves the cell alone.
struct PaymentTexts {
    std::optional<QString> e90;
    std::optional<QString> e92;
};
PaymentTexts paymentTexts(const QString& filingType, const QString& typeOfPmt);

// The pick list rows of the stored query ClientList (requeried first): name, IBT number, filing
// frequency and last filed period, tab-joined, Null as empty. Throws the engine's DaoError.
QStringList clientListRows(dao::Recordset& rsClientList);

// Refills a pick list with every client; its text is empty afterwards. A database error shows the
// "Data File Problem" message (a lock of another workstation told as such, the restore advice only for
// a damaged file) and leaves the rows read so far.
void FillClientPickList(ClientPickList& list);
// The client database's change count (dao::Database::dataVersion); -1 when it cannot be read.
long long clientDataVersion();
// A pick begins (the list gets the focus or drops down): when another workstation changed the client
// database since the list was filled (clients added, renamed, deleted or filed), the list is filled
// again, its text kept. True when it was. A count that cannot be read now changes nothing.
bool RefillClientPickListWhenChanged(ClientPickList& list);
// Empties the list's text and reads the row of client `clientName` again alone (updated, added in
// name order, or removed when the client is gone): after a pick or a print, which change one client's
// row at most, the list is as a refill leaves it at a cost that does not grow with the practice.
// A lock of another workstation leaves the row as it was, untold (the pick before it told of the lock).
void RefreshClientPickListRow(ClientPickList& list, const QString& clientName);
// The same for the pick list fpCombo1 of `window` (the main window, the year-to-date window, ...).
void FillClientPickList(QObject* window);

// Reads the template Prog.vts of the program folder into `book`. On failure `book` is unchanged.
Status loadTemplate(book::Workbook& book);
// Reads the template into the main window's workbook and shows it as a fresh return: the shown
// area, the window fitted to the screen, the changed flags cleared. What the main window shows
// until a client is picked or a return opened, and after a multi-site client's return.
Status showTemplate(MainView& view, OpenReturn& main);

// Writes a single-site client's return into `book`, which holds a fresh template: the header, the
// deduction texts, the flags, the preparer block, the current liability period, the transmittal
// texts and the rate method lock, and sets the module-wide values of the open return; then
// recalculates and clears the changed flag. `rsClient` stands on the client; `key` opens its
// signature code.
void loadSingleSiteClient(book::Workbook& book, const dao::Recordset& rsClient, const QByteArray& key);

// Loads the client named by the main window's pick list text (see ClientPicked): a single-site
// client into returns.main(), a multi-site client handed to the ST-2 windows. True when the main
// window now holds that client's return.
bool PickClientRetrieve(MainView& view, OpenReturns& returns);

// The pick list lost the focus: a picked or typed name loads that client. When the open return has
// unsaved changes the save question comes first; Cancel keeps the open return. Afterwards the list
// is refilled with an empty text. False when a name was there and its pick did not end with that
// client's return in the main window (the save question cancelled, no such client, a multi-site
// client handed to its own windows): a command the pick came before then does not run.
bool ClientPicked(MainView& view, OpenReturns& returns);

}  // namespace vesk
