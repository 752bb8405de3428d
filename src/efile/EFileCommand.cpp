// The e-file command of the main window.
#include "efile/EFileCommand.h"

#include <QFile>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "efile/EFileChecks.h"
#include "efile/EFileSet.h"
#include "efile/ReturnTail.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "worksheet/Commands.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

namespace vesk::efile {

namespace {

QStringList eFilePaths(const QList<CompanionForm>& companions) {
    QStringList paths{stEFilePath()};
    for (CompanionForm form : companions) paths << companionEFilePath(form);
    return paths;
}

// The end of the command: the flag down, the PST count back to 0 and the focus on the return.
void endCommand(MainView& view) {
    Globals& g = gbl();
    g.gblEFileNow = false;
    g.gblPSTRecordCount = 0;
    view.focusWorkbook();
}

// Sends the written e-files one after the other and prints the return as filed.
void sendAndPrint(OpenReturns&, const QList<CompanionForm>&) {
    MsgBox(QStringLiteral("The eFiles of this return are written, but sending them to the state is not yet "
                          "available in this version.") +
               QLatin1Char('\r') + QLatin1Char('\r') + QStringLiteral("Return has NOT been eFiled!"),
           vbOKOnly + vbInformation, QStringLiteral("eFile not sent"));
}

}  // namespace

Status WriteSingleSiteEFiles(book::Workbook& book, const QVariant& prepFlag, const QList<CompanionForm>& companions) {
    Status s = WriteSingleSiteST1EFile(book, prepFlag);
    for (CompanionForm form : companions) {
        if (!s) break;
        s = WriteCompanionEFile(form, book, prepFlag);
    }
    if (!s)
        for (const QString& path : eFilePaths(companions)) QFile::remove(path);
    return s;
}

void EFileThisNow(OpenReturns& returns, MainView& view) {
    if (!clientCheck(view)) return;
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
    const QList<CompanionForm> companions = singleSiteCompanions(book);
    if (const Status s = WriteSingleSiteEFiles(book, currentPrepFlag(), companions); !s) {
        MsgBox(QStringLiteral("The eFiles of this return could not be written:") + QLatin1Char('\r') + s.message() +
                   QLatin1Char('\r') + QLatin1Char('\r') + QStringLiteral("Return has NOT been eFiled!"),
               vbOKOnly + vbExclamation, QStringLiteral("eFile not written"));
        endCommand(view);
        return;
    }
    sendAndPrint(returns, companions);
    endCommand(view);
}

}  // namespace vesk::efile
