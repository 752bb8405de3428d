// Registering the amended return's window.
#include "amended/windows/AmendedWindows.h"

#include "amended/windows/frmST1X.h"
#include "platform/widgets/WidgetServices.h"

namespace vesk {

void registerAmendedWindows(WidgetWindowHost& host) {
    host.registerWindow(QStringLiteral("frmST1X"), [](QWidget* owner) { return new frmST1X(owner); });
}

}  // namespace vesk
