// The two roles of the two-workstation test.
#include "Workstation.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <cstdio>

#include "EFileScenarios.h"
#include "ScenarioData.h"
#include "WriteScenarios.h"
#include "clients/ClientMerge.h"
#include "clients/ClientSave.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "core/Databases.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "support/ClientDatabase.h"
#include "support/StagedFiles.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/cells/TemplateNames.h"

#include <QTextStream>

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

// The main window of the "return" workstation: its pick list holds what was typed into it.
class WorkstationPickList : public ClientPickList {
public:
    void resetForClients() override { text_.clear(); }
    void addClientRows(const QStringList&) override {}
    void replaceClientRow(const QString&, const QString&) override {}
    QString text() const override { return text_; }
    void setText(const QString& text) override { text_ = text; }

private:
    QString text_;
};

class WorkstationView : public MainView {
public:
    ClientPickList& pickList() override { return list_; }
    QObject* window() override { return &owner_; }
    void focusWorkbook() override {}
    void focusPickList() override {}
    void fitToScreen() override {}
    void setShownArea(const book::RangeRef&) override {}
    void closeWindow() override {}

private:
    WorkstationPickList list_;
    QObject owner_;
};

// The preparer at the return workstation: every box is printed; "Saved Return Changed" gets the answer
// the last command gave, any other box its default button.
class AnsweringBoxes : public MessageBoxService {
public:
    int show(const MessageBoxRequest& r) override {
        say("box " + r.title + "|" + QString(r.text).replace('\r', ' ').replace('\n', ' '));
        if (r.title == QLatin1String("Saved Return Changed")) return replaceAnswer;
        return msgBoxDefaultAnswer(r.style);
    }
    int replaceAnswer = vbNo;
};

// One preparer's workstation, with a program folder of its own, working a client's return in the shared
// data folder (VESK_DATA_FOLDER when set), one command a line from standard input: "pick <client>" (the
// client picked in the pick list), "type <receipts>" (typed into the return), "save yes|no" (File, Save;
// the answer to "Saved Return Changed" should it come), "send" (the return's ST-1 sent, sendFromWorkstation;
// "sent <outcome>" is printed), "quit". Each command's boxes are printed, then "done".
int returnWorkstation(const QString& program, const QString& root) {
    QDir().mkpath(program);
    setProgramFolder(program);
    for (const char* file : {"Prog.vts", "st25.mdb"})
        if (!copyStagedFile(QString::fromLatin1(file), program + '/' + QString::fromLatin1(file))) return 1;
    static AnsweringBoxes boxes;
    setMessageBoxService(&boxes);
    useWorkstationClock();
    OpenDatabases();
    if (!databases().rsClient) return 1;
    setClientHandlesSource([] {
        OpenDatabaseHandles& d = databases();
        return ClientHandles{d.dbClients.get(), d.rsClient.get(), d.rsClientList.get()};
    });
    WorkstationView view;
    OpenReturns returns;
    QTextStream in(stdin);
    for (QString line; in.readLineInto(&line) && line != QLatin1String("quit");) {
        const QStringList words = line.split(' ');
        if (words[0] == QLatin1String("pick")) {
            view.pickList().setText(line.section(' ', 1));
            PickClientRetrieve(view, returns);
        } else if (words[0] == QLatin1String("type")) {
            putNumber(returns.main().book(), TotReceipts, words.value(1).toDouble());
        } else if (words[0] == QLatin1String("send")) {
            say("sent " + sendFromWorkstation(returns.main().book(), program, ScenarioFolders(root)));
        } else if (words[0] == QLatin1String("save")) {
            boxes.replaceAnswer = words.value(1) == QLatin1String("yes") ? vbYes : vbNo;
            saveCommand(returns.main());
        }
        say("done");
    }
    setClientHandlesSource(nullptr);
    CloseDatabases();
    return 0;
}

}  // namespace

int runWorkstation(const QString& role, const QString& root, int seconds) {
    const ScenarioFolders f(root);
    useScenarioFolders(f);
    resetGlobals();
    gbl().gblDataPath = f.dataA();
    if (role.startsWith("return ")) {
        if (qEnvironmentVariableIsSet("VESK_DATA_FOLDER")) gbl().gblDataPath = qEnvironmentVariable("VESK_DATA_FOLDER");
        return returnWorkstation(f.root + "/program-" + role.mid(7), f.root);
    }
    static PrintedBoxes boxes;
    setMessageBoxService(&boxes);
    const QDeadlineTimer deadline(seconds * 1000);
    if (role == "saver") return saver(f, deadline);
    if (role == "reader") return reader(f, deadline);
    return 2;
}

}  // namespace vesk::test
