// The preparer block.
#include "worksheet/Preparer.h"

#include "core/Globals.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

// The match is exact and defers only once: "UseDefault" with a setting of "PrepDate" gives 1,
// while an empty or unknown flag gives 2 without looking at the setting, as does a setting that is
// itself "UseDefault".
int preparerChoice(const QString& prepFlag, const QString& prepOnForms) {
    const QString& f = prepFlag == QLatin1String("UseDefault") ? prepOnForms : prepFlag;
    if (f == QLatin1String("PrepNothing")) return 3;
    if (f == QLatin1String("PrepDate")) return 1;
    return 2;
}

void SetPreparerOnForms(book::Workbook& target, const QVariant& prepFlag) {
    const Globals& g = gbl();
    // The transmittal lines do not depend on the choice: they are written even when it is 3.
    putText(target, PreparerCells::PrepTrans1, g.gblPrepTrans1);
    putText(target, PreparerCells::PrepTrans2, g.gblPrepTrans2);
    putText(target, PreparerCells::PrepTrans3, g.gblPrepTrans3);
    const QString flag = prepFlag.isNull() ? QStringLiteral("UseDefault") : prepFlag.toString();
    const int choice = preparerChoice(flag, g.gblPrepOnForms);
    // Choice 3 writes empty texts rather than skipping the cells, so lines put there by an earlier
    // call do not stay in the workbook.
    putText(target, PreparerCells::Prep1, choice == 3 ? QString() : g.gblPrep1);
    putText(target, PreparerCells::Prep2, choice == 3 ? QString() : g.gblPrep2);
    putNumber(target, PreparerCells::kChoice, choice);
}

}  // namespace vesk
