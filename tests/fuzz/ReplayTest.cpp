// Every input the fuzzers once broke a reader with, and every seed of their corpora, fed again
// through the same entry functions: a fixed reader stays fixed.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "entries/FuzzEntries.h"

namespace vesk::fuzz {
namespace {

// The files of fuzz/<kind>/<target>/, sorted by name.
QStringList inputsOf(const char* kind, const char* target) {
    const QString folder = QStringLiteral(VESK_SOURCE_DIR "/fuzz/") + kind + '/' + target;
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) paths << folder + '/' + name;
    return paths;
}

void replay(const Target& target, const QStringList& paths) {
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}

TEST(FuzzReplay, KeptCrashInputsAndSeedsReadCleanly) {
    std::size_t count = 0;
    const Target* all = targets(count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(all[i].name);
        EXPECT_FALSE(inputsOf("corpus", all[i].name).isEmpty()) << "every target has seeds of its own";
        replay(all[i], inputsOf("regressions", all[i].name));
        replay(all[i], inputsOf("corpus", all[i].name));
    }
}

}  // namespace
}  // namespace vesk::fuzz
