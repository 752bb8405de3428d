// The transmit routine and the handlers of the HTTPS client's events.
#include "transmitter/Transmit.h"

#include <QDir>
#include <QFile>

#include "platform/AnsiText.h"
#include "platform/Paths.h"
#include "platform/IgnoreFailure.h"

namespace vesk::transmitter {

namespace {

const char kCertificateQuestion[] = "Would you like to continue or cancel the connection?";

bool isAckRequest(const QString& docId) {
    const QString upper = docId.toUpper();
    return upper == QLatin1String("NEWACK") || upper == QLatin1String("LASTACK");
}

bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

}  // namespace

int progressPercent(qint64 bytes, qint64 total) {
    if (total == 0) return 0;
    const float share = static_cast<float>(static_cast<double>(bytes) / static_cast<double>(total));
    const int percent = static_cast<int>(share * 100.0f);
    return std::clamp(percent, 0, 100);
}

QString certificateMessage(const QString& subject, const QString& issuer, const QString& status) {
    return QStringLiteral("Server provided the following certificate: \r\n\r\n          Issuer: %1\r\n    Subject: "
                          "%2\r\n\r\nThe following problems have been determined for this certificate: %3\r\n\r\n")
               .arg(issuer, subject, status) +
           QLatin1String(kCertificateQuestion);
}

TransmitSession::TransmitSession(QString appDir, CarrowindSettings settings, TransmitView& view)
    : appDir_(std::move(appDir)), settings_(std::move(settings)), view_(view) {}

QString TransmitSession::LogPath() const {
    return QDir(appDir_).filePath(QLatin1String(kLogFileName));
}

QString TransmitSession::replyPath() const {
    return QDir(appDir_).filePath(QLatin1String(kReplyFileName));
}

void TransmitSession::writeLog() const {
    ignoreFailure("the log is best-effort", writeRunLog(LogPath(), logMemo_.lines()));
}

void TransmitSession::fail(int status) {
    exitStatus_ = status;
    requestFailure_ = status;
}

// Ends a request before it is made: exit status 1, the log entry, and in the window a warning box.
void TransmitSession::refuse(const QString& message) {
    fail(1);
    logMemo_.add(message);
    if (view_.isInteractive()) view_.showWarning(message);
}

void TransmitSession::updateProgress() {
    progress_.percent = progressPercent(bytesTransferred_, totalBytes_);
    view_.progressChanged(progress_);
}

bool TransmitSession::Transmit(const TransmitInputs& inputs) {
    requestFailure_ = 0;
    // Any earlier reply goes first, so the main program never takes an old reply for this one.
    ignoreFailure("a missing file is no error", QFile::remove(replyPath()));
    isSending_ = !isAckRequest(inputs.docId);
    std::optional<QByteArray> body;
    if (isSending_) {
        if (inputs.filePath.isEmpty()) {
            refuse(QStringLiteral("No file selected to transmit"));
            return false;
        }
        QFile file(inputs.filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            refuse(QStringLiteral("Cannot find file to transmit"));
            return false;
        }
        body = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            refuse(QStringLiteral("Cannot find file to transmit"));
            return false;
        }
        totalBytes_ = body->size();
        progress_.byteCnt = QStringLiteral("0");
        progress_.totalCnt = QString::number(totalBytes_);
        updateProgress();
    }

    logMemo_.clear();
    if (settings_.host.isEmpty() || !isValidGatewayHost(settings_.host)) {
        fail(1);
        logMemo_.add(settings_.host.isEmpty()
                         ? QStringLiteral("No gateway host is set in %1").arg(QLatin1String(kSettingsFileName))
                         : QStringLiteral("The gateway host in %1 is not valid: %2")
                               .arg(QLatin1String(kSettingsFileName), settings_.host));
        return false;
    }
    if (hasControlCharacter(inputs.docId)) {
        fail(1);
        logMemo_.add(QStringLiteral("The document id holds a control character"));
        return false;
    }
    if (inputs.useWinInet)
        logMemo_.add(QStringLiteral("The platform internet API flag is ignored: the transmitter's own HTTPS client is used"));

    HttpsRequest request;
    request.url = urlText();
    request.accept = QByteArrayLiteral("text/plain, text/html, text/xml");
    request.contentType = QByteArrayLiteral("text/plain");
    request.otherHeader = QByteArrayLiteral("X-Transmit-ID: ") + toAnsi(inputs.docId);
    request.user = toAnsi(inputs.logonId);
    request.password = toAnsi(inputs.password);
    request.body = body;
    request.hostName = hostWithoutPort(settings_.host);
    request.caFile = settings_.caFile;
    request.timeoutSeconds = settings_.timeoutSeconds;

    contentLengthSeen_ = false;
    requestBegun_ = false;
    requestBodyCut_ = false;
    replyStatus_ = 0;
    reply_.clear();
    const HttpsOutcome outcome = HttpsPost(request, *this);
    // From here on, what may have reached the gateway is never told as not sent: once the whole request
    // went out, only the gateway's refusal (a 4xx status) says that it filed nothing (or handed out no
    // batch of acknowledgements). A request body that never went out whole was filed nowhere.
    const bool requestWentOut = requestBegun_ && !requestBodyCut_;
    const int noWholeReply = requestWentOut ? kExitSentWithoutReceipt : 1;
    if (outcome.failed) {
        // No reply in time, the connection lost.
        fail(noWholeReply);
        logMemo_.add(outcome.errorMessage);
    } else if (!replySucceeded()) {
        const bool refused = replyStatus_ >= 400 && replyStatus_ < 500;
        // A refusal (a wrong password) filed nothing; a server error may have come after the gateway
        // took the file.
        fail(refused ? 1 : noWholeReply);
        logMemo_.add((refused ? QStringLiteral("The gateway did not accept the request: ")
                              : QStringLiteral("The gateway failed on the request, which it may have taken: ")) +
                     outcome.statusLine);
    } else if (requestBodyCut_ && requestFailure_ != 0) {
        // The gateway answered with success all the same: it may have taken the file.
        fail(kExitSentWithoutReceipt);
    }

