// The local test gateway.
#include "support/gateway/TestGateway.h"

#include <httplib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vesk::test {

namespace {

// Runs an HTTPS server on the loopback address that checks and records what a client posts and
// answers with replies the test prepared. handle() parses a request, picks a reply and stores the
// request under `mutex_`, then wakes waiting tests through `changed_` and lets play() send the
// reply with its delays and framing faults. Queued replies win over the simulated state service
// and the defaults, so a test sets them up before its client sends. Server threads and the test
// thread share the queues, flags and recorded requests, and the destructor ends pending pauses
// before joining those threads.
bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

}  // namespace

GatewayReply GatewayReply::receipt(std::string body) {
    GatewayReply reply;
    reply.body = std::move(body);
    return reply;
}

GatewayReply GatewayReply::withStatus(int code, std::string body) {
    GatewayReply reply;
    reply.status = code;
    reply.body = std::move(body);
    return reply;
}

GatewayReply GatewayReply::chunked(std::string body) {
    GatewayReply reply = receipt(std::move(body));
    reply.framing = Framing::Chunked;
    return reply;
}

// `declaredLength` should exceed the body's size: with 100 bytes and a declared 140, the client
// waits for 40 bytes that never come.
GatewayReply GatewayReply::shortBody(std::string body, size_t declaredLength) {
    GatewayReply reply = receipt(std::move(body));
    reply.framing = Framing::ShortBody;
    reply.declaredLength = declaredLength;
    return reply;
}

// play() waits out `limit` before it answers at all, so a client with a shorter timeout gives up
// first.
GatewayReply GatewayReply::silence(Millis limit) {
    GatewayReply reply;
    reply.silent = true;
    reply.delay = limit;
    return reply;
}

// The first match wins, ignoring case. A missing header and an empty one both give an empty
// string; hasHeader() tells them apart.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return std::string();
}

bool RecordedRequest::hasHeader(const std::string& name) const {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) { return sameName(h.first, name); });
}

TestGateway::TestGateway(std::string user, std::string password)
    : user_(std::move(user)),
      password_(std::move(password)),
      authority_("Vesk Test Gateway Authority"),
      stranger_("Vesk Stranger Authority"),
      folder_(std::make_unique<QTemporaryDir>()) {
    caFile_ = folder_->filePath(QStringLiteral("gateway-ca.pem"));
    QFile ca(caFile_);
    if (!ca.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the test authority");
    ca.write(QByteArray::fromStdString(authority_.pem()));
    // Closing flushes the PEM text to disk before a client is pointed at the file.
    ca.close();
    certificates_.reserve(8);
    certificates_.push_back(authority_.issue("127.0.0.1", {"127.0.0.1", "localhost"}));
    listen(certificates_.back());
}

TestGateway::~TestGateway() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Wakes handlers sleeping in pause(). Without this, joining could wait for a held reply's full
    // 30 seconds.
    changed_.notify_all();
    // All servers are told to stop before the first join, so they wind down side by side.
    for (Listener& l : listeners_) l.server->stop();
    for (Listener& l : listeners_)
        if (l.thread.joinable()) l.thread.join();
}

std::string TestGateway::host(int otherPort) const {
    return "127.0.0.1:" + std::to_string(otherPort ? otherPort : port());
}

