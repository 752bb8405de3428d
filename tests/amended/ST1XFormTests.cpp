// The shipped ST-1-X form, its filling from the data file, and the open and archive commands.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "amended/ST1XData.h"
#include "amended/ST1XForm.h"
#include "book/Workbook.h"
#include "platform/Paths.h"
#include "platform/Shell.h"
#include "support/Fakes.h"
#include "support/Golden.h"
#include "support/TestFolder.h"

using namespace vesk;
using namespace vesk::amended;

namespace {

// The value the last revision of the PDF gives the field `name`, decoded from UTF-16BE hex.
QString filledValue(const QByteArray& pdf, const QString& name) {
    // The match starts at the opening parenthesis, so asking for "8" does not find "118", and
    // [^\n]* keeps the name and its value on one line of the file. The name is escaped because it
    // is put into a pattern.
    const QRegularExpression re("/T \\(" + QRegularExpression::escape(name) + "\\)[^\\n]*/V <FEFF([0-9A-F]*)>");
    QString value;
    // An incremental update comes after the bytes it amends, so each later match overwrites the
    // earlier one and the last revision wins. A name with no match gives a null string, which
    // compares equal to "".
    for (auto it = re.globalMatch(QString::fromLatin1(pdf)); it.hasNext();) {
        const QByteArray bytes = QByteArray::fromHex(it.next().captured(1).toLatin1());
        value.clear();
        // Two bytes make one UTF-16 unit, high byte first: 00 FC becomes U+00FC, the u with
        // umlaut. The uchar casts keep bytes from 0x80 up from being sign-extended, and an odd
        // last byte is ignored.
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
            value += QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1])));
    }
    return value;
}

// Googletest makes a new fixture for each test, so cells changed or files removed by one test do
// not reach the next. The folder is declared first and therefore outlives the shell and the book.
class ST1XFormTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    test::RecordingShell shell;
    book::Workbook book;
    void SetUp() override {
        QDir().mkpath(fixedPaths().pdfFolder);
        // The tests work on a copy in the program folder, so OpenFailsPlainlyWithoutFormOrData can
        // delete it and leave the source tree alone.
        QFile::copy(QStringLiteral(VESK_SOURCE_DIR "/data/ship/ST-1-X.pdf"), programFile("ST-1-X.pdf"));
        // setText takes the row, then the column counted from 1: BF is 2 * 26 + 6 = 58. The name
        // has a letter outside ASCII and an ampersand, which XML must escape, so both encodings
        // are put to the test.
        book.setText(59, 58, QStringLiteral("Müller & Co"));  // BF59
        book.setText(40, 65, QStringLiteral("1,200.00"));     // BM40
        book.setText(3, 3, QStringLiteral("JAN 1 - MAR 31, 2021"));
    }
};

}  // namespace

// The comparison is byte for byte, so buildST1XFormPdf must give the same output on every run; a
// time stamp or a random identifier in it would break this test.
TEST(ST1XFormFile, ShippedFormIsTheOneWeBuild) {
    const QByteArray built = buildST1XFormPdf();
    const QString shipped = QStringLiteral(VESK_SOURCE_DIR "/data/ship/ST-1-X.pdf");
    // With the variable set to 1 the shipped file is rewritten from the current build first. The
    // file object closes at the end of this block, so the bytes are on disk before they are read
    // back below.
    if (qEnvironmentVariable("VESK_UPDATE_GOLDEN") == QLatin1String("1")) {
        QFile f(shipped);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(built);
    }
    EXPECT_TRUE(test::sameBytes(test::readFile(shipped), built));
    EXPECT_TRUE(built.contains("/ID [<" + QByteArray(kST1XFormIdOriginal) + "> <" + QByteArray(kST1XFormIdModified) + ">]"));
}

TEST(ST1XFormFile, HasAFieldForEveryNameTheDataUses) {
    const QStringList names = st1xFormFieldNames();
    // A set drops duplicates, so a repeated name makes it smaller than the list.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "field names repeat";
    book::Workbook book;
    // The two derivedFields calls swap the larger amount, so names used for only one direction of
    // the difference are covered too.
    QList<XfdfField> all = columnAFields(book) + columnBFields(book) + derivedFields(0, 5) + derivedFields(5, 0);
    for (const XfdfField& f : all) EXPECT_TRUE(names.contains(f.name)) << f.name.toStdString();
}

