// The main window's print commands, connected to the return print and the voucher print.
#include "printing/PrintingHooks.h"

#include "printing/PrintReturn.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

void installPrintingHooks() {
    worksheetHooks().printReturn = [] { printing::PrintReturn(); };
    worksheetHooks().printPaymentVoucher = [] { printing::PrintPaymentVoucher(); };
}

}  // namespace vesk
