// The checks an e-file command makes before anything is written: the open client, the e-file settings,
// the liability period, an earlier e-file of the same return, the figures the state refuses, the bank
// data of a debit, and every value the e-file records cannot carry as it stands (a value of the wrong
// length, a figure below zero or too large where the record has no place for it). A failed check shows
// one message box with an OK button and no icon and ends the command; nothing has been written then.
// The last step is the question "Transmit Return?".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "efile/CompanionEFiles.h"

namespace vesk {
namespace book {
class Workbook;
}
}  // namespace vesk

namespace vesk::efile {

// What became of the checks.
enum class CheckOutcome {
    Go,              // every check passed and the user answered Yes: gblEFileNow stays set
    Stopped,         // a check failed (message shown, gblEFileNow cleared)
    StoppedOnReturn, // a check of the return's figures failed: the caller gives the return the focus
    Declined,        // the user answered No (gblEFileNow cleared)
};

// A failed check: its message box and whether the return gets the focus afterwards.
struct Refusal {
    QString title;
    QString text;  // lines joined by CR
    bool focusReturn = false;
};

// The forms of a return's e-file set that go now. Each form is a return of its own for the state and is
// checked against its own marker: one pending (received, or may have been) or accepted is not sent
// again; one never sent, rejected or failed is, also on its own.
struct FormsToSend {
    bool st1 = true;
    QList<CompanionForm> companions;  // in their sending order
    QStringList pending, accepted;    // the forms held back, as "ST-4"
    bool none() const { return !st1 && companions.isEmpty(); }
    bool someHeld() const { return !pending.isEmpty() || !accepted.isEmpty(); }
};
// The forms of the ST-1 and `companions` of `openReturn`, the current client's return, that go now.
FormsToSend formsToSend(const book::Workbook& openReturn, const QList<CompanionForm>& companions);
// The refusal when no form of `forms` goes ("Can't eFile 2 returns for same client"), or nothing.
// `lastLine` closes its text.
std::optional<Refusal> nothingToSendRefusal(const FormsToSend& forms, const char* lastLine);

// The checks of the main window's e-file command on `book`, the picked single-site client's return,
// in their order after the client check; then the confirmation. Sets gblEFileNow and clears it again
// when a check fails or the user answers No.
CheckOutcome RunMainWindowEFileChecks(const book::Workbook& book);

// The checks of the home window's e-file command on `home`, the consolidated return of the open
// multi-site client: gblEFileNow set, the workbook recalculated, the checks in the home window's
// order (no client check, no due-date check, no negative-amount check of line 4a and line 24), then
// the confirmation.
CheckOutcome RunHomeWindowEFileChecks(book::Workbook& home);

// The first failed check of the return and settings after the client check, or nothing
// (the message box is the caller's). gblEFileNow is not touched.
std::optional<Refusal> firstRefusal(const book::Workbook& book);
// The same for the home window's consolidated return.
std::optional<Refusal> firstHomeRefusal(const book::Workbook& home);

// The checks of the values the e-file records carry, in the order they are made: settings, client,
// period, taxpayer, bank data of a debit, then the figures of the ST-1 and of each of `companions`.
std::optional<Refusal> layoutRefusal(const book::Workbook& book, const QList<CompanionForm>& companions);

}  // namespace vesk::efile
