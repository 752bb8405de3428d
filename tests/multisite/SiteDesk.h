// The multi-site tests' desk: the print desk (template, overlays, converter, client database) with a
// multi-site client made through the client and site setup procedures, its consolidated return and
// its site sheet.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <span>
#include <string>

#include "book/Workbook.h"
#include "printing/PrintDesk.h"
#include "worksheet/OpenReturn.h"

namespace vesk::test {

struct SiteSpec {
    QString name;
    QString locCode;  // "002-0008-5"
    QString siteCode;
    QString town;
    QString rateCode;  // "XRDO.X"
};

class SiteDesk : public PrintDesk {
public:
    // A multi-site client `client` filing `filingType`, paying by `typeOfPmt`, picked (rsClient on its row).
    explicit SiteDesk(const QString& client = "Joe's Market", const QString& filingType = "eFile",
                      const QString& typeOfPmt = "Check");
    ~SiteDesk();

    // Adds a site through the site setup's save; the client's sites are not reopened.
    void addSite(const SiteSpec& site);
    // Sets fields of a site's row directly (what other windows or workstations store).
    void setSiteFields(const QString& siteName, const QVariantMap& fields);
    // The stored value of a site's field.
    QVariant siteField(const QString& siteName, const QString& field);
    // The sum of a field over the client's site rows, straight from the table.
    double tableSum(const QString& field);

    // The cells of `home` that do not hold the sum of their field over the client's rows, after the
    // sites were consolidated (the cells as summedCells() lists them), one a line; empty when all do.
    std::string sumMismatches();
    // Opens the sites, loads the client into `home` from the template.
    void openClient();
    // The preparer's e-file settings of the tests that file a multi-site return (transmitter ID
    // T1234, password SECRET), printing to PDF without preview.
    static void useEFileSettings();
    // Loads a site into `site`, enters `entries` ({"D9", "1000"}) as typed, recalculates and saves it.
    void workSite(const QString& siteName, const QVariantMap& entries);

    QString client;
    // The print desk's open returns (`returns`): the consolidated return and the site's sheet.
    book::Workbook& home = returns.st2Home().book();
    book::Workbook& site = returns.st2Site().book();
};

// The 67 amount fields of a site, in the order of the form: the front lines, Schedule A, Schedule B
// and the companion returns.
const QStringList& siteAmountFieldNames();

// Where the consolidation leaves the sum of a site field on the consolidated return.
struct SummedCell {
    const char* field;
    const char* cell;
};
// Every summed cell, in the order of the puts. Lines a25 to a27 put both fields into one cell, the b
// sum last, so those cells end with the b field's sum; line a19's gallons (B27) are a formula, and
// ST1_17, ST1_a19a and ST1_a28 are not summed.
std::span<const SummedCell> summedCells();

// n sites "Site 01".. of one non-home-rule location, each with its own site code.
QList<SiteSpec> numberedSites(int n);

}  // namespace vesk::test
