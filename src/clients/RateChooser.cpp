// The rate chooser's rules: picking a location, the option buttons, the method, the MED box, a stored
// record shown on the chooser and the total rate from the scratch workbook.
#include "clients/RateChooser.h"

#include <QStringBuilder>
#include <cmath>

#include "book/Workbook.h"
#include "clients/ClientGlobals.h"
#include "clients/RateCode.h"
#include "clients/ScratchWorkbook.h"
#include "core/Globals.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"

namespace vesk::clients {

namespace {

// The template's rate cells.
constexpr int kRowG1 = 1, kColG = 7;
// Cells the model writes: I61 takes the MED box as 1 or 0, I62 the rate code.
constexpr int kRowI61 = 61, kRowI62 = 62, kColI = 9;
// The cell the model reads back after a recalculation: the total rate as a fraction.
constexpr int kRowE8 = 8, kColE = 5;

// The one location code for which region CH shows the RTA button instead of Cook.
const QLatin1String kChicagoRta("022-0068-6");

QString textOf(const dao::Recordset& rs, const char* field) {
    const QVariant v = rs.value(QLatin1String(field));
    return v.isNull() ? QString() : v.toString();
}

// The values fill LocationRow by position, so their order must follow its fields: the food rate
// comes before the general merchandise rate.
LocationRow rowOf(const dao::Recordset& rs) {
    return {textOf(rs, "LocCode"), textOf(rs, "TownName"), textOf(rs, "County"), rateText(rs.value("FoodRate")),
            idorRateText(rs.value("GenMerchRate")), textOf(rs, "RateStatus")};
}

// Several regions share one button: C and CH both show Cook. The way back from button to region
// therefore loses detail, which is why pickLocation() writes the exact region afterwards. Unknown
// or empty text gives Other.
Region optionOfRegion(const QString& region, const QString& locCode) {
    if (region == QLatin1String("R")) return Region::RTA;
    if (region == QLatin1String("CH")) return locCode == kChicagoRta ? Region::RTA : Region::Cook;
    if (region == QLatin1String("CW")) return Region::CookWater;
    if (region == QLatin1String("C")) return Region::Cook;
    if (region == QLatin1String("DW")) return Region::WaterDist;
    return Region::Other;
}

// True only when both hold: the code begins with 082 and its flag is 0.
bool isStClairNonMed(const QString& locCode) {
    return locCode.left(3) == QLatin1String("082") && stClairMedFlagForLocation(locCode, 1) == 0;
}

}  // namespace

// Shows a rate without its leading zero: 0.0625 gives .0625, -0.5 gives -.5, while 0 stays 0 and
// 1.25 is unchanged. Null gives nothing, and text that is no number is returned as it is.
QString rateText(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) return value.toString();
    // Fifteen significant digits hide the noise of binary fractions: 0.1 + 0.2 shows as .3.
    QString text = QString::number(d, 'g', 15);
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    return text;
}

QString idorRateText(const QVariant& value) {
    // Null must stay empty and not become a zero rate, since noLocationRateNote() takes an empty
    // rate as the sign that the location has none.
    if (value.isNull() || !value.isValid()) return {};
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok) return value.toString();
    QString text = QString::number(d, 'f', 4);
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    return text;
}

// Empty when there is nothing to warn of: no location, or a rate that is present. RateStatus only
// adds the reason and never causes the note by itself; an unlisted status gives the note without a
// reason.
QString noLocationRateNote(const LocationRow& row) {
    if (row.LocCode.isEmpty() || !row.GenMerchRate.trimmed().isEmpty()) return {};
    const QString why = row.RateStatus == QLatin1String("UNKNOWN")
                            ? QStringLiteral(" (its rate for the year is not known)")
                        : row.RateStatus == QLatin1String("ADDRESS_OVERRIDE")
                            ? QStringLiteral(" (the rate varies by address)")
                            : QString();
    return QStringLiteral("The state's rate file has no location-wide rate for this location") + why +
           QStringLiteral(". Check the rate shown against the rate on the taxpayer's preprinted return.");
}

// Undoes writeCode(): after XR and the method letter, all up to .X is the region. XRTCH.X has 7
// characters, so 2 are taken from position 3: CH. The minimum of 6 leaves room for a region of one
// letter; anything else gives an empty region.
QString regionOfRateCode(const QString& code) {
    if (code.size() < 6 || !code.startsWith(QLatin1String("XR")) || !code.endsWith(QLatin1String(".X"))) return {};
    return code.mid(3, code.size() - 5);
}