// Starts one more server on a port of its own; all of them share this object's queues and recorded
// requests. Throws when the certificate cannot be loaded or no port can be bound.
int TestGateway::listen(const IssuedCertificate& certificate) {
    Listener& l = listeners_.emplace_back();
    X509* cert = certificate.cert.get();
    EVP_PKEY* key = certificate.key.get();
    // The callback runs inside the SSLServer constructor, and the SSL context takes its own
    // references to the certificate and key.
    l.server = std::make_unique<httplib::SSLServer>([cert, key](SSL_CTX& ctx) {
        return SSL_CTX_use_certificate(&ctx, cert) == 1 && SSL_CTX_use_PrivateKey(&ctx, key) == 1;
    });
    if (!l.server->is_valid()) throw std::runtime_error("cannot start the test gateway");
    // A delayed or held reply occupies a worker while it waits; the remaining ones can still serve
    // other connections.
    l.server->new_task_queue = [] { return new httplib::ThreadPool(4); };
    l.server->set_tcp_nodelay(true);  // replies go out at once, not held back for a delayed ACK
    l.server->set_keep_alive_timeout(1);
    l.server->set_read_timeout(5);
    l.server->set_write_timeout(5);
    // Binding happens before the thread starts, so the port is known here and can be captured by
    // the route and returned.
    const int port = l.port = l.server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("cannot bind the test gateway");
    // Other paths and methods do not reach handle(), so they are neither recorded nor counted by
    // waitForRequests().
    l.server->Post("/il/gateway", [this, port](const httplib::Request& req, httplib::Response& res) {
        handle(req, res, port);
    });
    // The thread captures the server itself rather than `l`, so it does not depend on where
    // `listeners_` keeps its entries.
    httplib::SSLServer* server = l.server.get();
    l.thread = std::thread([server] { server->listen_after_bind(); });
    return port;
}

int TestGateway::addPort(GatewayCertificate certificate) {
    switch (certificate) {
    case GatewayCertificate::Trusted:
        certificates_.push_back(authority_.issue("127.0.0.1", {"127.0.0.1", "localhost"}));
        break;
    case GatewayCertificate::Untrusted:
        // Host name and dates are right, but the signer is not the authority written to `caFile_`,
        // so the chain check alone should fail.
        certificates_.push_back(stranger_.issue("127.0.0.1", {"127.0.0.1", "localhost"}));
        break;
    case GatewayCertificate::OtherHost:
        // Properly signed and in date, but host() gives clients the loopback address, which this
        // certificate does not name.
        certificates_.push_back(authority_.issue("gateway.other.example", {"gateway.other.example"}));
        break;
    case GatewayCertificate::Expired:
        // Valid from 48 to 24 hours ago, so it ran out a day before the test.
        certificates_.push_back(
            authority_.issue("127.0.0.1", {"127.0.0.1", "localhost"}, std::chrono::hours(-48), std::chrono::hours(-24)));
        break;
    }
    return listen(certificates_.back());
}

void TestGateway::queueReceipt(GatewayReply reply) {
    std::lock_guard lock(mutex_);
    receipts_.push_back(std::move(reply));
}

// Used whenever the receipt queue is empty; it is copied for each upload and so does not run out.
void TestGateway::setDefaultReceipt(GatewayReply reply) {
    std::lock_guard lock(mutex_);
    defaultReceipt_ = std::make_unique<GatewayReply>(std::move(reply));
}

void TestGateway::queueAckReply(GatewayReply reply) {
    std::lock_guard lock(mutex_);
    ackReplies_.push_back(std::move(reply));
}

// Replaces the silence a client otherwise gets when the queue is empty. It has no effect once the
// state service is on, since that answers instead.
void TestGateway::setWhenNoAckLeft(GatewayReply reply) {
    std::lock_guard lock(mutex_);
    noAckLeft_ = std::make_unique<GatewayReply>(std::move(reply));
}

void TestGateway::actAsStateService() {
    std::lock_guard lock(mutex_);
    stateService_ = true;
}

// Appends to what is still waiting for `etin` and turns the state service on. The next NEWACK
// request from that user collects everything waiting in one batch.
void TestGateway::scriptAcks(const std::string& etin, std::vector<ScriptedAck> acks) {
    std::lock_guard lock(mutex_);
    stateService_ = true;
    auto& queue = newAcks_[etin];
    queue.insert(queue.end(), acks.begin(), acks.end());
}

void TestGateway::setReceivedStamp(std::string stamp) {
    std::lock_guard lock(mutex_);
    receivedStamp_ = std::move(stamp);
}

