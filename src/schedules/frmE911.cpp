// The E911 surcharge window's procedures.
#include "schedules/frmE911.h"

#include "core/Globals.h"
#include "dao/Recordset.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {


bool isChicagoLocation(const book::Workbook& book, bool multiSite) {
    // Both modes compare against the same ten-character code; only how much of the G1 text takes
    // part differs.
    const QString code = cellText(book, ClientHeaderCells::LocCode);
    const QString chicago = QString::fromLatin1(kChicagoLocCode);
    return multiSite ? code.left(10) == chicago : code == chicago;
}

// Works by trial: 0.07f widened to double is about 0.0700000003, but one significant digit already
// gives "0.07", which reads back as the same float, so that text is returned.
QString singleText(float value) {
    // Seven significant digits are what a single holds; the shortest form that reads back the same.
    for (int digits = 1; digits <= 9; ++digits) {
        const QString t = QString::number(double(value), 'g', digits);
        if (t.toFloat() == value) return t;
    }
    // Nine digits bring back every finite float, so only NaN, which never equals itself, gets this
    // far.
    return QString::number(double(value), 'g', 9);
}

E911Entry LoadE911(const book::Workbook& book, bool multiSite) {
    E911Entry e;
    const double sales = cellNumber(book, E911Block::kReceipts);
    if (sales > 0) e.ctlE911Sales = sales;
    e.ctlRate = cellText(book, isChicagoLocation(book, multiSite) ? E911Block::kChicagoRate : E911Block::kNonChicagoRate);
    return e;
}

bool OkE911(book::Workbook& book, dao::Recordset* rs, bool multiSite, const E911Entry& entry) {
    // The cell writes run inside the record's edit. If the update fails they stay, and a second OK
    // simply enters the same values again.
    return runScheduleOk(rs, [&](dao::Recordset* record) {
        const int flag = entry.ctlCancelE911 ? 0 : 1;
        if (!entry.ctlCancelE911) {
            putText(book, E911Block::kReceipts, amountEntry(entry.ctlE911Sales));
            enterCell(book, E911Block::kRateMarker, isChicagoLocation(book, multiSite) ? QStringLiteral("0") : QStringLiteral("1"));
        } else {
            putText(book, E911Block::kChicagoRate, singleText(gbl().gblE911Rate1));
            putText(book, E911Block::kNonChicagoRate, singleText(gbl().gblE911Rate2));
            putText(book, E911Block::kReceipts, QStringLiteral("0"));
        }
        // Without a record the cells above are still written; only the flag is skipped.
        if (record)
            record->setValue(QStringLiteral("E911Flag"), multiSite ? QVariant(flag) : QVariant(QString::number(flag)));
    });
}

}  // namespace vesk::schedules
