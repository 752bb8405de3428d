// The client database's layout probe and upgrade.
#include "dao/ClientSchema.h"

#include "dao/Connection.h"
#include "dao/Recordset.h"
#include "platform/IgnoreFailure.h"

namespace vesk {

namespace client_layout {

namespace {
// Finds what separates a client database from the current layout and applies the difference. The
// field lists feed clientSchemaChanges, which compares them with the tables and returns an ordered
// plan without changing anything. IsDatabaseSchemaCurrent asks whether that plan is empty, and
// UpgradeDatabaseSchema carries it out, so the test and the upgrade follow the same rules. The
// index for the client list is separate and optional.
QStringList words(const char* text) { return QString::fromLatin1(text).split(' ', Qt::SkipEmptyParts); }
}  // namespace

const QStringList& clientUpgradeFields() {
    // The adjoining literals become one string before words() splits it, so each line but the last
    // needs its closing space; without it two names would merge into one. The list is built once,
    // on the first call.
    static const QStringList fields = words(
        "eFileSignCode TaxPayerSigner TypeOfPmt FilingType E911Flag BankRoutingNum BankAcctNum BankAcctName "
        "BankAcctType");
    return fields;
}

const QStringList& earliestSiteFields() {
    static const QStringList fields = words(
        "ST1_w1a ST1_w1b ST1_w1c ST1_w1d ST1_w3 ST1_w4 ST1_w5 ST1_w6 ST1_w7a ST1_w7b ST1_w7c ST1_w7d ST1_w7e "
        "ST1_w7f ST1_w7g ST1_w7h ST1_w7i ST1_w7j ST1_w8a ST1_w8b ST1_w8c ST1_w8d ST1_w8e ST1_w8f ST1_w8g ST1_w8h "
        "ST1_w8i ST1_w8j ST1_w9a ST1_w9b ST1_w9c ST1_w10 ST1_w11 ST1_w12 ST1_w13 ST1_w14 ST1_w15a ST1_w15b "
        "ST1_w15c ST1_w15d ST1_w15");
    return fields;
}

// Shares most names with currentScheduleA but not all: ST1_a17a, ST1_a17b and ST1_a27 are only
// here, while ST1_a17, ST1_a27a, ST1_a27b and ST1_a30 are only there.
const QStringList& intermediateScheduleA() {
    static const QStringList fields = words(
        "ST1_a1 ST1_a2 ST1_a3 ST1_a4 ST1_a5 ST1_a6 ST1_a7 ST1_a8 ST1_a9 ST1_a10a ST1_a10b ST1_a11a ST1_a11b "
        "ST1_a12 ST1_a13 ST1_a14 ST1_a15 ST1_a16 ST1_a17a ST1_a17b ST1_a18a ST1_a18b ST1_a19a ST1_a19b ST1_a20a "
        "ST1_a20b ST1_a21a ST1_a21b ST1_a22a ST1_a22b ST1_a23a ST1_a23b ST1_a24a ST1_a24b ST1_a25a ST1_a25b "
        "ST1_a26a ST1_a26b ST1_a27 ST1_a28 ST1_a29");
    return fields;
}

const QStringList& scheduleB() {
    static const QStringList fields =
        words("ST1_b1 ST1_b2a ST1_b2b ST1_b4 ST1_b5a ST1_b5b ST1_b7 ST1_b8 ST1_b9 ST1_b10");
    return fields;
}

const QStringList& currentScheduleA() {
    static const QStringList fields = words(
        "ST1_a1 ST1_a2 ST1_a3 ST1_a4 ST1_a5 ST1_a6 ST1_a7 ST1_a8 ST1_a9 ST1_a10a ST1_a10b ST1_a11a ST1_a11b "
        "ST1_a12 ST1_a13 ST1_a14 ST1_a15 ST1_a16 ST1_a17 ST1_a18a ST1_a18b ST1_a19a ST1_a19b ST1_a20a ST1_a20b "
        "ST1_a21a ST1_a21b ST1_a22a ST1_a22b ST1_a23a ST1_a23b ST1_a24a ST1_a24b ST1_a25a ST1_a25b ST1_a26a "
        "ST1_a26b ST1_a27a ST1_a27b ST1_a28 ST1_a29 ST1_a30");
    return fields;
}

const QStringList& currentSiteFields() {
    static const QStringList fields = [] {
        QStringList f = words(
            "SiteName ClientName LocCode GenRateX Addr1 Addr2 Addr3 Addr4 Addr5 StClairMEDFlag ServiceDed "
            "OtherDed1 OtherDed2 ST4Flag ST14Default ST8Default STFlag2 STFlag3 STFlag4 STFlag5 STFlag6 "
            "FoodDefault CancelGas GHolHR GasHR DieHR x90_99DieHR PrescriptDefault ServicePersonDefault "
            "PrescriptPercentCost ServicePersonPercent OtherHRDefault OtherHRRate HR Gen_Rate Food_Rate ST1_A ST1_1 "
            "ST1_4a ST1_4b ST1_5a ST1_5b ST1_8a ST1_8b ST1_17 ST4_1 ST4_2 ST14_1 ST14_2 ST8_1 ST8_2");
        // The schedules are joined in from their own lists, so a field added to either becomes
        // part of the test for a current layout.
        f << scheduleB() << QStringLiteral("E911Flag") << currentScheduleA();
        return f;
    }();
    return fields;
}

}  // namespace client_layout

namespace {

using dao::FieldInfo;
using Kind = SchemaChange::Kind;

const QString kClient = QStringLiteral("Client");
const QString kSites = QStringLiteral("ST2Sites");
const QString kLong = QStringLiteral("INTEGER");

QString clientFieldType(const QString& field) {
    static const QHash<QString, QString> types{
        {"eFileSignCode", QStringLiteral("TEXT(%1)").arg(kSignCodeFieldWidth)},
        {"TaxPayerSigner", "TEXT(40)"}, {"TypeOfPmt", "TEXT(5)"},    {"FilingType", "TEXT(5)"},
        {"E911Flag", "TEXT(5)"},        {"BankRoutingNum", "TEXT(9)"}, {"BankAcctNum", "TEXT(17)"},
        {"BankAcctName", "TEXT(45)"},   {"BankAcctType", "TEXT(1)"}};
    // A name without an entry gives an empty type, so a field added to clientUpgradeFields needs
    // an entry here as well.
    return types.value(field);
}

// The type of a site field as the schema script makes it.
QString siteFieldType(const QString& field) {
    static const QStringList keys{"SiteName", "ClientName"};
    static const QStringList texts{"LocCode", "GenRateX", "Addr1", "Addr2", "Addr3", "Addr4", "Addr5", "ServiceDed",
                                   "OtherDed1", "OtherDed2", "HR", "Gen_Rate", "Food_Rate"};
    static const QStringList flags{"StClairMEDFlag", "ST4Flag", "ST14Default", "ST8Default", "STFlag3", "STFlag4",
                                   "STFlag5", "STFlag6", "FoodDefault", "CancelGas", "PrescriptDefault",
                                   "ServicePersonDefault", "OtherHRDefault", "E911Flag"};
    if (keys.contains(field)) return QStringLiteral("TEXT(32) COLLATE NOCASE");
    if (texts.contains(field)) return QStringLiteral("TEXT(255)");
    // The prefix test is case-sensitive and needs the letter right after the underscore: ST1_a4 is
    // an INTEGER, while ST1_A and ST1_4a fall through to DOUBLE.
    if (flags.contains(field) || field.startsWith(QLatin1String("ST1_a")) || field.startsWith(QLatin1String("ST1_b")))
        return kLong;
    return QStringLiteral("DOUBLE");
}

bool has(const std::vector<FieldInfo>& fields, const QString& name) { return dao::findField(fields, name) >= 0; }

}  // namespace

std::vector<SchemaChange> clientSchemaChanges(dao::Database& db) {
    using namespace client_layout;
    std::vector<SchemaChange> changes;
    // Reading ST2Sites first: its absence, or a file that cannot be read, is the caller's error.
    const std::vector<FieldInfo> sites = db.tableFields(kSites);

    // Client: the e-file and payment fields, and a signature code field too narrow for the protected form.
    if (db.hasTable(kClient)) {
        const std::vector<FieldInfo> client = db.tableFields(kClient);
        for (const QString& field : clientUpgradeFields())
            if (!has(client, field)) changes.push_back({Kind::AddField, kClient, field, clientFieldType(field)});
        const int sign = dao::findField(client, QStringLiteral("eFileSignCode"));
        // A missing field was already planned at full width by the loop above, so it is not
        // widened too. A width of 0 or less is left alone.
        if (sign >= 0 && client[size_t(sign)].width > 0 && client[size_t(sign)].width < kSignCodeFieldWidth)
            changes.push_back({Kind::WidenField, kClient, client[size_t(sign)].name, clientFieldType("eFileSignCode")});
    }

    // ST2Sites: nothing when every current field is there (the Schedule A rebuild would wipe the amounts).
    bool current = true;
    for (const QString& field : currentSiteFields()) current = current && has(sites, field);
    // The plan may still hold changes to Client at this point; only the work on ST2Sites is
    // skipped.
    if (current) return changes;

    for (const QString& field : earliestSiteFields())
        if (has(sites, field)) changes.push_back({Kind::DropField, kSites, field, {}});
    QStringList laterFields = scheduleB();
    laterFields << QStringLiteral("E911Flag");
    for (const QString& field : laterFields)
        if (!has(sites, field)) changes.push_back({Kind::AddField, kSites, field, kLong});
    bool scheduleACurrent = true;
    for (const QString& field : currentScheduleA()) scheduleACurrent = scheduleACurrent && has(sites, field);
    // One missing field is enough to rebuild the schedule.
    if (!scheduleACurrent) {
        // The older Schedule A goes whole and the current one comes Null, as the layouts' upgrade always did.
        for (const QString& field : intermediateScheduleA())
            if (has(sites, field)) changes.push_back({Kind::DropField, kSites, field, {}});
        // `sites` was read before any drop, so has() still says yes for fields the plan has just
        // dropped. ST1_a1 is in both lists and must be added again; ST1_a17 is added if missing;
        // an ST1_a30 already there was not dropped and is left as it is.
        for (const QString& field : currentScheduleA())
            if (!has(sites, field) || intermediateScheduleA().contains(field))
                changes.push_back({Kind::AddField, kSites, field, kLong});
    }
    // Any other field of the current list that an odd layout lacks.
    for (const QString& field : currentSiteFields()) {
        // Fields the steps above have dealt with are passed over, so none is planned twice. A
        // missing ST1_17, for example, gets this far and is added as DOUBLE.
        if (has(sites, field) || laterFields.contains(field) || currentScheduleA().contains(field)) continue;
        changes.push_back({Kind::AddField, kSites, field, siteFieldType(field)});
    }
    return changes;
}

// A signature code field that is too narrow is enough for false. An error while reading the tables
// goes on to the caller.
bool IsDatabaseSchemaCurrent(dao::Database& dbClients) { return clientSchemaChanges(dbClients).empty(); }

namespace {

// Failures of the file or the lock, as opposed to a change the engine refuses for the table's sake.
bool isRealFailure(int number) {
    namespace err = dao::err;
    // With one of these the remaining changes could hardly succeed either, so the upgrade stops
    // instead of going on to the next change.
    return number == err::kCurrentlyLocked || number == err::kFileInUse || number == err::kDiskOrNetwork ||
           number == err::kDiskFull || number == err::kNotADatabase || number == err::kReadOnly ||
           number == err::kObjectInvalid;
}

}  // namespace

// Runs the plan inside one outer transaction, with an inner one for each change. An ok status
// means the plan ran to its end, not that every change took effect, because refused ones are
// passed over. DAO errors, a missing ST2Sites included, come back as an error status.
Status UpgradeDatabaseSchema(dao::Database& dbClients) {
    try {
        dao::Transaction transaction(dbClients);
        // Read inside the transaction, so no other workstation changes the layout in between.
        const std::vector<SchemaChange> changes = clientSchemaChanges(dbClients);
        for (const SchemaChange& change : changes) {
            // The inner level lets a refused change be undone alone while the earlier ones stay.
            dbClients.beginTrans();
            try {
                switch (change.kind) {
                case Kind::AddField:
                    dbClients.addField(change.table, change.field, change.declaredType);
                    break;
                case Kind::DropField:
                    dbClients.dropField(change.table, change.field);
                    break;
                case Kind::WidenField:
                    dbClients.changeFieldType(change.table, change.field, change.declaredType);
                    break;
                }
                dbClients.commitTrans();
            } catch (const dao::DaoError& e) {
                // Comes before the rethrow, so the inner level is closed by the time the error
                // reaches the outer transaction.
                dbClients.rollback();
                if (isRealFailure(e.number())) throw;
                // Refused (a field in an index, say): this change has no effect and the next one runs.
            }
        }
        // Reached only when no real failure was thrown; until then the changes are not final.
        transaction.commit();
        return Status::ok();
    } catch (const dao::DaoError& e) {
        return Status::error(QStringLiteral("The client database could not be upgraded: %1").arg(e.description()));
    }
}

void AddClientListIndex(dao::Database& dbClients) {
    ignoreFailure<dao::DaoError>("the client list reads the same without its index, only slower", [&] {
        // A database that already has the index is only read. IF NOT EXISTS below covers another
        // workstation creating it between this query and the script.
        if (dbClients.openDynaset(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"),
                                  {QStringLiteral("ClientListOrder")})
                ->hasCurrent())
            return;
        // The order of the columns is the order the index sorts by, ClientName first and the
        // others within equal names.
        dbClients.executeScript(QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ClientListOrder ON Client (ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet)"));
    });
}

}  // namespace vesk
