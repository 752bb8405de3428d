// The file header (FHD) of the ST-1 e-file: the first line, which starts the file afresh.
#include <array>

#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"
#include "platform/AnsiText.h"
#include "platform/IgnoreFailure.h"

namespace vesk::efile {

namespace {

using namespace ecells;

// The two numbers of an entry are its start column and its width, and the entries must meet
// without a gap: 22 plus 7 leads to 29, and the last 22 blanks end the line at column 53.
constexpr std::array kFileHeader{
    constant("version marker", 1, 13, "***ST1V3.0***"),
    constant("record class", 14, 3, "FHD"),
    computed("transmitter ID", 17, 5),
    fromCell("today yyyyddd", 22, 7, BN206),
    constant("constant 001", 29, 3, "001"),
    constant("blanks", 32, 22, ""),
};

}  // namespace

std::span<const RecordField> fileHeaderFields() { return kFileHeader; }

// Must run before the other records are written: they append to this file, while this call
// replaces what it held.
Status WriteST1FileHeader(const book::Workbook& book) {
    ignoreFailure("the folder normally exists already; a failure shows when the file cannot be created",
                  makeEFileWorkFolder());
    const QString line = layRecord(kFileHeader, &book, {{QStringLiteral("transmitter ID"), gbl().gblETIN}});
    return writeAnsiLines(stEFilePath(), QStringList{line});
}

}  // namespace vesk::efile
