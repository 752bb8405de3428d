// The scratch workbook.
#include "worksheet/Scratch.h"

#include "book/Workbook.h"
#include "worksheet/ClientLoad.h"

namespace vesk {

book::Workbook& ScratchWorkbook() {
    static book::Workbook* scratch = new book::Workbook;  // lives for the whole run
    return *scratch;
}

Status loadScratchTemplate() { return loadTemplate(ScratchWorkbook()); }

}  // namespace vesk
