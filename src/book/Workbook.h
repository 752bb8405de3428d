// The workbook: one sheet of cells holding texts, numbers and formulas, with formats, defined names, selection,
// protection and recalculation; read and written as the text file described in docs/workbook-format.md.
#pragma once

#include "book/CellRef.h"
#include "book/Value.h"
#include "platform/Status.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace vesk::book {

enum class Align : std::uint8_t { General, Left, Center, Right };

// How a cell is shown and protected.
struct CellFormat {
    QString numberFormat;  // "" is General
    Align align = Align::General;
    QString fontName;      // "" is the default font (Arial)
    double fontSize = 0;   // 0 is the default size (10)
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool locked = true;
    bool hidden = false;
    friend bool operator==(const CellFormat&, const CellFormat&) = default;
};

struct IterationSettings {
    bool enabled = false;
    int maxIterations = 100;
    double maxChange = 0.001;
    friend bool operator==(const IterationSettings&, const IterationSettings&) = default;
};

enum class Clear : std::uint8_t { Contents, Formats, All };

inline constexpr double kDefaultColumnWidth = 8.43;  // characters
inline constexpr double kDefaultRowHeight = 12.75;   // points

class Workbook : public QObject {
    Q_OBJECT
public:
    explicit Workbook(QObject* parent = nullptr);
    ~Workbook() override;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // --- Puts. Each marks the workbook modified and, when automatic recalculation is on, recalculates what
    // depends on the cell. Rows and columns count from 1; a put outside the sheet is ignored.
    void setText(int row, int col, const QString& text);
    void setNumber(int row, int col, double number);
    // `formula` with or without its leading '='. One that cannot be parsed gives an error value.
    void setFormula(int row, int col, const QString& formula);
    // The text as if typed: "" clears the contents, "=..." a formula when `allowFormulas` (a text otherwise),
    // a number text ("0", "1,234.50", "12%") a number, TRUE/FALSE a logical, "'..." the text after the quote.
    void setEntry(int row, int col, const QString& entry, bool allowFormulas = true);
    void setValue(int row, int col, const Value& value);
    void clearRange(const RangeRef& range, Clear what = Clear::Contents);

    // --- Gets.
    // The result as it stands (formula cells give their last computed result).
    Value value(int row, int col) const;
    // The text shown: the value with the cell's format; a formula cell gives its result as shown.
    QString text(int row, int col) const;
    // The number: a numeric text gives its number, a logical 1 or 0, any other text, an error or empty 0.
    double number(int row, int col) const;
    // What editing shows: "=" and the formula, a number in the General format, or the text.
    QString entry(int row, int col) const;
    bool hasFormula(int row, int col) const;
    // The same by sheet (the one sheet is 1; any other sheet reads as empty and ignores puts).
    QString text(int sheet, int row, int col) const { return sheet == 1 ? text(row, col) : QString(); }
    double number(int sheet, int row, int col) const { return sheet == 1 ? number(row, col) : 0; }
    void setText(int sheet, int row, int col, const QString& t) { if (sheet == 1) setText(row, col, t); }
    void setNumber(int sheet, int row, int col, double n) { if (sheet == 1) setNumber(row, col, n); }
    void setEntry(int sheet, int row, int col, const QString& e) { if (sheet == 1) setEntry(row, col, e); }
    // By A1 name ("D9"); an invalid name reads as empty.
    QString text(const QString& a1) const;
    double number(const QString& a1) const;
    Value value(const QString& a1) const;
    // The used area: the last row and column that hold a value or a format (0, 0 for an empty sheet).
    int lastRow() const;
    int lastCol() const;

    // --- Calculation.
    // Recalculates every formula (TODAY and NOW included).
    void recalc();
    // Recalculates the formulas that use TODAY or NOW and every formula that depends on them, and no
    // other. With automatic recalculation, and no circular reference, the other formulas are up to date
    // already (each put recalculated what depends on it): the values are then those recalc() gives.
    void recalcTimeFormulas();
    void setAutoRecalc(bool on);
    bool autoRecalc() const;
    void setIteration(const IterationSettings& settings);
    IterationSettings iteration() const;
    // True when the last recalculation met a circular reference.
    bool circular() const;

    // --- Formats.
    CellFormat format(int row, int col) const;
    void setFormat(int row, int col, const CellFormat& format);
    void setNumberFormat(const RangeRef& range, const QString& code);
    double columnWidth(int col) const;
    void setColumnWidth(int col, double characters);
    double rowHeight(int row) const;
    void setRowHeight(int row, double points);

    // --- Defined names (compared without regard to case).
    // Defines or redefines `name` as a cell or range ("$D$9", "A101:A112"); false for a bad name or range.
    bool defineName(const QString& name, const QString& refersTo);
    void removeName(const QString& name);
    std::optional<RangeRef> nameRange(const QString& name) const;
    // The names as defined, sorted without regard to case.
    QStringList names() const;

    // --- Selection, active cell, protection.
    // Selects a defined name or an A1 range ("TotReceipts", "$A$71:$G$112"); the active cell becomes its top
    // left. False (nothing changed) when it is neither.
    bool selectRange(const QString& nameOrRange);
    // Makes `range` the selection with `active` as its active cell (its top left when not inside it).
    void setSelection(const RangeRef& range, std::optional<CellRef> active = std::nullopt);
    // Extends the selection by a further range; the active cell stays.
    void addSelection(const RangeRef& range);
    QList<RangeRef> selection() const;
    CellRef activeCell() const;
    // Makes the cell active and the selection that cell.
    void setActiveCell(int row, int col);
    void setSelectionProtection(bool locked, bool hidden);
    void setSelectionFont(const QString& name, double size, bool bold = false, bool italic = false);
    void setSheetProtected(bool on);
    bool sheetProtected() const;
    // True unless the sheet is protected and the cell locked: what the grid lets the user type into.
    bool cellEditable(int row, int col) const;

    // --- Modified flag: set by every put, cleared by read and write and by setModified(false).
    bool modified() const;
    void setModified(bool on);

    // --- Printing settings (the grid view prints).
    std::optional<RangeRef> printArea() const;
    // "$A$71:$G$112"; "" clears it. False for a bad range.
    bool setPrintArea(const QString& range);
    bool printFit() const;
    void setPrintFit(bool on);
    bool printGridLines() const;
    void setPrintGridLines(bool on);

    QString sheetName() const;
    void setSheetName(const QString& name);

    // --- Files. On failure the workbook is left as it was and the message names the file and line.
    Status read(const QString& path);
    // Replaces the file atomically.
    Status write(const QString& path);
    QByteArray toBytes() const;
    Status fromBytes(const QByteArray& bytes, const QString& sourceName = QStringLiteral("workbook"));
    // Line n of a plain text file into row n, column A, as texts (Windows-1252 or UTF-8; CR LF, LF or CR);
    // other cells stay.
    Status readText(const QString& path);

    // --- Copies.
    // The values (formula results as values) and formats of `range` of `from` into this sheet from (destRow,
    // destCol) on.
    void copyRange(const Workbook& from, const RangeRef& range, int destRow, int destCol);
    // Everything of `from`: cells, formats, names and settings.
    void copyFrom(const Workbook& from);

    struct Impl;

signals:
    // After any change of cells, formats or settings (a put, a load, a recalculation).
    void changed();
    // After the selection or the active cell changed.
    void selectionChanged();

private:
    void touched(bool cells);
    std::unique_ptr<Impl> d;
};

}  // namespace vesk::book
