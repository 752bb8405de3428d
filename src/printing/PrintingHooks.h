// Connects the return print and the voucher print to the main window's commands.
#pragma once

namespace vesk {

// Sets worksheetHooks().printReturn and printPaymentVoucher.
void installPrintingHooks();

}  // namespace vesk
