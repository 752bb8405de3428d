// The envelope lines shared by every e-file.
#include "efile/Envelope.h"

#include <array>

#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/RecordTables.h"
#include "platform/AnsiText.h"
#include "platform/IgnoreFailure.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// In these tables the two numbers are a field's first column and its width, so each field starts
// where the one before it ends: 22 + 7 = 29 for the constant 001. The last blanks end at column 32
// + 22 - 1 = 53. A computed field gets its text by its label, so the label here and the one in the
// writer's values must stay the same.
constexpr std::array kFileHeader{
    computed("version marker", 1, 13),
    constant("record class", 14, 3, "FHD"),
    computed("transmitter ID", 17, 5),
    fromCell("today yyyyddd", 22, 7, BN206),
    constant("constant 001", 29, 3, "001"),
    constant("blanks", 32, 22, ""),
};

constexpr std::array kReturnHeader{
    computed("version marker", 1, 13),
    constant("record class", 14, 3, "THD"),
    computed("preparer e-file ID", 17, 6),
    computed("return name", 23, 8),
    constant("constant 00000001", 31, 8, "00000001"),
    fromCell("taxpayer ID", 39, 8, BF206),
    constant("blanks", 47, 5, ""),
    fromCell("period end", 52, 8, PeriodCells::kEnd),
    constant("blanks", 60, 16, ""),
};

// The five counts take 8 columns each, at 60, 68, 76, 84 and 92. The return count is fixed at one,
// as a file holds a single return; the others come from the caller.
constexpr std::array kTransmissionTrailer{
    computed("version marker", 1, 13),
    constant("record class", 14, 3, "TTR"),
    constant("blanks", 17, 14, ""),
    computed("sequence number", 31, 8),
    fromCell("taxpayer ID", 39, 8, BF206),
    constant("blanks", 47, 5, ""),
    fromCell("period end", 52, 8, PeriodCells::kEnd),
    constant("return records", 60, 8, "00000001"),
    computed("site records", 68, 8),
    computed("schedule records", 76, 8),
    computed("PST records", 84, 8),
    computed("DBT records", 92, 8),
    constant("blanks", 100, 56, ""),
};

constexpr std::array kFileTrailer{
    computed("version marker", 1, 13),
    constant("record class", 14, 3, "FTR"),
    constant("record name", 17, 8, "EOF     "),
    constant("blanks", 25, 8, ""),
    computed("form number", 33, 5),
    constant("blanks", 38, 21, ""),
    computed("line count", 59, 16, Pad::Zeros),
    constant("blanks", 75, 16, ""),
};

}  // namespace

std::span<const RecordField> fileHeaderFields() { return kFileHeader; }
std::span<const RecordField> returnHeaderFields() { return kReturnHeader; }
std::span<const RecordField> transmissionTrailerFields() { return kTransmissionTrailer; }
std::span<const RecordField> fileTrailerFields() { return kFileTrailer; }

// Built anew at each call, so the form number is the one gblST1FormNo holds at that moment.
EFileFamily st1Family() {
    return {QStringLiteral("***ST1V3.0***"), QStringLiteral("ST1RTN  "), gbl().gblST1FormNo,
            QString::fromLatin1(kSTeFileName)};
}

// For example, 12 becomes "00000012".
QString countField(int count) { return fitField(QString::number(count), 8, Pad::Zeros); }

Status writeFileHeader(const EFileFamily& family, const book::Workbook& book) {
    ignoreFailure("the folder normally exists already; a failure shows when the file cannot be created",
                  makeEFileWorkFolder());
    const ComputedValues values{
        {QStringLiteral("version marker"), family.marker},
        {QStringLiteral("transmitter ID"), gbl().gblETIN},
    };
    // Starts the file instead of appending to it, so this must be the first writer called: lines
    // written earlier under the same name are lost.
    return startEFile(eFileWorkPath(family.fileName), layRecord(kFileHeader, &book, values));
}

Status writeReturnHeader(const EFileFamily& family, const book::Workbook& book) {
    const ComputedValues values{
        {QStringLiteral("version marker"), family.marker},
        {QStringLiteral("preparer e-file ID"), gbl().gblEFIN},
        {QStringLiteral("return name"), family.returnName},
    };
    return appendRecord(eFileWorkPath(family.fileName), layRecord(kReturnHeader, &book, values));
}

// The marker comes from `fields`, as the file's records carry it, and not from `family`, which
// here gives just the file name. The debit flag becomes a count of "00000001" or "00000000".
Status writeTransmissionTrailer(const EFileFamily& family, const book::Workbook& book, const TrailerFields& fields) {
    const ComputedValues values{
        {QStringLiteral("version marker"), fields.marker},
        {QStringLiteral("sequence number"), fields.sequence},
        {QStringLiteral("site records"), fields.siteRecords},
        {QStringLiteral("schedule records"), fields.scheduleRecords},
        {QStringLiteral("PST records"), fields.pstRecords},
        {QStringLiteral("DBT records"), countField(fields.debit ? 1 : 0)},
    };
    return appendRecord(eFileWorkPath(family.fileName), layRecord(kTransmissionTrailer, &book, values));
}

Status writeFileTrailer(const EFileFamily& family) {
    const QString path = eFileWorkPath(family.fileName);
    QStringList lines;
    // A file that cannot be read back ends the call here, with no trailer appended.
    if (Status s = readAnsiLines(path, lines); !s) return s;
    // The count is taken before this trailer is appended and so leaves it out. A multi-site ST-1
    // file with three sites, two PST records and no debit holds FHD, THD, ST1, ST1B, 3 + 2 records
    // and TTR, which makes 10 lines, written as "0000000000000010".
    const ComputedValues values{
        {QStringLiteral("version marker"), family.marker},
        {QStringLiteral("form number"), family.formNumber},
        {QStringLiteral("line count"), QString::number(lines.size())},
    };
    // No workbook is needed, because the trailer's table has constants and computed fields but no
    // field read from a cell.
    return appendRecord(path, layRecord(kFileTrailer, nullptr, values));
}

}  // namespace vesk::efile
