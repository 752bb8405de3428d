// Rate-code derivation of a picked location: the first matching rule of the chooser's table decides.
#include "clients/RateCode.h"

#include <QStringList>
#include <array>

namespace vesk::clients {

namespace {

// Counties whose locations take the RTA/MED basic rate.
constexpr std::array<const char*, 6> kRtaCounties{"049", "045", "056", "099", "060", "082"};
// Cook county locations inside the DuPage Water District.
constexpr std::array<const char*, 4> kCookWaterLocations{"016-0122-9", "016-0159-8", "016-0166-0", "016-0168-7"};
// St. Clair county locations that are not MED townships: picking one unchecks the MED box.
constexpr std::array<const char*, 25> kStClairNonMed{
    "082-0052-1", "082-0001-7", "082-0010-6", "082-0025-4", "082-0002-5", "082-0080-7", "082-0022-1",
    "082-0074-2", "082-0004-1", "082-0005-1", "082-0006-8", "082-0023-8", "082-0081-5", "082-0041-6",
    "082-0008-4", "082-0012-2", "082-0014-9", "082-0060-2", "082-0016-5", "082-0021-1", "082-0027-0",
    "082-0018-1", "082-0019-1", "082-0048-3", "082-0024-6"};

template <std::size_t N>
bool contains(const std::array<const char*, N>& list, const QString& value) {
    for (const char* item : list) {
        if (value == QLatin1String(item)) return true;
    }
    return false;
}

}  // namespace

QString rateRegionForLocation(const QString& locCode) {
    const QString county = locCode.left(3);
    if (contains(kRtaCounties, county)) return QStringLiteral("R");
    if (locCode == QLatin1String("016-0001-1")) return QStringLiteral("CH");
    if (locCode == QLatin1String("022-0068-6")) return QStringLiteral("CH");
    if (contains(kCookWaterLocations, locCode)) return QStringLiteral("CW");
    if (county == QLatin1String("016")) return QStringLiteral("C");
    if (county == QLatin1String("022")) return QStringLiteral("DW");
    return QStringLiteral("O");
}

QString rateCodeForLocation(const QString& locCode, QChar method) {
    // A St. Clair location ends on region R whether or not the MED box stays checked.
    return QStringLiteral("XR") + method + rateRegionForLocation(locCode) + QStringLiteral(".X");
}

int stClairMedFlagForLocation(const QString& locCode, int current) {
    if (locCode.left(3) != QLatin1String("082")) return current;
    return contains(kStClairNonMed, locCode) ? 0 : 1;
}

}  // namespace vesk::clients