// The window's instructions send the user to the check boxes of Steps 2 and 3 on page 1; the shipped form has them.
TEST(ST1XFormFile, PageOneHasTheCheckBoxesOfSteps2And3) {
    const QString shipped = QStringLiteral(VESK_SOURCE_DIR "/data/ship/ST-1-X.pdf");
    // Latin-1 maps each byte to one character, so the patterns can run over the whole PDF, binary
    // parts included.
    const QString form = QString::fromLatin1(test::readFile(shipped));
    // The first entry of /Kids is page one; its object number is captured to compare with the /P
    // entry of each check box.
    const QRegularExpression firstPage("/Type /Pages /Kids \\[(\\d+) 0 R");
    const QString pageOne = firstPage.match(form).captured(1);
    ASSERT_FALSE(pageOne.isEmpty());
    // A box counts only if it starts unchecked and has an appearance for both states. /F 4 is the
    // annotation flag that lets it print.
    const QRegularExpression checkBox("/FT /Btn /T \\(([^)]*)\\) /Rect \\[[^\\]]*\\] /F 4 /P (\\d+) 0 R "
                                      "/V /Off /AS /Off [^\\n]*/AP << /N << /Yes \\d+ 0 R /Off \\d+ 0 R >> >>");
    QStringList onPageOne;
    for (auto it = checkBox.globalMatch(form); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(2) == pageOne) onPageOne << m.captured(1);
    }
    // List equality checks the order as well, so the boxes must stand in the file in the order of
    // the steps.
    EXPECT_EQ(onPageOne, (QStringList{"step2receipts", "step2deductions", "step2rate", "step2other", "step3pay",
                                      "step3credit", "step3refund"}));

    const QString pdftotext = findOnPath({"pdftotext"});
    // The skip leaves the test here; the check box expectations above have already run without the
    // tool.
    if (pdftotext.isEmpty()) GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    QProcess p;
    // The options -f 1 -l 1 limit the text to page one, -layout keeps words of one printed line
    // together, and the final "-" sends the result to standard output.
    p.start(pdftotext, {"-f", "1", "-l", "1", "-layout", shipped, "-"});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* words : {"Step 2: Why you are amending this return", "Receipts were reported wrong",
                              "Deductions were reported wrong", "Tax rate or location was wrong", "Other reason",
                              "Step 3: The difference in the amount due", "payment is enclosed",
                              "issue a credit memorandum", "refund the overpayment"})
        EXPECT_TRUE(text.contains(QLatin1String(words))) << words << "\n" << text.toStdString();
}

TEST_F(ST1XFormTest, ReadsTheFieldsOfAnOpenOrClosedDocument) {
    ASSERT_TRUE(WriteST1XColumnA(book));
    // The data file is read once between the two writes and once after both, so it has to be
    // readable in either state.
    QList<XfdfField> fields = readXfdfFields(test::readFile(st1xDataPath()));
    ASSERT_EQ(fields.size(), 118);
    EXPECT_EQ(fields[0], (XfdfField{"8", "Müller & Co"}));
    book.setText(40, 65, QStringLiteral("1,237.00"));
    ASSERT_TRUE(WriteST1XColumnB(book));
    fields = readXfdfFields(test::readFile(st1xDataPath()));
    // Column B adds to what column A saved: 118 fields, then 87, then 3 derived ones, 208 in all.
    // The last holds the difference, 1,237.00 - 1,200.00 = 37.
    EXPECT_EQ(fields.size(), 118 + 87 + 3);
    EXPECT_EQ(fields.last(), (XfdfField{"1", "37"}));
}