QStringList townListRows(dao::Recordset& rsTownList) {
    QStringList rows;
    // An empty recordset has no first row to move to, so it is answered before moveFirst().
    // Otherwise the walk leaves the recordset at its end.
    if (rsTownList.bof() && rsTownList.eof()) return rows;
    rsTownList.moveFirst();
    while (!rsTownList.eof()) {
        // The tabs separate the list's columns, so this order is the column order.
        rows.append(textOf(rsTownList, "ID") % QLatin1Char('\t') % textOf(rsTownList, "TownName") % QLatin1Char('\t') %
                    textOf(rsTownList, "County") % QLatin1Char('\t') % textOf(rsTownList, "LocCode") %
                    QLatin1Char('\t') % rateText(rsTownList.value("GenMerchRate")) % QLatin1Char('\t') %
                    rateText(rsTownList.value("FoodRate")));
        rsTownList.moveNext();
    }
    return rows;
}

// Needs a recordset that can seek on an index, as openRateTables() opens st25. It changes the
// recordset's index and current row. An ID that is no whole number finds nothing and moves
// nothing.
std::optional<LocationRow> findLocationById(dao::Recordset& rsST25, const QString& id) {
    bool ok = false;
    const qlonglong key = id.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    rsST25.setIndex(QStringLiteral("PrimaryKey"));
    rsST25.seek(QStringLiteral("="), key);
    if (rsST25.noMatch()) return std::nullopt;
    return rowOf(rsST25);
}

std::optional<LocationRow> findLocationByCode(dao::Database& dbST25, const QString& locCode) {
    auto rs = dbST25.openDynaset(
        QStringLiteral("SELECT LocCode, TownName, County, GenMerchRate, FoodRate, RateStatus FROM ST25 WHERE LocCode = ?"),
        {locCode});
    if (rs->bof() && rs->eof()) return std::nullopt;
    // Should the query give several rows for the code, the last one is used.
    rs->moveLast();
    return rowOf(*rs);
}

// Compares a percent with a fraction by bringing both to whole millionths: 6.25 and .0625 both
// give 62500, so no question is needed. Whole numbers keep rounding noise from counting as a
// difference. A rate that is empty or no number raises no question.
bool rateNeedsFixQuestion(double totalRatePercent, const QString& idorRate) {
    bool ok = false;
    const double idor = idorRate.trimmed().toDouble(&ok);
    if (!ok) return false;
    return std::llround(totalRatePercent * 10000.0) != std::llround(idor * 1000000.0);
}

// An empty code passes, so a caller that needs a code must test for that itself. The length is
// checked first, which keeps the positions below in range: 022-0068-6 has its hyphens at 3 and 8.
bool locationCodeComplete(const QString& locCode) {
    if (locCode.isEmpty()) return true;
    if (locCode.size() != 10 || locCode[3] != u'-' || locCode[8] != u'-') return false;
    for (int i : {0, 1, 2, 4, 5, 6, 7, 9}) {
        if (!locCode[i].isDigit()) return false;
    }
    return true;
}

void showIncompleteLocationCode() {
    MsgBox(QStringLiteral("The Location Code is not complete. Pick the location from the list") + QChar(u'\r') +
               QStringLiteral("or type all ten characters (###-####-#)."),
           vbOKOnly, QStringLiteral("Location Code Not Complete"));
}

void showMissingLocationCode() {
    MsgBox(QStringLiteral("You must pick this client's location in Method/Rate.") + QChar(u'\r') +
               QStringLiteral("Its location code sets the tax rates of the client's returns."),
           vbOKOnly, QStringLiteral("Need Location Code to Save"));
}

void showUnknownLocationCode(const QString& locCode) {
    MsgBox(QStringLiteral("Location Code ") + locCode + QStringLiteral(" is not in the state's rate file.") + QChar(u'\r') +
               QStringLiteral("Pick the location from the list, or type a code the list shows."),
           vbOKOnly, QStringLiteral("Location Code Not Found"));
}

// Without a listener the model works just the same.
void RateChooserModel::notify() {
    if (onChanged) onChanged();
}

// Keeps the global and cell I62 the same; without a scratch workbook only the global is set.
// Method T with region CH gives XRTCH.X. The total is not computed here, so callers do that once
// they have finished writing.
void RateChooserModel::writeCode(const QString& region) {
    const QString code = QStringLiteral("XR") % methodLetter() % region % QStringLiteral(".X");
    if (book::Workbook* book = scratchWorkbook()) book->setText(kRowI62, kColI, code);
    gbl().gblGenRateX = code;
}

