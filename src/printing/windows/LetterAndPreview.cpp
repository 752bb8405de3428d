// Wiring of the transmittal letter and the print preview window into the program.
#include "printing/windows/LetterAndPreview.h"

#include "platform/widgets/WidgetServices.h"
#include "printing/TransmittalLetter.h"
#include "printing/windows/frmPrintPreview.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

void installLetterAndPreviewHooks() {
    worksheetHooks().printTransmittalLetter = [](OpenReturns& returns) { printing::PrintTransmittalLetter(returns); };
}

void registerPrintingWindows(WidgetWindowHost& host, OpenReturns& returns) {
    host.registerWindow(QStringLiteral("frmPrintPreview"),
                        [&returns](QWidget* owner) { return new frmPrintPreview(returns, owner); });
}

}  // namespace vesk
