// The return print and the voucher print: what the printer jobs and the PDF job hold, what reaches
// a private CUPS daemon, the PDF and its archive copy, and the records of the print.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

#include "book/Workbook.h"
#include "core/Globals.h"
#include "dao/Recordset.h"
#include "platform/MsgBox.h"
#include "support/CupsServer.h"
#include "printing/DataPage.h"
#include "printing/FileSizeLimit.h"
#include "printing/PrintDesk.h"
#include "printing/PrintJobs.h"
#include "printing/PrintReturn.h"
#include "printing/PrintingHooks.h"
#include "worksheet/WorksheetHooks.h"
#include "worksheet/YtdSummary.h"

using namespace vesk;
using namespace vesk::printing;

namespace {

// The files of each printed page: the printer's overlay, the overlay that carries its fonts, the
// data page.
struct PrintedPage {
    const char* printerOverlay;
    const char* pdfOverlay;
    const char* dataPage;
};
constexpr PrintedPage kFront{"I16ILS1.PCL", "I16ILS1wFonts.PCL", "ST1Front.LDT"};
constexpr PrintedPage kBack{"i19ilsb.pcl", "i19ilsbwfonts.pcl", "ST1Back.LDT"};
constexpr PrintedPage kST4{"I97ILST4.PCL", "I97ILST4wFonts.pcl", "ST4.LDT"};
constexpr PrintedPage kST8{"I97ILST8.PCL", "I97ILST8wFonts.pcl", "ST8.LDT"};
constexpr PrintedPage kVoucher{"I11ilev.pcl", "I11ilevwFonts.pcl", "Voucher.LDT"};

// The bytes a job holds for `pages`: each page's overlay (printer or PDF variant) and data page.
QByteArray jobOf(const test::PrintDesk& desk, std::initializer_list<PrintedPage> pages, bool pdf) {
    QByteArray bytes;
    for (const PrintedPage& p : pages) {
        bytes += desk.folder.read(QString("program/") + (pdf ? p.pdfOverlay : p.printerOverlay));
        bytes += desk.folder.read(QString("program/") + p.dataPage);
    }
    return bytes;
}

class PrintReturnThroughCups : public ::testing::Test {
protected:
    // Starts the daemon and makes its queue the program's printer (after the desk reset the globals).
    bool startCups() {
        if (!cups.start(why)) return false;
        gbl().gblPrinterName = test::CupsServer::kQueue;
        return true;
    }
    test::CupsServer cups;
    QString why;
};

}  // namespace

TEST_F(PrintReturnThroughCups, AReturnWithCompanionsAndVoucherIsPrintedConvertedArchivedAndRecorded) {
    const test::UmaskScope umask(022);
    test::PrintDesk desk("eFile", "Check");
    if (!startCups()) GTEST_SKIP() << why.toStdString();
    Globals& g = gbl();
    g.gblCopies = 2;
    g.gblST4Flag = 1;
    g.gblST8Default = 1;
    desk.view.book.setNumber(64, 9, 1);  // I64: the ST-8 is filed, and the period is a quarter's end
    desk.view.book.recalc();
    desk.folder.write("home/VeskTaxPDF/ST-1-X.pdf", "the amended form");
    desk.folder.write("program/OLD.JOB", "old");

    installPrintingHooks();
    worksheetHooks().printReturn(desk.returns);

    const QByteArray stJob = desk.folder.read("program/ST.JOB");
    EXPECT_EQ(stJob, jobOf(desk, {kFront, kBack, kST4, kST8, kVoucher}, false));
    EXPECT_EQ(desk.folder.read("home/VeskTaxPDF/VTPDF.job"),
              jobOf(desk, {kFront, kBack, kST4, kST8, kVoucher}, true));
    EXPECT_FALSE(QFile::exists(desk.programFile("OLD.JOB")));
    EXPECT_FALSE(QFile::exists(desk.programFile("STFront.JOB")));
    EXPECT_FALSE(QFile::exists(desk.pdfFolder() + "/ST-1-X.pdf"));

    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0] == stJob + stJob) << "two copies in one document";

    const QByteArray pdf = desk.folder.read("home/VeskTaxPDF/VTPDF.pdf");
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    QFile archived(g.gblArchiveYearPath + "/Acme Foods JAN 2021.PDF");
    ASSERT_TRUE(archived.open(QIODevice::ReadOnly));
    EXPECT_EQ(archived.readAll(), pdf);
    // The archive folders hold the e-files with bank data: their owner's only, the one made here and the one above.
    EXPECT_EQ(test::modeOf(g.gblArchiveYearPath), 0700);
    EXPECT_EQ(test::modeOf(g.gblArchivePath), 0700);
    EXPECT_TRUE(desk.shell.opened.isEmpty());

    EXPECT_TRUE(QFile::exists(g.gblDataPath + "Acme Foods.CU"));
    const std::vector<YtdRow> rows = readYtdRows(*desk.db, "Acme Foods");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].liabilityPeriod, "JAN 1 - MAR 31, 2021");  // the return's period label
    desk.rsClient->requery(true);
    EXPECT_TRUE(desk.rsClient->value("DateOfCurrentRet").toString().isEmpty()) << "an e-file client's last period stays";
    // The printed client's row alone is read again; the rest of the list is left as it is.
    EXPECT_EQ(desk.view.list.refills, 0);
    ASSERT_EQ(desk.view.list.refreshed.size(), 1);
    EXPECT_TRUE(desk.view.list.refreshed[0].startsWith("Acme Foods=Acme Foods\t")) << desk.view.list.refreshed[0].toStdString();
    EXPECT_TRUE(desk.boxes.shown().isEmpty());
}

