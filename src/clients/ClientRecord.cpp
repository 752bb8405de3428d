// The client record: find, add, change, delete, field encodings and the protected signature code.
#include "clients/ClientRecord.h"

#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "platform/AnsiText.h"

namespace vesk {

using dao::Recordset;

namespace {

// Moves a client between its database row and a ClientSetupValues struct, and keeps the key that
// protects the signature code. AddClient and ChangeClient get the key from DataFolderKey, then run
// WriteClientFields between addNew or edit and update. ReadClientFields and
// SetReturnValuesFromClient go the other way and take the key from their caller. Changing,
// deleting and reading work on the recordset's current row, so a caller positions it first, for
// instance with FindClient. Failures leave as DaoError; nothing here shows a message.
const QString kPrimaryKey = QStringLiteral("PrimaryKey");

// Null for an empty text, else the text padded with blanks and cut to `width`.
QVariant paddedOrNull(const QString& text, int width) {
    if (text.isEmpty()) return QVariant();
    // The last argument makes leftJustified cut as well as pad; without it a longer text would
    // come back whole. With width 40, "Ann" gets 37 blanks, and a text of 50 characters loses its
    // last 10.
    return text.leftJustified(width, ' ', true);
}

// Null and the empty text read alike here. For the columns written through paddedOrNull, an empty
// text turns into Null again at the next save.
QString textOf(const Recordset& rs, const char* field) { return NzValue(rs.value(field), QString()).toString(); }
int numberOf(const Recordset& rs, const char* field) { return NzValue(rs.value(field), 0).toInt(); }
// `nullValue` stands in only for Null; a stored 0 stays 0.
Byte byteOf(const Recordset& rs, const char* field, int nullValue = 0) {
    return Byte(NzValue(rs.value(field), nullValue).toInt());
}

}  // namespace

bool FindClient(Recordset& rsClient, const QString& name) {
    // The seek searches the index selected here, so this has to come first.
    rsClient.setIndex(kPrimaryKey);
    rsClient.seek("=", name);
    return !rsClient.noMatch();
}

void SetNoCurrentClient(Recordset& rsClient) {
    try {
        // Stepping back from the first row puts the recordset before all rows. On an empty table
        // moveFirst itself raises kNoCurrentRecord, which is swallowed below; other errors go on
        // to the caller.
        rsClient.moveFirst();
        rsClient.movePrevious();
    } catch (const dao::DaoError& e) {
        // An empty table has no current row already.
        if (e.number() != dao::err::kNoCurrentRecord) throw;
    }
}

ClientSetupValues withoutControlCharacters(ClientSetupValues v) {
    // The pointers lead into the by-value copy `v`, so the caller's struct stays as it was. The
    // list names every QString of ClientSetupValues; a text field added there must be added here
    // too, or its control characters reach the table.
    QString* texts[] = {&v.ClientName, &v.IBTNo, &v.Addr1, &v.Addr2, &v.Addr3, &v.Addr4, &v.Addr5, &v.TransAddr1,
                        &v.TransAddr2, &v.TransAddr3, &v.TransAddr4, &v.TransAddr5, &v.ClientPhone, &v.LocCode,
                        &v.GenRateX, &v.MoQtrYrPayer, &v.PrepFlag, &v.FilingType, &v.eFileSignCode, &v.TaxPayerSigner,
                        &v.TypeOfPmt, &v.BankRoutingNum, &v.BankAcctNum, &v.BankAcctName, &v.BankAcctType,
                        &v.ServiceDed, &v.OtherDed1, &v.OtherDed2};
    for (QString* text : texts) *text = blankControlCharacters(*text);
    return v;
}

void WriteClientFields(Recordset& rs, const ClientSetupValues& given, const QByteArray& key) {
    // The row must already be in addNew or edit, and the caller does the update. ClientName is not
    // set here, which is why AddClient writes it separately.
    const ClientSetupValues v = withoutControlCharacters(given);
    rs.setValue("IBTNo", v.IBTNo);
    const QString* addresses[] = {&v.Addr1, &v.Addr2, &v.Addr3, &v.Addr4, &v.Addr5};
    const QString* transmittal[] = {&v.TransAddr1, &v.TransAddr2, &v.TransAddr3, &v.TransAddr4, &v.TransAddr5};
    for (int i = 0; i < 5; ++i) rs.setValue(QStringLiteral("Addr%1").arg(i + 1), *addresses[i]);
    for (int i = 0; i < 5; ++i) rs.setValue(QStringLiteral("TransAddr%1").arg(i + 1), *transmittal[i]);
    rs.setValue("ClientPhone", v.ClientPhone == QLatin1String("(") ? QString() : v.ClientPhone);
    // In the multi-site case LocCode, GenRateX and StClairMEDFlag are not touched, so an edited
    // row keeps the values it had as a single-site client.
    if (v.MultiLoc == 1) {
        rs.setValue("MultiLoc", 1);
    } else {
        rs.setValue("MultiLoc", 0);
        rs.setValue("LocCode", v.LocCode);
        rs.setValue("GenRateX", v.GenRateX);
        // Anything but 1 is stored as 0, so the column gets no other value from here.
        rs.setValue("StClairMEDFlag", v.StClairMEDFlag == 1 ? 1 : 0);
    }
    rs.setValue("MoQtrYrPayer", v.MoQtrYrPayer);
    // An empty flag means no option was chosen and leaves the column alone; a stored PrepFlag can
    // be replaced but not emptied this way. TypeOfPmt below follows the same rule.
    if (!v.PrepFlag.isEmpty()) rs.setValue("PrepFlag", v.PrepFlag);
    rs.setValue("FilingType", v.FilingType);
    // This throws for a code that cannot be protected, when some fields are already set; the
    // callers then cancel the whole edit.
    rs.setValue("eFileSignCode", ProtectSignCode(key, v.eFileSignCode));
    rs.setValue("TaxPayerSigner", paddedOrNull(v.TaxPayerSigner, 40));
    if (!v.TypeOfPmt.isEmpty()) rs.setValue("TypeOfPmt", v.TypeOfPmt);
    rs.setValue("BankRoutingNum", paddedOrNull(v.BankRoutingNum, 9));
    rs.setValue("BankAcctNum", paddedOrNull(v.BankAcctNum, 17));
    rs.setValue("BankAcctName", paddedOrNull(v.BankAcctName, 45));
    rs.setValue("BankAcctType", v.BankAcctType);
    // The deductions are stored as the empty text when blank, not as Null like the signer and bank
    // texts.
    rs.setValue("ServiceDed", v.ServiceDed.trimmed());
    rs.setValue("OtherDed1", v.OtherDed1.trimmed());
    rs.setValue("OtherDed2", v.OtherDed2.trimmed());
}

void AddClient(dao::Database& dbClients, Recordset& rsClient, const ClientSetupValues& values) {
    // The key comes before addNew because fetching it may create a table and run its own
    // transaction. If it fails, there is no pending row to cancel.
    const QByteArray key = DataFolderKey(dbClients);
    rsClient.addNew();
    try {
        rsClient.setValue("ClientName", blankControlCharacters(values.ClientName));
        WriteClientFields(rsClient, values, key);
        rsClient.update();
    } catch (...) {
        // Drops the half-filled new row so that the recordset does not stay in add mode, then lets
        // the caller see the original error.
        rsClient.cancelUpdate();
        throw;
    }
    // After update the recordset does not stand on the added row by itself; the bookmark of the
    // last modified row takes it there.
    rsClient.setBookmark(rsClient.lastModified());
}

void ChangeClient(dao::Database& dbClients, Recordset& rsClient, const ClientSetupValues& values) {
    const QByteArray key = DataFolderKey(dbClients);
    rsClient.edit();
    try {
        // values.ClientName is ignored on a change, so the sites, which are tied to the client by
        // name, keep matching.
        WriteClientFields(rsClient, values, key);
        rsClient.update();
    } catch (...) {
        rsClient.cancelUpdate();
        throw;
    }
}

void DeleteClient(dao::Database& dbClients, Recordset& rsClient) {
    // The name is read while the row still exists; the sites are deleted by it.
    const QString name = rsClient.value("ClientName").toString();
    {
        dao::Transaction transaction(dbClients);
        dbClients.execute(QStringLiteral("DELETE FROM ST2Sites WHERE ClientName = ?"), {name});
        rsClient.deleteRow();
        // Reached only when both deletes succeeded, so sites and client go together.
        transaction.commit();
    }
    SetNoCurrentClient(rsClient);
}

ClientSetupValues ReadClientFields(const Recordset& rs, const QByteArray& key, bool* signCodeUnreadable) {
    ClientSetupValues v;
    v.ClientName = textOf(rs, "ClientName");
    v.IBTNo = textOf(rs, "IBTNo");
    v.Addr1 = textOf(rs, "Addr1");
    v.Addr2 = textOf(rs, "Addr2");
    v.Addr3 = textOf(rs, "Addr3");
    v.Addr4 = textOf(rs, "Addr4");
    v.Addr5 = textOf(rs, "Addr5");
    v.TransAddr1 = textOf(rs, "TransAddr1");
    v.TransAddr2 = textOf(rs, "TransAddr2");
    v.TransAddr3 = textOf(rs, "TransAddr3");
    v.TransAddr4 = textOf(rs, "TransAddr4");
    v.TransAddr5 = textOf(rs, "TransAddr5");
    v.ClientPhone = textOf(rs, "ClientPhone");
    // Older rows kept the phone box's empty mask.
    if (v.ClientPhone == QLatin1String("(   )   -")) v.ClientPhone.clear();
    v.MultiLoc = numberOf(rs, "MultiLoc");
    v.LocCode = textOf(rs, "LocCode");
    v.GenRateX = textOf(rs, "GenRateX");
    v.StClairMEDFlag = numberOf(rs, "StClairMEDFlag");
    v.MoQtrYrPayer = textOf(rs, "MoQtrYrPayer");
    v.PrepFlag = textOf(rs, "PrepFlag");
    v.FilingType = textOf(rs, "FilingType");
    // The raw value is passed, not textOf, so that Null reaches UnprotectSignCode as Null and
    // counts as no code instead of an unreadable one.
    const Unprotected code = UnprotectSignCode(key, rs.value("eFileSignCode"));
    v.eFileSignCode = code.text;
    // An empty text alone does not tell a missing code from one that could not be opened; this
    // flag does. Callers that do not need it pass null.
    if (signCodeUnreadable) *signCodeUnreadable = !code.ok();
    v.TaxPayerSigner = textOf(rs, "TaxPayerSigner");
    v.TypeOfPmt = textOf(rs, "TypeOfPmt");
    v.BankRoutingNum = textOf(rs, "BankRoutingNum");
    v.BankAcctNum = textOf(rs, "BankAcctNum");
    v.BankAcctName = textOf(rs, "BankAcctName");
    v.BankAcctType = textOf(rs, "BankAcctType");
    v.ServiceDed = textOf(rs, "ServiceDed");
    v.OtherDed1 = textOf(rs, "OtherDed1");
    v.OtherDed2 = textOf(rs, "OtherDed2");
    return v;
}

QByteArray DataFolderKey(dao::Database& db) {
    const QString read = QStringLiteral("SELECT ProtectionKey FROM DataFolderKey WHERE KeyID = 1");
    if (db.hasTable(QStringLiteral("DataFolderKey"))) {
        auto rs = db.openDynaset(read);
        // A key of another length is not used and falls through. The insert below ignores the
        // existing row, so a damaged key is never replaced; the second read finds it again and
        // throws.
        if (rs->hasCurrent() && rs->value(0).toByteArray().size() == 32) return rs->value(0).toByteArray();
    }
    // The first code stored in this database: make its key. Another workstation may do the same at
    // the same moment; the row written first wins and both read it back.
    if (db.readOnly()) return QByteArray();  // no code can be stored here; clear older codes still read
    {
        dao::Transaction transaction(db);
        // The check on KeyID limits the table to one row, so a database cannot hold two keys.
        db.executeScript(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS DataFolderKey (KeyID INTEGER PRIMARY KEY CHECK (KeyID = 1), "
            "ProtectionKey BLOB NOT NULL)"));
        db.execute(QStringLiteral("INSERT OR IGNORE INTO DataFolderKey (KeyID, ProtectionKey) VALUES (1, ?)"),
                   {newProtectionKey()});
        transaction.commit();
    }
    // The key is read back, not taken from the insert, because the insert is ignored when another
    // workstation's row is already there. Using the local key would then protect codes that nobody
    // else could open.
    auto rs = db.openDynaset(read);
    const QByteArray key = rs->hasCurrent() ? rs->value(0).toByteArray() : QByteArray();
    if (key.size() != 32)
        throw dao::DaoError(dao::err::kInvalidArgument, QStringLiteral("The data folder's key is damaged."));
    return key;
}

QVariant ProtectSignCode(const QByteArray& key, const QString& code) {
    // An empty code needs no key, so a client without one can be saved even when `key` is empty.
    if (code.isEmpty()) return QVariant();
    const QString stored = protectWithKey(key, code);
    // Never store a code as an empty text: without a usable key the save fails.
    if (stored.isEmpty())
        throw dao::DaoError(dao::err::kInvalidArgument, QStringLiteral("The signature code cannot be protected."));
    return stored;
}

Unprotected UnprotectSignCode(const QByteArray& key, const QVariant& stored) {
    if (stored.isNull()) return Unprotected{Unprotected::Kind::Clear, QString()};
    return unprotectWithKey(key, stored.toString());
}

void SetReturnValuesFromClient(const Recordset& rs, const QByteArray& key) {
    Globals& g = gbl();
    g.gblFilingType = textOf(rs, "FilingType");
    g.gblTypeOfPmt = textOf(rs, "TypeOfPmt");
    g.gblEFileSignCode = UnprotectSignCode(key, rs.value("eFileSignCode")).text;
    g.gblTaxPayerSigner = textOf(rs, "TaxPayerSigner");
    g.gblBankRoutingNum = textOf(rs, "BankRoutingNum");
    g.gblBankAcctNum = textOf(rs, "BankAcctNum");
    g.gblBankAcctName = textOf(rs, "BankAcctName");
    g.gblBankAcctType = textOf(rs, "BankAcctType");
    // The amounts belong to a return, not to the client row; zeroing them keeps the previous
    // client's figures out of this load.
    g.gblDebitAmtST1 = g.gblDebitAmtST4 = g.gblDebitAmtST14 = g.gblDebitAmtST8 = 0;
    g.gblFoodDefault = byteOf(rs, "FoodDefault");
    g.gblPrescriptDefault = byteOf(rs, "PrescriptDefault");
    g.gblServicePersonDefault = byteOf(rs, "ServicePersonDefault");
    g.gblST14Default = byteOf(rs, "ST14Default");
    g.gblST4Flag = byteOf(rs, "ST4Flag");
    g.gblOtherHRDefault = byteOf(rs, "OtherHRDefault");
    g.gblST8Default = byteOf(rs, "ST8Default");
    g.gblAccelFlag = byteOf(rs, "AccelFlag");
    g.gblCancelGas = byteOf(rs, "CancelGas", 1);
    // These two globals are texts, and Null has to become "0"; textOf would give the empty text.
    g.gblBusDistRate = NzValue(rs.value("FuelHR4"), 0).toString();
    g.gblE911Flag = NzValue(rs.value("E911Flag"), 0).toString();
}

}  // namespace vesk
