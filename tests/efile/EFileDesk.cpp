// The desk of the transmission and acknowledgement tests.
#include "EFileDesk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include "support/ClientDatabase.h"
#include "clients/ClientRecord.h"
#include "core/Globals.h"
#include "efile/AckProcessing.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/Paths.h"
#include "worksheet/MainView.h"
#include "support/StagedFiles.h"

namespace vesk::test {

// Gives each test a desk of its own: folders under one staging root, reset globals, a staged
// transmitter, a two-client database and a recalculated workbook. SetUp then installs hooks that
// point back into the fixture, so TearDown drops them before it closes the database. The helpers
// plant a work file or transmitter script beforehand and read folders and the client table
// afterwards.
void EFileDesk::SetUp() {
    // A home folder with a blank in its name, as many have: the work files' paths hold it.
    setHomeFolder(folder.file("home/Jane Doe"));
    resetGlobals();
    Globals& g = gbl();
    g.gblDataPath = folder.file("data/");
    QDir().mkpath(g.gblDataPath);
    setTaxYearValues();
    QDir().mkpath(g.gblArchiveYearPath);
    QDir().mkpath(fixedPaths().eFileWorkFolder);
    g.gblETIN = kDeskEtin;
    g.gblEFilePassword = kDeskPassword;
    g.gblNoPreview = "1";

    stageTransmitter(folder, gateway, clock.clock, &stepLimitMs_);
    ASSERT_TRUE(QFile::link(stagedFile("Prog.vts"), folder.file("program/Prog.vts")));

    db = makeClientDatabase(g.gblDataPath + "vesk_il.cdb");
    addClient(*db, sampleClient(kDeskClient, {{"IBTNo", "1234-5678"}}));
    // The slash and colon make this name unfit for use unchanged as a file name.
    addClient(*db, sampleClient("A/B Foods: Inc.", {{"IBTNo", "8765-4321"}}));
    rsClient = db->openTable("Client");
    // The handles are borrowed: the fixture keeps ownership, and the pointers are fetched anew at
    // each call.
    setClientHandlesSource([this] { return ClientHandles{db.get(), rsClient.get(), nullptr}; });
    ASSERT_TRUE(FindClient(*rsClient, kDeskClient));

    ASSERT_TRUE(book.read(folder.file("program/Prog.vts")));
    book.setText(2, 3, "1234-5678");   // C2, the IBT number
    // Row comes first, then the column counted from 1: BI is 2 * 26 + 9 = 61.
    book.setText(205, 61, "20210630"); // BI205, the period end
    book.recalc();

    // The capture copies the earlier handler before the assignment replaces it; calling onSleep by
    // name here would recurse without end.
    clock.clock.onSleep = [this, wait = clock.clock.onSleep](int ms) {
        ++steps;
        wait(ms);
    };
    // Records "B180 | F192" instead of printing, and reports success to the caller.
    efile::ackHooks().printStatusPage = [this](book::Workbook& wb, bool) {
        printedTitles << wb.text(180, 2) + " | " + wb.text(192, 6);
        return Status::ok();
    };
}

void EFileDesk::TearDown() {
    efile::ackHooks() = efile::EFileAckHooks();
    efile::efileHooks() = efile::EFileHooks();
    setClientHandlesSource(nullptr);
    // The recordset goes before the database that opened it.
    rsClient.reset();
    db.reset();
}

void EFileDesk::writeWorkFile(const QString& form, const QByteArray& bytes) {
    // ST-1 loses its digit too; other forms lose only hyphens, so "IL-941" would give
    // "IL941eFile.TXT".
    const QString name = form == "ST-1" ? "STeFile.TXT" : QString(form).remove('-') + "eFile.TXT";
    QFile f(QDir(fixedPaths().eFileWorkFolder).filePath(name));
    // Readable by its owner only, as the record writer makes it: it carries the bank data.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner));
    f.write(bytes);
}

void EFileDesk::standInTransmitter(const QByteArray& script) {
    // Removed first, since writing through a link would change its target.
    QFile::remove(folder.file("program/Carrowind"));
    folder.write("program/Carrowind", script);
    QFile::setPermissions(folder.file("program/Carrowind"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QMap<QString, QByteArray> EFileDesk::filesIn(const QString& relative) const {
    QMap<QString, QByteArray> files;
    const QString root = folder.file(relative);
    QDirIterator it(root, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        // A file that can't be opened is listed with empty bytes, just like an empty one.
        files.insert(QFileInfo(path).fileName(), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

QString EFileDesk::dataPath() const { return gbl().gblDataPath; }
QString EFileDesk::archivePath() const { return gbl().gblArchiveYearPath + "/"; }

QString EFileDesk::dateOfCurrentRet(const QString& client) {
    auto rs = db->openDynaset("SELECT DateOfCurrentRet FROM Client WHERE ClientName = ?", {client});
    // "(none)" means no such client; a client without a date gives an empty string.
    return rs->eof() ? QString("(none)") : rs->value("DateOfCurrentRet").toString();
}

}  // namespace vesk::test
