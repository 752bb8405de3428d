// Acknowledgement processing.
#include "efile/AckProcessing.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <vector>

#include "book/Workbook.h"
#include "clients/ClientRecord.h"
#include "core/DataFolder.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "worksheet/ReturnCells.h"
#include "efile/Transmission.h"
#include "efile/TransmitterRun.h"
#include "platform/AnsiText.h"
#include "platform/Clock.h"
#include "platform/FileBatch.h"
#include "platform/FileCopy.h"
#include "platform/ModuleState.h"
#include "platform/MsgBox.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/MainView.h"
#include "platform/IgnoreFailure.h"

namespace vesk::efile {

namespace {

using namespace AckStatusBlock;

const QString kRejected = QStringLiteral("REJECTED");

// Columns counted from 1, both ends included.
QString cols(const QString& line, int first, int last) { return line.mid(first - 1, last - first + 1); }

QString formNameOf(const QString& marker) {
    return marker.size() >= 7 && marker[6] == QLatin1Char('V') ? QStringLiteral("ST-") + marker[5]
                                                                 : QStringLiteral("ST-") + cols(marker, 6, 7);
}

QString titleOf(const QString& formName) {
    if (formName == QLatin1String("ST-1")) return QStringLiteral("Electronically Filed IL ST-1/ST-2 Final Status");
    if (formName == QLatin1String("ST-4") || formName == QLatin1String("ST-8") || formName == QLatin1String("ST-14"))
        return QStringLiteral("Electronically Filed IL %1 Final Status").arg(formName);
    return QString();
}

// The shortest line each class needs for the columns that must be there (a THD through its status, a
// return or form line through its error code); columns behind them may be left off when blank.
int neededLength(const QString& recordClass) {
    if (recordClass == QLatin1String("THD")) return 60;
    if (recordClass == QLatin1String("RTN") || recordClass == QLatin1String("FRM")) return 65;
    return 16;
}

// The files of one folder by each ending that begins with a blank (" <IBT> <period> <form>.efr" and
// the like): the first name in name order that has an ending. The folder is listed once per reply,
// however many acknowledgements it holds, into one block of text with a flat table of the endings'
// hashes (no object per name or ending: beside 100,000 pending e-files the index costs a few
// allocations); the processing keeps the index up to date as it moves markers, the few names it adds
// kept beside the listing.
class MarkerIndex {
public:
    explicit MarkerIndex(QString folder) : folder_(std::move(folder)) {}

    // The first name that ends with `ending` and has more than it; empty when none.
    QString find(const QString& ending) {
        load();
        const QStringView wanted(ending);
        const size_t hash = qHash(wanted);
        QStringView best;
        auto it = std::lower_bound(endings_.begin(), endings_.end(), hash,
                                   [](const Ending& e, size_t h) { return e.hash < h; });
        for (; it != endings_.end() && it->hash == hash; ++it) {
            if (gone_[it->name]) continue;
            const QStringView name = listed(it->name);
            if (name.mid(it->at) == wanted) {
                best = name;
                break;
            }
        }
        const auto added = added_.constFind(ending);
        if (added != added_.cend() && !added->empty() && (best.isNull() || QStringView(*added->begin()) < best))
            return *added->begin();
        return best.toString();
    }
    void add(const QString& name) {
        load();
        forEachEnding(QStringView(name), [&](qsizetype at) { added_[name.mid(at)].insert(name); });
    }
    void remove(const QString& name) {
        load();
        forEachEnding(QStringView(name), [&](qsizetype at) {
            auto it = added_.find(name.mid(at));
            if (it != added_.end()) it->erase(name);
        });
        const auto it = std::lower_bound(names_.begin(), names_.end(), QStringView(name),
                                         [this](const Span& n, QStringView key) { return view(n) < key; });
        if (it != names_.end() && view(*it) == QStringView(name)) gone_[size_t(it - names_.begin())] = true;
    }

private:
    struct Span {
        qsizetype start, size;
    };
    struct Ending {
        size_t hash;
        quint32 name;  // its place in names_, so in name order
        quint32 at;
    };

    template <class F>
    static void forEachEnding(QStringView name, F f) {
        for (qsizetype at = name.indexOf(QLatin1Char(' '), 1); at > 0; at = name.indexOf(QLatin1Char(' '), at + 1)) f(at);
    }
    QStringView view(const Span& n) const { return QStringView(text_).mid(n.start, n.size); }
    QStringView listed(quint32 name) const { return view(names_[name]); }

