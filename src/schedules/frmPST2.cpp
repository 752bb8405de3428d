// The PST-2 window's procedures.
#include "schedules/frmPST2.h"

#include <cmath>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "schedules/ScheduleCellsB.h"
#include "schedules/ScheduleFrame.h"

namespace vesk::schedules {

namespace {
constexpr int kColBA = 53, kColBB = 54, kColBC = 55, kColBD = 56, kColBF = 58;
constexpr int kRowGHolRate = 347, kRowOtherRate = 348, kRowTotal = 354;
int lineRow(int index) { return 350 + index; }  // index 0..3

// A single-precision start-up rate as the four-decimal figure it stands for (0.09, not 0.0900000036).
double rateOf(float rate) { return std::round(double(rate) * 10000.0) / 10000.0; }
}  // namespace

Pst2Figures loadPst2Figures(const book::Workbook& book) {
    Pst2Figures f;
    for (int i = 0; i < 4; ++i) {
        const int r = lineRow(i);
        Pst2Line& line = f.lines[size_t(i)];
        line.name = book.text(r, kColBA);
        line.ibt = book.text(r, kColBB);
        line.gholGal = cellTextNumber(book, r, kColBC);
        line.otherGal = cellTextNumber(book, r, kColBD);
    }
    f.gholRate = book.number(kRowGHolRate, kColBA) == 0 ? rateOf(gbl().gblPST2GasoholRate)
                                                         : cellTextNumber(book, kRowGHolRate, kColBA);
    f.otherRate = book.number(kRowOtherRate, kColBA) == 0 ? rateOf(gbl().gblPST2OtherRate)
                                                           : cellTextNumber(book, kRowOtherRate, kColBA);
    if (book.number(kRowTotal, kColBF) != 0)
        for (int i = 0; i < 4; ++i) f.lines[size_t(i)].prepaid = cellTextNumber(book, lineRow(i), kColBF);
    return f;
}

double pst2LineTotal(double gholGal, double otherGal, double gholRate, double otherRate) {
    return gholGal * gholRate + otherGal * otherRate;
}

void okPst2Figures(book::Workbook& book, const Pst2Figures& f) {
    for (int i = 0; i < 4; ++i) {
        const int r = lineRow(i);
        const Pst2Line& line = f.lines[size_t(i)];
        book.setText(r, kColBA, line.name);
        book.setText(r, kColBB, line.ibt);
        book.setText(r, kColBC, amountEntry(line.gholGal));
        book.setText(r, kColBD, amountEntry(line.otherGal));
    }
    book.setText(kRowGHolRate, kColBA, amountEntry(f.gholRate));
    book.setText(kRowOtherRate, kColBA, amountEntry(f.otherRate));
}

}  // namespace vesk::schedules