// Returns the bodies of accepted uploads in order of arrival: acknowledgement requests, failed
// logins and requests with recorded problems are left out.
std::vector<std::string> TestGateway::receivedEFiles(const std::string& etin) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> files;
    for (const RecordedRequest& r : requests_) {
        const std::string docId = upper(r.header("X-Transmit-ID"));
        if (r.user == etin && r.authorized && r.problems.empty() && docId != "NEWACK" && docId != "LASTACK")
            files.push_back(r.body);
    }
    return files;
}

namespace {

// The form an e-file's version marker names: "***ST14V1.0**" is ST-14, "***ST4V1.0***" ST-4.
std::string formOfMarker(const std::string& marker) {
    // Index 6 holds the V after a one-digit form number, or the second digit of a longer one. Text
    // under 13 characters gives an empty form.
    if (marker.size() < 13) return std::string();
    return marker[6] == 'V' ? "ST-" + marker.substr(5, 1) : "ST-" + marker.substr(5, 2);
}

// A reply line: `head` then blanks up to column `column` (counted from 1), then `text`.
void at(std::string& line, size_t column, const std::string& text) {
    // Text is overwritten in place and whatever follows it stays, so fields may be written in any
    // order. `column` must be at least 1.
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    line.replace(column - 1, text.size(), text);
}

std::string recordLine(const std::string& marker, const std::string& recordClass) { return marker + recordClass; }

}  // namespace

// Turns a sent e-file into its acknowledgement: the file's marker opens the new records, and its
// THD record is carried over with the status filled in. Error and debit records are added when
// `ack` has values for them.
std::string TestGateway::ackReplyFor(const std::string& eFile, const ScriptedAck& ack, const std::string& stamp) {
    std::string thd;
    size_t start = 0;
    while (start < eFile.size()) {
        size_t end = eFile.find("\r\n", start);
        if (end == std::string::npos) end = eFile.size();
        const std::string line = eFile.substr(start, end - start);
        // The record class follows the 13-character marker, hence offset 13 and a minimum of 16.
        // If several THD records exist, the last one is used.
        if (line.size() >= 16 && line.compare(13, 3, "THD") == 0) thd = line;
        // When the last line has no CRLF, `end` is the file's size, and stepping two past it ends
        // the loop.
        start = end + 2;
    }
    const std::string marker = eFile.substr(0, 13);
    std::string out;
    std::string fhd = recordLine(marker, "FHD");
    at(fhd, 33, stamp);
    out += fhd + "\r\n";
    // Columns 1 to 59 are the sender's own. The status goes in column 60, column 61 stays blank,
    // and the confirmation fills 62 to 75, padded or cut to 14 characters.
    std::string header = thd.substr(0, 59);
    at(header, 60, std::string(1, ack.status));
    at(header, 62, (ack.confirmation + std::string(14, ' ')).substr(0, 14));
    out += header + "\r\n";
    if (!ack.errorCode.empty()) {
        std::string rtn = recordLine(marker, "RTN");
        at(rtn, 17, ack.form == "ST-1" ? "ST1     " : "RTN     ");
        at(rtn, 60, ack.errorCode.substr(0, 6));
        out += rtn + "\r\n";
    }
    // Either a confirmation or an error code brings in the debit record; an amount or a settlement
    // date alone does not.
    if (!ack.debitConfirmation.empty() || !ack.debitErrorCode.empty()) {
        std::string frm = recordLine(marker, "FRM");
        at(frm, 17, "DBT     ");
        at(frm, 60, ack.debitErrorCode.empty() ? std::string(6, ' ') : ack.debitErrorCode.substr(0, 6));
        // The amount has ten columns (79 to 88) and the date eight (89 to 96). Neither is cut, so
        // longer text runs into the next field.
        at(frm, 79, ack.debitAmount);
        at(frm, 89, ack.settlementDate);
        at(frm, 97, ack.debitConfirmation.substr(0, 14));
        out += frm + "\r\n";
    }
    out += recordLine(marker, "TTR") + "\r\n";
    out += recordLine(marker, "FTR") + "\r\n";
    return out;
}