    void load() {
        if (loaded_) return;
        loaded_ = true;
        const QByteArray bytes = markerNames(folder_);
        text_ = QFile::decodeName(bytes);
        for (qsizetype start = 0; start < text_.size();) {
            qsizetype end = text_.indexOf(QChar(u'\0'), start);
            if (end < 0) end = text_.size();
            names_.push_back({start, end - start});
            start = end + 1;
        }
        std::sort(names_.begin(), names_.end(), [this](const Span& a, const Span& b) { return view(a) < view(b); });
        gone_.assign(names_.size(), false);
        endings_.reserve(names_.size() * 5);
        for (quint32 i = 0; i < names_.size(); ++i) {
            const QStringView name = listed(i);
            forEachEnding(name, [&](qsizetype at) { endings_.push_back({qHash(name.mid(at)), i, quint32(at)}); });
        }
        // Within one hash, in name order.
        std::sort(endings_.begin(), endings_.end(),
                  [](const Ending& a, const Ending& b) { return a.hash != b.hash ? a.hash < b.hash : a.name < b.name; });
    }

    // The names of the normal files of `folder` (no folders, no hidden files) that hold ".efr": the
    // pending, archived and rejected markers, each ended by a NUL (which no file name holds). The folder
    // is read directly: beside 10,000 saved returns a file information object for each name would cost
    // more than the rest of the reply.
    static QByteArray markerNames(const QString& folder) {
        QByteArray names;
        DIR* dir = ::opendir(QFile::encodeName(folder).constData());
        if (!dir) return names;
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.' || !std::strstr(entry->d_name, ".efr")) continue;
            bool file = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
                struct stat info {};
                file = ::fstatat(::dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
            }
            if (file) {
                names.append(entry->d_name);
                names.append('\0');
            }
        }
        ::closedir(dir);
        return names;
    }

    QString folder_;
    bool loaded_ = false;
    QString text_;                // every name listed, each ended by a NUL
    std::vector<Span> names_;     // in name order
    std::vector<Ending> endings_; // by hash, then name order
    std::vector<bool> gone_;      // listed names since moved away
    QHash<QString, std::set<QString>> added_;
};

// The archive folder's index of its replies by their bytes: in its hidden folder ".replies", one small
// file per reply, named by the SHA-256 of the reply's bytes and holding the archived reply's name, so
// that a reply is looked up by one open and one read of the reply it names, however many replies the
// tax year has. The index of an archive folder kept by an older version is made once, from every reply
// there; "whole" says it was. An entry is written before its reply, and a reply is taken as archived
// only when the reply an entry names holds the same bytes: an entry of a reply removed or never
// written finished names nothing.
class ReplyIndex {
public:
    explicit ReplyIndex(const QString& folder) : folder_(folder), index_(QDir(folder).filePath(QStringLiteral(".replies"))) {}

