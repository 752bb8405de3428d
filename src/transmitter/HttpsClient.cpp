// The transmitter's HTTPS client over libcurl.
#include "transmitter/HttpsClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "platform/AnsiText.h"
#include "transmitter/ServerCertificateCheck.h"

namespace vesk::transmitter {

namespace {

// Sends one POST through a libcurl easy handle and turns libcurl's callbacks into
// HttpsClientEvents calls. HttpsPost keeps a RequestState on its stack and gives its address to
// the callbacks, which run inside curl_easy_perform and pass facts to one another through it.
// prerequest marks the connection and opens the upload, onProgress counts it, the first header
// line closes it through endUpload, and onHeader and onBody then report the reply. Afterwards
// HttpsPost reads the same state to tell a failed request from a reply that broke off.
constexpr long kConnectTimeoutSeconds = 10;

// What one request keeps while libcurl runs it.
struct RequestState {
    CURL* curl = nullptr;
    const HttpsRequest* request = nullptr;
    HttpsClientEvents* events = nullptr;
    // Its address goes to prepareTlsContext, and HttpsPost reads it after a failed request, so it
    // must live as long as the transfer.
    CertificateProblems certificate;
    QString hostName;
    QString peer;
    bool connected = false;
    bool uploadStarted = false;
    bool uploadEnded = false;
    // The last count reported for the body going out; onProgress reports only a higher one, and
    // endUpload replaces it with libcurl's final total.
    qint64 uploaded = 0;
    bool inInterimReply = false;
    bool statusReported = false;
    // Set by the blank line that ends the final reply's headers. From then on an error means an
    // incomplete reply, not a failed request.
    bool replyStarted = false;
    qint64 received = 0;
    bool replyCut = false;
    int status = 0;
    QString statusLine;
};

void endUpload(RequestState& state) {
    // Runs for each header line and once more after the transfer, so the two flags make the end
    // event come at most once, and only after a start event. uploadStarted also guarantees that
    // the request has a body to compare with below.
    if (!state.uploadStarted || state.uploadEnded) return;
    state.uploadEnded = true;
    curl_off_t sent = 0;
    curl_easy_getinfo(state.curl, CURLINFO_SIZE_UPLOAD_T, &sent);
    state.uploaded = static_cast<qint64>(sent);
    state.events->HttpsClientTransfer(0, state.uploaded, QByteArray());
    state.events->HttpsClientEndTransfer(0, state.uploaded == state.request->body->size());
}

CURLcode sslContext(CURL*, void* sslCtx, void* data) {
    auto* state = static_cast<RequestState*>(data);
    // libcurl calls this before the handshake, once it has applied its own TLS options to the
    // context. Any return value other than CURLE_OK would end the connection attempt.
    prepareTlsContext(sslCtx, state->hostName, &state->certificate);
    return CURLE_OK;
}

int prerequest(void* data, char* primaryIp, char*, int primaryPort, int) {
    auto* state = static_cast<RequestState*>(data);
    state->connected = true;
    state->peer = QStringLiteral("%1 port %2").arg(QString::fromLatin1(primaryIp)).arg(primaryPort);
    state->events->HttpsClientConnected(QStringLiteral("Connected to ") + state->peer);
    curl_tlssessioninfo* tls = nullptr;
    // The internals pointer has a different type for each TLS library, so it is used only when the
    // backend is OpenSSL.
    if (curl_easy_getinfo(state->curl, CURLINFO_TLS_SSL_PTR, &tls) == CURLE_OK && tls &&
        tls->backend == CURLSSLBACKEND_OPENSSL)
        state->events->HttpsClientSSLStatus(tlsStatusText(tls->internals));
    // Without body bytes there are no upload events at all: endUpload and onProgress both depend
    // on uploadStarted.
    if (state->request->body && !state->request->body->isEmpty()) {
        state->uploadStarted = true;
        state->events->HttpsClientStartTransfer(0);
    }
    return CURL_PREREQFUNC_OK;
}

// Splits a Set-Cookie value into its name, value and the attributes the log shows.
CookieFields parseCookie(const QString& text) {
    CookieFields cookie;
    const QStringList parts = text.split(QLatin1Char(';'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        // Only the first "=" splits, so a value may hold more of them: "id=a=b; Path=/; Secure"
        // gives the name "id", the value "a=b", the path "/" and secure set. An attribute without
        // "=" gets an empty value.
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = eq < 0 ? part : part.left(eq).trimmed();
        const QString value = eq < 0 ? QString() : part.mid(eq + 1).trimmed();
        if (i == 0) {
            cookie.name = key;
            cookie.value = value;
        } else if (key.compare(QLatin1String("Expires"), Qt::CaseInsensitive) == 0) {
            cookie.expires = value;
        } else if (key.compare(QLatin1String("Domain"), Qt::CaseInsensitive) == 0) {
            cookie.domain = value;
        } else if (key.compare(QLatin1String("Path"), Qt::CaseInsensitive) == 0) {
            cookie.path = value;
        } else if (key.compare(QLatin1String("Secure"), Qt::CaseInsensitive) == 0) {
            cookie.secure = true;
        }
    }
    return cookie;
}

size_t onHeader(char* data, size_t size, size_t count, void* userData) {
    // libcurl passes one complete header line per call and treats any return value other than the
    // full length as an error, so ignored lines return the length too.
    auto* state = static_cast<RequestState*>(userData);
    const size_t length = size * count;
    QByteArray line(data, static_cast<qsizetype>(length));
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    endUpload(*state);
    if (line.startsWith("HTTP/")) {
        const QList<QByteArray> words = line.split(' ');
        // "HTTP/1.1 200 OK" splits into three words and gives 200; a line without a second word,
        // or with one that is not a number, gives 0.
        state->status = words.size() > 1 ? words[1].toInt() : 0;
        state->statusLine = fromAnsi(line);
        // Replies from 100 to 199 come before the real one. Their headers are skipped up to their
        // blank line, and the next status line overwrites the status kept here.
        state->inInterimReply = state->status >= 100 && state->status < 200;
        return length;
    }
    if (state->inInterimReply) {
        if (line.isEmpty()) state->inInterimReply = false;
        return length;
    }
    // The status event waits for the line after the status line, which may be a header or the
    // closing blank line. That way an interim reply is never reported as the final status.
    if (!state->statusReported) {
        state->statusReported = true;
        state->events->HttpsClientStatus(state->status, state->statusLine);
    }
    if (line.isEmpty()) {
        state->replyStarted = true;
        state->events->HttpsClientStartTransfer(1);
        return length;
    }
    const qsizetype colon = line.indexOf(':');
    // Drops lines with no colon or with nothing before it. Later colons stay in the value.
    if (colon <= 0) return length;
    const QString field = fromAnsi(line.left(colon)).trimmed();
    const QString value = fromAnsi(line.mid(colon + 1)).trimmed();
    state->events->HttpsClientHeader(field, value);
    if (field.compare(QLatin1String("Set-Cookie"), Qt::CaseInsensitive) == 0)
        state->events->HttpsClientSetCookie(parseCookie(value));
    return length;
}

size_t onBody(char* data, size_t size, size_t count, void* userData) {
    auto* state = static_cast<RequestState*>(userData);
    const size_t length = size * count;
    // Checked before counting, so a reply of exactly kMaxReplyBytes passes. The block that would
    // cross the limit is dropped whole, and replyCut lets HttpsPost name the cause instead of
    // libcurl's write error.
    if (state->received + static_cast<qint64>(length) > kMaxReplyBytes) {
        state->replyCut = true;
        return 0;  // ends the transfer: a reply this long is no gateway's receipt
    }
    state->received += static_cast<qint64>(length);
    state->events->HttpsClientTransfer(1, state->received, QByteArray(data, static_cast<qsizetype>(length)));
    return length;
}

int onProgress(void* userData, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploadNow) {
    auto* state = static_cast<RequestState*>(userData);
    // libcurl also calls this when nothing has moved, so only a growing count raises an event.
    // After endUpload, late calls report no more upload progress.
    if (state->uploadStarted && !state->uploadEnded && uploadNow > state->uploaded) {
        state->uploaded = static_cast<qint64>(uploadNow);
        state->events->HttpsClientTransfer(0, state->uploaded, QByteArray());
    }
    state->events->pumpEvents();
    // Zero lets the transfer go on; another value could abort it.
    return 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

QByteArray userAgent() {
    return QByteArrayLiteral("Carrowind/1.0");
}

HttpsOutcome HttpsPost(const HttpsRequest& request, HttpsClientEvents& events) {
    static std::once_flag once;
    // libcurl's global setup must come before the first handle, and call_once keeps it to one run
    // even if several threads post at once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpsOutcome outcome;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        outcome.failed = true;
        outcome.errorMessage = QStringLiteral("Cannot start the HTTPS client");
        return outcome;
    }
    RequestState state;
    state.curl = curl.get();
    state.request = &request;
    state.events = &events;
    state.hostName = request.hostName;

    // Only the headers the gateway expects: no Expect (which would hold the body back), no
    // Accept-Encoding; libcurl adds Host, Authorization and Content-Length.
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, QByteArray("Accept: " + request.accept).constData());
    headers = curl_slist_append(headers, QByteArray("Content-Type: " + request.contentType).constData());
    headers = curl_slist_append(headers, request.otherHeader.constData());
    headers = curl_slist_append(headers, "Expect:");
    std::unique_ptr<curl_slist, ListDeleter> headerList(headers);

    const QByteArray url = request.url.toUtf8();
    const QByteArray caFile = request.caFile.toLocal8Bit();
    const QByteArray agent = userAgent();
    // CURLOPT_POSTFIELDS keeps the pointer without copying the bytes, so this variable must
    // outlive curl_easy_perform. A request without a body becomes a POST of length 0.
    const QByteArray body = request.body.value_or(QByteArray());
    char errorBuffer[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    // The explicit size lets the body hold zero bytes; without it libcurl would measure the body
    // as a C string.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    // With Basic as the only method allowed, libcurl sends the credentials with the first request
    // instead of waiting for a 401 reply.
    curl_easy_setopt(c, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(c, CURLOPT_USERNAME, request.user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.constData());
    // This sets the lowest version accepted, so TLS 1.3 can still be negotiated.
    curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, sslContext);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &state);
    curl_easy_setopt(c, CURLOPT_PREREQFUNCTION, prerequest);
    curl_easy_setopt(c, CURLOPT_PREREQDATA, &state);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &state);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &state);
    // Progress calls are off by default; without this line onProgress would not run, and neither
    // would pumpEvents.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &state);
    // Connecting may use only part of the whole limit: 15 seconds allows 10 for it, while a limit
    // of 5 allows all 5.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, std::min<long>(kConnectTimeoutSeconds, request.timeoutSeconds));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(request.timeoutSeconds));
    // Keeps libcurl from using signals for its time limits, which is unsuitable in a program with
    // several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);

