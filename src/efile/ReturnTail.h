// The blocks every return record of an e-file shares: the taxpayer's name and address lines, and the
// tail the record ends with (the signer in two overlapping parts, the signature code, the taxpayer's
// telephone and the paid preparer's name and telephone).
#pragma once

#include <QVariant>
#include <array>

#include "efile/EFileCells.h"
#include "efile/EFileRecord.h"

namespace vesk::efile {

// The name and address lines from column `first`, and the blanks and zeros after them (171 columns);
// `firstLine` names the first line's field.
constexpr std::array<RecordField, 7> addressBlockFields(int first, const char* firstLine) {
    using namespace ecells;
    return laidFrom(first, std::array{
                               fromCell(firstLine, 0, 30, BF259),
                               fromCell("address line 2", 0, 30, BF260),
                               fromCell("address line 3", 0, 35, BF261),
                               fromCell("address line 4", 0, 35, BF262),
                               fromCell("address line 5", 0, 30, BF263),
                               constant("blanks", 0, 2, ""),
                               constant("zeros", 0, 9, "000000000"),
                           });
}

// The tail from column `first` (436 columns), filled by returnTailValues().
constexpr std::array<RecordField, 10> returnTailFields(int first) {
    return laidFrom(first, std::array{
                               computed("signer first part", 0, 25),
                               computed("signer second part", 0, 20),
                               computed("signature code", 0, 6),
                               constant("blanks", 0, 3, ""),
                               computed("taxpayer telephone", 0, 10),
                               constant("blanks", 0, 8, ""),
                               computed("preparer name", 0, 30),
                               computed("preparer telephone", 0, 10),
                               constant("blanks", 0, 8, ""),
                               constant("blanks", 0, 316, ""),
                           });
}

// The computed values "signer first part", "signer second part", "signature code", "taxpayer
// telephone", "preparer name" and "preparer telephone". `prepFlag` is the client's PrepFlag (Null
// counts as "UseDefault").
ComputedValues returnTailValues(const book::Workbook& book, const QVariant& prepFlag);

// The taxpayer telephone of the records: the ten digits of BL246, or ten blanks when the client's
// telephone (G57) does not hold ten digits. A telephone is no condition of filing: a number the
// records cannot carry is left off.
QString taxpayerTelephone(const book::Workbook& book);

// True when the return's preparer block carries the preparer settings (the client's PrepFlag, or the
// PrepOnForms setting for "UseDefault", is anything but "PrepNothing").
bool preparerShown(const QVariant& prepFlag);

// The PrepFlag of the current client record (rsClient); Null when no client is current.
QVariant currentPrepFlag();

}  // namespace vesk::efile
