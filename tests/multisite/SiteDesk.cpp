// The multi-site desk: a client made as the client setup makes it, sites as the site setup makes them.
#include "multisite/SiteDesk.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "clients/ClientRecord.h"
#include "clients/ClientSave.h"
#include "clients/ClientSites.h"
#include "clients/SiteRecord.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "multisite/SiteFields.h"
#include "multisite/SiteLoad.h"
#include "multisite/SiteSave.h"
#include "support/StagedFiles.h"

namespace vesk::test {

SiteDesk::SiteDesk(const QString& name, const QString& filingType, const QString& typeOfPmt)
    : PrintDesk(filingType, typeOfPmt), client(name) {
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
    const clients::SaveResult r = clients::saveClientRow(*db, *rsClient, v, true);
    EXPECT_EQ(r.outcome, clients::SaveOutcome::Saved) << r.message.toStdString();
    gbl().gblClientName = client;
}

SiteDesk::~SiteDesk() { CloseClientSites(); }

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

void SiteDesk::setSiteFields(const QString& siteName, const QVariantMap& fields) {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        db->execute(QString("UPDATE ST2Sites SET %1 = ? WHERE ClientName = ? AND SiteName = ?").arg(it.key()),
                    {it.value(), client, siteName});
}

QVariant SiteDesk::siteField(const QString& siteName, const QString& field) {
    auto rs = db->openDynaset(QString("SELECT %1 FROM ST2Sites WHERE ClientName = ? AND SiteName = ?").arg(field),
                              {client, siteName});
    return rs->eof() ? QVariant() : rs->value(0);
}

double SiteDesk::tableSum(const QString& field) {
    auto rs = db->openDynaset(QString("SELECT Sum(%1) FROM ST2Sites WHERE ClientName = ?").arg(field), {client});
    return rs->value(0).toDouble();
}

QStringList SiteDesk::sumMismatches() {
    QStringList wrong;
    for (auto table : {multisite::sumCellsThroughA18(), multisite::sumCellsFromA19()}) {
        for (const multisite::SumCell& s : table) {
            QString field = QString::fromLatin1(s.field);
            if (field.contains(QRegularExpression("^ST1_a2[567]a$"))) field.back() = QLatin1Char('b');
            if (home.number(s.cell.row, s.cell.col) != tableSum(field)) wrong << s.field;
        }
    }
    return wrong;
}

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

void SiteDesk::openClient() {
    ASSERT_TRUE(FindClient(*rsClient, client));
    OpenClientSites(db.get());
    ASSERT_TRUE(home.read(programFile("Prog.vts")));
    multisite::LoadMultiSiteClient(home, *rsClient, DataFolderKey(*db));
}

void SiteDesk::workSite(const QString& siteName, const QVariantMap& entries) {
    ASSERT_TRUE(multisite::LoadSite(site, home, *rsClientSites(), siteName, view.book));
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const auto c = book::CellRef::parse(it.key());
        ASSERT_TRUE(c) << it.key().toStdString();
        site.setEntry(c->row, c->col, it.value().toString());
    }
    site.recalc();
    ASSERT_EQ(multisite::SaveSite(site, *db, *rsClientSites()), multisite::SaveSiteOutcome::Saved);
}

QList<SiteSpec> numberedSites(int n) {
    QList<SiteSpec> sites;
    for (int i = 1; i <= n; ++i)
        sites << SiteSpec{QString("Site %1").arg(i, 2, 10, QChar('0')), "002-0008-5", QString::number(100 + i),
                          "TAMMS", "XRDO.X"};
    return sites;
}

}  // namespace vesk::test
