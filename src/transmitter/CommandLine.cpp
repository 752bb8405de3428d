// The transmitter's command line and the password line on standard input.
#include "transmitter/CommandLine.h"

#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <cerrno>
#include <cstdlib>

#include "platform/AnsiText.h"

namespace vesk::transmitter {

namespace {

bool isBlank(QChar c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The next run of characters other than white space, starting at `pos`; empty when none is left.
QString nextWord(const QString& text, qsizetype& pos) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    const qsizetype start = pos;
    while (pos < text.size() && !isBlank(text[pos])) ++pos;
    return text.mid(start, pos - start);
}

// Reads an integer at `pos` the way a C scan with "%i" does: white space, an optional sign, then
// decimal, octal (leading 0) or hexadecimal (leading 0x) digits. False when no digit follows.
bool scanInteger(const QString& text, qsizetype pos, long& value) {
    while (pos < text.size() && isBlank(text[pos])) ++pos;
    const QByteArray rest = text.mid(pos).toLatin1();
    if (rest.isEmpty()) return false;
    const char* begin = rest.constData();
    char* end = nullptr;
    errno = 0;
    value = std::strtol(begin, &end, 0);
    return end != begin;
}

}  // namespace

bool ParseCommandLine(const QStringList& args, TransmitterCommandLine& out,
                      const std::function<QByteArray()>& readPassword) {
    QString words[4];
    long flag = 0;
    if (args.size() >= 5) {
        // The fields as the caller gave them: a path may hold blanks (a home folder "Jane Doe").
        for (int i = 0; i < 4; ++i) {
            words[i] = args[i];
            if (words[i].isEmpty()) return false;
        }
        if (!scanInteger(args[4], 0, flag)) return false;
    } else {
        // One command-line text: the fields are its blank-separated words.
        const QString tail = args.join(QLatin1Char(' '));
        qsizetype pos = 0;
        for (QString& word : words) {
            word = nextWord(tail, pos);
            if (word.isEmpty()) return false;
        }
        if (!scanInteger(tail, pos, flag)) return false;
    }
    if (words[0].size() > kMaxLogonId || words[1].size() > kMaxPasswordField || words[2].size() > kMaxDocId ||
        words[3].size() > kMaxFilePath)
        return false;
    out.logonId = words[0];
    out.password = words[1] == QLatin1String("-") ? decodePasswordLine(readPassword()) : words[1];
    out.docId = words[2];
    out.filePath = words[3];
    out.flag = flag;
    return true;
}

QString decodePasswordLine(const QByteArray& line) {
    // The main program writes the password in Windows-1252, so it is read so, whatever its bytes
    // would also mean in another encoding.
    return fromAnsi(line);
}

QByteArray readPasswordLine(int fd, int timeoutMs) {
    constexpr qsizetype kMaxLine = 1024;
    QByteArray line;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || line.size() >= kMaxLine) break;
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        line.append(c);
    }
    if (line.endsWith('\r')) line.chop(1);
    return line;
}

}  // namespace vesk::transmitter