// The caller must hold `mutex_`: this reads and changes the shared queues without locking.
GatewayReply TestGateway::stateReply(const std::string& etin, bool last) {
    // LASTACK repeats the previous batch and leaves new acknowledgements waiting; with no earlier
    // batch the body is empty.
    if (last) return GatewayReply::receipt(lastBatch_[etin]);
    std::vector<ScriptedAck> acks;
    // Swapping empties the queue, so each acknowledgement is handed out once as new. An empty
    // NEWACK returns before `lastBatch_` is touched, so the earlier batch can still be repeated.
    acks.swap(newAcks_[etin]);
    if (acks.empty()) return GatewayReply::receipt(std::string());  // nothing new
    std::string batch;
    for (const ScriptedAck& ack : acks) {
        // The last file of that form this transmitter sent.
        std::string sent;
        // Later matches overwrite earlier ones, so a resent form is answered from its newest body.
        for (const RecordedRequest& r : requests_) {
            const std::string docId = upper(r.header("X-Transmit-ID"));
            if (r.user == etin && r.authorized && docId != "NEWACK" && docId != "LASTACK" &&
                formOfMarker(r.body.substr(0, 13)) == ack.form)
                sent = r.body;
        }
        // An acknowledgement for a form this user has not sent adds nothing and is not put back in
        // the queue.
        if (!sent.empty()) batch += ackReplyFor(sent, ack, receivedStamp_);
    }
    // Stored before handle() can spoil the reply, so a client that received a damaged batch can
    // fetch it whole with LASTACK.
    lastBatch_[etin] = batch;
    return GatewayReply::receipt(batch);
}

void TestGateway::spoilNextStateReply(Spoiled how) {
    std::lock_guard lock(mutex_);
    spoilNextStateReply_ = std::make_unique<Spoiled>(how);
}

void TestGateway::holdNextStateReply() {
    std::lock_guard lock(mutex_);
    holdNextStateReply_ = true;
}

// From now on an upload with any other body is answered with status 400 and the problem "body";
// acknowledgement requests are exempt.
void TestGateway::expectBody(std::string body) {
    std::lock_guard lock(mutex_);
    expectedBody_ = std::make_unique<std::string>(std::move(body));
}

std::vector<RecordedRequest> TestGateway::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Counts rejected and acknowledgement requests too. A request is recorded before its reply is
// played, so true does not mean the client has its answer.
bool TestGateway::waitForRequests(size_t count, Millis timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

bool TestGateway::waitForHeldReply(Millis timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return heldReached_; });
}

// The flag stays set, so a release that comes before the hold is reached also lets the reply
// through.
void TestGateway::releaseHeldReply() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

// Sleeps for up to `limit` but ends early when the gateway stops. With `held` it first signals
// waitForHeldReply() and also ends on release. The wait gives up the lock, so other requests go on
// meanwhile.
void TestGateway::pause(Millis limit, bool held) {
    std::unique_lock lock(mutex_);
    if (held) {
        heldReached_ = true;
        changed_.notify_all();
    }
    changed_.wait_for(lock, limit, [&] { return stopping_ || (held && released_); });
}

std::string TestGateway::receiptFor(const std::string& docId, size_t bodySize) {
    return "RECEIVED " + docId + " " + std::to_string(bodySize) + " BYTES\r\n";
}

