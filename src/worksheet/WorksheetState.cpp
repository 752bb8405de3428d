// Module-wide values of the worksheet procedures.
#include "worksheet/WorksheetState.h"
#include "platform/ModuleState.h"

namespace vesk {

WorksheetState& worksheetState() {
    static WorksheetState state;
    return state;
}

void resetWorksheetState() { worksheetState() = WorksheetState{}; }

namespace {
[[maybe_unused]] const bool kWorksheetStateResetRegistered = registerStateReset(&resetWorksheetState);
}  // namespace

}  // namespace vesk
