// The home-rule town table of the return template (W2:Z902), generated from the state's half-year rates by
// location code so that the template's general merchandise and food rates equal the state's combined rates.
#pragma once

#include "platform/Status.h"

#include <QString>

namespace vesk::templatebuild {

// Reads the half-year rate file `halfYearCsv` and writes the town table as template source to `outPath`.
Status writeTownTable(const QString& halfYearCsv, const QString& outPath);

}  // namespace vesk::templatebuild
