// Module-wide values that only the client and site windows share (the setup mode, the rate chooser's
// caller and its suppression, the next-client offer). They start empty or false, as every module-wide
// value does; the values several subsystems share live in core's Globals.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace vesk {

struct ClientGlobals {
    QString gblClientSetupMode;           // "Setup" or "Edit"
    QString gblSiteSetupMode;             // "Setup" or "Edit"
    bool gblMethodRateForClient = false;  // the rate chooser works for the client window (else the site window)
    bool gblSuppressAddAnother = false;   // a save in "Setup" mode does not offer the next client
    bool gblSuppressRateCode = false;     // a stored record is being put onto the rate chooser
    QPointer<QObject> gblLastActiveControl;  // the control the client window's IBT box noted on taking the focus
};

ClientGlobals& clientGlobals();
void resetClientGlobals();

}  // namespace vesk
