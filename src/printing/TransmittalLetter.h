// The transmittal letter: the covering letter block A71:G112 of the open return's workbook, completed
// with the body kept in Trans.prn and the companion returns' payment texts, then printed.
#pragma once

#include <QString>
#include <optional>

namespace vesk {
class OpenReturn;
class OpenReturns;
namespace book {
class Workbook;
}
}  // namespace vesk

namespace vesk::printing {

inline constexpr char kTransmittalPrintArea[] = "$A$71:$G$112";
inline constexpr char kTransmittalBodyFile[] = "Trans.prn";

// The payment text of a companion return's letter line (rows 93 to 95) for the client's filing type and
// payment type, compared exactly; nullopt when the line's text is to be left as it is.
std::optional<QString> companionPaymentText(const QString& filingType, const QString& typeOfPmt);

// Puts the first 12 lines of Trans.prn (program folder) into A101:A112 of `letter`, rows the file does not
// fill emptied, sets the body in Arial 12 and selects TotReceipts again. The file is read through the scratch
// workbook, which is unloaded afterwards. A missing or unreadable file leaves an empty body.
void fillTransmittalBody(book::Workbook& letter);

// For each of rows 93 to 95 whose C cell shows "$", writes the companion payment text of the open client
// (gblFilingType, gblTypeOfPmt) into its E cell; other rows and texts stay.
void fillCompanionPaymentTexts(book::Workbook& letter);

// Completes the multi-site letter of `home` (the consolidated return): the body, the ST-4 and ST-14 payment
// texts and, in a quarter-end month of a client filing the ST-8 (gblST8Default, gblPeriodCode), the ST-8 line.
void fillST2TransmittalLetter(book::Workbook& home);

// Sets the letter's print area and prints it through the workbook printing, with the print dialog.
void printTransmittalBlock(book::Workbook& letter);

// The main window's transmittal command: completes the letter of the open return (returns.current():
// the main window's, or the consolidated ST-2 return while gblMultiLocFlag is not 0) and prints it.
// Never shows a message.
void PrintTransmittalLetter(OpenReturns& returns);

// The ST-2 home window's transmittal command: the same on the consolidated return `home`, with the
// multi-site ST-8 line.
void PrintST2Transmittal(OpenReturn& home);

}  // namespace vesk::printing
