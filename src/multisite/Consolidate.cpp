// The consolidation of a multi-site client's sites into its ST-1 and the first ST-2 page.
#include "multisite/Consolidate.h"

#include <cmath>
#include <limits>
#include <memory>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "multisite/SiteFields.h"
#include "printing/ST2Page.h"
#include "schedules/ScheduleFrame.h"
#include "platform/IgnoreFailure.h"

namespace vesk::multisite {
namespace {

constexpr Cell kB27{27, 2};   // line a19 gasohol gallons
constexpr Cell kB26{26, 2};   // line a18 gasoline gallons
constexpr Cell kB28{28, 2};   // line a20 diesel gallons
constexpr Cell kD41{41, 4};   // taxable MPEA receipts
constexpr Cell kN31{31, 14};  // ST-14 marker
constexpr Cell kD46{46, 4};   // net MPEA due
constexpr Cell kD50{50, 4};   // MPEA excess collected
constexpr Cell kS40{40, 19};  // ST-14 amount due

// The cells the sums replace, locked so that they are not typed over in the home window.
constexpr book::RangeRef kSummedLines{9, 4, 34, 4};  // D9:D34
// F26 and H26 lie outside the column D block, so each is a one-cell range (first row, first
// column, last row, last column) that joins the selection separately.
constexpr book::RangeRef kF26 = {26, 6, 26, 6};
constexpr book::RangeRef kH26 = {26, 8, 26, 8};

// Sum gives Null when no row has a value in the field, and that counts as 0 here. The field has to
// be one that siteSumsQuery selects, since the column is looked up by its SumOf alias.
double sumOf(const dao::Recordset& sums, const char* field) {
    return NzValue(sums.value(QStringLiteral("SumOf") + QString::fromLatin1(field)), 0).toDouble();
}

// Writes in table order, so where two entries name one cell the later sum replaces the earlier one
// and nothing is added up.
void putSums(book::Workbook& home, const dao::Recordset& sums, std::span<const SumCell> table) {
    for (const SumCell& s : table) putNumber(home, s.cell, sumOf(sums, s.field));
}

void beforeFirst(dao::Recordset& rs) {
    ignoreFailure<dao::DaoError>("an empty recordset has no row to stand before", [&] {
        rs.moveFirst();
        rs.movePrevious();
    });
}

}  // namespace

// Only the client name is a bound parameter; the column names come from the tables compiled into
// the program. The inner join yields no row for a client without sites, which the caller has to
// test for.
QString siteSumsQuery() {
    QStringList sums;
    for (const QString& field : siteAmountFields())
        sums << QStringLiteral("Sum(ST2Sites.%1) AS SumOf%1").arg(field);
    for (const char* flag : {"ST4Flag", "ST14Default", "ST8Default"})
        sums << QStringLiteral("Sum(ST2Sites.%1) AS SumOf%1").arg(QString::fromLatin1(flag));
    return QStringLiteral("SELECT Client.ClientName, ") + sums.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM Client INNER JOIN ST2Sites ON Client.ClientName = ST2Sites.ClientName"
                          " WHERE Client.ClientName = ? GROUP BY Client.ClientName");
}

void FillFirstST2Page(book::Workbook& home, dao::Recordset& sites) {
    ignoreFailure<dao::DaoError>("no site: the page keeps what it shows", [&] {
        sites.moveFirst();
        // Stops at the page's last slot or the last site, whichever comes first. With three sites,
        // slots 1 to 3 are filled and the later ones are not touched.
        for (int slot = 1; slot <= printing::kST2SitesPerPage && !sites.eof(); ++slot) {
            printing::fillST2Slot(home, slot, sites);
            sites.moveNext();
        }
    });
    beforeFirst(sites);
}

