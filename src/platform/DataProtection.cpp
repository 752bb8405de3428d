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
#include "platform/WriteSteps.h"

namespace vesk {
namespace {

// sodium_init gives 0 the first time, 1 when already initialised and -1 on failure. The answer is
// kept, so a failure stands until the process ends.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString userKeyPath() { return fixedPaths().configFolder + "/protection.key"; }

// Makes the per-user key: written whole and synced under a name of this process's own, then linked
// as protection.key in one step, which fails when another process made one first. The key is never
// seen half-written, whenever the process ends. Empty when another process won (read its key then).
QByteArray createUserKey(const QString& path, Status* status) {
    const QByteArray native = QFile::encodeName(path);
    const QByteArray temporary = native + ".new" + QByteArray::number(::getpid());
    // Shared way out for the failures: drops the temporary file, words the status with the key's
    // path and returns the empty key.
    auto failed = [&](const QString& what) {
        ::unlink(temporary.constData());
        if (status) *status = Status::error(what.arg(path));
        return QByteArray();
    };
    writeStep("create the temporary key");
    ::unlink(temporary.constData());  // left by an earlier process of the same number that ended there
    // With O_EXCL the file must be newly made here, so mode 0600 applies from the start and no
    // existing file is written into.
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return failed(QStringLiteral("Cannot create the protection key %1"));
    QByteArray key = newProtectionKey();
    writeStep("write the temporary key");
    // A short write counts as a failure. The sync has to come before the link, or a power cut
    // could leave protection.key with incomplete content.
    const bool written = ::write(fd, key.constData(), static_cast<size_t>(key.size())) == key.size();
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!written || !synced) return failed(QStringLiteral("Cannot write the protection key %1"));
    writeStep("link the key");
    // A rename would replace a key that another process has just made, and values already
    // protected with that key could no longer be opened.
    if (::link(temporary.constData(), native.constData()) != 0) {
        if (errno != EEXIST) return failed(QStringLiteral("Cannot create the protection key %1"));
        key.clear();  // another process made the key first
    }
    writeStep("remove the temporary key");
    ::unlink(temporary.constData());
    const int folder = ::open(QFile::encodeName(fixedPaths().configFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);  // the link outlasts a power cut
        ::close(folder);
    }
    writeStep("key made");
    return key;
}

// Reads the per-user key, creating it (mode 0600) when there is none.
QByteArray userKey(bool create, Status* status) {
    const QString path = userKeyPath();
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        QByteArray key = existing.readAll();
        if (key.size() == crypto_secretbox_KEYBYTES) return key;
        // A key of the wrong length that is not empty is reported and left in place. Making a new
        // one over it would give up whatever was protected with the old one.
        if (!key.isEmpty() || !create) {
            if (status) *status = Status::error(QStringLiteral("The protection key %1 is damaged").arg(path));
            return QByteArray();
        }
        // An empty key, left by an earlier version that ended between creating and writing it, never
        // protected anything: it is made anew.
        existing.close();
        writeStep("remove the empty key");
        ::unlink(QFile::encodeName(path).constData());
    }
    // No key file is no error here: the empty key is returned with the status untouched, and
    // unprotectWithKey turns it into Failed.
    if (!create) return QByteArray();
    if (Status s = makeFolder(fixedPaths().configFolder, 0700); !s) {
        if (status) *status = s;
        return QByteArray();
    }
    QByteArray key = createUserKey(path, status);
    // An empty key with an ok status means another process won, so its key is read. Passing false
    // for `create` ends the recursion after one level. The caller's status must be ok on entry, or
    // a lost race would look like a failure. Without a status, a real failure comes here too and
    // the read decides.
    if (key.isEmpty() && (!status || status->isOk())) return userKey(false, status);
    return key;
}

}  // namespace

bool isProtectedText(const QString& stored) { return stored.startsWith(QLatin1String(kProtectedTag)); }

QByteArray newProtectionKey() {
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    // qFatal ends the process, so a key whose bytes were not filled with random data is not handed
    // out.
    if (!sodiumReady()) qFatal("libsodium could not be initialised");
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    return key;
}

// An empty result means failure and nothing else, since even an empty clear text gives a tagged
// value.
QString protectWithKey(const QByteArray& key, const QString& clear) {
    if (!sodiumReady() || key.size() != crypto_secretbox_KEYBYTES) return QString();
    const QByteArray message = clear.toUtf8();
    // The box is the nonce (24 bytes), the authentication code (16) and the encrypted text. "abc"
    // makes 24 + 16 + 3 = 43 bytes, which is 60 base64 characters, or 64 with the tag.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not be used twice with one key, so each call draws a new one. It is not secret
    // and is stored in front for the opening. The same text protected twice therefore gives
    // different values.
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
    // sizeof counts the tag's closing NUL, so 5 - 1 = 4 characters are cut off. Without the abort
    // option, characters outside base64 would be skipped silently and damage would go unnoticed at
    // this step.
    const auto decoded = QByteArray::fromBase64Encoding(stored.mid(int(sizeof(kProtectedTag)) - 1).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // 40 bytes is the box of an empty text; anything shorter would make the message size below
    // negative.
    if (!decoded || decoded.decoded.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)) return failed;
    const QByteArray& box = decoded.decoded;
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, Qt::Uninitialized);
    // The authentication code is checked too, so a wrong key or a changed byte gives a nonzero
    // result, and the message buffer is then not used.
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

// The tag is checked first, so a clear value needs no key file. No key is created here, as a new
// one could not open a value protected earlier.
Unprotected unprotectForUser(const QString& stored) {
    if (!isProtectedText(stored)) return {Unprotected::Kind::Clear, stored};
    return unprotectWithKey(userKey(false, nullptr), stored);
}

}  // namespace vesk
