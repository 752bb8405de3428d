// The run log: the lines of the window's log memo during a run, and the log file
// `CarrowindLog.txt` that each run appends them to, closed by the end marker.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Status.h"

namespace vesk::transmitter {

inline constexpr char kLogFileName[] = "CarrowindLog.txt";
inline constexpr char kEndOfLog[] = "**************** END OF LOG *****************";

class RunLog {
public:
    // The memo starts with one empty line.
    RunLog() : lines_{QString()} {}

    // Adds one entry; an entry that holds line breaks becomes several lines.
    void add(const QString& entry);
    void clear();
    const QStringList& lines() const { return lines_; }

    // Called after every change (the window shows the memo as it grows).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    QStringList lines_;
    std::function<void()> onChange_;
};

// The log file's bound: when a run would take it past this size, its oldest runs are dropped (whole
// runs, down to half the bound) before the new one is added.
inline constexpr qint64 kMaxLogFileBytes = 1024 * 1024;

// Appends the memo's lines, the end marker and an empty line to the log file (Windows-1252, CR LF),
// creating it when missing, and keeps the file within kMaxLogFileBytes. The caller may ignore a
// failure: the log is best-effort.
Status writeRunLog(const QString& logPath, const QStringList& lines);

}  // namespace vesk::transmitter
