// The installer step: the default data folder with its archive folder, the PDF folder and the
// e-file work folder, each created only when missing.
#pragma once

#include "platform/Status.h"

namespace vesk {

// Creates the folders of the fixed-path table that are missing, and copies the empty client
// database shipped in the program folder into the default data folder when none is there.
Status installDataFolders();

}  // namespace vesk
