// The file trailer (FTR) of the ST-1 e-file: the last line, with the number of lines before it.
#include <array>

#include "core/Globals.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"
#include "platform/AnsiText.h"

namespace vesk::efile {

namespace {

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

}  // namespace

std::span<const RecordField> fileTrailerFields() { return kFileTrailer; }

Status WriteST1FileTrailer() {
    QStringList lines;
    if (Status s = readAnsiLines(stEFilePath(), lines); !s) return s;
    const ComputedValues values{
        {QStringLiteral("form number"), gbl().gblST1FormNo},
        {QStringLiteral("line count"), QString::number(lines.size())},
    };
    return appendRecord(stEFilePath(), layRecord(kFileTrailer, nullptr, values));
}

}  // namespace vesk::efile
