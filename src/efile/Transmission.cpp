// Sending one e-file: the transmitter, the wait for its receipt and the pending marker.
#include "efile/Transmission.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "efile/EFileCells.h"
#include "efile/TransmitterRun.h"
#include "platform/AnsiText.h"
#include "platform/FileCopy.h"
#include "platform/ModuleState.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "worksheet/MainView.h"
#include "platform/IgnoreFailure.h"

namespace vesk::efile {

namespace {

const QString kWaitingWindow = QStringLiteral("frm_eFileWaiting");

// The form's e-file in the work folder, whatever the case of its name.
QString workFilePath(const QString& fileName) {
    const QString folder = fixedPaths().eFileWorkFolder;
    const QString found = findFileNoCase(folder, fileName);
    return found.isEmpty() ? QDir(folder).filePath(fileName) : found;
}

QString currentClientName() {
    const dao::Recordset* rs = clientHandles().rsClient;
    if (rs && rs->hasCurrent()) return rs->value(QStringLiteral("ClientName")).toString();
    return gbl().gblClientName;
}

void setBusy(bool busy) {
    if (efileHooks().setBusyPointer) efileHooks().setBusyPointer(busy);
}

// What a transmission under way must finish should the program end before it has: written before
// the transmitter starts, removed once the receipt has been dealt with.
struct SendNote {
    QString marker;    // the pending marker to keep in the data folder, a full path
    QString workFile;  // the e-file sent
    QString formType;
};

Status writeSendNote(const SendNote& note) {
    return writeFileAtomic(transmissionNotePath(),
                           (note.marker + QLatin1Char('\n') + note.workFile + QLatin1Char('\n') + note.formType +
                            QLatin1Char('\n'))
                               .toUtf8());
}

std::optional<SendNote> readSendNote() {
    QFile file(transmissionNotePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 3 || lines[0].isEmpty() || lines[1].isEmpty()) return std::nullopt;
    return SendNote{lines[0], lines[1], lines[2]};
}

// The state has the return (or may have it): its e-file becomes the pending marker, then the work
// file, the receipt and the note go, in that order. A crash at any point leaves the note beside what
// is not yet done, and FinishInterruptedTransmission does the rest. A work file already gone was kept
// before.
void keepReceivedEFile(const SendNote& note, const QString& received = QStringLiteral("was received")) {
    if (QFileInfo::exists(note.workFile)) {
        // The same return sent again replaces its older marker.
        if (replaceWithCopy(note.workFile, note.marker, kPrivateFile)) {
            ignoreFailure("a work file left behind is written over by the next e-file", removeFile(note.workFile));
        } else {
            MsgBox(QStringLiteral("The %1 return %2, but its pending eFile could not be kept in the data "
                                  "folder as\r%3\r\rIts eFile stays in %4 until you move it there yourself.")
                       .arg(note.formType, received, note.marker, note.workFile),
                   vbOKOnly + vbExclamation, QStringLiteral("Pending eFile Not Kept"));
        }
    }
    ignoreFailure("the receipt is not read; the note below tells it from an acknowledgement reply",
                  removeFile(replyFilePath()));
    ignoreFailure("a note without its receipt is dropped by the next finish", removeFile(transmissionNotePath()));
}

void FileTransmittedReturn(const SendNote& note) {
    windowHost().unload(kWaitingWindow);
    windowHost().showModal(QStringLiteral("frm_eFileReceived"));
    keepReceivedEFile(note);
    if (efileHooks().focusOpenReturn) efileHooks().focusOpenReturn();
}

// The last entry of the transmitter's last run in its log CarrowindLog.txt (each run's entries end with
// its end-of-log line): what it did last before it ended, its failure when it failed.
QString lastTransmitterLogEntry() {
    QFile log(QDir(programFolder()).filePath(QStringLiteral("CarrowindLog.txt")));
    if (!log.open(QIODevice::ReadOnly)) return {};
    constexpr qint64 kTail = 8192;  // a run's last lines are near the end, however long the log
    if (log.size() > kTail) log.seek(log.size() - kTail);
    const QStringList lines = fromAnsi(log.readAll()).split(QStringLiteral("\r\n"));
    int at = int(lines.size()) - 1;
    const auto endOfRun = [](const QString& line) {
        return line.startsWith(QLatin1String("*****")) && line.contains(QLatin1String("END OF LOG"));
    };
    while (at >= 0 && !endOfRun(lines[at])) --at;  // the last run's end line
    for (--at; at >= 0 && !endOfRun(lines[at]); --at) {
        const QString entry = lines[at].trimmed();
        if (!entry.isEmpty()) return entry.left(300);
    }
    return {};
}

// Why a run gave no receipt, when the program can tell: a transmitter that could not be started, or
// one that ended by itself on a failure (it names it in its log). A run ended at the wait's limit
// has no cause of its own to show.
QString failureCauseOf(TransmitterRun& run) {
    if (!run.started())
        return QStringLiteral("The transmitter Carrowind could not be started: %1.")
            .arg(run.startError().isEmpty() ? QStringLiteral("it is missing from the program folder") : run.startError());
    // Its own failure statuses are above 0; one that crashed (-1) may have logged nothing of this run.
    if (run.wasStopped() || run.exitCode() <= 0) return {};
    QString entry = lastTransmitterLogEntry();
    if (entry.isEmpty()) return {};
    if (!entry.endsWith(QLatin1Char('.')) && !entry.endsWith(QLatin1Char('!'))) entry += QLatin1Char('.');
    return QStringLiteral("The transmitter Carrowind stopped: %1 Its log, CarrowindLog.txt in the program folder, "
                          "tells more.")
        .arg(entry);
}

TransmitOutcome WaitForTransmitResponse(TransmitterRun& run, const SendNote& note) {
    setBusy(true);
    windowHost().showModeless(kWaitingWindow);
    for (int k = 1; k <= kWaitSteps; ++k) {
        run.step();
        setWindowControlText(kWaitingWindow, QStringLiteral("Seconds"), QString::number(2 * k));
        if (run.ended()) break;
    }
    // A transmitter still at work after 20 seconds is ended: its late reply can never be taken for
    // the receipt of the next form.
    run.stop();
    setBusy(false);
    if (run.hasReply()) {
        FileTransmittedReturn(note);
        return TransmitOutcome::Received;
    }
    windowHost().unload(kWaitingWindow);
    if (!run.reachedNothing()) {
        // The e-file went out, or may have: the gateway may have filed the return and its debit. Sending
        // it again could file both twice, so it is kept pending (the e-file command refuses a return
        // whose marker is pending) until an acknowledgement settles it.
        MsgBox(QStringLiteral("The %1 return may have been received: it was sent to IDOR, but its receipt did not "
                              "come whole (late or cut off).\r\rIt is kept as a pending eFile. Run Get Ack's "
                              "before sending again: sending it again now could file the return and its debit "
                              "twice. If Get Ack's brings no acknowledgement for it, View Pending lets you remove "
                              "it before sending again.")
                   .arg(note.formType),
               vbOKOnly + vbExclamation, QStringLiteral("eFile May Have Been Received"));
        // The transmitter leaves Response.ack only with its receipt: a file there now is no one's.
        keepReceivedEFile(note, QStringLiteral("may have been received"));
        if (efileHooks().focusOpenReturn) efileHooks().focusOpenReturn();
        return TransmitOutcome::MayHaveBeenReceived;
    }
    transmissionState().failureCause = failureCauseOf(run);
    windowHost().showModal(QStringLiteral("frm_eFileTransmitFailed"));
    ignoreFailure("a work file left behind is written over by the next e-file", removeFile(note.workFile));
    ignoreFailure("a failed transmitter's reply is no receipt", removeFile(replyFilePath()));
    ignoreFailure("a note without its receipt is dropped by the next finish", removeFile(transmissionNotePath()));
    return TransmitOutcome::Failed;
}

}  // namespace

TransmissionState& transmissionState() {
    static TransmissionState state;
    return state;
}

namespace {
[[maybe_unused]] const bool kTransmissionResetRegistered = registerStateReset([] { transmissionState() = TransmissionState(); });
}  // namespace

EFileFormFiles formFiles(EFileForm form) {
    switch (form) {
    case EFileForm::ST1: return {QStringLiteral("ST-1"), QStringLiteral("STeFile.TXT")};
    case EFileForm::ST4: return {QStringLiteral("ST-4"), QStringLiteral("ST4eFile.TXT")};
    case EFileForm::ST8: return {QStringLiteral("ST-8"), QStringLiteral("ST8eFile.TXT")};
    case EFileForm::ST14: return {QStringLiteral("ST-14"), QStringLiteral("ST14eFile.TXT")};
    }
    return {};
}

QString transmissionNotePath() { return QDir(programFolder()).filePath(QStringLiteral("Transmitting.txt")); }

void FinishInterruptedTransmission() {
    // A transmitter still at work (the program's end did not end it) may yet leave its receipt: the
    // note stays until it has ended.
    if (transmitterAtWork() || !QFileInfo::exists(transmissionNotePath())) return;
    const std::optional<SendNote> note = readSendNote();
    if (note && QFileInfo(replyFilePath()).isFile()) {
        // The transmitter left its receipt: the state has the return.
        keepReceivedEFile(*note);
        return;
    }
    // No receipt came (or it was dealt with already): nothing was filed that is not kept.
    ignoreFailure("a note left behind is looked at again by the next finish", removeFile(transmissionNotePath()));
}

bool refuseWhileAcknowledgementsWait() {
    FinishInterruptedTransmission();
    if (runningTransmitter()) return true;
    if (transmitterAtWork()) {
        // Started before the program last ended: its reply file is not this program's to touch yet.
        MsgBox(QStringLiteral("A transmission to IDOR started before the program last ended is still under way. "
                              "Wait until it has finished, then eFile this return again.") +
                   QStringLiteral("\r\rReturn has NOT been eFiled!"),
               vbOKOnly + vbExclamation, QStringLiteral("eFile Transmit Failed"));
        return false;
    }
    if (!QFileInfo(replyFilePath()).isFile()) return true;
    MsgBox(QStringLiteral("Acknowledgments fetched from IDOR earlier have not been processed yet. Sending an eFile "
                          "now would lose them: choose Get Ack's first, then eFile this return again.") +
               QStringLiteral("\r\rReturn has NOT been eFiled!"),
           vbOKOnly + vbExclamation, QStringLiteral("Acknowledgments Waiting"));
    return false;
}

PendingName pendingNameOf(const book::Workbook& openReturn) {
    return {currentClientName(), cellText(openReturn, ecells::BF206), cellText(openReturn, PeriodCells::kEnd)};
}

TransmitOutcome TransmitEFile(const book::Workbook& openReturn, EFileForm form) {
    return TransmitEFile(pendingNameOf(openReturn), form);
}

TransmitOutcome TransmitEFile(const PendingName& name, EFileForm form) {
    const QString formType = formFiles(form).formType;
    if (runningTransmitter()) {
        MsgBox(QStringLiteral("Another transmission to IDOR is still under way. The %1 return was not sent.")
                   .arg(formType),
               vbOKOnly + vbExclamation, QStringLiteral("eFile Transmit Failed"));
        return TransmitOutcome::NotStarted;
    }
    // The transmitter removes any earlier reply: an acknowledgement reply still to be processed
    // stays where it is.
    if (!refuseWhileAcknowledgementsWait()) return TransmitOutcome::NotStarted;
    TransmissionState& t = transmissionState();
    const EFileFormFiles files = formFiles(form);
    t.gblEFileFormType = files.formType;
    t.gblEFileName = files.fileName;
    const SendNote note{gbl().gblDataPath + pendingMarkerName(name.clientName, name.ibt, name.periodEnd, files.formType),
                        workFilePath(files.fileName), files.formType};
    if (const Status written = writeSendNote(note); !written) {
        MsgBox(QStringLiteral("The %1 return was not sent: %2").arg(formType, written.message()),
               vbOKOnly + vbExclamation, QStringLiteral("eFile Transmit Failed"));
        return TransmitOutcome::NotStarted;
    }
    TransmitterRun run;
    run.start(QStringLiteral("DocID"), note.workFile);
    return WaitForTransmitResponse(run, note);
}

}  // namespace vesk::efile
