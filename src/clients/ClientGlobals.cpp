// Module-wide values of the client and site windows.
#include "clients/ClientGlobals.h"

namespace vesk {

namespace {
ClientGlobals state;
}

ClientGlobals& clientGlobals() { return state; }
void resetClientGlobals() { state = ClientGlobals(); }

}  // namespace vesk
