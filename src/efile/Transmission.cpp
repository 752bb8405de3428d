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

// The pending marker, a copy of the e-file, made before the request goes out and only where no file
// of its name is: it is the send's claim on its return in the data folder, so a second send of the
// return (here, or on another workstation of the data folder) is refused while it stands. It goes only
// when the send is known not to have reached the gateway; otherwise an acknowledgement settles it, or
// the preparer removes it with View Pending.
Status claimReturn(const SendNote& note, bool* claimedAlready) {
    *claimedAlready = false;
    QFile work(note.workFile);
    if (!work.open(QIODevice::ReadOnly)) return Status::error(QStringLiteral("Cannot read %1").arg(note.workFile));
    const QByteArray eFile = work.readAll();
    if (work.error() != QFileDevice::NoError) return Status::error(QStringLiteral("Cannot read %1").arg(note.workFile));
    return writeNewFile(note.marker, eFile, kPrivateFile, claimedAlready);
}

// The state has the return (or may have it): its pending marker stays, then the work file, the reply and
// the note go, in that order. A crash at any point leaves the note beside what is not yet done, and
// FinishInterruptedTransmission does the rest. A marker missing then (a note left by an older version
// of the program) is made from the work file, where no file of its name is.
void keepReceivedEFile(const SendNote& note, const QString& received = QStringLiteral("was received")) {
    if (QFileInfo::exists(note.workFile)) {
        bool claimedAlready = false;
        const Status kept = QFileInfo::exists(note.marker) ? Status::ok() : claimReturn(note, &claimedAlready);
        if (kept || claimedAlready) {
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

// Nothing reached the gateway: the e-file and its claim go, then the note. Should the program end
// before the note goes, the next finish keeps what is left as pending: it cannot know any more.
void dropUnsentEFile(const SendNote& note) {
    ignoreFailure("a work file left behind is written over by the next e-file", removeFile(note.workFile));
    ignoreFailure("a marker left behind is shown pending until View Pending removes it", removeFile(note.marker));
    ignoreFailure("a failed transmitter's reply is no receipt", removeFile(replyFilePath()));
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
    // The connection's own notes that follow a failure never name its cause.
    const auto connectionNote = [](const QString& entry) {
        return entry.isEmpty() || entry.startsWith(QLatin1String("Disconnected from ")) ||
               entry == QLatin1String("Transfer done");
    };
    while (at >= 0 && !endOfRun(lines[at])) --at;  // the last run's end line
    for (--at; at >= 0 && !endOfRun(lines[at]); --at) {
        const QString entry = lines[at].trimmed();
        if (connectionNote(entry)) continue;
        // "File transfer failed!" stands on the line above what failed.
        if (at > 0 && lines[at - 1].trimmed() == QLatin1String("File transfer failed!"))
            return (QStringLiteral("File transfer failed! ") + entry).left(300);
        return entry.left(300);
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
    switch (run.outcome(RunKind::Send)) {
    case RunOutcome::WholeReply:
        FileTransmittedReturn(note);
        return TransmitOutcome::Received;
    case RunOutcome::MayHaveReached:
        windowHost().unload(kWaitingWindow);
        // The e-file went out, or may have: the gateway may have filed the return and its debit. Sending
        // it again could file both twice, so its marker stays pending (the e-file command refuses a return
        // whose marker is pending) until an acknowledgement settles it. The marker was kept before the
        // request went out, so a program ended while this box is up leaves it too.
        MsgBox(QStringLiteral("The %1 return may have been received: it was sent to IDOR, but IDOR's receipt for "
                              "it did not come whole (late, cut off, a server error or no receipt at all).\r\rIt "
                              "is kept as a pending eFile. Run Get Ack's before sending again: sending it again now "
                              "could file the return and its debit twice. If Get Ack's brings no acknowledgement "
                              "for it, View Pending lets you remove it before sending again.")
                   .arg(note.formType),
               vbOKOnly + vbExclamation, QStringLiteral("eFile May Have Been Received"));
        // A reply file left now is no receipt.
        keepReceivedEFile(note, QStringLiteral("may have been received"));
        if (efileHooks().focusOpenReturn) efileHooks().focusOpenReturn();
        return TransmitOutcome::MayHaveBeenReceived;
    case RunOutcome::ReachedNothing: break;
    }
    windowHost().unload(kWaitingWindow);
    transmissionState().failureCause = failureCauseOf(run);
    dropUnsentEFile(note);
    windowHost().showModal(QStringLiteral("frm_eFileTransmitFailed"));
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
    if (!note) {
        ignoreFailure("an unreadable note is looked at again by the next finish", removeFile(transmissionNotePath()));
        return;
    }
    // How the transmitter ended is not known: with its receipt there the state has the return; without
    // it the request may have gone out all the same (a late or cut receipt, a program ended while it
    // told the preparer so), and the marker stays pending until an acknowledgement settles it.
    RunEnd unseen;
    unseen.endSeen = false;
    const bool received = runOutcome(RunKind::Send, unseen) == RunOutcome::WholeReply;
    keepReceivedEFile(*note, received ? QStringLiteral("was received") : QStringLiteral("may have been received"));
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
    bool claimedAlready = false;
    if (const Status claimed = claimReturn(note, &claimedAlready); !claimed) {
        ignoreFailure("a note without its receipt is dropped by the next finish", removeFile(transmissionNotePath()));
        if (claimedAlready)
            MsgBox(QStringLiteral("The %1 return was not sent: it is pending already, as\r%2\r\rIt was eFiled before, "
                                  "or it is being eFiled right now on another workstation. Run Get Ack's to learn what "
                                  "IDOR received.")
                       .arg(formType, note.marker) +
                       QStringLiteral("\r\rReturn has NOT been eFiled again!"),
                   vbOKOnly + vbExclamation, QStringLiteral("eFile Pending"));
        else
            MsgBox(QStringLiteral("The %1 return was not sent: its pending eFile could not be kept in the data folder. %2")
                       .arg(formType, claimed.message()),
                   vbOKOnly + vbExclamation, QStringLiteral("eFile Transmit Failed"));
        return TransmitOutcome::NotStarted;
    }
    TransmitterRun run;
    run.start(QStringLiteral("DocID"), note.workFile);
    return WaitForTransmitResponse(run, note);
}

}  // namespace vesk::efile
