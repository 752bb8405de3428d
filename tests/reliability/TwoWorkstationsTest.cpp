// Two workstations on one data folder: one saves clients in a loop while the other reads the pick
// list, saves year-to-date rows and merges another folder's clients into the same client database.
// Neither may crash, lose a row or damage the file; a save the other workstation held up is
// reported plainly and tried again.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "ScenarioData.h"
#include "WriteScenarios.h"
#include "clients/ClientSave.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "support/TestFolder.h"
#include "support/ClientDatabase.h"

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

TEST(TwoWorkstations, SaveReadAndMergeOnOneClientDatabase) {
    TestFolder folder;
    const ScenarioFolders f(folder.file("shared"));
    useScenarioFolders(f);
    QDir().mkpath(f.dataA());
    ASSERT_TRUE(test::copyEmptyClientDatabase(f.dataA() + "vesk_il.cdb"));
    {
        auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
        auto rs = db->openTable("Client");
        rs->setIndex("PrimaryKey");
        ASSERT_EQ(clients::saveClientRow(*db, *rs, clientValues("Shared", f.dataA()), true).outcome,
                  clients::SaveOutcome::Saved);
    }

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
        EXPECT_TRUE(box.contains("currently locked")) << box.toStdString();

    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    EXPECT_EQ(db->openDynaset("PRAGMA integrity_check")->value(0).toString(), "ok");
    QStringList stored;
    for (auto rs = db->openDynaset("SELECT ClientName FROM Client"); !rs->eof(); rs->moveNext())
        stored << rs->value(0).toString();
    for (const QString& name : saved + merged + QStringList{"Shared"}) EXPECT_TRUE(stored.contains(name)) << name.toStdString();
    EXPECT_EQ(stored.size(), saved.size() + merged.size() + 1);
    EXPECT_EQ(readYtdRows(*db, "Shared"), ytdRows("Shared", ytd.last().toInt()));
}

}  // namespace
}  // namespace vesk::test