    const CURLcode result = curl_easy_perform(c);
    // The buffer starts empty and libcurl may leave it so; the general text for the result code
    // then takes its place.
    const QString error = QString::fromUtf8(errorBuffer[0] ? errorBuffer : curl_easy_strerror(result));

    // Closes an upload that no header line closed, for example when the time limit passed before
    // the server answered.
    endUpload(state);
    // An HTTP error such as 401 or 500 is still a reply: failed stays false and the caller must
    // look at the status. If the headers break off, failed is set although a status may already be
    // known.
    outcome.status = state.status;
    outcome.statusLine = state.statusLine;
    if (state.replyStarted) {
        // A reply that began and then broke off is an incomplete reply, not a failed request.
        if (result != CURLE_OK) events.HttpsClientError(state.replyCut ? QStringLiteral("Reply too long") : error);
        events.HttpsClientEndTransfer(1, result == CURLE_OK);
    } else if (result != CURLE_OK) {
        if (state.certificate.any())
            events.HttpsClientSSLServerAuthentication(state.certificate.subject, state.certificate.issuer,
                                                      state.certificate.status());
        outcome.failed = true;
        outcome.errorMessage = error;
    }
    // Raised only if prerequest ran, so it pairs with the connected event; a refused certificate
    // ends the request before that.
    if (state.connected) events.HttpsClientDisconnected(QStringLiteral("Disconnected from ") + state.peer);
    return outcome;
}

}  // namespace vesk::transmitter
