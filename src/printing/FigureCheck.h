// The figures of the return that cannot go on a form: an error value where an amount belongs, or an amount
// wider than its form field. Such a return is neither printed, archived nor e-filed.
#pragma once

#include <QString>
#include <optional>

namespace vesk::book {
class Workbook;
}

namespace vesk::printing {

struct UnfitFigure {
    QString where;  // the line as the worksheet names it ("ST-1 line 4b (Taxable receipts)"), or the form page and cell
    QString shown;  // what the cell shows ("#VALUE!", "************")
    enum class Kind { Error, NotAnAmount, TooWide } kind = Kind::Error;
};

// The first unfit figure of `book`: the worksheet's lines (Schedule A, the ST-1 front lines, the ST-4),
// then the cells of the pages that a print of this return writes.
std::optional<UnfitFigure> findUnfitFigure(const book::Workbook& book);

// The message of an unfit figure; `lastLine` says what did not happen ("Return has NOT been printed.").
QString unfitFigureText(const UnfitFigure& figure, const QString& lastLine);

}  // namespace vesk::printing