TEST_F(PrintReturnThroughCups, PauseSendsTheFrontAloneThenAsksToRefeed) {
    test::PrintDesk desk("Paper", "Check");
    if (!startCups()) GTEST_SKIP() << why.toStdString();
    gbl().gblPausePrint = 1;
    gbl().gblCopies = 2;
    desk.boxes.answer(vbOK);

    PrintReturn(desk.returns);

    const QByteArray front = jobOf(desk, {kFront}, false);
    const QByteArray rest = jobOf(desk, {kBack}, false);
    EXPECT_EQ(desk.folder.read("program/STFront.JOB"), front);
    EXPECT_EQ(desk.folder.read("program/ST.JOB"), rest) << "a paper return has no voucher page";
    const QList<QByteArray> jobs = cups.waitForJobs(2);
    ASSERT_EQ(jobs.size(), 2);
    EXPECT_TRUE(jobs[0] == front + front);
    EXPECT_TRUE(jobs[1] == rest + rest);
    ASSERT_EQ(desk.boxes.texts(), QStringList{"The front of the ST-1 should have printed. Refeed it to print the back."});
    desk.rsClient->requery(true);
    EXPECT_EQ(desk.rsClient->value("DateOfCurrentRet").toString(), "JAN 1 - MAR 31, 2021");
    ASSERT_EQ(desk.view.list.refreshed.size(), 1);
    EXPECT_TRUE(desk.view.list.refreshed[0].endsWith("\tJAN 1 - MAR 31, 2021")) << desk.view.list.refreshed[0].toStdString();
}

TEST_F(PrintReturnThroughCups, AfterFilingOnlyTheVoucherIsPrintedOnce) {
    test::PrintDesk desk("eFile", "Check");
    if (!startCups()) GTEST_SKIP() << why.toStdString();
    gbl().gblEFileNow = true;
    gbl().gblCopies = 3;
    gbl().gblPausePrint = 1;

    PrintReturn(desk.returns);

    const QByteArray voucher = jobOf(desk, {kVoucher}, false);
    EXPECT_EQ(desk.folder.read("program/ST.JOB"), voucher);
    EXPECT_FALSE(QFile::exists(desk.programFile("STFront.JOB")));
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0] == voucher);
    EXPECT_EQ(desk.folder.read("home/VeskTaxPDF/VTPDF.job"), jobOf(desk, {kFront, kBack, kVoucher}, true));
    EXPECT_TRUE(desk.boxes.shown().isEmpty()) << "no refeed message after a filing";
}

