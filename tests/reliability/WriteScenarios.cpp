// The scenarios of the crash tests: the old state of each, and the program's write that follows.
#include "WriteScenarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <stdexcept>

#include "book/Workbook.h"
#include "clients/ClientMerge.h"
#include "clients/ClientRecord.h"
#include "clients/ClientSave.h"
#include "clients/SiteRecord.h"
#include "core/DataFolder.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/YtdSummary.h"
#include "EFileScenarios.h"
#include "ScenarioData.h"
#include "support/StagedFiles.h"

namespace vesk::test {

// Callers put the whole step into the `ok` argument, so the work is done before the check and a
// false result stops the scenario at once. In the child process main catches the exception, prints
// `what` and returns 1, so no "steps" line appears for a scenario that failed.
void need(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// The parent folders are made first because opening a file for writing does not create them.
// WriteOnly truncates, so an older fixture of the same name is replaced, and a short write counts
// as a failure just as a failed open does.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    need(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size(), "cannot write a fixture file");
}

namespace {

void copyStaged(const QString& relative, const QString& to) {
    need(test::copyStagedFile(relative, to), "cannot copy a fixture file");
}

// The index is set here so that each caller gets the table ready for saveClientRow and FindClient.
// Callers declare the database before this recordset, so the recordset is destroyed first.
std::unique_ptr<dao::Recordset> clientTable(dao::Database& db) {
    auto rs = db.openTable(QStringLiteral("Client"));
    rs->setIndex(QStringLiteral("PrimaryKey"));
    return rs;
}

// One recordset, narrowed to the client by the bound parameter, serves all the sites. The sites
// are saved one after another, so a run ended midway can leave the first site without the second.
void addSites(dao::Database& db, const QString& client, const QStringList& sites) {
    auto rs = db.openDynaset(QStringLiteral("SELECT * FROM ST2Sites WHERE ClientName = ?"), {client},
                             QStringLiteral("ST2Sites"));
    for (const QString& site : sites)
        need(clients::saveSiteIdentity(*rs, siteIdentity(client, site), true).outcome == clients::SiteSaveOutcome::Saved,
             "a site was not saved");
}

}  // namespace

// `data` must end in a slash, since file names are appended to it directly: "/A/" and "Acme" give
// "/A/Acme.CU". Making the archive year folder also makes `data` itself, which lies above it, so
// the database copy that follows has a place to go.
void makeDataFolder(const ScenarioFolders& f, const QString& data, const QStringList& names) {
    QDir().mkpath(f.archiveYear(data));
    copyStaged("empty/vesk_il.cdb", data + "vesk_il.cdb");
    auto db = dao::Database::open(data + "vesk_il.cdb");
    auto rs = clientTable(*db);
    for (const QString& name : names) {
        need(clients::saveClientRow(*db, *rs, clientValues(name, data), true).outcome == clients::SaveOutcome::Saved,
             "a client was not saved");
        addSites(*db, name, {name + " North", name + " South"});
        need(bool(saveYtdRows(*db, name, ytdRows(name, 3))), "year-to-date rows were not saved");
        writeBytes(data + name + ".CU", returnBytes(name, data));
        writeBytes(f.archiveYear(data) + '/' + name + " JAN2021.PDF", archivedPdf(name, 1));
    }
}

namespace {

// The settings file and store name `data` as the data folder.
void pointSettingsAt(const QString& data) {
    // The write runs later in another process that resets its globals, so setting the global is
    // not enough: the path must also be stored on disk for startProgram to load.
    gbl().gblDataPath = data;
    need(SaveSetting(QStringLiteral("DataPath"), data), "the settings store refused");
    SaveSettingsFile();
}

// Starts as the program does: the settings, then the databases.
void startProgram() {
    // The order matters: the reset comes before LoadSettings so that it does not wipe the loaded
    // values, and the archive paths are rebuilt once the data path is known.
    resetGlobals();
    LoadSettings();
    rebuildArchivePaths();
    installClientDatabaseOps();
    // Set after installClientDatabaseOps so that this function is the one in force. It captures
    // nothing and looks the client database up at each call, so it works on whichever one is open
    // then, and returns an error when none is.
    clientDatabaseOps().appendClients = [](const QString& newDatabase, QStringList& skipped) {
        if (!databases().dbClients) return Status::error(QStringLiteral("The client database is not open."));
        return AppendClientDatabase(*databases().dbClients, newDatabase, skipped);
    };
    OpenDatabases();
    need(databases().dbClients != nullptr, "the client database did not open");
}

}  // namespace

// Every entry point calls this before it touches settings or fixed paths, which keeps the run
// inside the scenario's root. QSettings::setPath affects only QSettings objects created
// afterwards.
void useScenarioFolders(const ScenarioFolders& folders) {
    QDir().mkpath(folders.program());
    QDir().mkpath(folders.home() + "/.config");
    setProgramFolder(folders.program());
    setHomeFolder(folders.home());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folders.home() + "/.config");
}

