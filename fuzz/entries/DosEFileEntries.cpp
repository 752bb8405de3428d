// Fuzz entry of the way a client field goes from the DOS client file into an e-file: the file imported,
// each of its first clients loaded into the return template as picking it loads it, and its ST-1 e-file
// written. Whatever the file holds, every record is one line beginning with the version marker.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "clients/DosImport.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/EFileRecord.h"
#include "efile/EFileSet.h"
#include "platform/Clock.h"
#include "worksheet/ClientLoad.h"

namespace vesk::fuzz {

namespace {

// Clients of one input that go as far as the e-file: loading the template's return is most of the work.
constexpr int kClientsFiled = 3;

struct EFileDesk {
    QString data;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsClient;
    std::unique_ptr<book::Workbook> templateBook = std::make_unique<book::Workbook>();
    FixedClock clock{QDateTime(QDate(2021, 7, 12), QTime(9, 30))};
};

EFileDesk& efileDesk() {
    static EFileDesk d = [] {
        EFileDesk made;
        made.data = scratchFolder() + "/efile-data/";
        QDir().mkpath(made.data);
        stageTemplate();
        const QString cdb = made.data + "vesk_il.cdb";
        QFile::remove(cdb);
        require(QFile::copy(QStringLiteral(VESK_STAGE_DIR "/empty/vesk_il.cdb"), cdb), "no empty client database");
        QFile::setPermissions(cdb, QFile::ReadOwner | QFile::WriteOwner);
        made.db = dao::Database::open(cdb);
        made.rsClient = made.db->openTable(QStringLiteral("Client"));
        made.rsClient->setIndex(QStringLiteral("PrimaryKey"));
        require(loadTemplate(*made.templateBook).isOk(), "the template does not read");
        return made;
    }();
    return d;
}

// Every record of the e-file at `path` is one line, ended by CR LF, beginning with `marker`.
void requireOneLineRecords(const QString& path, const QByteArray& marker) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly), "the e-file written cannot be read");
    const QByteArray bytes = file.readAll();
    require(bytes.endsWith("\r\n"), "the e-file does not end with a line end");
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();  // after the last line end
    for (const QByteArray& line : lines) {
        require(line.endsWith('\r'), "a line feed inside a record");
        const QByteArray record = line.chopped(1);
        require(!record.contains('\r'), "a carriage return inside a record");
        require(record.startsWith(marker), "a record does not begin with the version marker");
        for (const char c : record) require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "a control character in a record");
    }
}

}  // namespace

int dosEFile(const std::uint8_t* data, std::size_t size) {
    EFileDesk& d = efileDesk();
    resetGlobals();
    Globals& g = gbl();
    g.gblDataPath = d.data;
    setTaxYearValues();
    setClock(&d.clock);
    g.gblPrep1 = QStringLiteral("PAT PREPARER");
    g.gblPrep2 = QStringLiteral("TAX SHOP");

    const clients::DosClientFile file = clients::parseDosClientFile(bytesOf(data, size));
    d.db->beginTrans();
    (void)clients::importDosClients(*d.rsClient, file);
    const QByteArray key = DataFolderKey(*d.db);
    int filed = 0;
    for (const QStringList& record : file.records) {
        if (filed == kClientsFiled) break;
        QString name = record[6];
        CleanFileName(name);
        if (!FindClient(*d.rsClient, name)) continue;
        ++filed;
        book::Workbook book;
        book.copyFrom(*d.templateBook);
        loadSingleSiteClient(book, *d.rsClient, key);
        const QString path = efile::stEFilePath();
        QFile::remove(path);
        if (efile::WriteSingleSiteST1EFile(book, d.rsClient->value(QStringLiteral("PrepFlag"))))
            requireOneLineRecords(path, "***ST1V3.0***");
    }
    d.db->rollback();
    setClock(nullptr);
    return 0;
}

}  // namespace vesk::fuzz
