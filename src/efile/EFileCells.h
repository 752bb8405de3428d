// The cells of the return workbook that the e-file records read (EFileStagingBlock, ST2EFileBlock),
// by their A1 names; the period cells are PeriodCells and the PST-2 cells PST2Block.
#pragma once

#include "worksheet/ReturnCells.h"

namespace vesk::efile {

namespace ecells {

#define VESK_CELL(n) inline constexpr Cell n = a1(#n)
// EFileStagingBlock: the head of every ST-1 record.
VESK_CELL(BI200);  // "***ST1V3.0***"
VESK_CELL(BI201);  // "RTN"
VESK_CELL(BI202);  // "ST1     "
VESK_CELL(BI203);  // "00000001"
VESK_CELL(BI207);  // five blanks
VESK_CELL(BF206);  // taxpayer ID
VESK_CELL(BN206);  // today as yyyyddd
VESK_CELL(BN205);  // today
VESK_CELL(BL246);  // taxpayer telephone, 10 digits
VESK_CELL(BF259);  // name line
VESK_CELL(BF260);  // address line 2
VESK_CELL(BF261);
VESK_CELL(BF262);
VESK_CELL(BF263);

// ST2EFileBlock: slot 1 of the ST-2 page (the site being written) formatted for the record.
VESK_CELL(AP73);   // site counter
VESK_CELL(AR73);   // site counter, 8 digits
VESK_CELL(AN81);   // taxpayer ID
VESK_CELL(AK75);   // location code digits
VESK_CELL(AL75);   // site code
VESK_CELL(AK76);
VESK_CELL(AK77);
VESK_CELL(AK78);
VESK_CELL(AK79);
VESK_CELL(AN75);
VESK_CELL(AP75);
VESK_CELL(AR75);
VESK_CELL(AN77);
VESK_CELL(AP77);
VESK_CELL(AR77);
VESK_CELL(AN79);
VESK_CELL(AP79);
VESK_CELL(AR79);
#undef VESK_CELL

}  // namespace ecells

}  // namespace vesk::efile
