// The location code and rate chooser's state and rules, without its window: the picked location's
// fields, the basic-rate region, the method and the St. Clair MED box, the rate code they make, and
// the total rate the template computes for them in the scratch workbook. The chooser window shows
// this state and forwards its clicks here.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace vesk {
namespace book {
class Workbook;
}
namespace dao {
class Database;
class Recordset;
}
}  // namespace vesk

namespace vesk::clients {

// The basic-rate option buttons (ctlRTA, ctlCook, ctlCookWater, ctlWaterDist, ctlOther); None: no option on.
enum class Region { None, RTA, Cook, CookWater, WaterDist, Other };
// The method options: D is ctlRD ("Receipts and known Deductions"), T is ctlRT.
enum class Method { None, D, T };

// One location of the rate database as the chooser's fields show it (a Null field gives "").
struct LocationRow {
    QString LocCode, TownName, County, FoodRate, GenMerchRate;
    QString RateStatus;  // OK, ADDRESS_OVERRIDE (the rate varies by address) or UNKNOWN (not known for the year)
};

// What the chooser says of a known location whose rate-file rate is empty: that the state's file has no
// location-wide rate for it and that the preprinted rate must be checked. Empty when the file has a rate.
QString noLocationRateNote(const LocationRow& row);

// A rate-database number as the program shows it: ".0825" for 0.0825, "1" for 1.0; Null gives "".
QString rateText(const QVariant& value);
// The rate file's general merchandise rate as ctlGenRateIDORFile shows it (format ".0000").
QString idorRateText(const QVariant& value);

// The region letters of a stored rate code ("XRDCH.X" gives "CH"); "" when it is not of that form.
QString regionOfRateCode(const QString& code);

// The pick list rows of the chooser: one per TownList row in stored order, ID, TownName, County,
// LocCode, GenMerchRate and FoodRate joined by tabs. Throws the engine's DaoError.
QStringList townListRows(dao::Recordset& rsTownList);

// The chooser's two views of the rate database: the ST25 table and the TownList query, read only.
// Throws the engine's DaoError.
struct RateTables {
    std::unique_ptr<dao::Recordset> st25, townList;
};
RateTables openRateTables(dao::Database& dbST25);

// The ST25 row whose ID is `id` (the pick list's hidden column), through the table's "PrimaryKey".
std::optional<LocationRow> findLocationById(dao::Recordset& rsST25, const QString& id);

// The last ST25 row of location code `locCode` (a bound parameter), or nullopt when there is none.
std::optional<LocationRow> findLocationByCode(dao::Database& dbST25, const QString& locCode);

// True when OK should ask "Fix Rate Problem?": both rates are numbers and the total rate (percent)
// over 100 differs from the rate file's rate. With no rate to compare (nothing picked) it does not ask.
bool rateNeedsFixQuestion(double totalRatePercent, const QString& idorRateText);

// True when a location code is empty or whole ("###-####-#"); a code typed part way is neither.
bool locationCodeComplete(const QString& locCode);
// Shows "Location Code Not Complete": the code must be whole or empty before it is stored.
void showIncompleteLocationCode();
// Shows "Need Location Code to Save": a single-site client is not saved without its location.
void showMissingLocationCode();
// Shows "Location Code Not Found", naming the typed code that the rate database does not hold.
void showUnknownLocationCode(const QString& locCode);

// What became of a location code typed into a location code box (takeTypedLocationCode).
enum class TypedCode {
    Unchanged,  // the code is the one the rate code was derived from (or empty): nothing to look up
    Taken,      // the rate database holds it: it was loaded as a pick loads a location
    Unknown,    // the rate database does not hold it (or could not be read): it must not be stored
};

// What the chooser hands back to the setup window that showed it.
struct RateChoice {
    bool accepted = false;  // the chooser was closed with its OK
    QString locCode, townName;
    bool med = false;        // the St. Clair MED box
    double totalRate = 0;    // percent; 0 while no rate is set
};

// The chooser's state. Every rule writes the scratch workbook (when one is loaded), gblGenRateX and
// reads gblSuppressRateCode as the rules of rate codes say.
class RateChooserModel {
public:
    QString ctlLocCode, ctlTownName, ctlCounty, ctlFoodRate, ctlGenRateIDORFile, ctlClientName;
    double ctlTotalRate = 0;  // percent, as the template computes it
    // noLocationRateNote of the location last picked or checked; empty when it has a rate or none is chosen.
    QString rateNote;

