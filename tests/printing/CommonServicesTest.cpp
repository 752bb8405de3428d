// The raw print service: its properties, and raw bytes through a private CUPS daemon.
#include <QFile>
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "platform/Printers.h"
#include "printing/AppError.h"
#include "printing/CommonServices.h"
#include "support/CupsServer.h"
#include "printing/TestBytes.h"
#include "support/Fakes.h"
#include "support/TestFolder.h"
#include "support/StagedFiles.h"

using namespace vesk;
using namespace vesk::printing;

namespace {

using test::jobBytes;

// Exercises the raw print service at two levels: plain tests check property rules and error text,
// while the fixture's tests start a CUPS server and compare the bytes it received with those sent.
// A typical printing test writes a job file, sets the printer, copies and source on a service
// object, prints, then waits for the jobs to arrive. The scripted message boxes record what the
// service shows, so a test can also check that a failure was reported, or that nothing was.
class PrintThroughCups : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        // Skipping in SetUp keeps the test body from running, so a server that cannot start gives
        // a skip with its reason instead of a failure.
        if (!cups.start(why)) GTEST_SKIP() << why.toStdString();
    }
    test::TestFolder folder;
    test::CupsServer cups;
    test::ScriptedMessageBoxes boxes;
};

}  // namespace

TEST(CommonServices, PropertiesKeepTheirRules) {
    test::TestFolder folder;
    folder.write("program/ST.JOB", "job");
    folder.write("program/.hidden", "x");
    CommonServices service;
    EXPECT_EQ(service.Copies(), 1);
    EXPECT_EQ(service.hWnd(), 0);
    EXPECT_TRUE(service.SourceFile().isEmpty());

    try {
        service.setCopies(0);
        FAIL() << "Copies 0 accepted";
    } catch (const AppError& e) {
        // The cast yields the negative 32-bit number: 0x80042711 is 0x80040000 plus 10001, or
        // -2147211503.
        EXPECT_EQ(e.number(), static_cast<qint32>(0x80042711u));
        EXPECT_EQ(e.source(), "CommonServices");
        EXPECT_EQ(e.description(), "Invalid Setting.");
    }
    // A refused value leaves the previous one in place.
    EXPECT_EQ(service.Copies(), 1);
    // Only 0 is refused here; -1 is stored as given, and NegativeCopiesSendNothing relies on that.
    service.setCopies(-1);
    EXPECT_EQ(service.Copies(), -1);

    service.setDisplayName("Printing Returns...");
    EXPECT_EQ(service.DisplayName(), "Printing Returns...");
    service.setDisplayName("");
    EXPECT_EQ(service.DisplayName(), programTitle());

    service.setSourceFile(folder.file("program/st.job"));
    // The lookup ignores case and keeps the spelling found on disk: st.job was asked for, ST.JOB
    // is returned.
    EXPECT_EQ(service.SourceFile(), folder.file("program/ST.JOB"));
    // An absent name, an existing dot file and a directory all count as not found, and each leaves
    // the earlier path set.
    for (const char* missing : {"program/none.job", "program/.hidden", "program"}) {
        SCOPED_TRACE(missing);
        try {
            service.setSourceFile(folder.file(missing));
            FAIL() << "missing file accepted";
        } catch (const AppError& e) {
            EXPECT_EQ(e.number(), static_cast<qint32>(0x80042710u));
            EXPECT_EQ(e.description(), "File Not Found!");
        }
        EXPECT_EQ(service.SourceFile(), folder.file("program/ST.JOB"));
    }
}

TEST(CommonServices, ServiceErrorText) {
    try {
        RaiseServiceError(kPrinterNotRecognized, "The Printer Name you typed wasn't recognized.", "LoadFont");
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), static_cast<qint32>(0x80042AF8u));
        EXPECT_EQ(e.source(), "CommonServices");
        // The text wraps the inner error's number and message. -2147211502 is 0x80042712, while
        // the error raised around it carries 0x80042AF8; the doubled full stop is the message's
        // own plus the wrapper's.
        EXPECT_EQ(e.description().toStdString(), "Unknown Error Occured in Routine: LoadFont. -2147211502-The Printer Name you "
                                   "typed wasn't recognized..");
    }
}

TEST_F(PrintThroughCups, DestinationsAndDefault) {
    QStringList names;
    ASSERT_TRUE(printers::destinations(names));
    EXPECT_EQ(names, QStringList{test::CupsServer::kQueue});
    QString name;
    ASSERT_TRUE(printers::defaultDestination(name));
    EXPECT_EQ(name, test::CupsServer::kQueue);
    EXPECT_TRUE(printers::destinationExists(test::CupsServer::kQueue));
    EXPECT_FALSE(printers::destinationExists("no_such_printer"));
    EXPECT_EQ(CommonServices().PrinterName(), test::CupsServer::kQueue);
    CommonServices service;
    service.setPrinterName("other");
    service.setPrinterName("");
    // Setting an empty name goes back to the default queue instead of keeping the earlier name.
    EXPECT_EQ(service.PrinterName(), test::CupsServer::kQueue);
}

