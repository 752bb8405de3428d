// The run log.
#include "transmitter/RunLog.h"

#include <QFile>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/AnsiText.h"
#include "platform/Paths.h"

namespace vesk::transmitter {

void RunLog::add(const QString& entry) {
    const QStringList parts = splitLines(entry);
    if (parts.isEmpty())
        lines_.append(QString());
    else
        lines_.append(parts);
    if (onChange_) onChange_();
}

void RunLog::clear() {
    lines_.clear();
    if (onChange_) onChange_();
}

namespace {

// The log keeps the head of a failed reply, and an acknowledgement reply carries the debits' payment
// records: it is made, or made again, readable by its owner only before anything is added. A link in
// its place is not followed.
Status makeLogPrivate(const QString& logPath) {
    const int fd = ::open(QFile::encodeName(logPath).constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC,
                          kPrivateFile);
    if (fd < 0) return Status::error(QStringLiteral("Cannot open the log %1").arg(logPath));
    struct stat info {};
    const bool privateFile = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                             ((info.st_mode & 0077) == 0 || ::fchmod(fd, kPrivateFile) == 0);
    ::close(fd);
    return privateFile ? Status::ok() : Status::error(QStringLiteral("Cannot make the log %1 private").arg(logPath));
}

}  // namespace

Status writeRunLog(const QString& logPath, const QStringList& lines) {
    if (Status s = makeLogPrivate(logPath); !s) return s;
    QStringList block = lines;
    block << QLatin1String(kEndOfLog) << QString();
    QByteArray added;
    for (const QString& line : block) added += toAnsi(line) + "\r\n";
    QFile file(logPath);
    if (file.size() + added.size() <= kMaxLogFileBytes) return appendAnsiLines(logPath, block);
    // Too long: keep the newest whole runs that fit in half the bound, then add this one.
    if (!file.open(QIODevice::ReadOnly)) return appendAnsiLines(logPath, block);
    QByteArray kept = file.readAll();
    file.close();
    const qint64 room = std::max<qint64>(0, kMaxLogFileBytes / 2 - added.size());
    const QByteArray marker = QByteArray(kEndOfLog) + "\r\n\r\n";
    qsizetype cut = kept.size() > room ? kept.size() - room : 0;
    if (cut > 0) {
        const qsizetype end = kept.indexOf(marker, cut - marker.size() + 1);
        cut = end < 0 ? kept.size() : end + marker.size();
    }
    kept = kept.mid(cut);
    if (added.size() > kMaxLogFileBytes) added = added.right(kMaxLogFileBytes / 2);
    return writeFileAtomic(logPath, kept + added, kPrivateFile);
}

}  // namespace vesk::transmitter
