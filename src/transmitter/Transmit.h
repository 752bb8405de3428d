// The transmit routine and the handlers of the HTTPS client's events: checks the file, posts it (or
// the acknowledgement request) to the gateway, fills the run log, follows the progress, checks that
// each transfer is complete and leaves a complete, successful reply as `Response.ack`.
#pragma once

#include <QByteArray>
#include <QString>

#include "transmitter/CarrowindSettings.h"
#include "transmitter/HttpsClient.h"
#include "transmitter/RunLog.h"

namespace vesk::transmitter {

inline constexpr char kReplyFileName[] = "Response.ack";
// The exit status of a request that went out (the connection was made and the request, with its whole
// body, sent) without a whole reply left: no reply in time, the connection lost, a server error (5xx),
// a reply that could not be written. The gateway may have the file, or may have handed out a batch of
// acknowledgements. (1 says that nothing reached the gateway: refused before it went out, no
// connection, a request body that never went out whole, a refusal (4xx); 2 that the reply was cut off.)
inline constexpr int kExitSentWithoutReceipt = 3;
// The most of a reply the run log takes.
inline constexpr qsizetype kMaxLoggedReplyBytes = 4096;

// What the progress window `Form2` shows.
struct ProgressWindowState {
    bool visible = false;
    QString byteCnt = QStringLiteral(" 0          ");  // LblByteCnt
    QString totalCnt = QStringLiteral("0");            // LblTotalCnt
    int percent = 0;                                   // ProgressBar1, 0 to 100
};

// The windows of a run, as the transmit routine reaches them. Message boxes are shown in the
// interactive mode only.
class TransmitView {
public:
    virtual ~TransmitView() = default;
    virtual bool isInteractive() const = 0;
    // A box with a warning icon, an OK button and the program's title.
    virtual void showWarning(const QString& text) = 0;
    // The refused server certificate, titled "Server Certificate Verification Failure".
    virtual void showCertificateRefused(const QString& text) = 0;
    virtual void progressChanged(const ProgressWindowState& state) = 0;
    virtual void pumpEvents() = 0;
};

// The four edits of the main window (or the command line's fields).
struct TransmitInputs {
    QString logonId;   // UserEdit
    QString password;  // PasswdEdit; never logged, stored or shown
    QString docId;     // DocEdit
    QString filePath;  // FileEdit
    bool useWinInet = false;
};

// The bar's percentage: 0 while the total is unknown, otherwise bytes / total in single precision,
// times 100, cut towards zero (kept within 0 to 100 for the bar).
int progressPercent(qint64 bytes, qint64 total);

// The message logged for a refused server certificate.
QString certificateMessage(const QString& subject, const QString& issuer, const QString& status);

// One run of the transmitter: its folder, settings, log memo and exit status.
class TransmitSession : public HttpsClientEvents {
public:
    TransmitSession(QString appDir, CarrowindSettings settings, TransmitView& view);

    // Makes one request. Returns true when the request was made (whatever its outcome) and false
    // when it was refused before: no file name, a file that cannot be read, no valid gateway host.
    bool Transmit(const TransmitInputs& inputs);

    // Writes the log memo to `CarrowindLog.txt` (best-effort: a failure is ignored).
    void writeLog() const;

    const QString& AppDir() const { return appDir_; }
    QString LogPath() const;
    QString replyPath() const;
    QString urlText() const { return gatewayUrl(settings_.host); }
    RunLog& LogMemo() { return logMemo_; }
    int ExitStatus() const { return exitStatus_; }
    void setExitStatus(int status) { exitStatus_ = status; }
    const ProgressWindowState& progress() const { return progress_; }

    // Events of the HTTPS client.
    void HttpsClientConnected(const QString& description) override;
    void HttpsClientDisconnected(const QString& description) override;
    void HttpsClientError(const QString& description) override;
    void HttpsClientSSLStatus(const QString& message) override;
    void HttpsClientSSLServerAuthentication(const QString& subject, const QString& issuer,
                                            const QString& status) override;
    void HttpsClientStatus(int status, const QString& statusLine) override;
    void HttpsClientStartTransfer(int direction) override;
    void HttpsClientTransfer(int direction, qint64 bytesTransferred, const QByteArray& text) override;
    void HttpsClientEndTransfer(int direction, bool framingComplete) override;
    void HttpsClientHeader(const QString& field, const QString& value) override;
    void HttpsClientSetCookie(const CookieFields& cookie) override;
    void pumpEvents() override { view_.pumpEvents(); }

private:
    void fail(int status);
    void refuse(const QString& message);
    void updateProgress();
    bool replySucceeded() const { return replyStatus_ >= 200 && replyStatus_ < 300; }

    QString appDir_;
    CarrowindSettings settings_;
    TransmitView& view_;
    RunLog logMemo_;
    int exitStatus_ = 0;
    int requestFailure_ = 0;  // the exit status of the current request's failures, 0 when none
    qint64 totalBytes_ = 0;
    qint64 bytesTransferred_ = 0;
    bool isSending_ = false;
    bool requestBegun_ = false;  // connected: the request went out (or began to) from here on
    bool requestBodyCut_ = false;  // the request body did not go out whole
    bool contentLengthSeen_ = false;
    int replyStatus_ = 0;
    QByteArray reply_;
    ProgressWindowState progress_;
};

}  // namespace vesk::transmitter
