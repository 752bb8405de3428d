// The real Carrowind executable against the local test gateway: exit statuses, command lines,
// the run log, the request as the gateway received it, certificate refusal and Response.ack.
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "CarrowindProcess.h"
#include "platform/AnsiText.h"
#include "support/TestFolder.h"
#include "support/gateway/TestGateway.h"

namespace vesk::test {
namespace {

// Plain ASCII, so the bytes are the same in Windows-1252 and UTF-8. Passwords where the two differ
// have their own test, CarrowindFields.
const QByteArray kPassword = "s3cret-Pw";
// Closes the block a run adds to the log, so counting this line counts the runs.
const QString kEndOfLog = QStringLiteral("**************** END OF LOG *****************");

// An e-file: record lines ended by CR LF, and one line holding every byte value but CR and LF, to
// show that the body goes out exactly as stored.
QByteArray sampleEFile() {
    QByteArray bytes = "***ST1V3.0***FHDETIN0001\r\n***ST1V3.0***RTNST1     0000000100002\r\n";
    // 254 bytes are appended, the zero byte first: a program that handled the body as a C string
    // would cut it off right here.
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n') bytes.append(static_cast<char>(b));
    bytes.append("\r\n***ST1V3.0***FTREOF             00002\r\n");
    return bytes;
}

// A port on 127.0.0.1 where nothing listens.
int closedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, which asks the kernel to pick a free one;
    // getsockname then tells which one it picked.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Has to hold the buffer's size before the call: getsockname reads it and writes the used size
    // back.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The socket was bound but never listened and is closed by now, so a connection to this port
    // is refused at once instead of waiting for a time limit. The address holds the port in
    // network byte order, hence ntohs.
    return ntohs(address.sin_port);
}

// Gives a test its own gateway and an empty folder. The program runs in that folder, reads
// Carrowind.ini there and leaves Response.ack and CarrowindLog.txt behind; the test then compares
// these files, the exit status and what the gateway recorded. The statuses the tests expect: 0 for
// a complete 2xx reply that was stored, 1 for a request that was refused or never sent, 2 for a
// reply that broke off, 3 when the request went out and its outcome is unknown.
class CarrowindRun : public ::testing::Test {
protected:
    // Leaves the folder ready for a successful send. Tests that need another port or time limit
    // write the settings again over these.
    void SetUp() override {
        ASSERT_TRUE(work.isValid());
        gateway.writeTransmitterSettings(dir());
        write("STeFile.TXT", sampleEFile());
    }

