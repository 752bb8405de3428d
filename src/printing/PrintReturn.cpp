// The return print: the pages of every form the return needs, the printer job, the PDF job, the
// converter, the archive copy and the records of the print.
#include "printing/PrintReturn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "book/Workbook.h"
#include "clients/ClientSites.h"
#include "core/DataFolder.h"
#include "core/Globals.h"
#include "dao/DaoError.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "platform/FileCopy.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "printing/AppError.h"
#include "printing/CommonServices.h"
#include "printing/DataPage.h"
#include "printing/FigureCheck.h"
#include "printing/PrintJobs.h"
#include "printing/ST2Page.h"
#include "worksheet/ClientLoad.h"
#include "worksheet/LiabilityPeriod.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"
#include "worksheet/SavedReturns.h"
#include "worksheet/YtdSummary.h"
#include "worksheet/ReturnCells.h"
#include "worksheet/cells/ST8Block.h"

namespace vesk::printing {
namespace {

void printProblem(const QString& text) { MsgBox(text, vbOKOnly | vbExclamation, "Print Problem"); }

// A return with a figure no form can carry is neither printed nor archived: the user is told the line.
bool printableOrSaySo(const book::Workbook& book) {
    const auto unfit = findUnfitFigure(book);
    if (!unfit) return true;
    MsgBox(unfitFigureText(*unfit, QStringLiteral("Return has NOT been printed.")), vbOKOnly | vbExclamation,
           QStringLiteral("Return Not Printed"));
    return false;
}

// One form page: its writer, then its overlay and page into ST.JOB (unless `toPrinter` is false)
// and into the PDF job.
Status addFormPage(const book::Workbook& book, const FormPage& page, Status (*writer)(const book::Workbook&),
                   bool toPrinter, PdfJob& pdfJob) {
    if (Status s = writer(book); !s) return s;
    if (toPrinter) {
        if (Status s = addPageToPrinterJob(page.printerOverlay, page.dataPage, kReturnJob); !s) return s;
    }
    return pdfJob.addPage(programFile(page.pdfOverlay), programFile(page.dataPage));
}

// Writes every page into the jobs (steps from the front to the voucher). A failure (a page not
// written, a form file missing, a job the disk cannot take) stops at the page that failed: the PDF
// job is then dropped, and nothing of the print is printed, converted or recorded. With the pause on, the front
// has a job of its own, sent once every page is written (the printer it goes to must take it before
// the user is asked to refeed).
Status buildJobs(book::Workbook& book, bool pause, PdfJob& pdfJob) {
    Globals& g = gbl();
    const bool toPrinter = !g.gblEFileNow;

    if (Status s = WriteST1FrontData(book); !s) return s;
    if (toPrinter) {
        if (Status s = addPageToPrinterJob(kST1FrontPage.printerOverlay, kST1FrontPage.dataPage,
                                           pause ? kFrontJob : kReturnJob, kStartJob);
            !s)
            return s;
    }
    if (Status s = pdfJob.create(programFile(kPdfJob)); !s) return s;
    if (Status s = pdfJob.addPage(programFile(kST1FrontPage.pdfOverlay), programFile(kST1FrontPage.dataPage)); !s) {
        return s;
    }

    if (Status s = WriteST1BackData(book); !s) return s;
    if (toPrinter) {
        if (Status s = addPageToPrinterJob(kST1BackPage.printerOverlay, kST1BackPage.dataPage, kReturnJob,
                                           pause ? kStartJob : kAppendToJob);
            !s)
            return s;
    }
    if (Status s = pdfJob.addPage(programFile(kST1BackPage.pdfOverlay), programFile(kST1BackPage.dataPage)); !s) {
        return s;
    }

    if (g.gblMultiLocFlag != 0) {
        // Every ST-2 page lies between the ST-1 back and the companion returns.
        dao::Recordset* sites = rsClientSites();
        if (!sites) return Status::error("The sites of the multi-site client are not open.");
        if (Status s = PrintST2Pages(book, *sites, pdfJob, toPrinter); !s) return s;
    }

    if (g.gblST4Flag != 0) {
        if (Status s = addFormPage(book, kST4Page, WriteST4Data, toPrinter, pdfJob); !s) return s;
    }
    if (g.gblST14Default != 0) {
        if (Status s = addFormPage(book, kST14Page, WriteST14Data, toPrinter, pdfJob); !s) return s;
    }
    // The ST-8 is a quarterly return: it goes with the return of a quarter's last month only (the e-file
    // sends it then too), whatever the tire marker says in another month.
    const bool st8 = g.gblST8Default != 0 && returnIsQuarterEnd(book) &&
                     (g.gblMultiLocFlag != 0 || cellNumber(book, ST8Block::kMarker) == 1);
    if (st8) {
        if (Status s = addFormPage(book, kST8Page, WriteST8Data, toPrinter, pdfJob); !s) return s;
    }
    if (g.gblTypeOfPmt == "Check" && g.gblFilingType == "eFile") {
        // The voucher goes to the printer after a filing too: the check is mailed with it.
        if (Status s = addFormPage(book, kVoucherPage, WriteVoucherData, true, pdfJob); !s) return s;
    }
    return Status::ok();
}

// Copies the PDF job into the PDF folder and has the converter make the PDF there.
Status convertToPdf() {
    const QString pdfFolder = fixedPaths().pdfFolder;
    if (!QFileInfo(pdfFolder).isDir()) {
        if (Status s = makeFolder(pdfFolder); !s) return s;
    }
    const QString target = pdfFolder + '/' + kPdfJob;
    if (Status s = replaceWithCopy(programFile(kPdfJob), target); !s) return Status::error("Cannot copy the PDF job to " + target);
    return runPdfConverter(pdfFolder);
}

// The records of a print: the saved return, the year-to-date row, a paper return's last period
// and the client pick list.
void recordPrint(OpenReturns& returns, book::Workbook& book) {
    Globals& g = gbl();
    MainView* view = mainView();
    if (g.gblMultiLocFlag == 0) saveReturnReporting(returns.main());

    const ClientHandles handles = clientHandles();
    if (!handles.rsClient || !handles.rsClient->hasCurrent()) return;
    dao::Recordset& rsClient = *handles.rsClient;
    QString clientName;
    try {
        clientName = rsClient.value("ClientName").toString();
        if (handles.dbClients) UpdateYtdSummary(*handles.dbClients, clientName, book);
        // A paper return of an older period printed again leaves the later period as the last filed one.
        const QString printed = cellText(book, PeriodCells::kPrintedLabel);
        if (g.gblFilingType != "eFile" && filedPeriodAdvances(rsClient.value("DateOfCurrentRet").toString(), printed)) {
            rsClient.edit();
            rsClient.setValue("DateOfCurrentRet", printed);
            rsClient.update();
        }
    } catch (const dao::DaoError& e) {
        if (rsClient.editing()) rsClient.cancelUpdate();
        printProblem("The print could not be recorded for the client.\n" + e.description());
    }
    // Only the printed client's row can have changed (its last filed period).
    if (view) RefreshClientPickListRow(view->pickList(), clientName);
}

// How the client's return of `book`'s period was filed, when it was: the client's "Last Filed For" names the
// period (a paper return printed, an e-file accepted), or the period's eFile confirmation is in the archive.
// Empty when it was not.
QString filedAs(const book::Workbook& book) {
    const ClientHandles handles = clientHandles();
    if (!handles.rsClient || !handles.rsClient->hasCurrent()) return {};
    QString clientName, lastFiled;
    try {
        clientName = handles.rsClient->value("ClientName").toString();
        lastFiled = handles.rsClient->value("DateOfCurrentRet").toString().trimmed();
    } catch (const dao::DaoError&) {
        return {};
    }
    const QString end = cellText(book, PeriodCells::kEnd).trimmed();  // YYYYMMDD
    const QString endDate = end.size() == 8 ? end.mid(4, 2) + '/' + end.mid(6, 2) + '/' + end.left(4) : QString();
    if (!lastFiled.isEmpty() && (lastFiled == cellText(book, PeriodCells::kLabel).trimmed() ||
                                 lastFiled == cellText(book, PeriodCells::kPrintedLabel).trimmed() || lastFiled == endDate))
        return QStringLiteral("Client Setup's Last Filed For is ") + lastFiled;
    // The confirmation is named as the e-file's pending marker was: client, IBT number, period end and form.
    QString fileName = clientName;
    for (QChar& c : fileName)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("/\\:*?\"<>|").contains(c)) c = ' ';
    if (end.isEmpty()) return {};
    for (const QString& name : normalFiles(gbl().gblArchiveYearPath, "*")) {
        if (name.startsWith(fileName + ' ', Qt::CaseInsensitive) &&
            name.endsWith(' ' + end + " ST-1.cfm", Qt::CaseInsensitive))
            return QStringLiteral("its eFile confirmation is archived (") + name + ')';
    }
    return {};
}

// Before a period already filed is printed again (which replaces its archived PDF and its year-to-date row):
// asks, No the default. True: print.
bool mayReprintFiledPeriod(const book::Workbook& book) {
    const QString how = filedAs(book);
    if (how.isEmpty()) return true;
    return MsgBox(QStringLiteral("The return for %1 was filed already: %2.\r\rPrinting it again replaces its archived "
                                 "PDF and its line of the YTD Summary with this return.\r\rClick Yes to print and "
                                 "replace them, No to print nothing (Print archived (old) return prints the filed "
                                 "one).")
                      .arg(cellText(book, PeriodCells::kLabel).trimmed(), how),
                  vbYesNo + vbExclamation + vbDefaultButton2, "Return Already Filed") == vbYes;
}

}  // namespace

