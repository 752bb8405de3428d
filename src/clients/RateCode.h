// Rate codes of a location: the basic-rate region, the rate code ("XRDR.X" form) and the St. Clair MED flag that
// picking a location in the rate chooser derives from its location code.
#pragma once

#include <QString>

namespace vesk::clients {

// The region letters of the rate code: "R", "C", "CH", "CW", "DW" or "O".
QString rateRegionForLocation(const QString& locCode);

// "XR" + method letter ('D' or 'T') + region + ".X", the code the chooser writes to I62 for a picked location.
QString rateCodeForLocation(const QString& locCode, QChar method);

// The St. Clair MED flag after a pick of `locCode`: 1 for a location of county 082 outside the MED exception list,
// 0 for one of the listed locations, and `current` unchanged for any location outside county 082.
int stClairMedFlagForLocation(const QString& locCode, int current);

}  // namespace vesk::clients
