// The template's rates: the twelve rate codes against the rate cells, and the general merchandise and food rates
// against the state's 2021 rate of every location that has one, with the rate code its pick derives.
#include "support/TemplateSheet.h"

#include "clients/RateCode.h"

#include <QFile>
#include <optional>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QStringList>

namespace vesk::test {

namespace {

struct CodeCase {
    const char* code;
    double base;       // N180 without home rule
    double food;       // N284
    double gasLocal;   // N311
    double dieselLocal;  // O311
    double gasoholDiv;   // P311
    const char* method;  // N63
};

// Rate code, basic rate, food multiplier, local per-gallon taxes and gasohol divisor, method.
const CodeCase kCodes[] = {
    {"XRDR.X", 0.065, 1.0125, 0, 0, 1.052, "D"},     {"XRTR.X", 0.065, 1.0125, 0, 0, 1.052, "T"},
    {"XRDC.X", 0.07, 1.02, 0.06, 0.06, 1.056, "D"},   {"XRTC.X", 0.07, 1.02, 0.06, 0.06, 1.056, "T"},
    {"XRDCH.X", 0.07, 1.02, 0.11, 0.11, 1.056, "D"},  {"XRTCH.X", 0.07, 1.02, 0.11, 0.11, 1.056, "T"},
    {"XRDCW.X", 0.0725, 1.02, 0.06, 0, 1.058, "D"},   {"XRTCW.X", 0.0725, 1.02, 0.06, 0, 1.058, "T"},
    {"XRDDW.X", 0.065, 1.0125, 0, 0, 1.052, "D"},     {"XRTDW.X", 0.065, 1.0125, 0, 0, 1.052, "T"},
    {"XRDO.X", 0.0625, 1.01, 0, 0, 1.05, "D"},        {"XRTO.X", 0.0625, 1.01, 0, 0, 1.05, "T"},
};

using RateCodes = TemplateSheet;

TEST_F(RateCodes, EachCodeSelectsItsRates) {
    for (const CodeCase& c : kCodes) {
        SCOPED_TRACE(c.code);
        text("I62", QString::fromLatin1(c.code));
        wb.recalc();
        EXPECT_NEAR(value("N180"), c.base, 1e-12);
        EXPECT_NEAR(value("E8"), c.base, 1e-12);
        EXPECT_NEAR(value("N284"), c.food, 1e-12);
        EXPECT_NEAR(value("N311"), c.gasLocal, 1e-12);
        EXPECT_NEAR(value("O311"), c.dieselLocal, 1e-12);
        EXPECT_NEAR(value("P311"), c.gasoholDiv, 1e-12);
        EXPECT_EQ(shown("N63"), QString::fromLatin1(c.method));
    }
}

TEST_F(RateCodes, DuPageWaterDistrictRateDependsOnThePeriodEnd) {
    text("I62", "XRDDW.X");
    text("BI205", "20160531");
    EXPECT_NEAR(value("E8"), 0.0675, 1e-12);
    text("BI205", "20160630");
    EXPECT_NEAR(value("E8"), 0.065, 1e-12);
}

TEST_F(RateCodes, UnknownCodeHasNoBaseRate) {
    text("I62", "XXX");
    EXPECT_EQ(value("N180"), 0);
    EXPECT_NEAR(value("N284"), 1.0125, 1e-12);
}

// A handful of locations and half-years pinned by hand from the state's published rates (general merchandise,
// percent, home rule included), with the rate code the location rules give: a wrong rate in the town table, or in
// the file it is built from, fails here whatever that file says.
TEST_F(RateCodes, PinnedLocationsAndHalfYearsGetThePublishedRate) {
    struct Pinned {
        const char* loc;
        const char* code;
        int med;
        double hrFlag;          // X930 as the period sets it (0: the template's own rate period 2021.1)
        const char* periodEnd;  // BI205
        double general;
    };
    const Pinned pinned[] = {
        {"016-0001-1", "XRDCH.X", 0, 0, "20210331", 10.25},      // Chicago
        {"016-0001-1", "XRTCH.X", 0, 2021.2, "20210930", 10.25},
        {"016-0001-1", "XRDCH.X", 0, 2015.2, "20150930", 9.25},  // before Cook county's rise of 2016
        {"016-0018-4", "XRDC.X", 0, 0, "20210331", 10.25},       // Evanston
        {"016-0049-4", "XRDC.X", 0, 0, "20210331", 9.75},        // Oak Lawn
        {"016-0049-4", "XRDC.X", 0, 2021.2, "20210930", 10.25},  // Oak Lawn from July 1, 2021
        {"099-0064-0", "XRDR.X", 0, 0, "20210331", 7.75},        // Naperville, Will county part
        {"045-0002-4", "XRDR.X", 0, 0, "20210331", 8.25},        // Aurora, Kane county part
        {"010-0005-5", "XRDO.X", 0, 0, "20210331", 9.00},        // Champaign
        {"082-0001-7", "XRDR.X", 1, 0, "20210331", 7.35},        // Belleville, a MED site
        {"082-0001-7", "XRDR.X", 0, 0, "20210331", 6.85},        // Belleville outside the MED district
    };
    for (const Pinned& p : pinned) {
        SCOPED_TRACE(std::string(p.loc) + ' ' + p.code + " MED " + std::to_string(p.med) + ' ' + p.periodEnd);
        location(QString::fromLatin1(p.loc), QString::fromLatin1(p.code), p.med);
        number("X930", p.hrFlag);
        text("BI205", QString::fromLatin1(p.periodEnd));
        wb.recalc();
        EXPECT_NEAR(shown("E8").toDouble() * 100, p.general, 1e-9);
    }
}

// The state's 2021 rates, from the copy kept beside the template's sources.
struct StateRate {
    QString loc;
    QString name;
    double general;  // percent
    double food;
    std::optional<double> julyGeneral;  // from July 1, 2021, where the rate changed then
};

QList<StateRate> stateRates2021() {
    QFile f(QStringLiteral(VESK_SOURCE_DIR "/data/template/rates/il_location_rates_2021_derived.csv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList header = QString::fromUtf8(f.readLine()).trimmed().split(',');
    const int iLoc = header.indexOf("location_code"), iName = header.indexOf("name"),
              iGen = header.indexOf("general_rate_high"), iFood = header.indexOf("food_rate_high"),
              iStatus = header.indexOf("status"), iJuly = header.indexOf("rate_2021h2_general");
    QList<StateRate> out;
    while (!f.atEnd()) {
        const QStringList r = QString::fromUtf8(f.readLine()).trimmed().split(',');
        if (r.size() <= iStatus) continue;
        const bool ok = r[iStatus] == "OK";
        if (!ok && r[iJuly].isEmpty()) continue;
        out.append({r[iLoc], r[iName], ok ? r[iGen].toDouble() : -1, ok ? r[iFood].toDouble() : -1,
                    r[iJuly].isEmpty() ? std::nullopt : std::optional<double>(r[iJuly].toDouble())});
    }
    return out;
}

// Locations whose food rate lies below the food base of their rate code (the RTA/MED base 1.25 % outside the
// Metro-East district, the Chicago base 2 % in DuPage): the food rows only add, so these keep the base.
const QSet<QString> kFoodBelowBase = {"022-0068-6", "060-0002-9", "060-0017-7", "060-0019-3", "060-0024-1",
                                      "060-0030-4", "060-0049-5", "082-0007-6", "082-0009-2", "082-0011-4",
                                      "082-0017-3", "082-0030-0", "082-0083-1"};

// The first five decimals of a rate given in percent: 1.75 -> "01750", 10.25 -> "10250".
QString rateDigits(double percent) {
    return QStringLiteral("%1").arg(qRound(percent * 1000), 5, 10, QLatin1Char('0'));
}

TEST_F(RateCodes, EveryLocationGetsTheStateRate) {
    const QList<StateRate> rates = stateRates2021();
    ASSERT_GT(rates.size(), 1300);
    wb.setAutoRecalc(false);
    int checked = 0;
    for (const StateRate& r : rates) {
        if (r.general < 0) continue;  // known from July 1 only
        SCOPED_TRACE((r.loc + ' ' + r.name).toStdString());
        const QString code = clients::rateCodeForLocation(r.loc, 'D');
        location(r.loc, code, clients::stClairMedFlagForLocation(r.loc, 0));
        wb.recalc();
        // The rate chooser reads E8's text as a number and shows it times 100.
        EXPECT_NEAR(shown("E8").toDouble() * 100, r.general, 1e-9) << code.toStdString();
        // The rate texts of the printed ST-1 (four decimals) and of its e-file record ("0" and five decimals).
        const QString general = rateDigits(r.general);
        EXPECT_EQ(shown("BH24"), general.left(4));
        EXPECT_EQ(shown("BH224"), '0' + general);
        if (!kFoodBelowBase.contains(r.loc)) {
            EXPECT_NEAR((value("N284") - 1) * 100, r.food, 1e-9);
            const QString food = rateDigits(r.food);
            EXPECT_EQ(shown("BH26"), food.left(4));
            EXPECT_EQ(shown("BH226"), '0' + food);
        }
        ++checked;
    }
    EXPECT_EQ(checked, rates.size() - 1);  // all but Downs
}

// A return of the second half of 2021 (HR_FLAG 2021.2, as every period ending from July 1, 2021 sets it) computes
// with the rate in force then: the July rate where it changed on July 1 (Oak Lawn 9.75 % -> 10.25 %, Herscher
// 6.25 % -> 7.25 %, and Downs, whose January rate is not known), the January rate everywhere else.
TEST_F(RateCodes, SecondHalfOf2021TakesTheRatesChangedOnJulyFirst) {
    const QList<StateRate> rates = stateRates2021();
    wb.setAutoRecalc(false);
    int changed = 0;
    for (const StateRate& r : rates) {
        SCOPED_TRACE((r.loc + ' ' + r.name).toStdString());
        location(r.loc, clients::rateCodeForLocation(r.loc, 'D'), clients::stClairMedFlagForLocation(r.loc, 0));
        number("X930", 2021.2);
        text("BI205", "20210930");
        wb.recalc();
        EXPECT_NEAR(value("E8") * 100, r.julyGeneral.value_or(r.general), 1e-9);
        if (r.julyGeneral) {
            ++changed;
            EXPECT_EQ(shown("BH24"), rateDigits(*r.julyGeneral).left(4));
            EXPECT_EQ(shown("BH224"), '0' + rateDigits(*r.julyGeneral));
            if (r.general >= 0) {  // the first half of the year keeps the January rate
                number("X930", 0);
                text("BI205", "20210331");
                wb.recalc();
                EXPECT_NEAR(value("E8") * 100, r.general, 1e-9);
            }
        }
    }
    EXPECT_EQ(changed, 9);
}

TEST_F(RateCodes, EarlierRatePeriodsGiveTheRatesOfTheirHalfYear) {
    // Every eighth location known since 2012, at every half-year from 2012.1 to 2020.2, with HR_FLAG and the
    // period end set as the period window sets them.
    QFile f(QStringLiteral(VESK_SOURCE_DIR "/data/template/rates/il_location_rates_halfyear_2012-2021.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList header = QString::fromUtf8(f.readLine()).trimmed().split(',');
    const int iLoc = header.indexOf("location_code"), iStart = header.indexOf("period_start"),
              iGen = header.indexOf("general_rate_high"), iFood = header.indexOf("food_rate_high"),
              iOverride = header.indexOf("address_override"), iDet = header.indexOf("determinable");
    QMap<QString, QMap<QString, QPair<double, double>>> known;
    while (!f.atEnd()) {
        const QStringList r = QString::fromUtf8(f.readLine()).trimmed().split(',');
        if (r.size() <= iDet || r[iDet] != "Y" || r[iOverride] == "Y" || r[iGen].isEmpty()) continue;
        known[r[iLoc]][r[iStart]] = {r[iGen].toDouble(), r[iFood].toDouble()};
    }
    wb.setAutoRecalc(false);
    int index = 0, checked = 0;
    for (auto loc = known.cbegin(); loc != known.cend(); ++loc) {
        if (!loc->contains("2012-01-01") || index++ % 8 != 0) continue;
        location(loc.key(), clients::rateCodeForLocation(loc.key(), 'D'),
                 clients::stClairMedFlagForLocation(loc.key(), 0));
        for (auto h = loc->cbegin(); h != loc->cend(); ++h) {
            if (h.key() >= "2021-01-01") continue;
            const bool first = h.key().mid(5, 2) == "01";
            number("X930", h.key().left(4).toInt() + (first ? 0.1 : 0.2));
            text("BI205", h.key().left(4) + (first ? "0331" : "0930"));
            wb.recalc();
            SCOPED_TRACE((loc.key() + ' ' + h.key()).toStdString());
            EXPECT_NEAR(value("E8") * 100, h->first, 1e-9);
            if (!kFoodBelowBase.contains(loc.key())) {
                EXPECT_NEAR((value("N284") - 1) * 100, h->second, 1e-9);
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 2000);
}

TEST_F(RateCodes, HomeRuleFlagSelectsTheRatePeriod) {
    // Cook county's own rate rose by one percent in 2016: Chicago was 9.25 % in 2015 and 10.25 % since.
    location("016-0001-1", "XRDCH.X");
    number("X930", 2015.2);
    EXPECT_NEAR(value("E8"), 0.0925, 1e-12);
    number("X930", 2016.1);
    EXPECT_NEAR(value("E8"), 0.1025, 1e-12);
    number("X930", 0);
    EXPECT_NEAR(value("E8"), 0.1025, 1e-12);
    // The business district rate (percent) adds to the home-rule rate.
    entry("N468", "1");
    EXPECT_NEAR(value("E8"), 0.1125, 1e-12);
}

TEST_F(RateCodes, StClairMedAddOn) {
    location("082-5000-9", "XRDR.X", 1);
    EXPECT_NEAR(value("E8"), 0.0735, 1e-12);
    EXPECT_NEAR(value("N284"), 1.0175, 1e-12);
    entry("I61", "0");
    EXPECT_NEAR(value("E8"), 0.0685, 1e-12);
}

}  // namespace

}  // namespace vesk::test
