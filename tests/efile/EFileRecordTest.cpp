// The fixed-column record grammar: every record table lies its fields side by side to the record's
// length, and values of the wrong width are fitted so the fields after them stay in their columns.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "efile/EFileRecord.h"
#include "efile/RecordTables.h"
#include "support/TestFolder.h"

namespace vesk::efile {
namespace {

// Checks the record tables, the fitting of values to their columns, and the writing of lines to
// the e-file. fitField brings one value to its width, layRecord builds a whole line from a field
// table and named values, and startEFile and appendRecord put such lines into a file, startEFile
// first. The tests that write work in a temporary folder of their own.
TEST(EFileRecordTest, TablesAreContiguous) {
    struct Case { const char* record; std::span<const RecordField> fields; int length; } cases[] = {
        {"FHD", fileHeaderFields(), 53},       {"THD", returnHeaderFields(), 75},
        {"TTR", transmissionTrailerFields(), 155}, {"FTR", fileTrailerFields(), 90},
        {"ST1", st1ReturnFields(), 1238},      {"ST1B", st1BFields(), 946},
        {"ST2", st2SiteFields(), 328},         {"PST", pstFields(), 314},
        {"ST4", st4ReturnFields(), 956},       {"ST8", st8ReturnFields(), 944},
        {"ST14", st14ReturnFields(), 956},     {"ST7", st7SiteFields(), 261},
        {"DBT", debitFields(), 259},
    };
    for (const Case& c : cases) EXPECT_TRUE(fieldsAreContiguous(c.fields, c.length)) << c.record;
}

// The padding also decides which end of a long value is lost: blanks keep the left end (abcdef in
// 4 is abcd), zeros keep the right end (123456 in 4 is 3456). An empty value still fills its
// width.
TEST(EFileRecordTest, FitField) {
    struct Case { const char* value; int width; Pad pad; const char* expected; } cases[] = {
        {"abc", 5, Pad::Blanks, "abc  "},   {"abcdef", 4, Pad::Blanks, "abcd"}, {"", 3, Pad::Blanks, "   "},
        {"42", 5, Pad::Zeros, "00042"},     {"123456", 4, Pad::Zeros, "3456"}, {"", 3, Pad::Zeros, "000"},
    };
    for (const Case& c : cases) EXPECT_EQ(fitField(c.value, c.width, c.pad), c.expected) << c.value;
}

// XY fills columns 1-3 with one blank, 7 becomes 0007 in columns 4-7, and c, which has no value,
// leaves columns 8-9 blank.
TEST(EFileRecordTest, LayRecordFillsMissingValues) {
    const RecordField fields[] = {constant("a", 1, 3, "XY"), computed("b", 4, 4, Pad::Zeros), computed("c", 8, 2)};
    EXPECT_EQ(layRecord(fields, nullptr, {{"b", "7"}}), "XY 0007  ");
}

// Each control character becomes one blank and is not dropped: the address keeps its 19
// characters, gets 5 blanks of padding, and n still starts in column 28.
TEST(EFileRecordTest, AControlCharacterNeverStartsAnotherRecord) {
    const RecordField fields[] = {constant("marker", 1, 3, "***"), computed("address", 4, 24), computed("n", 28, 3)};
    EXPECT_EQ(layRecord(fields, nullptr, {{"address", "1 Main St\r\n***FTR\t\x01"}, {"n", "7"}}),
              "***1 Main St  ***FTR       7  ");
    // A line made elsewhere with a line end in it is refused, and the file keeps what it had.
    test::TestFolder folder;
    const QString path = folder.file("STeFile.TXT");
    ASSERT_TRUE(startEFile(path, "***FHD"));
    for (const char* line : {"***RTN\r\n***FTR", "***RTN\n", "***RTN\x7f"}) {
        const Status s = appendRecord(path, line);
        EXPECT_FALSE(s) << line;
        EXPECT_EQ(s.message(), "Cannot write " + path + ": a record holds a control character");
    }
    // Only the header line is left, with the CR LF that startEFile put after it.
    EXPECT_EQ(folder.read("STeFile.TXT"), "***FHD\r\n");
}

TEST(EFileRecordTest, AnEFileNamedByALinkIsNeverWrittenThroughIt) {
    // Another user's file, and a link to it planted as the work file of the e-file.
    test::TestFolder folder;
    folder.write("elsewhere/theirs.txt", "another user's file");
    ASSERT_TRUE(QFile::setPermissions(folder.file("elsewhere/theirs.txt"), QFile::ReadOwner | QFile::WriteOwner |
                                                                              QFile::ReadGroup | QFile::ReadOther));
    const QString path = folder.file("temp_eFile/STeFile.TXT");
    ASSERT_TRUE(QDir().mkpath(folder.file("temp_eFile")));
    ASSERT_TRUE(QFile::link(folder.file("elsewhere/theirs.txt"), path));
    const QString refusal = path + " is a symbolic link, not a file of this program: it was left as it is (the program "
                                   "never writes through a link).";
    const Status started = startEFile(path, "***FHD with the bank numbers");
    EXPECT_EQ(started.message(), refusal);
    const Status appended = appendRecord(path, "***RTN with the bank numbers");
    EXPECT_EQ(appended.message(), refusal);
    EXPECT_EQ(folder.read("elsewhere/theirs.txt"), "another user's file");
    // These are Qt's hexadecimal permission flags, not an octal mode. The mask keeps the user,
    // group and other digits and drops the separate owner digit, so 0644 here stands for the
    // rights set above.
    EXPECT_EQ(QFile::permissions(folder.file("elsewhere/theirs.txt")) & 0x0777, 0x0644);
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

}  // namespace
}  // namespace vesk::efile
