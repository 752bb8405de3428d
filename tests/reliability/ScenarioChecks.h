// What the crash tests accept as the state of a scenario's folders after the child ended: each
// check fails the test on a state that is neither old nor new (or not whole) and returns the name
// of the state it found.
#pragma once

#include <QString>

#include "WriteScenarios.h"

namespace vesk::test {

// "old", "new", or the name of a whole intermediate state (a scenario of several saves).
QString checkScenarioState(const QString& scenario, const ScenarioFolders& folders);

// True when a crash that left the state `left` of `scenario` came before anything of the write was
// done that the program must finish: the state stays old after the recovery.
bool stillUndone(const QString& scenario, const QString& left);

// True for the name of a temporary file that an atomic write names only to put its file in place
// (".<name>.vesk-XXXXXX") or that the protection key is made under ("protection.key.new<process>"): a
// crash may leave one beside the old state, whole, and the next start removes it (KilledWriteLeftovers).
bool isWriteLeftover(const QString& name);

// Opens the client database of `data` as the program's start does; true when the client table and
// the pick list opened.
bool programOpensDataFolder(const ScenarioFolders& folders, const QString& data);

}  // namespace vesk::test
