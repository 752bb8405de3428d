// The multi-site desk: a client made as the client setup makes it, sites as the site setup makes them.
#include "multisite/SiteDesk.h"

#include <QFile>
#include <gtest/gtest.h>

#include "clients/ClientRecord.h"
#include "clients/ClientSave.h"
#include "clients/ClientSites.h"
#include "clients/SiteRecord.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/SiteLoad.h"
#include "multisite/SiteSave.h"
#include "support/StagedFiles.h"

namespace vesk::test {

// Builds a multi-site client in a test database and carries it through the program's own steps, so
// that tests start from rows saved by the real procedures. The constructor saves the client,
// addSite and setSiteFields fill the site table, and openClient then opens those sites and loads
// the home workbook. From there a test consolidates, or first works single sites through workSite.
// The table sums and the list of summed cells give an expected result that does not depend on the
// consolidation code.
SiteDesk::SiteDesk(const QString& name, const QString& filingType, const QString& typeOfPmt)
    : PrintDesk(filingType, typeOfPmt), client(name) {
    // A link and not a copy: writing to this path would reach the staged file, so the template may
    // only be read through it.
    EXPECT_TRUE(QFile::link(stagedFile("Prog.vts"), programFile("Prog.vts")));
    ClientSetupValues v;
    v.ClientName = client;
    v.IBTNo = "9876-5432";
    v.Addr1 = client;
    v.Addr2 = "1 Market Square";
    v.Addr3 = "Springfield IL 62701";
    v.TransAddr1 = "Attn: Joe";
    v.TransAddr2 = "1 Market Square";
    v.ClientPhone = "(217) 555-0199";
    v.MultiLoc = 1;
    v.MoQtrYrPayer = "Qtr";
    v.PrepFlag = "UseDefault";
    v.FilingType = filingType;
    v.TypeOfPmt = typeOfPmt;
    v.eFileSignCode = "654321";
    v.TaxPayerSigner = "Joe Owner";
    v.ServiceDed = "  Repairs  ";
    // The checks in this constructor are EXPECT and not ASSERT, because ASSERT returns from the
    // function and gtest does not allow that in a constructor.
    const clients::SaveResult r = clients::saveClientRow(*db, *rsClient, v, true);
    EXPECT_EQ(r.outcome, clients::SaveOutcome::Saved) << r.message.toStdString();
    gbl().gblClientName = client;
}

// The site recordset is shared and would outlive the desk. This body runs before the members and
// the base class are destroyed, so the recordset is closed while the desk still stands.
SiteDesk::~SiteDesk() { CloseClientSites(); }

// Writes to the table through a recordset of its own. A test that adds sites to an opened client
// therefore has to call OpenClientSites again.
void SiteDesk::addSite(const SiteSpec& s) {
    auto rs = db->openDynaset("SELECT * FROM ST2Sites WHERE ClientName = ?", {client}, "ST2Sites");
    clients::SiteIdentity id;
    id.SiteName = s.name;
    id.ClientName = client;
    id.Addr1 = s.name + " Store";
    id.Addr2 = "Main Street";
    id.Addr3 = s.town + " IL";
    id.LocCode = s.locCode;
    id.SiteCode = s.siteCode;
    id.TownName = s.town;
    id.GenRateX = s.rateCode;
    const clients::SiteSaveResult r = clients::saveSiteIdentity(*rs, id, true);
    EXPECT_EQ(r.outcome, clients::SiteSaveOutcome::Saved) << r.message.toStdString();
}

// Runs one UPDATE per field. The key goes into the SQL text, since a column name cannot be a bound
// parameter, and must be a column of ST2Sites; the value is bound, so QVariant() stores Null. A
// site name that does not exist changes no row and reports nothing.
void SiteDesk::setSiteFields(const QString& siteName, const QVariantMap& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        db->execute(QString("UPDATE ST2Sites SET %1 = ? WHERE ClientName = ? AND SiteName = ?").arg(it.key()),
                    {it.value(), client, siteName});
}

// Null can mean two things here: the site has no row, or its field is Null. Asking for SiteName
// itself tells whether the row exists.
QVariant SiteDesk::siteField(const QString& siteName, const QString& field) {
    auto rs = db->openDynaset(QString("SELECT %1 FROM ST2Sites WHERE ClientName = ? AND SiteName = ?").arg(field),
                              {client, siteName});
    return rs->eof() ? QVariant() : rs->value(0);
}

double SiteDesk::tableSum(const QString& field) {
    auto rs = db->openDynaset(QString("SELECT Sum(%1) FROM ST2Sites WHERE ClientName = ?").arg(field), {client});
    return rs->value(0).toDouble();
}

// The order matters: ConsolidateTest numbers its figures along this list, so a name inserted or
// moved changes literals there, such as 7100 and 300.25. Six of the 67 names, among them ST1_17
// and ST1_a19a, have no partner among the summed cells.
const QStringList& siteAmountFieldNames() {
    static const QStringList fields{
        "ST1_A",    "ST1_1",    "ST1_4a",   "ST1_4b",   "ST1_5a",   "ST1_5b",   "ST1_8a",   "ST1_8b",
        "ST1_17",   "ST1_a1",   "ST1_a2",   "ST1_a3",   "ST1_a4",   "ST1_a5",   "ST1_a6",   "ST1_a7",
        "ST1_a8",   "ST1_a9",   "ST1_a10a", "ST1_a10b", "ST1_a11a", "ST1_a11b", "ST1_a12",  "ST1_a13",
        "ST1_a14",  "ST1_a15",  "ST1_a16",  "ST1_a17",  "ST1_a18a", "ST1_a18b", "ST1_a19a", "ST1_a19b",
        "ST1_a20a", "ST1_a20b", "ST1_a21a", "ST1_a21b", "ST1_a22a", "ST1_a22b", "ST1_a23a", "ST1_a23b",
        "ST1_a24a", "ST1_a24b", "ST1_a25a", "ST1_a25b", "ST1_a26a", "ST1_a26b", "ST1_a27a", "ST1_a27b",
        "ST1_a28",  "ST1_a29",  "ST1_a30",  "ST1_b1",   "ST1_b2a",  "ST1_b2b",  "ST1_b4",   "ST1_b5a",
        "ST1_b5b",  "ST1_b7",   "ST1_b8",   "ST1_b9",   "ST1_b10",  "ST4_1",    "ST4_2",    "ST14_1",
        "ST14_2",   "ST8_1",    "ST8_2",
    };
    return fields;
}

namespace {

// Pairs a column of the site table with the home cell that must show its sum. Tests use it both
// for the values and to see that the cell no longer holds a formula.
constexpr SummedCell kSummedCells[] = {
    {"ST1_A", "D8"},       {"ST1_1", "D9"},       {"ST1_4a", "F18"},     {"ST1_4b", "H18"},
    {"ST1_5a", "F20"},     {"ST1_5b", "H20"},     {"ST1_8a", "F26"},     {"ST1_8b", "H26"},
    {"ST1_a1", "H9"},      {"ST1_a2", "H11"},     {"ST1_a3", "H13"},     {"ST1_a4", "D10"},
    {"ST1_a5", "D11"},     {"ST1_a6", "D12"},     {"ST1_a7", "D13"},     {"ST1_a8", "D14"},
    {"ST1_a9", "D15"},     {"ST1_a10a", "D16"},   {"ST1_a10b", "D17"},   {"ST1_a11a", "D18"},
    {"ST1_a11b", "D19"},   {"ST1_a12", "D20"},    {"ST1_a13", "D21"},    {"ST1_a14", "D22"},
    {"ST1_a15", "D23"},    {"ST1_a16", "D24"},    {"ST1_a17", "D25"},    {"ST1_a18a", "B26"},
    {"ST1_a18b", "D26"},   {"ST1_a19b", "D27"},   {"ST1_a20a", "B28"},   {"ST1_a20b", "D28"},
    {"ST1_a21a", "B29"},   {"ST1_a21b", "D29"},   {"ST1_a22a", "B30"},   {"ST1_a22b", "D30"},
    {"ST1_a23a", "P318"},  {"ST1_a23b", "P317"},  {"ST1_a24a", "Q318"},  {"ST1_a24b", "Q317"},
    {"ST1_a25b", "T314"},  {"ST1_a26b", "S314"},  {"ST1_a27b", "R314"},  {"ST1_a29", "D32"},
    {"ST1_a30", "D34"},    {"ST1_b1", "BR118"},   {"ST1_b2a", "BP120"},  {"ST1_b2b", "BR120"},
    {"ST1_b4", "BR122"},   {"ST1_b5a", "BP124"},  {"ST1_b5b", "BR124"},  {"ST1_b7", "BR126"},
    {"ST1_b8", "BR128"},   {"ST1_b9", "BR129"},   {"ST1_b10", "BR130"},  {"ST4_1", "D39"},
    {"ST4_2", "D40"},      {"ST14_1", "N40"},     {"ST14_2", "O40"},     {"ST8_1", "B165"},
    {"ST8_2", "C165"},
};

}  // namespace

// The span points into a constant array of static lifetime, so callers may keep it.
std::span<const SummedCell> summedCells() { return kSummedCells; }

// Gives an empty string when all cells agree, otherwise one line per wrong cell, so a single
// failure lists all of them.
std::string SiteDesk::sumMismatches() {
    QStringList wrong;
    for (const SummedCell& s : kSummedCells) {
        const double shown = home.number(QString::fromLatin1(s.cell));
        const double sum = tableSum(QString::fromLatin1(s.field));
        // Compared exactly. Test figures should therefore be whole numbers or binary fractions
        // such as 0.25; with tenths, a different order of adding could already count as a
        // mismatch.
        if (shown != sum) wrong << QStringLiteral("%1 %2: %3, the sites' sum %4").arg(s.cell, s.field).arg(shown).arg(sum);
    }
    return wrong.join(QLatin1Char('\n')).toStdString();
}

// Sets the preparer's and the printing globals only. The client's filing type is not among them;
// it comes from the constructor.
void SiteDesk::useEFileSettings() {
    Globals& g = gbl();
    g.gblETIN = "T1234";
    g.gblEFIN = "123456";
    g.gblEFilePassword = "SECRET";
    g.gblPrepOnForms = "PrepDate";
    g.gblEFilePreparerName = "Able Tax Service";
    g.gblEFilePreparerPhone = "2175550100";
    g.gblPrintMethod = "PDF";
    g.gblNoPreview = "1";
}

// The order counts: the client's row is found first because the loading reads it, and the template
// is read before the client is loaded into it. Calling this again starts from a fresh template, so
// the sums of an earlier consolidation are gone. A failing ASSERT leaves only this helper, and the
// calling test goes on.
void SiteDesk::openClient() {
    ASSERT_TRUE(FindClient(*rsClient, client));
    OpenClientSites(db.get());
    ASSERT_TRUE(home.read(programFile("Prog.vts")));
    multisite::LoadMultiSiteClient(home, *rsClient, DataFolderKey(*db));
}

void SiteDesk::workSite(const QString& siteName, const QVariantMap& entries) {
    ASSERT_TRUE(multisite::LoadSite(site, home, *rsClientSites(), siteName, view.book));
    // A QVariantMap runs in key order, not in the order written by the test, so entries must not
    // depend on one another's sequence.
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const auto c = book::CellRef::parse(it.key());
        ASSERT_TRUE(c) << it.key().toStdString();
        site.setEntry(c->row, c->col, it.value().toString());
    }
    // Recalculated before saving, so that the site's row receives figures worked out from these
    // entries. The home workbook does not change until the test consolidates.
    site.recalc();
    ASSERT_EQ(multisite::SaveSite(site, *db, *rsClientSites()), multisite::SaveSiteOutcome::Saved);
}

// Numbers are padded to two digits because the sites are taken in name order: "Site 02" sorts
// before "Site 10", while "Site 2" would come after it. This holds up to 99 sites. Site codes
// start at 101, clear of the 001 to 003 that the fixtures use, so Site 12 has code 112.
QList<SiteSpec> numberedSites(int n) {
    QList<SiteSpec> sites;
    for (int i = 1; i <= n; ++i)
        sites << SiteSpec{QString("Site %1").arg(i, 2, 10, QChar('0')), "002-0008-5", QString::number(100 + i),
                          "TAMMS", "XRDO.X"};
    return sites;
}

}  // namespace vesk::test
