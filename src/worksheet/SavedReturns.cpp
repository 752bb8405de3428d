// Saved returns and the save questions.
#include "worksheet/SavedReturns.h"

#include <QDir>
#include <QFileInfo>

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "clients/ClientSave.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Database.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/FileDialog.h"
#include "platform/MsgBox.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ReturnCells.h"
#include "platform/IgnoreFailure.h"
#include "core/Databases.h"

namespace vesk {

bool returnHasChanges(const OpenReturn& main) { return main.book().modified() || gbl().gblReturnModified; }

void markReturnUnchanged(book::Workbook& book) {
    book.setModified(false);
    gbl().gblReturnModified = false;
}

namespace {

// The picked client's name as the client table holds it now; empty when the row is gone, or when another
// workstation holds the database (`inUse`: the client is there, it cannot be told now).
QString pickedClientName(bool* gone, bool* inUse = nullptr) {
    *gone = false;
    const ClientHandles h = clientHandles();
    try {
        const QString name = h.rsClient->value(QStringLiteral("ClientName")).toString();
        // The row was read when it was picked: another workstation may have deleted it since.
        auto check = h.dbClients->openDynaset(QStringLiteral("SELECT ClientName FROM Client WHERE ClientName = ?"), {name});
        if (check->eof()) *gone = true;
        return name;
    } catch (const dao::DaoError& e) {
        if (inUse && dao::isInUse(e)) *inUse = true;
        else *gone = true;
        return {};
    }
}

// A saved return file as a save would find it: whose return it holds and of which period.
struct SavedFile {
    bool read = false;
    QString client, period;
};

SavedFile readSavedFile(const QString& path) {
    SavedFile file;
    if (!QFileInfo(path).isFile()) return file;
    book::Workbook saved;
    if (!saved.read(path)) return file;
    file.read = true;
    file.client = cellText(saved, ClientHeaderCells::ClientName);
    file.period = cellText(saved, PeriodCells::kLabel).trimmed();
    return file;
}

// `holder` when it names a client of the database other than `name`: the file is that client's.
QString otherClient(const QString& holder, const QString& name) {
    if (holder.isEmpty() || holder == name) return {};
    const ClientHandles h = clientHandles();
    if (!h.dbClients) return holder;  // it cannot be told whether that client is still there: its return is kept
    try {
        // The table's own comparison of names: a holder the table takes for `name` is this client.
        auto rs = h.dbClients->openDynaset(
            QStringLiteral("SELECT ClientName FROM Client WHERE ClientName = ? AND ClientName <> ?"), {holder, name});
        return rs->eof() ? QString() : holder;
    } catch (const dao::DaoError&) {
        return holder;  // it cannot be told whether that client is still there: its return is kept
    }
}

QString sharedFileAdvice(const QString& path, const QString& name, const QString& other) {
    return QStringLiteral("The saved return file \"%1\" holds the return of the client \"%2\", whose name gives the same "
                          "file name as \"%3\".\r\rTo keep the returns of both, give one of them a name of its own: set it up "
                          "again in Client Setup under another name, then delete its old entry.")
        .arg(QFileInfo(path).fileName(), other, name);
}

// Asks before a save replaces the client's saved return that another workstation saved after this
// return was loaded here; true: replace it.
bool replaceChangedFile(const QString& name, const SavedFile& other) {
    const QString holds = other.read && !other.period.isEmpty()
                              ? QStringLiteral(" It now holds the return for %1.").arg(other.period)
                              : QString();
    return MsgBox(QStringLiteral("The saved return of %1 was saved again on another workstation after this return was "
                                 "loaded here.%2\r\rClick Yes to replace it with this return, No to keep the other "
                                 "one (this return is then not saved).")
                      .arg(name, holds),
                  vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Saved Return Changed")) == vbYes;
}

// True when `saved` holds the return of a period other than `openPeriod`.
bool anotherPeriodsReturn(const SavedFile& saved, const QString& openPeriod) {
    return saved.read && !saved.period.isEmpty() && saved.period != openPeriod;
}

QString periodName(const QString& period) { return period.isEmpty() ? QStringLiteral("no period") : period; }

// Asks before a save replaces the client's saved return of another period; true: replace it.
bool replaceOtherPeriod(const QString& name, const QString& savedPeriod, const QString& openPeriod) {
    return MsgBox(QStringLiteral("The saved return of %1 is the return for %2. Saving now replaces it with this "
                                 "return for %3.\r\rClick Yes to replace the return for %2, No to keep it (this "
                                 "return is then not saved).")
                      .arg(name, savedPeriod, periodName(openPeriod)),
                  vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("Replace Saved Return?")) == vbYes;
}

}  // namespace

QString clientSharingSavedReturn(const QString& clientName) {
    return otherClient(readSavedFile(clients::savedReturnPath(clientName)).client, clientName);
}

void tellSharedSavedReturn(const QString& clientName, const QString& other) {
    MsgBox(QStringLiteral("Returns of \"%1\" cannot be saved.\r\r").arg(clientName) +
               sharedFileAdvice(clients::savedReturnPath(clientName), clientName, other),
           vbOKOnly + vbExclamation, QStringLiteral("Shared Saved Return File"));
}

SaveOutcome SaveReturn(OpenReturn& main, QString* error, bool periodAgreed) {
    if (main.kind() != OpenReturn::Kind::SingleSite || gbl().gblMultiLocFlag != 0 || !clientIsPicked())
        return SaveOutcome::NothingToSave;
    bool gone = false;
    bool inUse = false;
    const QString name = pickedClientName(&gone, &inUse);
    if (inUse) {
        // A lock of another workstation is no deleted client: the client stays picked, the save can be tried again.
        if (error) *error = QString::fromLatin1(dao::kInUseText);
        return SaveOutcome::Failed;
    }
    if (gone) {
        unpickClient();
        return SaveOutcome::ClientGone;
    }
    const QString path = clients::savedReturnPath(name);
    // The cleaned name holds no separator, so the file stays in the data folder.
    if (!isInsideFolder(gbl().gblDataPath, path)) {
        if (error) *error = QStringLiteral("The file name leaves the data folder.");
        return SaveOutcome::Failed;
    }
    // Never over the return of another client whose name gives the same file.
    const SavedFile savedHere = readSavedFile(path);
    if (const QString other = otherClient(savedHere.client, name); !other.isEmpty()) {
        if (error) *error = sharedFileAdvice(path, name, other);
        return SaveOutcome::AnotherClientsFile;
    }
    // A link planted under the file's name is never written through, nor replaced without a word.
    if (const Status own = refuseUnlessOwnFile(path, false); !own) {
        if (error) *error = own.message();
        return SaveOutcome::NotOwnFile;
    }
    // Another workstation on the same data folder may have saved this client's return since it was
    // loaded here: it is replaced only when the preparer says so.
    const OpenReturn::SeenFile& seen = main.savedFileSeen();
    if (const FileIdentity onDisk = fileIdentity(path);
        QDir::cleanPath(seen.path) == QDir::cleanPath(path) && onDisk.exists && !(onDisk == seen.identity)) {
        if (!replaceChangedFile(name, savedHere)) return SaveOutcome::KeptOther;
    } else if (const QString openPeriod = cellText(main.book(), PeriodCells::kLabel).trimmed();
               !periodAgreed && anotherPeriodsReturn(savedHere, openPeriod) &&
               !replaceOtherPeriod(name, savedHere.period, openPeriod)) {
        // The saved return of another period is the client's only copy of it: replaced only when asked.
        return SaveOutcome::KeptOtherPeriod;
    }
    FileIdentity written;
    const Status s = writeFileAtomic(path, main.book().toBytes(), -1, &written);
    if (!s) {
        if (error) *error = s.message();
        return SaveOutcome::Failed;
    }
    main.setSavedFileSeen(path, written);
    markReturnUnchanged(main.book());
    return SaveOutcome::Saved;
}

void noteSavedReturnSeen(OpenReturn& main, const QString& clientName) {
    const QString path = clients::savedReturnPath(clientName);
    main.setSavedFileSeen(path, fileIdentity(path));
}

namespace {

const QString kChangedQuestion = QStringLiteral("Return was changed. Click Yes to save, No to lose your changes.");

// When a save of the open return would replace the picked client's saved return of another period: the sentence
// that says so by name. Empty otherwise (nothing saved yet, the same period, nothing that could be saved).
QString replacedReturnNote(book::Workbook& open) {
    if (gbl().gblMultiLocFlag != 0 || !clientIsPicked()) return {};
    bool gone = false;
    const QString name = pickedClientName(&gone);
    if (gone) return {};
    const SavedFile saved = readSavedFile(clients::savedReturnPath(name));
    // Another client's return is not replaced: Yes says so then.
    if (!saved.read || !otherClient(saved.client, name).isEmpty()) return {};
    const QString openPeriod = cellText(open, PeriodCells::kLabel).trimmed();
    if (!anotherPeriodsReturn(saved, openPeriod)) return {};
    return QStringLiteral("\r\rYes replaces the saved return of %1 for %2 with this return of %3.")
        .arg(saved.period, name, periodName(openPeriod));
}

void reportNotSaved(const QString& error) {
    if (error == QLatin1String(dao::kInUseText)) {
        MsgBox(QStringLiteral("Return was NOT Saved.\r\r") + error, vbOKOnly, QStringLiteral("File Not Saved"));
        return;
    }
    MsgBox(QStringLiteral("Return was NOT Saved. Check your disk space. If on a network, check rights."), vbOKOnly,
           QStringLiteral("File Not Saved"));
}
void reportClientGone() {
    MsgBox(QStringLiteral("Client no longer available!\r\rReturn was NOT Saved."), vbOKOnly,
           QStringLiteral("File Not Saved"));
}
void reportAnotherClientsFile(const QString& advice) {
    MsgBox(QStringLiteral("Return was NOT Saved.\r\r") + advice, vbOKOnly + vbExclamation, QStringLiteral("File Not Saved"));
}
void reportNotOwnFile(const QString& refusal) {
    MsgBox(QStringLiteral("Return was NOT Saved.\r\r") + refusal +
               QStringLiteral("\r\rRemove it from the data folder (or have whoever put it there remove it), then save again."),
           vbOKOnly + vbExclamation, QStringLiteral("File Not Saved"));
}
}  // namespace

bool saveReturnReporting(OpenReturn& main, bool periodAgreed) {
    QString error;
    switch (SaveReturn(main, &error, periodAgreed)) {
    case SaveOutcome::Saved:
    case SaveOutcome::NothingToSave:
        return true;
    case SaveOutcome::ClientGone:
        reportClientGone();
        return false;
    case SaveOutcome::AnotherClientsFile:
        reportAnotherClientsFile(error);
        return false;
    case SaveOutcome::NotOwnFile:
        reportNotOwnFile(error);
        return false;
    case SaveOutcome::KeptOther:  // the preparer has just chosen so
    case SaveOutcome::KeptOtherPeriod:
        return false;
    case SaveOutcome::Failed:
        reportNotSaved(error);
        return false;
    }
    return false;
}

void saveCommand(OpenReturn& main) {
    QString error;
    switch (SaveReturn(main, &error)) {
    case SaveOutcome::Saved:
        MsgBox(QStringLiteral("Return was sucessfully saved.\r\rNote: Printing saves, adds to YTD Summary,\r"
                              "and archives the Return automatically."));
        break;
    case SaveOutcome::NothingToSave:
        break;
    case SaveOutcome::ClientGone:
        reportClientGone();
        break;
    case SaveOutcome::AnotherClientsFile:
        reportAnotherClientsFile(error);
        break;
    case SaveOutcome::NotOwnFile:
        reportNotOwnFile(error);
        break;
    case SaveOutcome::KeptOther:
    case SaveOutcome::KeptOtherPeriod:
        break;
    case SaveOutcome::Failed:
        reportNotSaved(error);
        break;
    }
}

namespace {
// "Return was changed. ..." with Yes, No and Cancel. When Yes would replace the saved return of another period,
// the question says so and Cancel, which keeps both, is its default.
int askChanged(OpenReturn& main, bool* periodAgreed) {
    const QString note = replacedReturnNote(main.book());
    const int answer = MsgBox(kChangedQuestion + note, vbYesNoCancel + (note.isEmpty() ? 0 : vbDefaultButton3),
                              QStringLiteral("Save or Lose Changes"));
    *periodAgreed = answer == vbYes && !note.isEmpty();
    return answer;
}
}  // namespace

int AskSaveChanges(OpenReturn& main) {
    bool periodAgreed = false;
    const int answer = askChanged(main, &periodAgreed);
    if (answer == vbYes) saveReturnReporting(main, periodAgreed);
    return answer;
}

void saveQuestion(OpenReturn& main) {
    if (!returnHasChanges(main)) return;
    // New and YTD keep the open return whatever the answer: when Yes would replace the saved return of
    // another period, No is the default.
    const QString note = replacedReturnNote(main.book());
    if (MsgBox(QStringLiteral("Changes were not saved. Do you want to save your changes?") + note,
               vbYesNo + vbQuestion + (note.isEmpty() ? 0 : vbDefaultButton2)) == vbYes)
        saveReturnReporting(main, !note.isEmpty());
}

bool settleUnsavedChanges(OpenReturn& main) {
    if (!returnHasChanges(main)) return true;
    // With nothing that could be saved (no client, a multi-site return) there is nothing to ask.
    if (gbl().gblMultiLocFlag != 0 || !clientIsPicked()) return true;
    bool periodAgreed = false;
    const int answer = askChanged(main, &periodAgreed);
    if (answer == vbCancel) return false;
    if (answer == vbYes) return saveReturnReporting(main, periodAgreed);
    return true;
}

void OpenSavedReturn(MainView& view, OpenReturn& main) {
    Globals& g = gbl();
    if (!settleUnsavedChanges(main)) return;
    FileOpenRequest req;
    req.initialFolder = g.gblDataPath;
    req.filter = QStringLiteral("Current Sales Tax Returns (*.CU)|*.CU");
    req.mustExist = true;
    const QString path = ShowFileOpen(req);
    if (path.isEmpty() || !path.endsWith(QLatin1String("CU"))) return;

    book::Workbook& wb = main.book();
    const FileIdentity seen = fileIdentity(path);  // a file saved while it is read is asked about at the save
    const Status s = wb.read(path);  // a file that cannot be read leaves the open return as it was
    if (!s) {
        MsgBox(QStringLiteral("This return cannot be opened: the file is damaged or is not a saved return.\r\r") +
                   QFileInfo(path).fileName(),
               vbOKOnly + vbExclamation, QStringLiteral("File Not Opened"));
        return;
    }
    main.setSavedFileSeen(path, seen);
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

void newCommand(MainView& view, OpenReturn& main, bool ask) {
    if (ask) saveQuestion(main);
    view.focusPickList();
}

}  // namespace vesk
