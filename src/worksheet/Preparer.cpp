// The preparer block.
#include "worksheet/Preparer.h"

#include "core/Globals.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

int preparerChoice(const QString& prepFlag, const QString& prepOnForms) {
    const QString& f = prepFlag == QLatin1String("UseDefault") ? prepOnForms : prepFlag;
    if (f == QLatin1String("PrepNothing")) return 3;
    if (f == QLatin1String("PrepDate")) return 1;
    return 2;
}

void SetPreparerOnForms(book::Workbook& target, const QVariant& prepFlag) {
    const Globals& g = gbl();
    putText(target, cells::A74, g.gblPrepTrans1);
    putText(target, cells::A75, g.gblPrepTrans2);
    putText(target, cells::A76, g.gblPrepTrans3);
    const QString flag = prepFlag.isNull() ? QStringLiteral("UseDefault") : prepFlag.toString();
    const int choice = preparerChoice(flag, g.gblPrepOnForms);
    putText(target, cells::D58, choice == 3 ? QString() : g.gblPrep1);
    putText(target, cells::D59, choice == 3 ? QString() : g.gblPrep2);
    putNumber(target, cells::R337, choice);
}

}  // namespace vesk
