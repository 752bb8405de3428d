// The PST-2 window's procedures.
#include "schedules/frmPST2.h"

#include <algorithm>
#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "platform/MsgBox.h"
#include "schedules/ScheduleCellsB.h"
#include "schedules/ScheduleFrame.h"
#include "worksheet/ReturnCells.h"

namespace vesk::schedules {

namespace {
using namespace PST2Block;
// The reseller lines start one row below kInputRow; load and OK both go through this function, so
// a line is read from and written to the same row.
int lineRow(int index) { return kInputRow + 1 + index; }  // index 0..3

// A single-precision start-up rate as the four-decimal figure it stands for (0.09, not 0.0900000036).
double rateOf(float rate) { return std::round(double(rate) * 10000.0) / 10000.0; }
}  // namespace

Pst2Figures loadPst2Figures(const book::Workbook& book) {
    Pst2Figures f;
    for (int i = 0; i < 4; ++i) {
        const int r = lineRow(i);
        Pst2Line& line = f.lines[size_t(i)];
        line.name = book.text(r, kResellerName);
        line.ibt = book.text(r, kResellerIBT);
        line.gholGal = cellTextNumber(book, r, kGasoholGallons);
        line.otherGal = cellTextNumber(book, r, kOtherGallons);
    }
    // A rate of 0 counts as not entered yet. Storing 0 through OK therefore brings the start-up
    // default back at the next load.
    f.gholRate = cellNumber(book, kGasoholRate) == 0 ? rateOf(gbl().gblPST2GasoholRate)
                                                         : cellTextNumber(book, kGasoholRate.row, kGasoholRate.col);
    f.otherRate = cellNumber(book, kOtherRate) == 0 ? rateOf(gbl().gblPST2OtherRate)
                                                           : cellTextNumber(book, kOtherRate.row, kOtherRate.col);
    // When the block's total is 0, the line totals keep their initial 0 and the cells are not
    // read.
    if (cellNumber(book, kTotal) != 0)
        for (int i = 0; i < 4; ++i) f.lines[size_t(i)].prepaid = cellTextNumber(book, lineRow(i), kPrepaidTotal);
    return f;
}

// For example, 1000 gallons at 0.09 and 500 at 0.08 give 90 + 40 = 130.
double pst2LineTotal(double gholGal, double otherGal, double gholRate, double otherRate) {
    return gholGal * gholRate + otherGal * otherRate;
}

int resellerIbtTypedInPart(const Pst2Figures& f) {
    for (int i = 0; i < 4; ++i) {
        const QString& ibt = f.lines[size_t(i)].ibt;
        // Only digits are counted, so the dash does not matter: "1234-5678" has 8 and passes, a
        // lone "-" has 0 and counts as empty, and "1234-5" has 5 and is reported.
        const auto digits = std::count_if(ibt.cbegin(), ibt.cend(), [](QChar c) { return c.isDigit(); });
        if (digits != 0 && digits != 8) return i;
    }
    return -1;
}

void tellResellerIbtTypedInPart(int line) {
    MsgBox(QStringLiteral("You must enter the 8 digits of the IBT Number of reseller %1,\r"
                          "or leave the IBT Number empty.")
               .arg(line + 1),
           vbOKOnly, QStringLiteral("IBT Number Not Complete"));
}

// Does no checking itself, so resellerIbtTypedInPart has to be asked beforehand. No record is
// involved, hence no result to test.
void okPst2Figures(book::Workbook& book, const Pst2Figures& f) {
    for (int i = 0; i < 4; ++i) {
        const int r = lineRow(i);
        const Pst2Line& line = f.lines[size_t(i)];
        // Empty texts are written as well; otherwise a reseller removed in the window would stay
        // in the sheet. Gallons of 0 are written as "0".
        book.setText(r, kResellerName, line.name);
        book.setText(r, kResellerIBT, line.ibt);
        book.setText(r, kGasoholGallons, amountEntry(line.gholGal));
        book.setText(r, kOtherGallons, amountEntry(line.otherGal));
    }
    putText(book, kGasoholRate, amountEntry(f.gholRate));
    putText(book, kOtherRate, amountEntry(f.otherRate));
}

}  // namespace vesk::schedules
