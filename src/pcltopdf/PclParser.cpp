// The PCL tokenizer.
#include "pcltopdf/PclParser.h"

#include <cmath>

namespace vesk::pcl {
namespace {

// Turns a byte stream into tokens, one per call, moving a single read position forward. next()
// hands out plain bytes and two-character escapes itself and passes parameterized escapes to
// parameter(), which reads one value and letter a call. A combined escape thus spans several
// calls: the prefix and an "inside a command" flag stay in the parser until a terminator,
// malformed input or the end of input clears the flag. Damaged input leaves a note and reading
// goes on from the next usable byte.
constexpr unsigned char kEsc = 27;
// Caps the list so that badly damaged input cannot fill it with a note for every bad byte.
constexpr int kMaxNotes = 50;
// PCL values are at most five digits before the point; longer runs are malformed.
constexpr double kMaxValue = 99999.0;

bool isParameterized(unsigned char c) { return c >= 0x21 && c <= 0x2F; }
// Also matches the lower-case letter that ends a parameter but keeps the escape open, so
// parameter() uses it as well.
bool isGroup(unsigned char c) { return c >= 0x60 && c <= 0x7E; }
bool isTerminator(unsigned char c) { return c >= 0x40 && c <= 0x5E; }
bool isTwoCharacter(unsigned char c) { return c >= 0x30 && c <= 0x7E; }

}  // namespace

void Parser::note(const QString& text) {
    if (notes_.size() < kMaxNotes) notes_ << text;
}

bool Parser::next(Token& token) {
    token = Token();
    if (inCommand_) return parameter(token);
    while (pos_ < in_.size()) {
        const auto c = static_cast<unsigned char>(in_[pos_]);
        if (c != kEsc) {
            ++pos_;
            token.kind = Token::Kind::Byte;
            token.byte = c;
            return true;
        }
        if (pos_ + 1 >= in_.size()) {
            note(QString("escape cut off at byte %1").arg(pos_));
            pos_ = in_.size();
            return false;
        }
        const auto d = static_cast<unsigned char>(in_[pos_ + 1]);
        if (isParameterized(d)) {
            pos_ += 2;
            parameterized_ = static_cast<char>(d);
            group_ = 0;
            // The group character is optional: "&l1O" has group "l", while "(8U" goes straight to
            // its value and keeps 0.
            if (pos_ < in_.size() && isGroup(static_cast<unsigned char>(in_[pos_]))) group_ = in_[pos_++];
            inCommand_ = true;
            return parameter(token);
        }
        if (isTwoCharacter(d)) {
            pos_ += 2;
            token.kind = Token::Kind::Escape;
            token.byte = d;
            return true;
        }
        note(QString("malformed escape at byte %1").arg(pos_));
        ++pos_;  // the ESC alone is dropped; what follows is read as usual
    }
    return false;
}

// Reads one value and letter at the current position, with the prefix taken from the members that
// next() set.
bool Parser::parameter(Token& token) {
    const qsizetype start = pos_;
    token.kind = Token::Kind::Command;
    token.parameterized = parameterized_;
    token.group = group_;
    // The value: optional sign, digits, optional fraction.
    bool negative = false;
    if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) {
        token.signedValue = true;
        negative = in_[pos_] == '-';
        ++pos_;
    }
    double value = 0;
    int digits = 0;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
        // Clamping on each digit keeps a long run bounded: "1234567" stops at 999990 here and
        // comes out as 99999 below.
        value = std::min(value * 10 + (in_[pos_] - '0'), kMaxValue * 10);
        ++pos_;
        ++digits;
    }
    if (pos_ < in_.size() && in_[pos_] == '.') {
        ++pos_;
        double scale = 0.1;
        while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
            value += (in_[pos_] - '0') * scale;
            scale /= 10;
            ++pos_;
            ++digits;
        }
    }
    // Without digits the value is 0, and this flag tells that apart from a written "0".
    token.hasValue = digits > 0;
    token.value = std::min(value, kMaxValue) * (negative ? -1 : 1);

    if (pos_ >= in_.size()) {
        note(QString("escape cut off at byte %1").arg(start));
        inCommand_ = false;
        return false;
    }
    const auto p = static_cast<unsigned char>(in_[pos_]);
    if (isGroup(p)) {
        // A lower-case letter leaves inCommand_ set, so the next call reads another parameter
        // under the same prefix: "(s0p10h" gives P with 0, then H with 10.
        token.letter = static_cast<char>(p - 0x20);
        ++pos_;
    } else if (isTerminator(p)) {
        token.letter = static_cast<char>(p);
        ++pos_;
        inCommand_ = false;
    } else {
        // Not a parameter letter: the escape ends here and the byte is read as ordinary input.
        note(QString("malformed escape parameter at byte %1").arg(pos_));
        // Must be cleared before next() is called, which would otherwise come straight back here
        // with the same byte.
        inCommand_ = false;
        return next(token);
    }

    // Commands followed by a byte count of binary data: every "W" and transparent print "&p#X".
    const bool carriesData = token.letter == 'W' || (token.parameterized == '&' && token.group == 'p' &&
                                                     token.letter == 'X');
    if (carriesData) {
        const qint64 count = token.value > 0 ? static_cast<qint64>(token.value) : 0;
        const qint64 available = in_.size() - pos_;
        if (count > available) {
            note(QString("binary data cut off at byte %1 (%2 of %3 bytes)").arg(pos_).arg(available).arg(count));
        }
        const qint64 taken = std::min(count, available);
        // The data is taken whole, so a byte 27 inside it does not start an escape.
        token.data = in_.mid(pos_, taken);
        pos_ += taken;
    }
    return true;
}

}  // namespace vesk::pcl