Status ConsolidateSitesToST1(book::Workbook& home, dao::Database& db, dao::Recordset* sites) {
    home.setSelection(kSummedLines);
    home.addSelection(kF26);
    home.addSelection(kH26);
    // Protection applies to the selection, so all three ranges must be selected before this call
    // and the active cell moved only after it.
    home.setSelectionProtection(true, true);
    home.setActiveCell(TotReceipts.row, TotReceipts.col);

    // Besides ending the work for a client without sites, this test lets the dereference of
    // `sites` near the end rely on a non-null pointer.
    if (!sites || (sites->bof() && sites->eof())) return Status::ok();

    std::unique_ptr<dao::Recordset> sums;
    // The query runs before the first figure is written, so a database error returns while the
    // return still shows its former figures.
    try {
        sums = db.openDynaset(siteSumsQuery(), {gbl().gblClientName});
        if (sums->bof() && sums->eof()) return Status::ok();
        sums->moveFirst();
    } catch (const dao::DaoError& e) {
        return Status::error(e.description());
    }

    Globals& g = gbl();
    const double receipts = std::nearbyint(sumOf(*sums, "ST1_1"));
    // The cast is defined only for values that fit 32 bits; a larger total, such as 2147483648,
    // leaves the global as it was.
    if (receipts >= std::numeric_limits<std::int32_t>::min() && receipts <= std::numeric_limits<std::int32_t>::max())
        g.gblST2TotReceipts = std::int32_t(receipts);

    // About ninety puts: the template computes once, after the last.
    const bool autoRecalc = home.autoRecalc();
    home.setAutoRecalc(false);
    putSums(home, *sums, sumCellsThroughA18());
    // B27 gets no sum: its gallons are derived from the amount that the next group puts in D27. If
    // D27 were 500 and T303 0.25, it would show 2000.
    home.setFormula(kB27.row, kB27.col, QStringLiteral("IF($D$27=0,\"Gasohol\",ROUND($D$27/$T$303,0))"));
    putSums(home, *sums, sumCellsFromA19());
    // A fuel line without an amount shows its name in the gallons cell, as the template's own formulas do.
    if (sumOf(*sums, "ST1_a18b") == 0) putText(home, kB26, QStringLiteral("Gasoline"));
    // Must follow the sums, because the a20a sum has just been written to this same cell.
    if (sumOf(*sums, "ST1_a20b") == 0) putText(home, kB28, QStringLiteral("Diesl & 90-99 Petro"));

    // With flags of 0 or 1 the sum is the number of sites that file the form: flags 1, 0, 1 give
    // 2.
    const double st4Sites = sumOf(*sums, "ST4Flag");
    if (st4Sites > 0) {
        home.setFormula(kD41.row, kD41.col, QStringLiteral("D39-D40"));
        putEntry(home, MpeaCells::Marker, QStringLiteral("1"));
        figureMpeaByIteration(home);
        schedules::AddAttachedSchedule(home, QStringLiteral("ST-4"));
        g.gblST4Flag = 1;
    } else {
        g.gblST4Flag = 0;
    }
    g.gblST4SiteCount = std::int32_t(std::nearbyint(st4Sites));
    // Both conditions are needed: two ST-4 sites give "yes" when e-filing and "no" for any other
    // filing type, and a single site gives "no".
    g.gblST4MultiSite = g.gblST4SiteCount > 1 && g.gblFilingType == QLatin1String("eFile") ? QStringLiteral("yes")
                                                                                          : QStringLiteral("no");
    if (sumOf(*sums, "ST14Default") > 0) {
        g.gblST14Default = 1;
        putNumber(home, kN31, 1);
        schedules::AddAttachedSchedule(home, QStringLiteral("ST-14"));
    } else {
        g.gblST14Default = 0;
    }
    if (sumOf(*sums, "ST8Default") > 0) {
        g.gblST8Default = 1;
        putNumber(home, ScheduleFlagCells::ST8Default, 1);
        schedules::AddAttachedSchedule(home, QStringLiteral("ST-8"));
    } else {
        g.gblST8Default = 0;
    }

    // Automatic calculation is still off, so without this call D46, D50 and S40 would be read
    // before they reflect the new sums.
    home.recalc();
    // The year-to-date row carries the companion returns' tax as a plain figure.
    putNumber(home, YtdSummaryRow::kCompanionTax, cellNumber(home, kD46) + cellNumber(home, kD50) + cellNumber(home, kS40));
    g.gblMultiLocFlag = 2;
    putNumber(home, MultiLocFlagCell, 2);
    FillFirstST2Page(home, *sites);
    home.setAutoRecalc(autoRecalc);
    // Brings formulas up to date with what was written since the first calculation: the companion
    // tax, the multi-site flag and the ST-2 page.
    home.recalc();
    return Status::ok();
}

}  // namespace vesk::multisite
