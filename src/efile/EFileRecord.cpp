// The fixed-column record walker and the e-file work folder.
#include "efile/EFileRecord.h"


#include "platform/AnsiText.h"
#include "platform/OwnFiles.h"
#include "platform/Paths.h"

namespace vesk::efile {

QString fitField(const QString& value, int width, Pad pad) {
    if (pad == Pad::Zeros) {
        if (value.size() >= width) return value.right(width);
        return QString(width - value.size(), QLatin1Char('0')) + value;
    }
    if (value.size() >= width) return value.left(width);
    return value + QString(width - value.size(), QLatin1Char(' '));
}

QString layRecord(std::span<const RecordField> fields, const book::Workbook* book, const ComputedValues& values) {
    QString line;
    for (const RecordField& f : fields) {
        QString value;
        if (f.cell.row > 0) {
            if (book) value = cellText(*book, f.cell);
        } else if (f.literal) {
            value = QString::fromLatin1(f.literal);
        } else {
            value = values.value(QString::fromLatin1(f.name));
        }
        // A line end or other control character in a value would start a record of its own.
        line += fitField(blankControlCharacters(value), f.width, f.pad);
    }
    return line;
}

bool fieldsAreContiguous(std::span<const RecordField> fields, int length) {
    int next = 1;
    for (const RecordField& f : fields) {
        if (f.first != next || f.width <= 0) return false;
        next += f.width;
    }
    return next == length + 1;
}

QString eFileWorkPath(const QString& name) { return fixedPaths().eFileWorkFolder + QLatin1Char('/') + name; }

QString stEFilePath() { return eFileWorkPath(QString::fromLatin1(kSTeFileName)); }

Status makeEFileWorkFolder() { return makeFolder(fixedPaths().eFileWorkFolder, kPrivateFolder); }

namespace {

// The e-file is its owner's only, written only where it is the user's own file (never through a link).
Status writeLine(const QString& path, const QString& line, OwnWrite how) {
    if (holdsControlCharacter(line))
        return Status::error(QStringLiteral("Cannot write %1: a record holds a control character").arg(path));
    return writeOwnFile(path, toAnsi(line) + "\r\n", how, kPrivateFile);
}

}  // namespace

Status startEFile(const QString& path, const QString& line) { return writeLine(path, line, OwnWrite::StartAfresh); }

Status appendRecord(const QString& path, const QString& line) { return writeLine(path, line, OwnWrite::Append); }

}  // namespace vesk::efile
