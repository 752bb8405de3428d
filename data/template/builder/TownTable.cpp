// Town table generator. A location's rate in the template is
//   base of its rate code + county rows + town rows + St. Clair MED add-on (row 118),
// and its food rate is the food base of its rate code + the food rows (the positive rows from 93 on, Z = Y).
// So each county gets a general row and, where its food rate exceeds the base, a food row; each town gets the
// rest of its own rate. Rates are kept in thousandths of a percent (6.250 % = 6250) so every sum is exact.
#include "TownTable.h"

#include "clients/RateCode.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace vesk::templatebuild {

namespace {

constexpr int kMedUnits = 500;  // the St. Clair MED add-on of row 118, 0.005

// A half-year, its slot of rows in the table and the rate-period code that ends there.
struct HalfYear {
    const char* start;  // period_start of the rate file
    int firstRow;
    int lastRow;
};

// The half-year row limits the template's HR_FLAG selects (2012.1 ends at row 615, ... 2020.2 at 899); rows 900
// to 902 carry the changes of 2021.1, the current rate period (HR_FLAG 0 and every value not listed), and rows 903
// to 920 the changes of 2021-07-01, which only HR_FLAG 2021.2 adds.
constexpr HalfYear kHalfYears[] = {
    {"2012-01-01", 2, 615},   {"2012-07-01", 616, 632}, {"2013-01-01", 633, 636}, {"2013-07-01", 637, 644},
    {"2014-01-01", 645, 666}, {"2014-07-01", 667, 693}, {"2015-01-01", 694, 701}, {"2015-07-01", 702, 735},
    {"2016-01-01", 736, 748}, {"2016-07-01", 749, 777}, {"2017-01-01", 778, 780}, {"2017-07-01", 781, 812},
    {"2018-01-01", 813, 819}, {"2018-07-01", 820, 852}, {"2019-01-01", 853, 858}, {"2019-07-01", 859, 879},
    {"2020-01-01", 880, 885}, {"2020-07-01", 886, 899}, {"2021-01-01", 900, 902}, {"2021-07-01", 903, 920},
};
constexpr int kHalfYearCount = sizeof(kHalfYears) / sizeof(kHalfYears[0]);
// The half-year after the current rate period: a location first known then gets a change row, not a base row,
// so that the current period keeps the rate its rate code gives.
constexpr int kAfterCurrent = kHalfYearCount - 1;
constexpr int kFirstFoodRow = 93;    // the food sums start here
constexpr int kLastBaseFoodRow = 482;  // and every rate period counts up to here
constexpr int kLastFoodRow = 858;    // the current rate period's food sum stops here

bool reservedRow(int row) { return row == 19 || row == 118 || row == 368; }

// The base rate of a rate-code region (N172:N179), in thousandths of a percent. The DuPage Water District base
// drops to 6.5 % from the period ending June 30, 2016.
int generalBase(const QString& region, int halfYear) {
    if (region == QLatin1String("R")) return 6500;
    if (region == QLatin1String("C") || region == QLatin1String("CH")) return 7000;
    if (region == QLatin1String("CW")) return 7250;
    if (region == QLatin1String("DW")) return halfYear < 9 ? 6750 : 6500;
    return 6250;
}

// The food base (N281:N283 less 1): codes holding "C" 2 %, "O" 1 %, the others 1.25 %.
int foodBase(const QString& region) {
    if (region.contains('C')) return 2000;
    if (region.contains('O')) return 1000;
    return 1250;
}

int units(const QString& percent) {
    // "6.250" -> 6250
    const QStringList p = percent.trimmed().split('.');
    const QString frac = (p.value(1) + QStringLiteral("000")).left(3);
    return p.value(0).toInt() * 1000 + frac.toInt();
}

QString fraction(int u) {
    // 1250 -> "0.0125"
    QString s = QString::number(std::abs(u) / 100000.0, 'f', 5);
    while (s.endsWith('0')) s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    return (u < 0 ? QStringLiteral("-") : QString()) + s;
}

QString percentText(int u) { return QString::number(u / 1000.0, 'f', 3); }

struct Location {
    QString code;
    QString name;
    int gen[kHalfYearCount];
    int food[kHalfYearCount];
    bool known[kHalfYearCount] = {};
};

// One component of the rates: a county's general or food part or a town's; its value per half-year.
struct Component {
    QString key;     // the location code, or the county number for a county row
    QString name;
    bool county = false;
    bool food = false;
    int value[kHalfYearCount] = {};
    bool known[kHalfYearCount] = {};
    QString why[kHalfYearCount];
};

struct Row {
    int row = 0;
    const Component* comp = nullptr;
    int value = 0;
    int halfYear = 0;
    bool change = false;
};

}  // namespace

