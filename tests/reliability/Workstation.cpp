// The two roles of the two-workstation test.
#include "Workstation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "ScenarioData.h"
#include "WriteScenarios.h"
#include "clients/ClientMerge.h"
#include "clients/ClientSave.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "support/ClientDatabase.h"

namespace vesk::test {
namespace {

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// The user reads every box and presses its default button.
class PrintedBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& r) override {
        say("box " + r.title + "|" + QString(r.text).replace('\r', ' ').replace('\n', ' '));
        return msgBoxDefaultAnswer(r.style);
    }
};

// What the user does when a save was refused: tries again, a few times.
template <class F>
bool withRetries(F&& attempt) {
    for (int i = 0; i < 20; ++i) {
        if (attempt()) return true;
        say("retry");
    }
    return false;
}

int saver(const ScenarioFolders& f, QDeadlineTimer deadline) {
    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    auto rs = db->openTable(QStringLiteral("Client"));
    rs->setIndex(QStringLiteral("PrimaryKey"));
    // At least one round each, however long a loaded machine took to start the process.
    for (int i = 1; i == 1 || !deadline.hasExpired(); ++i) {
        const QString name = QStringLiteral("Saver %1").arg(i, 4, 10, QLatin1Char('0'));
        const bool saved = withRetries([&] {
            return clients::saveClientRow(*db, *rs, clientValues(name, f.dataA()), true).outcome ==
                   clients::SaveOutcome::Saved;
        });
        if (!saved) return 1;
        say("saved " + name);
    }
    return 0;
}

int reader(const ScenarioFolders& f, QDeadlineTimer deadline) {
    const QString shared = f.dataA() + "vesk_il.cdb";
    auto db = dao::Database::open(shared);
    // The other folder whose clients this workstation merges in, one new client at a time.
    QDir().mkpath(f.dataB());
    if (!test::copyEmptyClientDatabase(f.dataB() + "vesk_il.cdb")) return 1;
    auto side = dao::Database::open(f.dataB() + "vesk_il.cdb");
    auto sideClients = side->openTable(QStringLiteral("Client"));
    sideClients->setIndex(QStringLiteral("PrimaryKey"));
    for (int i = 1; i == 1 || !deadline.hasExpired(); ++i) {
        try {
            // The pick list, as the main window fills it.
            long long rows = 0;
            for (auto list = db->openDynaset(QStringLiteral("SELECT * FROM ClientList")); !list->eof(); list->moveNext())
                ++rows;
            say(QStringLiteral("picklist %1").arg(rows));
        } catch (const dao::DaoError& e) {
            say("box Pick List|" + e.description());
        }
        if (!withRetries([&] { return bool(saveYtdRows(*db, QStringLiteral("Shared"), ytdRows("Shared", 1 + i % 12))); }))
            return 1;
        say(QStringLiteral("ytd %1").arg(1 + i % 12));
        const QString name = QStringLiteral("Side %1").arg(i, 4, 10, QLatin1Char('0'));
        if (clients::saveClientRow(*side, *sideClients, clientValues(name, f.dataB()), true).outcome !=
            clients::SaveOutcome::Saved)
            return 1;
        QStringList skipped;
        if (!withRetries([&] {
                const Status s = AppendClientDatabase(*side, shared, skipped);
                if (!s) say("box Merge|" + s.message());
                return s.isOk();
            }))
            return 1;
        say("merged " + name);
    }
    return 0;
}

}  // namespace

int runWorkstation(const QString& role, const QString& root, int seconds) {
    const ScenarioFolders f(root);
    useScenarioFolders(f);
    resetGlobals();
    gbl().gblDataPath = f.dataA();
    static PrintedBoxes boxes;
    setMessageBoxService(&boxes);
    const QDeadlineTimer deadline(seconds * 1000);
    if (role == "saver") return saver(f, deadline);
    if (role == "reader") return reader(f, deadline);
    return 2;
}

}  // namespace vesk::test
