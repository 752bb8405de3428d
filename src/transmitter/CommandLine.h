// The transmitter's command line: logon ID, password field, document id, file path and the flag,
// and the password line that comes on standard input when the password field is "-".
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace vesk::transmitter {

// The fields of a command line that parsed. `password` is the password itself (read from standard
// input when the password field was "-"); it is never logged or shown.
struct TransmitterCommandLine {
    QString logonId;
    QString password;
    QString docId;
    QString filePath;
    long flag = 0;  // not 0: the caller asked for the platform's internet API, which does not exist here
};

// Longest accepted fields; a longer field makes the command line incorrect.
constexpr int kMaxLogonId = 19;
constexpr int kMaxPasswordField = 19;
constexpr int kMaxDocId = 79;
constexpr int kMaxFilePath = 259;

// Reads the password line: the bytes up to LF (a CR before it is dropped), or up to the end of the
// input. Waits at most `timeoutMs` for the whole line and reads at most 1024 bytes, so a caller that
// never writes or never closes the pipe cannot hold the transmitter.
QByteArray readPasswordLine(int fd, int timeoutMs);

// The command line's four words and an integer. Five or more arguments are the fields as given (the
// main program passes them so; a field may then hold blanks, and an empty argument is a missing
// field); fewer arguments are joined with blanks and split at white space, as one command-line text.
// The integer reads as decimal, octal with a leading 0 or hexadecimal with a leading 0x, with an
// optional sign; text behind it, and arguments behind the fifth, are ignored. Returns false when a
// field is missing, a field is longer than its limit or the fifth does not begin like an integer.
// When the password field is "-", `readPassword` is called for the password (only after every field
// parsed); it returns the raw line, which is read as Windows-1252, the code page it is written in.
bool ParseCommandLine(const QStringList& args, TransmitterCommandLine& out,
                      const std::function<QByteArray()>& readPassword);

// Decodes a password line read from standard input (Windows-1252).
QString decodePasswordLine(const QByteArray& line);

}  // namespace vesk::transmitter
