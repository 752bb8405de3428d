// The program as the preparer runs it: the Widgets services, every window registered by its name
// and the hooks between the subsystems. main() calls it before the start-up procedure; window tests
// call it to run the real windows.
#pragma once

#include "platform/widgets/WidgetServices.h"
#include "worksheet/OpenReturn.h"

namespace vesk {

// `returns` are the program's open returns, handed to the windows that work on them.
void setUpProgram(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
