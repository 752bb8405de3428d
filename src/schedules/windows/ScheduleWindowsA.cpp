// Registering the food and drug, prescriptions, servicepersons, on-time and tax-collected windows.
#include "schedules/windows/ScheduleWindowsA.h"

#include "platform/widgets/WidgetServices.h"
#include "schedules/ScheduleFrame.h"
#include "schedules/windows/frmFood.h"
#include "schedules/windows/frmOnTime.h"
#include "schedules/windows/frmPrescripts.h"
#include "schedules/windows/frmServicePerson.h"

namespace vesk {

// Each registration pairs a window name with a function that builds the window on demand. The
// functions hold `returns` by reference, so it must outlive every use the host makes of them.
void registerScheduleWindowsA(WidgetWindowHost& host, OpenReturns& returns) {
    using namespace schedules;
    // Each call makes a new window, so the boxes and closing_ start afresh rather than keeping the
    // state of an earlier opening.
    host.registerWindow(QStringLiteral("frmFood"), [&returns](QWidget* owner) { return new frmFood(returns, owner); });
    host.registerWindow(QStringLiteral("frmPrescripts"),
                        [&returns](QWidget* owner) { return new frmPrescripts(returns, owner); });
    host.registerWindow(QStringLiteral("frmServicePerson"),
                        [&returns](QWidget* owner) { return new frmServicePerson(returns, owner); });
    host.registerWindow(QStringLiteral("frmOnTime"),
                        [&returns](QWidget* owner) { return new frmOnTime(returns, owner); });
    host.registerWindow(QStringLiteral("frmTaxCollected"),
                        [&returns](QWidget* owner) { return new frmTaxCollected(returns, owner); });
    // This hook is set here and not in registerScheduleWindowsB or registerScheduleWindowsC. It
    // gives the schedule code a way to bring up the main window without depending on MainView
    // itself.
    setShowMainWindow(showMainWindowNow);
}

}  // namespace vesk