    Region region() const { return region_; }
    Method method() const { return method_; }
    bool med() const { return med_; }
    // The option that the last rebuild of the code moved the focus to (None when none did).
    Region focusedRegion() const { return focused_; }

    // The pick of a location: fills the fields, writes G1, derives the option, the code and the
    // St. Clair MED box from the location code, and computes the total rate.
    void pickLocation(const LocationRow& row);

    // Sets a basic-rate option on. Its click effect (the rebuild of the code from the options) runs
    // when the option was off, or always for the user's click.
    void setRegion(Region region, bool userClick = false);
    // Sets a method option on; the third character of gblGenRateX follows (I62 and the rate stay).
    void setMethod(Method method);
    // Checks or unchecks the MED box; setting it to the value it has does nothing.
    void setMed(bool checked);

    // The check of a stored location code: fills town, county, food rate and rate-file rate from the
    // rate database when it knows the code (else shows "Location Code appears to be invalid..." and
    // keeps them), then puts the code into ctlLocCode. True when the code is known.
    bool checkStoredLocationCode(dao::Database& dbST25, const QString& locCode);
    // Shows a stored record on the chooser: the MED box, gblGenRateX (Null is "XRDR.X"), the option
    // of the code's region, I62, the method, G1 and the total rate, with the rebuild suppressed. The MED
    // flag goes to I61 even when the box already shows it: the scratch workbook may have been loaded afresh
    // since, and the rate is the record's, not that of the record shown before.
    void showStoredRecord(const QVariant& stClairMedFlag, const QVariant& genRateX);

    // A location code typed into a location code box (the chooser's, or a setup window's: `locCode`) is
    // looked up as a pick is: when it is whole and differs from `rateCodeOf`, the location code that the
    // record's rate code and MED flag belong to, the rate database's row of that code is loaded by
    // pickLocation (rate code, option and, in St. Clair county, the MED box rebuilt); a code the database
    // does not hold changes nothing but ctlLocCode and is Unknown.
    TypedCode takeTypedLocationCode(dao::Database* dbST25, const QString& locCode, const QString& rateCodeOf);
    // The location code that gblGenRateX and the MED box were derived from (a pick, a stored record).
    const QString& derivedLocCode() const { return derivedLocCode_; }

    // The chooser as a freshly loaded one, for a new client or site: every field empty, the total rate 0,
    // no basic-rate option, `method` (None for a client, D for a new site), the MED box unchecked and I61
    // "0", gblGenRateX empty and G1 cleared. Nothing of the record shown before stays.
    void startNewRecord(Method method);

    // Recalculates the scratch workbook and reads E8 (a fraction) times 100 into ctlTotalRate.
    void computeTotalRate();

    // The state as a choice (`accepted` false): what the chooser holds now.
    RateChoice choice() const;

    // Called after any change, so the window can show the state.
    std::function<void()> onChanged;

private:
    void rebuildCode();  // SetRateCode
    void writeCode(const QString& region);
    QChar methodLetter() const { return method_ == Method::D ? QLatin1Char('D') : QLatin1Char('T'); }
    void notify();

    Region region_ = Region::None;
    Method method_ = Method::None;
    bool med_ = false;
    Region focused_ = Region::None;
    QString derivedLocCode_;
};

}  // namespace vesk::clients
