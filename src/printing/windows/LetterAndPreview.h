// Wiring of the transmittal letter and the print preview window into the program.
#pragma once

namespace vesk {

class OpenReturns;
class WidgetWindowHost;

// Sets the worksheet hook printTransmittalLetter to the transmittal letter.
void installLetterAndPreviewHooks();

// Registers frmPrintPreview with the window host.
void registerPrintingWindows(WidgetWindowHost& host, OpenReturns& returns);

}  // namespace vesk