    // Only a complete, successful reply becomes Response.ack, and it appears whole: the main
    // program takes the file's existence as the receipt of a filed return.
    if (requestFailure_ == 0) {
        // An acknowledgement reply carries the payment records of the debits: the owner's only.
        const Status written = writeFileAtomic(replyPath(), reply_, kPrivateFile);
        if (!written) {
            // The receipt, or the batch the gateway handed out, is lost here: it may be asked for again.
            fail(kExitSentWithoutReceipt);
            logMemo_.add(written.message());
        }
    }
    return true;
}

void TransmitSession::HttpsClientConnected(const QString& description) {
    requestBegun_ = true;
    logMemo_.add(description);
}

void TransmitSession::HttpsClientDisconnected(const QString& description) {
    logMemo_.add(description);
}

void TransmitSession::HttpsClientError(const QString& description) {
    logMemo_.add(description);
}

void TransmitSession::HttpsClientSSLStatus(const QString& message) {
    logMemo_.add(message);
}

void TransmitSession::HttpsClientSSLServerAuthentication(const QString& subject, const QString& issuer,
                                                         const QString& status) {
    // A certificate with problems is always refused, in both modes: the window only tells the user.
    fail(1);
    QString message = certificateMessage(subject, issuer, status);
    logMemo_.add(message);
    if (view_.isInteractive()) {
        message.chop(qstrlen(kCertificateQuestion));
        view_.showCertificateRefused(message + QStringLiteral("The connection was cancelled."));
    }
}

void TransmitSession::HttpsClientStatus(int status, const QString& statusLine) {
    replyStatus_ = status;
    logMemo_.add(statusLine);
}

void TransmitSession::HttpsClientStartTransfer(int) {
    bytesTransferred_ = 0;
    logMemo_.add(QStringLiteral("Transfer starting"));
    progress_.visible = true;
    updateProgress();
}

void TransmitSession::HttpsClientTransfer(int direction, qint64 bytesTransferred, const QByteArray& text) {
    bytesTransferred_ = bytesTransferred;
    progress_.byteCnt = QString::number(bytesTransferred);
    if (direction == 1) reply_.append(text);
    updateProgress();
}

void TransmitSession::HttpsClientEndTransfer(int direction, bool framingComplete) {
    bool complete = framingComplete;
    if (direction == 0 || contentLengthSeen_) complete = complete && bytesTransferred_ == totalBytes_;
    // The receipt of a sent file is logged; fetched acknowledgements only when they are no good.
    if (direction == 1 && !reply_.isEmpty() && (isSending_ || !complete || !replySucceeded())) {
        // Only the head of a long reply is logged: an error page or a runaway reply would fill the log.
        logMemo_.add(fromAnsi(reply_.left(kMaxLoggedReplyBytes)));
        if (reply_.size() > kMaxLoggedReplyBytes)
            logMemo_.add(QStringLiteral("(%1 more bytes of the reply not logged)").arg(reply_.size() - kMaxLoggedReplyBytes));
    }
    logMemo_.add(QStringLiteral("Transfer done"));
    progress_.visible = false;
    updateProgress();
    if (complete) return;
    const QString message = QStringLiteral("File transfer failed!\r\n") +
                            (direction == 1 ? QStringLiteral("Error receiving response data")
                                            : QStringLiteral("Error sending data"));
    if (direction == 0) requestBodyCut_ = true;
    fail(direction == 1 ? 2 : 1);
    logMemo_.add(message);
    if (view_.isInteractive()) view_.showWarning(message);
}

void TransmitSession::HttpsClientHeader(const QString& field, const QString& value) {
    logMemo_.add(field + QStringLiteral("  ") + value);
    if (field.compare(QLatin1String("Content-Length"), Qt::CaseInsensitive) != 0) return;
    totalBytes_ = value.toLongLong();
    contentLengthSeen_ = true;
    progress_.byteCnt = QStringLiteral("0");
    progress_.totalCnt = value;
    updateProgress();
}

void TransmitSession::HttpsClientSetCookie(const CookieFields& cookie) {
    logMemo_.add(QStringLiteral("Set cookie..."));
    logMemo_.add(QStringLiteral("  Name:    ") + cookie.name);
    logMemo_.add(QStringLiteral("  Value:   ") + cookie.value);
    logMemo_.add(QStringLiteral("  Expires: ") + cookie.expires);
    logMemo_.add(QStringLiteral("  Domain:  ") + cookie.domain);
    logMemo_.add(QStringLiteral("  Path:    ") + cookie.path);
    logMemo_.add(QStringLiteral("  Secure:  ") + (cookie.secure ? QStringLiteral("True") : QStringLiteral("False")));
}

}  // namespace vesk::transmitter
