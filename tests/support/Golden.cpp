// Golden-file comparison.
#include "support/Golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vesk::test {
namespace {

// Compares two byte arrays and, when they differ, builds a message showing the line around the
// first difference from both sides under a column ruler. matchesGolden() finds the golden file
// below the source tree and passes its bytes to sameBytes(), or rewrites it when the environment
// asks for that.
QByteArray lineAt(const QByteArray& bytes, qsizetype offset) {
    qsizetype start = offset;
    while (start > 0 && bytes[start - 1] != '\n') --start;
    qsizetype end = offset;
    while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    return bytes.mid(start, end - start);
}

std::string ruler(qsizetype width) {
    std::string r;
    // Tens show their last digit and fives a plus, so width 12 gives "....+....1.." and column 100
    // shows 0.
    for (qsizetype i = 1; i <= width; ++i) r += (i % 10 == 0) ? char('0' + (i / 10) % 10) : (i % 5 == 0 ? '+' : '.');
    return r;
}

std::string visible(const QByteArray& line) {
    std::string s;
    // One character for each byte, so the columns stay under the ruler even where the line holds
    // control bytes.
    for (char c : line) s += (static_cast<unsigned char>(c) < 0x20) ? '~' : c;
    return s;
}

}  // namespace

::testing::AssertionResult sameBytes(const QByteArray& expected, const QByteArray& actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    // If one array is the beginning of the other, this stops at the shorter one's size, an offset
    // that lineAt() accepts.
    qsizetype at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
    const QByteArray e = lineAt(expected, qMin(at, expected.size()));
    const QByteArray a = lineAt(actual, qMin(at, actual.size()));
    return ::testing::AssertionFailure()
           << "outputs differ at byte " << at << " (expected " << expected.size() << " bytes, got " << actual.size()
           << ")\n         " << ruler(qMax(e.size(), a.size())) << "\nexpected " << visible(e) << "\nactual   "
           << visible(a);
}

::testing::AssertionResult matchesGolden(const QString& relative, const QByteArray& actual) {
    const QString path = QStringLiteral(VESK_SOURCE_DIR "/tests/") + relative;
    // In this mode nothing is compared: the test passes as soon as the file can be opened for
    // writing.
    if (qEnvironmentVariable("VESK_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        f.write(actual);
        return ::testing::AssertionSuccess();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return ::testing::AssertionFailure() << "no golden file " << path.toStdString();
    return sameBytes(f.readAll(), actual);
}

}  // namespace vesk::test
