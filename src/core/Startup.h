// The program's start-up procedure Main and the restart after a settings change.
#pragma once

#include <functional>

#include "platform/Status.h"

namespace vesk {

// What the start-up calls in other subsystems; app/ sets these, tests script them.
struct StartupHooks {
    std::function<void()> openDatabases;        // opening both databases
    std::function<void()> mainWindowShown;      // limits the workbook's shown area, gives it the focus
    // Finishes what a transmission cut short by the program's end left undone (its pending marker).
    std::function<void()> finishInterruptedTransmission;
    // The acknowledgement cycle (its checks, the fetches, the waits and the processing).
    std::function<void()> acknowledgementCycle;
    // The start's last step, after the acknowledgement offer: the focus in the main window's pick list,
    // where a preparer's first keys go (a client's name).
    std::function<void()> readyForPick;
    std::function<void()> closeForRestart;      // closes the databases and the main window
    // Before a change that restarts the program: settles the open return's unsaved changes (the save
    // question). False when the user cancelled or the save failed: nothing is changed then.
    std::function<bool()> settleBeforeRestart;
};
StartupHooks& startupHooks();

// Removes from the program's folders (the program folder, the data folder and its archive folders, the
// settings folder, the e-file work folder and the PDF folder) what an earlier run's writes left when it
// was ended in the middle of one (removeWriteLeftovers). Main calls it once the settings are read.
void removeLeftoversOfEarlierRuns();

// Shows the splash window, reads the settings, sets the tax year's values, opens the databases,
// shows the main window and offers to fetch acknowledgements for pending e-files.
void Main();

// Asks for a restart: the current event handler unwinds first, then the windows are closed and
// Main runs again (never inside a window that is being destroyed).
void RequestRestart();

}  // namespace vesk