    // The reply of the archive folder that holds exactly `bytes`; empty when none does.
    QString find(const QByteArray& bytes) {
        kept_ = whole();
        if (!kept_) return scan(bytes);  // no index can be kept here: every reply is read, as before
        const QString name = entry(digestOf(bytes));
        if (name.isEmpty()) return QString();
        const QString path = QDir(folder_).filePath(name);
        return holds(path, bytes) ? path : QString();
    }
    // Records that the archive folder keeps `bytes` as `name`, before the reply is written (after find):
    // a reply is archived only with its entry, so that it is found again. Nothing to record where no
    // index is kept.
    Status add(const QByteArray& bytes, const QString& name) {
        if (!kept_) return Status::ok();
        return writeFileAtomic(QDir(index_).filePath(digestOf(bytes)), toAnsi(name), kPrivateFile);
    }

private:
    static QString digestOf(const QByteArray& bytes) {
        return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    }
    static bool holds(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        return f.size() == bytes.size() && f.open(QIODevice::ReadOnly) && f.readAll() == bytes;
    }
    // The reply name an entry holds; empty for none, or for anything that is no reply's name.
    QString entry(const QString& digest) const {
        QFile f(QDir(index_).filePath(digest));
        if (!f.open(QIODevice::ReadOnly)) return QString();
        const QString name = fromAnsi(f.read(256)).trimmed();
        return isFitFileName(name) && name.endsWith(QLatin1String(".ack")) ? name : QString();
    }
    QString scan(const QByteArray& bytes) const {
        for (const QString& name : normalFiles(folder_, QStringLiteral("*.ack")))
            if (holds(QDir(folder_).filePath(name), bytes)) return QDir(folder_).filePath(name);
        return QString();
    }
    // True when the index holds every reply of the folder, made now when it was not there.
    bool whole() {
        const QString stamp = QDir(index_).filePath(QStringLiteral("whole"));
        if (QFileInfo(stamp).isFile()) return true;
        if (!QFileInfo(index_).isDir() && !QDir().mkdir(index_)) return false;
        ignoreFailure("the index holds the names of replies only; a folder of another owner keeps its mode",
                      QFile::setPermissions(index_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        for (const QString& name : normalFiles(folder_, QStringLiteral("*.ack"))) {
            QFile f(QDir(folder_).filePath(name));
            if (!f.open(QIODevice::ReadOnly)) continue;  // no reply could be found to be this one either
            const QString digest = digestOf(f.readAll());
            if (!entry(digest).isEmpty()) continue;  // of two copies of one reply, the one found first
            if (!writeFileAtomic(QDir(index_).filePath(digest), toAnsi(name), kPrivateFile)) return false;
        }
        return writeFileAtomic(stamp, QByteArray(), kPrivateFile).isOk();
    }

    QString folder_, index_;
    bool kept_ = false;  // the folder keeps a whole index
};

QString archivedCopyOf(const QString& folder, const QByteArray& bytes) { return ReplyIndex(folder).find(bytes); }

// Keeps `bytes` in the archive folder as `preferred` (or `preferred` with a number when that name
// holds another reply); a file there with the same bytes is taken as the copy already made.
bool archiveReply(const QString& folder, const QByteArray& bytes, const QString& preferred, QString& path) {
    ReplyIndex index(folder);
    path = index.find(bytes);
    if (!path.isEmpty()) return true;
    const QString base = preferred.chopped(4);
    QString name = preferred;
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = base + QStringLiteral("_%1.ack").arg(n);
    path = QDir(folder).filePath(name);
    if (!index.add(bytes, name)) return false;  // a full disk: the reply stays for the next Get Ack's
    return writeFileAtomic(path, bytes, kPrivateFile).isOk();  // the payment records of the debits
}

// Finds the client whose name gave the marker's client part: by name first, then among the clients
// whose names had characters a file name cannot hold, by the name their markers give them (the first
// in name order where two give one). Those are read once, the first time a name is not found.
class MarkerClients {
public:
    bool seek(dao::Recordset& rs, dao::Database* db, const QString& name) {
        if (FindClient(rs, name)) return true;
        if (!loaded_) load(rs, db);
        const auto it = byMarkerName_.constFind(name);
        return it != byMarkerName_.cend() && FindClient(rs, *it);
    }

private:
    void load(dao::Recordset& rs, dao::Database* db) {
        loaded_ = true;
        auto take = [this](const QString& client) {
            const QString marker = markerClientName(client);
            if (marker != client && !byMarkerName_.contains(marker)) byMarkerName_.insert(marker, client);
        };
        if (db) {
            for (auto names = db->openDynaset(QStringLiteral("SELECT ClientName FROM Client ORDER BY ClientName"));
                 !names->eof(); names->moveNext())
                take(names->value(0).toString());
            return;
        }
        if (rs.recordCount() == 0) return;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) take(rs.value(QStringLiteral("ClientName")).toString());
    }

    bool loaded_ = false;
    QHash<QString, QString> byMarkerName_;
};

struct Working {
    QString stamp, formName, title, key, pendingName, ibtText, periodText, status, confirmation;
    QString errorText, cfmName;
    bool haveReturn = false;  // a usable THD since the last TTR
    bool passedOver = false;  // the acknowledgement in hand is not the one of its return that stands
};

// Hands each line of a reply to `take` with its number from 1: lines end at CR LF, LF or a lone CR, and a
// last line without its end is a line too. One line is decoded at a time, so a reply of millions of
// lines costs no more than its own bytes.
template <class F>
void forEachLine(const QByteArray& bytes, F take) {
    const char* const p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype number = 0, start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n') continue;
        take(++number, fromAnsi(QByteArray::fromRawData(p + start, i - start)));
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < n) take(++number, fromAnsi(QByteArray::fromRawData(p + start, n - start)));
}

// A problem of the reply: the first kAckProblemsKept are kept in order, every one is counted.
void keepProblem(AckProcessingResult& result, const QString& text) {
    ++result.problemsInAll;
    if (result.problems.size() < kAckProblemsKept) result.problems << text;
}
// What the preparer is to do about the problems: kept after them, however many there were.
void closingNote(AckProcessingResult& result, const QString& text) {
    ++result.problemsInAll;
    result.problems << text;
}
// A problem found later, in its place among those kept before it.
void keepProblemAt(AckProcessingResult& result, qsizetype at, const QString& text) {
    ++result.problemsInAll;
    if (at >= kAckProblemsKept) return;
    result.problems.insert(at, text);
    if (result.problems.size() > kAckProblemsKept) result.problems.removeLast();
}

// The words of an acknowledgement's status in the problems list.
QString statusWords(const QString& status) {
    if (status == QLatin1String("A")) return QStringLiteral("Accepted");
    if (status == QLatin1String("E")) return QStringLiteral("Accepted with Errors");
    if (status == QLatin1String("R")) return QStringLiteral("Rejected");
    return QStringLiteral("status \"%1\"").arg(status);
}

bool isAccepted(const QString& status) { return status == QLatin1String("A") || status == QLatin1String("E"); }

// The acknowledgements of one return (IBT, period end and form) in a reply.
struct ReturnAcks {
    struct Ack {
        qsizetype line;
        QString status;
    };
    std::vector<Ack> acks;
    qsizetype standing = 0;  // the line of the one that stands
    QString standingStatus;
};

// A reply may hold more than one acknowledgement for a return; only one of them is processed, so the
// return has one outcome: its marker, confirmation, status page and filed period all tell the same.
// An acceptance stands over any other status, whatever their order: the state has the return and its
// debit, and a return taken for rejected would be sent (and debited) again; an accepted return's marker
// is in the archive, where no later rejection reaches it. Among acknowledgements of the same kind the
// last one stands, as the later word of the state. Keyed as the processing keys a return.
QHash<QString, ReturnAcks> acknowledgementsByReturn(const QByteArray& reply) {
    QHash<QString, ReturnAcks> byReturn;
    QString formName;
    forEachLine(reply, [&](qsizetype number, const QString& text) {
        const QString recordClass = cols(text, 14, 16);
        if (text.size() < neededLength(recordClass)) return;
        if (recordClass == QLatin1String("FHD")) formName = formNameOf(cols(text, 1, 13));
        else if (recordClass == QLatin1String("FTR")) formName.clear();
        if (recordClass != QLatin1String("THD")) return;
        const QString key = cols(text, 39, 46) + QLatin1Char(' ') + cols(text, 52, 59) + QLatin1Char(' ') + formName;
        ReturnAcks& r = byReturn[key];
        const QString status = cols(text, 60, 60);
        if (r.acks.empty() || isAccepted(status) || !isAccepted(r.standingStatus)) {
            r.standing = number;
            r.standingStatus = status;
        }
        r.acks.push_back({number, status});
    });
    return byReturn;
}

class Processor {
public:
    Processor(book::Workbook& book, AckProcessingResult& result, const QByteArray& reply)
        : book_(book), result_(result), byReturn_(acknowledgementsByReturn(reply)), data_(gbl().gblDataPath),
          archive_(gbl().gblArchiveYearPath) {}

