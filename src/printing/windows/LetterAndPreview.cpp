// Wiring of the transmittal letter and the print preview window into the program.
#include "printing/windows/LetterAndPreview.h"

#include "platform/widgets/WidgetServices.h"
#include "printing/TransmittalLetter.h"
#include "printing/windows/frmPrintPreview.h"
#include "worksheet/WorksheetHooks.h"

namespace vesk {

void installLetterAndPreviewHooks() { worksheetHooks().printTransmittalLetter = [] { printing::PrintTransmittalLetter(); }; }

void registerPrintingWindows(WidgetWindowHost& host) {
    host.registerWindow(QStringLiteral("frmPrintPreview"), [](QWidget* owner) { return new frmPrintPreview(owner); });
}

}  // namespace vesk
