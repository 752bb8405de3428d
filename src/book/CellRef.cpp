// A1 names of cells and ranges.
#include "book/CellRef.h"

namespace vesk::book {

// Converts between A1 text and row and column numbers. Column letters count in base 26 without a
// zero digit, which is why both directions shift by one. RangeRef::parse reads each side with
// CellRef::parse, which leaves the letters to columnNumber; bad text comes back as 0 or nullopt.
QString columnName(int col) {
    if (col < 1 || col > kMaxCols) return {};
    QString name;
    while (col > 0) {
        // For 55: 54 % 26 = 2 gives C and leaves 2; then 1 % 26 = 1 gives B and leaves 0, so the
        // name is "BC".
        int rem = (col - 1) % 26;
        name.prepend(QChar('A' + rem));
        col = (col - 1) / 26;
    }
    return name;
}

int columnNumber(QStringView letters) {
    // Three letters reach at most 18278, so the sum cannot overflow before it is compared with
    // kMaxCols.
    if (letters.isEmpty() || letters.size() > 3) return 0;
    int col = 0;
    for (QChar ch : letters) {
        char16_t c = ch.unicode();
        if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return 0;
        col = col * 26 + (c - 'A' + 1);
    }
    return col <= kMaxCols ? col : 0;
}

QString CellRef::name() const { return columnName(col) + QString::number(row); }

std::optional<CellRef> CellRef::parse(QStringView text) {
    qsizetype i = 0;
    if (i < text.size() && text[i] == u'$') ++i;
    qsizetype letters = i;
    while (i < text.size() && text[i].isLetter() && text[i].unicode() < 128) ++i;
    int col = columnNumber(text.mid(letters, i - letters));
    if (col == 0) return std::nullopt;
    if (i < text.size() && text[i] == u'$') ++i;
    if (i >= text.size()) return std::nullopt;
    qint64 row = 0;
    for (; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        // Testing the row before adding a digit stops a long run of digits early, so `row` never
        // passes 655369.
        if (c < '0' || c > '9' || row > kMaxRows) return std::nullopt;
        row = row * 10 + (c - '0');
    }
    if (row < 1 || row > kMaxRows) return std::nullopt;
    return CellRef{int(row), col};
}

QString RangeRef::name(bool absolute) const {
    auto one = [absolute](int r, int c) {
        return absolute ? QStringLiteral("$%1$%2").arg(columnName(c)).arg(r) : columnName(c) + QString::number(r);
    };
    if (isSingleCell()) return one(top, left);
    return one(top, left) + u':' + one(bottom, right);
}

std::optional<RangeRef> RangeRef::parse(QStringView text) {
    qsizetype colon = text.indexOf(u':');
    auto a = CellRef::parse(colon < 0 ? text : text.left(colon));
    if (!a) return std::nullopt;
    CellRef b = *a;
    if (colon >= 0) {
        auto bb = CellRef::parse(text.mid(colon + 1));
        if (!bb) return std::nullopt;
        b = *bb;
    }
    // "B5:D2" becomes top 2, left 2, bottom 5, right 4.
    return RangeRef{std::min(a->row, b.row), std::min(a->col, b.col), std::max(a->row, b.row),
                    std::max(a->col, b.col)};
}

}  // namespace vesk::book
