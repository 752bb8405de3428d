// Fuzz entry of the acknowledgement reply: one Response.ack processed as Get Ack's processes it, into
// the status page of the return template, against a data folder with a pending e-file of each form
// and a client database holding their client.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "efile/AckProcessing.h"
#include "efile/TransmitterRun.h"
#include "platform/Clock.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/MainView.h"

namespace vesk::fuzz {

namespace {

const QStringList kForms{QStringLiteral("ST-1"), QStringLiteral("ST-4"), QStringLiteral("ST-8"), QStringLiteral("ST-14")};

// The pending e-file of `form` for the client of the seeds (IBT 12345678, the period ending 2021-06-30).
QString markerName(const QString& form) { return QStringLiteral("Corner Market 12345678 20210630 %1.efr").arg(form); }
QByteArray markerBytes(const QString& form) { return "pending e-file " + form.toLatin1() + "\r\n"; }

// The names below `folder` (files and folders), relative to it.
QSet<QString> namesBelow(const QString& folder) {
    QSet<QString> names;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        names.insert(info.fileName());
        if (info.isDir())
            for (const QString& below : namesBelow(info.filePath())) names.insert(info.fileName() + '/' + below);
    }
    return names;
}

struct AckDesk {
    QString data, archive;
    std::unique_ptr<dao::Database> db;
    std::unique_ptr<dao::Recordset> rsClient;
    // The template as Get Ack's reads it, read once: each input gets a copy (reading and calculating
    // the template took most of an input's time).
    std::unique_ptr<book::Workbook> templateBook = std::make_unique<book::Workbook>();
    FixedClock clock{QDateTime(QDate(2021, 7, 20), QTime(14, 5, 9))};
};

AckDesk& desk() {
    static AckDesk d = [] {
        AckDesk made;
        const QString root = scratchFolder();
        made.data = root + "/data/";
        QDir().mkpath(made.data);
        stageTemplate();
        const QString cdb = made.data + "vesk_il.cdb";
        require(QFile::copy(QStringLiteral(VESK_STAGE_DIR "/empty/vesk_il.cdb"), cdb), "no empty client database");
        QFile::setPermissions(cdb, QFile::ReadOwner | QFile::WriteOwner);
        made.db = dao::Database::open(cdb);
        made.db->execute(QStringLiteral("INSERT INTO Client (ClientName, IBTNo) VALUES ('Corner Market', '1234-5678')"));
        made.rsClient = made.db->openTable(QStringLiteral("Client"));
        made.rsClient->setIndex(QStringLiteral("PrimaryKey"));
        require(loadTemplate(*made.templateBook).isOk(), "the template does not read");
        return made;
    }();
    return d;
}

}  // namespace

int ackReply(const std::uint8_t* data, std::size_t size) {
    AckDesk& d = desk();
    resetGlobals();
    Globals& g = gbl();
    g.gblDataPath = d.data;
    setTaxYearValues();
    setClock(&d.clock);
    setClientHandlesSource([&d] { return ClientHandles{d.db.get(), d.rsClient.get(), nullptr}; });

    // Each input meets the same folders: the four markers pending, an empty archive.
    QDir(g.gblArchivePath).removeRecursively();
    for (const QString& name : QDir(d.data).entryList({QStringLiteral("*.efr*")}, QDir::Files)) QFile::remove(d.data + name);
    for (const QString& form : kForms) writeScratchFile(d.data + markerName(form), markerBytes(form));
    const QByteArray reply = bytesOf(data, size);
    writeScratchFile(efile::replyFilePath(), reply);
    // The scratch folder is shared with the other readers' entries when the seeds are replayed.
    const QSet<QString> before = namesBelow(scratchFolder());

    book::Workbook statusBook;
    statusBook.copyFrom(*d.templateBook);
    statusBook.setModified(false);
    d.db->beginTrans();
    const efile::AckProcessingResult result = efile::processReply(efile::replyFilePath(), statusBook);
    d.db->rollback();
    setClientHandlesSource(nullptr);
    setClock(nullptr);

    // The reply is kept as received, and done with.
    require(result.archived, "a reply that could be archived was not");
    QFile archived(result.archivedAs);
    require(archived.open(QIODevice::ReadOnly) && archived.readAll() == reply, "the archive copy differs from the reply");
    require(!QFileInfo::exists(efile::replyFilePath()), "the reply was left in the program folder");
    require(!QFileInfo::exists(efile::ackInProgressPath()), "the processing note was left");
    require(result.returns <= result.records, "more returns finished than records read");
    // The problems cost what a bounded list costs, however many lines the reply has: the first ones are
    // kept (and the notes on what to do), the rest counted; their file is the owner's only, as the reply.
    require(result.problems.size() <= efile::kAckProblemsKept + 2, "the problems were kept whole");
    require(result.problemsInAll >= result.problems.size(), "problems kept that were not counted");
    const QString box = efile::ackProblemsText(result);
    const QFileInfo list(efile::ackProblemsPath(result));
    if (list.exists()) {
        require(list.size() <= 200 * (efile::kAckProblemsKept + 3), "the problems file grows with the reply");
        require((QFile::permissions(list.filePath()) & (QFile::ReadGroup | QFile::ReadOther)) == 0,
                "the problems file is readable by others");
        QFile::remove(list.filePath());
    }
    require(box.size() <= 200 * (efile::kAckProblemsShown + 5), "the problems box grows with the reply");
    // Every pending e-file is still pending, archived or marked rejected: none lost.
    for (const QString& form : kForms) {
        const QStringList places{d.data + markerName(form), d.data + markerName(form) + "REJECTED",
                                 g.gblArchiveYearPath + '/' + markerName(form)};
        bool kept = false;
        for (const QString& place : places) {
            QFile f(place);
            kept = kept || (f.open(QIODevice::ReadOnly) && f.readAll() == markerBytes(form));
        }
        require(kept, "a pending e-file was lost");
    }
    // No new file but files directly in the data folder and its archive folder.
    const QString archive = QStringLiteral("data/Archived Returns/") + QFileInfo(g.gblArchiveYearPath).fileName();
    const auto fileIn = [](const QString& name, const QString& folder) {
        return name.startsWith(folder + '/') && !name.mid(folder.size() + 1).contains('/');
    };
    for (const QString& name : namesBelow(scratchFolder())) {
        // The archive folder's index of its replies by their bytes is its own hidden folder.
        const QString replyIndex = archive + QStringLiteral("/.replies");
        const bool ours = before.contains(name) || name == "home" || name.startsWith("home/") ||
                          name == "data/Archived Returns" || name == archive || fileIn(name, "data") ||
                          fileIn(name, archive) || name == replyIndex || fileIn(name, replyIndex);
        require(ours, "a file written outside the data and archive folders");
    }
    return 0;
}

}  // namespace vesk::fuzz
