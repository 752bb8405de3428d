// Printing the open return: PrintReturn joins every page the return needs to its overlay in the
// printer job and the PDF job, prints, converts and archives the PDF and records the print; the
// payment voucher printed by itself.
#pragma once

#include <QString>

#include "platform/Status.h"

namespace vesk {
class OpenReturns;
namespace book {
class Workbook;
}
}  // namespace vesk

namespace vesk::printing {

// Prints the open return, returns.current() (gblMultiLocFlag chooses it). With gblEFileNow set it is the
// after-filing print: only the payment voucher, when one applies, goes to the printer. Failures are
// reported to the user; nothing is raised. A return the printer refused is not printed: the print
// ends there, with no refeed message, no PDF, archive copy or record of it (a filed return, whose
// voucher alone goes to the printer, is still archived and recorded).
void PrintReturn(OpenReturns& returns);

// Copies the PDF folder's VTPDF.pdf into gblArchiveYearPath (created when missing, one level) as
// "<ClientName> <first four><last four characters of C3 of `book`>.PDF", replacing an older copy. Characters
// a file name cannot hold in the client's name become "_".
Status archiveReturnPdf(const book::Workbook& book);
// The same, reporting a failure to the user.
void ArchiveReturnPdf(const book::Workbook& book);

// Writes the voucher page of the open return (returns.current()) and prints it alone: one copy to the program's printer with the print
// method "PCL", otherwise a PDF of it made in the program folder and opened with "PDF".
void PrintPaymentVoucher(OpenReturns& returns);

// Deletes the files of `folder` whose names end in `extension` (".job"), whatever their case.
// False when one of them could not be deleted.
bool deleteFilesWithExtension(const QString& folder, const QString& extension);

// Sends a job of the program folder to gblPrinterName through the raw print service. A refused
// property (a missing job, 0 copies) is reported; printing failures are reported by the service.
// True when the job reached the printer.
bool sendJobToPrinter(const QString& jobName, int copies, const QString& displayName);

}  // namespace vesk::printing
