// The tail that every return record of an e-file ends with: the signer in two overlapping parts, the
// signature code, the taxpayer's telephone and the paid preparer's name and telephone.
#pragma once

#include <QVariant>

#include "efile/EFileRecord.h"

namespace vesk::efile {

// The computed values "signer first part", "signer second part", "signature code", "taxpayer
// telephone", "preparer name" and "preparer telephone". `prepFlag` is the client's PrepFlag (Null
// counts as "UseDefault").
ComputedValues returnTailValues(const book::Workbook& book, const QVariant& prepFlag);

// True when the return's preparer block carries the preparer settings (the client's PrepFlag, or the
// PrepOnForms setting for "UseDefault", is anything but "PrepNothing").
bool preparerShown(const QVariant& prepFlag);

// The PrepFlag of the current client record (rsClient); Null when no client is current.
QVariant currentPrepFlag();

}  // namespace vesk::efile
