// What the fuzz entries share: a process-wide scratch folder set up as a test folder is (program
// folder, home folder, settings store), a silent message-box answerer, and the check that stops
// the run when a reader breaks one of its own promises.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace vesk::fuzz {

// The scratch folder, made on first use and kept for the process: program/ and home/ below it.
const QString& scratchFolder();

// The input's bytes.
inline QByteArray bytesOf(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The return template of the build's stage, copied into the scratch program folder (once).
void stageTemplate();

// Replaces a file of the scratch folder with `bytes`.
void writeScratchFile(const QString& path, const QByteArray& bytes);

// Ends the process with `what` on standard error when `condition` is false: a broken promise is a
// finding like a crash.
void require(bool condition, const char* what);

}  // namespace vesk::fuzz
