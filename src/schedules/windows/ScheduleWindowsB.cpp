// Registering the motor fuel, PST-2, prepaid tax, ST-4 and home-rule windows.
#include "schedules/windows/ScheduleWindowsB.h"

#include "platform/widgets/WidgetServices.h"
#include "schedules/windows/frmGas.h"
#include "schedules/windows/frmHR.h"
#include "schedules/windows/frmPST2.h"
#include "schedules/windows/frmPrepaid.h"
#include "schedules/windows/frmST4.h"

namespace vesk {

// No window is built here; the lambdas only keep a reference to `returns`, which has to stay alive
// as long as the host may call them. A window added to this group needs its own name, by which the
// host finds it.
void registerScheduleWindowsB(WidgetWindowHost& host, OpenReturns& returns) {
    using namespace schedules;
    // The owner arrives when the window is opened, not at registration, so the same entry can
    // serve different parents.
    host.registerWindow(QStringLiteral("frmGas"), [&returns](QWidget* owner) { return new frmGas(returns, owner); });
    host.registerWindow(QStringLiteral("frmPST2"), [&returns](QWidget* owner) { return new frmPST2(returns, owner); });
    host.registerWindow(QStringLiteral("frmPrepaid"),
                        [&returns](QWidget* owner) { return new frmPrepaid(returns, owner); });
    host.registerWindow(QStringLiteral("frmST4"), [&returns](QWidget* owner) { return new frmST4(returns, owner); });
    host.registerWindow(QStringLiteral("frmHR"), [&returns](QWidget* owner) { return new frmHR(returns, owner); });
}

}  // namespace vesk
