// The server-certificate check of the transmitter's TLS connections.
#include "transmitter/ServerCertificateCheck.h"

#include <openssl/bio.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vesk::transmitter {

namespace {

// Prepares an OpenSSL context so that the handshake itself checks the server's certificate, and
// keeps the reasons of a refusal for the caller. prepareTlsContext stores the caller's
// CertificateProblems pointer in the context under the index that problemsIndex registers once per
// process. During the handshake verifyCallback finds the pointer again by that index and fills it,
// with nameText turning names into text.
int problemsIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

QString nameText(const X509_NAME* name) {
    if (!name) return QString();
    BIO* bio = BIO_new(BIO_s_mem());
    // RFC 2253 style converts the name to UTF-8; clearing ESC_MSB keeps letters such as "é"
    // readable instead of escaped bytes.
    X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The text is copied here because data points into the BIO's own memory, which BIO_free
    // releases.
    const QString text = QString::fromUtf8(data, static_cast<qsizetype>(size));
    BIO_free(bio);
    return text;
}

// Keeps OpenSSL's decision and notes why a certificate was refused.
int verifyCallback(int preverifyOk, X509_STORE_CTX* store) {
    if (preverifyOk) return preverifyOk;
    auto* ssl = static_cast<SSL*>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto* problems = ssl ? static_cast<CertificateProblems*>(SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), problemsIndex()))
                         : nullptr;
    if (!problems) return preverifyOk;
    // The names come from the server's own certificate, even when the error lies with an issuer
    // further up the chain.
    if (X509* leaf = X509_STORE_CTX_get0_cert(store); leaf && problems->subject.isEmpty()) {
        problems->subject = nameText(X509_get_subject_name(leaf));
        problems->issuer = nameText(X509_get_issuer_name(leaf));
    }
    const QString text = QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(store)));
    if (!problems->problems.contains(text)) problems->problems.append(text);
    return preverifyOk;
}

}  // namespace

void prepareTlsContext(void* sslCtx, const QString& hostName, CertificateProblems* problems) {
    auto* ctx = static_cast<SSL_CTX*>(sslCtx);
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(ctx);
    const QByteArray host = hostName.toUtf8();
    // An address in text form must match an IP entry of the certificate; what does not parse as
    // one is checked as a DNS name.
    if (X509_VERIFY_PARAM_set1_ip_asc(param, host.constData()) != 1)
        X509_VERIFY_PARAM_set1_host(param, host.constData(), static_cast<size_t>(host.size()));
    SSL_CTX_set_ex_data(ctx, problemsIndex(), problems);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, verifyCallback);
}

QString tlsStatusText(void* sslHandle) {
    auto* ssl = static_cast<SSL*>(sslHandle);
    if (!ssl) return QString();
    return QStringLiteral("%1, cipher %2")
        .arg(QString::fromLatin1(SSL_get_version(ssl)), QString::fromLatin1(SSL_get_cipher_name(ssl)));
}

}  // namespace vesk::transmitter
