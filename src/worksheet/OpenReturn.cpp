// Which of the open returns is the one the commands act on.
#include "worksheet/OpenReturn.h"

#include "core/Globals.h"

namespace vesk {

void OpenReturn::clear() {
    book_.copyFrom(book::Workbook());
    book_.setModified(false);
    seen_ = SeenFile();
}

OpenReturn& OpenReturns::current() { return gbl().gblMultiLocFlag != 0 ? st2Home_ : main_; }

}  // namespace vesk
