// The ST-2 site records (RTN "ST2     "): each site of a multi-site client is put into slot 1 of the
// ST-2 page on the home workbook as the print puts it, the page's formulas format it, and its record is
// read back from ST2EFileBlock.
#include <array>
#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Recordset.h"
#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "efile/ST1EFile.h"
#include "printing/ST2Page.h"

namespace vesk::efile {

namespace {

using namespace ecells;

constexpr std::array kST2Site{
    constant("version marker", 1, 13, "***ST1V3.0***"),
    constant("record class", 14, 3, "RTN"),
    constant("record name", 17, 8, "ST2     "),
    fromCell("sequence number", 25, 8, AR73, Pad::Zeros),
    computed("form number", 33, 5),
    fromCell("taxpayer ID", 38, 8, AN81),
    constant("blanks", 46, 5, ""),
    computed("period end digits", 51, 8, Pad::Zeros),
    fromCell("taxpayer ID", 59, 8, AN81),
    constant("blanks", 67, 5, ""),
    fromCell("period start", 72, 8, PeriodCells::kStart),
    fromCell("period end", 80, 8, PeriodCells::kEnd),
    fromCell("location code digits", 88, 8, AK75),
    fromCell("site code", 96, 3, AL75),
    constant("zeros", 99, 3, "000"),
    fromCell("address line 1", 102, 30, AK76),
    fromCell("address line 2", 132, 35, AK77),
    fromCell("address line 3", 167, 35, AK78),
    fromCell("address line 4", 202, 20, AK79),
    constant("blanks", 222, 11, ""),
    fromCell("line 4a", 233, 13, AN75, Pad::Zeros),
    fromCell("general merchandise rate", 246, 6, AP75, Pad::Zeros),
    fromCell("line 4b", 252, 13, AR75, Pad::Zeros),
    fromCell("line 5a", 265, 13, AN77, Pad::Zeros),
    fromCell("food rate", 278, 6, AP77, Pad::Zeros),
    fromCell("line 5b", 284, 13, AR77, Pad::Zeros),
    fromCell("line 8a", 297, 13, AN79, Pad::Zeros),
    fromCell("line 8 rate", 310, 6, AP79, Pad::Zeros),
    fromCell("line 8b", 316, 13, AR79, Pad::Zeros),
};

static_assert(kST2Site.size() == 29);  // the record's 30 parts, the constant head "RTN" folded in

}  // namespace

std::span<const RecordField> st2SiteFields() { return kST2Site; }

Status WriteST2SiteRecord(book::Workbook& st2Home) {
    st2Home.recalc();
    // The period end goes in once more as plain digits, as the gateway has always been sent it.
    const double periodEnd = cellNumber(st2Home, PeriodCells::kEnd);
    const ComputedValues values{
        {QStringLiteral("form number"), gbl().gblST1FormNo},
        {QStringLiteral("period end digits"), QString::number(std::llround(std::fabs(periodEnd)))},
    };
    const Status s = appendRecord(stEFilePath(), layRecord(kST2Site, &st2Home, values));
    printing::clearST2Slot(st2Home, 1);
    return s;
}

Status WriteST2SiteRecords(book::Workbook& st2Home, dao::Recordset& sites) {
    Globals& g = gbl();
    g.gblST2RecordCount = 0;
    if (sites.recordCount() == 0) return Status::error(QStringLiteral("ST-2 Client has no sites."));
    for (sites.moveFirst(); !sites.eof(); sites.moveNext()) {
        printing::fillST2Slot(st2Home, 1, sites);  // the slot the e-file block reads
        ++g.gblST2RecordCount;
        putNumber(st2Home, AP73, g.gblST2RecordCount);
        if (Status s = WriteST2SiteRecord(st2Home); !s) return s;
    }
    return Status::ok();
}

}  // namespace vesk::efile