Status writeTownTable(const QString& halfYearCsv, const QString& outPath) {
    QFile in(halfYearCsv);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return Status::error(QStringLiteral("cannot read ") + halfYearCsv);
    std::map<QString, Location> locations;
    QTextStream ts(&in);
    const QStringList header = ts.readLine().split(',');
    const int iCode = header.indexOf(QStringLiteral("location_code")), iName = header.indexOf(QStringLiteral("name")),
              iStart = header.indexOf(QStringLiteral("period_start")),
              iGen = header.indexOf(QStringLiteral("general_rate_high")),
              iFood = header.indexOf(QStringLiteral("food_rate_high")),
              iOverride = header.indexOf(QStringLiteral("address_override")),
              iDet = header.indexOf(QStringLiteral("determinable"));
    if (iCode < 0 || iName < 0 || iStart < 0 || iGen < 0 || iFood < 0 || iOverride < 0 || iDet < 0)
        return Status::error(halfYearCsv + QStringLiteral(": unexpected columns"));
    while (!ts.atEnd()) {
        const QStringList f = ts.readLine().split(',');
        if (f.size() < header.size()) continue;
        int h = -1;
        for (int i = 0; i < kHalfYearCount; ++i)
            if (f[iStart] == QLatin1String(kHalfYears[i].start)) h = i;
        if (h < 0) continue;  // after 2021-07-01: the table ends with 2021.2
        Location& loc = locations[f[iCode]];
        loc.code = f[iCode];
        loc.name = f[iName].trimmed();
        if (f[iDet] != QLatin1String("Y") || f[iOverride] == QLatin1String("Y") || f[iGen].isEmpty()) continue;
        loc.gen[h] = units(f[iGen]);
        loc.food[h] = units(f[iFood]);
        loc.known[h] = true;
    }

    // County components from each county's unincorporated location (nnn-5000-n).
    std::map<QString, Component> countyGen, countyFood;
    for (const auto& [code, loc] : locations) {
        if (code.mid(4, 4) != QLatin1String("5000")) continue;
        const QString county = code.left(3);
        Component& g = countyGen[county];
        Component& fd = countyFood[county];
        g.key = fd.key = county;
        g.name = fd.name = loc.name;
        g.county = fd.county = true;
        fd.food = true;
        const QString region = clients::rateRegionForLocation(code);
        const int med = clients::stClairMedFlagForLocation(code, 0) * kMedUnits;
        for (int h = 0; h < kHalfYearCount; ++h) {
            if (!loc.known[h]) continue;
            const int foodPart = std::max(0, loc.food[h] - foodBase(region) - med);
            fd.value[h] = foodPart;
            g.value[h] = loc.gen[h] - generalBase(region, h) - med - foodPart;
            g.known[h] = fd.known[h] = true;
            g.why[h] = QStringLiteral("county rate %1 less base %2 (%3)%4 less food row %5")
                           .arg(percentText(loc.gen[h]), percentText(generalBase(region, h)), region,
                                med ? QStringLiteral(" less MED 0.500") : QString(), percentText(foodPart));
            fd.why[h] = QStringLiteral("county food rate %1 less food base %2%3")
                            .arg(percentText(loc.food[h]), percentText(foodBase(region)),
                                 med ? QStringLiteral(" less MED 0.500") : QString());
        }
    }

    // Town components: the location's rate less everything else that applies to it.
    std::vector<Component> towns;
    QStringList foodShort;
    for (const auto& [code, loc] : locations) {
        if (code.mid(4, 4) == QLatin1String("5000")) continue;
        const QString county = code.left(3);
        const auto cg = countyGen.find(county);
        const auto cf = countyFood.find(county);
        if (cg == countyGen.end()) continue;
        Component g, fd;
        g.key = fd.key = code;
        g.name = fd.name = loc.name;
        fd.food = true;
        const QString region = clients::rateRegionForLocation(code);
        const int med = clients::stClairMedFlagForLocation(code, 0) * kMedUnits;
        bool shortNoted = false;
        for (int h = 0; h < kHalfYearCount; ++h) {
            if (!loc.known[h] || !cg->second.known[h]) continue;
            const int countyFoodPart = cf->second.value[h];
            int foodPart = loc.food[h] - foodBase(region) - med - countyFoodPart;
            if (foodPart < 0) {
                // The food rows only add (Z counts a row when it is positive): a food rate below the base of
                // the location's rate code cannot be carried.
                if (!shortNoted) foodShort << code + QLatin1Char(' ') + loc.name;
                shortNoted = true;
                foodPart = 0;
            }
            fd.value[h] = foodPart;
            g.value[h] = loc.gen[h] - generalBase(region, h) - med - cg->second.value[h] - countyFoodPart - foodPart;
            g.known[h] = fd.known[h] = true;
            g.why[h] = QStringLiteral("rate %1 less base %2 (%3)%4 less county %5 less food rows %6")
                           .arg(percentText(loc.gen[h]), percentText(generalBase(region, h)), region,
                                med ? QStringLiteral(" less MED 0.500") : QString(),
                                percentText(cg->second.value[h]), percentText(countyFoodPart + foodPart));
            fd.why[h] = QStringLiteral("food rate %1 less food base %2%3 less county food %4")
                            .arg(percentText(loc.food[h]), percentText(foodBase(region)),
                                 med ? QStringLiteral(" less MED 0.500") : QString(), percentText(countyFoodPart));
        }
        towns.push_back(g);
        towns.push_back(fd);
    }

    // Rows: the first known value of a component in the base rows, each later change in its half-year's slot.
    std::vector<const Component*> comps;
    for (const auto& [k, c] : countyGen) comps.push_back(&c);
    for (const auto& [k, c] : countyFood) comps.push_back(&c);
    for (const Component& c : towns) comps.push_back(&c);
    std::vector<Row> rows;
    int nextGen = 2, nextFood = kFirstFoodRow;
    int nextSlot[kHalfYearCount];
    for (int h = 0; h < kHalfYearCount; ++h) nextSlot[h] = kHalfYears[h].firstRow;
    std::map<int, bool> used;
    auto take = [&](int& next, int last) -> int {
        while (next <= last && (reservedRow(next) || used.count(next))) ++next;
        if (next > last) return 0;
        used[next] = true;
        return next++;
    };
    QStringList problems;
    // Food rows first, so that they take the rows the food sums count.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Component* c : comps) {
            if (c->food != (pass == 0)) continue;
            int prev = 0;
            bool started = false;
            for (int h = 0; h < kHalfYearCount; ++h) {
                if (!c->known[h]) continue;
                const int delta = c->value[h] - prev;
                if (!started && h < kAfterCurrent) {
                    started = true;
                    prev = c->value[h];
                    if (c->value[h] == 0) continue;
                    const int r = c->food ? take(nextFood, kLastBaseFoodRow) : take(nextGen, kHalfYears[0].lastRow);
                    if (r == 0) return Status::error(QStringLiteral("town table: base rows full"));
                    rows.push_back({r, c, c->value[h], h, false});
                    continue;
                }
                started = true;
                if (delta == 0) continue;
                prev = c->value[h];
                if (c->food && delta < 0) {
                    problems << QStringLiteral("%1 %2: food rate falls in %3, not carried")
                                    .arg(c->key, c->name, QLatin1String(kHalfYears[h].start));
                    continue;
                }
                const int r = take(nextSlot[h], kHalfYears[h].lastRow);
                if (r == 0) return Status::error(QStringLiteral("town table: no room for the changes of ") +
                                                 QLatin1String(kHalfYears[h].start));
                if (c->food && r > kLastFoodRow)
                    problems << QStringLiteral("%1 %2: food change in row %3, past the current food sum")
                                    .arg(c->key, c->name).arg(r);
                rows.push_back({r, c, delta, h, true});
            }
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.row < b.row; });

    QByteArray out;
    QTextStream os(&out);
    os << "# Home-rule town table W2:Z920 (generated by vts_template_build towns from\n"
          "# data/template/rates/il_location_rates_halfyear_2012-2021.csv; do not edit by hand).\n"
          "# Every Y value below is DERIVED from the state's combined rates, as its comment says: a county row holds\n"
          "# the county's unincorporated rate less the base of its rate code (and the MED add-on and its food row);\n"
          "# a town row holds the location's rate less the base of its own rate code, its county rows and MED.\n"
          "# Food rows (Z = Y) hold the food rate above the food base. A location first known after 2012.1 has its\n"
          "# first known rate in the base rows (an estimate for the earlier periods). Locations without a\n"
          "# location-wide rate (address override, unknown) have no row. The table's current period is 2021.1;\n"
          "# rows 903 to 920 hold the changes from 2021-07-01, which HR_FLAG 2021.2 adds (a location first known\n"
          "# then has its rate there only).\n";
    for (const QString& p : foodShort)
        os << "# food rate below its rate code's food base, not carried: " << p << '\n';
    for (const QString& p : problems) os << "# " << p << '\n';
    os << "Y19 = 0\nY368 = 0\n";
    os << "# Row 118: the St. Clair MED add-on, with the MED flag I61.\n"
          "W118 = \"ST CLAIR MED\"\nY118 = =IF($I$61=1,0.005,0)\nZ118 = =IF(Y118>0,Y118,0)\n";
    for (const Row& r : rows) {
        const Component& c = *r.comp;
        const QString n = QString::number(r.row);
        os << "# " << (r.change ? QStringLiteral("change from ") + QLatin1String(kHalfYears[r.halfYear].start)
                                : QStringLiteral("from ") + QLatin1String(kHalfYears[r.halfYear].start))
           << ": " << c.why[r.halfYear] << '\n';
        QString label = c.name + (c.food ? QStringLiteral(" FOOD") : QString());
        if (r.change) label += QLatin1Char(' ') + QString::fromLatin1(kHalfYears[r.halfYear].start).left(7);
        os << 'W' << n << " = \"" << label << "\"\n";
        if (c.county) {
            os << 'X' << n << " = =LEFT($G$1,3)\n";
            os << 'Y' << n << " = =IF(ISERROR(FIND(\"" << c.key << "\",X" << n << ",1)),0," << fraction(r.value)
               << ")\n";
        } else {
            os << 'Y' << n << " = =IF(ISERROR(FIND(\"" << c.key << "\",$G$1,1)),0," << fraction(r.value) << ")\n";
        }
        if (c.food) os << 'Z' << n << " = =IF(Y" << n << ">0,Y" << n << ",0)\n";
    }
    os.flush();
    QSaveFile f(outPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        return Status::error(QStringLiteral("cannot write ") + outPath);
    return Status::ok();
}

}  // namespace vesk::templatebuild
