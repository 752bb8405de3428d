// The program as main() wires it: every operation a window's command hands on to another part is set,
// so that no command of the preparer's program ever answers that its feature is not yet available.
#include <gtest/gtest.h>

#include "app/Program.h"
#include "efile/AckProcessing.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {
namespace {

TEST(ProgramWiring, EveryCommandReachesItsOperation) {
    static WidgetWindowHost host;
    static OpenReturns returns;
    setUpProgram(host, returns);
    const WorksheetHooks& h = worksheetHooks();
    const std::pair<const char*, bool> hooks[] = {
        {"print the return", bool(h.printReturn)},
        {"print the transmittal letter", bool(h.printTransmittalLetter)},
        {"print the payment voucher", bool(h.printPaymentVoucher)},
        {"eFile Now", bool(h.eFileThisNow)},
        {"Get Ack's", bool(h.getAcknowledgments)},
        {"import the DOS program's clients", bool(h.convertDosClients)},
        {"the multi-site (ST-2) return window", bool(h.multiSiteHandOver)},
        {"print a workbook area (Reprint Confirm)", bool(h.printWorkbookArea)},
        {"print an acknowledgement's status page", bool(efile::ackHooks().printStatusPage)},
    };
    for (const auto& [name, set] : hooks) EXPECT_TRUE(set) << name;
}

}  // namespace
}  // namespace vesk