// Replaces any existing file in `folder` with one that points the client at this gateway and at
// the authority file the constructor wrote. An `otherPort` of 0 selects port().
void TestGateway::writeTransmitterSettings(const QString& folder, int otherPort, int timeoutSeconds) const {
    QFile file(QDir(folder).filePath(QStringLiteral("Carrowind.ini")));
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write Carrowind.ini");
    const QString text = QStringLiteral("[Carrowind]\r\nHost=%1\r\nCAFile=%2\r\nTimeoutSeconds=%3\r\n")
                             .arg(QString::fromStdString(host(otherPort)), caFile_)
                             .arg(timeoutSeconds);
    file.write(text.toUtf8());
}

void TestGateway::handle(const httplib::Request& req, httplib::Response& res, int port) {
    RecordedRequest recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    recorded.body = req.body;
    recorded.port = port;
    // httplib adds these four entries itself; they are dropped so that tests see what the client
    // sent.
    for (const auto& [key, value] : req.headers)
        if (key != "REMOTE_ADDR" && key != "REMOTE_PORT" && key != "LOCAL_ADDR" && key != "LOCAL_PORT")
            recorded.headers.emplace_back(key, value);
    const std::string authorization = recorded.header("Authorization");
    if (authorization.rfind("Basic ", 0) == 0) {
        const QByteArray decoded = QByteArray::fromBase64(QByteArray::fromStdString(authorization.substr(6)));
        // Splits at the first colon, so "user:a:b" gives the password "a:b". Without a colon the
        // whole text is the user and the password stays empty.
        const qsizetype colon = decoded.indexOf(':');
        recorded.user = decoded.left(colon < 0 ? decoded.size() : colon).toStdString();
        if (colon >= 0) recorded.password = decoded.mid(colon + 1).toStdString();
    }
    recorded.authorized = recorded.user == user_ && recorded.password == password_;
    const std::string docId = recorded.header("X-Transmit-ID");
    const bool ack = upper(docId) == "NEWACK" || upper(docId) == "LASTACK";

    // Values must match exactly, and a missing header reads as empty, so it counts as a problem as
    // well.
    if (recorded.header("Accept") != "text/plain, text/html, text/xml") recorded.problems.push_back("Accept");
    if (recorded.header("Content-Type") != "text/plain") recorded.problems.push_back("Content-Type");
    if (!recorded.hasHeader("X-Transmit-ID")) recorded.problems.push_back("no X-Transmit-ID");
    if (recorded.hasHeader("Expect")) recorded.problems.push_back("Expect");
    if (recorded.header("Content-Length") != std::to_string(recorded.body.size()))
        recorded.problems.push_back("Content-Length");
    if (ack && !recorded.body.empty()) recorded.problems.push_back("a body on an acknowledgement request");

    GatewayReply reply;
    {
        // Choosing the reply and recording the request under one lock keeps the two in the same
        // order when requests arrive together.
        std::lock_guard lock(mutex_);
        if (!ack && expectedBody_ && *expectedBody_ != recorded.body) recorded.problems.push_back("body");
        // Login is judged before form, so a request failing both gets 401. Neither rejection uses
        // up a queued reply.
        if (!recorded.authorized) {
            reply = GatewayReply::withStatus(401, "Unauthorized\r\n");
            reply.headers.emplace_back("WWW-Authenticate", "Basic realm=\"gateway\"");
        } else if (!recorded.problems.empty()) {
            reply = GatewayReply::withStatus(400, "Bad request\r\n");
        } else if (ack) {
            if (ackReplies_.empty() && stateService_) {
                reply = stateReply(recorded.user, upper(docId) == "LASTACK");
                // The exchange clears the flag, so one reply is held; later ones go out normally.
                reply.holdMidBody = std::exchange(holdNextStateReply_, false);
                // Moving the pointer out leaves the member null, which makes the spoiling apply
                // once.
                if (const std::unique_ptr<Spoiled> spoiled = std::move(spoilNextStateReply_)) {
                    switch (*spoiled) {
                    case Spoiled::ServerError: reply = GatewayReply::withStatus(500, "Internal Server Error\r\n"); break;
                    case Spoiled::Late: reply.delay = Millis(10000); break;
                    // Declares 40 bytes more than are sent: a 200-byte batch is announced as 240.
                    case Spoiled::Cut: reply = GatewayReply::shortBody(reply.body, reply.body.size() + 40); break;
                    case Spoiled::WebPage:
                        reply = GatewayReply::receipt("<html><head><title>Service Unavailable</title></head></html>\r\n");
                        break;
                    }
                }
            } else if (ackReplies_.empty()) {
                reply = noAckLeft_ ? *noAckLeft_ : GatewayReply::silence();
            } else {
                reply = std::move(ackReplies_.front());
                ackReplies_.pop_front();
            }
        } else if (!receipts_.empty()) {
            reply = std::move(receipts_.front());
            receipts_.pop_front();
        } else {
            reply = defaultReceipt_ ? *defaultReceipt_ : GatewayReply::receipt(receiptFor(docId, recorded.body.size()));
        }
        // The move comes last because choosing the reply still reads the user and body.
        // stateReply() therefore sees earlier requests, not the current one.
        requests_.push_back(std::move(recorded));
    }
    changed_.notify_all();
    // Must run outside the lock: play() may call pause(), which takes `mutex_` itself, and other
    // requests have to proceed during a delay.
    play(reply, res);
}

