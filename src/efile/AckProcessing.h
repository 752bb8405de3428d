// Turning one reply of an acknowledgement fetch (Response.ack in the program folder) into the
// lasting record of the returns it acknowledges: the status page per return, the confirmation file,
// the accepted marker moved into the archive, the rejected marker renamed, the client's last filed
// period, and the reply itself archived as received.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Status.h"

namespace vesk::book {
class Workbook;
}

namespace vesk::efile {

struct AckProcessingResult {
    bool archived = false;   // the reply was kept in the archive folder (it is parsed only then)
    bool finished = false;   // every acknowledgement recorded: the reply and its note are gone
    QString archivedAs;      // the archive copy's path
    int records = 0;         // lines of a known record class
    int returns = 0;         // returns finished (TTR lines after a usable THD)
    // One clear line per thing that could not be done as the reply asked: the first kAckProblemsKept
    // in order (a reply of junk has one per line), then what the preparer is to do about them.
    QStringList problems;
    qsizetype problemsInAll = 0;  // every problem found, kept or not
};
inline constexpr qsizetype kAckProblemsKept = 1000;

// What the processing and the cycle need of the windows above this library; app/ sets these.
struct EFileAckHooks {
    // Prints the status page (the workbook's print area, $B$180:$H$200), with the print dialog first
    // when `showDialog`. A page left unprinted in the dialog is no failure; a page no printer took is,
    // with the reason.
    std::function<Status(book::Workbook& book, bool showDialog)> printStatusPage;
    // Refills the main window's client pick list (its "Last Filed For" column).
    std::function<void()> refillClientPickList;
};
EFileAckHooks& ackHooks();

// The note that a reply is being processed (in the program folder): while it is there, the next
// acknowledgement fetch asks for the last batch again ("LastAck").
QString ackInProgressPath();

// True when the reply at `replyPath` holds something and the tax year's archive folder keeps a reply of
// the same bytes: a batch the gateway hands out a second time.
bool replyArchivedAlready(const QString& replyPath);

// The archive copy's name for a reply processed at `stamp`: "YYYYMMDD_HHMMSS.ack".
QString archivedAckName(const QDateTime& stamp);

// Processes the reply at `replyPath` into `statusBook` (the main window's workbook, holding the return
// template): the reply is first copied whole into the tax year's archive folder (a copy of the same
// bytes already there is reused, so a reply processed twice is archived once), and only then read.
// Processing the same reply again gives the same markers, confirmation files and archive. The reply
// file and its note are deleted at the end once every acknowledgement is recorded; otherwise (a disk
// that is full, a database another workstation holds) both stay for the next Get Ack's to finish the
// reply. When it could not be archived it is left in place and nothing is done.
// Problems are returned, not shown.
AckProcessingResult processReply(const QString& replyPath, book::Workbook& statusBook);

// The problems box's text: up to kAckProblemsShown problems; with more, their count and the file that
// holds the problems kept (written here, beside the archived reply, `ackProblemsPath`, the owner's only).
inline constexpr qsizetype kAckProblemsShown = 20;
QString ackProblemsPath(const AckProcessingResult& result);
QString ackProblemsText(const AckProcessingResult& result);

// ProcessAcknowledgments: processReply on Response.ack, then the problems in one message.
AckProcessingResult ProcessAcknowledgments(book::Workbook& statusBook);

}  // namespace vesk::efile
