// Registering the amended return's window.
#include "amended/windows/AmendedWindows.h"

#include "amended/windows/frmST1X.h"
#include "platform/widgets/WidgetServices.h"
#include "worksheet/OpenReturn.h"

namespace vesk {

// The factory keeps `returns` by reference, so it must outlive the registration; main() is asked
// only when a window is built.
void registerAmendedWindows(WidgetWindowHost& host, OpenReturns& returns) {
    host.registerWindow(QStringLiteral("frmST1X"),
                        [&returns](QWidget* owner) { return new frmST1X(returns.main(), owner); });
}

}  // namespace vesk
