// The transmission header (THD) of the ST-1 e-file.
#include <array>

#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// Columns follow on from each other up to 75, so a changed width moves every later start. The
// entry named "preparer e-file ID" takes its value from the caller by that name.
constexpr std::array kReturnHeader{
    constant("version marker", 1, 13, "***ST1V3.0***"),
    constant("record class", 14, 3, "THD"),
    computed("preparer e-file ID", 17, 6),
    constant("return type", 23, 8, "ST1RTN  "),
    constant("constant 00000001", 31, 8, "00000001"),
    fromCell("taxpayer ID", 39, 8, BF206),
    constant("blanks", 47, 5, ""),
    fromCell("period end", 52, 8, PeriodCells::kEnd),
    constant("blanks", 60, 16, ""),
};

}  // namespace

std::span<const RecordField> returnHeaderFields() { return kReturnHeader; }

// Appends to the file that WriteST1FileHeader started, so it comes after that call and before the
// trailers.
Status WriteST1ReturnHeader(const book::Workbook& book) {
    return appendRecord(stEFilePath(),
                        layRecord(kReturnHeader, &book, {{QStringLiteral("preparer e-file ID"), gbl().gblEFIN}}));
}

}  // namespace vesk::efile
