// The main window's print commands, connected to the return print and the voucher print.
#include "printing/PrintingHooks.h"

#include "printing/PrintReturn.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

void installPrintingHooks() {
    worksheetHooks().printReturn = [](OpenReturns& returns) { printing::PrintReturn(returns); };
    worksheetHooks().printPaymentVoucher = [](OpenReturns& returns) { printing::PrintPaymentVoucher(returns); };
}

}  // namespace vesk
