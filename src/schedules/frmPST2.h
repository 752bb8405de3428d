// The PST-2 window's procedures: the four reseller lines and the two prepaid rates of the PST-2
// block (AZ346:BK360) of the open return; the block's totals and e-file rows are the template's.
#pragma once

#include <QString>
#include <array>

namespace vesk {

namespace book {
class Workbook;
}

namespace schedules {

struct Pst2Line {
    QString name;   // reseller business name
    QString ibt;    // reseller IBT number as typed, "####-####"
    double gholGal = 0;   // biodiesel gallons (BC)
    double otherGal = 0;  // gasohol, gasoline and other motor fuel gallons (BD)
    double prepaid = 0;   // the line's tax as shown (BF); never written
};

struct Pst2Figures {
    double gholRate = 0;   // BA347, dollars per gallon
    double otherRate = 0;  // BA348
    std::array<Pst2Line, 4> lines;
};

// Load: the lines from rows 350 to 353, a rate of 0 replaced by its start-up default
// (gblPST2GasoholRate, gblPST2OtherRate), the line totals only when BF354 is not 0.
Pst2Figures loadPst2Figures(const book::Workbook& book);

// The total the window shows for a line: unrounded, unlike the template's.
double pst2LineTotal(double gholGal, double otherGal, double gholRate, double otherRate);

// The first line (0 to 3) whose reseller IBT number was typed in part (some digits, not 8), or -1. Such a
// number would go to the state as eight zeros: OK says so and stores nothing.
int resellerIbtTypedInPart(const Pst2Figures& figures);
// The message for a reseller IBT number typed in part on line `line` (0 to 3).
void tellResellerIbtTypedInPart(int line);

// OK: sets the text of BA, BB, BC and BD of each line (empty fields too), then of BA347 and BA348.
void okPst2Figures(book::Workbook& book, const Pst2Figures& figures);

}  // namespace schedules
}  // namespace vesk
