// The registry of module-state resets.
#include "platform/ModuleState.h"

#include <vector>

namespace vesk {

namespace {
std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> all;
    return all;
}
}  // namespace

bool registerStateReset(void (*reset)()) {
    resets().push_back(reset);
    return true;
}

void resetModuleState() {
    // The resets are independent of one another (recordsets share their connection), so any order does.
    for (void (*reset)() : resets()) reset();
}

}  // namespace vesk
