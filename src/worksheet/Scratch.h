// The hidden scratch workbook (the workbook of the hidden window frmProgVar): loaded from the
// template for rate look-ups and used to read the transmittal letter text.
#pragma once

#include "platform/Status.h"

namespace vesk {

namespace book {
class Workbook;
}

book::Workbook& ScratchWorkbook();

// Reads the template Prog.vts into the scratch workbook.
Status loadScratchTemplate();

}  // namespace vesk
