// Module-wide values that only the main window's and the year-to-date window's procedures share.
#pragma once

#include <QString>

namespace vesk {

struct WorksheetState {
    QString gblArchivedFile;   // the archived return opened last
    QString gblYtdClientName;  // the client picked in the year-to-date window (empty when none)
};

WorksheetState& worksheetState();
void resetWorksheetState();

}  // namespace vesk
