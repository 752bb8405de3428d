// The shared procedures of the schedule windows.
#include "schedules/ScheduleFrame.h"

#include "book/Workbook.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "clients/ClientSites.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk::schedules {

namespace {
// Held inside a function so that it is constructed on first use, whatever the order in which
// static objects start up. The reference lets the setter and the state reset assign to it.
std::function<void()>& mainShower() {
    static std::function<void()> show;
    return show;
}
std::function<void()>& homeFocus() {
    static std::function<void()> focus;
    return focus;
}

// The constant exists only so that its initialization registers the reset. Clearing the callbacks
// makes the functions that use them do nothing until they are set again.
[[maybe_unused]] const bool kScheduleFrameResetRegistered = registerStateReset([] {
    mainShower() = {};
    homeFocus() = {};
});
}  // namespace

bool multiSite() { return gbl().gblMultiLocFlag != 0; }

// In single-site mode `scope` has no effect, so callers can name the sheet they mean without
// testing the mode first.
book::Workbook& scheduleBook(OpenReturns& returns, ReturnScope scope) {
    if (!multiSite()) return returns.main().book();
    return scope == ReturnScope::Home ? returns.st2Home().book() : returns.st2Site().book();
}

// The handle in clientHandles() wins over the recordset in databases(). The result can be null,
// and the caller does not own it.
dao::Recordset* clientRecord() {
    if (dao::Recordset* rs = clientHandles().rsClient) return rs;
    return databases().rsClient.get();
}

// Can be null; an OK goes through requireScheduleRecord, which tells the user, while a Load relies
// on recordValue's fallback.
dao::Recordset* scheduleRecord() { return multiSite() ? rsClientSites() : clientRecord(); }

// Null comes back only after the message was shown, so callers just return. A non-null result does
// not promise a current row, which is not checked here.
dao::Recordset* requireScheduleRecord() {
    dao::Recordset* rs = scheduleRecord();
    if (!rs)
        MsgBox(multiSite() ? QStringLiteral("No site is loaded: the schedule's choices cannot be kept.")
                           : QStringLiteral("The client database is not open: the schedule's choices cannot be kept."),
               vbOKOnly + vbExclamation, QStringLiteral("Saving Schedule"));
    return rs;
}

// The fallback comes back for a null recordset, for one without a current row and for a DaoError,
// so a Load can call this without checks of its own.
QVariant recordValue(const dao::Recordset* rs, const QString& field, const QVariant& fallback) {
    if (!rs) return fallback;
    try {
        if (!rs->hasCurrent()) return fallback;
        return NzValue(rs->value(field), fallback);
    } catch (const dao::DaoError&) {
        return fallback;  // no such field or a closed database: the window opens on its defaults
    }
}

void enterCell(book::Workbook& book, Cell cell, const QString& entry) {
    book.setEntry(cell.row, cell.col, entry, /*allowFormulas=*/false);
}

QString amountEntry(double amount) {
    if (amount == 0) return QStringLiteral("0");  // also -0
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is entered as 0.3. No thousands
    // separators are written.
    return QString::number(amount, 'g', 15);
}

void enterAmount(book::Workbook& book, Cell cell, double amount) { enterCell(book, cell, amountEntry(amount)); }

// The test is for a substring, so a second OK adds nothing, but a name contained in a longer
// listed one also counts as present. "Prescriptions" followed by "ServicePerson" gives
// "Prescriptions, ServicePerson".
void addServiceName(book::Workbook& book, const QString& name) {
    const QString now = cellText(book, DeductionTextCells::kServiceNames);
    if (now.isEmpty())
        putText(book, DeductionTextCells::kServiceNames, name);
    else if (!now.contains(name))
        putText(book, DeductionTextCells::kServiceNames, now + QStringLiteral(", ") + name);
}

// The list is built in gblAttachedSchedules, not read from the cell, which is overwritten with the
// whole list. False means the name was already there and the cell was not written.
bool AddAttachedSchedule(book::Workbook& book, const QString& name) {
    QString& list = gbl().gblAttachedSchedules;
    if (list.isEmpty())
        list = name;
    else if (!list.contains(name, Qt::CaseSensitive))
        list += QStringLiteral(", ") + name;
    else
        return false;
    putText(book, DeductionTextCells::kAttachedSchedules, list);
    return true;
}

// `writes` runs between edit and update and receives the same pointer, which may be null; then
// only the writes run. Only a DaoError is caught here, any other exception passes to the caller.
bool runScheduleOk(dao::Recordset* rs, const std::function<void(dao::Recordset* rs)>& writes) {
    try {
        if (rs) rs->edit();
        writes(rs);
        if (rs) rs->update();
        return true;
    } catch (const dao::DaoError& e) {
        // The edit is cancelled only if one is open, because edit() itself may have thrown. An
        // error from the cancelling is swallowed so that the message reports the first one.
        ignoreFailure<dao::DaoError>("the save's own failure is the one reported", [&] {
            if (rs && rs->editing()) rs->cancelUpdate();
        });
        MsgBox(QStringLiteral("The schedule's choices could not be saved in the client database (error %1: %2). "
                              "Nothing was changed in the record; try OK again or close the other program "
                              "using the database.")
                   .arg(e.number())
                   .arg(e.description()),
               vbOKOnly + vbExclamation, QStringLiteral("Saving Schedule"));
        return false;
    }
}

// Does nothing for a multi-site client or while no callback is set.
void showMainAfterOk() {
    if (!multiSite() && mainShower()) mainShower()();
}

void setShowMainWindow(std::function<void()> show) { mainShower() = std::move(show); }

void showReturnAfterOk() {
    if (!multiSite())
        showMainAfterOk();
    else if (homeFocus())
        homeFocus()();
}

void setFocusHomeWindow(std::function<void()> focus) { homeFocus() = std::move(focus); }

// Returns -1 without opening the window when no site is current. Just one of the two callbacks can
// run: onRefused on that path, afterClose on the other, and either may be empty.
int OpenSiteSchedule(const QString& window, QObject* owner, const std::function<void()>& onRefused,
                     const std::function<void()>& afterClose) {
    dao::Recordset* sites = rsClientSites();
    bool loaded = false;
    // If hasCurrent throws, `loaded` keeps its false and the request is refused like one without a
    // site.
    ignoreFailure<dao::DaoError>("a closed site list has no current site", [&] { loaded = sites && sites->hasCurrent(); });
    if (!loaded) {
        MsgBox(QStringLiteral("Have to pick a site before you can do this..."), vbOKOnly,
               QStringLiteral("No Current Site to Calc"));
        if (onRefused) onRefused();
        return -1;
    }
    const int result = showTaskWindow(window, owner);
    if (afterClose) afterClose();
    return result;
}

}  // namespace vesk::schedules
