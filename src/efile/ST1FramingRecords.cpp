// The framing records of the ST-1 e-file: file header (FHD), transmission header (THD), transmission
// trailer (TTR) and file trailer (FTR).
#include <array>

#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"
#include "platform/AnsiText.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// Each entry starts where the one before it ends. The transmitter ID has no source in the table,
// so its value is handed to layRecord under exactly this name.
constexpr std::array kFileHeader{
    constant("version marker", 1, 13, "***ST1V3.0***"),
    constant("record class", 14, 3, "FHD"),
    computed("transmitter ID", 17, 5),
    fromCell("today yyyyddd", 22, 7, BN206),
    constant("constant 001", 29, 3, "001"),
    constant("blanks", 32, 22, ""),
};

// The entries run without a gap to column 75. The preparer ID is the one value the caller must
// supply; the taxpayer ID and the period end are read from the workbook.
constexpr std::array kReturnHeader{
    constant("version marker", 1, 13, "***ST1V3.0***"),
    constant("record class", 14, 3, "THD"),
    computed("preparer e-file ID", 17, 6),
    constant("return type", 23, 8, "ST1RTN  "),
    constant("constant 00000001", 31, 8, "00000001"),
    fromCell("taxpayer ID", 39, 8, BF206),
    constant("blanks", 47, 5, ""),
    fromCell("period end", 52, 8, BI205),
    constant("blanks", 60, 16, ""),
};

// The ST1 and ST1B counts are fixed at one, so the record describes a single return. The three
// computed counts are zero-filled to 8 characters, 3 becoming 00000003. The version marker is read
// from BI200, whereas the other three tables here hold it as a constant.
constexpr std::array kTransmissionTrailer{
    fromCell("version marker", 1, 13, BI200),
    constant("record class", 14, 3, "TTR"),
    constant("blanks", 17, 14, ""),
    fromCell("sequence number", 31, 8, BI203),
    fromCell("taxpayer ID", 39, 8, BF206),
    constant("blanks", 47, 5, ""),
    fromCell("period end", 52, 8, BI205),
    constant("ST1 records", 60, 8, "00000001"),
    computed("ST2 records", 68, 8, Pad::Zeros),
    constant("ST1B records", 76, 8, "00000001"),
    computed("PST records", 84, 8, Pad::Zeros),
    computed("DBT records", 92, 8, Pad::Zeros),
    constant("blanks", 100, 56, ""),
};

constexpr std::array kFileTrailer{
    constant("version marker", 1, 13, "***ST1V3.0***"),
    constant("record class", 14, 3, "FTR"),
    constant("record name", 17, 8, "EOF     "),
    constant("blanks", 25, 8, ""),
    computed("form number", 33, 5),
    constant("blanks", 38, 21, ""),
    computed("line count", 59, 16, Pad::Zeros),
    constant("blanks", 75, 16, ""),
};

// This checks the number of entries in two of the tables; it does not look at their columns or
// widths.
static_assert(kFileHeader.size() == 6 && kTransmissionTrailer.size() == 13);

}  // namespace

// Both conditions must hold: a positive amount alone does not count under another payment type,
// and the comparison with "Debit" is case-sensitive.
bool debitRecordDue() {
    const Globals& g = gbl();
    return g.gblDebitAmtST1 > 0 && g.gblTypeOfPmt == QLatin1String("Debit");
}

Status WriteST1FileHeader(const book::Workbook& book) {
    // The folder normally exists already; a failure shows when the file cannot be created.
    (void)makeEFileWorkFolder();
    const QString line = layRecord(kFileHeader, &book, {{QStringLiteral("transmitter ID"), gbl().gblETIN}});
    return writeAnsiLines(stEFilePath(), QStringList{line});
}

Status WriteST1ReturnHeader(const book::Workbook& book) {
    return appendRecord(stEFilePath(),
                        layRecord(kReturnHeader, &book, {{QStringLiteral("preparer e-file ID"), gbl().gblEFIN}}));
}

Status WriteST1TransmissionTrailer(const book::Workbook& book) {
    Globals& g = gbl();
    // The flag decides before the counter is looked at, so a count of 5 left from an earlier
    // multi-site return is sent as 0 when the flag is 0.
    const int st2Count = g.gblMultiLocFlag != 0 ? g.gblST2RecordCount : 0;
    const ComputedValues values{
        {QStringLiteral("ST2 records"), QString::number(st2Count)},
        {QStringLiteral("PST records"), QString::number(g.gblPSTRecordCount)},
        {QStringLiteral("DBT records"), QString::number(debitRecordDue() ? 1 : 0)},
    };
    const Status s = appendRecord(stEFilePath(), layRecord(kTransmissionTrailer, &book, values));
    // Cleared after the record has been laid, and also when the append failed, so a second call
    // for the same return would report no PST records.
    g.gblPSTRecordCount = 0;
    return s;
}

Status WriteST1FileTrailer() {
    // The lines are read before the trailer is added, so it does not count itself: with four lines
    // in the file it carries 4, zero-filled to 16 characters. A failed read returns before
    // anything is appended.
    QStringList lines;
    if (Status s = readAnsiLines(stEFilePath(), lines); !s) return s;
    const ComputedValues values{
        {QStringLiteral("form number"), gbl().gblST1FormNo},
        {QStringLiteral("line count"), QString::number(lines.size())},
    };
    // No workbook is needed, because the trailer's table holds constants and computed values and
    // no cell.
    return appendRecord(stEFilePath(), layRecord(kFileTrailer, nullptr, values));
}

// For the table checks of the tests.
std::span<const RecordField> fileHeaderFields() { return kFileHeader; }
std::span<const RecordField> returnHeaderFields() { return kReturnHeader; }
std::span<const RecordField> transmissionTrailerFields() { return kTransmissionTrailer; }
std::span<const RecordField> fileTrailerFields() { return kFileTrailer; }

}  // namespace vesk::efile