    QString dir() const { return work.path(); }
    QString path(const QString& name) const { return QDir(dir()).filePath(name); }
    bool exists(const QString& name) const { return QFile::exists(path(name)); }
    // Replaces an existing file. ASSERT_TRUE returns from this helper alone: a failed open marks
    // the test as failed, but the caller goes on. The file is flushed and closed on return, before
    // a program started later can read it.
    void write(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A missing file and an empty one both give empty bytes; exists() tells them apart.
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString log() const { return fromAnsi(read(QStringLiteral("CarrowindLog.txt"))); }
    // Empty parts are kept, so blank lines count when a test addresses lines by index. A log
    // ending in two CR LF pairs gives two empty strings at the end of the list.
    QStringList logLines() const { return log().split(QStringLiteral("\r\n")); }

    // The five fields of a command line, in order: logon ID, password, document id, e-file and
    // flag. A "-" in the password's place makes the program read the password from standard input,
    // which is why run() supplies one by default.
    QStringList sendArgs(const QString& docId = QStringLiteral("DocID")) const {
        return {QStringLiteral("ETIN0001"), QStringLiteral("-"), docId, path(QStringLiteral("STeFile.TXT")),
                QStringLiteral("0")};
    }
    // An acknowledgement request has no e-file to send: the word Null stands in the place of its
    // path.
    static QStringList ackArgs(const QString& docId = QStringLiteral("NewAck")) {
        return {QStringLiteral("ETIN0001"), QStringLiteral("-"), docId, QStringLiteral("Null"), QStringLiteral("0")};
    }
    // The line end closes the password and is not part of it: the gateway is expected to receive
    // the password without CR LF.
    CarrowindResult run(const QStringList& args, const QByteArray& input = kPassword + "\r\n") const {
        return runCarrowind(dir(), args, input);
    }

    TestGateway gateway;
    QTemporaryDir work;
};

TEST_F(CarrowindRun, SendsTheEFileAndKeepsTheReceipt) {
    const CarrowindResult result = run(sendArgs());
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.stdErr.toStdString() << log().toStdString();

    const auto requests = gateway.requests();
    // Has to stop the test on failure, since requests[0] would be out of range for an empty list.
    ASSERT_EQ(requests.size(), 1u);
    const RecordedRequest& r = requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/il/gateway");
    EXPECT_EQ(r.user, "ETIN0001");
    EXPECT_EQ(r.password, kPassword.toStdString());
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.body, sampleEFile().toStdString());
    EXPECT_EQ(r.header("Accept"), "text/plain, text/html, text/xml");
    EXPECT_EQ(r.header("Content-Type"), "text/plain");
    EXPECT_EQ(r.header("X-Transmit-ID"), "DocID");
    EXPECT_EQ(r.header("User-Agent"), "Carrowind/1.0");
    EXPECT_EQ(r.header("Host"), gateway.host());
    // The full list of names is compared, so a header too many fails as well, for example one that
    // a client library adds by itself. Sorting makes the order in which they were sent irrelevant.
    std::vector<std::string> names;
    for (const auto& header : r.headers) names.push_back(header.first);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Accept", "Authorization", "Content-Length", "Content-Type", "Host",
                                               "User-Agent", "X-Transmit-ID"}));

    // The expected receipt is built from the document id and the size of the e-file, so it belongs
    // to this request and not just to any.
    const std::string receipt = TestGateway::receiptFor("DocID", sampleEFile().size());
    EXPECT_EQ(read(QStringLiteral("Response.ack")).toStdString(), receipt);

    // The log: the connection, both transfers, the reply's headers, the receipt and the end marker.
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), QStringLiteral("Connected to 127.0.0.1 port %1").arg(gateway.port()));
    EXPECT_TRUE(lines.contains(QStringLiteral("HTTP/1.1 200 OK")));
    // Headers are logged as name, two blanks and value, without the colon; the status line above
    // is logged as it came.
    EXPECT_TRUE(lines.contains(QStringLiteral("Content-Length  %1").arg(receipt.size())));
    // One pair for the e-file going out and one for the reply coming in. A request without a body
    // logs one pair, as the next test counts.
    EXPECT_EQ(lines.count(QStringLiteral("Transfer starting")), 2);
    EXPECT_EQ(lines.count(QStringLiteral("Transfer done")), 2);
    // trimmed() takes off the receipt's line end, which splitting has removed from the log's lines
    // too.
    EXPECT_TRUE(lines.contains(QString::fromStdString(receipt).trimmed()));
    EXPECT_TRUE(log().endsWith(QStringLiteral("Disconnected from 127.0.0.1 port %1\r\n").arg(gateway.port()) +
                               kEndOfLog + QStringLiteral("\r\n\r\n")));
    // The password goes to the gateway only.
    EXPECT_FALSE(read(QStringLiteral("CarrowindLog.txt")).contains(kPassword));
    EXPECT_FALSE(result.stdErr.contains(kPassword));
}

