// The payment voucher: its data page Voucher.LDT over I11ilev.pcl, and printing it by itself.
#include <QFileInfo>

#include "core/Globals.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "printing/DataPage.h"
#include "printing/PrintJobs.h"
#include "printing/PrintReturn.h"
#include "worksheet/MainView.h"
#include "worksheet/OpenReturn.h"

namespace vesk::printing {

using namespace page;

const PageTable& voucherTable() {
    static const PageTable table = [] {
        PageTable t;
        t.push_back({cell("BE1")});
        t.insert(t.end(), 51, PageLine{});
        t.push_back({gap(2), cell("BF54")});
        t.push_back({gap(2), cell("BF55"), gap(18), cell("BM40")});
        t.push_back({gap(4), cell("BF56")});
        t.push_back({});
        t.push_back({});
        for (const char* a1 : {"BF59", "BF60", "BF61", "BF62", "BF63"}) t.push_back({gap(2), cell(a1)});
        t.push_back({cell("BE65")});
        t.push_back({gap(41), cell("BJ66")});
        t.push_back({cell("BE67")});
        return t;
    }();
    return table;
}

Status WriteVoucherData(const book::Workbook& book) {
    return writeDataPage(book, kVoucherPage.dataPage, voucherTable());
}

namespace {

void voucherNotPrinted(const QString& reason) {
    MsgBox("The payment voucher was not printed.\n" + reason, vbOKOnly | vbExclamation, "Payment Voucher");
}

}  // namespace

void PrintPaymentVoucher(OpenReturns& returns) {
    const QString folder = programFolder();
    if (!deleteFilesWithExtension(folder, ".job")) {
        voucherNotPrinted("An earlier print job in the program folder could not be deleted.");
        return;
    }
    // The data page has to be written before either branch below, as both join that file to the
    // voucher's overlay.
    if (Status s = WriteVoucherData(returns.current().book()); !s) {
        voucherNotPrinted(s.message());
        return;
    }
    // The comparison is exact, and every method other than "PCL" makes a PDF. Only "PDF" opens it
    // at the end.
    const bool pcl = gbl().gblPrintMethod == "PCL";
    if (pcl) {
        if (Status s = addPageToPrinterJob(kVoucherPage.printerOverlay, kVoucherPage.dataPage, kVoucherJob, kStartJob);
            !s) {
            voucherNotPrinted(s.message());
            return;
        }
        // The result is left unused because refusals and printing failures are already reported
        // there; a message here would be a second one.
        sendJobToPrinter(kVoucherJob, 1, "Printing Voucher...");
    } else {
        PdfJob job;
        // Each step runs only when the one before it succeeded, so s keeps the first failure for
        // the message.
        Status s = job.create(programFile(kPdfJob));
        if (s) s = job.addPage(programFile(kVoucherPage.pdfOverlay), programFile(kVoucherPage.dataPage));
        if (s) s = job.close();
        if (!s) {
            voucherNotPrinted(s.message());
            return;
        }
    }
    // The presence of the job file decides on the conversion, not the print method; the PDF branch
    // above has just closed it.
    if (QFileInfo::exists(programFile(kPdfJob))) {
        if (Status s = runPdfConverter(folder); !s) {
            voucherNotPrinted(s.message());
            return;
        }
    }
    if (gbl().gblPrintMethod == "PDF") {
        openWrittenPdf(programFile(kPdfFile));
        gbl().gblReturnJustLoaded = false;
        // Focus returns to the main window's workbook only for a single-site return, and only
        // while that window exists.
        if (gbl().gblMultiLocFlag == 0) {
            if (MainView* view = mainView()) view->focusWorkbook();
        }
    }
}

}  // namespace vesk::printing
