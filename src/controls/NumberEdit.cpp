// The number fields of the windows.
#include "controls/NumberEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>
#include <cmath>
#include <limits>

#include "controls/KeyPress.h"
#include "platform/MsgBox.h"

namespace vesk::controls {

namespace {

// What may be typed: a plain number within the field's bounds; a partial entry ("", "-", "12.")
// is allowed on the way. A field of whole dollars also takes thousands commas between its digits
// ("1,234"), which say nothing about the figure.
class NumberValidator : public QValidator {
public:
    // The edit owns the validator and is also asked for its places and bounds on each call, so
    // changing them needs no new validator.
    explicit NumberValidator(NumberEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int&) const override {
        const int places = edit_->decimalPlaces();
        QString plain = input;
        if (places == 0) {
            static const QRegularExpression kGrouped(QStringLiteral("^-?\\d[\\d,]*$"));
            // Only the copy loses its commas; `input` is untouched, so the field goes on showing
            // them as typed.
            if (kGrouped.match(plain).hasMatch()) plain.remove(QLatin1Char(','));
        }
        const QString sign = edit_->minValue() < 0 ? QStringLiteral("-?") : QString();
        const QString fraction = places > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(places) : QString();
        // With two places and a negative minimum the shape is "^-?\d{0,15}(\.\d{0,2})?$", so a
        // third decimal is refused as it is typed.
        const QRegularExpression shape(QStringLiteral("^%1\\d{0,15}%2$").arg(sign, fraction));
        if (!shape.match(plain).hasMatch()) return Invalid;
        bool ok = false;
        const double value = QLocale::c().toDouble(plain, &ok);
        if (!ok) return Intermediate;  // "", "-", "." and the like
        // Past the bound on the side away from zero, more digits only lead further off, so the
        // entry is refused at once: "101" with a maximum of 100.
        if (value > edit_->maxValue() && value > 0) return Invalid;
        if (value < edit_->minValue() && value < 0) return Invalid;
        // Here more digits may still bring the figure into range: with a minimum of 10, "5" must
        // be allowed on the way to "50".
        if (value > edit_->maxValue() || value < edit_->minValue()) return Intermediate;
        return Acceptable;
    }

private:
    const NumberEdit* edit_;
};

// std::round takes halves away from zero, so with no places 2.5 gives 3 and -2.5 gives -3.
double roundAway(double value, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

}  // namespace

// The number lives in value_, and the shown text is made from it. editing_ chooses between the
// plain text for typing and the formatted one, and rendering_ marks the field's own writes so that
// textChanged does not read them back as entry.
NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new NumberValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& shown) {
        if (!rendering_) takeTyped(shown);
    });
    refresh(false);
}

// Only the shown text is rounded; value_ keeps its digits. 1234.56 shows as 1235 with no places
// and has its cents again when two places are set.
void NumberEdit::setDecimalPlaces(int places) {
    decimals_ = std::clamp(places, 0, 4);
    refresh(editing_);
}

void NumberEdit::setLeadingBlank(bool on) {
    leadingBlank_ = on;
    refresh(editing_);
}

void NumberEdit::setCurrencySymbol(const QString& symbol) {
    symbol_ = symbol;
    refresh(editing_);
}

void NumberEdit::setThousandsSeparator(bool on) {
    thousands_ = on;
    refresh(editing_);
}

void NumberEdit::setNegativeInParentheses(bool on) {
    parentheses_ = on;
    refresh(editing_);
}

double NumberEdit::value() const { return value_.value_or(0.0); }

// The bounds are not applied here. changed is raised before the shown text is renewed, so a
// handler should use value() or text(), which already give the new figure.
void NumberEdit::setValue(double value) {
    assign(value);
    refresh(editing_);
}

void NumberEdit::setNull() {
    assign(std::nullopt);
    refresh(editing_);
}

QString NumberEdit::text() const {
    if (!value_) return allowNull_ ? QString() : format(0.0);
    return format(*value_);
}

void NumberEdit::setText(const QString& text) {
    const std::optional<double> parsed = parse(text);
    if (parsed) {
        setValue(*parsed);
    } else if (allowNull_) {
        setNull();
    } else {
        setValue(0.0);
    }
}

