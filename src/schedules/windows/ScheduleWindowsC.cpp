// Registering the ST-8, ST-14, E911, business district and debit-with-return windows.
#include "schedules/windows/ScheduleWindowsC.h"

#include "platform/widgets/WidgetServices.h"
#include "schedules/windows/frmBusDist.h"
#include "schedules/windows/frmDebitWithReturn.h"
#include "schedules/windows/frmE911.h"
#include "schedules/windows/frmST14.h"
#include "schedules/windows/frmST8.h"

namespace vesk {

// Registration touches no workbook or record, since the constructors run only when the host calls
// a lambda. `returns` is captured by reference and is read at that later moment, so the windows
// work on the returns open then, not on those open now.
void registerScheduleWindowsC(WidgetWindowHost& host, OpenReturns& returns) {
    using namespace schedules;
    host.registerWindow(QStringLiteral("frmST8"), [&returns](QWidget* owner) { return new frmST8(returns, owner); });
    host.registerWindow(QStringLiteral("frmST14"), [&returns](QWidget* owner) { return new frmST14(returns, owner); });
    host.registerWindow(QStringLiteral("frmE911"), [&returns](QWidget* owner) { return new frmE911(returns, owner); });
    host.registerWindow(QStringLiteral("frmBusDist"),
                        [&returns](QWidget* owner) { return new frmBusDist(returns, owner); });
    // The debit window is registered like the others although it has a Cancel button; that
    // difference lies in its class, through the virtual escapePressed and closeRequested, and the
    // host needs no special case.
    host.registerWindow(QStringLiteral("frmDebitWithReturn"),
                        [&returns](QWidget* owner) { return new frmDebitWithReturn(returns, owner); });
}

}  // namespace vesk
