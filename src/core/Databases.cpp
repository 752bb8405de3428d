// Opening and closing the databases.
#include "core/Databases.h"

#include <QFileInfo>
#include <chrono>
#include <optional>

#include "core/DataFolder.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "dao/ClientSchema.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "platform/WindowHost.h"
#include "platform/ModuleState.h"
#include "platform/IgnoreFailure.h"

namespace vesk {
namespace {

bool clientDatabaseThere(const QString& folder) { return QFileInfo(folder + QLatin1String(kClientDatabaseFile)).isFile(); }

// Steps 2 to 8 of the opening; throws on the first failure, leaving what was opened open.
void openFrom(const QString& dataFolder) {
    OpenDatabaseHandles& h = databases();
    h.dbClients = dao::Database::open(dataFolder + QLatin1String(kClientDatabaseFile));
    h.dbST25 = dao::Database::open(programFile(QStringLiteral("st25.mdb")), dao::Access::ReadOnly);
    if (!IsDatabaseSchemaCurrent(*h.dbClients)) {
        if (const Status upgraded = UpgradeDatabaseSchema(*h.dbClients); !upgraded)
            throw dao::DaoError(dao::err::kReserved, upgraded.message());
    }
    AddClientListIndex(*h.dbClients);
    h.rsClient = h.dbClients->openTable(QStringLiteral("Client"));
    h.rsClientList = h.dbClients->openDynaset(QStringLiteral("SELECT * FROM ClientList"));
    // No client is picked until the user picks one: stand before the first row. A table just opened
    // stands on its first row when it has one (counting a practice's clients would read them all).
    if (h.rsClient->hasCurrent()) {
        h.rsClient->moveLast();
        h.rsClient->moveFirst();
        h.rsClient->movePrevious();
    }
    h.rsST2Sites = h.dbClients->openTable(QStringLiteral("ST2Sites"));
}

}  // namespace

OpenDatabaseHandles& databases() {
    static OpenDatabaseHandles handles;
    return handles;
}

namespace {

// The last opening's failure, kept until an opening succeeds; and when a reopening was last tried.
struct OpenFailure {
    std::optional<dao::DaoError> error;
    std::optional<std::chrono::steady_clock::time_point> lastTry;
};
OpenFailure& openFailure() {
    static OpenFailure failure;
    return failure;
}

[[maybe_unused]] const bool kDatabasesResetRegistered = registerStateReset([] {
    databases() = OpenDatabaseHandles();
    openFailure() = OpenFailure();
});

bool clientDatabaseIsOpen() {
    const OpenDatabaseHandles& h = databases();
    return h.dbClients && h.dbClients->isOpen() && h.rsClient && h.rsClientList && h.rsST2Sites;
}

// Opens from the data folder, keeping the failure for the messages of the commands that need the database.
void openRemembering(const QString& dataFolder) {
    try {
        openFrom(dataFolder);
        openFailure().error.reset();
    } catch (const dao::DaoError& e) {
        openFailure().error = e;
        openFailure().lastTry = std::chrono::steady_clock::now();
        // A lock passes: the client database is then closed whole, and opened again whole by the first
        // command that needs it after the lock (no handle of a half opening is left to a caller).
        if (dao::isInUse(e)) CloseClientDatabase();
        throw;
    }
}

}  // namespace

void OpenDatabases() {
    Globals& g = gbl();
    if (!clientDatabaseThere(g.gblDataPath)) {
        const int answer = MsgBox(QStringLiteral("Vesk Tax can't open Client database in\r%1\rIf your data is on a network server, Click No\r"
                                                 "and check with your system administrator about\rthe server status.\r\r"
                                                 "Try finding on your C: drive?\r\rClick Yes to try, No to continue.")
                                      .arg(g.gblDataPath),
                                  vbYesNo + vbQuestion, QStringLiteral("Client Database unavailable"));
        if (answer == vbYes) {
            const QString fallback = fixedPaths().defaultDataFolder;
            if (!clientDatabaseThere(fallback)) {
                MsgBox(QStringLiteral("Can't find data here either, you need\rto reinstall Vesk Tax or find out why\r"
                                      "you don't have access to the file VESK_IL.CDB"),
                       vbOKOnly + vbCritical, QStringLiteral("Exiting Vesk Tax"));
                endProgram(0);
                return;
            }
            SaveSetting(QStringLiteral("DataPath"), fallback);
            g.gblDataPath = fallback;
            SaveSettingsFile();
            rebuildArchivePaths();
        }
    }
    ignoreFailure<dao::DaoError>("the start goes on with what could be opened; commands that need more say so",
                                 [&] { openRemembering(g.gblDataPath); });
}

void CloseClientDatabase() {
    OpenDatabaseHandles& h = databases();
    h.rsClient.reset();
    h.rsClientList.reset();
    h.rsST2Sites.reset();
    if (h.dbClients) {
        ignoreFailure<dao::DaoError>("the handle is dropped either way", [&] { h.dbClients->close(); });
        h.dbClients.reset();
    }
}

void CloseDatabases() {
    CloseClientDatabase();
    OpenDatabaseHandles& h = databases();
    if (h.dbST25) {
        ignoreFailure<dao::DaoError>("the handle is dropped either way", [&] { h.dbST25->close(); });
        h.dbST25.reset();
    }
}

DataFileFault dataFileFault(const dao::DaoError& error, dao::Database* db) {
    if (dao::isInUse(error)) return DataFileFault::InUse;
    if (error.number() == dao::err::kNotADatabase) return DataFileFault::Damaged;
    if (!db || !db->isOpen()) return DataFileFault::Other;
    try {
        return db->passesIntegrityCheck() ? DataFileFault::Other : DataFileFault::Damaged;
    } catch (const dao::DaoError& e) {
        return dao::isInUse(e) ? DataFileFault::InUse : DataFileFault::Other;
    }
}

void ReportDataFileProblem(const QString& what, const dao::DaoError& error) {
    QString text = what + QStringLiteral("\r\r");
    switch (dataFileFault(error, databases().dbClients.get())) {
    case DataFileFault::InUse:
        text += QString::fromLatin1(dao::kInUseText);
        break;
    case DataFileFault::Damaged:
        text += error.description() + QStringLiteral("\r\r") + QString::fromLatin1(kRestoreClientDatabase);
        break;
    case DataFileFault::Other:
        text += error.description();
        break;
    }
    MsgBox(text, vbOKOnly + vbExclamation, QStringLiteral("Data File Problem"));
}

bool ReopenClientDatabaseWhenClosed(Retry retry) {
    if (clientDatabaseIsOpen()) return true;
    OpenFailure& failure = openFailure();
    // Only a lock passes by itself: a missing or damaged file, or one closed on purpose (a data folder
    // change in progress), stays as it is.
    if (!failure.error || !dao::isInUse(*failure.error) || databases().dbClients) return false;
    // Measured from the end of the last try: each may wait the busy timeout.
    if (retry == Retry::Spaced && failure.lastTry &&
        std::chrono::steady_clock::now() - *failure.lastTry < std::chrono::seconds(1))
        return false;
    CloseClientDatabase();
    ignoreFailure<dao::DaoError>("the failure is kept for the commands that need the database",
                                 [] { openRemembering(gbl().gblDataPath); });
    return clientDatabaseIsOpen();
}

dao::DaoError clientDatabaseClosedError() {
    if (const auto& e = openFailure().error) return *e;
    return dao::DaoError(dao::err::kObjectInvalid, QStringLiteral("The client database is not open."));
}

bool RequireClientDatabase() {
    if (ReopenClientDatabaseWhenClosed(Retry::Now)) return true;
    const std::optional<dao::DaoError>& failure = openFailure().error;
    if (failure && dao::isInUse(*failure)) {
        MsgBox(QStringLiteral("The client database in\r%1\ris in use by another workstation, try again in a moment.")
                   .arg(gbl().gblDataPath),
               vbExclamation, QStringLiteral("Client Database unavailable"));
        return false;
    }
    MsgBox(QStringLiteral("The client database in\r%1\ris not open, so this cannot be done now.\r\r"
                          "Check the Data Path in Settings, then start Vesk Tax again.")
               .arg(gbl().gblDataPath),
           vbExclamation, QStringLiteral("Client Database unavailable"));
    return false;
}

void installClientDatabaseOps() {
    ClientDatabaseOps& ops = clientDatabaseOps();
    ops.closeClientDatabase = [] { CloseClientDatabase(); };
    ops.reopenClientDatabase = [] {
        ignoreFailure<dao::DaoError>("as at the start: commands that need the database say so",
                                     [] { openRemembering(gbl().gblDataPath); });
    };
    ops.copyClientDatabase = [](const QString& from, const QString& to) {
        try {
            auto source = dao::Database::open(from, dao::Access::ReadOnly);
            source->copyTo(to);
            return Status::ok();
        } catch (const dao::DaoError& e) {
            return Status::error(e.description());
        }
    };
}

}  // namespace vesk