QString NumberEdit::format(double value) const {
    const double rounded = roundAway(std::abs(value), decimals_);
    QString digits = QString::number(rounded, 'f', decimals_);
    if (thousands_) {
        const int point = digits.indexOf(QLatin1Char('.'));
        // Working from the right keeps the remaining insertion points valid: "1234567.50" has its
        // point at 7, so commas go in at 4 and then at 1, giving "1,234,567.50".
        for (int at = (point < 0 ? digits.size() : point) - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    }
    const QString body = symbol_ + digits;
    // The sign depends on the rounded figure too: -0.004 with two places shows as 0.00, without a
    // minus or parentheses.
    if (value < 0 && rounded != 0.0) {
        return parentheses_ ? QStringLiteral("(%1)").arg(body) : QStringLiteral("-") + body;
    }
    return leadingBlank_ ? QStringLiteral(" ") + body : body;
}

// "(1,234.50)" loses its parentheses and comma and comes back as -1234.5. An empty result means
// the text is not a number, which callers must keep apart from 0.
std::optional<double> NumberEdit::parse(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')'))) {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    t.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char(' '));
    if (t.startsWith(QLatin1Char('-')) || t.endsWith(QLatin1Char('-'))) {
        // A minus inside parentheses cancels them, so "(-5)" reads as 5.
        negative = !negative;
        t.remove(QLatin1Char('-'));
    } else if (t.startsWith(QLatin1Char('+'))) {
        t.remove(0, 1);
    }
    // At least one digit is required, and exponents are refused: "12." and ".5" pass, "." and
    // "1e5" do not.
    static const QRegularExpression kPlain(QStringLiteral("^(\\d+\\.?\\d*|\\.\\d+)$"));
    if (!kPlain.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double value = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

void NumberEdit::assign(std::optional<double> value) {
    // An empty value and 0.0 compare as different, so going from one to the other raises changed,
    // while setting the same figure again does not.
    if (value == value_) return;
    value_ = value;
    emit changed();
}

// No symbol, grouping or parentheses here, since the validator would refuse most of them while the
// user types.
QString NumberEdit::editingText() const {
    if (!value_) return QString();
    return QString::number(roundAway(*value_, decimals_), 'f', decimals_);
}

// Without the flag, textChanged would read the rounded text back: a value of 1234.567 shown with
// two places would turn into 1234.57.
void NumberEdit::refresh(bool editing) {
    rendering_ = true;
    QLineEdit::setText(editing ? editingText() : text());
    rendering_ = false;
}

void NumberEdit::takeTyped(const QString& typed) {
    if (!editing_) {
        // Changed while not being edited (a drop or the context menu): read what is shown.
        setText(typed);
        return;
    }
    typedSinceFocus_ = true;
    // The shown text is left alone so that the cursor and a partial entry survive. "-" does not
    // parse, so the value is empty until a digit follows.
    assign(parse(typed));
}

void NumberEdit::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) {
        if (key->matches(QKeySequence::Paste)) {
            if (const QClipboard* clipboard = QGuiApplication::clipboard()) pasteNumber(clipboard->text());
            return;
        }
        const int code = keyAsciiOf(*key);
        // A field of whole dollars has no cents to type: a point is refused, and so are the digits
        // typed right after it (they were cents), so that "1234.50" never becomes 123450.
        if (decimals_ == 0 && !isReadOnly() && code >= 32) {
            if (code == '.') {
                centsRefused_ = true;
                emit invalidData();
                // The message box runs its own event loop, in which the field may be destroyed, so
                // the pointer is checked before the field is used again.
                const QPointer<NumberEdit> self(this);
                tellWholeOnly();
                // Set again because losing the focus while the message is open can clear it, and
                // the digits still to come would then be added to the dollars.
                if (self) self->centsRefused_ = true;
                return;
            }
            // For "1234.50" the "5" and the "0" end here without a message. The next key that is
            // neither a digit nor a point clears the flag.
            if (centsRefused_ && code >= '0' && code <= '9') return;
        }
        centsRefused_ = false;
        const QString before = QLineEdit::text();
        QLineEdit::keyPressEvent(key);
        if (code >= 32 && QLineEdit::text() == before && !isReadOnly()) emit invalidData();
    });
}

void NumberEdit::contextMenuEvent(QContextMenuEvent* event) {
    const QPointer<QMenu> menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        // The menu's own paste must be cut off first, or it would run beside pasteNumber and
        // insert the text twice.
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        connect(paste, &QAction::triggered, this, [this] {
            if (const QClipboard* clipboard = QGuiApplication::clipboard()) pasteNumber(clipboard->text());
        });
    }
    menu->exec(event->globalPos());
    // The menu may have been destroyed along with the field while it was open; the QPointer is
    // then null and the delete does nothing.
    delete menu;
}

