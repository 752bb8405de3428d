// Protection of secrets at rest: the e-file password (per-user key) and the taxpayers' signature
// codes (the data folder's key, kept in the client database). A protected value is tagged text
// ("dp1:" then base64), so it is never taken for a clear one.
#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Status.h"

namespace vesk {

inline constexpr char kProtectedTag[] = "dp1:";

struct Unprotected {
    enum class Kind {
        Clear,      // the stored value carries no tag: a clear value of an older file, given back as it is
        Decrypted,  // a protected value, opened
        Failed,     // a protected value that cannot be opened (lost or wrong key, damaged): never use it
    };
    Kind kind = Kind::Clear;
    QString text;  // empty when Failed
    bool ok() const { return kind != Kind::Failed; }
};

bool isProtectedText(const QString& stored);

// A new random key for protectWithKey (32 bytes).
QByteArray newProtectionKey();

// With an explicit key (the data folder's).
QString protectWithKey(const QByteArray& key, const QString& clear);
Unprotected unprotectWithKey(const QByteArray& key, const QString& stored);

// With the per-user key: a key file in the per-user configuration folder, created on first use,
// exclusively and with mode 0600. Protecting fails (empty result, status set) when no key can be had.
QString protectForUser(const QString& clear, Status* status = nullptr);
Unprotected unprotectForUser(const QString& stored);

}  // namespace vesk
