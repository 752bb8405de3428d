// Secret protection with libsodium's secretbox (XSalsa20-Poly1305).
#include "platform/DataProtection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sodium.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Paths.h"

namespace vesk {
namespace {

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString userKeyPath() { return fixedPaths().configFolder + "/protection.key"; }

// Reads the per-user key, creating it exclusively (mode 0600) when there is none.
QByteArray userKey(bool create, Status* status) {
    const QString path = userKeyPath();
    const QByteArray native = QFile::encodeName(path);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        QByteArray key = existing.readAll();
        if (key.size() == crypto_secretbox_KEYBYTES) return key;
        if (status) *status = Status::error(QStringLiteral("The protection key %1 is damaged").arg(path));
        return QByteArray();
    }
    if (!create) return QByteArray();
    if (Status s = makeFolder(fixedPaths().configFolder, 0700); !s) {
        if (status) *status = s;
        return QByteArray();
    }
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Another process may have created it a moment ago: read that one.
        if (errno == EEXIST) return userKey(false, status);
        if (status) *status = Status::error(QStringLiteral("Cannot create the protection key %1").arg(path));
        return QByteArray();
    }
    QByteArray key = newProtectionKey();
    const bool written = ::write(fd, key.constData(), static_cast<size_t>(key.size())) == key.size();
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) {
        ::unlink(native.constData());
        if (status) *status = Status::error(QStringLiteral("Cannot write the protection key %1").arg(path));
        return QByteArray();
    }
    return key;
}

}  // namespace

bool isProtectedText(const QString& stored) { return stored.startsWith(QLatin1String(kProtectedTag)); }

QByteArray newProtectionKey() {
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    if (!sodiumReady()) qFatal("libsodium could not be initialised");
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    return key;
}

QString protectWithKey(const QByteArray& key, const QString& clear) {
    if (!sodiumReady() || key.size() != crypto_secretbox_KEYBYTES) return QString();
    const QByteArray message = clear.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QLatin1String(kProtectedTag) + QString::fromLatin1(box.toBase64());
}

Unprotected unprotectWithKey(const QByteArray& key, const QString& stored) {
    if (!isProtectedText(stored)) return {Unprotected::Kind::Clear, stored};
    const Unprotected failed{Unprotected::Kind::Failed, QString()};
    if (!sodiumReady() || key.size() != crypto_secretbox_KEYBYTES) return failed;
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(sizeof(kProtectedTag)) - 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return failed;
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0)
        return failed;
    return {Unprotected::Kind::Decrypted, QString::fromUtf8(message)};
}

QString protectForUser(const QString& clear, Status* status) {
    const QByteArray key = userKey(true, status);
    if (key.isEmpty()) return QString();
    return protectWithKey(key, clear);
}

Unprotected unprotectForUser(const QString& stored) {
    if (!isProtectedText(stored)) return {Unprotected::Kind::Clear, stored};
    return unprotectWithKey(userKey(false, nullptr), stored);
}

}  // namespace vesk