    void line(qsizetype number, const QString& text) {
        if (text.isEmpty()) return;
        const QString recordClass = cols(text, 14, 16);
        static const QStringList kKnown{QStringLiteral("FHD"), QStringLiteral("THD"), QStringLiteral("RTN"),
                                        QStringLiteral("FRM"), QStringLiteral("TTR"), QStringLiteral("FTR")};
        if (!kKnown.contains(recordClass)) {
            if (problemsFull()) ++result_.problemsInAll;  // counted only: a reply of junk costs no text per line
            else
                problem(QStringLiteral("Line %1 of the reply has no known record class (\"%2\"); it was skipped.")
                            .arg(number)
                            .arg(text.left(16).trimmed()));
            return;
        }
        ++result_.records;
        if (text.size() < neededLength(recordClass)) {
            if (problemsFull()) ++result_.problemsInAll;
            else
                problem(QStringLiteral("Line %1 of the reply (%2) is cut short; it was skipped.").arg(number).arg(recordClass));
            if (recordClass == QLatin1String("THD")) w_.haveReturn = false;  // its return cannot be told
            return;
        }
        if (recordClass == QLatin1String("FHD")) fhd(text);
        else if (recordClass == QLatin1String("THD")) thd(number, text);
        else if (w_.passedOver && recordClass != QLatin1String("FTR")) return;  // lines of an acknowledgement passed over
        else if (recordClass == QLatin1String("RTN")) rtn(text);
        else if (recordClass == QLatin1String("FRM")) frm(text);
        else if (recordClass == QLatin1String("TTR")) ttr();
        else ftr();
    }

    // A status page did not print.
    bool unprinted() const { return unprinted_; }
    // Something an acknowledgement asks could not be recorded (a confirmation or a filed period not
    // written, a marker not moved): the reply is processed again by the next Get Ack's.
    bool unfinished() const { return unfinished_; }

private:
    void problem(const QString& text) { keepProblem(result_, text); }
    bool problemsFull() const { return result_.problems.size() >= kAckProblemsKept; }

    void fhd(const QString& text) {
        w_.stamp = cols(text, 33, 46);
        w_.formName = formNameOf(cols(text, 1, 13));
    }

