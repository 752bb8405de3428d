// The ST7 site records of the ST-4 e-file (RTN "ST7     "): a multi-site client with two or more ST-4
// sites reports each site's MPEA figures in a record of its own, after the ST-4 return record.
#include <array>
#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "core/SmallRoutines.h"
#include "dao/Recordset.h"
#include "efile/CompanionEFiles.h"
#include "efile/EFileCells.h"
#include "efile/RecordTables.h"

namespace vesk::efile {

namespace {

using namespace ecells;

constexpr std::array kST7Site{
    constant("version marker", 1, 13, "***ST4V1.0***"),
    constant("record class", 14, 3, "RTN"),
    constant("record name", 17, 8, "ST7     "),
    computed("sequence number", 25, 8, Pad::Zeros),
    constant("form number", 33, 5, "00028"),
    fromCell("taxpayer ID", 38, 8, AN81),
    constant("blanks", 46, 5, ""),
    computed("period end digits", 51, 8, Pad::Zeros),
    fromCell("taxpayer ID", 59, 8, AN81),
    constant("blanks", 67, 5, ""),
    fromCell("period start", 72, 8, PeriodCells::kStart),
    fromCell("period end", 80, 8, PeriodCells::kEnd),
    computed("location code", 88, 8),
    computed("site code", 96, 3),
    computed("address line 1", 99, 30),
    computed("address line 2", 129, 35),
    computed("address line 3", 164, 35),
    computed("address line 4", 199, 20),
    constant("blanks", 219, 2, ""),
    constant("blanks", 221, 9, ""),
    computed("taxable MPEA receipts", 230, 13, Pad::Zeros),
    constant("MPEA tax rate", 243, 6, "001000"),
    computed("deductions", 249, 13, Pad::Zeros),
};

// A site amount as the record carries it: whole dollars and "00", zero-filled to 13 characters; a
// negative amount keeps its sign after the zeros (the checks before e-filing refuse one).
QString siteAmountText(double dollars) {
    const long long whole = std::llrint(dollars);  // a half to the even neighbour
    return fitField(QString::number(whole) + QStringLiteral("00"), 13, Pad::Zeros);
}

double siteAmount(const dao::Recordset& site, const char* field) {
    return NzValue(site.value(QString::fromLatin1(field)), 0).toDouble();
}

QString siteText(const dao::Recordset& site, const char* field) {
    return NzValue(site.value(QString::fromLatin1(field)), QString()).toString();
}

}  // namespace

std::span<const RecordField> st7SiteFields() { return kST7Site; }

Status WriteST4SiteRecords(book::Workbook& st2Home, dao::Recordset& st4Sites) {
    Globals& g = gbl();
    g.gblST7Counter = 0;
    const QString path = companionEFilePath(CompanionForm::ST4);
    for (st4Sites.moveFirst(); !st4Sites.eof(); st4Sites.moveNext()) {
        // LocCode holds the location code as nnn-nnnn-n and, after a blank, the three-digit site code.
        const QString locCode = siteText(st4Sites, "LocCode");
        const double line1 = siteAmount(st4Sites, "ST4_1");
        const double line2 = siteAmount(st4Sites, "ST4_2");
        ++g.gblST7Counter;
        st2Home.recalc();
        const double periodEnd = cellNumber(st2Home, PeriodCells::kEnd);
        const ComputedValues values{
            {QStringLiteral("sequence number"), QString::number(g.gblST7Counter)},
            {QStringLiteral("period end digits"), QString::number(std::llround(std::fabs(periodEnd)))},
            {QStringLiteral("location code"), locCode.mid(0, 3) + locCode.mid(4, 4) + locCode.mid(9, 1)},
            {QStringLiteral("site code"), locCode.mid(11, 3)},
            {QStringLiteral("address line 1"), siteText(st4Sites, "Addr1")},
            {QStringLiteral("address line 2"), siteText(st4Sites, "Addr2")},
            {QStringLiteral("address line 3"), siteText(st4Sites, "Addr3")},
            {QStringLiteral("address line 4"), siteText(st4Sites, "Addr4")},
            {QStringLiteral("taxable MPEA receipts"), siteAmountText(line1 - line2)},
            {QStringLiteral("deductions"), siteAmountText(line2)},
        };
        if (Status s = appendRecord(path, layRecord(kST7Site, &st2Home, values)); !s) return s;
    }
    return Status::ok();
}

}  // namespace vesk::efile
