// Protecting secrets: round trips with both keys, the key file, and values that must be refused.
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/DataProtection.h"
#include "platform/Paths.h"
#include "support/TestFolder.h"

using namespace vesk;

TEST(DataProtection, ExplicitKeyRoundTripAndRefusals) {
    const QByteArray key = newProtectionKey();
    const QString stored = protectWithKey(key, QStringLiteral("123456"));
    ASSERT_TRUE(isProtectedText(stored));
    EXPECT_FALSE(stored.contains("123456"));
    EXPECT_NE(stored, protectWithKey(key, QStringLiteral("123456")));  // a fresh nonce every time

    const Unprotected back = unprotectWithKey(key, stored);
    EXPECT_EQ(back.kind, Unprotected::Kind::Decrypted);
    EXPECT_EQ(back.text, "123456");

    QString tampered = stored;
    tampered[10] = tampered[10] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    const QString cases[] = {tampered, QStringLiteral("dp1:"), QStringLiteral("dp1:!!notbase64!!"),
                             stored.left(stored.size() - 8)};
    for (const QString& bad : cases) {
        const Unprotected r = unprotectWithKey(key, bad);
        EXPECT_EQ(r.kind, Unprotected::Kind::Failed) << bad.toStdString();
        EXPECT_TRUE(r.text.isEmpty());
    }
    EXPECT_EQ(unprotectWithKey(newProtectionKey(), stored).kind, Unprotected::Kind::Failed);

    const Unprotected clear = unprotectWithKey(key, QStringLiteral("654321"));
    EXPECT_EQ(clear.kind, Unprotected::Kind::Clear);
    EXPECT_EQ(clear.text, "654321");
}

TEST(DataProtection, PerUserKeyIsMadeOnceWithOwnerOnlyMode) {
    test::TestFolder folder;
    const QString stored = protectForUser(QStringLiteral("SECRET"));
    ASSERT_TRUE(isProtectedText(stored));
    const QFileInfo keyFile(fixedPaths().configFolder + "/protection.key");
    ASSERT_TRUE(keyFile.exists());
    EXPECT_EQ(keyFile.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser), 0);
    EXPECT_EQ(unprotectForUser(stored).text, "SECRET");
    EXPECT_EQ(unprotectForUser(protectForUser(QStringLiteral("other"))).text, "other");

    // A lost key: the protected value is reported as such, never handed out as the password.
    QFile::remove(keyFile.filePath());
    EXPECT_EQ(unprotectForUser(stored).kind, Unprotected::Kind::Failed);
}

TEST(DataProtection, AKeyLeftEmptyByACrashIsMadeAnewADamagedOneIsNot) {
    test::TestFolder folder;
    const QString keyPath = fixedPaths().configFolder + "/protection.key";
    // An earlier version ended between creating the key and writing it: nothing was ever protected with it.
    folder.write(QFileInfo(keyPath).absoluteFilePath().mid(folder.path().size() + 1), "");
    ASSERT_TRUE(QFileInfo::exists(keyPath));
    Status status;
    const QString stored = protectForUser(QStringLiteral("SECRET"), &status);
    ASSERT_TRUE(status.isOk()) << status.message().toStdString();
    EXPECT_EQ(QFileInfo(keyPath).size(), 32);
    EXPECT_EQ(unprotectForUser(stored).text, "SECRET");
    // No half-made key is left beside it.
    EXPECT_EQ(QDir(fixedPaths().configFolder).entryList({"protection.key*"}, QDir::Files), QStringList({"protection.key"}));

    // A key cut short may have protected values: it is reported, never replaced.
    folder.write(QFileInfo(keyPath).absoluteFilePath().mid(folder.path().size() + 1), "short");
    EXPECT_TRUE(protectForUser(QStringLiteral("SECRET"), &status).isEmpty());
    EXPECT_EQ(status.message(), "The protection key " + keyPath + " is damaged");
    EXPECT_EQ(QFileInfo(keyPath).size(), 5);
}