    void thd(qsizetype number, const QString& text) {
        // Each return's block starts empty: nothing of the return before it in the same file (its
        // payment, its errors) reaches this one's status page or confirmation.
        w_.errorText.clear();
        for (const Cell c : {kDebitAmount, kSettlementDate, kErrorCodes, kPaymentConfirmation}) putText(book_, c, QString());
        w_.title = titleOf(w_.formName);
        const QString ibt = cols(text, 39, 46);
        const QString period = cols(text, 52, 59);
        w_.ibtText = cols(text, 39, 42) + QLatin1Char('-') + cols(text, 43, 46);
        w_.periodText = cols(text, 56, 57) + QLatin1Char('/') + cols(text, 58, 59) + QLatin1Char('/') + cols(text, 52, 55);
        w_.status = cols(text, 60, 60);
        w_.confirmation = cols(text, 62, 75);
        w_.haveReturn = false;
        w_.passedOver = false;
        if (!isFitFileName(ibt) || !isFitFileName(period) || !isFitFileName(w_.formName)) {
            problem(QStringLiteral("An acknowledgement names IBT \"%1\", period \"%2\", form \"%3\": a file name cannot hold "
                                   "that. Nothing was done for it.")
                        .arg(ibt, period, w_.formName));
            return;
        }
        w_.key = ibt + QLatin1Char(' ') + period + QLatin1Char(' ') + w_.formName;
        const QString ending = QLatin1Char(' ') + w_.key + QStringLiteral(".efr");
        if (const ReturnAcks& acks = byReturn_[w_.key]; acks.acks.size() > 1) {
            // One outcome for the return: its acknowledgement that stands is processed, the others are
            // named and passed over (their status pages, confirmations and markers would contradict it).
            if (number != acks.standing) {
                QString status;
                for (const ReturnAcks::Ack& a : acks.acks)
                    if (a.line == number) status = a.status;
                problem(QStringLiteral("The reply holds %1 acknowledgements for %2: the one on line %3 (%4) stands; "
                                       "the one on line %5 (%6) was not processed.")
                            .arg(acks.acks.size())
                            .arg(w_.key)
                            .arg(acks.standing)
                            .arg(statusWords(acks.standingStatus))
                            .arg(number)
                            .arg(statusWords(status)));
                w_.passedOver = true;
                return;
            }
        }
        if (!isAccepted(w_.status)) {
            // One outcome across replies as within one: an acceptance on record (its marker archived)
            // stands, with its confirmation and filed period; the state has the return and its debit. A
            // later word that is no acceptance, also of an e-file of the return sent again since, changes
            // none of them.
            if (const QString accepted = archive_.find(ending); !accepted.isEmpty()) {
                problem(QStringLiteral("The acknowledgement on line %1 for %2 (%3) was not processed: the return was "
                                       "accepted before, and that acceptance stands (its confirmation is %4).")
                            .arg(number)
                            .arg(w_.key, statusWords(w_.status), accepted.chopped(4) + QStringLiteral(".cfm")));
                w_.passedOver = true;
                return;
            }
        }
        w_.pendingName = data_.find(ending);
        if (w_.pendingName.isEmpty()) {
            const QString rejected = data_.find(ending + kRejected);
            if (!rejected.isEmpty()) w_.pendingName = rejected.chopped(kRejected.size());
        }
        if (w_.pendingName.isEmpty()) w_.pendingName = archive_.find(ending);  // processed before
        if (w_.pendingName.isEmpty()) {
            w_.pendingName = ibt + ending;
            problem(QStringLiteral("No pending eFile was found for IBT %1, period %2, %3: its status was printed and "
                                   "its confirmation kept, but no file was moved and no client was updated.")
                        .arg(w_.ibtText, w_.periodText, w_.formName));
        }
        w_.haveReturn = true;
        putText(book_, kTitle, w_.title);
        putText(book_, kReceivedStamp, w_.stamp);
        putText(book_, kPendingName, w_.pendingName);
        putText(book_, kStatus, w_.status);
        putText(book_, kConfirmation, w_.confirmation);
        putText(book_, AckStatusBlock::kLines[4], w_.ibtText);
        putText(book_, AckStatusBlock::kLines[5], w_.periodText);
    }

    void rtn(const QString& text) {
        if (!w_.errorText.isEmpty()) return;
        w_.errorText = cols(text, 17, 21) + cols(text, 60, 65);
        putText(book_, kErrorCodes, w_.errorText);
    }

    void frm(const QString& text) {
        if (cols(text, 60, 65) == QLatin1String("      ")) {
            putText(book_, kDebitAmount, cols(text, 79, 88));
            putText(book_, kSettlementDate, cols(text, 89, 96));
            putText(book_, kPaymentConfirmation, cols(text, 97, 110));
            return;
        }
        putText(book_, kPaymentConfirmation, QStringLiteral("*** Rejected ***"));
        if (w_.errorText.size() < 13) {
            w_.errorText += QLatin1Char(' ') + cols(text, 17, 21) + cols(text, 60, 65);
            putText(book_, kErrorCodes, w_.errorText);
        }
    }

