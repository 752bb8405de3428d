// The e-file command of the main window (the button "eFile Now" and the menu item that presses it):
// the checks and the confirmation, the debit window for a client paying by debit, every e-file of the
// return written before the first is sent (ST-1, then ST-4, ST-8 and ST-14), the transmissions one
// after the other, then the print of the return as filed. The sending and printing are shared with
// the home window's command for a multi-site client.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include "efile/CompanionEFiles.h"
#include "efile/Transmission.h"

namespace vesk {
class MainView;
class OpenReturns;
}  // namespace vesk

namespace vesk::efile {

// Writes every e-file of the single-site return in `book` into the work folder: the ST-1's (unless
// `withST1` is false: the ST-1 was sent before and only companions go), then those of `companions` in
// their order, each whole before the next is begun. When one cannot be written, the e-files of this
// return are removed again (none is sent half-written) and the failure is returned.
Status WriteSingleSiteEFiles(book::Workbook& book, const QVariant& prepFlag, const QList<CompanionForm>& companions,
                             bool withST1 = true);

// The e-files of the return in the order they are sent: the ST-1's (when `withST1`), then
// `companions` in theirs.
QList<EFileForm> sendingOrder(const QList<CompanionForm>& companions, bool withST1 = true);
// The e-file form of a companion return.
EFileForm eFileFormOf(CompanionForm form);
// The work file of a form's e-file.
QString workFileOf(EFileForm form);
// Removes the work files of the return's e-files (the ones of forms not written are not there).
void removeWorkFiles(const QList<CompanionForm>& companions);

// What the sending of a return's e-files came to.
struct SendResult {
    QStringList received;  // the forms the gateway received, in order ("ST-1", "ST-4" ...)
    QStringList failed;    // the forms whose transmission failed or could not start
    QStringList mayHaveBeenReceived;  // sent without a whole receipt: kept pending all the same
};

// Sends the written e-files one after the other with TransmitEFile, the ST-1's first (when
// `withST1`). A form the
// gateway did not receive does not hold back the ones after it: each form is its own return for the
// state, and the preparer has seen the status window of each. The work file of a form not received
// is removed. `openReturn` names the pending markers of every form as it stands when the first is sent:
// nothing done meanwhile can give a later form's marker another return's name.
SendResult SendEFiles(const book::Workbook& openReturn, const QList<CompanionForm>& companions, bool withST1 = true);

// A return's e-files are being written or sent: from the first writer to the end of the print. A
// second e-file command started meanwhile (the windows stay usable during the waits) would rewrite
// or remove the work files still to be sent, so it is refused with a message, before any effect.
class SendingScope {
public:
    SendingScope();
    ~SendingScope();
    SendingScope(const SendingScope&) = delete;
    SendingScope& operator=(const SendingScope&) = delete;
};
bool eFileUnderWay();
// True when no e-file is under way; otherwise tells the preparer and returns false.
bool refuseWhileUnderWay();

// The note of a return whose e-files are being sent (SendAndPrint.txt in the program folder): written
// before the first e-file is sent and removed once the return has printed and archived. A note found at
// the next start is a send the program's end cut short before the print, the archive and the year-to-date.
QString sendAndPrintNotePath();
class SendAndPrintNote {
public:
    // Writes the note for the return in `openReturn` (its client and period as they stand now);
    // `savedFirst`: the command saved the return before it sent anything.
    SendAndPrintNote(const book::Workbook& openReturn, bool savedFirst);
    // The print and archive are done: the note goes.
    ~SendAndPrintNote();
    SendAndPrintNote(const SendAndPrintNote&) = delete;
    SendAndPrintNote& operator=(const SendAndPrintNote&) = delete;
};
// At start: names the send a note was left of ("eFile Not Finished") and removes the note.
void TellUnfinishedSend();

// "eFile not written": the e-files could not be written, with the reason; nothing was sent.
void tellNotWritten(const Status& failure);

// EFileThisNow: the command on the main window's return of a single-site client.
void EFileThisNow(OpenReturns& returns, MainView& view);

}  // namespace vesk::efile
