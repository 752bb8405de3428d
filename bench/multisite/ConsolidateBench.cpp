// Consolidating the sites of a multi-site client into its ST-1: the grouped sum query over 200 sites,
// about ninety puts into the consolidated return, its recalculation and the first ST-2 page; and
// finding every site of a client of 100, 1,000 and 10,000 sites in turn.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "book/Workbook.h"
#include "clients/ClientSites.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "multisite/Consolidate.h"
#include "multisite/SiteFields.h"
#include "multisite/SiteLoad.h"
#include "platform/MsgBox.h"

namespace {

struct Desk {
    explicit Desk(int sites) {
        vesk::resetGlobals();
        db = vesk::dao::Database::create(dir.filePath("vesk_il.cdb"));
        QFile schema(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
        schema.open(QIODevice::ReadOnly);
        db->executeScript(QString::fromUtf8(schema.readAll()));
        db->execute("INSERT INTO Client (ClientName, MultiLoc, FilingType) VALUES ('Chain Stores', 1, 'eFile')");
        QStringList fields = vesk::multisite::siteAmountFields();
        QStringList marks;
        for (int i = 0; i < fields.size(); ++i) marks << QStringLiteral("?");
        vesk::dao::Transaction t(*db);
        for (int i = 0; i < sites; ++i) {
            // The location's first 14 characters are one site's only (a client's locations are).
            const QString location = i < 1000 ? QStringLiteral("016-0001-1 %1 CHICAGO").arg(i, 3, 10, QLatin1Char('0'))
                                              : QStringLiteral("016-%1-1 CHICAGO").arg(i, 4, 10, QLatin1Char('0'));
            QVariantList values{QStringLiteral("Site %1").arg(i, 3, 10, QLatin1Char('0')), location, i % 7 == 0 ? 1 : 0};
            for (int f = 0; f < fields.size(); ++f) values << double(100 * i + f) + 0.5;
            db->execute(QStringLiteral("INSERT INTO ST2Sites (SiteName, ClientName, LocCode, ST4Flag, %1) "
                                       "VALUES (?, 'Chain Stores', ?, ?, %2)")
                            .arg(fields.join(", "), marks.join(", ")),
                        values);
        }
        t.commit();
        vesk::gbl().gblClientName = QStringLiteral("Chain Stores");
        vesk::gbl().gblFilingType = QStringLiteral("eFile");
        vesk::OpenClientSites(db.get());
        if (const vesk::Status s = home.read(QStringLiteral(VESK_STAGE_DIR "/Prog.vts")); !s)
            qWarning("%s", qPrintable(s.message()));
    }
    QTemporaryDir dir;
    std::unique_ptr<vesk::dao::Database> db;
    vesk::book::Workbook home;
};

void BM_Consolidate200Sites(benchmark::State& state) {
    Desk desk(200);
    for (auto _ : state) {
        const vesk::Status s = vesk::multisite::ConsolidateSitesToST1(desk.home, *desk.db, vesk::rsClientSites());
        if (!s) state.SkipWithError(s.message().toStdString().c_str());
        benchmark::DoNotOptimize(desk.home.number("D9"));
    }
    vesk::CloseClientSites();
}
BENCHMARK(BM_Consolidate200Sites)->Unit(benchmark::kMillisecond);

// Finding each site of a client in its site list in turn, as entering every site does (each load
// makes sure the site is still there): linear in the sites.
void BM_FindEverySite(benchmark::State& state) {
    const int sites = int(state.range(0));
    Desk desk(sites);
    vesk::dao::Recordset& list = *vesk::rsClientSites();
    for (auto _ : state) {
        for (int i = 0; i < sites; ++i)
            if (!vesk::multisite::findSite(list, QStringLiteral("Site %1").arg(i, 3, 10, QLatin1Char('0')))) {
                state.SkipWithError("a site was not found");
                break;
            }
    }
    state.SetItemsProcessed(state.iterations() * sites);
    vesk::CloseClientSites();
}
BENCHMARK(BM_FindEverySite)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
