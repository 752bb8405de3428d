// The acknowledgement cycle.
#include "efile/AckCycle.h"

#include <QFile>
#include <QFileInfo>

#include "book/Workbook.h"
#include "core/DataFolder.h"
#include "core/Globals.h"
#include "efile/AckProcessing.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/AnsiText.h"
#include "platform/FileCopy.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/SavedReturns.h"
#include "platform/IgnoreFailure.h"

namespace vesk::efile {

namespace {

const QString kAckWaitingWindow = QStringLiteral("frm_eFileWaiting2");
const QString kAckCycleTitle = QStringLiteral("Get Ack's");

enum class FetchEnd { Reply, NoReply, Cancelled };

struct FetchResult {
    FetchEnd end;
    RunOutcome outcome;
};

void setAckBusy(bool busy) {
    if (efileHooks().setBusyPointer) efileHooks().setBusyPointer(busy);
}

// One fetch's wait: 10 steps of 2 seconds. Cancel is offered after the 4-second step and honoured
// at the start of a step from the third on: a step under way still completes and its reply is
// processed, but no later reply is waited for. A transmitter still at work then is ended, as at the
// wait's limit; the batch it may have been handed is asked for again by the next fetch.
FetchResult waitForAckResponse(TransmitterRun& run) {
    Globals& g = gbl();
    setAckBusy(true);
    if (!windowHost().openWindows().contains(kAckWaitingWindow)) windowHost().showModeless(kAckWaitingWindow);
    bool cancelled = false;
    for (int k = 1; k <= kWaitSteps && !run.ended(); ++k) {
        if (k >= 3 && g.gblEFileWaitCancel) {
            cancelled = true;
            break;
        }
        run.step();
        setWindowControlText(kAckWaitingWindow, QStringLiteral("Seconds"), QString::number(2 * k));
        if (k == 2 && !run.ended()) setWindowControlAvailable(kAckWaitingWindow, QStringLiteral("buttCancel"), true);
    }
    run.stop();
    setAckBusy(false);
    const RunOutcome outcome = run.outcome(RunKind::Fetch);
    if (cancelled) return {FetchEnd::Cancelled, outcome};
    return {outcome == RunOutcome::WholeReply ? FetchEnd::Reply : FetchEnd::NoReply, outcome};
}

const QByteArray kAskAgainNote = QByteArrayLiteral("LastAck\r\n");

// A fetch whose request went out (or may have) without a whole reply (at the limit, on Cancel, the
// reply broke off, the gateway's time limit or a 5xx, a reply file the disk would not take, a web page
// in place of the reply): the gateway may have handed out a batch that never arrived, so the next fetch
// asks for it again. A reply that did arrive whole stays and is processed first. The note of a reply whose processing was
// cut short stays as it is: that batch is asked for again all the same.
void askForTheBatchAgain() {
    if (QFileInfo::exists(ackInProgressPath())) return;
    ignoreFailure("without the note the next fetch asks for a new batch, as after any lost reply",
                  writeFileAtomic(ackInProgressPath(), kAskAgainNote));
}

// The note asks again for a batch of a fetch cut short (not for one whose processing was cut short).
bool askedAgainAfterAFetchCutShort() {
    QFile note(ackInProgressPath());
    return note.open(QIODevice::ReadOnly) && note.readAll() == kAskAgainNote;
}

bool refuse(const QString& text) {
    MsgBox(text, vbOKOnly + vbExclamation, kAckCycleTitle);
    return false;
}

// Everything a reply needs to be processed, checked before a fetch is started.
bool readyToProcess(book::Workbook& statusBook) {
    const Globals& g = gbl();
    if (transmitterAtWork())
        return refuse(QStringLiteral("A transmission to IDOR is still under way. Click Get Ack's again when it has finished."));
    // A receipt left by a transmission the program's end cut short is no acknowledgement reply.
    FinishInterruptedTransmission();
    if (g.gblETIN.trimmed().isEmpty())
        return refuse(QStringLiteral("No ETIN is set. Enter your ETIN in Settings before getting acknowledgments."));
    if (!QFileInfo(g.gblDataPath).isDir())
        return refuse(QStringLiteral("The data folder %1 is missing: acknowledgments were not fetched.").arg(g.gblDataPath));
    ignoreFailure("the archive folder is checked right after", makeArchiveYearFolder());
    const QFileInfo archive(g.gblArchiveYearPath);
    if (!archive.isDir() || !archive.isWritable())
        return refuse(QStringLiteral("The archive folder %1 cannot be written to, so acknowledgments could not be kept. "
                                     "None were fetched.")
                          .arg(g.gblArchiveYearPath));
    const Status s = loadTemplate(statusBook);
    if (!s) return refuse(s.message() + QStringLiteral("\rAcknowledgments were not fetched."));
    // The sheet is now the status page, no client's return: nothing may be saved over a return.
    unpickClient();
    markReturnUnchanged(statusBook);
    return true;
}

}  // namespace

void RunAcknowledgementCycle(book::Workbook& statusBook) {
    Globals& g = gbl();
    if (!readyToProcess(statusBook)) return;
    g.gblEFileWaitCancel = false;
    int processed = 0;
    bool sheetFresh = true;
    bool showFinished = true;  // "Finished (or Failed)": every cycle that is not cancelled ends with it
    auto process = [&]() -> AckProcessingResult {
        // The template empties the status block of the last reply; it was read at the cycle's start.
        if (!sheetFresh) ignoreFailure("the template was read at the cycle's start", loadTemplate(statusBook));
        sheetFresh = false;
        AckProcessingResult r = ProcessAcknowledgments(statusBook);
        if (r.archived) ++processed;
        return r;
    };

    QString docId = QStringLiteral("NewAck");
    bool goOn = true;
    // A fetch cut short may never have reached the gateway, which then hands out again the batch it
    // gave before, processed to its end already: that batch is not processed twice.
    bool skipBatchProcessedBefore = false;
    if (QFileInfo(replyFilePath()).isFile() && !replyFileIsWhole(RunKind::Fetch)) {
        // A web page a fetch left when the program ended before it was dropped: no reply, and the batch
        // the gateway may have handed out is asked for again.
        askForTheBatchAgain();
        ignoreFailure("the next fetch writes its reply over it", removeFile(replyFilePath()));
    }
    if (QFileInfo(replyFilePath()).isFile()) {
        // A reply an earlier run fetched but did not process to its end: the transmitter would delete it.
        goOn = process().finished;
        showFinished = goOn;
    } else if (QFileInfo(ackInProgressPath()).isFile()) {
        docId = QStringLiteral("LastAck");
        skipBatchProcessedBefore = askedAgainAfterAFetchCutShort();
    }
    for (int fetch = 0; goOn && fetch < kMaxFetchesPerCycle; ++fetch) {
        TransmitterRun run;
        run.start(docId, QStringLiteral("Null"));
        const bool repeatFetch = docId != QLatin1String("NewAck");
        docId = QStringLiteral("NewAck");
        const FetchResult fetched = waitForAckResponse(run);
        if (fetched.outcome == RunOutcome::MayHaveReached) askForTheBatchAgain();
        if (fetched.end == FetchEnd::Cancelled) {
            showFinished = false;
            break;
        }
        if (fetched.end == FetchEnd::NoReply) {
            // What the transmitter left is no reply of the gateway's service (a web page in its place).
            if (fetched.outcome == RunOutcome::MayHaveReached)
                ignoreFailure("the batch is asked for again", removeFile(replyFilePath()));
            break;
        }
        if (repeatFetch && skipBatchProcessedBefore && replyArchivedAlready(replyFilePath())) {
            ignoreFailure("the next fetch writes its reply over it", removeFile(replyFilePath()));
            ignoreFailure("the next fetch then asks for that batch again and skips it once more",
                          removeFile(ackInProgressPath()));
            continue;
        }
        const AckProcessingResult r = process();
        if (!r.finished || g.gblEFileWaitCancel) {
            showFinished = false;  // a reply that must stay where it is, or the preparer cancelled
            break;
        }
        if (r.records == 0 && !repeatFetch) break;  // nothing new
    }
    windowHost().unload(kAckWaitingWindow);
    if (showFinished) windowHost().showModal(QStringLiteral("frm_eFileGetAcksFailed"));
    g.gblEFileWaitCancel = false;
    // The sheet holds a status page: the clients the processing looked up stay unpicked, so it is
    // never saved over a client's return.
    unpickClient();
    if (processed > 0 && ackHooks().refillClientPickList) ackHooks().refillClientPickList();
}

}  // namespace vesk::efile
