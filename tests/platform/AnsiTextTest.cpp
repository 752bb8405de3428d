// Windows-1252 text files: the byte round trip, line ends, and UTF-8 files written on Linux.
#include <gtest/gtest.h>

#include "platform/AnsiText.h"
#include "support/TestFolder.h"

using namespace vesk;

TEST(AnsiText, EveryByteSurvivesARoundTripWithCrLf) {
    test::TestFolder folder;
    QByteArray all;
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n') all.append(static_cast<char>(b));
    }
    const QString text = fromAnsi(all);
    EXPECT_EQ(toAnsi(text), all);
    EXPECT_EQ(text.at(0x80 - 2), QChar(0x20AC));  // the euro sign, two line-end bytes earlier

    const QString path = folder.file("all.txt");
    ASSERT_TRUE(writeAnsiLines(path, {text, QStringLiteral("second")}));
    EXPECT_EQ(folder.read("all.txt"), all + "\r\nsecond\r\n");
    QStringList back;
    ASSERT_TRUE(readAnsiLines(path, back));
    EXPECT_EQ(back, QStringList({text, QStringLiteral("second")}));
}

TEST(AnsiText, UnmappableCharactersBecomeQuestionMarks) {
    // A character outside the Basic Multilingual Plane is two UTF-16 units and two bytes: a field
    // measured by the text's length is as wide in the file.
    const QString emoji = QString::fromUtf8("a\u0394b\U0001F600c");
    EXPECT_EQ(toAnsi(emoji), QByteArray("a?b??c"));
    EXPECT_EQ(toAnsi(emoji).size(), emoji.size());
    EXPECT_EQ(toAnsi(emoji.left(4)), QByteArray("a?b?"));  // cut inside the pair
    EXPECT_EQ(toAnsi(QString::fromUtf8("\u00e9\u20ac")), QByteArray("\xe9\x80"));
}

TEST(AnsiText, ReaderTakesEveryLineEnd) {
    struct Case { const char* bytes; QStringList lines; };
    const Case cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(splitLines(decodeTextFile(c.bytes)), c.lines) << c.bytes;
}

TEST(AnsiText, ValidUtf8IsReadAsUtf8AndOtherBytesAsAnsi) {
    EXPECT_EQ(decodeTextFile("caf\xc3\xa9"), QString::fromUtf8("caf\u00e9"));
    EXPECT_EQ(decodeTextFile("caf\xe9"), QString::fromUtf8("caf\u00e9"));
    EXPECT_EQ(decodeTextFile("\xef\xbb\xbfx"), QStringLiteral("x"));
}

TEST(AnsiText, MissingFileIsAStatus) {
    QStringList lines;
    EXPECT_FALSE(readAnsiLines(QStringLiteral("/nonexistent/x.txt"), lines));
}
