// A local test gateway: an HTTPS server on 127.0.0.1 (a port the kernel picks) with a throw-away
// certificate authority. It checks and records every request to "/il/gateway" and plays scripted
// replies: receipts, queued acknowledgement replies then silence, short, chunked, slow and held
// replies, error statuses and cookies; further ports serve certificates the client must refuse.
// As a stand-in for the state's service it also acknowledges the e-files it received: a test
// scripts, per transmitter ID, the outcome of each form, and "NEWACK" hands out what is new once
// while "LASTACK" repeats the last batch, in the reply's record layout.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/gateway/TestCertificates.h"

class QTemporaryDir;

namespace httplib {
class SSLServer;
struct Request;
struct Response;
}

namespace vesk::test {

using Millis = std::chrono::milliseconds;

struct GatewayReply {
    enum class Framing { ContentLength, Chunked, ShortBody };

    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // extra headers, e.g. Set-Cookie
    Framing framing = Framing::ContentLength;
    size_t declaredLength = 0;  // ShortBody: the Content-Length sent; the connection closes after `body`
    Millis delay{0};            // before the reply begins
    Millis pauseMidBody{0};     // after the first half of the body
    bool holdMidBody = false;   // after the first half: wait for releaseHeldReply()
    bool silent = false;        // no reply at all: the request is held until the gateway stops or `delay`

    static GatewayReply receipt(std::string body);
    static GatewayReply withStatus(int code, std::string body);
    static GatewayReply chunked(std::string body);
    static GatewayReply shortBody(std::string body, size_t declaredLength);
    static GatewayReply silence(Millis limit = Millis(30000));
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;  // as received (the server's own entries left out)
    std::string body;
    std::string user;      // Basic credentials as decoded; empty when none came
    std::string password;
    bool authorized = false;
    std::vector<std::string> problems;  // what the gateway found wrong with the request (none: it was good)
    int port = 0;

    // The value of a header (name compared without regard to case); empty when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
};

// The state's answer for one e-file the transmitter sent: the last file received of that form.
struct ScriptedAck {
    ScriptedAck(std::string form_, char status_, std::string confirmation_ = {}, std::string errorCode_ = {})
        : form(std::move(form_)), status(status_), confirmation(std::move(confirmation_)), errorCode(std::move(errorCode_)) {}

    std::string form;               // "ST-1", "ST-4", "ST-8" or "ST-14"
    char status = 'A';              // 'A' accepted, 'E' accepted with errors, 'R' rejected
    std::string confirmation;       // the return's confirmation number, up to 14 characters
    std::string errorCode;          // with 'E' or 'R': the return's error code (6 characters), on an RTN line
    std::string debitConfirmation;  // not empty: a debit payment confirmed, on an FRM line
    std::string debitAmount = "0000012500";  // 10 digits
    std::string settlementDate = "20210720"; // YYYYMMDD
    std::string debitErrorCode;     // not empty: the debit refused with this code, in place of its confirmation
};

// An e-file of `form` ("ST-1" ...) for IBT 12345678 and the period ending 2021-06-30, as its writers
// lay out the head of each line: what the tests send and the gateway acknowledges.
QByteArray sampleEFile(const QString& form);

enum class GatewayCertificate {
    Trusted,    // signed by the test authority, for 127.0.0.1 and localhost
    Untrusted,  // signed by another authority that clients do not trust
    OtherHost,  // signed by the test authority, for another host name only
    Expired,    // signed by the test authority, expired yesterday
};

class TestGateway {
public:
    TestGateway(std::string user = "ETIN0001", std::string password = "s3cret-Pw");
    ~TestGateway();
    TestGateway(const TestGateway&) = delete;
    TestGateway& operator=(const TestGateway&) = delete;

    int port() const { return listeners_.front().port; }
    // "127.0.0.1:<port>" of the main port, or of `otherPort`.
    std::string host(int otherPort = 0) const;
    // The PEM file of the test authority; clients trust it in place of the system's store.
    QString caFile() const { return caFile_; }

    // Opens another port with the given certificate; it plays the same script. Returns the port.
    int addPort(GatewayCertificate certificate);

