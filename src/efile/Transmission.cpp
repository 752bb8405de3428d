// Sending one e-file: the transmitter, the wait for its receipt and the pending marker.
#include "efile/Transmission.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "efile/EFileCells.h"
#include "efile/TransmitterRun.h"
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

void FileTransmittedReturn(const book::Workbook& openReturn) {
    const TransmissionState& t = transmissionState();
    windowHost().unload(kWaitingWindow);
    windowHost().showModal(QStringLiteral("frm_eFileReceived"));
    ignoreFailure("the receipt is not read", removeFile(replyFilePath()));
    const QString work = workFilePath(t.gblEFileName);
    const QString marker = pendingMarkerName(currentClientName(), cellText(openReturn, ecells::BF206),
                                             cellText(openReturn, PeriodCells::kEnd), t.gblEFileFormType);
    const QString target = gbl().gblDataPath + marker;
    // The work file goes only once its pending copy is there: a return the state has received is
    // never left without a record of it. The same return sent again replaces its older marker.
    if (replaceWithCopy(work, target)) {
        ignoreFailure("a work file left behind is written over by the next e-file", removeFile(work));
    } else {
        MsgBox(QStringLiteral("The %1 return was received, but its pending eFile could not be kept in the data "
                              "folder as\r%2\r\rIts eFile stays in %3 until you move it there yourself.")
                   .arg(t.gblEFileFormType, target, work),
               vbOKOnly + vbExclamation, QStringLiteral("Pending eFile Not Kept"));
    }
    if (efileHooks().focusOpenReturn) efileHooks().focusOpenReturn();
}

TransmitOutcome WaitForTransmitResponse(TransmitterRun& run, const book::Workbook& openReturn) {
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
        FileTransmittedReturn(openReturn);
        return TransmitOutcome::Received;
    }
    windowHost().unload(kWaitingWindow);
    windowHost().showModal(QStringLiteral("frm_eFileTransmitFailed"));
    ignoreFailure("a work file left behind is written over by the next e-file",
                  removeFile(workFilePath(transmissionState().gblEFileName)));
    ignoreFailure("the receipt is not read", removeFile(replyFilePath()));
    return TransmitOutcome::Failed;
}

}  // namespace

TransmissionState& transmissionState() {
    static TransmissionState state;
    return state;
}

namespace {
[[maybe_unused]] const bool kResetRegistered = registerStateReset([] { transmissionState() = TransmissionState(); });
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

QString markerClientName(const QString& clientName) {
    static const QString kUnfit = QStringLiteral("/\\:*?\"<>|");
    QString name = clientName;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || kUnfit.contains(c)) c = QLatin1Char(' ');
    return name;
}

QString pendingMarkerName(const QString& clientName, const QString& ibt, const QString& periodEnd,
                          const QString& formType) {
    return markerClientName(clientName) + QLatin1Char(' ') + markerClientName(ibt) + QLatin1Char(' ') +
           markerClientName(periodEnd) + QLatin1Char(' ') + formType + QStringLiteral(".efr");
}

bool isFitFileName(const QString& name) {
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           markerClientName(name) == name;
}

TransmitOutcome TransmitEFile(const book::Workbook& openReturn, EFileForm form) {
    if (runningTransmitter()) {
        MsgBox(QStringLiteral("Another transmission to IDOR is still under way. The %1 return was not sent.")
                   .arg(formFiles(form).formType),
               vbOKOnly + vbExclamation, QStringLiteral("eFile Transmit Failed"));
        return TransmitOutcome::NotStarted;
    }
    TransmissionState& t = transmissionState();
    const EFileFormFiles files = formFiles(form);
    t.gblEFileFormType = files.formType;
    t.gblEFileName = files.fileName;
    TransmitterRun run;
    run.start(QStringLiteral("DocID"), workFilePath(files.fileName));
    return WaitForTransmitResponse(run, openReturn);
}

}  // namespace vesk::efile
