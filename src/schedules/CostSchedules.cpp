// The prescriptions and servicepersons schedules.
#include "schedules/CostSchedules.h"

#include <vector>

#include "core/Globals.h"
#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

namespace {

// What tells the twins apart.
struct CostBlock {
    // Cells are given as row, then column, so {18, 9} is I18.
    Cell receipts, dollar, percent;
    std::vector<std::pair<Cell, const char*>> switchesOn;  // entered by Load and by a confirmed OK
    const char* defaultField;
    const char* percentField;
    const char* serviceName;
    bool nameOnSiteSheet;  // B23 of a site's sheet names the schedule too
    // A pointer to member, so that the one okCost can set whichever global belongs to its
    // schedule.
    Byte Globals::*flag;
    // Turns the method into the number kept in both the record and the global flag; the two
    // schedules number their methods differently.
    int (*storedValue)(CostMethod);
};

// Any method but Percent is stored as 2, which loadPrescripts reads back as Dollar.
const CostBlock& prescripts() {
    static const CostBlock block{
        {18, 9}, {19, 10}, {19, 12}, {{{395, 16}, "1"}}, "PrescriptDefault", "PrescriptPercentCost", "Prescriptions",
        false, &Globals::gblPrescriptDefault, [](CostMethod m) { return m == CostMethod::Percent ? 1 : 2; }};
    return block;
}

// Stores 11 to 13, while loadServicePerson also accepts 1 and 2 for the first two methods.
const CostBlock& servicePerson() {
    static const CostBlock block{
        {13, 9}, {14, 10}, {14, 12}, {{{381, 17}, "0"}, {{381, 18}, "1"}}, "ServicePersonDefault",
        "ServicePersonPercent", "ServicePerson", true, &Globals::gblServicePersonDefault,
        [](CostMethod m) { return m == CostMethod::Standard ? 11 : m == CostMethod::Percent ? 12 : 13; }};
    return block;
}

// The cells and flags a Load reads for `method` (filled), then the switches it enters.
CostLoad loadCost(book::Workbook& book, const CostBlock& block, CostMethod method, bool filled) {
    CostLoad load;
    load.method = method;
    load.filled = filled;
    if (filled) {
        // The texts are taken before the switches below are entered, so they show the sheet as it
        // stood when the window was opened.
        load.receiptsText = cellText(book, block.receipts);
        if (method == CostMethod::Dollar) load.dollarText = cellText(book, block.dollar);
        if (method == CostMethod::Percent)
            load.percent = recordValue(scheduleRecord(), QString::fromLatin1(block.percentField), 0).toDouble();
    }
    // Runs even when `filled` is false, so a Load changes the sheet although nothing was
    // confirmed.
    for (const auto& [cell, value] : block.switchesOn) enterCell(book, cell, QString::fromLatin1(value));
    return load;
}

bool okCost(book::Workbook& book, const CostBlock& block, const CostEntry& e) {
    // Checked before any cell is touched: without a record the sheet and the flag stay as they
    // are.
    dao::Recordset* record = requireScheduleRecord();
    if (!record) return false;
    const int value = e.cancel ? 0 : block.storedValue(e.method);
    const bool done = runScheduleOk(record, [&](dao::Recordset* rs) {
        // Both cost cells are entered whatever the method, so an amount left in the entry for the
        // other method reaches the sheet too; the method itself decides only the stored number.
        enterAmount(book, block.percent, e.cancel ? 0 : e.percent);
        enterAmount(book, block.dollar, e.cancel ? 0 : e.dollar);
        enterAmount(book, block.receipts, e.cancel ? 0 : e.receipts);
        for (const auto& [cell, on] : block.switchesOn)
            enterCell(book, cell, e.cancel ? QStringLiteral("0") : QString::fromLatin1(on));
        // Servicepersons pass this test in both modes, prescriptions only in single-site mode.
        if (!e.cancel && (block.nameOnSiteSheet || !multiSite()))
            addServiceName(book, QString::fromLatin1(block.serviceName));
        rs->setValue(QString::fromLatin1(block.percentField), e.cancel ? 0.0 : e.percent);
        rs->setValue(QString::fromLatin1(block.defaultField), value);
    });
    // The global follows only a completed update, so it never runs ahead of the record. A
    // confirmed servicepersons entry by percent leaves 12 in both.
    if (done) gbl().*block.flag = Byte(value);
    return done;
}

}  // namespace

CostLoad loadPrescripts(OpenReturns& returns) {
    const Byte flag = gbl().gblPrescriptDefault;
    // Flags 0 and 1 both give Percent, but 0 also makes `filled` false, so the boxes keep their
    // zeros.
    const CostMethod method = flag == 0 || flag == 1 ? CostMethod::Percent : CostMethod::Dollar;
    return loadCost(scheduleBook(returns, ReturnScope::Site), prescripts(), method, flag != 0);
}

bool okPrescripts(OpenReturns& returns, const CostEntry& entry) {
    return okCost(scheduleBook(returns, ReturnScope::Site), prescripts(), entry);
}

CostLoad loadServicePerson(OpenReturns& returns) {
    const Byte flag = gbl().gblServicePersonDefault;
    CostMethod method = CostMethod::Dollar;
    // For example, 11 gives Standard with the receipts filled, 0 gives Standard with nothing
    // filled, and 13 matches neither test and stays Dollar.
    if (flag == 0 || flag == 1 || flag == 11)
        method = CostMethod::Standard;
    else if (flag == 2 || flag == 12)
        method = CostMethod::Percent;
    return loadCost(scheduleBook(returns, ReturnScope::Site), servicePerson(), method, flag != 0);
}

bool okServicePerson(OpenReturns& returns, const CostEntry& entry) {
    return okCost(scheduleBook(returns, ReturnScope::Site), servicePerson(), entry);
}

}  // namespace vesk::schedules