TEST_F(CarrowindRun, AcknowledgementRequestSendsNoBodyAndKeepsTheRepliesOutOfTheLog) {
    // The queued replies are handed out in order, one to a run. The first is a plain receipt, the
    // second comes in chunks, so both ways of marking a body's end are covered.
    gateway.queueAckReply(GatewayReply::receipt("***ST1V3.0***ACK FIRST\r\n"));
    gateway.queueAckReply(GatewayReply::chunked("***ST1V3.0***ACK SECOND, SENT IN CHUNKS\r\n"));
    // The short time limit is for the third run, which waits for a reply that does not come.
    gateway.writeTransmitterSettings(dir(), 0, 1);

    // The replies carry the payment records of the debits: the owner's only, under the usual umask too.
    const UmaskScope umask(022);
    CarrowindResult result = run(ackArgs(QStringLiteral("newAck")));
    EXPECT_EQ(result.exitCode, 0) << log().toStdString();
    EXPECT_EQ(read(QStringLiteral("Response.ack")), QByteArray("***ST1V3.0***ACK FIRST\r\n"));
    // Under umask 022 a file created with the usual 0666 would end up as 0644, so 0600 shows that
    // the program asks for the tighter rights itself.
    EXPECT_EQ(modeOf(path(QStringLiteral("Response.ack"))), 0600);
    result = run(ackArgs(QStringLiteral("LastAck")));
    EXPECT_EQ(result.exitCode, 0) << log().toStdString();
    // The second reply has taken the place of the first; it was not added to it.
    EXPECT_EQ(read(QStringLiteral("Response.ack")), QByteArray("***ST1V3.0***ACK SECOND, SENT IN CHUNKS\r\n"));
    EXPECT_EQ(modeOf(path(QStringLiteral("Response.ack"))), 0600);

    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].header("X-Transmit-ID"), "newAck");  // as typed, not upper-cased
    EXPECT_EQ(requests[0].body, "");
    EXPECT_TRUE(requests[0].problems.empty());
    EXPECT_FALSE(log().contains(QStringLiteral("ACK FIRST")));
    EXPECT_FALSE(log().contains(QStringLiteral("ACK SECOND")));
    // Two runs, one pair each: with no body to send, nothing is logged for the way out.
    EXPECT_EQ(logLines().count(QStringLiteral("Transfer starting")), 2);  // the replies only

    // No acknowledgement left: the gateway is silent and the run gives up within its time limit. The
    // request went out: the gateway may have handed out a batch that never came, and the status says so.
    result = run(ackArgs());
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_LT(result.milliseconds, 5000);
    // The second run's reply is gone although the third got none. Left in place, it could be taken
    // for a new batch and processed twice.
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
    EXPECT_TRUE(log().contains(QStringLiteral("timed out"))) << log().toStdString();
    EXPECT_EQ(log().count(kEndOfLog), 3);  // the log grows by one block a run
    EXPECT_EQ(modeOf(path(QStringLiteral("CarrowindLog.txt"))), 0600);  // made the owner's only
}

// One prepared gateway reply and what the run must make of it. The field ack chooses both the
// queue the reply goes into and the kind of request that is sent, so the two always match. An
// exitCode of 0 also means that Response.ack must equal the reply's body; with other codes the
// file must be missing.
struct ReplyCase {
    const char* name;
    GatewayReply reply;
    bool ack;
    int exitCode;
    std::vector<QString> logged;  // lines the log must hold, in this order
};

// GoogleTest finds this function through the parameter's namespace. Without it, failure messages
// would show the struct as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << c.name;
}

