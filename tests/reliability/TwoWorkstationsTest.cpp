// Two workstations on one data folder: one saves clients in a loop while the other reads the pick
// list, saves year-to-date rows and merges another folder's clients into the same client database.
// Neither may crash, lose a row or damage the file; a save the other workstation held up is
// reported plainly and tried again.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QProcess>

#include "ReturnWorkstation.h"
#include "ScenarioData.h"
#include "WriteScenarios.h"
#include "clients/ClientSave.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"
#include "support/gateway/TestGateway.h"
#include "support/ClientDatabase.h"
#include "book/Workbook.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/TemplateNames.h"

namespace vesk::test {
namespace {

constexpr int kSeconds = 4;

std::unique_ptr<QProcess> startWorkstation(const QString& role, const QString& root) {
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(VESK_WRITE_CHILD), {"workstation", role, root, QString::number(kSeconds)});
    return p;
}

QStringList linesStarting(const QByteArray& out, const QString& prefix) {
    QStringList found;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith(prefix.toUtf8())) found << QString::fromUtf8(line.mid(prefix.size()));
    return found;
}

// The shared data folder: a client database with the client "Shared" (of one site when `singleSite`).
void makeSharedDataFolder(const ScenarioFolders& f, bool singleSite) {
    useScenarioFolders(f);
    QDir().mkpath(f.dataA());
    ASSERT_TRUE(test::copyEmptyClientDatabase(f.dataA() + "vesk_il.cdb"));
    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    auto rs = db->openTable("Client");
    rs->setIndex("PrimaryKey");
    ClientSetupValues shared = clientValues("Shared", f.dataA());
    if (singleSite) shared.MultiLoc = 0;
    ASSERT_EQ(clients::saveClientRow(*db, *rs, shared, true).outcome, clients::SaveOutcome::Saved);
}

TEST(TwoWorkstations, SaveReadAndMergeOnOneClientDatabase) {
    TestFolder folder;
    const ScenarioFolders f(folder.file("shared"));
    ASSERT_NO_FATAL_FAILURE(makeSharedDataFolder(f, false));

    auto saver = startWorkstation("saver", f.root);
    auto reader = startWorkstation("reader", f.root);
    for (QProcess* p : {saver.get(), reader.get()}) {
        ASSERT_TRUE(p->waitForFinished(60000 + kSeconds * 1000));
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const QByteArray saverOut = saver->readAllStandardOutput();
    const QByteArray readerOut = reader->readAllStandardOutput();

    const QStringList saved = linesStarting(saverOut, "saved ");
    const QStringList merged = linesStarting(readerOut, "merged ");
    const QStringList ytd = linesStarting(readerOut, "ytd ");
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_FALSE(merged.isEmpty());
    ASSERT_FALSE(ytd.isEmpty());
    EXPECT_FALSE(linesStarting(readerOut, "picklist ").isEmpty());

    // Every box either workstation showed was about the other one holding the file, in plain words.
    for (const QString& box : linesStarting(saverOut, "box ") + linesStarting(readerOut, "box "))
        EXPECT_TRUE(box.contains("in use by another workstation, try again")) << box.toStdString();

    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    EXPECT_EQ(db->openDynaset("PRAGMA integrity_check")->value(0).toString(), "ok");
    QStringList stored;
    for (auto rs = db->openDynaset("SELECT ClientName FROM Client"); !rs->eof(); rs->moveNext())
        stored << rs->value(0).toString();
    for (const QString& name : saved + merged + QStringList{"Shared"}) EXPECT_TRUE(stored.contains(name)) << name.toStdString();
    EXPECT_EQ(stored.size(), saved.size() + merged.size() + 1);
    EXPECT_EQ(readYtdRows(*db, "Shared"), ytdRows("Shared", ytd.last().toInt()));
}

double savedReceipts(const ScenarioFolders& f) {
    book::Workbook saved;
    EXPECT_TRUE(saved.read(f.dataA() + "Shared.CU").isOk());
    return cellNumber(saved, TotReceipts);
}

// Two preparers pick the same client at two workstations and save its return in turn. A save over the
// file the other saved since this workstation loaded the return asks first, and keeps the other's
// return, byte for byte, unless the preparer says to replace it; a workstation that saved last, or
// loaded the return again since, saves without a question.
TEST(TwoWorkstations, ASaveOverTheOthersSavedReturnAsksFirst) {
    TestFolder folder;
    const ScenarioFolders f(folder.file("shared"));
    ASSERT_NO_FATAL_FAILURE(makeSharedDataFolder(f, true));
    const QString saved = "Return was sucessfully saved.";
    const QString question = "Saved Return Changed|The saved return of Shared was saved again on another workstation "
                             "after this return was loaded here.";
    // Both work on a day of the program's last tax year.
    const QDate day(2021, 12, 15);
    ReturnWorkstation a("A", f.root, QString(), day), b("B", f.root, QString(), day);
    EXPECT_EQ(a.run("pick Shared"), QStringList());
    EXPECT_EQ(b.run("pick Shared"), QStringList());

    a.run("type 100");
    QStringList boxes = a.run("save no");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(saved)) << boxes[0].toStdString();
    const QByteArray savedByA = readFile(f.dataA() + "Shared.CU");

    // B loaded the client before A saved: its save asks, and No keeps A's return as it is.
    b.run("type 200");
    boxes = b.run("save no");
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" / ").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(question)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[0].contains("Click Yes to replace it with this return, No to keep the other one (this return is "
                                  "then not saved)."))
        << boxes[0].toStdString();
    EXPECT_EQ(readFile(f.dataA() + "Shared.CU"), savedByA);
    // Asked again, Yes replaces it.
    boxes = b.run("save yes");
    ASSERT_EQ(boxes.size(), 2) << boxes.join(" / ").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(question)) << boxes[0].toStdString();
    EXPECT_TRUE(boxes[1].contains(saved)) << boxes[1].toStdString();
    EXPECT_EQ(savedReceipts(f), 200);
    // B saved last: its next save asks nothing.
    boxes = b.run("save no");
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains(saved)) << boxes[0].toStdString();
    const QByteArray savedByB = readFile(f.dataA() + "Shared.CU");

    // A's return was loaded before B saved: asked, and B's return stays.
    a.run("type 300");
    boxes = a.run("save no");
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" / ").toStdString();
    EXPECT_TRUE(boxes[0].startsWith(question)) << boxes[0].toStdString();
    EXPECT_EQ(readFile(f.dataA() + "Shared.CU"), savedByB);
    // Picked again, A has seen B's save: the next save replaces it without a question.
    boxes = a.run("pick Shared");
    a.run("type 400");
    boxes = a.run("save no");
    ASSERT_EQ(boxes.size(), 1) << boxes.join(" / ").toStdString();
    EXPECT_TRUE(boxes[0].contains(saved)) << boxes[0].toStdString();
    EXPECT_EQ(savedReceipts(f), 400);
}