TEST_F(PrintThroughCups, CopiesFollowEachOtherInOneDocument) {
    struct Case {
        int size;
        qint16 copies;
    };
    // Below, at and above one block of 10,000 bytes, with a rest sent byte by byte.
    const Case cases[] = {{1, 1}, {10000, 1}, {25000, 3}, {257, 2}};
    // The server lives through the whole loop, so its jobs add up; the count grows by one per case
    // and the last job is the current one.
    int expectedJobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QByteArray job = jobBytes(c.size);
        folder.write("program/ST.JOB", job);
        CommonServices service;
        service.setPrinterName(test::CupsServer::kQueue);
        service.setCopies(c.copies);
        service.setDisplayName("Printing Returns...");
        service.setSourceFile(folder.file("program/ST.JOB"));
        service.PrintPCLFile();
        ++expectedJobs;
        const QList<QByteArray> jobs = cups.waitForJobs(expectedJobs);
        ASSERT_EQ(jobs.size(), expectedJobs);
        // Copies are joined within a single job: 25,000 bytes printed 3 times arrive as 75,000
        // bytes.
        EXPECT_EQ(jobs.last(), job.repeated(c.copies));
    }
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.texts().join('\n').toStdString();
}

TEST_F(PrintThroughCups, NegativeCopiesSendNothing) {
    folder.write("program/ST.JOB", "job");
    CommonServices service;
    service.setPrinterName(test::CupsServer::kQueue);
    service.setCopies(-1);
    service.setSourceFile(folder.file("program/ST.JOB"));
    service.PrintPCLFile();
    // A later job arrives alone: the empty document put nothing on the wire.
    service.setCopies(1);
    service.PrintPCLFile();
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_FALSE(jobs.isEmpty());
    // Joining every job received means that any byte sent by the first call would show up here.
    EXPECT_EQ(jobs.join(), "job");
}

TEST_F(PrintThroughCups, UnknownPrinterIsShownAndNothingSpooled) {
    folder.write("program/ST.JOB", "job");
    CommonServices service;
    service.setPrinterName("HP LaserJet 4 on LPT1");
    service.setSourceFile(folder.file("program/ST.JOB"));
    // The reply is scripted before printing because the box appears during the call.
    boxes.answer(vbOK);
    service.PrintPCLFile();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Printer Problem");
    EXPECT_EQ(boxes.shown()[0].text, "Can't print.  In Vesk Tax, go to Settings and select printer again.");
    EXPECT_EQ(boxes.shown()[0].style, vbOKOnly);
    EXPECT_TRUE(cups.waitForJobs(1, 1500).isEmpty());
}

TEST_F(PrintThroughCups, LoadFontSendsTheFileOnceAndRaisesItsFailures) {
    // The shipped soft fonts, byte for byte.
    QFile shipped(test::stagedFile("T_fonts.dat"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray fonts = shipped.readAll();
    ASSERT_FALSE(fonts.isEmpty());
    // sendSoftFonts takes only a printer name, so the font file has to be in the program folder
    // beforehand.
    folder.write("program/T_fonts.dat", fonts);
    EXPECT_TRUE(sendSoftFonts(test::CupsServer::kQueue));
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first(), fonts);

    CommonServices service;
    service.setPrinterName("missing");
    service.setSourceFile(folder.file("program/T_fonts.dat"));
    try {
        // Unlike PrintPCLFile, which reports an unknown printer in a message box, LoadFont throws
        // to its caller.
        service.LoadFont();
        FAIL() << "LoadFont on a missing printer succeeded";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), kServiceError);
        EXPECT_EQ(e.description().toStdString(), "Unknown Error Occured in Routine: LoadFont. -2147211502-The Printer Name you "
                                   "typed wasn't recognized..");
    }
    // The same failure comes back from sendSoftFonts as false, with no box shown.
    EXPECT_FALSE(sendSoftFonts("missing"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(PrintThroughCups, RawDocumentCarriesEveryByteValue) {
    QByteArray all;
    // All 256 values include zero, CR, LF and escape, so text conversion or stopping at a zero
    // byte would change the result.
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    printers::RawDocument doc;
    ASSERT_TRUE(doc.open(test::CupsServer::kQueue, "bytes"));
    ASSERT_TRUE(doc.write(all));
    ASSERT_TRUE(doc.finish());
    const QList<QByteArray> jobs = cups.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs.first(), all);
    // The finished document object is used again here, and opening an unknown queue returns false.
    EXPECT_FALSE(doc.open("no_such_printer", "x"));
}