// A name listed here needs a branch in both prepareScenario and runScenario, or must be known to
// isEFileScenario; otherwise both throw.
QStringList scenarioNames() {
    return {"return", "client", "ytd", "move", "merge", "archive", "pending", "acks", "password", "efile"};
}

bool hasRecovery(const QString& scenario) { return isEFileScenario(scenario); }

void recoverScenario(const QString& scenario, const ScenarioFolders& f) {
    useScenarioFolders(f);
    resetGlobals();
    recoverEFileScenario(scenario, f);
}

void startAfterScenario(const ScenarioFolders& f) {
    useScenarioFolders(f);
    resetGlobals();
    // The folder is set directly instead of loaded, because only "move" and "merge" store a data
    // path in the settings while being prepared here.
    gbl().gblDataPath = f.dataA();
    rebuildArchivePaths();
    removeLeftoversOfEarlierRuns();
}

// Runs in a process of its own, before the step hook is installed, so none of these writes are
// counted. All that runScenario gets from it is what lies on disk below the root.
void prepareScenario(const QString& scenario, const ScenarioFolders& f) {
    useScenarioFolders(f);
    resetGlobals();
    copyStaged("st25.mdb", f.program() + "/st25.mdb");
    if (scenario == "return") {
        QDir().mkpath(f.dataA());
        book::Workbook book;
        // The fixture goes through Workbook and is written by it, so the old file comes from the
        // same write code that the run later uses to replace it.
        need(bool(book.fromBytes(returnBytes(QStringLiteral("Acme"), f.dataA()))), "the return fixture does not read");
        need(bool(book.write(f.dataA() + "Acme.CU")), "the return was not written");
    } else if (scenario == "client" || scenario == "ytd") {
        makeDataFolder(f, f.dataA(), {QStringLiteral("Acme")});
    } else if (scenario == "move") {
        makeDataFolder(f, f.dataA(), {QStringLiteral("Acme"), QStringLiteral("Beta")});
        writeBytes(f.dataA() + "Acme.efr", QByteArray("pending e-file of Acme\r\n"));
        pointSettingsAt(f.dataA());
    } else if (scenario == "merge") {
        makeDataFolder(f, f.dataA(), {QStringLiteral("Acme"), QStringLiteral("Beta")});
        writeBytes(f.dataA() + "Beta.efr", QByteArray("pending e-file of Beta\r\n"));
        // Acme is in both folders and Zeta only in B, so the merge meets a client name that is
        // already there as well as a new one.
        makeDataFolder(f, f.dataB(), {QStringLiteral("Acme"), QStringLiteral("Zeta")});
        pointSettingsAt(f.dataA());
    } else if (isEFileScenario(scenario)) {
        prepareEFileScenario(scenario, f);
    } else if (scenario == "password") {
        // The first password of a user: no protection key yet, no password stored.
        need(!QFileInfo::exists(fixedPaths().configFolder + "/protection.key"), "a key is there already");
    } else if (scenario == "archive") {
        QDir().mkpath(f.archiveYear(f.dataA()));
        // The archived copy is made with 1 and the new PDF with 2, so the two can be told apart
        // after a crash.
        writeBytes(f.archiveYear(f.dataA()) + "/Acme JAN2021.PDF", archivedPdf(QStringLiteral("Acme"), 1));
        writeBytes(fixedPaths().pdfFolder + "/VTPDF.pdf", archivedPdf(QStringLiteral("Acme"), 2));
    } else {
        need(false, "no such scenario");
    }
}