    // Replies to e-files (any document id but NEWACK and LASTACK), in order; when none is queued the
    // default receipt answers.
    void queueReceipt(GatewayReply reply);
    void setDefaultReceipt(GatewayReply reply);
    // Replies to acknowledgement requests, in order; when none is left the gateway is silent (or
    // answers as setWhenNoAckLeft says).
    void queueAckReply(GatewayReply reply);
    void setWhenNoAckLeft(GatewayReply reply);
    // The body every e-file must carry; a request with another body gets 400.
    void expectBody(std::string body);

    // The state's service: acknowledgement requests are answered from the scripts below (an empty
    // reply when nothing is new) once no reply is queued with queueAckReply.
    void actAsStateService();
    // Adds acknowledgements for `etin`'s e-files; the next "NEWACK" of that transmitter hands them
    // out (every one scripted since its last fetch, in one reply). Implies actAsStateService().
    void scriptAcks(const std::string& etin, std::vector<ScriptedAck> acks);
    // The next reply of the state's service to an acknowledgement request is slow: the batch is handed
    // out when the request comes, and the reply sends its first half, then waits for
    // releaseHeldReply() (or the gateway's end).
    void holdNextStateReply();
    // How the next reply of the state's service to an acknowledgement request goes wrong after the batch
    // was handed out: a server error, a reply past the transmitter's time limit, a reply cut off, or a
    // web page answered with 200 in its place.
    enum class Spoiled { ServerError, Late, Cut, WebPage };
    void spoilNextStateReply(Spoiled how);
    // The time the state "received" each file, in FHD columns 33-46 (YYYYMMDDHHMMSS).
    void setReceivedStamp(std::string stamp);
    // The e-files received from `etin`, in order.
    std::vector<std::string> receivedEFiles(const std::string& etin) const;
    // The reply lines for one scripted acknowledgement of `eFile` (exposed for tests of the grammar).
    static std::string ackReplyFor(const std::string& eFile, const ScriptedAck& ack, const std::string& stamp);

    std::vector<RecordedRequest> requests() const;
    // Waits until `count` requests have arrived; false when the time ran out.
    bool waitForRequests(size_t count, Millis timeout = Millis(10000)) const;
    // Waits until a reply with holdMidBody has sent its first half; then releases it.
    bool waitForHeldReply(Millis timeout = Millis(10000)) const;
    void releaseHeldReply();

    // Writes the transmitter's settings file `Carrowind.ini` into `folder`: this gateway's host (the
    // main port, or `otherPort`), the test authority and a short time limit.
    void writeTransmitterSettings(const QString& folder, int otherPort = 0, int timeoutSeconds = 5) const;

    // The default receipt for a request's body.
    static std::string receiptFor(const std::string& docId, size_t bodySize);

private:
    struct Listener {
        std::unique_ptr<httplib::SSLServer> server;
        std::thread thread;
        int port = 0;
    };

    int listen(const IssuedCertificate& certificate);
    // The state service's reply to an acknowledgement request (the mutex held).
    GatewayReply stateReply(const std::string& etin, bool last);
    void handle(const httplib::Request& request, httplib::Response& response, int port);
    void play(const GatewayReply& reply, httplib::Response& response);
    // Waits until the gateway stops, a held reply is released (when `held`) or `limit` passes.
    void pause(Millis limit, bool held);

    std::string user_;
    std::string password_;
    TestAuthority authority_;
    TestAuthority stranger_;
    std::vector<IssuedCertificate> certificates_;
    std::unique_ptr<QTemporaryDir> folder_;
    QString caFile_;
    std::deque<Listener> listeners_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool heldReached_ = false;
    bool released_ = false;
    std::deque<GatewayReply> receipts_;
    std::deque<GatewayReply> ackReplies_;
    std::unique_ptr<GatewayReply> defaultReceipt_;
    std::unique_ptr<GatewayReply> noAckLeft_;
    std::unique_ptr<std::string> expectedBody_;
    std::vector<RecordedRequest> requests_;
    bool stateService_ = false;
    bool holdNextStateReply_ = false;
    std::unique_ptr<Spoiled> spoilNextStateReply_;
    std::string receivedStamp_ = "20210720093015";
    std::map<std::string, std::vector<ScriptedAck>> newAcks_;   // by transmitter ID
    std::map<std::string, std::string> lastBatch_;              // by transmitter ID
};

}  // namespace vesk::test