    void ttr() {
        if (!w_.haveReturn) return;
        w_.haveReturn = false;
        const Globals& g = gbl();
        // The sheet is recalculated whole for the reply's first acknowledgement. After that each put has
        // recalculated what depends on it when the sheet calculates automatically (the template does),
        // and only the formulas of the time (the page's time acknowledged) are left to bring up to date.
        if (sheetCalculated_ && book_.autoRecalc()) {
            book_.recalcTimeFormulas();
        } else {
            book_.recalc();
            sheetCalculated_ = true;
        }
        w_.cfmName = w_.pendingName.chopped(4) + QStringLiteral(".cfm");
        writeConfirmation();
        const QString marker = g.gblDataPath + w_.pendingName;
        const QString rejected = marker + kRejected;
        if (w_.status == QLatin1String("A") || w_.status == QLatin1String("E")) {
            const QString archived = QDir(g.gblArchiveYearPath).filePath(w_.pendingName);
            // The marker of an earlier rejection is the e-file accepted now when it is the return's only
            // one: it goes into the archive as the accepted e-file (left in the data folder it would
            // invite a send of a return the state has). An e-file archived already stays as it is.
            const bool onlyRejected = !(QFileInfo::exists(marker) || isSymbolicLink(marker)) &&
                                      (QFileInfo::exists(rejected) || isSymbolicLink(rejected)) &&
                                      !(QFileInfo::exists(archived) || isSymbolicLink(archived));
            const QString from = onlyRejected ? rejected : marker;
            const QString fromName = onlyRejected ? w_.pendingName + kRejected : w_.pendingName;
            if (QFileInfo::exists(from) || isSymbolicLink(from)) {
                // The marker moves into the archive folder in one step (the folders share a disk): it is
                // in one folder or the other, whole, whenever the program stops. Where they do not, it
                // leaves the data folder only once its archive copy is whole. Either way the archived
                // e-file (the debit's bank account) is the owner's only, as an older version may have
                // left the marker readable by all.
                if (const Status moved = renameFile(from, archived)) {
                    ignoreFailure("the archived e-file is kept either way; a file of another owner keeps its mode",
                                  makeOwnerOnly(archived));
                    archive_.add(w_.pendingName);
                    data_.remove(fromName);
                } else if (isSymbolicLink(from)) {
                    problem(moved.message());  // no e-file of the program's: nothing to finish later
                } else if (replaceWithCopy(from, archived, kPrivateFile)) {
                    archive_.add(w_.pendingName);
                    ignoreFailure("the archive copy is whole; the next acknowledgement of it finds it archived",
                                  removeFile(from));
                    if (!QFileInfo::exists(from)) data_.remove(fromName);
                } else {
                    problem(QStringLiteral("%1 could not be copied into the archive folder; it stays pending.").arg(fromName));
                    unfinished_ = true;
                }
            }
            if (QFileInfo::exists(archived)) {
                ignoreFailure("an earlier rejection's marker left behind is only an unused file", removeFile(rejected));
                if (!QFileInfo::exists(rejected)) data_.remove(w_.pendingName + kRejected);
            }
            recordFiledPeriod();
        } else if (w_.status == QLatin1String("R")) {
            if (QFileInfo::exists(marker) || isSymbolicLink(marker)) {
                // A return rejected again replaces the marker of its earlier rejection, in one step.
                if (const Status renamed = renameFile(marker, rejected)) {
                    // An e-file an older version left readable by all is its owner's only from here on.
                    ignoreFailure("the rejected e-file is kept either way; a file of another owner keeps its mode",
                                  makeOwnerOnly(rejected));
                    data_.remove(w_.pendingName);
                    data_.add(w_.pendingName + kRejected);
                } else if (isSymbolicLink(marker)) {
                    problem(renamed.message());
                } else {
                    problem(QStringLiteral("%1 could not be marked as rejected.").arg(w_.pendingName));
                    unfinished_ = true;
                }
            }
        } else {
            problem(QStringLiteral("The acknowledgement for %1 has the unknown status \"%2\": the eFile stays pending.")
                        .arg(w_.key, w_.status));
        }
        putText(book_, kPageCorner, QString());
        putText(book_, kTitle, w_.title);
        // The sheet was recalculated whole for the confirmation a moment ago; with automatic
        // recalculation (the template's) these two puts have brought up to date what depends on them.
        if (!book_.autoRecalc()) book_.recalc();
        book_.setPrintArea(QString::fromLatin1(AckStatusBlock::kPrintArea));
        book_.setPrintFit(true);
        book_.setPrintGridLines(false);
        ++result_.returns;
        const EFileAckHooks& hooks = ackHooks();
        if (hooks.printStatusPage) {
            if (const Status printed = hooks.printStatusPage(book_, g.gblNoPreview.trimmed().toDouble() != 1); !printed) {
                problem(QStringLiteral("The status page of %1 was not printed: %2.")
                            .arg(w_.pendingName.chopped(4), printed.message()));
                unprinted_ = true;
            }
        }
        if (written_.size() >= size_t(kWorkPerCommit)) commitWork();
    }

    void ftr() {
        w_ = Working();
        for (const Cell c : {kReceivedStamp, kPendingName, kStatus, kDebitAmount, kSettlementDate, kErrorCodes,
                             kConfirmation, kPaymentConfirmation})
            putText(book_, c, QString());
    }

