// The run log.
#include "transmitter/RunLog.h"

#include "platform/AnsiText.h"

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
    return appendAnsiLines(logPath, block);
}

}  // namespace vesk::transmitter