void runScenario(const QString& scenario, const ScenarioFolders& f) {
    useScenarioFolders(f);
    resetGlobals();
    if (scenario == "return") {
        // Saving the open return over its .CU file.
        book::Workbook book;
        need(bool(book.read(f.dataA() + "Acme.CU")), "the saved return does not read");
        changeReturn(book);
        need(bool(book.write(f.dataA() + "Acme.CU")), "the return was not saved");
    } else if (scenario == "client") {
        // A new client saved, then its sites one by one, then an old client deleted with its return.
        gbl().gblDataPath = f.dataA();
        auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
        auto rs = clientTable(*db);
        need(clients::saveClientRow(*db, *rs, clientValues(QStringLiteral("Newco"), f.dataA()), true).outcome ==
                 clients::SaveOutcome::Saved,
             "the client was not saved");
        addSites(*db, QStringLiteral("Newco"), {QStringLiteral("Newco North"), QStringLiteral("Newco South")});
        // deleteCurrentClient takes no name and acts on the recordset's current row, so Acme has
        // to be found first.
        need(FindClient(*rs, QStringLiteral("Acme")), "no client Acme");
        need(clients::deleteCurrentClient(*db, *rs), "the client was not deleted");
    } else if (scenario == "ytd") {
        // A print's row, then the year-to-date window's save.
        auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
        // Only the five cells set below are filled; the rest of this workbook stays empty. The
        // period is text and the others are numbers.
        book::Workbook printed;
        const YtdRow row = printedYtdRow();
        printed.setText(YtdSummaryRow::kPeriod.row, YtdSummaryRow::kPeriod.col, row.liabilityPeriod);
        printed.setNumber(YtdSummaryRow::kTotReceipts.row, YtdSummaryRow::kTotReceipts.col, row.totReceipts);
        printed.setNumber(YtdSummaryRow::kUseTax.row, YtdSummaryRow::kUseTax.col, row.useTax);
        printed.setNumber(YtdSummaryRow::kCompanionTax.row, YtdSummaryRow::kCompanionTax.col, row.st4_14_8Tax);
        printed.setNumber(YtdSummaryRow::kST1Tax.row, YtdSummaryRow::kST1Tax.col, row.st1Tax);
        UpdateYtdSummary(*db, QStringLiteral("Acme"), printed);
        need(bool(saveYtdRows(*db, QStringLiteral("Acme"), editedYtdRows())), "the year-to-date rows were not saved");
    } else if (scenario == "move") {
        startProgram();
        // Folder B does not exist yet, as the preparation made only A. The path is passed without
        // the closing slash that dataB() has.
        need(bool(MoveDataToNewFolder(f.root + "/B")), "the data were not moved");
    } else if (scenario == "merge") {
        startProgram();
        // ChangePathAndAddClients takes no argument, so its source folder must be set beforehand.
        setDataAppendTarget(f.dataB());
        need(ChangePathAndAddClients(), "the clients were not added");
    } else if (scenario == "password") {
        // Settings' OK with a new e-file password: the protection key made, then the password stored under it.
        need(StoreEFilePassword(QStringLiteral("PASS12")), "the password was not stored");
    } else if (scenario == "archive") {
        // The archive copy of a printed return's PDF over an older copy of the same period.
        need(bool(replaceWithCopy(fixedPaths().pdfFolder + "/VTPDF.pdf", f.archiveYear(f.dataA()) + "/Acme JAN2021.PDF")),
             "the PDF was not archived");
    } else if (isEFileScenario(scenario)) {
        runEFileScenario(scenario, f);
    } else {
        // An unknown name throws, so it cannot pass for a write of zero steps.
        need(false, "no such scenario");
    }
}

}  // namespace vesk::test
