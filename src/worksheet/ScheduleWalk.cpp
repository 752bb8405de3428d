// The schedule walk after a load.
#include "worksheet/ScheduleWalk.h"

#include <functional>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "platform/WindowHost.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/ReturnCells.h"

namespace vesk {

namespace {

// A flag kept as text ("0", "1.5"): above 0 counts. A text that is no number counts as 0.
bool positive(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && v > 0;
}

struct WalkStep {
    const char* window;
    std::function<bool(const Globals&)> offered;
};

const std::vector<WalkStep>& walkSteps() {
    static const std::vector<WalkStep> steps = {
        {"frmGas", [](const Globals& g) { return g.gblCancelGas == 0; }},
        {"frmFood", [](const Globals& g) { return g.gblFoodDefault != 0; }},
        {"frmPrescripts", [](const Globals& g) { return g.gblPrescriptDefault != 0; }},
        {"frmServicePerson", [](const Globals& g) { return g.gblServicePersonDefault != 0; }},
        {"frmST14", [](const Globals& g) { return g.gblST14Default != 0; }},
        {"frmST4", [](const Globals& g) { return g.gblST4Flag != 0; }},
        {"frmBusDist", [](const Globals& g) { return positive(g.gblBusDistRate); }},
        {"frmHR", [](const Globals& g) { return g.gblOtherHRDefault != 0; }},
        // The tire fee is due only with the return of a quarter's last month.
        {"frmST8", [](const Globals& g) { return g.gblST8Default != 0 && quarterEndPeriod(g.gblPeriodCode); }},
        {"frmPrepaid", [](const Globals& g) { return g.gblAccelFlag != 0; }},
        {"frmE911", [](const Globals& g) { return positive(g.gblE911Flag); }},
    };
    return steps;
}

}  // namespace

QStringList proFormaWindows() {
    QStringList names;
    for (const WalkStep& s : walkSteps())
        if (s.offered(gbl())) names << QString::fromLatin1(s.window);
    return names;
}

void ShowProFormaSpecials(book::Workbook& active, book::Workbook& mainBook) {
    if (cellText(active, MethodFlagCell) == QLatin1String("T")) {
        windowHost().showModal(QStringLiteral("frmTaxCollected"));
        // The tax-collected method forces line a4 from the tax collected: keep it from being typed over.
        active.setActiveCell(WorksheetLines::a4.row, WorksheetLines::a4.col);
        book::CellFormat f = active.format(WorksheetLines::a4.row, WorksheetLines::a4.col);
        f.locked = true;
        active.setFormat(WorksheetLines::a4.row, WorksheetLines::a4.col, f);
        active.setActiveCell(TotReceipts.row, TotReceipts.col);
    }
    mainBook.setModified(false);
    gbl().gblReturnModified = false;
    if (gbl().gblProForma == 0) return;
    for (const WalkStep& s : walkSteps())
        if (s.offered(gbl())) windowHost().showModal(QString::fromLatin1(s.window));
}

}  // namespace vesk
