// The number fields of the windows: currency, whole-number (long integer) and double fields. Each
// keeps a value, shows it formatted with its decimal places while it does not have the focus, and
// limits what can be typed to a number within its minimum and maximum.
#pragma once

#include <QLineEdit>
#include <cstdint>
#include <optional>

namespace vesk::controls {

class NumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    void setDecimalPlaces(int places);
    int decimalPlaces() const { return decimals_; }
    // What can be typed. A value set from code is kept as it is, even outside these bounds.
    void setMinValue(double value) { min_ = value; }
    void setMaxValue(double value) { max_ = value; }
    double minValue() const { return min_; }
    double maxValue() const { return max_; }
    // Display: a blank before a positive amount (" 0.00"), a currency sign ("$"), digit grouping
    // ("1,234"), a negative amount in parentheses ("($1,234)") rather than after a minus sign.
    void setLeadingBlank(bool on);
    void setCurrencySymbol(const QString& symbol);
    void setThousandsSeparator(bool on);
    void setNegativeInParentheses(bool on);
    // An emptied field stays empty (valueIsNull) rather than reading 0.
    void setAllowNull(bool on) { allowNull_ = on; }
    void setEnterMovesNext(bool on) { enterMovesNext_ = on; }
    // What a field without decimal places counts, for what it says of a point or cents typed or pasted
    // into it: dollars (amounts), a percent, or a number of things (a count, a number of copies).
    enum class Whole { Dollars, Percent, Number };
    void setWhole(Whole whole) { whole_ = whole; }
    Whole whole() const { return whole_; }

    // The value; 0 when the field is empty.
    double value() const;
    bool valueIsNull() const { return !value_.has_value(); }
    void setValue(double value);
    void setNull();
    // The value as the field shows it without the focus (" 0", " 1234.50", "($1,234)"); empty for an
    // empty field that allows it (hides QLineEdit::text, which gives what is shown this moment).
    QString text() const;
    // Takes a number text in any of the shown forms ("$1,234.00", "(12)", "-5", " 0.00"); an empty or
    // unreadable text makes the field empty (0 unless it allows empty).
    void setText(const QString& text);

    // The value as a display text by the field's format.
    QString format(double value) const;
    // A number text in any of the shown forms; nothing for an empty or unreadable text.
    static std::optional<double> parse(const QString& text);

signals:
    void keyPress(std::int16_t& keyAscii);
    // The value changed, by typing or from code.
    void changed();
    // A typed key was refused (not a number, too many decimals, above the maximum, a point or the
    // cents after it in a field of whole dollars, which also says so in a message).
    void invalidData();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void refresh(bool editing);
    void assign(std::optional<double> value);
    void takeTyped(const QString& typed);
    // Pastes `pasted` (the clipboard's text) as typing it would: a number with a fraction in a field
    // without decimal places keeps its whole part, and a text the field cannot take is refused; both say so.
    void pasteNumber(const QString& pasted);
    // Tells that the point and what followed it were left out (the field has no decimal places).
    void tellWholeOnly();
    QString editingText() const;

    std::optional<double> value_ = 0.0;
    int decimals_ = 2;
    double min_ = -99999999999.0;
    double max_ = 99999999999.0;
    bool leadingBlank_ = true;
    QString symbol_;
    bool thousands_ = false;
    bool parentheses_ = false;
    bool allowNull_ = false;
    bool enterMovesNext_ = false;
    bool editing_ = false;
    bool typedSinceFocus_ = false;
    bool rendering_ = false;
    Whole whole_ = Whole::Dollars;
    bool centsRefused_ = false;  // a point was refused in a field of whole dollars: the digits after it are cents
};

// Amounts and rates (the control pack's currency field): two decimals and a leading blank by default.
class CurrencyEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);
};

// Whole numbers within the 32-bit range (the control pack's long-integer field).
class LongIntegerEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit LongIntegerEdit(QWidget* parent = nullptr);
    std::int32_t longValue() const;
};

// Numbers with decimals (the control pack's double field): two decimals by default.
class DoubleEdit : public NumberEdit {
    Q_OBJECT
public:
    explicit DoubleEdit(QWidget* parent = nullptr);
};

}  // namespace vesk::controls
