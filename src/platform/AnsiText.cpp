// Windows-1252 conversion and the CR LF text file reader and writer.
#include "platform/AnsiText.h"

#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <algorithm>

#include "platform/OwnFiles.h"
#include "platform/Paths.h"

namespace vesk {
namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The other bytes, 0x00 to 0x7F and 0xA0 to 0xFF, have the same number in Windows-1252 and
// Unicode. For example, 0x80 gives U+20AC through the table, while 0xE9 gives U+00E9 unchanged.
char16_t codePointOf(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
    return byte;
}

// Built from codePointOf on first use, so the two directions cannot drift apart. The 256 code
// points are all different, so no insert overwrites another. U+0080 is not among them, since byte
// 0x80 stands for U+20AC, and so toAnsi writes it as "?".
const QHash<char16_t, char>& reverseTable() {
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0; b < 256; ++b) t.insert(codePointOf(static_cast<unsigned char>(b)), static_cast<char>(b));
        return t;
    }();
    return table;
}

}  // namespace

QByteArray toAnsi(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    const auto& table = reverseTable();
    // One byte for each UTF-16 unit: a character outside the Basic Multilingual Plane (an emoji) is two
    // units and is written as "??", so that every fixed-width field measured by its text's length is as
    // wide in the file as its length says.
    for (const QChar c : text) {
        const auto it = table.constFind(c.unicode());
        out.append(it == table.constEnd() ? '?' : it.value());
    }
    return out;
}

QString fromAnsi(const QByteArray& bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(codePointOf(static_cast<unsigned char>(bytes[i])));
    return out;
}

QString decodeTextFile(const QByteArray& bytes) {
    bool nonAscii = false;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) { nonAscii = true; break; }
    }
    // Pure ASCII reads the same in both encodings, so the UTF-8 attempt is made only when a high
    // byte was seen.
    if (nonAscii) {
        // Stateless makes a sequence cut off at the end of the bytes count as an error, so such a
        // file falls through to Windows-1252. The bytes C3 A9 decode here to one "é"; a lone E9 is
        // invalid UTF-8 and becomes "é" through fromAnsi.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError()) {
            // A byte order mark left in would become the first character of the first line.
            if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
            return text;
        }
    }
    return fromAnsi(bytes);
}

QString blankControlCharacters(QString text) {
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control) c = u' ';
    }
    return text;
}

bool holdsControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

QStringList splitLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == '\r' || c == '\n') {
            lines.append(current);
            current.clear();
            // Steps over the LF of a CR LF pair, which would otherwise end a second, empty line:
            // "a\r\nb" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
            if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n') ++i;
        } else {
            current.append(c);
        }
    }
    // Only text after the last line end is still held here. Empty text therefore gives no lines at
    // all.
    if (!current.isEmpty()) lines.append(current);
    return lines;
}

// When the file cannot be opened, `lines` keeps what it held; otherwise its old content is
// replaced.
Status readAnsiLines(const QString& path, QStringList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Status::error(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    lines = splitLines(decodeTextFile(file.readAll()));
    return Status::ok();
}

// Does not look inside a line: a line end within one is written as it stands and reads back as two
// lines. An empty list gives no bytes.
static QByteArray joinCrLf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += toAnsi(line);
        bytes += "\r\n";
    }
    return bytes;
}

Status writeAnsiLines(const QString& path, const QStringList& lines) {
    return writeFileAtomic(path, joinCrLf(lines));
}

Status appendAnsiLines(const QString& path, const QStringList& lines) {
    const Status s = writeOwnFile(path, joinCrLf(lines), OwnWrite::Append);
    if (!s) return Status::error(QString(s.message()).replace(QLatin1String("Cannot write"), QLatin1String("Cannot append to")));
    return s;
}

}  // namespace vesk
