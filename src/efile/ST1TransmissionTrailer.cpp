// The transmission trailer (TTR) of the ST-1 e-file: the counts of its records by kind.
#include <array>

#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// The entries end at column 155. The entries marked computed are the counts that vary from return
// to return, while the ST1 and ST1B counts are constants.
constexpr std::array kTransmissionTrailer{
    fromCell("version marker", 1, 13, BI200),
    constant("record class", 14, 3, "TTR"),
    constant("blanks", 17, 14, ""),
    fromCell("sequence number", 31, 8, BI203),
    fromCell("taxpayer ID", 39, 8, BF206),
    constant("blanks", 47, 5, ""),
    fromCell("period end", 52, 8, PeriodCells::kEnd),
    constant("ST1 records", 60, 8, "00000001"),
    computed("ST2 records", 68, 8, Pad::Zeros),
    constant("ST1B records", 76, 8, "00000001"),
    computed("PST records", 84, 8, Pad::Zeros),
    computed("DBT records", 92, 8, Pad::Zeros),
    constant("blanks", 100, 56, ""),
};

}  // namespace

std::span<const RecordField> transmissionTrailerFields() { return kTransmissionTrailer; }

// An amount of zero or below, or any payment type other than exactly "Debit", gives false, and the
// trailer then reports no DBT record.
bool debitRecordDue() {
    const Globals& g = gbl();
    return g.gblDebitAmtST1 > 0 && g.gblTypeOfPmt == QLatin1String("Debit");
}

Status WriteST1TransmissionTrailer(const book::Workbook& book) {
    Globals& g = gbl();
    // WriteST2SiteRecords sets this counter anew only when it runs, so without the flag an old
    // count could reach a single-site return.
    const int st2Count = g.gblMultiLocFlag != 0 ? g.gblST2RecordCount : 0;
    const ComputedValues values{
        {QStringLiteral("ST2 records"), QString::number(st2Count)},
        {QStringLiteral("PST records"), QString::number(g.gblPSTRecordCount)},
        {QStringLiteral("DBT records"), QString::number(debitRecordDue() ? 1 : 0)},
    };
    const Status s = appendRecord(stEFilePath(), layRecord(kTransmissionTrailer, &book, values));
    // The values above already hold the count as text, so clearing it here does not alter the
    // record. The next return starts its PST count from zero, whatever the append returned.
    g.gblPSTRecordCount = 0;
    return s;
}

}  // namespace vesk::efile