// Builds the code from the button alone, so Cook gives CH even where the location's region is C.
// While gblSuppressRateCode is set it does nothing, not even the total.
void RateChooserModel::rebuildCode() {
    if (clientGlobals().gblSuppressRateCode) return;
    static const struct {
        Region option;
        const char* region;
    } kOrder[] = {{Region::RTA, "R"}, {Region::Cook, "CH"}, {Region::CookWater, "CW"}, {Region::WaterDist, "DW"},
                  {Region::Other, "O"}};
    for (const auto& entry : kOrder) {
        // None matches no entry: the code and the focus stay as they are and only the total is
        // computed again.
        if (region_ == entry.option) {
            writeCode(QLatin1String(entry.region));
            focused_ = entry.option;
            break;
        }
    }
    computeTotalRate();
}

// Setting the same button again from code leaves the rate code alone; a user's click on it
// rebuilds the code, replacing whatever stood there.
void RateChooserModel::setRegion(Region region, bool userClick) {
    const bool changed = region_ != region;
    region_ = region;
    if (region != Region::None && (changed || userClick)) rebuildCode();
    notify();
}

void RateChooserModel::setMethod(Method method) {
    if (method == Method::None) return;
    method_ = method;
    QString& code = gbl().gblGenRateX;
    // The method is the third character: XRTCH.X becomes XRDCH.X for D. The size test leaves the
    // empty code of a new record alone.
    if (code.size() >= 3) code[2] = methodLetter();
    notify();
}

void RateChooserModel::setMed(bool checked) {
    book::Workbook* book = scratchWorkbook();
    if (med_ == checked) {
        // No effect, but I61 says what the box shows: the scratch workbook may have been loaded afresh
        // since the box was last set.
        if (book) book->setEntry(kRowI61, kColI, checked ? QStringLiteral("1") : QStringLiteral("0"));
        return;
    }
    // Set before setRegion(), whose notify() may already have a listener read the box.
    med_ = checked;
    if (checked) {
        if (book) book->setEntry(kRowI61, kColI, QStringLiteral("1"));
        setRegion(Region::RTA);
        // Written even after setRegion(), which writes no code when the region was already RTA or
        // while the rate code is suppressed.
        writeCode(QStringLiteral("R"));
    } else {
        if (book) book->setEntry(kRowI61, kColI, QStringLiteral("0"));
        setRegion(Region::Other);
        writeCode(QStringLiteral("O"));
    }
    computeTotalRate();
    notify();
}

// Takes over a location completely: the shown fields, the note, the workbook's cells, the region
// and the rate code. It starts from the button and then corrects the code, so the order of the
// calls matters.
void RateChooserModel::pickLocation(const LocationRow& row) {
    ctlLocCode = row.LocCode;
    ctlTownName = row.TownName;
    ctlCounty = row.County;
    ctlFoodRate = row.FoodRate;
    ctlGenRateIDORFile = row.GenMerchRate;
    rateNote = noLocationRateNote(row);
    derivedLocCode_ = row.LocCode;
    const QString& loc = row.LocCode;
    if (book::Workbook* book = scratchWorkbook()) book->setText(kRowG1, kColG, loc);

    const QString region = rateRegionForLocation(loc);
    setRegion(optionOfRegion(region, loc));
    // Puts back the exact region after setRegion() wrote the button's own: for region C the button
    // Cook gives CH, and here it becomes C again. With kChicagoRta the button is RTA but the code
    // keeps CH.
    writeCode(region);
    if (loc.left(3) == QLatin1String("082")) {
        setMed(true);
        // Clearing the box leaves the region at Other and the code at O, so both are set to RTA
        // and R again afterwards.
        if (isStClairNonMed(loc)) {
            setMed(false);
            setRegion(Region::RTA);
            writeCode(QStringLiteral("R"));
        }
    }
    // The last writeCode() changed the workbook without computing, so the total would otherwise
    // belong to an earlier code.
    computeTotalRate();
    notify();
}

// Only looks up and shows; the region and the rate code are left to showStoredRecord(). A failing
// query is treated like a code that was not found, with the same message.
bool RateChooserModel::checkStoredLocationCode(dao::Database& dbST25, const QString& locCode) {
    std::optional<LocationRow> row;
    try {
        row = findLocationByCode(dbST25, locCode);
    } catch (const dao::DaoError&) {
        row.reset();
    }
    if (!row) {
        rateNote.clear();
        MsgBox(QStringLiteral("Location Code appears to be invalid. Click Method/Rate to verify/reselect."), vbOKOnly,
               QStringLiteral("Location Code Problem"));
        // The chooser shows this record: no town, county or rates of the one shown before.
        ctlTownName.clear();
        ctlCounty.clear();
        ctlFoodRate.clear();
        ctlGenRateIDORFile.clear();
    } else {
        rateNote = noLocationRateNote(*row);
        ctlTownName = row->TownName;
        ctlCounty = row->County;
        ctlFoodRate = row->FoodRate;
        ctlGenRateIDORFile = row->GenMerchRate;
    }
    // The stored code is shown even when it was not found, so the user sees what has to be
    // corrected.
    ctlLocCode = locCode;
    notify();
    return row.has_value();
}

