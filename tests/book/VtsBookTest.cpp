// vtsbook: showing cells and names, putting entries into a copy, checking, and its refusals.
#include "book/Workbook.h"
#include "support/TestFolder.h"
#include "tools/vtsbook/VtsBook.h"

#include <gtest/gtest.h>

using namespace vesk::book;

namespace {

// Drives the vtsbook tool in-process through runVtsBook, with string streams for its output and
// workbook files in a test folder. A ToolRun carries the exit code and both outputs to the checks.
// The expected codes are 0 for success, 1 for a file or name that cannot be used and 2 for a bad
// command line.
struct ToolRun {
    int code;
    QString out;
    QString err;
};

ToolRun vtsbook(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    int code = vesk::tools::runVtsBook(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

TEST(VtsBook, ShowsPutsAndChecks) {
    vesk::test::TestFolder folder;
    const QString file = folder.file("Prog.vts");
    folder.write("Prog.vts",
                 "VESKBOOK 1\nname TotReceipts = $D$9\nD9 = 100\nD10 = =TotReceipts*2\nE1 = =1/0\n"
                 "H63 = =TEXT(TODAY(),\"m/d/yy\")\nend\n");

    // The --today option fixes what TODAY() gives in H63, so the expected text does not depend on
    // the day of the run.
    ToolRun show = vtsbook({"--today", "2014-03-31", "show", file, "D9:D10", "H63"});
    EXPECT_EQ(show.code, 0);
    EXPECT_EQ(show.out, "D9\t100\nD10\t=TotReceipts*2\t-> 200\nH63\t=TEXT(TODAY(),\"m/d/yy\")\t-> 3/31/14\n");
    EXPECT_EQ(vtsbook({"names", file}).out, "TotReceipts\t$D$9\n");

    const QString copy = folder.file("out.CU");
    // The entry with a comma is read as 1234.5, so D10 becomes 2 x 1234.5 = 2469; the apostrophe
    // keeps 0012 a text with its zeros.
    ToolRun put = vtsbook({"put", file, "D9=1,234.5", "B2='0012", "-o", copy});
    ASSERT_EQ(put.code, 0) << put.err.toStdString();
    Workbook wb;
    ASSERT_TRUE(wb.read(copy));
    EXPECT_EQ(wb.text("D10"), "2469");
    EXPECT_EQ(wb.text("B2"), "0012");
    EXPECT_EQ(vtsbook({"show", file, "D9"}).out, "D9\t100\n");  // the original stays

    ToolRun check = vtsbook({"check", file});
    // A formula with an error value is listed, yet the exit code stays 0.
    EXPECT_EQ(check.code, 0);
    EXPECT_TRUE(check.out.contains("E1\t=1/0\t-> #DIV/0!")) << check.out.toStdString();
}

TEST(VtsBook, RefusesBadFilesAndArguments) {
    vesk::test::TestFolder folder;
    folder.write("bad.vts", "VESKBOOK 1\nA1 = 1\n");
    ToolRun bad = vtsbook({"show", folder.file("bad.vts")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains("line 2: the file ends before its end line")) << bad.err.toStdString();
    EXPECT_EQ(vtsbook({}).code, 2);
    // This file loads, with just a header and an end line, so the refusals below come from the
    // arguments.
    folder.write("ok.vts", "VESKBOOK 1\nend\n");
    EXPECT_EQ(vtsbook({"put", folder.file("ok.vts"), "nocell"}).code, 2);
    EXPECT_EQ(vtsbook({"show", folder.file("ok.vts"), "NoSuchName"}).code, 1);
    EXPECT_EQ(vtsbook({"frob", folder.file("ok.vts")}).code, 2);
}

}  // namespace
