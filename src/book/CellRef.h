// Cell and range addresses of a sheet, counted from 1, and their A1 names ("D9", "$A$71:$G$112").
#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace vesk::book {

// The size of a sheet: columns A to IV, rows 1 to 65536.
inline constexpr int kMaxRows = 65536;
inline constexpr int kMaxCols = 256;

// "A", "Z", "AA", "CZ" for 1, 26, 27, 104; "" outside 1..kMaxCols.
QString columnName(int col);
// 4 for "D" or "d"; 0 when the letters name no column of the sheet.
int columnNumber(QStringView letters);

// A cell of sheet 1. The return's named cells are CellRefs made at compile time from their A1 names
// (see a1()), one header per cell group of the template.
struct CellRef {
    int row = 0;
    int col = 0;

    constexpr bool isValid() const { return row >= 1 && row <= kMaxRows && col >= 1 && col <= kMaxCols; }
    // "D9"
    QString name() const;
    // Reads "D9", "$D$9" (case-insensitive, no blanks).
    static std::optional<CellRef> parse(QStringView text);
    static std::optional<CellRef> parse(const QString& text) { return parse(QStringView(text)); }
    friend bool operator==(const CellRef&, const CellRef&) = default;
};

// The cell of an A1 name ("BC4" is row 4, column 55), worked out at compile time: a name that is not a
// cell of the sheet does not compile.
consteval CellRef a1(const char* name) {
    int col = 0;
    int i = 0;
    for (; name[i] >= 'A' && name[i] <= 'Z'; ++i) col = col * 26 + (name[i] - 'A' + 1);
    int row = 0;
    const int digits = i;
    for (; name[i] >= '0' && name[i] <= '9'; ++i) row = row * 10 + (name[i] - '0');
    const CellRef cell{row, col};
    if (name[i] != '\0' || digits == 0 || i == digits || !cell.isValid()) throw "not an A1 cell name";
    return cell;
}

struct RangeRef {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;

    static RangeRef cell(int row, int col) { return {row, col, row, col}; }
    static RangeRef cell(CellRef c) { return {c.row, c.col, c.row, c.col}; }
    bool isValid() const {
        return top >= 1 && left >= 1 && top <= bottom && left <= right && bottom <= kMaxRows && right <= kMaxCols;
    }
    bool isSingleCell() const { return top == bottom && left == right; }
    bool contains(int row, int col) const { return row >= top && row <= bottom && col >= left && col <= right; }
    int rows() const { return bottom - top + 1; }
    int cols() const { return right - left + 1; }
    CellRef topLeft() const { return {top, left}; }
    // "D9" for one cell, "A71:G112" otherwise; with `absolute` "$A$71:$G$112".
    QString name(bool absolute = false) const;
    // Reads "D9", "$A$71:$G$112", "B2:A1" (put in order); no blanks.
    static std::optional<RangeRef> parse(QStringView text);
    static std::optional<RangeRef> parse(const QString& text) { return parse(QStringView(text)); }
    friend bool operator==(const RangeRef&, const RangeRef&) = default;
};

}  // namespace vesk::book

namespace vesk {
// The name the procedures give the cell type of their named cells.
using Cell = book::CellRef;
using book::a1;
}  // namespace vesk
