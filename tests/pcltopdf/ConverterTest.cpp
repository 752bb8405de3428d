// The converter program end to end: real jobs of overlays and data pages turned into PDF and read
// back with poppler (pdfinfo, pdftotext).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "pcltopdf/Converter.h"
#include "support/StagedFiles.h"
#include "support/TestFolder.h"

using namespace vesk::pcl;

namespace {

// Ten characters an inch and six lines an inch give the 7.2 by 12 point grid that wordsOf divides
// by. A change to the pitch or the line spacing here needs the same change there.
const QByteArray kSetup = "\x1b&l0o0e0l6D\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&a0l0r0C";
// The cursor move is absolute, so whatever follows prints at these dots no matter which line of
// the page carries it: 3192 dots at 300 an inch is 766.08 points down.
const QByteArray kScanLine = "\x1b(0O\x1b(s0p10h12v0s0b0T\x1b*p850x3192Y";
const QString kStage = vesk::test::stagedFile(QString());

// A data page of `lines` lines: the set-up line, items at (line, column), a form feed on the last.
QByteArray dataPage(int lines, const QList<std::tuple<int, int, QByteArray>>& items, const QByteArray& tail = {}) {
    QList<QByteArray> text(lines);
    text[0] = kSetup;
    for (const auto& [line, column, value] : items) {
        QByteArray& l = text[line - 1];
        // Padding counts the bytes already on the line, so several items on one line must come in
        // column order. One that starts too far left is appended without a gap.
        if (l.size() < column - 1) l += QByteArray(column - 1 - l.size(), ' ');
        l += value;
    }
    text[lines - 2] += tail;
    text[lines - 1] = "\x0c";
    return text.join("\r\n") + "\r\n";
}

struct Word {
    QString text;
    int line = 0;
    int column = 0;
    double x = 0, y = 0;
};

// The words of one page with the data-page line and column they start in.
QList<Word> wordsOf(const QString& pdf, int page) {
    // A page pdftotext gives no output for comes back as an empty list, which callers see as a
    // word not found.
    QProcess p;
    p.start("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    p.waitForFinished(20000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression re(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="([0-9.]+)">([^<]*)</word>)re");
    QList<Word> words;
    for (auto it = re.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        Word w;
        w.text = m.captured(4);
        w.x = m.captured(1).toDouble();
        // The middle of the box lies inside the line's 12 points, while its top or bottom edge
        // could fall in a neighbouring line and truncate to the wrong number.
        w.y = (m.captured(2).toDouble() + m.captured(3).toDouble()) / 2;
        // 18 points of the sheet's edge before the logical page; 7.2 points a column, 12 a line.
        w.column = static_cast<int>(std::lround((w.x - 18) / 7.2)) + 1;
        w.line = static_cast<int>(w.y / 12) + 1;
        words << w;
    }
    return words;
}

// Gives the first exact match, or null. The pointer leads into the caller's list and lasts only as
// long as that list.
const Word* find(const QList<Word>& words, const QString& text) {
    for (const Word& w : words) {
        if (w.text == text) return &w;
    }
    return nullptr;
}

QString run(const QString& program, const QStringList& args, const QString& folder, int* exitCode = nullptr,
            QString* err = nullptr) {
    QProcess p;
    // Relative file names in the arguments resolve in this folder.
    p.setWorkingDirectory(folder);
    p.start(program, args);
    if (!p.waitForFinished(30000)) p.kill();
    // A crash reads as -1, which no expected exit code equals.
    if (exitCode) *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // The text is replaced, not appended to, so one string can serve several runs in a test.
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ConverterProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once and the test's body does not run.
        if (QStandardPathsHasNoPoppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) are not installed";
        ASSERT_TRUE(dir.isValid());
    }
    static bool QStandardPathsHasNoPoppler() { return !QFile::exists("/usr/bin/pdftotext") || !QFile::exists("/usr/bin/pdfinfo"); }

    int convert(QString* err = nullptr) {
        int code = 0;
        // The output switch is passed as two arguments, "-" and "o", a form the parser has to
        // accept as "-o".
        run(kStage + "/pcltopdf", {"-i", "VTPDF.job", "-", "o", "VTPDF.pdf", "-x", "300", "-y", "300"}, dir.path(),
            &code, err);
        return code;
    }
    // Each test has its own fixture and so a new, empty folder, removed when the test ends.
    QTemporaryDir dir;
};

}  // namespace

TEST(ConverterCommandLine, Switches) {
    Options o;
    EXPECT_EQ(parseCommandLine({"-i", "VTPDF.job", "-", "o", "VTPDF.pdf", "-x", "300", "-y", "300"}, o), "");
    EXPECT_EQ(o.input, "VTPDF.job");
    EXPECT_EQ(o.output, "VTPDF.pdf");
    Options o2;
    EXPECT_EQ(parseCommandLine({"-i", "a", "-o", "b"}, o2), "");
    EXPECT_EQ(o2.output, "b");
    // One object serves all the refusals because only the message is checked: no output, an
    // unknown switch, a resolution that is no number, a switch without its value.
    Options o3;
    EXPECT_FALSE(parseCommandLine({"-i", "a"}, o3).isEmpty());
    EXPECT_FALSE(parseCommandLine({"-i", "a", "-o", "b", "-q", "1"}, o3).isEmpty());
    EXPECT_FALSE(parseCommandLine({"-i", "a", "-o", "b", "-x", "zero"}, o3).isEmpty());
    EXPECT_FALSE(parseCommandLine({"-i"}, o3).isEmpty());
}

