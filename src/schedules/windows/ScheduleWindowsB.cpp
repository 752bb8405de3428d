// Registering the motor fuel, PST-2, prepaid tax, ST-4 and home-rule windows.
#include "schedules/windows/ScheduleWindowsB.h"

#include "platform/widgets/WidgetServices.h"
#include "schedules/windows/frmGas.h"
#include "schedules/windows/frmHR.h"
#include "schedules/windows/frmPST2.h"
#include "schedules/windows/frmPrepaid.h"
#include "schedules/windows/frmST4.h"

namespace vesk {

void registerScheduleWindowsB(WidgetWindowHost& host) {
    using namespace schedules;
    host.registerWindow(QStringLiteral("frmGas"), [](QWidget* owner) { return new frmGas(owner); });
    host.registerWindow(QStringLiteral("frmPST2"), [](QWidget* owner) { return new frmPST2(owner); });
    host.registerWindow(QStringLiteral("frmPrepaid"), [](QWidget* owner) { return new frmPrepaid(owner); });
    host.registerWindow(QStringLiteral("frmST4"), [](QWidget* owner) { return new frmST4(owner); });
    host.registerWindow(QStringLiteral("frmHR"), [](QWidget* owner) { return new frmHR(owner); });
}

}  // namespace vesk
