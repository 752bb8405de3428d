// The per-site figures of table ST2Sites and where they meet the return workbook: the cells of a
// site's form images that a site save reads, and the worksheet cells of the consolidated return that
// receive the sums over all sites.
#pragma once

#include <QStringList>
#include <span>

#include "worksheet/ReturnCells.h"

namespace vesk::multisite {

// The 67 amount fields of a site, in the order of the form: front lines, Schedule A, Schedule B,
// companion returns. Clearing all site amounts sets exactly these to 0.
const QStringList& siteAmountFields();

// One field of a site save: the displayed text of `cell` of the site's workbook, or the fixed text
// `fixed` where the form has no cell (Schedule A lines 22 and 23). `amount` false for the rate texts
// and the home-rule flag, which are stored as they show.
struct SavedField {
    const char* field;
    const char* cell;  // A1 name, null for a fixed text
    const char* line;  // the form line, for the user
    bool amount = true;
};
// The 70 fields a site save writes, in order.
std::span<const SavedField> savedSiteFields();

// One sum of the consolidation: SumOf<field> into `cell` of the consolidated return.
struct SumCell {
    const char* field;
    Cell cell;
};
// The sums put before the gasohol gallons formula (up to line a18) and after it, in order.
std::span<const SumCell> sumCellsThroughA18();
std::span<const SumCell> sumCellsFromA19();

}  // namespace vesk::multisite