TEST(PrintReturn, AfterFilingADebitReturnPrintsNothingButIsArchived) {
    test::PrintDesk desk("eFile", "Debit");
    gbl().gblEFileNow = true;
    gbl().gblPrinterName = "no-such-printer";  // a send would show the printer message and fail the test

    PrintReturn(desk.returns);

    EXPECT_FALSE(QFile::exists(desk.programFile("ST.JOB")));
    EXPECT_TRUE(QFile::exists(gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF"));
    EXPECT_TRUE(desk.boxes.shown().isEmpty());
}

// A return the printer refuses is not printed: no refeed message, and neither the archive, the saved
// return, the year-to-date row nor the client's last period say it was. A filed return is kept and
// recorded whatever became of its voucher.
TEST(PrintReturn, ARefusedReturnIsNeitherArchivedNorRecorded) {
    const struct {
        const char* name;
        const char* filingType;
        bool pause, eFileNow, recorded;
    } cases[] = {
        {"paper return, pause on", "Paper", true, false, false},
        {"paper return, pause off", "Paper", false, false, false},
        {"e-file client printed by hand", "eFile", false, false, false},
        {"after filing, the voucher refused", "eFile", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrintDesk desk(c.filingType, "Check");
        gbl().gblPrinterName = "no-such-printer";
        gbl().gblPausePrint = c.pause ? 1 : 0;
        gbl().gblEFileNow = c.eFileNow;
        desk.boxes.answer(vbOK);

        PrintReturn(desk.returns);

        ASSERT_EQ(desk.boxes.shown().size(), 1);
        EXPECT_EQ(desk.boxes.shown()[0].title, "Printer Problem");
        EXPECT_EQ(QFile::exists(gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF"), c.recorded);
        EXPECT_EQ(QFile::exists(gbl().gblDataPath + "Acme Foods.CU"), c.recorded);
        EXPECT_EQ(readYtdRows(*desk.db, "Acme Foods").size(), c.recorded ? 1u : 0u);
        desk.rsClient->requery(true);
        EXPECT_TRUE(desk.rsClient->value("DateOfCurrentRet").toString().isEmpty());
    }
}

TEST(PrintReturn, PdfMethodOpensThePdfAndPrintsNothing) {
    test::PrintDesk desk("Paper", "EFT");
    gbl().gblPrintMethod = "PDF";
    gbl().gblPausePrint = 1;  // no effect with PDF
    gbl().gblPrinterName = "no-such-printer";
    gbl().gblReturnJustLoaded = true;
    desk.rsClient->edit();
    desk.rsClient->setValue("ClientName", "A/B: Foods");
    desk.rsClient->update();

    PrintReturn(desk.returns);

    EXPECT_EQ(desk.shell.opened, QStringList{desk.pdfFolder() + "/VTPDF.pdf"});
    EXPECT_FALSE(gbl().gblReturnJustLoaded);
    EXPECT_EQ(desk.view.workbookFocus, 1);
    EXPECT_FALSE(QFile::exists(desk.programFile("STFront.JOB")));
    EXPECT_TRUE(QFile::exists(gbl().gblArchiveYearPath + "/A_B_ Foods JAN 2021.PDF"));
    EXPECT_TRUE(desk.boxes.shown().isEmpty());
}

// Names with accented letters print as typed: the data pages carry Windows bytes, and the job says so, so the
// converter (and a PCL printer) does not read them as its Roman-8 default ("CafÕ", "M■ller").
TEST(PrintReturn, AccentedNamesPrintAsTyped) {
    if (!QFile::exists("/usr/bin/pdftotext")) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    test::PrintDesk desk("Paper", "EFT");
    gbl().gblPrintMethod = "PDF";
    book::Workbook& book = desk.returns.main().book();
    book.setText(5, 2, QString::fromUtf8("Café & Crêperie"));  // B5
    book.setText(58, 4, QString::fromUtf8("Dana Müller, EA"));  // D58
    book.recalc();

    PrintReturn(desk.returns);

    QProcess p;
    p.start("pdftotext", {"-layout", desk.pdfFolder() + "/VTPDF.pdf", "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("Café & Crêperie"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Dana Müller, EA"))) << text.toStdString();
}

// Without a PDF viewer the return and the voucher are still made, and the user is told where each PDF is.
TEST(PrintReturn, APdfWithoutAViewerIsSaidToBeWhereItWasWritten) {
    test::PrintDesk desk("eFile", "Check");
    gbl().gblPrintMethod = "PDF";
    desk.shell.openResult = false;
    desk.boxes.answer(vbOK).answer(vbOK);

    PrintReturn(desk.returns);
    PrintPaymentVoucher(desk.returns);

    ASSERT_EQ(desk.boxes.shown().size(), 2);
    EXPECT_EQ(desk.boxes.shown()[0].title, "PDF Written");
    EXPECT_TRUE(desk.boxes.texts()[0].endsWith(QDir::toNativeSeparators(desk.pdfFolder() + "/VTPDF.pdf")))
        << desk.boxes.texts()[0].toStdString();
    EXPECT_TRUE(desk.boxes.texts()[1].endsWith(QDir::toNativeSeparators(desk.programFile("VTPDF.pdf"))))
        << desk.boxes.texts()[1].toStdString();
    EXPECT_TRUE(QFile::exists(gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF"));
}

// A paper return records its period as the client's last filed one only when no later period is recorded: the
// return of JAN 1 - MAR 31, 2021 printed after the next quarter's leaves that quarter as the last filed.
TEST(PrintReturn, APaperReturnOfAnOlderPeriodLeavesTheLaterOneAsLastFiled) {
    const struct {
        const char* stored;
        const char* after;
    } cases[] = {
        {"APR 1 - JUN 30, 2021", "APR 1 - JUN 30, 2021"},
        {"06/30/2021", "06/30/2021"},
        {"OCT 1 - DEC 31, 2020", "JAN 1 - MAR 31, 2021"},
        {"DEC 2020", "JAN 1 - MAR 31, 2021"},
        {"unreadable", "JAN 1 - MAR 31, 2021"},
    };
    for (const auto& [stored, after] : cases) {
        SCOPED_TRACE(stored);
        test::PrintDesk desk("Paper", "Check");
        gbl().gblPrintMethod = "None";
        desk.rsClient->edit();
        desk.rsClient->setValue("DateOfCurrentRet", QString::fromLatin1(stored));
        desk.rsClient->update();

        PrintReturn(desk.returns);

        EXPECT_TRUE(desk.boxes.shown().isEmpty());
        desk.rsClient->requery(true);
        EXPECT_EQ(desk.rsClient->value("DateOfCurrentRet").toString(), QString::fromLatin1(after));
    }
}

TEST(PrintReturn, TwoPrintsOfOnePeriodLeaveOneArchiveCopyAndOneYtdRow) {
    test::PrintDesk desk("Paper", "Check");
    gbl().gblPrintMethod = "None";
    PrintReturn(desk.returns);
    desk.view.book.setNumber(9, 4, 99999);
    desk.view.book.recalc();
    // The paper return printed is filed: printing its period again is asked first.
    desk.boxes.answer(vbYes);
    PrintReturn(desk.returns);
    ASSERT_EQ(desk.boxes.shown().size(), 1);
    EXPECT_EQ(desk.boxes.shown()[0].title, "Return Already Filed");
    const QString archived = gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF";
    QFile file(archived);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), desk.folder.read("home/VeskTaxPDF/VTPDF.pdf"));
    EXPECT_EQ(readYtdRows(*desk.db, "Acme Foods").size(), 1u);
}

// With PDF printing the PDF is the print: one that was not made leaves the return unprinted, neither
// archived nor recorded (no year-to-date row, a paper filer's last filed period unchanged).
TEST(PrintReturn, AMissingConverterIsReportedAndThePrintNotRecorded) {
    test::PrintDesk desk("Paper", "Check");
    gbl().gblPrintMethod = "PDF";
    QFile::remove(desk.programFile("pcltopdf"));
    desk.boxes.answer(vbOK);

    PrintReturn(desk.returns);

    ASSERT_EQ(desk.boxes.shown().size(), 1);
    EXPECT_TRUE(desk.boxes.texts()[0].startsWith("The PDF of the return was not made."));
    EXPECT_TRUE(desk.shell.opened.isEmpty());
    EXPECT_TRUE(readYtdRows(*desk.db, "Acme Foods").empty());
    EXPECT_TRUE(desk.rsClient->value("DateOfCurrentRet").toString().isEmpty());
    EXPECT_FALSE(QFile::exists(gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF"));
}

// The print after a filing records the filed return, whatever became of its PDF.
TEST(PrintReturn, AFiledReturnWithoutItsPdfIsStillRecorded) {
    test::PrintDesk desk("eFile", "EFT");
    gbl().gblPrintMethod = "PDF";
    gbl().gblEFileNow = true;
    QFile::remove(desk.programFile("pcltopdf"));
    desk.boxes.answer(vbOK);

    PrintReturn(desk.returns);

    ASSERT_EQ(desk.boxes.shown().size(), 1);
    EXPECT_TRUE(desk.boxes.texts()[0].startsWith("The PDF of the return was not made."));
    EXPECT_EQ(readYtdRows(*desk.db, "Acme Foods").size(), 1u);
}

// A print that could not put a page whole into its jobs (a form file removed, a job the disk cannot
// take) has not printed the return: it stops with a message, and nothing says it printed: no PDF, no
// archive copy, no year-to-date row, no last filed period.
TEST(PrintReturn, APageThatCannotBeAddedStopsThePrintAndRecordsNothing) {
    const struct {
        const char* name;
        const char* filingType;
        const char* typeOfPmt;
        bool eFileNow;
        const char* removed;  // the form file taken from the program folder, or nullptr
        rlim_t diskRoom;      // the room the disk has for a file, or 0: room enough
    } cases[] = {
        {"the front form of the PDF removed", "Paper", "Check", false, "I16ILS1wFonts.PCL", 0},
        {"the back form of the printer removed", "Paper", "Check", false, "i19ilsb.pcl", 0},
        {"after filing, the front form removed", "eFile", "Debit", true, "I16ILS1wFonts.PCL", 0},
        {"after filing, the disk full in the PDF job's overlays", "eFile", "Debit", true, nullptr, 25000},
        // Room for all but the last data page: a write that is buffered meets the full disk at its flush.
        {"after filing, the disk full in the last data page", "eFile", "Debit", true, nullptr, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrintDesk desk(c.filingType, c.typeOfPmt);
        gbl().gblPrintMethod = "None";
        gbl().gblEFileNow = c.eFileNow;
        if (c.removed) {
            ASSERT_TRUE(QFile::remove(desk.programFile(c.removed)));
        }
        desk.boxes.answer(vbOK);
        rlim_t room = c.diskRoom;
        if (room == 1) {
            // The job's size less most of its last page (the ST-1 back's figures, as the print writes them).
            ASSERT_TRUE(WriteST1FrontData(desk.view.book));
            ASSERT_TRUE(WriteST1BackData(desk.view.book));
            room = 0;
            for (const char* part : {"I16ILS1wFonts.PCL", "ST1Front.LDT", "i19ilsbwfonts.pcl"})
                room += desk.folder.read(QString("program/") + part).size();
            room += 10;
        }
        {
            std::optional<test::FileSizeLimit> disk;
            if (room) disk.emplace(room);
            PrintReturn(desk.returns);
        }
        ASSERT_EQ(desk.boxes.shown().size(), 1);
        EXPECT_TRUE(desk.boxes.texts()[0].startsWith("The return was not printed.")) << desk.boxes.texts()[0].toStdString();
        EXPECT_FALSE(QFile::exists(desk.pdfFolder() + "/VTPDF.pdf"));
        EXPECT_FALSE(QFile::exists(gbl().gblArchiveYearPath + "/Acme Foods JAN 2021.PDF"));
        EXPECT_TRUE(readYtdRows(*desk.db, "Acme Foods").empty());
        desk.rsClient->requery(true);
        EXPECT_TRUE(desk.rsClient->value("DateOfCurrentRet").toString().isEmpty());
    }
}

TEST(PaymentVoucher, PdfRoadMakesTheVoucherPdfInTheProgramFolder) {
    test::PrintDesk desk("eFile", "Check");
    gbl().gblPrintMethod = "PDF";
    desk.folder.write("program/ST.JOB", "left by a return print");

    installPrintingHooks();
    worksheetHooks().printPaymentVoucher(desk.returns);

    EXPECT_FALSE(QFile::exists(desk.programFile("ST.JOB")));
    EXPECT_FALSE(QFile::exists(desk.programFile("Voucher.JOB")));
    EXPECT_EQ(desk.folder.read("program/VTPDF.job"), jobOf(desk, {kVoucher}, true));
    EXPECT_TRUE(desk.folder.read("program/VTPDF.pdf").startsWith("%PDF-"));
    EXPECT_EQ(desk.shell.opened, QStringList{desk.programFile("VTPDF.pdf")});
    EXPECT_EQ(desk.view.workbookFocus, 1);
}

TEST_F(PrintReturnThroughCups, PclVoucherIsOneCopyWithoutAPdf) {
    test::PrintDesk desk("eFile", "Check");
    if (!startCups()) GTEST_SKIP() << why.toStdString();
    gbl().gblCopies = 3;
    desk.folder.write("program/VTPDF.job", "old");

    PrintPaymentVoucher(desk.returns);

    const QByteArray voucher = jobOf(desk, {kVoucher}, false);
    EXPECT_EQ(desk.folder.read("program/Voucher.JOB"), voucher);
    EXPECT_FALSE(QFile::exists(desk.programFile("VTPDF.job")));
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_TRUE(jobs[0] == voucher);
    EXPECT_TRUE(desk.shell.opened.isEmpty());
}
