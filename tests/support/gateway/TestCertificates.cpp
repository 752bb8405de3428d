// Throw-away certificates for the test gateway.
#include "support/gateway/TestCertificates.h"

#include <openssl/bio.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace vesk::test {

// Makes an in-memory certificate authority and has it sign server certificates, with OpenSSL
// objects held by owning pointers whose deleters are defined here. The constructor and issue()
// follow the same order: new key, unsigned certificate, issuer name, extensions, then the
// signature, which covers all that was set before it. Names with wrong or expired certificates
// come from the arguments alone, as nothing here checks them.
void KeyDeleter::operator()(EVP_PKEY* key) const {
    EVP_PKEY_free(key);
}
void CertDeleter::operator()(X509* cert) const {
    X509_free(cert);
}

namespace {

KeyPtr newKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) throw std::runtime_error("cannot make a test key");
    return key;
}

// A self-signed certificate is passed as both `cert` and `issuer`. "hash" reads the subject's
// public key and "keyid" reads the issuer's key identifier, so both must be in place before the
// call.
void addExtension(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    if (!ext) throw std::runtime_error("bad test certificate extension " + value);
    // X509_add_ext appends a copy (-1 means at the end), so the original is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// The result has no issuer and no signature yet; the caller must add both.
CertPtr newCertificate(EVP_PKEY* key, const std::string& commonName, std::chrono::hours notBefore,
                       std::chrono::hours notAfter) {
    CertPtr cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the serial encodes in at most 16 bytes; with it set, DER would put a
    // zero byte in front to keep the number positive.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Offsets are in seconds from now, so -24 hours becomes -86400, a start one day in the past.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), static_cast<long>(notBefore.count() * 3600));
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(notAfter.count() * 3600));
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Vesk Test"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    return cert;
}

}  // namespace

TestAuthority::TestAuthority(const std::string& commonName) : key_(newKey()) {
    cert_ = newCertificate(key_.get(), commonName, std::chrono::hours(-24), std::chrono::hours(24 * 365));
    X509_set_issuer_name(cert_.get(), X509_get_subject_name(cert_.get()));
    addExtension(cert_.get(), cert_.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert_.get(), cert_.get(), NID_key_usage, "critical,keyCertSign,cRLSign");
    // issue() relies on this identifier: its "keyid" extension copies it from the authority's
    // certificate.
    addExtension(cert_.get(), cert_.get(), NID_subject_key_identifier, "hash");
    X509_sign(cert_.get(), key_.get(), EVP_sha256());
}

IssuedCertificate TestAuthority::issue(const std::string& commonName, const std::vector<std::string>& names,
                                       std::chrono::hours notBefore, std::chrono::hours notAfter) const {
    IssuedCertificate issued{newKey(), nullptr};
    issued.cert = newCertificate(issued.key.get(), commonName, notBefore, notAfter);
    X509_set_issuer_name(issued.cert.get(), X509_get_subject_name(cert_.get()));
    std::string altNames;
    for (const std::string& n : names) {
        if (!altNames.empty()) altNames += ',';
        altNames += (n.find_first_not_of("0123456789.") == std::string::npos ? "IP:" : "DNS:") + n;
    }
    addExtension(issued.cert.get(), cert_.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(issued.cert.get(), cert_.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(issued.cert.get(), cert_.get(), NID_ext_key_usage, "serverAuth");
    addExtension(issued.cert.get(), cert_.get(), NID_subject_alt_name, altNames);
    addExtension(issued.cert.get(), cert_.get(), NID_authority_key_identifier, "keyid");
    X509_sign(issued.cert.get(), key_.get(), EVP_sha256());
    return issued;
}

std::string TestAuthority::pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert_.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own buffer, so the text is copied before the BIO is freed.
    std::string text(data, static_cast<size_t>(size));
    BIO_free(bio);
    return text;
}

}  // namespace vesk::test
