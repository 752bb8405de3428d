// The entry of a masked field: the characters the user entered, fitted into a mask of input
// positions and literal characters. No widget here, so the rules can be tested on their own.
#pragma once

#include <QString>
#include <vector>

namespace vesk::controls {

// A mask: "#" a digit, "A" a letter or digit, "&" any character, "?" a letter; "\" makes the next
// character a literal; every other character is a literal shown in place.
class InputMask {
public:
    InputMask() = default;
    explicit InputMask(const QString& pattern);

    const QString& pattern() const { return pattern_; }
    bool isEmpty() const { return positions_.empty(); }
    int size() const { return int(positions_.size()); }  // shown positions
    int slotCount() const { return int(slots_.size()); }  // input positions
    bool isSlot(int pos) const { return positions_[pos].kind != Kind::Literal; }
    QChar literalAt(int pos) const { return positions_[pos].literal; }
    int positionOfSlot(int slot) const { return slots_[slot]; }
    // The first input position at or after the shown position `pos` (slotCount() when none).
    int slotAtOrAfter(int pos) const;
    bool accepts(int slot, QChar c) const;
    // `c` is one of the mask's literal characters.
    bool hasLiteral(QChar c) const;

private:
    enum class Kind { Literal, Digit, LetterOrDigit, Any, Letter };
    struct Position {
        Kind kind;
        QChar literal;
    };
    QString pattern_;
    std::vector<Position> positions_;
    std::vector<int> slots_;
};

// The characters entered so far, one per input position, without gaps.
class MaskText {
public:
    MaskText() = default;
    explicit MaskText(InputMask mask) : mask_(std::move(mask)) {}

    const InputMask& mask() const { return mask_; }
    int filled() const { return int(chars_.size()); }
    bool isFull() const { return filled() == mask_.slotCount(); }
    void clear() { chars_.clear(); }

    // Fits a text into the mask from the left: a character equal to the literal at the current
    // position is taken as that literal, a character the input position accepts fills it, any other
    // character is skipped. Missing literals are put in place.
    void assign(const QString& text);
    // The entry as the program reads it: the shown positions from the start up to the first input
    // position not yet filled, literals included, no prompt characters ("(" for an untouched phone
    // mask "(###)###-####", "(312)55" part way, all 13 characters when complete).
    QString text() const;
    // The shown text: every position, `prompt` in the input positions not yet filled; with `hidden`
    // set, filled input positions show `hiddenChar`.
    QString display(QChar prompt, bool hidden = false, QChar hiddenChar = QChar('*')) const;

    // Puts `c` at input position `slot` (at most filled()), moving later characters right; on a full
    // mask it replaces the character there. False, and nothing changed, when a character would not
    // fit its position.
    bool insert(int slot, QChar c);
    // Removes the characters of input positions [first, last), moving later ones left; a character
    // that then no longer fits its position ends the entry there.
    void remove(int first, int last);

private:
    bool fitsFrom(int slot, const std::vector<QChar>& chars) const;
    InputMask mask_;
    std::vector<QChar> chars_;
};

}  // namespace vesk::controls
