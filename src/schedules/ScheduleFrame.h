// What every schedule and companion-return window shares: the workbook and the record of the open
// return (by gblMultiLocFlag), the ways a value reaches a cell, the line 15 description (B23), the
// attached-schedules text (B24), and the record edit that a window's OK runs.
//
// How a schedule window uses it (the widget side is schedules/windows/ScheduleDialog.h):
//   Load: book = scheduleBook(returns, ReturnScope::Site) (Home for the windows of the whole return);
//         fill the boxes from cellText(book, cell); a kept field through recordValue(scheduleRecord(), ...).
//   OK:   runScheduleOk(scheduleRecord(), [&](dao::Recordset* rs) { enterAmount(...); rs->setValue(...); });
//         and only when it returns true set the gbl... flag, then finish the window (finishOk()).
#pragma once

#include <QString>
#include <QVariant>
#include <functional>

#include "worksheet/ReturnCells.h"

namespace vesk {

class OpenReturns;
namespace book {
class Workbook;
}
namespace dao {
class Recordset;
}

namespace schedules {

// Which workbook of a multi-site client a window works on: the loaded site's sheet (most windows)
// or the home window's consolidated return (on-time, prepaid, PST-2, debit). A single-site client
// has only the main window's workbook.
enum class ReturnScope { Site, Home };

// True when the open return is a multi-site client's (gblMultiLocFlag not 0).
bool multiSite();

// The workbook the window works on: the main window's return for a single-site client, else the
// ST-2 site's sheet (Site) or the consolidated return (Home).
book::Workbook& scheduleBook(OpenReturns& returns, ReturnScope scope = ReturnScope::Site);

// The record the window keeps its fields in: the current row of rsClient (single-site) or of
// rsClientSites (multi-site). Null when that recordset is not open.
dao::Recordset* scheduleRecord();
// scheduleRecord, telling the user plainly when no client or site table is open.
dao::Recordset* requireScheduleRecord();
// The client's row whatever the mode (the prepaid window keeps its field there).
dao::Recordset* clientRecord();

// A field of the current row through NzValue: `fallback` when the field is Null or there is no row.
QVariant recordValue(const dao::Recordset* rs, const QString& field, const QVariant& fallback);

// Enters `entry` into the cell as if typed: a number text becomes that number, whatever the cell
// held (a formula included) is replaced. A formula text is taken as a plain label.
void enterCell(book::Workbook& book, Cell cell, const QString& entry);
// Enters an amount from an input box as a plain number text ("1234.56", "0"), so the cell holds the
// number whatever the box's display format.
void enterAmount(book::Workbook& book, Cell cell, double amount);
// The number text enterAmount enters.
QString amountEntry(double amount);

// Adds `name` to the line 15 description B23: the name alone when B23 is empty, ", " and the name
// when B23 does not contain it yet; B23 is left alone when it already contains the name.
void addServiceName(book::Workbook& book, const QString& name);

// Adds `name` to gblAttachedSchedules (joined by ", ") and writes the whole text into B24 of `book`.
// A name already in the text (exact, case-sensitive, anywhere) changes nothing, B24 included.
// Returns true when the name was added.
bool AddAttachedSchedule(book::Workbook& book, const QString& name);

// Runs a window's OK writes between Edit and Update of `rs` (no Edit/Update when `rs` is null: the
// window keeps no fields). A database error cancels the record's edit, is told to the user titled
// "Saving Schedule" and gives false: the caller leaves its flags and keeps the window open. Cells
// that `writes` entered before the failure stay entered; a second OK enters them again.
bool runScheduleOk(dao::Recordset* rs, const std::function<void(dao::Recordset* rs)>& writes);

// After a successful OK: in single-site mode the main window comes to the front (installed by the
// windows library; nothing happens without it).
void showMainAfterOk();
void setShowMainWindow(std::function<void()> show);

// After a successful OK of a window of the whole return (ReturnScope::Home): the main window comes to
// the front in single-site mode, the ST-2 home window gets the focus in multi-site mode (installed by
// the ST-2 windows; nothing happens without it).
void showReturnAfterOk();
void setFocusHomeWindow(std::function<void()> focus);

// The ST-2 site window's road into a schedule window: refused with "Have to pick a site before you
// can do this..." titled "No Current Site to Calc" while no site is loaded (then `onRefused`, which
// focuses and drops down the site pick list). Otherwise the window is shown modal over `owner`,
// then `afterClose` runs (the site workbook gets the focus). Returns the window's result, -1 refused.
int OpenSiteSchedule(const QString& window, QObject* owner, const std::function<void()>& onRefused,
                     const std::function<void()>& afterClose);

}  // namespace schedules
}  // namespace vesk
