// The run log.
#include "transmitter/RunLog.h"

#include <QFile>
#include <algorithm>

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

Status writeRunLog(const QString& logPath, const QStringList& lines) {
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
    return writeFileAtomic(logPath, kept + added);
}

}  // namespace vesk::transmitter
