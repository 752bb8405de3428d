// Text files in the Windows ANSI code page (Windows-1252), every line ended by CR LF.
// The reader also takes LF and lone CR line ends, and a file that is valid UTF-8 with non-ASCII
// characters (as a Linux editor may save one) is read as UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/Status.h"

namespace vesk {

// Windows-1252 bytes of a text, one byte for each UTF-16 unit: a character the code page cannot hold
// becomes "?", one outside the Basic Multilingual Plane (two units) "??". The bytes are as many as the
// text's length, so fixed-width fields keep their columns.
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1
// controls of the same value, as the Windows conversion does, so every byte survives a round trip.
QByteArray toAnsi(const QString& text);
QString fromAnsi(const QByteArray& bytes);

// Decodes a whole file's bytes: UTF-8 when they are valid UTF-8 with a non-ASCII character,
// otherwise Windows-1252.
QString decodeTextFile(const QByteArray& bytes);

// The text with each control character (U+0000 to U+001F and U+007F to U+009F: line ends, tabs, NUL)
// replaced by one blank; the length does not change. What goes into a line of a record or a name.
QString blankControlCharacters(QString text);
bool holdsControlCharacter(const QString& text);

// Splits text at CR LF, LF or lone CR. A final line end does not make an extra empty line.
QStringList splitLines(const QString& text);

// Reads a text file into lines.
Status readAnsiLines(const QString& path, QStringList& lines);

// Writes lines atomically in Windows-1252, each ended by CR LF.
Status writeAnsiLines(const QString& path, const QStringList& lines);

// Appends lines, each ended by CR LF (used for logs, which grow in place).
Status appendAnsiLines(const QString& path, const QStringList& lines);

}  // namespace vesk