bool deleteFilesWithExtension(const QString& folder, const QString& extension) {
    bool all = true;
    for (const QString& name : normalFiles(folder, "*")) {
        if (!name.endsWith(extension, Qt::CaseInsensitive)) continue;
        if (!removeFile(folder + '/' + name)) all = false;
    }
    return all;
}

bool sendJobToPrinter(const QString& jobName, int copies, const QString& displayName) {
    try {
        CommonServices service;
        service.setPrinterName(gbl().gblPrinterName);
        service.setCopies(static_cast<qint16>(copies));
        service.setDisplayName(displayName);
        service.setSourceFile(programFile(jobName));
        return service.PrintPCLFile();
    } catch (const AppError& e) {
        printProblem(QString("%1 was not printed.\n%2").arg(jobName, e.description()));
        return false;
    }
}

Status archiveReturnPdf(const book::Workbook& book) {
    const QString folder = gbl().gblArchiveYearPath;
    // The archive folders are private wherever they are made: they hold the e-files with bank data.
    if (!makeArchiveYearFolder() && !QFileInfo(folder).isDir()) return Status::error("Cannot create the folder " + folder);
    const ClientHandles handles = clientHandles();
    if (!handles.rsClient || !handles.rsClient->hasCurrent()) return Status::error("No client is open");
    QString clientName = handles.rsClient->value("ClientName").toString();
    for (QChar& c : clientName) {
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = '_';
    }
    const QString period = cellText(book, PeriodCells::kLabel);
    const QString target = folder + '/' + clientName + ' ' + period.left(4) + period.right(4) + ".PDF";
    const QString pdf = findFileNoCase(fixedPaths().pdfFolder, kPdfFile);
    if (pdf.isEmpty()) return Status::error("The PDF of the return was not made");
    // An older copy of the same period stays whole until the new one replaces it.
    if (Status s = replaceWithCopy(pdf, target); !s) return Status::error("Cannot copy the PDF to " + target);
    return Status::ok();
}

