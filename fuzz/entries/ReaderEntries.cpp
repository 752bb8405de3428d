// Fuzz entries of the files the program reads beside its workbooks: print jobs, the DOS client
// file, the settings file and the ST-1-X data.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include "amended/ST1XData.h"
#include "book/Workbook.h"
#include "clients/DosImport.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "pcltopdf/PclInterpreter.h"
#include "platform/Paths.h"
#include "platform/SettingsStore.h"

namespace vesk::fuzz {

int pclJob(const std::uint8_t* data, std::size_t size) {
    const pcl::Result result = pcl::interpret(bytesOf(data, size));
    for (const pcl::Page& page : result.pages)
        require(page.order.size() == page.text.size() + page.rules.size(), "a page's order list lost a mark");
    return 0;
}

int dosClientFile(const std::uint8_t* data, std::size_t size) {
    // One client database for the process, from the empty database the build stages; every
    // import is rolled back so that each input meets the same rows.
    static std::unique_ptr<dao::Database> db = [] {
        const QString path = scratchFolder() + "/vesk_il.cdb";
        QFile::remove(path);
        require(QFile::copy(QStringLiteral(VESK_STAGE_DIR "/empty/vesk_il.cdb"), path), "no empty client database");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return dao::Database::open(path);
    }();
    static std::unique_ptr<dao::Recordset> rsClient = [] {
        auto rs = db->openTable(QStringLiteral("Client"));
        rs->setIndex(QStringLiteral("PrimaryKey"));
        return rs;
    }();
    resetGlobals();
    // As the program imports a file: checked whole, then read and imported a record at a time.
    QByteArray bytes = bytesOf(data, size);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    {
        clients::DosRecordReader reader(in);
        QStringList record;
        while (reader.next(record)) require(record.size() == clients::kDosValuesPerRecord, "a short record");
        in.seek(0);
    }
    if (!clients::refusalOfDosClientFile(in).isEmpty()) return 0;
    db->beginTrans();
    const clients::DosImportReport report = clients::importDosClientStream(*db, *rsClient, in, {});
    (void)clients::dosImportSummary(report);
    db->rollback();
    return 0;
}

int settingsFile(const std::uint8_t* data, std::size_t size) {
    const QString program = scratchFolder() + "/program";
    QFile::remove(settingsStoreFile());
    resetGlobals();
    writeScratchFile(program + '/' + QLatin1String(kSettingsFileName), bytesOf(data, size));
    LoadSettings();
    require(gbl().gblDataPath.endsWith('/'), "the data folder does not end in the separator");
    return 0;
}

int st1xData(const std::uint8_t* data, std::size_t size) {
    // The due file's line, then the data file.
    const QByteArray bytes = bytesOf(data, size);
    const qsizetype cut = bytes.indexOf('\n');
    (void)scratchFolder();
    QDir().mkpath(fixedPaths().pdfFolder);
    writeScratchFile(amended::st1xOrigDuePath(), cut < 0 ? bytes : bytes.left(cut + 1));
    writeScratchFile(amended::st1xDataPath(), cut < 0 ? QByteArray() : bytes.mid(cut + 1));
    static book::Workbook blank;
    (void)amended::WriteST1XColumnB(blank);
    return 0;
}

}  // namespace vesk::fuzz