TEST_F(ST1XFormTest, OpenFillsTheFormAndHandsItToTheShell) {
    ASSERT_TRUE(WriteST1XColumnA(book));
    // Column A has to be saved before the cell changes, since both columns are taken from the same
    // cell BM40: 1,200.00 as the original, 1,237.00 as the amended amount.
    book.setText(40, 65, QStringLiteral("1,237.00"));
    ASSERT_TRUE(WriteST1XColumnB(book));
    QString opened;
    ASSERT_TRUE(OpenST1XForm(&opened));
    EXPECT_EQ(shell.opened, QStringList{opened});
    // The copy in the PDF folder stays equal to the blank form; the values are looked for in the
    // file handed to the shell.
    EXPECT_EQ(test::readFile(fixedPaths().pdfFolder + "/ST-1-X.pdf"), test::readFile(programFile("ST-1-X.pdf")));
    const QByteArray filled = test::readFile(opened);
    ASSERT_TRUE(filled.startsWith(test::readFile(programFile("ST-1-X.pdf"))));  // an incremental update
    EXPECT_EQ(filledValue(filled, "8"), "Müller & Co");
    // The cell's "1,200.00" arrives without its thousands separator and zero cents.
    EXPECT_EQ(filledValue(filled, "117"), "1200");
    EXPECT_EQ(filledValue(filled, "118"), "1237");
    // The amount rose, so the 37 goes into field 121 and field 120 stays empty.
    EXPECT_EQ(filledValue(filled, "121"), "37");
    EXPECT_EQ(filledValue(filled, "120"), "");

    const QString pdfinfo = findOnPath({"pdfinfo"});
    if (!pdfinfo.isEmpty()) {  // a real reader accepts the filled form
        QProcess p;
        p.start(pdfinfo, {opened});
        ASSERT_TRUE(p.waitForFinished(10000));
        // Both streams are joined because pdfinfo reports damage to a file on standard error.
        const QByteArray out = p.readAllStandardOutput() + p.readAllStandardError();
        EXPECT_EQ(p.exitCode(), 0) << out.constData();
        EXPECT_TRUE(out.contains("Pages:") && out.contains(" 3")) << out.constData();
        EXPECT_FALSE(out.contains("Error")) << out.constData();
    }
}

TEST_F(ST1XFormTest, OpenFailsPlainlyWithoutFormOrData) {
    EXPECT_FALSE(OpenST1XForm());  // no data saved yet; the form is copied all the same
    EXPECT_TRUE(QFile::exists(fixedPaths().pdfFolder + "/ST-1-X.pdf"));
    // The copy made by the first call is still in the PDF folder, yet the command must fail: it
    // needs the form in the program folder each time.
    QFile::remove(programFile("ST-1-X.pdf"));
    const Status s = OpenST1XForm();
    EXPECT_TRUE(s.message().contains("missing from the program folder"));
    EXPECT_TRUE(shell.opened.isEmpty());
}

TEST_F(ST1XFormTest, ArchiveCopiesTheDataUnderClientAndPeriod) {
    // Under this umask a folder created with default permissions would be 0755, so the 0700
    // expected below shows that the archive code restricts it itself.
    const test::UmaskScope umask(022);
    ASSERT_TRUE(WriteST1XColumnA(book));
    const QString archive = folder.file("data/Archived Returns/2021 Returns");
    // From the period only the first month and the year are kept: "JAN 1 - MAR 31, 2021" gives
    // "JAN 2021". The trailing slash of the folder is not doubled.
    EXPECT_EQ(st1xArchiveBase(archive + "/", "Acme Foods", "JAN 1 - MAR 31, 2021"),
              archive + "/Acme Foods JAN 2021 ST1X");
    ASSERT_TRUE(ArchiveST1X(archive, "Acme Foods", "JAN 1 - MAR 31, 2021"));  // the folder is created
    // Private as every archive folder (the e-files there carry bank data), and the archive folder above it.
    EXPECT_EQ(test::modeOf(archive), 0700);
    EXPECT_EQ(test::modeOf(folder.file("data/Archived Returns")), 0700);
    const QString base = archive + "/Acme Foods JAN 2021 ST1X";
    EXPECT_EQ(test::readFile(base + ".xfdf"), test::readFile(st1xDataPath()));
    EXPECT_TRUE(test::readFile(base + ".pdf").startsWith("%PDF"));

    book.setText(40, 65, QStringLiteral("1,100"));
    ASSERT_TRUE(WriteST1XColumnB(book));
    ASSERT_TRUE(ArchiveST1X(archive, "Acme Foods", "JAN 1 - MAR 31, 2021"));  // the later copy replaces
    EXPECT_EQ(test::readFile(base + ".xfdf"), test::readFile(st1xDataPath()));
    // One .xfdf and one .pdf remain after two archivings, so the second replaced the files and
    // added none.
    EXPECT_EQ(QDir(archive).entryList(QDir::Files).size(), 2);

    // A slash in the client name would act as a path separator, so the name is refused and the
    // folder keeps its two files.
    EXPECT_FALSE(ArchiveST1X(archive, "A/B Foods", "JAN 1 - MAR 31, 2021"));
    EXPECT_EQ(QDir(archive).entryList(QDir::Files).size(), 2);
}
