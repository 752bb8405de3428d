// The amount cells' entries.
#include "worksheet/AmountEntry.h"

#include <cmath>

#include "book/Workbook.h"
#include "platform/MsgBox.h"

namespace vesk {

namespace {

// Tries a typed entry in the cell itself and judges the value the workbook makes of it, so numbers
// and formula results pass the same test. The earlier content is kept until that verdict, and a
// refused entry is undone before the user is told why.
const QString kCR = QStringLiteral("\r");

// A 41-character entry shows as its first 40 characters and three dots, which keeps the message
// box narrow.
QString quoted(const QString& entry) {
    const QString t = entry.trimmed();
    return QLatin1Char('"') + (t.size() > 40 ? t.left(40) + QStringLiteral("...") : t) + QLatin1Char('"');
}

}  // namespace

// Rounding comes before the comparison: 99,999,999.49 fits, 99,999,999.50 becomes 100,000,000 and
// does not. The sign is ignored; infinities and NaN never fit.
bool fitsTheForms(double amount) { return std::isfinite(amount) && std::round(std::fabs(amount)) <= kLargestFormAmount; }

bool takeAmountEntry(book::Workbook& book, int row, int col, const QString& entry, bool allowFormulas) {
    // Read before setEntry overwrites the cell; a formula is kept as its text, since its value
    // alone would not bring it back.
    const book::Value before = book.value(row, col);
    const bool hadFormula = book.hasFormula(row, col);
    const QString formula = hadFormula ? book.entry(row, col) : QString();
    const bool wasModified = book.modified();

    book.setEntry(row, col, entry, allowFormulas);
    const book::Value now = book.value(row, col);
    QString title, text;
    if (now.isEmpty()) return true;
    if (!now.isNumber()) {
        title = QStringLiteral("Not an Amount");
        text = quoted(entry) + QStringLiteral(" is not an amount.") + kCR + kCR +
               QStringLiteral("Type the amount in digits, with a decimal point for cents (1234.56) and a") + kCR +
               QStringLiteral("minus sign before a negative amount.");
    } else if (!fitsTheForms(now.number())) {
        title = QStringLiteral("Amount Too Large");
        text = quoted(entry) + QStringLiteral(" is more than the forms can carry.") + kCR + kCR +
               QStringLiteral("The largest amount a form line holds is 99,999,999.");
    } else {
        if (now.number() < 0) {
            MsgBox(QStringLiteral("A negative amount is taken, but a return with negative amounts") + kCR +
                       QStringLiteral("on the ST-1 cannot be eFiled: file it on paper.") + kCR + kCR +
                       QStringLiteral("A negative tax takes no discount."),
                   vbOKOnly + vbInformation, QStringLiteral("Negative Amount"));
        }
        return true;
    }
    // Refused: the cell as it was.
    if (hadFormula) book.setFormula(row, col, formula);
    else book.setValue(row, col, before);
    // Put back last, after the restoring write, so a refused entry does not count as an unsaved
    // change.
    book.setModified(wasModified);
    MsgBox(text, vbOKOnly + vbExclamation, title);
    return false;
}

}  // namespace vesk
