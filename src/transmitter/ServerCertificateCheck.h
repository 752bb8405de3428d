// The server-certificate check of the transmitter's TLS connections (OpenSSL): TLS 1.2 or later,
// the chain verified against the trusted authorities and the host name checked by OpenSSL itself,
// with the problems of a refused certificate collected for the run log.
#pragma once

#include <QString>
#include <QStringList>

namespace vesk::transmitter {

struct CertificateProblems {
    QString subject;
    QString issuer;
    QStringList problems;  // OpenSSL's texts, in the order found, without repeats
    bool any() const { return !problems.isEmpty(); }
    QString status() const { return problems.join(QStringLiteral("; ")); }
};

// Prepares an OpenSSL context (an `SSL_CTX*`) before the handshake: minimum TLS 1.2, peer
// verification with a callback that records problems into `problems`, and the expected host name
// (or IP address) `hostName`. `problems` must outlive the connection.
void prepareTlsContext(void* sslCtx, const QString& hostName, CertificateProblems* problems);

// "TLSv1.3, cipher TLS_AES_256_GCM_SHA384" for an established connection (an `SSL*`).
QString tlsStatusText(void* ssl);

}  // namespace vesk::transmitter
