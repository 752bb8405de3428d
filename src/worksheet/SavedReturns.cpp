// Saved returns and the save questions.
#include "worksheet/SavedReturns.h"

#include <QFileInfo>

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"
#include "worksheet/ReturnCells.h"
#include "platform/IgnoreFailure.h"
#include "core/Databases.h"

namespace vesk {

QString savedReturnPath(const QString& clientName) {
    QString name = clientName;
    CleanFileName(name);
    return gbl().gblDataPath + name + QStringLiteral(".CU");
}

bool returnHasChanges(MainView& view) { return view.returnBook().modified() || gbl().gblReturnModified; }

void markReturnUnchanged(book::Workbook& book) {
    book.setModified(false);
    gbl().gblReturnModified = false;
}

namespace {

// The picked client's name as the client table holds it now; empty when the row is gone.
QString pickedClientName(bool* gone) {
    *gone = false;
    const ClientHandles h = clientHandles();
    try {
        const QString name = h.rsClient->value(QStringLiteral("ClientName")).toString();
        // The row was read when it was picked: another workstation may have deleted it since.
        auto check = h.dbClients->openDynaset(QStringLiteral("SELECT ClientName FROM Client WHERE ClientName = ?"), {name});
        if (check->eof()) *gone = true;
        return name;
    } catch (const dao::DaoError&) {
        *gone = true;
        return {};
    }
}

}  // namespace

SaveOutcome SaveReturn(MainView& view, QString* error) {
    if (gbl().gblMultiLocFlag != 0 || !clientIsPicked()) return SaveOutcome::NothingToSave;
    bool gone = false;
    const QString name = pickedClientName(&gone);
    if (gone) {
        unpickClient();
        return SaveOutcome::ClientGone;
    }
    const QString path = savedReturnPath(name);
    // The cleaned name holds no separator, so the file stays in the data folder.
    if (!isInsideFolder(gbl().gblDataPath, path)) {
        if (error) *error = QStringLiteral("The file name leaves the data folder.");
        return SaveOutcome::Failed;
    }
    const Status s = view.returnBook().write(path);
    if (!s) {
        if (error) *error = s.message();
        return SaveOutcome::Failed;
    }
    markReturnUnchanged(view.returnBook());
    return SaveOutcome::Saved;
}

namespace {
void reportNotSaved() {
    MsgBox(QStringLiteral("Return was NOT Saved. Check your disk space. If on a network, check rights."), vbOKOnly,
           QStringLiteral("File Not Saved"));
}
void reportClientGone() {
    MsgBox(QStringLiteral("Client no longer available!\r\rReturn was NOT Saved."), vbOKOnly,
           QStringLiteral("File Not Saved"));
}
}  // namespace

bool saveReturnReporting(MainView& view) {
    switch (SaveReturn(view)) {
    case SaveOutcome::Saved:
    case SaveOutcome::NothingToSave:
        return true;
    case SaveOutcome::ClientGone:
        reportClientGone();
        return false;
    case SaveOutcome::Failed:
        reportNotSaved();
        return false;
    }
    return false;
}

void saveCommand(MainView& view) {
    switch (SaveReturn(view)) {
    case SaveOutcome::Saved:
        MsgBox(QStringLiteral("Return was sucessfully saved.\r\rNote: Printing saves, adds to YTD Summary,\r"
                              "and archives the Return automatically."));
        break;
    case SaveOutcome::NothingToSave:
        break;
    case SaveOutcome::ClientGone:
        reportClientGone();
        break;
    case SaveOutcome::Failed:
        reportNotSaved();
        break;
    }
}

int AskSaveChanges(MainView& view) {
    const int answer = MsgBox(QStringLiteral("Return was changed. Click Yes to save, No to lose your changes."),
                              vbYesNoCancel, QStringLiteral("Save or Lose Changes"));
    if (answer == vbYes) saveReturnReporting(view);
    return answer;
}

void saveQuestion(MainView& view) {
    if (!returnHasChanges(view)) return;
    if (MsgBox(QStringLiteral("Changes were not saved. Do you want to save your changes?"), vbYesNo + vbQuestion) == vbYes)
        saveReturnReporting(view);
}

bool settleUnsavedChanges(MainView& view) {
    if (!returnHasChanges(view)) return true;
    // With nothing that could be saved (no client, a multi-site return) there is nothing to ask.
    if (gbl().gblMultiLocFlag != 0 || !clientIsPicked()) return true;
    const int answer = MsgBox(QStringLiteral("Return was changed. Click Yes to save, No to lose your changes."),
                              vbYesNoCancel, QStringLiteral("Save or Lose Changes"));
    if (answer == vbCancel) return false;
    if (answer == vbYes) return saveReturnReporting(view);
    return true;
}

void OpenSavedReturn(MainView& view) {
    Globals& g = gbl();
    if (!settleUnsavedChanges(view)) return;
    FileOpenRequest req;
    req.initialFolder = g.gblDataPath;
    req.filter = QStringLiteral("Current Sales Tax Returns (*.CU)|*.CU");
    req.mustExist = true;
    const QString path = ShowFileOpen(req);
    if (path.isEmpty() || !path.endsWith(QLatin1String("CU"))) return;

    book::Workbook& wb = view.returnBook();
    const Status s = wb.read(path);  // a file that cannot be read leaves the open return as it was
    if (!s) {
        MsgBox(QStringLiteral("This return cannot be opened: the file is damaged or is not a saved return.\r\r") +
                   QFileInfo(path).fileName(),
               vbOKOnly + vbExclamation, QStringLiteral("File Not Opened"));
        return;
    }
    wb.setActiveCell(TotReceipts.row, TotReceipts.col);
    g.gblMultiLocFlag = 0;  // a saved return is a single-site client's

    const ClientHandles h = clientHandles();
    bool found = false;
    bool readable = true;
    try {
        found = h.rsClient && FindClient(*h.rsClient, cellText(wb, ClientHeaderCells::ClientName));
    } catch (const dao::DaoError& e) {
        ReportDataFileProblem(QStringLiteral("The return's client could not be looked up."), e);
        readable = false;
    }
    if (!found) {
        if (readable) MsgBox(QStringLiteral("Client no longer available!"));
        unpickClient();
    } else {
        const dao::Recordset& rs = *h.rsClient;
        auto text = [&](const char* f) { return NzValue(rs.value(QString::fromLatin1(f)), QString()).toString(); };
        auto flag = [&](const char* f) { return Byte(NzValue(rs.value(QString::fromLatin1(f)), 0).toInt()); };
        g.gblST14Default = flag("ST14Default");
        g.gblST4Flag = flag("ST4Flag");
        g.gblST8Default = flag("ST8Default");
        g.gblFilingType = text("FilingType");
        const QString pmt = text("TypeOfPmt");
        if (pmt == QLatin1String("Debit") || pmt == QLatin1String("EFT") || pmt == QLatin1String("Check"))
            g.gblTypeOfPmt = pmt;
        g.gblTaxPayerSigner = text("TaxPayerSigner");
        QByteArray key;
        ignoreFailure<dao::DaoError>("without the folder's key a protected signature code reads as empty; the open goes on",
                                     [&] { key = DataFolderKey(*h.dbClients); });
        g.gblEFileSignCode = UnprotectSignCode(key, rs.value(QStringLiteral("eFileSignCode"))).text;
        g.gblDueDateText = cellText(wb, PeriodCells::kDueDate);
        g.gblBankRoutingNum = text("BankRoutingNum");
        g.gblBankAcctNum = text("BankAcctNum");
        g.gblBankAcctName = text("BankAcctName");
        g.gblBankAcctType = text("BankAcctType");
    }
    g.gblReturnJustLoaded = false;
    g.gblSheetRow = TotReceipts.row;
    g.gblSheetCol = TotReceipts.col;
    view.focusWorkbook();
    markReturnUnchanged(wb);
}

void newCommand(MainView& view, bool ask) {
    if (ask) saveQuestion(view);
    view.focusPickList();
}

}  // namespace vesk
