// The date field of the windows.
#include "controls/DateEdit.h"

#include <QFocusEvent>
#include <QLocale>
#include <QRegularExpressionValidator>

#include "controls/KeyPress.h"

namespace vesk::controls {

// Keeps a date as the field's own text instead of in a separate member: date() reads the shown
// text through parse each time it is asked. Dates written by setText, setDate or setDisplayFormat
// pass through the C locale and format_, so the system's language has no effect. Typed text is
// limited to 20 characters from a small set and is rewritten in the display form once the focus
// leaves. Each change of the text, from the keyboard or from code, raises changed.
DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(20);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z/\\-., ]*")), this));
    connect(this, &QLineEdit::textChanged, this, &DateEdit::changed);
}

// parse does not look at format_, so the shown date can be read and written again in the new form.
// Text that is not a date stays as it is.
void DateEdit::setDisplayFormat(const QString& format) {
    const QDate held = date();
    format_ = format;
    if (held.isValid()) setDate(held);
}

void DateEdit::setText(const QString& text) {
    const QDate read = parse(text);
    QLineEdit::setText(read.isValid() ? QLocale::c().toString(read, format_) : text);
}

void DateEdit::setDate(const QDate& date) { QLineEdit::setText(date.isValid() ? QLocale::c().toString(date, format_) : QString()); }

QDate DateEdit::parse(const QString& text) {
    QString t = text.simplified();
    if (t.isEmpty()) return {};
    // Month names in any letter case ("JUL", "jul").
    static const QRegularExpression kWord(QStringLiteral("[A-Za-z]+"));
    QString fixed;
    int last = 0;
    for (auto it = kWord.globalMatch(t); it.hasNext();) {
        const auto m = it.next();
        fixed += t.mid(last, m.capturedStart() - last);
        // The C locale's month names are written "Jul" and "July", so "JUL 20, 2021" becomes "Jul
        // 20, 2021" before the forms are tried.
        fixed += m.captured().left(1).toUpper() + m.captured().mid(1).toLower();
        last = m.capturedEnd();
    }
    t = fixed + t.mid(last);
    static const char* const kForms[] = {"M/d/yyyy", "M-d-yyyy", "M.d.yyyy", "yyyy-M-d", "yyyyMMdd", "MMM d, yyyy",
                                         "MMM d yyyy", "MMMM d, yyyy", "MMMM d yyyy", "d MMM yyyy"};
    for (const char* form : kForms) {
        const QDate d = QLocale::c().toDate(t, QString::fromLatin1(form));
        if (d.isValid() && d.year() >= 1000) return d;  // "7/20/21" is left to the two-digit forms
    }
    static const char* const kShortYear[] = {"M/d/yy", "M-d-yy", "M.d.yy"};
    for (const char* form : kShortYear) {
        const QDate d = QLocale::c().toDate(t, QString::fromLatin1(form));
        // Only the last two digits of the year Qt returns are used: 1921 % 100 is 21, which gives
        // 2021.
        if (d.isValid()) return QDate(2000 + d.year() % 100, d.month(), d.day());
    }
    return {};
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    passKeyPress(this, event, enterMovesNext_, [this](QKeyEvent* key) { QLineEdit::keyPressEvent(key); });
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    const QDate held = date();
    // "7/20/21" becomes "07/20/2021" here. Text already in the display form is not set again, and
    // unreadable text is kept for the user to correct.
    if (held.isValid() && QLineEdit::text() != QLocale::c().toString(held, format_)) setDate(held);
}

}  // namespace vesk::controls
