// The module-wide state of the libraries: each module that keeps state for the whole run registers how to
// put it back to its value at program start; resetModuleState() runs every registered reset. Every test
// starts from it.
#pragma once

namespace vesk {

// Registers a reset. Returns true, so that a module registers from a namespace-scope initializer beside
// its state (the state and its reset are linked in together).
bool registerStateReset(void (*reset)());

// Puts every registered module's state back to its value at program start.
void resetModuleState();

}  // namespace vesk