void ArchiveReturnPdf(const book::Workbook& book) {
    if (Status s = archiveReturnPdf(book); !s) printProblem("The PDF of the return was not archived.\n" + s.message());
}

void PrintReturn(OpenReturns& returns) {
    Globals& g = gbl();
    book::Workbook& book = returns.current().book();
    if (!printableOrSaySo(book)) return;
    // An e-file's print is of the return just sent; the e-file refuses a period accepted before.
    if (!g.gblEFileNow && !mayReprintFiledPeriod(book)) return;

    // 1. The jobs of both folders and the PDFs of the PDF folder go first.
    const QString pdfFolder = fixedPaths().pdfFolder;
    deleteFilesWithExtension(programFolder(), ".job");
    deleteFilesWithExtension(pdfFolder, ".job");
    if (!deleteFilesWithExtension(pdfFolder, ".pdf")) {
        MsgBox("Already have a PDF return open, close it before opening another.", vbOKOnly, "Must close PDF file");
        return;
    }

    const bool pause = g.gblPausePrint == 1 && g.gblPrintMethod == "PCL";
    PdfJob pdfJob;
    Status built = buildJobs(book, pause, pdfJob);
    if (built) built = pdfJob.close();
    if (!built) {
        // A page that could not be written would print the figures of an earlier return.
        printProblem("The return was not printed.\n" + built.message());
        return;
    }

    // A return the printer refused has not been printed: it is neither archived nor recorded as
    // printed (the printer message has said so). A filed return is, whatever became of its voucher.
    if (pause && !g.gblEFileNow) {
        if (!sendJobToPrinter(kFrontJob, g.gblCopies, "Printing Returns...")) return;
        MsgBox("The front of the ST-1 should have printed. Refeed it to print the back.", vbOKOnly);
    }
    if (g.gblPrintMethod == "PCL" && QFileInfo::exists(programFile(kReturnJob))) {
        if (!sendJobToPrinter(kReturnJob, g.gblEFileNow ? 1 : g.gblCopies, "Printing Returns...") && !g.gblEFileNow)
            return;
    }

    if (Status s = convertToPdf(); !s) {
        printProblem("The PDF of the return was not made.\n" + s.message());
        // Without a printer job the PDF is the print: a return whose PDF was not made has not been
        // printed, and is not recorded as printed (a filed return is, as above).
        if (g.gblPrintMethod != "PCL" && !g.gblEFileNow) return;
    } else if (g.gblPrintMethod == "PDF") {
        openWrittenPdf(pdfFolder + '/' + kPdfFile);
        ArchiveReturnPdf(book);
        g.gblReturnJustLoaded = false;
        if (g.gblMultiLocFlag == 0) {
            if (MainView* view = mainView()) view->focusWorkbook();
        }
    } else {
        ArchiveReturnPdf(book);
    }

    recordPrint(returns, book);
}

}  // namespace vesk::printing