// A sends the ST-1 of a client; while A's transmitter waits for the receipt, B sends the same return from
// the same data folder. A's send holds its claim on the return there (the pending marker, made only where
// none is, before the request goes out): B is refused before its transmitter starts, so the gateway gets
// one POST, and A's marker stays A's.
TEST(TwoWorkstations, AReturnBeingSentIsNotSentAgainFromTheOtherWorkstation) {
    TestFolder folder;
    const ScenarioFolders f(folder.file("shared"));
    ASSERT_NO_FATAL_FAILURE(makeSharedDataFolder(f, true));
    ReturnWorkstation a("A", f.root), b("B", f.root);
    EXPECT_EQ(a.run("pick Shared"), QStringList());
    EXPECT_EQ(b.run("pick Shared"), QStringList());
    struct Answer {  // whatever happens below, A's transmitter gets its answer and ends
        QString go;
        ~Answer() { (void)QFile(go).open(QIODevice::WriteOnly); }
    } answer{f.root + "/go"};

    a.start("send");
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(f.root + "/program-A/started") && waited.elapsed() < 60000) QThread::msleep(10);
    ASSERT_TRUE(QFile::exists(f.root + "/program-A/started"))
        << "A's transmitter never started: " << a.finish().join(" / ").toStdString();
    const QStringList markers = QDir(f.dataA()).entryList({"*.efr"}, QDir::Files);
    ASSERT_EQ(markers.size(), 1);  // A's claim, in place before its request went out

    const QStringList refused = b.run("send");
    ASSERT_EQ(refused.size(), 2) << refused.join(" / ").toStdString();
    EXPECT_TRUE(refused[0].startsWith("eFile Pending|The ST-1 return was not sent: it is pending already"))
        << refused[0].toStdString();
    EXPECT_TRUE(refused[0].contains("or it is being eFiled right now on another workstation")) << refused[0].toStdString();
    EXPECT_EQ(refused[1], "sent not started");
    EXPECT_FALSE(QFile::exists(f.root + "/program-B/started")) << "B's transmitter was started";

    ASSERT_TRUE(QFile(answer.go).open(QIODevice::WriteOnly));
    EXPECT_EQ(a.finish(), QStringList({"sent received"}));
    EXPECT_EQ(QDir(f.dataA()).entryList({"*.efr"}, QDir::Files), markers);
    EXPECT_EQ(readFile(f.dataA() + markers[0]), sampleEFile("ST-1"));
}

}  // namespace
}  // namespace vesk::test
