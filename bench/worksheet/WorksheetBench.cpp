// Picking a client and showing its computed return (template load, the client's puts, recalculation,
// repaint of A1:H54), filling the client pick list with 10,000 clients from the client database, and
// the list brought up to date after a pick at 100 and 100,000 clients, on the offscreen platform.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "book/view/BookView.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/Paths.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/windows/PickListAdapter.h"

namespace {

// A program folder with the built template and a data folder with `clients` clients.
struct Desk {
    explicit Desk(int clients) {
        vesk::setProgramFolder(dir.path());
        QFile::copy(QStringLiteral(VESK_STAGE_DIR "/Prog.vts"), dir.filePath("Prog.vts"));
        vesk::resetGlobals();
        vesk::gbl().gblDataPath = dir.path() + '/';
        vesk::gbl().gblPrepOnForms = "PrepDate";
        db = vesk::dao::Database::create(dir.filePath("vesk_il.cdb"));
        QFile schema(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
        schema.open(QIODevice::ReadOnly);
        db->executeScript(QString::fromUtf8(schema.readAll()));
        vesk::dao::Transaction t(*db);
        for (int i = 0; i < clients; ++i)
            db->execute("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet, LocCode, GenRateX, "
                        "Addr1, Addr2, Addr3, FilingType, TypeOfPmt, CancelGas, ServiceDed) "
                        "VALUES (?, '12345678', 'Mo', 'JUN 2021', '016-0001-1', 'XRDR.X', ?, '100 Main St', "
                        "'Chicago IL 60601', 'eFile', 'Debit', 1, 'Service')",
                        {QStringLiteral("Client %1 Hardware & Supply").arg(i, 5, 10, QLatin1Char('0')),
                         QStringLiteral("Client %1").arg(i)});
        t.commit();
        rsClient = db->openTable("Client");
        rsClientList = db->openDynaset("SELECT ClientName, IBTNo, MoQtrYrPayer, DateOfCurrentRet FROM ClientList");
        vesk::setClientHandlesSource([this] { return vesk::ClientHandles{db.get(), rsClient.get(), rsClientList.get()}; });
    }
    ~Desk() { vesk::setClientHandlesSource({}); }
    QTemporaryDir dir;
    std::unique_ptr<vesk::dao::Database> db;
    std::unique_ptr<vesk::dao::Recordset> rsClient, rsClientList;
};

void BM_PickAndShowReturn(benchmark::State& state) {
    Desk desk(50);
    vesk::book::BookView view;
    view.resize(627, 391);
    view.show();
    vesk::book::Workbook& wb = *view.workbook();
    const QByteArray key = vesk::DataFolderKey(*desk.db);
    for (auto _ : state) {
        vesk::FindClient(*desk.rsClient, QStringLiteral("Client 00025 Hardware & Supply"));
        if (!vesk::loadTemplate(wb)) state.SkipWithError("no template");
        view.setShownArea(1, 1, 54, 8);
        vesk::loadSingleSiteClient(wb, *desk.rsClient, key);
        view.repaint();
    }
}
BENCHMARK(BM_PickAndShowReturn)->Unit(benchmark::kMillisecond);

void BM_FillClientPickList10000(benchmark::State& state) {
    Desk desk(10000);
    vesk::controls::PickCombo combo;
    combo.resize(177, 21);
    combo.show();
    vesk::PickComboClients list(&combo);
    for (auto _ : state) vesk::FillClientPickList(list);
    if (combo.ListCount() != 10000) state.SkipWithError("rows missing");
}
BENCHMARK(BM_FillClientPickList10000)->Unit(benchmark::kMillisecond);

// After a pick or a print the list is brought up to date through the one client's row: the same
// cost with 100 clients as with 100,000.
void BM_PickListAfterAPick(benchmark::State& state) {
    const int clients = int(state.range(0));
    Desk desk(clients);
    vesk::controls::PickCombo combo;
    combo.resize(177, 21);
    combo.show();
    vesk::PickComboClients list(&combo);
    vesk::FillClientPickList(list);
    const QString picked = QStringLiteral("Client %1 Hardware & Supply").arg(clients / 2, 5, 10, QLatin1Char('0'));
    for (auto _ : state) vesk::RefreshClientPickListRow(list, picked);
    if (combo.ListCount() != clients) state.SkipWithError("rows missing");
}
BENCHMARK(BM_PickListAfterAPick)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
