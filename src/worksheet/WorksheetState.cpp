// Module-wide values of the worksheet procedures.
#include "worksheet/WorksheetState.h"

namespace vesk {

WorksheetState& worksheetState() {
    static WorksheetState state;
    return state;
}

void resetWorksheetState() { worksheetState() = WorksheetState{}; }

}  // namespace vesk
