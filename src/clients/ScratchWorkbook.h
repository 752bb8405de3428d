// The scratch workbook: a hidden workbook loaded with the return template, in which the client and
// site windows compute a location's total rate (the template's G1, I61, I62 and E8). It stands in for
// the hidden window frmProgVar until the main window's code provides that window.
#pragma once

#include "book/Workbook.h"
#include "platform/Status.h"

namespace vesk::clients {

// Loads (or reloads) the template Prog.vts of the program folder into the scratch workbook, making
// the workbook when there is none. On failure the workbook stays as it was and the status says why.
Status LoadProgVarScratchWorkbook();

// The scratch workbook, or nullptr while none is loaded.
book::Workbook* scratchWorkbook();

// Drops the scratch workbook (the hidden window's unload).
void UnloadProgVarScratchWorkbook();

// Puts `book` in place of the scratch workbook (tests; nullptr drops it). Not owned.
void setScratchWorkbookForTest(book::Workbook* book);

}  // namespace vesk::clients