// Shows the stored rate code as it is, without deriving it from the location. ctlLocCode must
// already be this record's, since the region and cell G1 are taken from it.
void RateChooserModel::showStoredRecord(const QVariant& stClairMedFlag, const QVariant& genRateX) {
    ClientGlobals& cg = clientGlobals();
    // Keeps setRegion() from replacing the stored code: XRTC.X selects Cook, and rebuildCode()
    // would turn it into XRTCH.X.
    cg.gblSuppressRateCode = true;
    // Must come before the stored code is set, because a change of the box writes R or O as the
    // region of the code.
    setMed(!stClairMedFlag.isNull() && stClairMedFlag.toInt() != 0);
    // A record without a code is shown as method D with region R.
    const QString code = genRateX.isNull() ? QStringLiteral("XRDR.X") : genRateX.toString();
    gbl().gblGenRateX = code;
    setRegion(optionOfRegion(regionOfRateCode(code), ctlLocCode));
    if (book::Workbook* book = scratchWorkbook()) book->setText(kRowI62, kColI, code);
    setMethod(code.startsWith(QLatin1String("XRD")) ? Method::D : Method::T);
    if (book::Workbook* book = scratchWorkbook()) book->setText(kRowG1, kColG, ctlLocCode);
    derivedLocCode_ = ctlLocCode;
    // Needed here because rebuildCode(), which would compute it, is suppressed.
    computeTotalRate();
    cg.gblSuppressRateCode = false;
    notify();
}

// `rateCodeOf` is the location the present rate code was made for. An empty or incomplete code
// also counts as Unchanged, so a caller that must tell the user has to check that itself.
TypedCode RateChooserModel::takeTypedLocationCode(dao::Database* dbST25, const QString& locCode, const QString& rateCodeOf) {
    if (locCode.isEmpty() || locCode == rateCodeOf || !locationCodeComplete(locCode)) return TypedCode::Unchanged;
    std::optional<LocationRow> row;
    if (dbST25) {
        try {
            row = findLocationByCode(*dbST25, locCode);
        } catch (const dao::DaoError&) {
            row.reset();
        }
    }
    // Without a rate database this is reached as well. The typed code is kept for display, but the
    // rates, the rate code and derivedLocCode_ still belong to the earlier location.
    if (!row) {
        ctlLocCode = locCode;
        notify();
        return TypedCode::Unknown;
    }
    pickLocation(*row);
    return TypedCode::Taken;
}

void RateChooserModel::startNewRecord(Method method) {
    ctlLocCode.clear();
    ctlTownName.clear();
    ctlCounty.clear();
    ctlFoodRate.clear();
    ctlGenRateIDORFile.clear();
    rateNote.clear();
    ctlTotalRate = 0;
    derivedLocCode_.clear();
    med_ = false;
    // Set directly and not through setRegion(), so no rate code arises before a location or a
    // button is chosen.
    region_ = Region::None;
    method_ = method;
    focused_ = Region::None;
    gbl().gblGenRateX.clear();
    if (book::Workbook* book = scratchWorkbook()) {
        book->setEntry(kRowI61, kColI, QStringLiteral("0"));
        book->setText(kRowG1, kColG, QString());
        book->setText(kRowI62, kColI, QString());
    }
    notify();
}

// Without a workbook the last total stays. The recalculation must come before the read, as the
// cells written since then do not count until it has run; .0625 in E8 gives 6.25.
void RateChooserModel::computeTotalRate() {
    book::Workbook* book = scratchWorkbook();
    if (!book) return;
    book->recalc();
    // Four decimals of a percent: the rates of the rate file have at most six decimals as fractions.
    ctlTotalRate = std::round(book->number(kRowE8, kColE) * 100.0 * 10000.0) / 10000.0;
}

RateTables openRateTables(dao::Database& dbST25) {
    RateTables tables;
    // Opened as a table because findLocationById() sets an index and seeks on it; the town list is
    // only walked through, so a query will do.
    tables.st25 = dbST25.openTable(QStringLiteral("ST25"), dao::Access::ReadOnly);
    tables.townList = dbST25.openDynaset(QStringLiteral("SELECT * FROM TownList"));
    return tables;
}

// A copy of the present state. The rate code is not part of it and stays in gblGenRateX.
RateChoice RateChooserModel::choice() const {
    RateChoice c;
    c.locCode = ctlLocCode;
    c.townName = ctlTownName;
    c.med = med_;
    c.totalRate = ctlTotalRate;
    return c;
}

}  // namespace vesk::clients