    void writeConfirmation() {
        const QString path = QDir(gbl().gblArchiveYearPath).filePath(w_.cfmName);
        const QStringList lines{w_.title,
                                cellText(book_, kClientName),
                                cellText(book_, kDateReceived),
                                cellText(book_, kTimeReceived),
                                today().toString(QStringLiteral("MM/dd/yyyy")),
                                w_.ibtText,
                                w_.periodText,
                                cellText(book_, kFinalStatus),
                                cellText(book_, kConfirmation),
                                QStringLiteral(" "),
                                cellText(book_, kPaymentConfirmation),
                                cellText(book_, kDebitPaymentAmount),
                                cellText(book_, kRequestedSettlement),
                                cellText(book_, kErrorText)};
        QByteArray bytes;
        for (const QString& l : lines) bytes += toAnsi(l) + "\r\n";
        // The debit's amount, settlement date and payment confirmation: the owner's only.
        if (const Status added = confirmations_.add(path, bytes, kPrivateFile); !added) {
            // A link planted under its name is no confirmation the next Get Ack's could write either.
            problem(isSymbolicLink(path) ? added.message() : cannotWriteConfirmation(w_.cfmName));
            if (!isSymbolicLink(path)) unfinished_ = true;
        }
        written_.push_back({w_.cfmName, later()});
    }

public:
    // Puts the confirmations written since the last commit in place, their bytes on the disk first, and
    // records the clients' filed periods in one transaction. What could not be done is reported where
    // its acknowledgement's problems are.
    void commitWork() {
        std::vector<std::pair<Later, QString>> failed;
        for (const FileBatch::Failure& f : confirmations_.commit()) {
            const Written& w = written_[size_t(f.index)];
            failed.emplace_back(w.at, cannotWriteConfirmation(w.cfmName));
        }
        written_.clear();
        recordFiledPeriods(failed);
        if (!failed.empty()) unfinished_ = true;
        std::sort(failed.begin(), failed.end(), [](const auto& a, const auto& b) { return a.first.order < b.first.order; });
        qsizetype inserted = 0;
        for (const auto& [at, text] : failed) keepProblemAt(result_, at.problemsBefore + inserted++, text);
    }

private:
    // Where a problem found later goes among those reported as they came.
    struct Later {
        qsizetype problemsBefore;
        int order;
    };
    Later later() { return {result_.problems.size(), laterCount_++}; }

    static QString cannotWriteConfirmation(const QString& cfmName) {
        return QStringLiteral("The confirmation %1 could not be written into the archive folder.").arg(cfmName);
    }

    void recordFiledPeriod() {
        const QString name = cellText(book_, kClientName);
        if (!name.isEmpty()) filed_.push_back({name, w_.periodText, later()});
    }

    void recordFiledPeriods(std::vector<std::pair<Later, QString>>& failed) {
        const ClientHandles handles = clientHandles();
        std::vector<Filed> filed;
        filed.swap(filed_);
        if (!handles.rsClient || filed.empty()) return;
        dao::Recordset& rs = *handles.rsClient;
        auto cannotRecord = [&](const Filed& f, const dao::DaoError& e) {
            failed.emplace_back(f.at, QStringLiteral("The filed period of %1 could not be recorded: %2").arg(f.name, e.description()));
        };
        // One transaction for all, in place of one (and its waits for the disk) for each.
        std::optional<dao::Transaction> transaction;
        try {
            if (handles.dbClients) transaction.emplace(*handles.dbClients);
        } catch (const dao::DaoError& e) {
            for (const Filed& f : filed) cannotRecord(f, e);
            return;
        }
        std::vector<const Filed*> recorded;
        for (const Filed& f : filed) {
            try {
                if (!clients_.seek(rs, handles.dbClients, f.name)) continue;
                // The same reply again (after a crash, or LASTACK) finds the period recorded: the shared
                // database is not written, nor its client list's index, for nothing.
                const QVariant stored = rs.value(QStringLiteral("DateOfCurrentRet"));
                if (stored == QVariant(f.period)) continue;
                // An older period accepted after a later one (its reply came late) leaves the later one as
                // the client's last filed period.
                if (!filedPeriodAdvances(stored.toString(), f.period)) continue;
                rs.edit();
                rs.setValue(QStringLiteral("DateOfCurrentRet"), f.period);
                rs.update();
                recorded.push_back(&f);
            } catch (const dao::DaoError& e) {
                if (rs.editing()) rs.cancelUpdate();
                cannotRecord(f, e);
            }
        }
        try {
            if (transaction) transaction->commit();
        } catch (const dao::DaoError& e) {
            for (const Filed* f : recorded) cannotRecord(*f, e);
        }
    }

    book::Workbook& book_;
    AckProcessingResult& result_;
    Working w_;
    bool unprinted_ = false;
    QHash<QString, ReturnAcks> byReturn_;
    bool unfinished_ = false;
    MarkerIndex data_, archive_;
    MarkerClients clients_;
    bool sheetCalculated_ = false;
    // The confirmations are put on the disk together and the filed periods recorded in one
    // transaction, a hundred acknowledgements at a time: the note that the reply is being processed
    // stays until they are, so a crash before makes the next Get Ack's process the reply again.
    static constexpr int kWorkPerCommit = 100;
    FileBatch confirmations_;
    struct Written {
        QString cfmName;
        Later at;
    };
    std::vector<Written> written_;
    // The clients' filed periods, recorded with the confirmations.
    struct Filed {
        QString name, period;
        Later at;
    };
    std::vector<Filed> filed_;
    int laterCount_ = 0;
};

}  // namespace

