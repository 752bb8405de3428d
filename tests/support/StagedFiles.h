// The files the build stages in the program folder (the template Prog.vts, the rate database st25.mdb,
// the empty client database, the executables), for tests that read them or need a copy of their own.
#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::test {

// The staged file's path: `relative` below the stage folder ("Prog.vts", "empty/vesk_il.cdb"); the stage
// folder itself for an empty `relative`.
QString stagedFile(const QString& relative);

// The bytes of a staged file; empty when it cannot be read.
QByteArray readStagedFile(const QString& relative);

// Copies a staged file to `to`, replacing a file there, writable by the owner. False when it could not.
bool copyStagedFile(const QString& relative, const QString& to);

}  // namespace vesk::test
