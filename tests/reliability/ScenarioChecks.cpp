// The accepted states of the crash-test scenarios.
#include "ScenarioChecks.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

#include "EFileScenarios.h"
#include "ScenarioData.h"
#include "book/Workbook.h"
#include "core/Databases.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/DataProtection.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"
#include "support/gateway/TestGateway.h"
#include "support/TestFolder.h"

namespace vesk::test {
namespace {

// Compares what a crash-test child left on disk with the fixtures of ScenarioData and names the
// state found. checkScenarioState picks the check by scenario name; the check reads databases and
// files, records broken rules as test failures and still returns a state name, so a returned name
// alone does not mean the state was whole. Helpers for clients, sites and whole data folders are
// shared between the checks. The paths, settings and globals used are process-wide, so
// useScenarioFolders has to run before fixedPaths, GetSetting or LoadSettings is asked for a
// scenario's values.
QString integrity(dao::Database& db) {
    return db.openDynaset(QStringLiteral("PRAGMA integrity_check"))->value(0).toString();
}

QStringList clientNames(dao::Database& db) {
    QStringList names;
    for (auto rs = db.openDynaset(QStringLiteral("SELECT ClientName FROM Client ORDER BY ClientName")); !rs->eof();
         rs->moveNext())
        names << rs->value(0).toString();
    return names;
}

// The client's row holds every field the save wrote, as written in the folder `origin`.
void expectWholeClient(dao::Database& db, const QString& name, const QString& origin) {
    // The origin's letter is part of Addr2 ("1 Main Street, folder A"), so a row copied from
    // another folder is told from one of the same name made here.
    const ClientSetupValues v = clientValues(name, origin);
    auto rs = db.openDynaset(QStringLiteral("SELECT * FROM Client WHERE ClientName = ?"), {name});
    // A missing row ends this helper alone: the caller goes on with its other checks, and the
    // field comparisons below are not made on an empty result.
    ASSERT_FALSE(rs->eof()) << name.toStdString();
    EXPECT_EQ(rs->value("Addr1").toString(), v.Addr1);
    EXPECT_EQ(rs->value("Addr2").toString(), v.Addr2);
    EXPECT_EQ(rs->value("IBTNo").toString(), v.IBTNo);
    EXPECT_EQ(rs->value("ClientPhone").toString(), v.ClientPhone);
    EXPECT_EQ(rs->value("ServiceDed").toString(), v.ServiceDed);
}

// The client's sites: the first `count` of North, South, each whole.
QStringList wholeSites(dao::Database& db, const QString& client) {
    QStringList names;
    auto rs = db.openDynaset(QStringLiteral("SELECT * FROM ST2Sites WHERE ClientName = ? ORDER BY SiteName"), {client});
    for (; !rs->eof(); rs->moveNext()) {
        // Rows come in name order, so callers can compare the returned list with North, South
        // directly. The address is checked here, the names there.
        const QString site = rs->value("SiteName").toString();
        names << site;
        EXPECT_EQ(rs->value("Addr1").toString(), siteIdentity(client, site).Addr1) << site.toStdString();
    }
    return names;
}

// A data folder's database and files as makeDataFolder left them; `clients` maps each name to the
// folder it came from.
void expectWholeDataFolder(const ScenarioFolders& f, const QString& data, const std::map<QString, QString>& clients) {
    auto db = dao::Database::open(data + "vesk_il.cdb");
    EXPECT_EQ(integrity(*db), "ok");
    // The map iterates in key order and clientNames sorts by name, so the two lists can be
    // compared as they are; an extra client fails as a missing one does.
    QStringList expected;
    for (const auto& [name, origin] : clients) expected << name;
    EXPECT_EQ(clientNames(*db), expected) << data.toStdString();
    for (const auto& [name, origin] : clients) {
        expectWholeClient(*db, name, origin);
        EXPECT_EQ(wholeSites(*db, name), QStringList({name + " North", name + " South"}));
        EXPECT_EQ(readYtdRows(*db, name), ytdRows(name, 3));
        EXPECT_EQ(readFile(f.archiveYear(data) + '/' + name + " JAN2021.PDF"), archivedPdf(name, 1));
        // The return's title cell holds the client and a folder letter. For Acme brought from A
        // into B, both "Acme A" and "Acme B" are accepted, but the rest of the file must match
        // byte for byte.
        const QByteArray cu = readFile(data + name + ".CU");
        EXPECT_TRUE(cu == returnBytes(name, origin) || cu == returnBytes(name, data)) << name.toStdString();
    }
}

// The data folder the program starts with, as the settings give it.
QString startFolder(const ScenarioFolders& f) {
    // The globals are reset before the settings load, so that the path returned comes from this
    // scenario's settings and not from a gblDataPath that an earlier programOpensDataFolder set.
    useScenarioFolders(f);
    resetGlobals();
    LoadSettings();
    return gbl().gblDataPath;
}

// Reads the return through the workbook code instead of comparing bytes, so a new return counts by
// its contents, however the save laid out the file.
QString checkReturn(const ScenarioFolders& f) {
    book::Workbook book;
    const Status read = book.read(f.dataA() + "Acme.CU");
    EXPECT_TRUE(read.isOk()) << read.message().toStdString();
    // D10 holds the formula =D9*2, so it must read 200 beside the old 100 and 500 beside the new
    // 250.
    EXPECT_EQ(book.number(10, 4), 2 * book.number(9, 4));
    // Title and amount must come from the same version: "Acme A" with 250 matches neither line and
    // falls through to the failure.
    if (book.text(1, 1) == "Acme A" && book.number(9, 4) == 100) return "old";
    if (book.text(1, 1) == "Acme A changed" && book.number(9, 4) == 250) return "new";
    ADD_FAILURE() << "a saved return that is neither the old nor the new one: " << book.text(1, 1).toStdString();
    return "broken";
}

// The states run from Acme alone, through Newco with none, one or two sites, to Acme's row gone
// and last its return file gone. Each step may be the last one done, but a later step without the
// earlier ones fails.
QString checkClient(const ScenarioFolders& f) {
    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    EXPECT_EQ(integrity(*db), "ok");
    const QStringList names = clientNames(*db);
    const bool newco = names.contains("Newco"), acme = names.contains("Acme");
    if (newco) {
        expectWholeClient(*db, "Newco", f.dataA());
    }
    // Asked for even when Newco has no row, so that sites stored ahead of their client are found.
    const QStringList sites = wholeSites(*db, "Newco");
    // Cuts the expected list to the number found, which accepts a prefix: one site must be North.
    // With three sites the cut list still has two names, and the comparison fails.
    EXPECT_EQ(sites, QStringList({"Newco North", "Newco South"}).mid(0, sites.size()));
    if (!sites.isEmpty()) {
        EXPECT_TRUE(newco) << "sites without their client";
    }
    if (acme) {
        // A client that is still there keeps its sites and its saved return.
        EXPECT_EQ(wholeSites(*db, "Acme"), QStringList({"Acme North", "Acme South"}));
        EXPECT_EQ(readFile(f.dataA() + "Acme.CU"), returnBytes("Acme", f.dataA()));
    } else {
        EXPECT_TRUE(wholeSites(*db, "Acme").isEmpty()) << "sites of a deleted client";
        // Acme may go once Newco is complete, so its absence requires both new sites. This also
        // catches a database with neither client, which would otherwise be returned as "old".
        EXPECT_EQ(sites.size(), 2);
    }
    // Closed first, so that the program's own opening below does not share the file with this
    // connection.
    db->close();
    EXPECT_TRUE(programOpensDataFolder(f, f.dataA()));
    if (!newco) return "old";
    // Acme's row is deleted before its return file; a file that outlives its row is therefore an
    // accepted state between the two steps.
    if (!acme) return QFileInfo::exists(f.dataA() + "Acme.CU") ? "client deleted, its return not yet" : "new";
    return QStringLiteral("new client with %1 sites").arg(sites.size());
}

// Three states are accepted: the three starting months, those plus the printed 04/2021 row, and
// the edited table. The edit drops 01 and 03 and raises April from 4321 to 4400 in one step, so a
// table with just one of these changes is broken.
QString checkYtd(const ScenarioFolders& f) {
    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    EXPECT_EQ(integrity(*db), "ok");
    const std::vector<YtdRow> rows = readYtdRows(*db, "Acme");
    std::vector<YtdRow> printed = ytdRows("Acme", 3);
    printed.push_back(printedYtdRow());
    if (rows == ytdRows("Acme", 3)) return "old";
    if (rows == printed) return "printed";
    if (rows == editedYtdRows()) return "new";
    ADD_FAILURE() << "year-to-date rows that are neither old nor new: " << rows.size() << " rows";
    return "broken";
}

QString checkMove(const ScenarioFolders& f) {
    const QString data = startFolder(f);
    // The old folder must be whole in every state, also after the switch: the move copies and
    // leaves its source as it was.
    expectWholeDataFolder(f, f.dataA(), {{"Acme", f.dataA()}, {"Beta", f.dataA()}});
    EXPECT_TRUE(data == f.dataA() || data == f.dataB()) << data.toStdString();
    EXPECT_TRUE(programOpensDataFolder(f, data));
    // While the settings still name the old folder, nothing is asked of the new one, which may
    // hold part of a copy. Once they name it, it must be complete, with clients that still carry
    // the letter A.
    if (data != f.dataB()) return "old";
    expectWholeDataFolder(f, f.dataB(), {{"Acme", f.dataA()}, {"Beta", f.dataA()}});
    EXPECT_EQ(readFile(f.dataB() + "Acme.efr"), "pending e-file of Acme\r\n");
    return "new";
}

QString checkMerge(const ScenarioFolders& f) {
    const QString data = startFolder(f);
    expectWholeDataFolder(f, f.dataA(), {{"Acme", f.dataA()}, {"Beta", f.dataA()}});
    EXPECT_TRUE(data == f.dataA() || data == f.dataB()) << data.toStdString();
    EXPECT_TRUE(programOpensDataFolder(f, data));
    auto db = dao::Database::open(f.dataB() + "vesk_il.cdb");
    // Beta exists in the old folder alone at the start, so its presence in the new one tells that
    // the merge's database part was committed.
    const bool merged = clientNames(*db).contains("Beta");
    db->close();
    // The new folder's own clients stay as they were; the old folder's new ones come in whole.
    if (!merged) {
        expectWholeDataFolder(f, f.dataB(), {{"Acme", f.dataB()}, {"Zeta", f.dataB()}});
        // Settings that name the new folder before Beta is in it would hide Beta from the user, so
        // the switch has to come after the merge.
        EXPECT_EQ(data, f.dataA()) << "switched to a folder without the merged clients";
        return "old";
    }
    db = dao::Database::open(f.dataB() + "vesk_il.cdb");
    EXPECT_EQ(integrity(*db), "ok");
    EXPECT_EQ(clientNames(*db), QStringList({"Acme", "Beta", "Zeta"}));
    // Both folders have an Acme. The new folder's own row must win, with "folder B" in its
    // address, while Beta's row keeps "folder A".
    expectWholeClient(*db, "Acme", f.dataB());
    expectWholeClient(*db, "Beta", f.dataA());
    EXPECT_EQ(wholeSites(*db, "Beta"), QStringList({"Beta North", "Beta South"}));
    EXPECT_EQ(readYtdRows(*db, "Beta"), ytdRows("Beta", 3));
    EXPECT_EQ(readYtdRows(*db, "Acme"), ytdRows("Acme", 3));
    // The files are not checked before the switch, since rows and files do not arrive in one step;
    // from the switch on, Beta's files must be there too.
    if (data != f.dataB()) return "clients added, folder not yet switched";
    EXPECT_EQ(readFile(f.dataB() + "Beta.efr"), "pending e-file of Beta\r\n");
    EXPECT_EQ(readFile(f.dataB() + "Beta.CU"), returnBytes("Beta", f.dataA()));
    EXPECT_EQ(readFile(f.dataB() + "Acme.CU"), returnBytes("Acme", f.dataB()));
    EXPECT_EQ(readFile(f.archiveYear(f.dataB()) + "/Beta JAN2021.PDF"), archivedPdf("Beta", 1));
    return "new";
}

QString checkArchive(const ScenarioFolders& f) {
    // The versions differ in text and in length (4096 and 8192 filler bytes), so a truncated file,
    // or a mix of the two, equals neither.
    const QByteArray pdf = readFile(f.archiveYear(f.dataA()) + "/Acme JAN2021.PDF");
    if (pdf == archivedPdf("Acme", 1)) return "old";
    if (pdf == archivedPdf("Acme", 2)) return "new";
    ADD_FAILURE() << "an archived PDF that is neither the old nor the new one: " << pdf.size() << " bytes";
    return "broken";
}

// The files of a folder (not its subfolders), by name; the temporary files of writes the crash cut short
// left out (the next start removes them).
QStringList filesOf(const QString& folder) {
    // Hidden files are listed as well, so that a stray dot file counts as a file of the folder;
    // isWriteLeftover then drops just the names a cut-short write may leave.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    names.removeIf(isWriteLeftover);
    return names;
}

QString checkPending(const ScenarioFolders& f) {
    useScenarioFolders(f);  // the e-file work folder is below the home folder
    const QString marker = f.dataA() + acmeMarker("ST-1");
    const QString work = fixedPaths().eFileWorkFolder + "/STeFile.TXT";
    const QByteArray sent = sampleEFile("ST-1");
    // Nothing but the marker in the data folder: no part of a copy under another name. A copy named to take
    // the marker's place is whole.
    const QStringList files = filesOf(f.dataA());
    EXPECT_TRUE(files.isEmpty() || files == QStringList({acmeMarker("ST-1")})) << files.join(", ").toStdString();
    // Lists the folder anew, because filesOf has already dropped the very names looked for here.
    for (const QString& name : QDir(f.dataA()).entryList(QDir::Files | QDir::Hidden))
        if (isWriteLeftover(name)) {
            EXPECT_EQ(readFile(f.dataA() + name), sent) << name.toStdString();
        }
    const bool workLeft = QFileInfo::exists(work);
    if (workLeft) {
        EXPECT_EQ(readFile(work), sent);
    }
    // A receipt is never left without the note that tells it from an acknowledgement reply.
    const bool receipt = QFileInfo::exists(efile::replyFilePath());
    const bool note = QFileInfo::exists(efile::transmissionNotePath());
    EXPECT_TRUE(note || !receipt) << "a receipt Get Ack's would take for an acknowledgement reply";
    // Without the marker the send had not begun: the work file must still be there and no receipt
    // may exist. A note alone is fine, as it is written before the marker.
    if (!QFileInfo::exists(marker)) {
        // The marker is kept before the request goes out: no receipt can have come without it.
        EXPECT_TRUE(workLeft) << "the sent e-file is gone and its marker was not kept";
        EXPECT_FALSE(receipt) << "a receipt came for a request sent without its marker";
        return note ? "note written, not yet sent" : "old";
    }
    EXPECT_EQ(readFile(marker), sent) << "a pending marker that is not the sent e-file";
    // With the marker in place the remaining steps are clean-up. Whatever is still there is named,
    // as in "marker kept, left: work file, note"; nothing left means "new".
    QStringList parts;
    if (workLeft) parts << "work file";
    if (receipt) parts << "receipt";
    if (note) parts << "note";
    return parts.isEmpty() ? QStringLiteral("new") : "marker kept, left: " + parts.join(", ");
}

// A confirmation file as the processing writes it: 14 lines, each ended, under the form's title.
void expectWholeConfirmation(const QString& path, const QString& title) {
    // Fourteen ended lines split into fifteen parts, the last one empty. A last line cut before
    // its end would leave fourteen parts or text in the fifteenth.
    const QStringList lines = QString::fromLatin1(readFile(path)).split("\r\n");
    ASSERT_EQ(lines.size(), 15) << path.toStdString();
    EXPECT_EQ(lines[0], title);
    EXPECT_TRUE(lines[14].isEmpty());
}

QString checkAcks(const ScenarioFolders& f) {
    const QString archive = f.archiveYear(f.dataA()) + '/';
    const QString st1 = acmeMarker("ST-1"), st8 = acmeMarker("ST-8"), rejected = acmeMarker("ST-8") + "REJECTED";
    // replace() changes the string it is called on, so it works on copies and the marker names
    // stay usable below.
    const QString cfm1 = QString(st1).replace(".efr", ".cfm"), cfm8 = QString(st8).replace(".efr", ".cfm");
    const QByteArray batch = acknowledgementBatch();

    // Every file whole, and no file but these.
    for (const QString& name : filesOf(f.dataA())) {
        SCOPED_TRACE(name.toStdString());
        if (name == st1) EXPECT_EQ(readFile(f.dataA() + name), sampleEFile("ST-1"));
        else if (name == st8) EXPECT_EQ(readFile(f.dataA() + name), sampleEFile("ST-8"));
        else if (name == rejected) {
            const QByteArray b = readFile(f.dataA() + name);
            // An earlier rejected e-file already had this name at the start, so until the new
            // rejection replaces it the old contents are right.
            EXPECT_TRUE(b == sampleEFile("ST-8") || b == earlierRejectedEFile());
        } else {
            // A kill inside a transaction leaves its rollback journal, which the next opening plays back.
            EXPECT_TRUE(name == "vesk_il.cdb" || name == "vesk_il.cdb-journal" || name == "Acme.CU")
                << "a stray file in the data folder";
        }
    }
    QStringList acks;
    for (const QString& name : filesOf(archive)) {
        SCOPED_TRACE(name.toStdString());
        if (name == st1) EXPECT_EQ(readFile(archive + name), sampleEFile("ST-1"));
        else if (name == cfm1) expectWholeConfirmation(archive + name, "Electronically Filed IL ST-1/ST-2 Final Status");
        else if (name == cfm8) expectWholeConfirmation(archive + name, "Electronically Filed IL ST-8 Final Status");
        else if (name.endsWith(".ack")) {
            const QByteArray b = readFile(archive + name);
            EXPECT_TRUE(b == batch || b.isEmpty()) << "an archived reply that is not one the gateway sent";
            acks << name;
        } else {
            EXPECT_EQ(name, "Acme JAN2021.PDF") << "a stray file in the archive folder";
        }
    }
    const QString reply = f.program() + "/Response.ack", note = f.program() + "/AckProcessing.txt";
    if (QFileInfo::exists(reply)) {
        const QByteArray b = readFile(reply);
        EXPECT_TRUE(b == batch || b.isEmpty()) << "a reply that is not one the gateway sent";
    }

    // Nothing lost: each e-file is pending, archived or marked rejected.
    const bool st1Pending = QFileInfo::exists(f.dataA() + st1), st1Archived = QFileInfo::exists(archive + st1);
    EXPECT_TRUE(st1Pending || st1Archived) << "the accepted e-file is gone";
    const bool st8Pending = QFileInfo::exists(f.dataA() + st8);
    // The rejected file counts as the ST-8 by its contents, not its name: the earlier rejected
    // e-file there does not make up for a lost one.
    EXPECT_TRUE(st8Pending || readFile(f.dataA() + rejected) == sampleEFile("ST-8")) << "the rejected e-file is gone";

    auto db = dao::Database::open(f.dataA() + "vesk_il.cdb");
    EXPECT_EQ(integrity(*db), "ok");
    auto rs = db->openDynaset(QStringLiteral("SELECT DateOfCurrentRet FROM Client WHERE ClientName = 'Acme'"));
    const QString filed = rs->eof() ? QString("(no client)") : rs->value(0).toString();
    // The recordset is released before its database is closed.
    rs.reset();
    db->close();
    EXPECT_TRUE(programOpensDataFolder(f, f.dataA()));
    const bool recorded = filed == "06/30/2021";
    EXPECT_TRUE(recorded || filed.isEmpty()) << filed.toStdString();

    // "Old" requires that no trace of the processing shows: one archived reply or confirmation is
    // enough to make it an intermediate state.
    const bool untouched = st1Pending && !st1Archived && st8Pending &&
                           readFile(f.dataA() + rejected) == earlierRejectedEFile() && acks.isEmpty() && !recorded &&
                           !QFileInfo::exists(archive + cfm1) && !QFileInfo::exists(archive + cfm8);
    if (untouched) return "old";  // the transmitter's reply may wait in the program folder
    const bool done = !st1Pending && st1Archived && !st8Pending && recorded && acks.size() == 2 &&
                      QFileInfo::exists(archive + cfm1) && QFileInfo::exists(archive + cfm8) &&
                      !QFileInfo::exists(reply) && !QFileInfo::exists(note);
    if (done) return "new";
    QStringList parts;
    parts << QStringLiteral("ST-1 %1").arg(st1Pending ? (st1Archived ? "pending and archived" : "pending") : "archived");
    parts << QStringLiteral("ST-8 %1").arg(st8Pending ? "pending" : "rejected");
    if (recorded) parts << "filed period recorded";
    // A waiting reply is named ahead of the note; a note without its reply means the batch has to
    // be fetched again.
    if (QFileInfo::exists(reply)) parts << "reply waiting";
    else if (QFileInfo::exists(note)) parts << "batch to fetch again";
    return parts.join(", ");
}

// The work file is the earlier e-file, the new one whole (its file trailer last), or the new one's first
// records, each a whole line: the e-file command sends only a file it wrote to its end.
QString checkEFile(const ScenarioFolders& f) {
    useScenarioFolders(f);
    const QByteArray bytes = readFile(fixedPaths().eFileWorkFolder + "/STeFile.TXT");
    if (bytes == olderPendingEFile()) return QStringLiteral("old");
    // An empty work file is accepted: the earlier e-file was cleared and no record had been
    // written yet.
    if (bytes.isEmpty()) return QStringLiteral("emptied");
    EXPECT_TRUE(bytes.endsWith("\r\n")) << "a record cut short";
    // Splitting at the line feed leaves the carriage return on each line, which the loop checks,
    // and an empty piece after the last line, which is removed.
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();  // after the last line end
    for (const QByteArray& line : lines) {
        EXPECT_TRUE(line.startsWith("***ST1V3.0***") && line.endsWith('\r')) << line.toStdString();
    }
    // The prefix is 13 characters long, so the three after it are the record type: FHD must come
    // first, and FTR as the last one tells a finished file.
    EXPECT_TRUE(lines.first().mid(13, 3) == "FHD") << "the earlier e-file was not started afresh";
    return lines.last().mid(13, 3) == "FTR" ? QStringLiteral("new") : QStringLiteral("partly written");
}

// The protection key is missing or whole, never empty or cut short; a stored password opens with it.
QString checkPassword(const ScenarioFolders& f) {
    useScenarioFolders(f);
    const QString keyPath = fixedPaths().configFolder + "/protection.key";
    const bool keyThere = QFileInfo::exists(keyPath);
    if (keyThere) {
        EXPECT_EQ(readFile(keyPath).size(), 32) << "a damaged protection key";
    }
    const QString stored = GetSetting(QStringLiteral("ePassword"));
    // The key is made before the password is stored, so a key alone is an accepted state, while a
    // stored password without its key fails.
    if (stored.isEmpty()) return keyThere ? QStringLiteral("key made, no password stored") : QStringLiteral("old");
    EXPECT_TRUE(keyThere) << "a password stored without its key";
    const Unprotected password = unprotectForUser(stored);
    // The kind is checked besides the text, so that a password that came back by some other way
    // than decryption does not pass.
    EXPECT_EQ(password.kind, Unprotected::Kind::Decrypted);
    EXPECT_EQ(password.text, "PASS12");
    return QStringLiteral("new");
}

}  // namespace

bool isWriteLeftover(const QString& name) {
    // The anchors make the whole name count: ".Acme.CU.vesk-a1B2c3" and "protection.key.new4711"
    // match, while ".Acme.CU" and "protection.key.new" do not and are treated as stray files.
    static const QRegularExpression leftover(QStringLiteral("^(\\..+\\.vesk-[A-Za-z0-9]{6}|protection\\.key\\.new[0-9]+)$"));
    return leftover.match(name).hasMatch();
}

// "note written, not yet sent" gives false: there the write had begun, and the recovery has
// something to finish.
bool stillUndone(const QString& scenario, const QString& left) { return scenario == "pending" && left == "old"; }

bool programOpensDataFolder(const ScenarioFolders& f, const QString& data) {
    useScenarioFolders(f);
    resetGlobals();
    // Sets the path directly, past the settings, so a folder can be tried whether or not the
    // program would start with it. The global keeps this path afterwards.
    gbl().gblDataPath = data;
    OpenDatabases();
    // Read before CloseDatabases, while the recordsets are still open.
    const bool opened = databases().rsClient && databases().rsClientList;
    CloseDatabases();
    return opened;
}

QString checkScenarioState(const QString& scenario, const ScenarioFolders& folders) {
    if (scenario == "return") return checkReturn(folders);
    if (scenario == "client") return checkClient(folders);
    if (scenario == "ytd") return checkYtd(folders);
    if (scenario == "move") return checkMove(folders);
    if (scenario == "merge") return checkMerge(folders);
    if (scenario == "archive") return checkArchive(folders);
    if (scenario == "pending") return checkPending(folders);
    if (scenario == "acks") return checkAcks(folders);
    if (scenario == "password") return checkPassword(folders);
    if (scenario == "efile") return checkEFile(folders);
    // An unknown name fails the test; the empty string returned matches no state name.
    ADD_FAILURE() << "no such scenario";
    return QString();
}

}  // namespace vesk::test
