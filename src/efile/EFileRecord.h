// The fixed-column line grammar of the e-files: a record is a table of fields laid side by side, each
// at its first column and width, and the e-files are Windows-1252 text with CR LF line ends.
#pragma once

#include <QHash>
#include <array>
#include <cstdint>
#include <QString>
#include <span>

#include "platform/Status.h"
#include "worksheet/ReturnCells.h"

namespace vesk::efile {

// How a value shorter than its field is filled out; a longer one is cut to the width on the same side.
enum class Pad : std::uint8_t {
    Blanks,  // left-justified text: blanks after it, cut at its end
    Zeros,   // digits: leading zeros, the last `width` characters kept
};

// Where a field's value comes from: a cell of the return workbook (shown text), a literal, or a
// value the writer works out itself (given to layRecord by the field's name).
struct RecordField {
    const char* name;
    int first;  // first column, counted from 1
    int width;
    Pad pad = Pad::Blanks;
    Cell cell{0, 0};                  // row 0: not from a cell
    const char* literal = nullptr;    // constant text
};

// A field from a staging cell, a constant, or a value the writer computes.
constexpr RecordField fromCell(const char* name, int first, int width, Cell cell, Pad pad = Pad::Blanks) {
    return RecordField{name, first, width, pad, cell, nullptr};
}
constexpr RecordField constant(const char* name, int first, int width, const char* literal, Pad pad = Pad::Blanks) {
    return RecordField{name, first, width, pad, Cell{0, 0}, literal};
}
constexpr RecordField computed(const char* name, int first, int width, Pad pad = Pad::Blanks) {
    return RecordField{name, first, width, pad, Cell{0, 0}, nullptr};
}

// The common encodings from staging cells: amounts (13), rates (6) and gallons (9), digits with leading zeros.
constexpr RecordField amountField(const char* name, int first, Cell cell) {
    return fromCell(name, first, 13, cell, Pad::Zeros);
}
constexpr RecordField rateField(const char* name, int first, Cell cell) {
    return fromCell(name, first, 6, cell, Pad::Zeros);
}
constexpr RecordField gallonsField(const char* name, int first, Cell cell) {
    return fromCell(name, first, 9, cell, Pad::Zeros);
}

// `fields` laid end to end from column `first`: the columns they were written with are replaced.
template <std::size_t N>
constexpr std::array<RecordField, N> laidFrom(int first, std::array<RecordField, N> fields) {
    for (RecordField& f : fields) {
        f.first = first;
        first += f.width;
    }
    return fields;
}

// The columns `fields` take together.
template <std::size_t N>
constexpr int widthOf(const std::array<RecordField, N>& fields) {
    int width = 0;
    for (const RecordField& f : fields) width += f.width;
    return width;
}

// One table of the parts, in order.
template <std::size_t... N>
constexpr std::array<RecordField, (N + ...)> joinFields(const std::array<RecordField, N>&... parts) {
    std::array<RecordField, (N + ...)> all{};
    std::size_t i = 0;
    ((
         [&] {
             for (const RecordField& f : parts) all[i++] = f;
         }()),
     ...);
    return all;
}

// Values the writer works out, by field name.
using ComputedValues = QHash<QString, QString>;

// Fits `value` to `width` by the padding rule.
QString fitField(const QString& value, int width, Pad pad);

// The record line (no line end): every field's value, fitted to its width, in table order. Cells are
// read as their shown texts from `book`; a computed field missing from `values` is blank; control
// characters in a value are blanks. A value of
// the wrong width never moves the fields after it.
QString layRecord(std::span<const RecordField> fields, const book::Workbook* book, const ComputedValues& values = {});

// True when the fields follow each other without gap or overlap from column 1 and end at `length`.
bool fieldsAreContiguous(std::span<const RecordField> fields, int length);

// The ST-1 e-file "STeFile.TXT" in the e-file work folder.
inline constexpr const char* kSTeFileName = "STeFile.TXT";
QString eFileWorkPath(const QString& name);
QString stEFilePath();

// Creates the e-file work folder when missing and keeps it private (mode 0700): the e-files carry
// bank data.
Status makeEFileWorkFolder();

// Starts the e-file at `path` afresh with one line (an older file is emptied). E-files are readable
// by their owner only (mode 0600).
Status startEFile(const QString& path, const QString& line);

// Appends one line, ended by CR LF, to the e-file at `path` (created, mode 0600, when missing). Both
// refuse a line holding a control character: it would be more than one record.
Status appendRecord(const QString& path, const QString& line);

}  // namespace vesk::efile
