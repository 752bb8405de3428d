// Registering the food and drug, prescriptions, servicepersons, on-time and tax-collected windows.
#include "schedules/windows/ScheduleWindowsA.h"

#include "platform/widgets/WidgetServices.h"
#include "schedules/ScheduleFrame.h"
#include "schedules/windows/frmFood.h"
#include "schedules/windows/frmOnTime.h"
#include "schedules/windows/frmPrescripts.h"
#include "schedules/windows/frmServicePerson.h"

namespace vesk {

void registerScheduleWindowsA(WidgetWindowHost& host) {
    using namespace schedules;
    host.registerWindow(QStringLiteral("frmFood"), [](QWidget* owner) { return new frmFood(owner); });
    host.registerWindow(QStringLiteral("frmPrescripts"), [](QWidget* owner) { return new frmPrescripts(owner); });
    host.registerWindow(QStringLiteral("frmServicePerson"), [](QWidget* owner) { return new frmServicePerson(owner); });
    host.registerWindow(QStringLiteral("frmOnTime"), [](QWidget* owner) { return new frmOnTime(owner); });
    host.registerWindow(QStringLiteral("frmTaxCollected"), [](QWidget* owner) { return new frmTaxCollected(owner); });
    setShowMainWindow(showMainWindowNow);
}

}  // namespace vesk