// Every overlay with a page of its form: the page count, the figures at their lines and columns,
// the forms' titles and the scan lines.
TEST_F(ConverterProgram, EveryOverlayWithItsDataPage) {
    struct Form {
        const char* overlay;
        QByteArray page;
        const char* title;  // a word of the overlay's title
        int line, column;   // where the page's figure "1,234.00" stands
    };
    // The item starts at the form's column and the word found starts five later: column 28 gives
    // 33.
    const QByteArray amount = "     1,234.00";
    // The blank makes this two words in the -bbox output, so find looks for the first part and
    // only the -layout text is searched for the whole.
    const QByteArray scan = "002010321100140 12348678";
    // The order is the page order: forms[n] is page n + 1, with the front first and the voucher
    // seventh. The second entry's command after its form feed must not add a page.
    const Form forms[] = {
        {"I16ILS1wFonts.PCL", dataPage(64, {{5, 13, "1234-5678"}, {14, 28, amount}}, kScanLine + scan), "ST-1", 14, 28},
        {"i19ilsbwfonts.pcl", dataPage(63, {{3, 11, "1234-5678"}, {8, 51, amount}}) + "\x1b&l0S\r\n", "Schedules",
         8, 51},
        {"I04ILST2wFonts.pcl", dataPage(64, {{13, 3, "0310120000"}, {13, 44, amount}}), "ST-2", 13, 44},
        {"I97ILST4wFonts.pcl", dataPage(56, {{25, 66, amount}}), "ST-4", 25, 66},
        {"I13ILS14wFonts.pcl", dataPage(55, {{35, 66, amount}}), "ST-14", 35, 66},
        {"I97ILST8wFonts.pcl", dataPage(63, {{45, 67, amount}}), "ST-8", 45, 67},
        {"I11ilevwFonts.pcl", dataPage(65, {{54, 45, amount}, {63, 1, kScanLine}, {64, 42, scan}}), "Voucher", 54, 45},
    };
    QByteArray job;
    for (const Form& f : forms) {
        const QByteArray overlay = vesk::test::readFile(kStage + '/' + f.overlay);
        ASSERT_FALSE(overlay.isEmpty()) << f.overlay;
        // Overlay and data share one sheet, because the form feed that ejects it comes at the end
        // of the data.
        job += overlay + f.page;
    }
    QFile out(dir.filePath("VTPDF.job"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(job);
    // Closing writes out the buffered bytes before the converter, another process, opens the file.
    out.close();

    QString err;
    ASSERT_EQ(convert(&err), 0) << err.toStdString();
    const QString pdf = dir.filePath("VTPDF.pdf");
    const QString info = run("pdfinfo", {pdf}, dir.path());
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+7\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains("612 x 792 pts (letter)")) << info.toStdString();
    // Unknown escapes are noted on the error output even when the exit code is 0, so an empty one
    // shows the overlays use none.
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();

    for (int n = 0; n < 7; ++n) {
        SCOPED_TRACE(forms[n].overlay);
        const QList<Word> words = wordsOf(pdf, n + 1);
        const Word* figure = find(words, "1,234.00");
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->line, forms[n].line);
        EXPECT_EQ(figure->column, forms[n].column + 5);  // five blanks before the figure
        EXPECT_NE(find(words, forms[n].title), nullptr);
    }
    // The scan line: on the front at 850 dots across, on the voucher 41 columns in on its own line.
    const QString layout = run("pdftotext", {"-layout", pdf, "-"}, dir.path());
    EXPECT_EQ(layout.count("002010321100140 12348678"), 2) << layout.toStdString();
    // The words are kept while the pointers into them are read.
    const QList<Word> frontWords = wordsOf(pdf, 1);
    const QList<Word> voucherWords = wordsOf(pdf, 7);
    const Word* front = find(frontWords, "002010321100140");
    ASSERT_NE(front, nullptr);
    // 850 dots are 204 points, so the word should start at 222.
    EXPECT_NEAR(front->x, 18 + 850 * 72.0 / 300, 1.0);
    const Word* voucher = find(voucherWords, "002010321100140");
    ASSERT_NE(voucher, nullptr);
    EXPECT_EQ(voucher->column, 42);
    EXPECT_EQ(voucher->line, 65);
    const Word* account = find(frontWords, "1234-5678");
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->line, 5);
    EXPECT_EQ(account->column, 13);
    // No work file is left beside the PDF.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).join(' '), "VTPDF.job VTPDF.pdf");
}

TEST_F(ConverterProgram, FailuresExitNonZeroWithAMessageAndLeaveNoPdf) {
    QString err;
    // No job has been written yet, so this run meets a missing file.
    EXPECT_EQ(convert(&err), 1);
    EXPECT_TRUE(err.contains("cannot read VTPDF.job")) << err.toStdString();

    QFile empty(dir.filePath("VTPDF.job"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_EQ(convert(&err), 1);
    EXPECT_TRUE(err.contains("holds no page")) << err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("VTPDF.pdf")));

    int code = 0;
    run(kStage + "/pcltopdf", {"-i", "VTPDF.job"}, dir.path(), &code, &err);
    // Wrong usage exits with 2, a job that cannot be converted with 1.
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(err.contains("usage")) << err.toStdString();
}

TEST_F(ConverterProgram, UnknownEscapesAreNotedAndThePdfStillMade) {
    QFile f(dir.filePath("VTPDF.job"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second escape claims 500 bytes where seven are left, counting the line ends and the form
    // feed. The word stands before it and must still reach the page.
    f.write(dataPage(10, {{3, 5, "KEPT"}}, "\x1b&z9Q\x1b)s500W\x01\x02"));
    f.close();
    QString err;
    ASSERT_EQ(convert(&err), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("note:")) << err.toStdString();
    // The temporary list lives until the comparison is done; a pointer kept beyond this statement
    // would dangle.
    EXPECT_NE(find(wordsOf(dir.filePath("VTPDF.pdf"), 1), "KEPT"), nullptr);
}
