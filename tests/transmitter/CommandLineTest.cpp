// The transmitter's command line, the password line on standard input and the settings file.
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "transmitter/CarrowindSettings.h"
#include "transmitter/CommandLine.h"

namespace vesk::transmitter {
namespace {

// One command line with the outcome expected of it. In the rows with valid false, flag is only a
// filler: the loop goes on to the next row before comparing it.
struct ParseCase {
    QStringList args;
    bool valid;
    long flag;
    const char* trace;
};

// The length limits are checked in pairs: 19 characters pass and 20 fail for logon ID and
// password, 79 and 80 for the document ID, 259 and 260 for the path. The flag's prefix selects its
// base, so "0x10" gives 16 and "010" gives 8.
TEST(CommandLine, FieldsAndFlag) {
    const QString path = QStringLiteral("/home/prep/temp_eFile/STeFile.TXT");
    const QList<ParseCase> cases = {
        {{"ETIN0001", "-", "DocID", path, "0"}, true, 0, "the main program's line"},
        {{"ETIN0001 - DocID", path, "0"}, true, 0, "one command-line text: blanks separate fields"},
        {{"ETIN0001", "-", "DocID", "/home/Jane Doe/temp_eFile/STeFile.TXT", "0"}, true, 0,
         "five arguments are taken as given: a path with a blank"},
        {{"ETIN0001", "-", "DocID", path, "0x10"}, true, 16, "hexadecimal"},
        {{"ETIN0001", "-", "DocID", path, "010"}, true, 8, "octal"},
        {{"ETIN0001", "-", "DocID", path, "-3"}, true, -3, "a sign"},
        {{"ETIN0001", "-", "DocID", path, "12abc", "more"}, true, 12, "text behind the integer is ignored"},
        {{"ETIN0001", "-", "DocID", path}, false, 0, "four fields"},
        {{"ETIN0001", "", "DocID", path, "0"}, false, 0, "an empty argument is a missing field"},
        {{"ETIN0001", "-", "DocID", path, "abc"}, false, 0, "no integer"},
        {{"ETIN0001", "-", "DocID", path, "+"}, false, 0, "a sign alone"},
        {{QString(19, 'E'), QString(19, 'p'), QString(79, 'D'), QString(259, 'f'), "0"}, true, 0, "every field at its limit"},
        {{QString(20, 'E'), "-", "DocID", path, "0"}, false, 0, "logon ID too long"},
        {{"ETIN0001", QString(20, 'p'), "DocID", path, "0"}, false, 0, "password too long"},
        {{"ETIN0001", "-", QString(80, 'D'), path, "0"}, false, 0, "document id too long"},
        {{"ETIN0001", "-", "DocID", QString(260, 'f'), "0"}, false, 0, "path too long"},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.trace);
        TransmitterCommandLine line;
        int reads = 0;
        // The third argument supplies the password line. Counting its calls shows whether a
        // rejected command line would have consumed standard input.
        const bool valid = ParseCommandLine(c.args, line, [&] {
            ++reads;
            return QByteArray("pw");
        });
        EXPECT_EQ(valid, c.valid);
        if (!valid) {
            EXPECT_EQ(reads, 0);  // standard input is read only for a line that parsed
            continue;
        }
        EXPECT_EQ(line.flag, c.flag);
        // Joining and splitting again gives the first field for both forms: "ETIN0001 - DocID" as
        // one argument and "ETIN0001" as its own both yield "ETIN0001".
        EXPECT_EQ(line.logonId, c.args.join(' ').split(' ', Qt::SkipEmptyParts)[0]);
        // The row with one command-line text has three arguments and its path at index 1, so the
        // path is compared only where the arguments were given separately.
        if (c.args.size() >= 5) {
            EXPECT_EQ(line.filePath, c.args[3]);
        }
    }
}

TEST(CommandLine, PasswordFromStandardInputOrTheField) {
    // The same object takes all three parses, so each one also has to replace the password left by
    // the one before.
    TransmitterCommandLine line;
    // The main program writes Windows-1252: bytes that also happen to be valid UTF-8 stay the
    // characters they are in Windows-1252, so the password sent is the one typed.
    ASSERT_TRUE(ParseCommandLine({"ETIN0001", "-", "NewAck", "Null", "0"}, line, [] { return QByteArray("caf\xc3\xa9!"); }));
    // Byte C3 is Ã and byte A9 is © in Windows-1252. Written as UTF-8 they take two bytes each, C3
    // 83 and C2 A9, which is the expected text here.
    EXPECT_EQ(line.password, QString::fromUtf8("caf\xc3\x83\xc2\xa9!"));
    EXPECT_EQ(line.docId, "NewAck");
    EXPECT_EQ(line.filePath, "Null");
    ASSERT_TRUE(ParseCommandLine({"ETIN0001", "-", "NewAck", "Null", "0"}, line, [] { return QByteArray("caf\xe9"); }));
    EXPECT_EQ(line.password, QString::fromUtf8("caf\xc3\xa9"));
    // A password field other than "-" is the password itself, and what the reader would return
    // must not replace it.
    ASSERT_TRUE(ParseCommandLine({"ETIN0001", "pw2", "DocID", "f", "0"}, line, [] { return QByteArray("unused"); }));
    EXPECT_EQ(line.password, "pw2");
}

TEST(CommandLine, ReadsOnePasswordLineWithinItsTime) {
    const struct {
        QByteArray written;
        bool close;
        QByteArray expected;
    } cases[] = {
        {"secret\r\nrest", true, "secret"},
        {"secret\n", false, "secret"},
        {"secret", true, "secret"},  // the input ended before a line end
        {"", true, ""},
        {"secr", false, "secr"},     // nothing more comes: the wait ends at its limit
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // These few bytes fit into the pipe's buffer, so the write finishes although nobody is
        // reading yet.
        ASSERT_EQ(::write(fds[1], c.written.constData(), c.written.size()), c.written.size());
        // Closing the write end first lets the reader see the end of input. Where it stays open,
        // only a line end or the time limit can end the read.
        if (c.close) ::close(fds[1]);
        EXPECT_EQ(readPasswordLine(fds[0], 200), c.expected) << c.written.toStdString();
        ::close(fds[0]);
        // The write end is kept until the read has returned. Closed earlier, the "secr" case would
        // end at the end of input and no longer test the limit.
        if (!c.close) ::close(fds[1]);
    }
}

// An accepted host may carry a port from 1 to 65535, so 0 and 65536 are refused. An IPv6 address
// stands in brackets, which keep its own colons apart from the one before the port.
TEST(CarrowindSettingsFile, GatewayHostForms) {
    const struct {
        const char* host;
        bool valid;
    } cases[] = {
        {"efile.revenue.example", true}, {"efile.revenue.example:8443", true}, {"127.0.0.1:443", true},
        {"[::1]:8443", true},            {"gateway", true},                    {"", false},
        {"host:0", false},               {"host:65536", false},                {"user@host", false},
        {"host/path", false},            {"host:443/x", false},                {"host?x=1", false},
        {"-host", false},                {"host name", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidGatewayHost(QString::fromLatin1(c.host)), c.valid) << c.host;
    EXPECT_EQ(hostWithoutPort("efile.example:8443"), "efile.example");
    // The brackets go together with the port, leaving the bare address.
    EXPECT_EQ(hostWithoutPort("[::1]:8443"), "::1");
    EXPECT_EQ(hostWithoutPort("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(gatewayUrl("efile.example"), "https://efile.example/il/gateway");
}

TEST(CarrowindSettingsFile, FirstFolderWithTheFileWins) {
    QTemporaryDir current, program;
    // Opening with WriteOnly empties an existing file, so a later call replaces the settings in
    // that folder. The file is closed when the lambda returns, before the settings are loaded. A
    // failed ASSERT_TRUE leaves only the lambda, not the test.
    auto write = [](const QString& folder, const QByteArray& text) {
        QFile f(QDir(folder).filePath("Carrowind.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    // With no file in either folder the load still succeeds: file and host stay empty and the time
    // limit is 15.
    CarrowindSettings s = loadCarrowindSettings({current.path(), program.path()});
    EXPECT_TRUE(s.file.isEmpty());
    EXPECT_TRUE(s.host.isEmpty());
    EXPECT_EQ(s.timeoutSeconds, 15);

    write(program.path(), "[Carrowind]\r\nHost=efile.example:8443\r\nCAFile=certs/ca.pem\r\n");
    s = loadCarrowindSettings({current.path(), program.path()});
    EXPECT_EQ(s.host, "efile.example:8443");
    // A relative CAFile counts from the folder of the settings file that names it, not from the
    // first folder searched.
    EXPECT_EQ(s.caFile, QDir(program.path()).filePath("certs/ca.pem"));
    EXPECT_EQ(s.timeoutSeconds, 15);

    write(current.path(), "[Carrowind]\nHost=other.example\nTimeoutSeconds=3\n");
    s = loadCarrowindSettings({current.path(), program.path()});
    EXPECT_EQ(s.file, QDir(current.path()).filePath("Carrowind.ini"));
    EXPECT_EQ(s.host, "other.example");
    // The files are not merged: the CAFile in the program folder's file does not fill the gap in
    // the one found first.
    EXPECT_TRUE(s.caFile.isEmpty());
    EXPECT_EQ(s.timeoutSeconds, 3);

    // The main program waits 20 seconds for a run: a longer limit is held below that.
    write(current.path(), "[Carrowind]\nHost=other.example\nTimeoutSeconds=60\n");
    EXPECT_EQ(loadCarrowindSettings({current.path(), program.path()}).timeoutSeconds, 15);

    // The form the README shows, with its comments.
    write(current.path(),
          "[Carrowind]\nHost=gateway.example.gov          ; the gateway's host name, with an optional :port\n"
          "CAFile=                           ; optional PEM file of trusted authorities\n"
          "TimeoutSeconds=15                 ; time limit of one request\n");
    s = loadCarrowindSettings({current.path(), program.path()});
    EXPECT_EQ(s.host, "gateway.example.gov");
    // The comment behind "CAFile=" must not be taken as a path, and the blanks before it must not
    // count as a value either.
    EXPECT_TRUE(s.caFile.isEmpty());
    EXPECT_EQ(s.timeoutSeconds, 15);
}

}  // namespace
}  // namespace vesk::transmitter
