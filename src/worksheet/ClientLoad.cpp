// Client pick list and the load of a client's return.
#include "worksheet/ClientLoad.h"

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/Preparer.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/ScheduleWalk.h"
#include "worksheet/WorksheetHooks.h"
#include "platform/IgnoreFailure.h"

namespace vesk {

namespace {

QString textField(const dao::Recordset& rs, const char* field) {
    return NzValue(rs.value(QString::fromLatin1(field)), QString()).toString();
}
// A flag put as if typed: "0" for Null.
QString flagEntry(const dao::Recordset& rs, const char* field) {
    return NzValue(rs.value(QString::fromLatin1(field)), 0).toString();
}

}  // namespace

QString otherDeductionsText(const QString& otherDed1, const QString& otherDed2) {
    if (!otherDed1.isEmpty() && !otherDed2.isEmpty())
        return (otherDed1.trimmed() + QStringLiteral(", ") + otherDed2).trimmed();
    if (!otherDed1.isEmpty()) return otherDed1.trimmed();
    if (!otherDed2.isEmpty()) return otherDed2.trimmed();
    return {};
}

PaymentTexts paymentTexts(const QString& filingType, const QString& typeOfPmt) {
    PaymentTexts t;
    if (filingType == QLatin1String("eFile")) {
        t.e90 = QStringLiteral("Return(s) have been eFiled");
        if (typeOfPmt == QLatin1String("Debit")) t.e92 = QStringLiteral("will debit on due date");
        if (typeOfPmt == QLatin1String("EFT")) t.e92 = QStringLiteral("Do EFT by due date");
        if (typeOfPmt == QLatin1String("Check")) t.e92 = QStringLiteral("Mail w/voucher by due date");
    } else if (typeOfPmt == QLatin1String("EFT")) {
        t.e92 = QStringLiteral("Do EFT by due date");
    }
    return t;
}

namespace {

// The client database could not be read: a lock of another workstation is told as such (the same
// command succeeds once it is gone); the restore advice is given only for a file that fails its check.
void sayClientListProblem(const dao::DaoError& error) {
    const QString problem = QStringLiteral("Problem reading client database.\r\r");
    switch (dataFileFault(error, clientHandles().dbClients)) {
    case DataFileFault::InUse:
        MsgBox(problem + QString::fromLatin1(dao::kInUseText), vbOKOnly, QStringLiteral("Data File Problem"));
        return;
    case DataFileFault::Damaged:
        MsgBox(problem + QStringLiteral("Check Settings, Datapath.\r\rIf on a network, check rights.\r\r") +
                   QString::fromLatin1(kRestoreClientDatabase),
               vbOKOnly, QStringLiteral("Data File Problem"));
        return;
    case DataFileFault::Other:
        MsgBox(problem + QStringLiteral("Check Settings, Datapath.\r\rIf on a network, check rights."), vbOKOnly,
               QStringLiteral("Data File Problem"));
        return;
    }
}

}  // namespace

QStringList clientListRows(dao::Recordset& rsClientList) { return rsClientList.joinedTexts(4, '\t'); }

long long clientDataVersion() {
    dao::Database* db = clientHandles().dbClients;
    if (!db) return -1;
    long long version = -1;
    ignoreFailure<dao::DaoError>("an unknown count only makes the next pick read the list again",
                                 [&] { version = db->dataVersion(); });
    return version;
}

void FillClientPickList(ClientPickList& list) {
    list.resetForClients();
    // Taken before the rows: a client added while they are read makes the next pick read them again.
    list.filledAtVersion = clientDataVersion();
    dao::Recordset* rs = clientHandles().rsClientList;
    try {
        if (!rs) throw clientDatabaseClosedError();
        // A thousand rows at a time: a practice's whole list is never held twice.
        rs->readJoinedUtf8(4, '\t', 1000, [&list](const dao::Utf8Rows& rows) {
            list.addClientRowsUtf8(QByteArrayView(rows.text.data(), qsizetype(rows.text.size())), rows.ends);
        });
    } catch (const dao::DaoError& e) {
        sayClientListProblem(e);
    }
}

bool RefillClientPickListWhenChanged(ClientPickList& list) {
    // A count that cannot be read now (the database held elsewhere) keeps the rows shown: a refill would
    // fail as well and leave the list empty.
    const long long now = clientDataVersion();
    if (now == -1 || now == list.filledAtVersion) return false;
    const QString typed = list.text();
    FillClientPickList(list);
    if (!typed.isEmpty()) list.setText(typed);
    return true;
}

void RefreshClientPickListRow(ClientPickList& list, const QString& clientName) {
    list.setText(QString());
    if (clientName.isEmpty()) return;
    const ClientHandles h = clientHandles();
    try {
        if (!h.dbClients) throw clientDatabaseClosedError();
        const auto rs = h.dbClients->openDynaset(QStringLiteral("SELECT * FROM ClientList WHERE ClientName = ?"), {clientName});
        list.replaceClientRow(clientName, rs->joinedTexts(4, '\t').value(0));
    } catch (const dao::DaoError& e) {
        // The pick before has told of a lock already; the row stays as it was until the next refill.
        if (!dao::isInUse(e)) sayClientListProblem(e);
    }
}

void FillClientPickList(QObject* window) {
    if (ClientPickList* list = pickListOf(window)) FillClientPickList(*list);
}

Status loadTemplate(book::Workbook& book) {
    const QString path = findFileNoCase(programFolder(), QStringLiteral("Prog.vts"));
    if (path.isEmpty()) return Status::error(QStringLiteral("The return template Prog.vts is missing from the program folder."));
    return book.read(path);
}

void loadSingleSiteClient(book::Workbook& wb, const dao::Recordset& rs, const QByteArray& key) {
    Globals& g = gbl();
    g.gblMultiLocFlag = 0;
    putNumber(wb, MultiLocFlagCell, 0);

    putText(wb, ClientHeaderCells::IBTNo, textField(rs, "IBTNo"));
    putText(wb, ClientHeaderCells::LocCode, textField(rs, "LocCode"));
    putRateCode(wb, textField(rs, "GenRateX"));
    putText(wb, ClientHeaderCells::KOB, textField(rs, "KOB"));
    putText(wb, ClientHeaderCells::Addr1, textField(rs, "Addr1"));
    putText(wb, ClientHeaderCells::Addr2, textField(rs, "Addr2"));
    putText(wb, ClientHeaderCells::Addr3, textField(rs, "Addr3"));
    putText(wb, ClientHeaderCells::Addr4, textField(rs, "Addr4"));
    putText(wb, ClientHeaderCells::Addr5, textField(rs, "Addr5"));
    putText(wb, DeductionTextCells::kServiceNames, textField(rs, "ServiceDed").trimmed());

    g.gblAttachedSchedules = otherDeductionsText(textField(rs, "OtherDed1"), textField(rs, "OtherDed2"));
    if (!g.gblAttachedSchedules.isEmpty()) putText(wb, DeductionTextCells::kAttachedSchedules, g.gblAttachedSchedules);

    putText(wb, ClientHeaderCells::ClientPhone, textField(rs, "ClientPhone"));
    putText(wb, TransmittalBlock::TransAddr1, textField(rs, "TransAddr1"));
    putText(wb, TransmittalBlock::TransAddr2, textField(rs, "TransAddr2"));
    putText(wb, TransmittalBlock::TransAddr3, textField(rs, "TransAddr3"));
    putText(wb, TransmittalBlock::TransAddr4, textField(rs, "TransAddr4"));
    putText(wb, TransmittalBlock::TransAddr5, textField(rs, "TransAddr5"));
    putEntry(wb, ScheduleFlagCells::ST4Flag, flagEntry(rs, "ST4Flag"));
    if (cellNumber(wb, ScheduleFlagCells::ST4Flag) == 1) figureMpeaByIteration(wb);
    putEntry(wb, ScheduleFlagCells::ST14Default, flagEntry(rs, "ST14Default"));
    putEntry(wb, ScheduleFlagCells::ST8Default, flagEntry(rs, "ST8Default"));
    putEntry(wb, ScheduleFlagCells::StClairMEDFlag, flagEntry(rs, "StClairMEDFlag"));
    putText(wb, ClientHeaderCells::ClientName, textField(rs, "ClientName"));

    SetReturnValuesFromClient(rs, key);
    if (g.gblFilingType == QLatin1String("Paper")) g.gblEFileNow = false;

    SetPreparerOnForms(wb, rs.value(QStringLiteral("PrepFlag")));
    putText(wb, TownFlagCell, QStringLiteral("0"));
    SetLiabilityPeriod(rs.value(QStringLiteral("MoQtrYrPayer")).toString());
    writePeriodCells(wb);

    const PaymentTexts pay = paymentTexts(g.gblFilingType, g.gblTypeOfPmt);
    if (pay.e90) putText(wb, TransmittalBlock::kFiledNote, *pay.e90);
    if (pay.e92) putText(wb, TransmittalBlock::kPaymentNote, *pay.e92);

    // Rate codes of the tax-collected method ("XRTCW.X") force line a4: keep it from being typed over.
    if (cellText(wb, RateCodeCell).mid(2, 1) == QLatin1String("T")) {
        wb.setActiveCell(WorksheetLines::a4.row, WorksheetLines::a4.col);
        wb.setSelectionProtection(true, true);
        wb.setActiveCell(TotReceipts.row, TotReceipts.col);
    }
    wb.recalc();
    markReturnUnchanged(wb);
}

namespace {

// After a template load: the shown area, then the window fitted to the screen.
void showFreshTemplate(MainView& view) {
    view.setShownArea(kShownArea);
    view.fitToScreen();
}

}  // namespace

Status showTemplate(MainView& view, OpenReturn& main) {
    book::Workbook& wb = main.book();
    const Status s = loadTemplate(wb);
    showFreshTemplate(view);
    markReturnUnchanged(wb);
    return s;
}

bool PickClientRetrieve(MainView& view, OpenReturns& returns) {
    const ClientHandles h = clientHandles();
    const QString name = view.pickList().text();
    bool found = false;
    bool readable = true;
    try {
        if (!h.rsClient) throw clientDatabaseClosedError();
        found = FindClient(*h.rsClient, name);
    } catch (const dao::DaoError& e) {
        // A client the database could not be asked about is not a client that is missing.
        sayClientListProblem(e);
        readable = false;
    }
    if (!found) {
        if (readable) MsgBox(QStringLiteral("Client not found!"));
        // The open return stays; so does its client, so that a save still goes to that client.
        const QString sheetClient = cellText(returns.main().book(), ClientHeaderCells::ClientName);
        bool back = false;
        ignoreFailure<dao::DaoError>("a client that cannot be found again is left unpicked", [&] {
            back = h.rsClient && !sheetClient.isEmpty() && FindClient(*h.rsClient, sheetClient);
        });
        if (!back) unpickClient();
        view.focusWorkbook();
        return false;
    }
    book::Workbook& wb = returns.main().book();
    if (NzValue(h.rsClient->value(QStringLiteral("MultiLoc")), QString()).toString() == QLatin1String("1")) {
        gbl().gblClientName = name;
        gbl().gblMultiLocFlag = 1;
        runOrNotYet(worksheetHooks().multiSiteHandOver, returns, QStringLiteral("The multi-site (ST-2) return window"));
        view.pickList().setText(QString());
        unpickClient();
        const Status s = showTemplate(view, returns.main());
        if (!s) MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
        view.focusWorkbook();
        view.fitToScreen();
        return false;
    }

    // The saved return as it stands when the client is picked: a save by another workstation while the
    // schedule windows of the load are open is one this return was not loaded beside.
    const QString loaded = h.rsClient->value(QStringLiteral("ClientName")).toString();
    noteSavedReturnSeen(returns.main(), loaded);
    const Status s = loadTemplate(wb);
    if (!s) {
        // Without a template no return can be shown: leave nothing picked, so nothing is saved over.
        MsgBox(s.message(), vbOKOnly + vbExclamation, QStringLiteral("Return Template"));
        unpickClient();
        return false;
    }
    showFreshTemplate(view);
    QByteArray key;
    ignoreFailure<dao::DaoError>("without the folder's key a protected signature code reads as empty; the load goes on",
                                 [&] { key = DataFolderKey(*h.dbClients); });
    try {
        loadSingleSiteClient(wb, *h.rsClient, key);
    } catch (const dao::DaoError& e) {
        // A return loaded in part is no client's: the fresh template stays and nothing is picked.
        ReportDataFileProblem(QStringLiteral("The client %1 could not be read, so its return is not loaded.").arg(name), e);
        unpickClient();
        ignoreFailure("the template was read a moment ago; the failure to read it again is said by the next load",
                      showTemplate(view, returns.main()));
        view.focusWorkbook();
        return false;
    }
    tellWhenPastLastPeriod(h.rsClient->value(QStringLiteral("MoQtrYrPayer")).toString());
    ShowProFormaSpecials(wb, wb);
    // Told before a return is typed that it cannot be saved.
    if (const QString other = clientSharingSavedReturn(loaded); !other.isEmpty()) tellSharedSavedReturn(loaded, other);
    return true;
}

bool ClientPicked(MainView& view, OpenReturns& returns) {
    if (!view.pickList().text().isEmpty() && !settleUnsavedChanges(returns.main())) {
        view.pickList().setText(QString());
        view.focusWorkbook();
        return false;
    }
    Globals& g = gbl();
    g.gblReturnJustLoaded = true;
    g.gblSheetRow = TotReceipts.row;
    g.gblSheetCol = TotReceipts.col;
    const QString picked = view.pickList().text();
    const bool loaded = picked.isEmpty() || PickClientRetrieve(view, returns);
    // A pick changes no client's row: its text emptied, the list is as the full refill leaves it, and
    // the picked client's row is read again (another workstation may have changed it).
    RefreshClientPickListRow(view.pickList(), picked);
    return loaded;
}

}  // namespace vesk
