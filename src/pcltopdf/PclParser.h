// Splits a PCL byte stream into printable bytes, control codes and escape sequences. Combined
// escapes ("ESC (s0p10h12v3T") come out as one command per parameter; binary data that follows a
// command with a byte count is attached to it. Malformed input never stops the parser.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vesk::pcl {

struct Token {
    enum class Kind { Byte, Escape, Command };
    Kind kind = Kind::Byte;
    unsigned char byte = 0;  // Byte: the byte (printable or control); Escape: the character after ESC
    // Command: ESC, the parameterized character ("&", "(", "*"...), the group character ("l", "s",
    // or 0 when there is none), the value and the parameter letter in upper case.
    char parameterized = 0;
    char group = 0;
    char letter = 0;
    double value = 0;
    bool hasValue = false;
    bool signedValue = false;  // the value was written with "+" or "-": relative moves
    QByteArray data;           // bytes that followed a command with a byte count
};

class Parser {
public:
    explicit Parser(const QByteArray& input) : in_(input) {}
    // The next token; false at the end of the input.
    bool next(Token& token);
    // Notes on input the parser skipped (malformed or truncated escapes).
    const QStringList& notes() const { return notes_; }

private:
    bool parameter(Token& token);
    void note(const QString& text);

    QByteArray in_;
    qsizetype pos_ = 0;
    // Inside a combined escape: the characters that start the next parameter.
    bool inCommand_ = false;
    char parameterized_ = 0;
    char group_ = 0;
    QStringList notes_;
};

}  // namespace vesk::pcl
