// Registering the ST-8, ST-14, E911, business district and debit-with-return windows.
#include "schedules/windows/ScheduleWindowsC.h"

#include "platform/widgets/WidgetServices.h"
#include "schedules/windows/frmBusDist.h"
#include "schedules/windows/frmDebitWithReturn.h"
#include "schedules/windows/frmE911.h"
#include "schedules/windows/frmST14.h"
#include "schedules/windows/frmST8.h"

namespace vesk {

void registerScheduleWindowsC(WidgetWindowHost& host) {
    using namespace schedules;
    host.registerWindow(QStringLiteral("frmST8"), [](QWidget* owner) { return new frmST8(owner); });
    host.registerWindow(QStringLiteral("frmST14"), [](QWidget* owner) { return new frmST14(owner); });
    host.registerWindow(QStringLiteral("frmE911"), [](QWidget* owner) { return new frmE911(owner); });
    host.registerWindow(QStringLiteral("frmBusDist"), [](QWidget* owner) { return new frmBusDist(owner); });
    host.registerWindow(QStringLiteral("frmDebitWithReturn"),
                        [](QWidget* owner) { return new frmDebitWithReturn(owner); });
}

}  // namespace vesk