EFileAckHooks& ackHooks() {
    static EFileAckHooks hooks;
    return hooks;
}

namespace {
[[maybe_unused]] const bool kAckProcessingResetRegistered = registerStateReset([] { ackHooks() = EFileAckHooks(); });
}  // namespace

QString ackInProgressPath() { return QDir(programFolder()).filePath(QStringLiteral("AckProcessing.txt")); }

bool replyArchivedAlready(const QString& replyPath) {
    QFile file(replyPath);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    return !bytes.isEmpty() && !archivedCopyOf(gbl().gblArchiveYearPath, bytes).isEmpty();
}

QString archivedAckName(const QDateTime& stamp) {
    return stamp.toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral(".ack");
}

AckProcessingResult processReply(const QString& replyPath, book::Workbook& statusBook) {
    AckProcessingResult result;
    const Globals& g = gbl();
    QFile file(replyPath);
    if (!file.open(QIODevice::ReadOnly)) {
        keepProblem(result, QStringLiteral("The reply %1 could not be read; it was left where it is.").arg(replyPath));
        return result;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    ignoreFailure("a folder that cannot be made makes the archive copy fail, which is reported",
                  makeArchiveYearFolder());
    if (!archiveReply(g.gblArchiveYearPath, bytes, archivedAckName(now()), result.archivedAs)) {
        keepProblem(result, QStringLiteral("The reply could not be kept in the archive folder %1; it was not processed "
                                           "and stays as %2.")
                                .arg(g.gblArchiveYearPath, replyPath));
        return result;
    }
    result.archived = true;
    // Until the reply is done, the next fetch asks for this batch again (LASTACK).
    ignoreFailure("the reply is archived already; without the note only the asking again after a crash is lost",
                  writeFileAtomic(ackInProgressPath(), toAnsi(result.archivedAs + QStringLiteral("\r\n"))));
    Processor processor(statusBook, result, bytes);
    forEachLine(bytes, [&](qsizetype number, const QString& text) { processor.line(number, text); });
    processor.commitWork();
    if (processor.unprinted())
        closingNote(result, QStringLiteral("Reprint Confirm prints a status page from its confirmation in the archive folder."));
    if (processor.unfinished()) {
        // The reply and its note stay, as after a crash: the next Get Ack's processes the reply again
        // (what was recorded is found recorded) before it fetches anything, and no eFile is sent before.
        closingNote(result, QStringLiteral("The reply stays in the program folder: the next Get Ack's finishes what "
                                           "could not be recorded now."));
        return result;
    }
    result.finished = true;
    ignoreFailure("the next fetch writes its reply over it", removeFile(replyPath));
    ignoreFailure("the next fetch then asks for this batch again and finds its returns archived",
                  removeFile(ackInProgressPath()));
    return result;
}

QString ackProblemsPath(const AckProcessingResult& result) {
    if (result.archivedAs.isEmpty()) return QDir(programFolder()).filePath(QStringLiteral("AckProblems.txt"));
    return result.archivedAs.chopped(4) + QStringLiteral("_problems.txt");
}

QString ackProblemsText(const AckProcessingResult& result) {
    QString text = QStringLiteral("While processing the acknowledgements:\r\r");
    const qsizetype count = std::max(result.problemsInAll, result.problems.size());
    if (count <= kAckProblemsShown) return text + result.problems.join(QLatin1Char('\r'));
    // A box of every line of a long reply would take the program minutes to lay out: the first ones
    // are shown, the list kept goes to a file beside the archived reply, the owner's only as the reply
    // is (it names the returns and their debits).
    text += result.problems.mid(0, kAckProblemsShown).join(QLatin1Char('\r'));
    const QString path = ackProblemsPath(result);
    QByteArray list = toAnsi(result.problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (count > result.problems.size())
        list += toAnsi(QStringLiteral("%1 problems in all; the first %2 are listed.\r\n").arg(count).arg(kAckProblemsKept));
    const Status written = writeFileAtomic(path, list, kPrivateFile);
    text += QStringLiteral("\r\r%1 problems in all").arg(count);
    if (written)
        text += (count > result.problems.size() ? QStringLiteral(": the first %1 are in %2").arg(kAckProblemsKept)
                                                 : QStringLiteral(": the whole list is in %1"))
                    .arg(QDir::toNativeSeparators(path));
    else
        text += QStringLiteral("; the list could not be written to %1: %2").arg(QDir::toNativeSeparators(path), written.message());
    return text + QLatin1Char('.');
}

AckProcessingResult ProcessAcknowledgments(book::Workbook& statusBook) {
    AckProcessingResult result = processReply(replyFilePath(), statusBook);
    if (!result.problems.isEmpty()) MsgBox(ackProblemsText(result), vbOKOnly + vbExclamation, QStringLiteral("Get Ack's"));
    return result;
}

}  // namespace vesk::efile