void NumberEdit::tellWholeOnly() {
    switch (whole_) {
    case Whole::Dollars:
        MsgBox(QStringLiteral("This box takes whole dollars: the point and the cents after it are left out, the "
                              "dollars are kept."),
               vbOKOnly | vbInformation, QStringLiteral("Whole Dollars Only"));
        return;
    case Whole::Percent:
        MsgBox(QStringLiteral("This box takes a whole percent: the point and the digits after it are left out, the "
                              "whole percent is kept."),
               vbOKOnly | vbInformation, QStringLiteral("Whole Percent Only"));
        return;
    case Whole::Number:
        MsgBox(QStringLiteral("This box takes a whole number: the point and the digits after it are left out, the "
                              "whole number is kept."),
               vbOKOnly | vbInformation, QStringLiteral("Whole Numbers Only"));
        return;
    }
}

void NumberEdit::pasteNumber(const QString& pasted) {
    if (isReadOnly()) return;
    const QString text = pasted.trimmed();
    if (text.isEmpty()) return;
    const QString before = QLineEdit::text();
    // insert replaces the selection and obeys the validator, so a refused text leaves the field
    // unchanged, which the comparison below detects.
    insert(text);
    if (QLineEdit::text() != before) return;  // taken as typed
    // A whole-unit field is given a figure with a fraction ("1,234.50"): its whole part is taken.
    const std::optional<double> figure = parse(text);
    if (figure && decimals_ == 0 && std::trunc(*figure) != *figure) {
        // "1,234.50" was refused as a whole, so 1234 is tried instead. It must pass the validator
        // too; if it does not, the general message follows.
        insert(QString::number(std::trunc(*figure), 'f', 0));
        if (QLineEdit::text() != before) {
            emit invalidData();
            tellWholeOnly();
            return;
        }
    }
    emit invalidData();
    MsgBox(QStringLiteral("\"%1\" cannot be pasted here: this box takes a number from %2 to %3.")
               .arg(text, QString::number(min_, 'f', decimals_), QString::number(max_, 'f', decimals_)),
           vbOKOnly | vbInformation, QStringLiteral("Not Pasted"));
}

void NumberEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (editing_) return;  // back from its context menu or from another window: still being edited
    editing_ = true;
    // refresh(true) below writes under rendering_ and does not set this flag, so it stays false
    // until the user really changes the text.
    typedSinceFocus_ = false;
    refresh(true);
    if (event->reason() != Qt::MouseFocusReason) selectAll();
}

void NumberEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Opening a menu or switching windows does not end the edit: the entry is neither clamped nor
    // reformatted yet.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    editing_ = false;
    centsRefused_ = false;
    // A figure set from code and merely visited keeps its value, even outside the bounds; only one
    // changed by typing or pasting is clamped.
    if (typedSinceFocus_) {
        std::optional<double> value = value_;
        // Comes before the clamp, so a cleared field with a minimum of 1 ends up holding 1, not 0.
        if (!value && !allowNull_) value = 0.0;
        if (value) value = std::clamp(*value, min_, max_);
        assign(value);
    }
    refresh(false);
}

CurrencyEdit::CurrencyEdit(QWidget* parent) : NumberEdit(parent) {}

LongIntegerEdit::LongIntegerEdit(QWidget* parent) : NumberEdit(parent) {
    setDecimalPlaces(0);
    setLeadingBlank(false);
    setMinValue(std::numeric_limits<std::int32_t>::min());
    setMaxValue(std::numeric_limits<std::int32_t>::max());
    setWhole(Whole::Number);
}

// Clamped before the cast, because converting a double outside the integer's range is undefined.
// Halves go away from zero (2.5 gives 3), and an empty field gives 0.
std::int32_t LongIntegerEdit::longValue() const {
    const double v = std::round(value());
    return static_cast<std::int32_t>(std::clamp(v, double(std::numeric_limits<std::int32_t>::min()),
                                                double(std::numeric_limits<std::int32_t>::max())));
}

DoubleEdit::DoubleEdit(QWidget* parent) : NumberEdit(parent) { setLeadingBlank(false); }

}  // namespace vesk::controls