void TestGateway::play(const GatewayReply& reply, httplib::Response& res) {
    if (reply.delay.count() > 0) pause(reply.delay, false);
    if (reply.silent) {
        // Reached once the silence has run out or the gateway is stopping, so a client that waited
        // that long sees 503.
        res.status = 503;
        return;
    }
    res.status = reply.status;
    for (const auto& [key, value] : reply.headers) res.set_header(key, value);
    // Content providers run after this function has returned, so the body is shared with them
    // rather than referenced.
    const auto body = std::make_shared<std::string>(reply.body);
    const size_t half = body->size() / 2;
    // Pauses and holds take effect with ContentLength framing; the other two framings do not look
    // at them.
    const bool slow = reply.pauseMidBody.count() > 0 || reply.holdMidBody;
    switch (reply.framing) {
    case GatewayReply::Framing::ContentLength:
        if (!slow) {
            res.set_content(*body, "text/plain");
            return;
        }
        res.set_content_provider(body->size(), "text/plain",
                                 [this, body, half, reply](size_t offset, size_t, httplib::DataSink& sink) {
                                     // httplib calls again with the new offset until the declared
                                     // size is written. Five bytes go as 2, a pause, then 3; a
                                     // one-byte body has no first half and is sent whole after the
                                     // pause.
                                     if (offset == 0 && half > 0) return sink.write(body->data(), half);
                                     // A held reply waits for releaseHeldReply(), but 30 seconds
                                     // at most, so a test that forgets to release it still ends.
                                     pause(reply.holdMidBody ? Millis(30000) : reply.pauseMidBody, reply.holdMidBody);
                                     return sink.write(body->data() + offset, body->size() - offset);
                                 });
        return;
    case GatewayReply::Framing::Chunked:
        // Two writes make two chunks, so the client has to join them; done() then sends the
        // closing chunk. A one-byte body goes in a single chunk.
        res.set_chunked_content_provider("text/plain", [body, half](size_t offset, httplib::DataSink& sink) {
            if (offset == 0 && half > 0) return sink.write(body->data(), half);
            sink.write(body->data() + offset, body->size() - offset);
            sink.done();
            return true;
        });
        return;
    case GatewayReply::Framing::ShortBody:
        // Sends what there is, then gives up: the connection closes before the declared length.
        res.set_content_provider(reply.declaredLength, "text/plain",
                                 [body](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < body->size())
                                         return sink.write(body->data() + offset, body->size() - offset);
                                     // Returning false makes httplib abandon the response. With
                                     // 100 bytes and a declared 140, the call at offset 100 ends
                                     // it.
                                     return false;
                                 });
        return;
    }
}

}  // namespace vesk::test
