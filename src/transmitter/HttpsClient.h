// The HTTPS client of the transmitter (libcurl over OpenSSL): one POST with Basic authentication,
// reported through events as the transfer goes on. The server certificate and host name are always
// verified and TLS 1.2 or later is required; redirects are never followed.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace vesk::transmitter {

struct CookieFields {
    QString name;
    QString value;
    QString expires;
    QString domain;
    QString path;
    bool secure = false;
};

// The events of one request, raised on the calling thread while `HttpsPost` runs. Direction 0 is
// the request body going out, 1 the reply body coming in.
class HttpsClientEvents {
public:
    virtual ~HttpsClientEvents() = default;
    virtual void HttpsClientConnected(const QString& description) = 0;
    virtual void HttpsClientDisconnected(const QString& description) = 0;
    virtual void HttpsClientError(const QString& description) = 0;
    virtual void HttpsClientSSLStatus(const QString& message) = 0;
    // A certificate that failed verification. The connection is refused whatever the handler does:
    // the event only reports it.
    virtual void HttpsClientSSLServerAuthentication(const QString& subject, const QString& issuer,
                                                    const QString& status) = 0;
    // The final status line of the reply ("HTTP/1.1 200 OK"), before its headers.
    virtual void HttpsClientStatus(int status, const QString& statusLine) = 0;
    virtual void HttpsClientStartTransfer(int direction) = 0;
    // `bytesTransferred` counts the body bytes so far; `text` holds the bytes of this step (reply only).
    virtual void HttpsClientTransfer(int direction, qint64 bytesTransferred, const QByteArray& text) = 0;
    // `framingComplete`: the transfer ended as its framing says (every byte of a Content-Length, the
    // last chunk of a chunked reply), not cut off by a closed connection, a time limit or an error.
    virtual void HttpsClientEndTransfer(int direction, bool framingComplete) = 0;
    // One reply header: the field name as received and its value.
    virtual void HttpsClientHeader(const QString& field, const QString& value) = 0;
    virtual void HttpsClientSetCookie(const CookieFields& cookie) = 0;
    // Called often while the request runs, so a window can keep itself painted.
    virtual void pumpEvents() {}
};

struct HttpsRequest {
    QString url;
    QByteArray user;
    QByteArray password;
    QByteArray accept;
    QByteArray contentType;
    QByteArray otherHeader;             // one "Name: value" line, without a line end
    std::optional<QByteArray> body;     // no value: the request carries no body
    QString hostName;                   // the host as the certificate must name it (no port, no brackets)
    QString caFile;                     // trusted authorities in place of the system's store; empty: the system's
    int timeoutSeconds = 15;            // the whole exchange, connection included
};

struct HttpsOutcome {
    // The request failed before a reply arrived (connection, TLS, certificate, time limit): the
    // component's exception, with its message.
    bool failed = false;
    QString errorMessage;
    int status = 0;                     // the reply's HTTP status, 0 when none arrived
    QString statusLine;                 // "HTTP/1.1 200 OK"
};

// The largest reply kept; a longer one is cut off (and so reported incomplete).
inline constexpr qint64 kMaxReplyBytes = 16 * 1024 * 1024;

// Posts the request and returns when the exchange is over.
HttpsOutcome HttpsPost(const HttpsRequest& request, HttpsClientEvents& events);

// The User-Agent the transmitter sends.
QByteArray userAgent();

}  // namespace vesk::transmitter
