// The e-file command of the main window, and the sending of a return's e-files.
#include "efile/EFileCommand.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "efile/EFileChecks.h"
#include "efile/EFileRecord.h"
#include "efile/EFileSet.h"
#include "efile/ReturnTail.h"
#include "platform/FileCopy.h"
#include "platform/IgnoreFailure.h"
#include "platform/ModuleState.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/WindowHost.h"
#include "printing/PrintJobs.h"
#include "printing/PrintReturn.h"
#include "worksheet/Commands.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/cells/PeriodCells.h"

namespace vesk::efile {

namespace {

const QChar kCommandCR(u'\r');

// When the PDF folder's return PDF was last written; invalid when there is none.
QDateTime returnPdfTime() {
    const QFileInfo pdf(QDir(fixedPaths().pdfFolder).filePath(QLatin1String(printing::kPdfFile)));
    return pdf.isFile() ? pdf.fileTime(QFileDevice::FileModificationTime) : QDateTime();
}

bool& underWay() {
    static bool flag = false;
    return flag;
}
[[maybe_unused]] const bool kEFileCommandResetRegistered = registerStateReset([] { underWay() = false; });

// The end of the command: the flag down, the PST count back to 0 and the focus on the return.
void endCommand(MainView& view) {
    Globals& g = gbl();
    g.gblEFileNow = false;
    g.gblPSTRecordCount = 0;
    view.focusWorkbook();
}

// Writes, sends and prints the main window's return. The waits process events: until the return
// has printed, the window's commands, menus, pick list and return are out of reach, so that what is
// sent, named and printed stays the return the preparer filed.
void sendAndPrint(OpenReturns& returns, MainView& view, const FormsToSend& forms) {
    const SendingScope sending;
    const MainView::HeldCommands held(view);
    book::Workbook& book = returns.main().book();
    // The return as typed is on disk before anything is sent: should the program end before the print
    // (which saves it again, archives it and adds it to the year-to-date), the filed return is not lost.
    if (!saveReturnReporting(returns.main())) {
        MsgBox(QStringLiteral("The return was not saved, so it was not sent.") + kCommandCR + kCommandCR +
                   QStringLiteral("Return has NOT been eFiled!"),
               vbOKOnly + vbExclamation, QStringLiteral("eFile not written"));
        return;
    }
    if (const Status s = WriteSingleSiteEFiles(book, currentPrepFlag(), forms.companions, forms.st1); !s) {
        tellNotWritten(s);
        return;
    }
    const SendAndPrintNote unfinished(book, true);
    // A reply left from an earlier transmission is no receipt: the wait takes only the reply of a
    // transmitter it started itself, so it is not deleted here.
    SendEFiles(book, forms.companions, forms.st1);
    // The return is printed as filed whatever became of the transmissions (gblEFileNow still set).
    const QDateTime pdfBefore = returnPdfTime();
    printing::PrintReturn(returns);
    // The PCL print archives the return's PDF once more, under the same name: only a PDF this print
    // made, never one an earlier print left behind when this one could not begin.
    const QDateTime pdfAfter = returnPdfTime();
    if (gbl().gblPrintMethod != QLatin1String("PDF") && pdfAfter.isValid() && pdfAfter != pdfBefore)
        printing::ArchiveReturnPdf(book);
}

}  // namespace

EFileForm eFileFormOf(CompanionForm form) {
    switch (form) {
    case CompanionForm::ST4: return EFileForm::ST4;
    case CompanionForm::ST8: return EFileForm::ST8;
    case CompanionForm::ST14: return EFileForm::ST14;
    }
    return EFileForm::ST1;
}

SendingScope::SendingScope() { underWay() = true; }
SendingScope::~SendingScope() { underWay() = false; }
bool eFileUnderWay() { return underWay(); }

bool refuseWhileUnderWay() {
    if (!underWay()) return true;
    MsgBox(QStringLiteral("The eFiles of a return are being sent right now. Wait until they have been sent and "
                          "the return has printed.") +
               kCommandCR + kCommandCR + QStringLiteral("Return has NOT been eFiled!"),
           vbOKOnly + vbExclamation, QStringLiteral("eFile Under Way"));
    return false;
}

QList<EFileForm> sendingOrder(const QList<CompanionForm>& companions, bool withST1) {
    QList<EFileForm> forms;
    if (withST1) forms << EFileForm::ST1;
    for (CompanionForm form : companions) forms << eFileFormOf(form);
    return forms;
}

QString workFileOf(EFileForm form) {
    switch (form) {
    case EFileForm::ST1: return stEFilePath();
    case EFileForm::ST4: return companionEFilePath(CompanionForm::ST4);
    case EFileForm::ST8: return companionEFilePath(CompanionForm::ST8);
    case EFileForm::ST14: return companionEFilePath(CompanionForm::ST14);
    }
    return QString();
}

void removeWorkFiles(const QList<CompanionForm>& companions) {
    for (EFileForm form : sendingOrder(companions))
        ignoreFailure("a form not written has no work file", removeFile(workFileOf(form)));
}

SendResult SendEFiles(const book::Workbook& openReturn, const QList<CompanionForm>& companions, bool withST1) {
    SendResult result;
    const PendingName name = pendingNameOf(openReturn);
    for (EFileForm form : sendingOrder(companions, withST1)) {
        const QString formType = formFiles(form).formType;
        const TransmitOutcome outcome = TransmitEFile(name, form);
        if (outcome == TransmitOutcome::Received) {
            result.received << formType;
        } else if (outcome == TransmitOutcome::MayHaveBeenReceived) {
            result.mayHaveBeenReceived << formType;
        } else {
            // A failed wait has removed it already; a transmission that never started has not.
            ignoreFailure("a work file already gone is what this removal wants", removeFile(workFileOf(form)));
            result.failed << formType;
        }
    }
    return result;
}

QString sendAndPrintNotePath() { return QDir(programFolder()).filePath(QStringLiteral("SendAndPrint.txt")); }

namespace {
const QString kSavedFirst = QStringLiteral("saved");
}  // namespace

SendAndPrintNote::SendAndPrintNote(const book::Workbook& openReturn, bool savedFirst) {
    const PendingName name = pendingNameOf(openReturn);
    const QString period = cellText(openReturn, PeriodCells::kLabel).trimmed();
    ignoreFailure("without the note only the word at the next start is lost should the program end before the print",
                  writeFileAtomic(sendAndPrintNotePath(),
                                  (name.clientName + QLatin1Char('\n') + (period.isEmpty() ? name.periodEnd : period) +
                                   QLatin1Char('\n') + (savedFirst ? kSavedFirst : QString()) + QLatin1Char('\n'))
                                      .toUtf8()));
}

SendAndPrintNote::~SendAndPrintNote() {
    ignoreFailure("a note left behind names a finished send once at the next start", removeFile(sendAndPrintNotePath()));
}

void TellUnfinishedSend() {
    QFile file(sendAndPrintNotePath());
    if (!file.open(QIODevice::ReadOnly)) return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    const QString client = lines.value(0), period = lines.value(1);
    // A multi-site return is not saved by its e-file command: the note says which the send was.
    const QString saved = lines.value(2) == kSavedFirst
                              ? QStringLiteral("Its return was saved before it was sent. Pick the client, check the return "
                                               "and print it.")
                              : QStringLiteral("Its return was not saved by eFile Now: pick the client, check the return "
                                               "(what was typed since it was last saved may be missing) and print it.");
    MsgBox(QStringLiteral("The program ended while the return of %1 for %2 was being eFiled: its eFiles were sent (or "
                          "may have been), but the return was not printed, archived or added to the YTD Summary.")
                   .arg(client, period) +
               kCommandCR + kCommandCR + saved +
               QStringLiteral(" Do not eFile it again: run Get Ack's to learn what IDOR received."),
           vbOKOnly + vbExclamation, QStringLiteral("eFile Not Finished"));
    ignoreFailure("the note is read once; left behind, it is told again at the next start",
                  removeFile(sendAndPrintNotePath()));
}

void tellNotWritten(const Status& failure) {
    MsgBox(QStringLiteral("The eFiles of this return could not be written:") + kCommandCR + failure.message() + kCommandCR + kCommandCR +
               QStringLiteral("Return has NOT been eFiled!"),
           vbOKOnly + vbExclamation, QStringLiteral("eFile not written"));
}

Status WriteSingleSiteEFiles(book::Workbook& book, const QVariant& prepFlag, const QList<CompanionForm>& companions,
                             bool withST1) {
    Status s = withST1 ? WriteSingleSiteST1EFile(book, prepFlag) : Status::ok();
    for (CompanionForm form : companions) {
        if (!s) break;
        s = WriteCompanionEFile(form, book, prepFlag);
    }
    if (!s) removeWorkFiles(companions);
    return s;
}

void EFileThisNow(OpenReturns& returns, MainView& view) {
    // A client first: the refusals below name the program's state, which a preparer with no return
    // picked has no use for yet.
    if (!clientCheck(view)) return;
    if (!refuseWhileUnderWay() || !refuseWhileAcknowledgementsWait()) return;
    book::Workbook& book = returns.main().book();
    switch (RunMainWindowEFileChecks(book)) {
    case CheckOutcome::Go: break;
    case CheckOutcome::StoppedOnReturn: view.focusWorkbook(); return;
    case CheckOutcome::Stopped:
    case CheckOutcome::Declined: return;
    }
    book.recalc();
    Globals& g = gbl();
    if (g.gblTypeOfPmt == QLatin1String("Debit")) {
        // Its OK sets the debit amounts and leaves gblEFileNow set; its Cancel clears the flag.
        if (windowHost().showModal(QStringLiteral("frmDebitWithReturn"), view.window()) == -1) g.gblEFileNow = false;
        if (!g.gblEFileNow) {
            view.focusWorkbook();
            return;
        }
    }
    // Each form checked against its own marker once more, right before its e-file is written: a form
    // sent before (pending or accepted) does not go again.
    const FormsToSend forms = formsToSend(book, singleSiteCompanions(book));
    if (const auto r = nothingToSendRefusal(forms, "Return has NOT been re-eFiled!")) {
        MsgBox(r->text, vbOKOnly, r->title);
    } else {
        sendAndPrint(returns, view, forms);
    }
    endCommand(view);
}

}  // namespace vesk::efile
