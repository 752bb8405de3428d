// Module-wide values of the client and site windows.
#include "clients/ClientGlobals.h"
#include "platform/ModuleState.h"

namespace vesk {

namespace {
ClientGlobals state;
}

ClientGlobals& clientGlobals() { return state; }
void resetClientGlobals() { state = ClientGlobals(); }

namespace {
[[maybe_unused]] const bool kClientGlobalsResetRegistered = registerStateReset(&resetClientGlobals);
}  // namespace

}  // namespace vesk
