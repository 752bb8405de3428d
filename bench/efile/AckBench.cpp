// One reply of 100 acknowledgements (ST-1 returns accepted) processed as Get Ack's processes it, in a
// data folder that holds 10,000 saved returns, the 100 pending e-files and a client database of 10,000
// clients: the markers found, the confirmations written, the markers archived, the clients' filed
// periods recorded. No status page is printed.
// BM_ProcessAcks does the same for other numbers of acknowledgements and saved returns, to show how
// the cost grows with each. BM_AcksOfRenamedClients: 10 acknowledgements whose clients' names hold a
// character a marker cannot ("/"), so that they are not found by the name the marker gives, among 1,000
// to 100,000 clients. BM_AcksAmongPendingEFiles: one acknowledgement in a data folder that holds 1,000
// to 100,000 other pending e-files. BM_ReplyAmongArchivedReplies: a reply of one acknowledgement in a
// tax year whose archive folder keeps 1,000 or 10,000 replies of the same size. BM_JunkReply: a hostile
// reply of 16 MiB of lines of "x", with the problems box's text and file made; its counter peak_rss_mib
// is the process's peak (run it alone, --benchmark_filter=JunkReply).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/AckProcessing.h"
#include "platform/Paths.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"

namespace {


// `text` written into `line` from column `column` (counted from 1), the line padded with blanks.
void at(QByteArray& line, int column, const QByteArray& text) {
    if (line.size() < column - 1 + text.size()) line.append(QByteArray(column - 1 + text.size() - line.size(), ' '));
    line.replace(column - 1, text.size(), text);
}

QByteArray ibtOf(int i) { return QByteArray::number(10000000 + i); }

QByteArray reply(int acks) {
    const QByteArray marker = "***ST1V3.0***";
    QByteArray out;
    for (int i = 0; i < acks; ++i) {
        QByteArray fhd = marker + "FHD";
        at(fhd, 33, "20210720101500");
        QByteArray thd = marker + "THD";
        at(thd, 39, ibtOf(i));
        at(thd, 52, "20210630");
        at(thd, 60, "A");
        at(thd, 62, QByteArray::number(90000000000000LL + i));
        out += fhd + "\r\n" + thd + "\r\n" + marker + "TTR\r\n" + marker + "FTR\r\n";
    }
    return out;
}

struct AckPractice {
    int acks = 100;
    int savedReturns = 0;
    int clients = 0;          // at least 7 for each acknowledgement
    int otherPending = 0;     // pending e-files of other returns, never acknowledged
    bool renamed = false;     // the acknowledged clients' names hold "/" where their markers have " "
};

QString clientNameOf(int i, bool renamed) {
    return QStringLiteral("Client%1%2 Hardware").arg(renamed ? QLatin1Char('/') : QLatin1Char(' ')).arg(i, 5, 10, QLatin1Char('0'));
}

void processAcks(benchmark::State& state, const AckPractice& p);

// The program folder with the template in `dir`, its data folder and archive year folder, and an empty
// client database there.
std::unique_ptr<vesk::dao::Database> programAndDataFolders(const QTemporaryDir& dir) {
    vesk::setProgramFolder(dir.path());
    QFile::copy(QStringLiteral(VESK_STAGE_DIR "/Prog.vts"), dir.filePath("Prog.vts"));
    vesk::resetGlobals();
    vesk::Globals& g = vesk::gbl();
    g.gblDataPath = dir.path() + "/data/";
    g.gblArchivePath = g.gblDataPath + "Archived Returns/";
    g.gblArchiveYearPath = g.gblArchivePath + "2021 Returns";
    g.gblNoPreview = "1";
    QDir().mkpath(g.gblArchiveYearPath);
    auto db = vesk::dao::Database::create(g.gblDataPath + "vesk_il.cdb");
    QFile schema(QStringLiteral(VESK_SOURCE_DIR "/data/clientdb/vesk_il.sql"));
    schema.open(QIODevice::ReadOnly);
    db->executeScript(QString::fromUtf8(schema.readAll()));
    return db;
}

void processAcks(benchmark::State& state, int acks, int savedReturns) {
    AckPractice practice;
    practice.acks = acks;
    practice.savedReturns = savedReturns;
    processAcks(state, practice);
}

void processAcks(benchmark::State& state, const AckPractice& p) {
    const int acks = p.acks;
    const int savedReturns = p.savedReturns;
    QTemporaryDir dir;
    // The clients whose returns are saved, each named as its files are.
    auto db = programAndDataFolders(dir);
    vesk::Globals& g = vesk::gbl();
    {
        vesk::dao::Transaction t(*db);
        for (int i = 0; i < std::max({savedReturns, 7 * acks, p.clients}); ++i)
            db->execute("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer, FilingType) VALUES (?, '12345678', 'Mo', 'eFile')",
                        {clientNameOf(i, p.renamed && i % 7 == 0 && i / 7 < acks)});
        t.commit();
    }
    auto rsClient = db->openTable("Client");
    vesk::setClientHandlesSource([&] { return vesk::ClientHandles{db.get(), rsClient.get(), nullptr}; });
    for (int i = 0; i < savedReturns; ++i) {
        QFile f(g.gblDataPath + QStringLiteral("Client %1 Hardware.CU").arg(i, 5, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
    for (int i = 0; i < p.otherPending; ++i) {
        QFile f(g.gblDataPath + QStringLiteral("Client %1 Hardware %2 20210331 ST-1.efr")
                                    .arg(i, 5, 10, QLatin1Char('0'))
                                    .arg(QString::fromLatin1(ibtOf(i))));
        f.open(QIODevice::WriteOnly);
    }
    vesk::book::Workbook book;
    if (!vesk::loadTemplate(book)) {
        state.SkipWithError("no template");
        return;
    }
    const QByteArray bytes = reply(acks);
    const QString replyPath = dir.filePath("Response.ack");
    for (auto _ : state) {
        state.PauseTiming();
        QDir archive(g.gblArchiveYearPath);
        for (const QString& name : archive.entryList(QDir::Files)) archive.remove(name);
        for (int i = 0; i < acks; ++i) {
            QFile f(g.gblDataPath + QStringLiteral("Client %1 Hardware %2 20210630 ST-1.efr")
                                        .arg(i * 7, 5, 10, QLatin1Char('0'))
                                        .arg(QString::fromLatin1(ibtOf(i))));
            f.open(QIODevice::WriteOnly);
            f.write("***ST1V3.0***FHD\r\n");
        }
        QFile r(replyPath);
        r.open(QIODevice::WriteOnly);
        r.write(bytes);
        r.close();
        state.ResumeTiming();
        const vesk::efile::AckProcessingResult result = vesk::efile::processReply(replyPath, book);
        if (result.returns != acks || !result.problems.isEmpty()) {
            state.SkipWithError("the acknowledgements were not all processed");
            break;
        }
    }
    auto filed = db->openDynaset("SELECT COUNT(*) FROM Client WHERE DateOfCurrentRet = '06/30/2021'");
    if (filed->value(0).toInt() != acks) state.SkipWithError("the filed periods were not all recorded");
    filed.reset();
    vesk::setClientHandlesSource({});
}
void BM_ProcessHundredAcks(benchmark::State& state) { processAcks(state, 100, 10000); }
BENCHMARK(BM_ProcessHundredAcks)->Unit(benchmark::kMillisecond);

void BM_ProcessAcks(benchmark::State& state) { processAcks(state, int(state.range(0)), int(state.range(1))); }
BENCHMARK(BM_ProcessAcks)
    ->ArgNames({"acks", "saved"})
    ->Args({100, 0})
    ->Args({100, 1000})
    ->Args({10, 10000})
    ->Args({1000, 10000})
    ->Unit(benchmark::kMillisecond);

void BM_AcksOfRenamedClients(benchmark::State& state) {
    AckPractice p;
    p.acks = 10;
    p.clients = int(state.range(0));
    p.renamed = true;
    processAcks(state, p);
}
BENCHMARK(BM_AcksOfRenamedClients)->ArgName("clients")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_AcksAmongPendingEFiles(benchmark::State& state) {
    AckPractice p;
    p.acks = 1;
    p.otherPending = int(state.range(0));
    processAcks(state, p);
}
BENCHMARK(BM_AcksAmongPendingEFiles)->ArgName("pending")->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A data folder of one pending e-file and its client, the template read, for the replies below.
struct SmallDesk {
    QTemporaryDir dir;
    std::unique_ptr<vesk::dao::Database> db;
    std::unique_ptr<vesk::dao::Recordset> rsClient;
    vesk::book::Workbook book;
    QString replyPath;
    bool ready = false;

    SmallDesk() {
        db = programAndDataFolders(dir);
        db->execute("INSERT INTO Client (ClientName, IBTNo, MoQtrYrPayer, FilingType) VALUES (?, '12345678', 'Mo', 'eFile')",
                    {clientNameOf(0, false)});
        rsClient = db->openTable("Client");
        vesk::setClientHandlesSource([this] { return vesk::ClientHandles{db.get(), rsClient.get(), nullptr}; });
        replyPath = dir.filePath("Response.ack");
        ready = vesk::loadTemplate(book).isOk();
    }
    ~SmallDesk() { vesk::setClientHandlesSource({}); }
    void writeReply(const QByteArray& bytes) const {
        QFile r(replyPath);
        r.open(QIODevice::WriteOnly);
        r.write(bytes);
    }
};

// One reply of one acknowledgement, the archive folder keeping `archived` replies of its size already
// (each acknowledging another return): finding whether the reply was archived before must not read them.
void BM_ReplyAmongArchivedReplies(benchmark::State& state) {
    const int archived = int(state.range(0));
    SmallDesk desk;
    if (!desk.ready) {
        state.SkipWithError("no template");
        return;
    }
    const vesk::Globals& g = vesk::gbl();
    const QByteArray bytes = reply(1);
    for (int i = 0; i < archived; ++i) {
        QByteArray other = bytes;
        other.replace(other.indexOf(ibtOf(0)), 8, QByteArray::number(20000000 + i));
        QFile f(g.gblArchiveYearPath + QStringLiteral("/20210101_%1.ack").arg(i, 6, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write(other);
    }
    const QString marker = g.gblDataPath + QStringLiteral("Client 00000 Hardware %1 20210630 ST-1.efr").arg(QString::fromLatin1(ibtOf(0)));
    const QString archivedMarker = g.gblArchiveYearPath + QStringLiteral("/Client 00000 Hardware %1 20210630 ST-1.efr").arg(QString::fromLatin1(ibtOf(0)));
    // Once untimed: what an archive folder makes once (kept from then on) is not a reply's cost.
    desk.writeReply(bytes);
    vesk::efile::processReply(desk.replyPath, desk.book);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(archivedMarker);
        QDir archive(g.gblArchiveYearPath);
        for (const QString& name : archive.entryList({QStringLiteral("*.ack")}, QDir::Files))
            if (!name.startsWith(QLatin1String("20210101_"))) archive.remove(name);
        for (const QString& name : archive.entryList({QStringLiteral("*.cfm")}, QDir::Files)) archive.remove(name);
        QFile m(marker);
        m.open(QIODevice::WriteOnly);
        m.write("***ST1V3.0***FHD\r\n");
        m.close();
        QByteArray fresh = bytes;  // a reply never archived: the same size as every archived one
        fresh.replace(fresh.indexOf("90000000000000"), 14, QByteArray::number(qint64(80000000000000) + state.iterations()));
        desk.writeReply(fresh);
        state.ResumeTiming();
        const vesk::efile::AckProcessingResult result = vesk::efile::processReply(desk.replyPath, desk.book);
        if (result.returns != 1 || !result.problems.isEmpty()) {
            state.SkipWithError("the acknowledgement was not processed");
            break;
        }
    }
}
BENCHMARK(BM_ReplyAmongArchivedReplies)->ArgName("archived")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 16 MiB of lines of "x": every line a problem.
void BM_JunkReply(benchmark::State& state) {
    SmallDesk desk;
    if (!desk.ready) {
        state.SkipWithError("no template");
        return;
    }
    QByteArray junk;
    junk.reserve(16 << 20);
    while (junk.size() + 3 <= (16 << 20)) junk += "x\r\n";
    QString problemsFile;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(vesk::gbl().gblArchiveYearPath).removeRecursively();
        QDir().mkpath(vesk::gbl().gblArchiveYearPath);
        desk.writeReply(junk);
        state.ResumeTiming();
        const vesk::efile::AckProcessingResult result = vesk::efile::processReply(desk.replyPath, desk.book);
        benchmark::DoNotOptimize(vesk::efile::ackProblemsText(result));
        problemsFile = vesk::efile::ackProblemsPath(result);
    }
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mib"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["problems_file_mib"] =
        double(QFileInfo(problemsFile).size()) / (1 << 20);
}
BENCHMARK(BM_JunkReply)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