class CarrowindReplies : public CarrowindRun, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(CarrowindReplies, ExitStatusLogAndReplyFile) {
    const ReplyCase& c = GetParam();
    if (c.ack)
        gateway.queueAckReply(c.reply);
    else
        gateway.queueReceipt(c.reply);
    // A successful run has to replace this file and a failed one has to remove it, so neither
    // outcome can pass by leaving the folder as it was.
    write(QStringLiteral("Response.ack"), "an earlier reply");
    // A log an older version left readable by all: a failed reply's head may go into it (an
    // acknowledgement reply carries the debits' payment records).
    const UmaskScope umask(022);
    write(QStringLiteral("CarrowindLog.txt"), "an earlier run\r\n");
    // Sets 0644 outright. The run must bring the rights of a log that already exists down to 0600,
    // not just create new logs that way.
    ASSERT_TRUE(QFile::setPermissions(path(QStringLiteral("CarrowindLog.txt")),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

    const CarrowindResult result = run(c.ack ? ackArgs() : sendArgs());
    EXPECT_EQ(modeOf(path(QStringLiteral("CarrowindLog.txt"))), 0600);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, c.exitCode) << log().toStdString();
    // Holds for the failures too: the program does not try again by itself, which after a status 3
    // could deliver the same e-file twice.
    EXPECT_EQ(gateway.requests().size(), 1u);
    if (c.exitCode == 0)
        EXPECT_EQ(read(QStringLiteral("Response.ack")).toStdString(), c.reply.body);
    else
        EXPECT_FALSE(exists(QStringLiteral("Response.ack")));  // only a complete 2xx reply is a receipt
    const QStringList lines = logLines();
    // The search resumes behind the last hit, so other lines may stand in between but the order
    // must hold. A line that is not found leaves the position alone, and the lines after it are
    // still looked for and reported.
    qsizetype at = 0;
    for (const QString& expected : c.logged) {
        const qsizetype found = lines.indexOf(expected, at);
        EXPECT_GE(found, 0) << "missing in order: " << expected.toStdString() << "\n" << log().toStdString();
        if (found >= 0) at = found + 1;
    }
}

// Pauses before the reply and again in the middle of its body. The half that arrives first must
// not pass for the whole: the body has 18 bytes, 16 of text and CR LF, which is the Content-Length
// its case expects in the log.
GatewayReply slowReceipt() {
    GatewayReply reply = GatewayReply::receipt("RECEIVED, SLOWLY\r\n");
    reply.delay = Millis(200);
    reply.pauseMidBody = Millis(300);
    return reply;
}

// The Expires value contains a comma and blanks, so the attributes can be told apart at the
// semicolons only. Secure comes without a value and is expected in the log as True.
GatewayReply withCookie() {
    GatewayReply reply = GatewayReply::receipt("RECEIVED\r\n");
    reply.headers.emplace_back("Set-Cookie",
                               "GW=ab12; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Domain=127.0.0.1; Path=/il; Secure; HttpOnly");
    return reply;
}

// The status tells the caller what may have happened at the gateway. A 401 was refused and gives
// 1; a 500 or 503 may have come after the request was taken and gives 3; ShortBody announces 40
// bytes, delivers 13 and gives 2. The body of a failed acknowledgement reply is expected in the
// log, while that of a complete one stays out of it. The function at the end names the tests after
// the cases, so these names must be unique and without blanks.
INSTANTIATE_TEST_SUITE_P(
    Replies, CarrowindReplies,
    ::testing::Values(
        ReplyCase{"Unauthorized", GatewayReply::withStatus(401, "Unauthorized\r\n"), false, 1,
                  {"HTTP/1.1 401 Unauthorized", "Unauthorized", "Transfer done",
                   "The gateway did not accept the request: HTTP/1.1 401 Unauthorized"}},
        ReplyCase{"UnauthorizedOnAck", GatewayReply::withStatus(401, "Unauthorized\r\n"), true, 1,
                  {"Unauthorized", "Transfer done", "The gateway did not accept the request: HTTP/1.1 401 Unauthorized"}},
        // A server error after the whole e-file went out: the gateway may have taken it (status 3).
        ReplyCase{"ServerError", GatewayReply::withStatus(500, "Internal trouble\r\n"), false, 3,
                  {"HTTP/1.1 500 Internal Server Error", "Internal trouble",
                   "The gateway failed on the request, which it may have taken: HTTP/1.1 500 Internal Server Error"}},
        ReplyCase{"ServiceUnavailable", GatewayReply::withStatus(503, "<html>Service Unavailable</html>\r\n"), false, 3,
                  {"HTTP/1.1 503 Service Unavailable", "<html>Service Unavailable</html>",
                   "The gateway failed on the request, which it may have taken: HTTP/1.1 503 Service Unavailable"}},
        // ... or handed out a batch of acknowledgements.
        ReplyCase{"ServerErrorOnAck", GatewayReply::withStatus(500, "Internal trouble\r\n"), true, 3,
                  {"Internal trouble", "Transfer done",
                   "The gateway failed on the request, which it may have taken: HTTP/1.1 500 Internal Server Error"}},
        ReplyCase{"ShortBody", GatewayReply::shortBody("RECEIVED PART", 40), false, 2,
                  {"Content-Length  40", "RECEIVED PART", "Transfer done", "File transfer failed!",
                   "Error receiving response data"}},
        ReplyCase{"ShortAck", GatewayReply::shortBody("ACK PART", 40), true, 2,
                  {"ACK PART", "File transfer failed!", "Error receiving response data"}},
        ReplyCase{"Chunked", GatewayReply::chunked("RECEIVED IN CHUNKS\r\n"), false, 0,
                  {"Transfer-Encoding  chunked", "RECEIVED IN CHUNKS", "Transfer done"}},
        ReplyCase{"Slow", slowReceipt(), false, 0, {"Content-Length  18", "RECEIVED, SLOWLY", "Transfer done"}},
        ReplyCase{"EmptyReceipt", GatewayReply::receipt(""), false, 0, {"Content-Length  0", "Transfer done"}},
        ReplyCase{"Cookie", withCookie(), false, 0,
                  {"Set cookie...", "  Name:    GW", "  Value:   ab12", "  Expires: Wed, 21 Oct 2026 07:28:00 GMT",
                   "  Domain:  127.0.0.1", "  Path:    /il", "  Secure:  True"}}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST_F(CarrowindRun, WrongPasswordIsRefusedByTheGateway) {
    // Ended by LF alone, unlike the CR LF of the other runs: the gateway must still receive the
    // bare password.
    const CarrowindResult result = run(sendArgs(), "wrong-password\n");
    EXPECT_EQ(result.exitCode, 1);
    ASSERT_EQ(gateway.requests().size(), 1u);
    EXPECT_EQ(gateway.requests()[0].password, "wrong-password");
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
    EXPECT_TRUE(logLines().contains(QStringLiteral("The gateway did not accept the request: HTTP/1.1 401 Unauthorized")));
    EXPECT_FALSE(log().contains(QStringLiteral("wrong-password")));
}

TEST_F(CarrowindRun, PasswordOnTheCommandLineAndAFlagThatIsIgnored) {
    // The password stands in its own field, so empty standard input must do. The flag is an
    // integer followed by other text, which is accepted, while "x1" in IncorrectCommandLines has
    // no leading integer and is not.
    const QStringList args = {QStringLiteral("ETIN0001"), QString::fromLatin1(kPassword), QStringLiteral("DocID"),
                              path(QStringLiteral("STeFile.TXT")), QStringLiteral("0x10 and more")};
    const CarrowindResult result = run(args, QByteArray());
    EXPECT_EQ(result.exitCode, 0) << log().toStdString();
    ASSERT_EQ(gateway.requests().size(), 1u);
    EXPECT_EQ(gateway.requests()[0].password, kPassword.toStdString());
    // Runs with the flag 0 start their log with the connection instead. The message therefore
    // shows that "0x10" was read as hexadecimal: a decimal reading would stop at the x and give 0.
    EXPECT_EQ(logLines().first(),
              QStringLiteral("The platform internet API flag is ignored: the transmitter's own HTTPS client is used"));
}

TEST_F(CarrowindRun, MissingEFileMakesNoRequestAndRemovesAnOldReply) {
    write(QStringLiteral("Response.ack"), "an earlier reply");
    QStringList args = sendArgs();
    // Index 3 is the e-file's place in the list from sendArgs().
    args[3] = path(QStringLiteral("NoSuchFile.TXT"));
    const CarrowindResult result = run(args);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(gateway.requests().empty());
    // Removed although nothing was sent: a caller who looks for the file must not find the reply
    // to an earlier request. An incorrect command line, in contrast, leaves it alone.
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
    // The folder is new, so this is the whole log: an empty line, the message, the end marker and
    // an empty line. There is no connection line, because the e-file is looked for first.
    EXPECT_EQ(log(), QStringLiteral("\r\nCannot find file to transmit\r\n") + kEndOfLog + QStringLiteral("\r\n\r\n"));
    EXPECT_TRUE(result.stdErr.isEmpty() || !result.stdErr.contains("Message box"));  // unattended: no boxes
}

TEST_F(CarrowindRun, IncorrectCommandLines) {
    write(QStringLiteral("Response.ack"), "an earlier reply");
    const QString e = path(QStringLiteral("STeFile.TXT"));
    // Each entry breaks one rule and keeps the others, so its refusal has a single cause. The two
    // length cases are one over the limit: the logon ID has 20 characters where 19 are allowed,
    // the document id 80 where 79 are.
    const QList<QStringList> cases = {
        {"ETIN0001", "-", "NewAck", "Null"},                          // four fields
        {"", "-", "DocID", e, "0"},                                // an empty logon ID is a missing field
        {"ETIN0001", "-", "DocID", e, "x1"},                       // the flag is no integer
        {"ETIN0001", "-", "DocID", e, "-"},                        // nor is a lone sign
        {"ETIN0001-TOO-LONG-20", "-", "DocID", e, "0"},            // a logon ID over 19 characters
        {"ETIN0001", "-", QString(80, QLatin1Char('D')), e, "0"},  // a document id over 79 characters
    };
    // The runs share one folder and its log grows, so the number of end markers has to keep step
    // with this count.
    int runs = 0;
    for (const QStringList& args : cases) {
        // Names the command line in a failure message; without it the cases could not be told
        // apart.
        SCOPED_TRACE(args.join(QLatin1Char('|')).toStdString());
        const CarrowindResult result = run(args);
        ++runs;
        EXPECT_EQ(result.exitCode, 1);
        // No screen: the message goes to standard error, no box waits for a click that cannot come.
        EXPECT_TRUE(result.stdErr.contains("Carrowind: Incorrect command line format")) << result.stdErr.toStdString();
        EXPECT_FALSE(result.stdErr.contains("Message box"));
        EXPECT_EQ(read(QStringLiteral("Response.ack")), QByteArray("an earlier reply"));  // not touched
        EXPECT_TRUE(log().endsWith(QStringLiteral("\r\n") + kEndOfLog + QStringLiteral("\r\n\r\n")));
        EXPECT_EQ(log().count(kEndOfLog), runs);
    }
    // The refusals all leave the same block, so the log must be that block once per run and
    // nothing else.
    EXPECT_EQ(log(), (QStringLiteral("\r\nIncorrect command line format\r\n") + kEndOfLog + QStringLiteral("\r\n\r\n"))
                         .repeated(runs));
    EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(CarrowindRun, WithoutArgumentsTheWindowOpensAndNothingIsSent) {
    auto process = startCarrowind(dir(), {}, QByteArray());
    // Without arguments the program does not report an incorrect command line. Still running after
    // 700 ms means that it is in its window.
    EXPECT_FALSE(process->waitForFinished(700));  // the window waits for its user
    // Needed beside the check above: waitForFinished also returns false for a process that never
    // started.
    EXPECT_EQ(process->state(), QProcess::Running);
    // Nobody can close a window on the offscreen platform, so the test ends the program. The wait
    // makes sure that it is gone before the gateway and the folder are looked at, and before its
    // QProcess is destroyed.
    process->kill();
    process->waitForFinished(5000);
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
}

// A certificate for the gateway to present, with the issuer's name and the problem text that the
// log must show for it.
struct CertificateCase {
    const char* name;
    GatewayCertificate certificate;
    const char* issuer;
    const char* problem;
};

void PrintTo(const CertificateCase& c, std::ostream* os) {
    *os << c.name;
}

class CarrowindCertificates : public CarrowindRun, public ::testing::WithParamInterface<CertificateCase> {};

TEST_P(CarrowindCertificates, RefusedBeforeTheCredentialsGoOut) {
    const CertificateCase& c = GetParam();
    // Replaces the settings from SetUp, so that the program connects to an additional port which
    // presents this certificate.
    gateway.writeTransmitterSettings(dir(), gateway.addPort(c.certificate));
    const CarrowindResult result = run(sendArgs());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(gateway.requests().empty());  // no request, so no password, reached the server
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
    // The folder is new, so the indexes count from the start of this run's block: the heading, a
    // blank line, issuer and subject, then the problem at 5 and the question at 7. The connection
    // error follows the question, which shows that the run did not continue.
    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines[0], QStringLiteral("Server provided the following certificate: "));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("          Issuer: CN=%1,O=Vesk Test").arg(QLatin1String(c.issuer)));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("    Subject: CN="))) << lines[3].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("The following problems have been determined for this certificate: ") +
                            QLatin1String(c.problem));
    EXPECT_EQ(lines[7], QStringLiteral("Would you like to continue or cancel the connection?"));
    EXPECT_TRUE(lines[8].contains(QStringLiteral("SSL certificate problem"))) << log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Certificates, CarrowindCertificates,
    ::testing::Values(
        CertificateCase{"Untrusted", GatewayCertificate::Untrusted, "Vesk Stranger Authority",
                        "unable to get local issuer certificate"},
        CertificateCase{"OtherHost", GatewayCertificate::OtherHost, "Vesk Test Gateway Authority", "IP address mismatch"},
        CertificateCase{"Expired", GatewayCertificate::Expired, "Vesk Test Gateway Authority", "certificate has expired"}),
    [](const ::testing::TestParamInfo<CertificateCase>& info) { return std::string(info.param.name); });

