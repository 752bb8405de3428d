// The e-file command of the ST-2 home window.
#include "efile/EFileST2Command.h"

#include "book/Workbook.h"
#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "efile/EFileChecks.h"
#include "efile/EFileCommand.h"
#include "efile/EFileSet.h"
#include "efile/ReturnTail.h"
#include "efile/ST1EFile.h"
#include "platform/MsgBox.h"
#include "platform/WindowHost.h"
#include "printing/PrintReturn.h"
#include "worksheet/OpenReturn.h"

namespace vesk::efile {

namespace {

// The order of the calls is the order of the lines in STeFile.TXT: the file header starts the file
// afresh and each later writer appends to it. The first failure returns at once and leaves the
// file half written; WriteMultiSiteEFiles then has it removed.
Status writeMultiSiteST1EFile(book::Workbook& home, const QVariant& prepFlag, dao::Recordset* sites) {
    if (!sites) return Status::error(QStringLiteral("The sites of the client are not open."));
    if (Status s = WriteST1FileHeader(home); !s) return s;
    if (Status s = WriteST1ReturnHeader(home); !s) return s;
    if (Status s = WriteST1ReturnRecord(home, prepFlag); !s) return s;
    if (Status s = WriteST1BRecord(home); !s) return s;
    if (Status s = WriteST2SiteRecords(home, *sites); !s) return s;
    // WriteST2PSTRecords adds to this count and does not set it to zero itself. A run that failed
    // before its transmission trailer can leave a number behind, which would be added to this
    // return's count.
    gbl().gblPSTRecordCount = 0;
    if (Status s = WriteST2PSTRecords(home); !s) return s;
    if (debitRecordDue())
        if (Status s = WriteST1DebitRecord(home); !s) return s;
    if (Status s = WriteST1TransmissionTrailer(home); !s) return s;
    // Has to come last, because it counts the lines already in the file.
    return WriteST1FileTrailer();
}

}  // namespace

Status WriteMultiSiteEFiles(book::Workbook& home, const QVariant& prepFlag, dao::Recordset* sites,
                            dao::Recordset* st4Sites, const QList<CompanionForm>& companions, bool withST1) {
    // Without the ST-1 the status starts as ok, so the companions are still written and `sites`
    // may be null.
    Status s = withST1 ? writeMultiSiteST1EFile(home, prepFlag, sites) : Status::ok();
    for (CompanionForm form : companions) {
        // Tested before each form, so a failed ST-1 also keeps the first companion from being
        // written.
        if (!s) break;
        s = WriteCompanionEFile(form, home, prepFlag, st4Sites);
    }
    if (!s) removeWorkFiles(companions);
    return s;
}

void EFileST2Return(OpenReturns& returns, ST2HomeView& view) {
    // Both calls return true when the command may go on, although their names suggest the
    // opposite. The second is not asked once the first has stopped the command.
    if (!refuseWhileUnderWay() || !refuseWhileAcknowledgementsWait()) return;
    book::Workbook& home = returns.st2Home().book();
    switch (RunHomeWindowEFileChecks(home)) {
    case CheckOutcome::Go: break;
    case CheckOutcome::StoppedOnReturn: view.focusWorkbook(); return;
    case CheckOutcome::Stopped:
    case CheckOutcome::Declined: return;
    }
    Globals& g = gbl();
    if (g.gblTypeOfPmt == QLatin1String("Debit")) {
        // Its OK sets the debit amounts and leaves gblEFileNow set; its Cancel clears the flag.
        if (windowHost().showModal(QStringLiteral("frmDebitWithReturn"), view.window()) == -1) g.gblEFileNow = false;
        if (!g.gblEFileNow) {
            view.focusWorkbook();
            return;
        }
    }
    // Each form checked against its own marker once more: a form sent before does not go again.
    const FormsToSend forms = formsToSend(home, multiSiteCompanions(home));
    if (const auto r = nothingToSendRefusal(forms, "Return has NOT been eFiled!")) {
        MsgBox(r->text, vbOKOnly, r->title);
        g.gblEFileNow = false;
        view.focusWorkbook();
        return;
    }
    // Lives until the command returns, so it spans writing, sending and printing, and also ends on
    // the failure return below.
    const SendingScope sending;
    if (const Status s = WriteMultiSiteEFiles(home, currentPrepFlag(), rsClientSites(), rsST4Sites(), forms.companions,
                                              forms.st1);
        !s) {
        tellNotWritten(s);
        g.gblEFileNow = false;
        view.focusWorkbook();
        return;
    }
    // The home window's commands wait while its e-files are sent; an old reply is left alone.
    view.setSending(true);
    {
        // The inner block ends this object's life after the printing and before the window's
        // commands come back.
        const SendAndPrintNote unfinished(home, false);
        SendEFiles(home, forms.companions, forms.st1);
        printing::PrintReturn(returns);
    }
    view.setSending(false);
    g.gblEFileNow = false;
    view.focusWorkbook();
}

}  // namespace vesk::efile
