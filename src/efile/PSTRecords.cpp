// The PST records (RTN "PST     "): one for each PST-2 reseller line that carries prepaid tax, numbered
// by its line, from the main window's workbook (single-site) or the ST-2 home workbook (multi-site).
#include <array>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ReturnTail.h"
#include "efile/ST1EFile.h"

namespace vesk::efile {

namespace {

using namespace ecells;

constexpr int kPSTLines = PST2Block::kLines;

// The record of PST-2 line k, from its e-file texts.
constexpr std::array<RecordField, 22> pstTable(int k) {
    using namespace PST2Block;
    // The columns are the same for each k; what changes is the reseller and fuel cells the texts
    // come from. Period end and taxpayer ID are each laid twice, at 51 and 132 and at 38 and 235.
    // The last field ends at column 302 + 13 - 1 = 314.
    return {
        fromCell("version marker", 1, 13, BI200),
        fromCell("record class", 14, 3, BI201),
        constant("record name", 17, 8, "PST     "),
        computed("sequence number", 25, 8, Pad::Zeros),
        computed("form number", 33, 5),
        fromCell("taxpayer ID", 38, 8, BF206),
        constant("blanks", 46, 5, ""),
        fromCell("period end", 51, 8, PeriodCells::kEnd),
        fromCell("reseller name", 59, 60, formattedCell(k, kResellerName)),
        fromCell("reseller IBT number", 119, 8, formattedCell(k, kResellerIBT)),
        constant("blanks", 127, 5, ""),
        fromCell("period end", 132, 8, PeriodCells::kEnd),
        fromCell("taxpayer name", 140, 60, BF259),
        fromCell("taxpayer address", 200, 35, BF260),
        fromCell("taxpayer ID", 235, 8, BF206),
        constant("blanks", 243, 5, ""),
        computed("taxpayer telephone", 248, 10),
        fromCell("gasohol gallons", 258, 9, formattedCell(k, kGasoholGallons), Pad::Zeros),
        fromCell("prepaid tax on gasohol", 267, 13, formattedCell(k, kGasoholTax), Pad::Zeros),
        fromCell("other motor fuel gallons", 280, 9, formattedCell(k, kOtherGallons), Pad::Zeros),
        fromCell("prepaid tax on other motor fuel", 289, 13, formattedCell(k, kOtherTax), Pad::Zeros),
        fromCell("total prepaid tax", 302, 13, formattedCell(k, kPrepaidTotal), Pad::Zeros),
    };
}

// The lines are listed by hand, so this list must change together with kPSTLines.
constexpr std::array<std::array<RecordField, 22>, kPSTLines> kPST{pstTable(1), pstTable(2), pstTable(3), pstTable(4)};

Status writePSTRecords(const book::Workbook& book) {
    Globals& g = gbl();
    for (int k = 1; k <= kPSTLines; ++k) {
        if (!(cellNumber(book, PST2Block::inputCell(k, PST2Block::kPrepaidTotal)) > 0)) continue;
        const ComputedValues values{
            {QStringLiteral("sequence number"), QString::number(k)},
            {QStringLiteral("form number"), g.gblST1FormNo},
            {QStringLiteral("taxpayer telephone"), taxpayerTelephone(book)},
        };
        // Tables are indexed from 0 and lines from 1. A failed append returns before the count is
        // raised, so the count covers just the records written.
        if (Status s = appendRecord(stEFilePath(), layRecord(kPST[k - 1], &book, values)); !s) return s;
        ++g.gblPSTRecordCount;
    }
    return Status::ok();
}

}  // namespace

// The first line's table can stand for the others, since they share their columns and widths.
std::span<const RecordField> pstFields() { return kPST[0]; }

Status WriteST1PSTRecords(const book::Workbook& mainBook) { return writePSTRecords(mainBook); }

// Runs the same loop as the single-site writer on the home workbook. The count is not cleared
// here: the multi-site command does that just before the call.
Status WriteST2PSTRecords(const book::Workbook& st2Home) { return writePSTRecords(st2Home); }

}  // namespace vesk::efile