TEST_F(CarrowindRun, UnreachableOrSilentGatewayEndsWithinTheTimeLimit) {
    // Two failures with different statuses: here the connection fails and nothing is sent, which
    // gives 1; further down the gateway takes the whole request and stays silent, which gives 3.
    const int port = closedPort();
    QFile ini(path(QStringLiteral("Carrowind.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Carrowind]\nHost=127.0.0.1:%1\nCAFile=%2\nTimeoutSeconds=1\n")
                  .arg(port)
                  .arg(gateway.caFile())
                  .toUtf8());
    // Has to come before the run: QFile buffers its writes, and the program could otherwise find
    // an empty or partial file.
    ini.close();
    CarrowindResult result = run(sendArgs());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(log().contains(QStringLiteral("Couldn't connect to server"))) << log().toStdString();

    // Points the program back at the running gateway, again with the short time limit.
    gateway.writeTransmitterSettings(dir(), 0, 1);
    // The gateway stays silent for 10 seconds and the run must be over in less than 5, so it is
    // the program's own limit that ends it.
    gateway.queueReceipt(GatewayReply::silence(Millis(10000)));
    result = run(sendArgs());
    // The e-file went out and no receipt came: the gateway may have it, which its own status says.
    EXPECT_EQ(result.exitCode, 3);
    // The first run never reached this gateway, and the second did not repeat its request after
    // the time limit.
    EXPECT_EQ(gateway.requests().size(), 1u);
    EXPECT_LT(result.milliseconds, 5000);
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
    EXPECT_TRUE(log().contains(QStringLiteral("timed out"))) << log().toStdString();
}

TEST_F(CarrowindRun, AReplyTheDiskWillNotTakeMayHaveBeenHandedOut) {
    // A folder where the reply file goes: the reply cannot be written, as on a full disk. A receipt or a
    // batch the gateway handed out is lost here, so the status says that the request went out.
    ASSERT_TRUE(QDir(dir()).mkdir(QStringLiteral("Response.ack")));
    gateway.queueAckReply(GatewayReply::receipt("***ST1V3.0***ACK LOST\r\n"));
    // The reply itself is complete and good. Storing it is what fails, and that alone turns the
    // status from 0 into 3.
    CarrowindResult result = run(ackArgs());
    EXPECT_EQ(result.exitCode, 3) << log().toStdString();
    // No receipt is queued for this run: the gateway answers with its standard one, as in the
    // first test.
    result = run(sendArgs());
    EXPECT_EQ(result.exitCode, 3) << log().toStdString();
    EXPECT_EQ(gateway.requests().size(), 2u);
}

TEST_F(CarrowindRun, GatewayHostMustBeSetAndPlain) {
    // Takes away the file that SetUp wrote. The program has no host to fall back on and must stop
    // before it connects.
    QFile::remove(path(QStringLiteral("Carrowind.ini")));
    CarrowindResult result = run(sendArgs());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(logLines().contains(QStringLiteral("No gateway host is set in Carrowind.ini")));

    // Put into an address as it stands, the part before the @ would count as a user name and the
    // part after the slash as a path. The value is refused whole, not cut down to the host inside
    // it.
    write(QStringLiteral("Carrowind.ini"), "[Carrowind]\r\nHost=user@127.0.0.1/evil\r\n");
    result = run(sendArgs());
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(logLines().contains(QStringLiteral("The gateway host in Carrowind.ini is not valid: user@127.0.0.1/evil")));
    EXPECT_TRUE(gateway.requests().empty());
}

TEST_F(CarrowindRun, ReplyFileAppearsWholeOnlyWhenTheReplyIsComplete) {
    write(QStringLiteral("Response.ack"), "an earlier reply");
    GatewayReply held = GatewayReply::receipt(std::string(4000, 'R') + "\r\n");
    // The gateway stops in the middle of the body until it is released, so the look into the
    // folder does not depend on timing.
    held.holdMidBody = true;
    gateway.queueReceipt(held);
    // Started without waiting for its end, since run() would return only after the reply was
    // complete.
    auto process = startCarrowind(dir(), sendArgs(), kPassword + "\r\n");
    // Has to succeed before the folder is listed: earlier, the old reply might still be there. The
    // list leaves out hidden files, which QDir shows only with QDir::Hidden. The log is not in it
    // yet either; it appears by the end of the run.
    ASSERT_TRUE(gateway.waitForHeldReply());
    // Half the reply is on its way: the old reply is gone and no part of the new one shows.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Carrowind.ini", "STeFile.TXT"}));
    // Has to come before finishCarrowind, or the program would wait in vain for the second half.
    gateway.releaseHeldReply();
    const CarrowindResult result = finishCarrowind(*process);
    EXPECT_EQ(result.exitCode, 0) << log().toStdString();
    EXPECT_EQ(read(QStringLiteral("Response.ack")).toStdString(), held.body);
    // The list must match exactly, so a leftover working file with a visible name would fail here.
    EXPECT_EQ(QDir(dir()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Carrowind.ini", "CarrowindLog.txt", "Response.ack", "STeFile.TXT"}));
}

TEST_F(CarrowindRun, WithoutAnyDisplayAnIncorrectLineEndsAtOnce) {
    // Built by hand because startCarrowind sets the offscreen platform and the self-answering
    // boxes, the very things this test must do without.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these gone Qt has no display to open, and a Qt GUI application normally aborts in that
    // case. The program must report the incorrect line and end with its own status before it comes
    // to that.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "CARROWIND_TEST_ANSWER_BOXES"})
        env.remove(QLatin1String(name));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir());
    // Three fields instead of five, so the line is incorrect whatever they hold.
    process.start(carrowindPath(), {QStringLiteral("ETIN0001"), QStringLiteral("-"), QStringLiteral("NewAck")});
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("Incorrect command line format"));
    EXPECT_TRUE(log().contains(QStringLiteral("Incorrect command line format")));
}

TEST(CarrowindFields, HomeFolderWithABlankAndAPasswordInWindows1252) {
    // The password's bytes as the main program writes them (Windows-1252 "café"), and a password
    // whose Windows-1252 bytes happen to be valid UTF-8 ("cafÃ©"): each must reach the gateway as
    // the same bytes.
    const QList<QByteArray> passwords = {QByteArray("caf\xe9"), QByteArray("caf\xc3\xa9")};
    // Reading the input as UTF-8 throughout would break the first password, as a lone E9 is not
    // valid UTF-8. Trying UTF-8 first would break the second: C3 A9 would become the single
    // character é and go out as E9.
    for (const QByteArray& password : passwords) {
        // In hexadecimal, since the bytes may not print as text: the first password shows as
        // 636166e9.
        SCOPED_TRACE(password.toHex().toStdString());
        // The fixture is not used here, because the gateway has to be created with the password of
        // this round.
        TestGateway gateway("ETIN0001", password.toStdString());
        QTemporaryDir base;
        ASSERT_TRUE(base.isValid());
        // The folder with the blank is both the working folder and part of the e-file's path, so
        // the blank has to survive in the argument as well.
        const QString home = QDir(base.path()).filePath(QStringLiteral("Jane Doe"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/temp_eFile")));
        gateway.writeTransmitterSettings(home);
        const QString eFile = home + QStringLiteral("/temp_eFile/STeFile.TXT");
        QFile file(eFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(sampleEFile());
        // Written out before the program starts; the file object lives on until the end of the
        // round.
        file.close();
        const CarrowindResult result = runCarrowind(
            home, {QStringLiteral("ETIN0001"), QStringLiteral("-"), QStringLiteral("DocID"), eFile, QStringLiteral("0")},
            password + "\r\n");
        EXPECT_EQ(result.exitCode, 0);
        const auto requests = gateway.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_TRUE(requests[0].authorized);
        EXPECT_EQ(requests[0].body, sampleEFile().toStdString());
        // The reply goes to the working folder, not beside the e-file in temp_eFile.
        EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Response.ack")));
    }
}

TEST_F(CarrowindRun, ALongFailedReplyIsLoggedInPartAndTheLogStaysBounded) {
    // An old log just under its bound: the next run's entries push out the oldest runs, whole.
    QByteArray old;
    // The old runs are numbered from 0, the oldest, so the checks below can tell from which end
    // the log was cut. The x characters give a run some length: a cut in the middle of one would
    // leave the log starting with something other than "run ".
    for (int i = 0; old.size() < 1045 * 1024; ++i)
        old += "run " + QByteArray::number(i) + " " + QByteArray(200, 'x') + "\r\n" + kEndOfLog.toLatin1() + "\r\n\r\n";
    write(QStringLiteral("CarrowindLog.txt"), old);
    // 2 MiB of a single letter, twice the size the whole log may have. The letter makes the logged
    // part easy to measure.
    gateway.queueReceipt(GatewayReply::withStatus(500, std::string(2 * 1024 * 1024, 'E')));
    const CarrowindResult result = run(sendArgs());
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_FALSE(exists(QStringLiteral("Response.ack")));
    const QByteArray bytes = read(QStringLiteral("CarrowindLog.txt"));
    EXPECT_LE(bytes.size(), 1024 * 1024);
    // The head of the error page, not the whole of it.
    EXPECT_TRUE(bytes.contains(QByteArray(4096, 'E')));
    // With the check above this fixes the length: 4096 in a row are found and 4097 are not, so
    // exactly 4096 bytes of the page were logged.
    EXPECT_FALSE(bytes.contains(QByteArray(4097, 'E')));
    EXPECT_TRUE(log().contains(QStringLiteral("more bytes of the reply not logged")));
    EXPECT_TRUE(bytes.startsWith("run "));  // cut at a run's boundary
    EXPECT_TRUE(log().endsWith(kEndOfLog + QStringLiteral("\r\n\r\n")));
    // The oldest run is the one that must have gone, while the end marker of the newest still
    // closes the log.
    EXPECT_FALSE(bytes.contains("run 0 "));
}

}  // namespace
}  // namespace vesk::test
