// The entry of a masked field fitted into its mask.
#include "controls/MaskText.h"

namespace vesk::controls {

// Splits a mask into shown positions and fits typed characters into those that take input.
// InputMask keeps the positions in positions_, and slots_ gives the shown position of each input
// slot. MaskText stores just the entered characters, without gaps, so an index in chars_ is also a
// slot number. Its text and display methods walk the shown positions and merge literals with
// characters. Since insert and remove shift characters to other slots, both check the shifted ones
// against the mask again.
InputMask::InputMask(const QString& pattern) : pattern_(pattern) {
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        Position position{Kind::Literal, c};
        // "\#" gives one literal "#", so size() can be smaller than the pattern's length. A
        // backslash at the very end stands for itself.
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            position.literal = pattern.at(++i);
        } else if (c == QLatin1Char('#')) {
            position.kind = Kind::Digit;
        } else if (c == QLatin1Char('A')) {
            position.kind = Kind::LetterOrDigit;
        } else if (c == QLatin1Char('&')) {
            position.kind = Kind::Any;
        } else if (c == QLatin1Char('?')) {
            position.kind = Kind::Letter;
        }
        // Must come before the push: the current size is the index this position is about to get.
        // "(###)" gives slots at 1, 2 and 3.
        if (position.kind != Kind::Literal) slots_.push_back(int(positions_.size()));
        positions_.push_back(position);
    }
}

// In "(###)###-####" position 4 is the ")", so the answer is slot 3, which is shown at position 5.
int InputMask::slotAtOrAfter(int pos) const {
    for (int s = 0; s < slotCount(); ++s) {
        if (slots_[s] >= pos) return s;
    }
    return slotCount();
}

bool InputMask::hasLiteral(QChar c) const {
    for (const Position& p : positions_) {
        if (p.kind == Kind::Literal && p.literal == c) return true;
    }
    return false;
}

bool InputMask::accepts(int slot, QChar c) const {
    if (slot < 0 || slot >= slotCount()) return false;
    if (c.unicode() < 32 || c.unicode() == 127) return false;
    switch (positions_[slots_[slot]].kind) {
    case Kind::Digit: return c.isDigit();
    case Kind::LetterOrDigit: return c.isLetterOrNumber();
    case Kind::Letter: return c.isLetter();
    case Kind::Any: return true;
    case Kind::Literal: return false;
    }
    return false;
}

void MaskText::assign(const QString& text) {
    chars_.clear();
    int pos = 0;
    // With "(###)###-####" and "312-555", the "3" first steps over "(", and the "-" steps over ")"
    // and is then skipped because a digit is wanted. The entry is 312555, which text() returns as
    // "(312)555-".
    for (const QChar c : text) {
        // Literals in the way are put in place; a typed literal is taken as the one it matches.
        while (pos < mask_.size() && !mask_.isSlot(pos) && mask_.literalAt(pos) != c) ++pos;
        if (pos >= mask_.size()) break;
        if (!mask_.isSlot(pos)) {
            ++pos;
            continue;
        }
        // pos moves past an input position only when a character is stored, so filled() is the
        // slot at pos.
        const int slot = filled();
        if (mask_.accepts(slot, c)) {
            chars_.push_back(c);
            ++pos;
        }
    }
}

QString MaskText::text() const {
    QString out;
    int slot = 0;
    for (int pos = 0; pos < mask_.size(); ++pos) {
        if (!mask_.isSlot(pos)) {
            out += mask_.literalAt(pos);
            continue;
        }
        if (slot >= filled()) break;
        out += chars_[slot++];
    }
    return out;
}

QString MaskText::display(QChar prompt, bool hidden, QChar hiddenChar) const {
    QString out;
    out.reserve(mask_.size());
    int slot = 0;
    for (int pos = 0; pos < mask_.size(); ++pos) {
        if (!mask_.isSlot(pos)) {
            out += mask_.literalAt(pos);
        } else if (slot < filled()) {
            out += hidden ? hiddenChar : chars_[slot];
            ++slot;
        } else {
            out += prompt;
        }
    }
    return out;
}

// Slots before `slot` are not checked, as the change being tried leaves them alone.
bool MaskText::fitsFrom(int slot, const std::vector<QChar>& chars) const {
    for (int s = slot; s < int(chars.size()); ++s) {
        if (!mask_.accepts(s, chars[s])) return false;
    }
    return true;
}

bool MaskText::insert(int slot, QChar c) {
    if (slot < 0 || slot > filled() || slot >= mask_.slotCount()) return false;
    // Works on a copy so that a refusal leaves the entry as it was. With mask "?#" holding "B", an
    // "A" at slot 0 would push "B" onto the digit and is refused.
    std::vector<QChar> next = chars_;
    if (isFull()) {
        next[slot] = c;
    } else {
        next.insert(next.begin() + slot, c);
    }
    if (!fitsFrom(slot, next)) return false;
    chars_ = std::move(next);
    return true;
}

void MaskText::remove(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, filled());
    if (first >= last) return;
    chars_.erase(chars_.begin() + first, chars_.begin() + last);
    for (int s = first; s < filled(); ++s) {
        if (!mask_.accepts(s, chars_[s])) {
            // With mask "##?" holding "12B", removing slot 0 moves "B" onto a digit position, so
            // the entry is cut to "2".
            chars_.resize(s);
            break;
        }
    }
}

}  // namespace vesk::controls
