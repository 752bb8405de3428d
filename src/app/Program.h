// The program as the preparer runs it: the Widgets services, every window registered by its name
// and the hooks between the subsystems. main() calls it before the start-up procedure; window tests
// call it to run the real windows.
#pragma once

#include "platform/widgets/WidgetServices.h"

namespace vesk {

void setUpProgram(WidgetWindowHost& host);

}  // namespace vesk
