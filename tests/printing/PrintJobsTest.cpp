// AddToPrintFile and the PDF job.
#include <QFile>
#include <gtest/gtest.h>
#include <optional>

#include "printing/AppError.h"
#include "printing/PrintJobs.h"
#include "printing/FileSizeLimit.h"
#include "printing/TestBytes.h"
#include "support/TestFolder.h"
#include "support/StagedFiles.h"

using namespace vesk;
using namespace vesk::printing;

namespace {

using test::jobBytes;

// One call of AddToPrintFile in a folder of its own: what is there before it, the arguments, and
// the bytes the job must hold after it.
struct AddCase {
    const char* name;
    QByteArray job;     // the job before; "<none>" when missing
    QByteArray source;
    // In the table below, 2 starts the job over, while 0, 1 and 3 all add to its end.
    qint32 mode;
    // 1 copies the source byte for byte; 0, 2 and 3 take it as text and end each line with CR LF.
    qint32 fileType;
    QByteArray expected;
};

}  // namespace

TEST(AddToPrintFile, AppendsAsTheModeAndFileTypeSay) {
    // Stands apart from an empty job: "" writes a job file of no bytes, while this value leaves
    // the file out.
    const QByteArray none = "<none>";
    // The row with a zero byte gives its lengths, 7 and 8 with the "J" before it, because a
    // QByteArray made from a bare literal stops at the first zero. As text, "a\rb\nc" has two
    // lines, "a" and "b\nc", so the job gets "a\r\nb\nc\r\n".
    const AddCase cases[] = {
        {"empty source, missing job is created empty", none, "", 1, 1, ""},
        {"mode 2 leaves an existing job empty with an empty source", "old", "", 2, 1, ""},
        {"mode 2 without a job creates it", none, "abc", 2, 1, "abc"},
        {"bytes appended unchanged", "J", QByteArray("a\rb\nc\0d", 7), 1, 1, QByteArray("Ja\rb\nc\0d", 8)},
        {"exactly 1,000 bytes", "", jobBytes(1000), 1, 1, jobBytes(1000)},
        {"exactly 2,000 bytes", "", jobBytes(2000), 1, 1, jobBytes(2000)},
        {"40,500 bytes after 700", jobBytes(700), jobBytes(40500), 1, 1, jobBytes(700) + jobBytes(40500)},
        {"text lines with CR LF pass byte for byte", "J", "a\r\nb\r\n", 1, 2, "Ja\r\nb\r\n"},
        {"last text line gains CR LF", "", "a\r\nb", 1, 2, "a\r\nb\r\n"},
        {"lone CR ends a line; lone LF stays inside", "", "a\rb\nc", 1, 2, "a\r\nb\nc\r\n"},
        {"empty line kept", "", "a\r\n\r\nb\r\n", 1, 2, "a\r\n\r\nb\r\n"},
        {"empty text source appends nothing", "J", "", 1, 2, "J"},
        {"file type 0 is text", "", "x", 1, 0, "x\r\n"},
        {"file type 3 is text", "", "x", 1, 3, "x\r\n"},
        {"mode 0 appends", "J", "x", 0, 1, "Jx"},
        {"mode 3 appends", "J", "x", 3, 1, "Jx"},
        {"upper half of the code page unchanged", "", "\xE9\xFF\x80", 1, 2, "\xE9\xFF\x80\r\n"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolder folder;
        folder.write("program/src.dat", c.source);
        if (c.job != none) folder.write("program/ST.JOB", c.job);
        // Starts filled so that the check below shows a successful call clears the message, not
        // merely that it leaves it alone.
        QString text = "stale";
        EXPECT_EQ(AddToPrintFile(folder.file("program/src.dat"), folder.file("program/ST.JOB"), c.mode, c.fileType,
                                 text),
                  0);
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(folder.read("program/ST.JOB"), c.expected);
    }
}

// The call asks for the job to be started over, so the source has to be looked up before the job
// is emptied. A hidden file counts as missing although it is on the disk.
TEST(AddToPrintFile, MissingSourceLeavesTheJobAlone) {
    test::TestFolder folder;
    folder.write("program/ST.JOB", "old job");
    folder.write("program/.hidden.pcl", "x");
    for (const char* source : {"missing.pcl", ".hidden.pcl"}) {
        SCOPED_TRACE(source);
        QString text;
        const qint32 result = AddToPrintFile(folder.file(QString("program/") + source), folder.file("program/ST.JOB"),
                                             kStartJob, kCopyBytes, text);
        // Pins the number itself, so that a changed constant is noticed. The value is past the
        // range of a qint32, hence the cast, which makes it -2147211503.
        EXPECT_EQ(result, static_cast<qint32>(0x80042711u));
        EXPECT_EQ(result, kSourceFileNotFound);
        EXPECT_EQ(text, "Source File Was Not Found");
        EXPECT_EQ(folder.read("program/ST.JOB"), "old job");
    }
}

TEST(AddToPrintFile, FindsTheSourceWhateverItsCase) {
    test::TestFolder folder;
    // The name differs from the one asked for in the stem as well as the extension, so matching
    // the extension alone would not find it.
    folder.write("program/I16ILS1wFonts.PCL", "overlay");
    QString text;
    EXPECT_EQ(AddToPrintFile(folder.file("program/i16ils1wfonts.pcl"), folder.file("program/VTPDF.job"), 1, 1, text),
              0);
    EXPECT_EQ(folder.read("program/VTPDF.job"), "overlay");
}

TEST(AddToPrintFile, AJobThatCannotBeOpenedIsReported) {
    test::TestFolder folder;
    // The source is there, so only the job's missing folder can make the call fail.
    folder.write("program/src.dat", "x");
    QString text;
    const qint32 result =
        AddToPrintFile(folder.file("program/src.dat"), folder.file("no such folder/ST.JOB"), 1, 1, text);
    EXPECT_EQ(result, kPathNotFound);
    EXPECT_EQ(text, "Path not found");
}

// Each page is its overlay followed directly by its data page, with nothing put between them or
// between pages. The job is read only after close() has succeeded.
TEST(PdfJob, JoinsOverlaysAndPagesUnchanged) {
    test::TestFolder folder;
    folder.write("program/A.PCL", "\x1b*c10a10b0P");
    folder.write("program/A.LDT", "line 1\r\n\x0c\r\n");
    PdfJob job;
    ASSERT_TRUE(job.create(folder.file("program/VTPDF.job")));
    ASSERT_TRUE(job.addPage(folder.file("program/A.PCL"), folder.file("program/A.LDT")));
    ASSERT_TRUE(job.addPage(folder.file("program/A.PCL"), folder.file("program/A.LDT")));
    ASSERT_TRUE(job.close());
    EXPECT_EQ(folder.read("program/VTPDF.job"), "\x1b*c10a10b0Pline 1\r\n\x0c\r\n\x1b*c10a10b0Pline 1\r\n\x0c\r\n");
}

// A page without its form file, or a job the disk cannot take whole, is no job of the return: the
// failure is reported and the job is never put in place (an earlier job stays as it was).
TEST(PdfJob, AMissingFormFileOrAFullDiskDropsTheJob) {
    const struct {
        const char* name;
        const char* overlay;
        // A page is 20,000 bytes of overlay and 11 of data, so the second overlay fills bytes
        // 20,011 to 40,011 and the whole job is 40,022. A limit of 30,000 falls inside that
        // overlay; 40,015 leaves room for just 4 bytes of the last data page.
        rlim_t diskRoom;  // 0: room enough
    } cases[] = {
        {"the overlay removed", "program/missing.pcl", 0},
        {"the disk full in the middle of an overlay", "program/A.PCL", 30000},
        // The data page is small: a buffered write would take it, and only its flush meet the full disk.
        {"the disk full in the last data page", "program/A.PCL", 40015},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestFolder folder;
        folder.write("program/A.PCL", jobBytes(20000));
        folder.write("program/A.LDT", "line 1\r\n\x0c\r\n");
        folder.write("program/VTPDF.job", "an earlier job");
        {
            // Declared before the job, so it is destroyed after it: whatever the job does on its
            // way out still meets the full disk.
            std::optional<test::FileSizeLimit> disk;
            if (c.diskRoom) disk.emplace(c.diskRoom);
            PdfJob job;
            ASSERT_TRUE(job.create(folder.file("program/VTPDF.job")));
            Status added = job.addPage(folder.file("program/A.PCL"), folder.file("program/A.LDT"));
            // Each step runs only if the one before succeeded, so the first failure is the one
            // kept. A data page held in a buffer may pass here, and then close() has to report it.
            if (added) added = job.addPage(folder.file(c.overlay), folder.file("program/A.LDT"));
            if (added) added = job.close();
            EXPECT_FALSE(added);
        }
        EXPECT_EQ(folder.read("program/VTPDF.job"), "an earlier job");
        // Looking for a form file must not create it.
        EXPECT_FALSE(QFile::exists(folder.file("program/missing.pcl")));
    }
}

// A job whose printer job cannot take a page whole (the disk full) says so.
TEST(AddToPrintFile, AJobTheDiskCannotTakeIsReported) {
    test::TestFolder folder;
    folder.write("program/A.PCL", jobBytes(20000));
    folder.write("program/ST.JOB", jobBytes(15000));
    QString text;
    qint32 result = 0;
    {
        // The job has 15,000 bytes and the overlay 20,000, so the disk is full 15,000 bytes into
        // the copy. The limit holds for the whole process and is lifted before the results are
        // checked.
        const test::FileSizeLimit disk(30000);
        result = AddToPrintFile(folder.file("program/A.PCL"), folder.file("program/ST.JOB"), kAppendToJob, kCopyBytes, text);
    }
    EXPECT_NE(result, 0);
    EXPECT_FALSE(text.isEmpty());
}

// The jobs are the program's own files: a link planted under a job's name is never written through,
// and what it points to stays as it was.
TEST(PrintJobs, AJobIsNeverWrittenThroughALink) {
    test::TestFolder folder;
    folder.write("program/A.PCL", "overlay");
    folder.write("elsewhere/precious", "precious");
    for (const char* jobName : {"ST.JOB", "VTPDF.job"}) {
        SCOPED_TRACE(jobName);
        const QString job = folder.file(QString("program/") + jobName);
        ASSERT_TRUE(QFile::link(folder.file("elsewhere/precious"), job));
        QString text;
        // Appending has to refuse the link outright. The PDF job below may succeed or fail, so its
        // status is not checked, only the file the link points to.
        EXPECT_NE(AddToPrintFile(folder.file("program/A.PCL"), job, kAppendToJob, kCopyBytes, text), 0);
        PdfJob pdfJob;
        Status s = pdfJob.create(job);
        if (s) s = pdfJob.addFile(folder.file("program/A.PCL"));
        if (s) s = pdfJob.close();
        // The job may take the link's place, never the place it points to.
        EXPECT_EQ(folder.read("elsewhere/precious"), "precious");
        QFile::remove(job);
    }
}

TEST(PrintJobs, ConverterCommandLine) {
    // The files are named without a folder, so they are looked up where the converter runs.
    // Joining the list checks the words and their order, not where one argument ends and the next
    // begins.
    EXPECT_EQ(converterArguments().join(' '), "-i VTPDF.job - o VTPDF.pdf -x 300 -y 300");
}

TEST(PrintJobs, TheConverterMakesTheJobsPdfAndIsWaitedFor) {
    test::TestFolder folder;
    ASSERT_TRUE(QFile::link(test::stagedFile("pcltopdf"), folder.file("program/pcltopdf")));
    folder.write("home/VeskTaxPDF/VTPDF.job", "\x1b&l0o0e0l6D\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&a0l0r0C\r\nPAGE\r\n\x0c\r\n");
    // An older file in the way, whose text does not start with "%PDF-", so the check below passes
    // only if the converter replaced it by the time the call returned.
    folder.write("home/VeskTaxPDF/VTPDF.pdf", "an older PDF");
    const Status s = runPdfConverter(folder.file("home/VeskTaxPDF"));
    ASSERT_TRUE(s) << s.message().toStdString();
    EXPECT_TRUE(folder.read("home/VeskTaxPDF/VTPDF.pdf").startsWith("%PDF-"));

    // An empty job is a failure, and the PDF of the run before must be gone, or it could be taken
    // for this job's.
    folder.write("home/VeskTaxPDF/VTPDF.job", "");
    EXPECT_FALSE(runPdfConverter(folder.file("home/VeskTaxPDF")));
    EXPECT_FALSE(QFile::exists(folder.file("home/VeskTaxPDF/VTPDF.pdf")));
    // Removes the link, not the staged converter it points to; a converter that is not there must
    // be reported as a failure too.
    QFile::remove(folder.file("program/pcltopdf"));
    EXPECT_FALSE(runPdfConverter(folder.file("home/VeskTaxPDF")));
}
