// Throw-away certificates for the test gateway, made with OpenSSL: a certificate authority and the
// server certificates it signs (P-256 keys, SHA-256 signatures).
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using X509 = struct x509_st;
using EVP_PKEY = struct evp_pkey_st;

namespace vesk::test {

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const;
};
struct CertDeleter {
    void operator()(X509* cert) const;
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

struct IssuedCertificate {
    KeyPtr key;
    CertPtr cert;
};

class TestAuthority {
public:
    // A self-signed authority named `commonName`, valid from yesterday for a year.
    explicit TestAuthority(const std::string& commonName);

    // A server certificate for `names` ("127.0.0.1" becomes an IP address entry, anything else a
    // DNS name), valid from `notBefore` to `notAfter` relative to now.
    IssuedCertificate issue(const std::string& commonName, const std::vector<std::string>& names,
                            std::chrono::hours notBefore = std::chrono::hours(-24),
                            std::chrono::hours notAfter = std::chrono::hours(24 * 30)) const;

    // The authority's certificate as PEM text.
    std::string pem() const;

private:
    KeyPtr key_;
    CertPtr cert_;
};

}  // namespace vesk::test
