// The figures a form cannot carry.
#include "printing/FigureCheck.h"

#include "book/Workbook.h"
#include "core/Globals.h"
#include "printing/DataPage.h"
#include "worksheet/AmountEntry.h"

namespace vesk::printing {

namespace {

constexpr int kColA = 1, kColB = 2, kColD = 4, kColE = 5, kColF = 6, kColG = 7, kColH = 8;

// A worksheet line by its id and label: column D by A and B (Schedule A, the ST-4), F and H by E and G
// (an id such as "4a/4b" names F's line first, H's second).
QString lineName(const book::Workbook& book, int row, int col) {
    if (col == kColD) {
        const QString form = row >= 39 ? QStringLiteral("ST-4") : QStringLiteral("Schedule A");
        return QStringLiteral("%1 line %2 (%3)").arg(form, book.text(row, kColA).trimmed(), book.text(row, kColB).trimmed());
    }
    QString id = book.text(row, kColE).trimmed();
    if (id.contains(QLatin1Char('/'))) id = id.section(QLatin1Char('/'), col == kColF ? 0 : 1, col == kColF ? 0 : 1);
    const QString label = book.text(row, kColG).trimmed();
    if (id.isEmpty()) return QStringLiteral("ST-1 \"%1\"").arg(label);
    return label.isEmpty() ? QStringLiteral("ST-1 line %1").arg(id) : QStringLiteral("ST-1 line %1 (%2)").arg(id, label);
}

// A line of the worksheet. Column D holds amounts only; F and H hold labels beside some amounts.
std::optional<UnfitFigure> unfitLine(const book::Workbook& book, int row, int col) {
    using Kind = UnfitFigure::Kind;
    const book::Value v = book.value(row, col);
    std::optional<Kind> kind;
    if (v.isError()) kind = Kind::Error;
    else if (v.isNumber() && !fitsTheForms(v.number())) kind = Kind::TooWide;
    else if (col == kColD && !v.isNumber() && !v.isEmpty()) kind = Kind::NotAnAmount;
    if (!kind) return std::nullopt;
    return UnfitFigure{lineName(book, row, col), book.text(row, col).trimmed(), *kind};
}

// A page cell: an error value, or the row of stars an amount text shows when too wide for its field.
std::optional<UnfitFigure> unfitPageCell(const book::Workbook& book, const char* a1, const char* form) {
    const QString name = QString::fromLatin1(a1);
    const QString shown = book.text(name).trimmed();
    const bool error = book.value(name).isError();
    const bool stars = !shown.isEmpty() && shown.count(QLatin1Char('*')) == shown.size() && shown.size() > 3;
    if (!error && !stars) return std::nullopt;
    return UnfitFigure{QStringLiteral("The %1 page (cell %2)").arg(QString::fromLatin1(form), name), shown,
                       error ? UnfitFigure::Kind::Error : UnfitFigure::Kind::TooWide};
}

std::optional<UnfitFigure> unfitPage(const book::Workbook& book, const PageTable& table, const char* form) {
    for (const PageLine& line : table)
        for (const PageItem& item : line)
            if (item.kind == PageItem::Kind::Cell)
                if (auto u = unfitPageCell(book, item.text, form)) return u;
    return std::nullopt;
}

}  // namespace

std::optional<UnfitFigure> findUnfitFigure(const book::Workbook& book) {
    for (int row = 8; row <= 34; ++row)
        if (auto u = unfitLine(book, row, kColD)) return u;
    for (int row = 9; row <= 47; ++row)
        for (int col : {kColF, kColH})
            if (auto u = unfitLine(book, row, col)) return u;
    for (int row = 39; row <= 53; ++row)
        if (auto u = unfitLine(book, row, kColD)) return u;

    const Globals& g = gbl();
    struct Page {
        bool printed;
        const PageTable& table;
        const char* form;
    };
    const Page pages[] = {{true, st1FrontTable(), "ST-1 front"},
                          {true, st1BackTable(), "ST-1 back"},
                          {g.gblST4Flag != 0, st4Table(), "ST-4"},
                          {g.gblST14Default != 0, st14Table(), "ST-14"},
                          {g.gblST8Default != 0, st8Table(), "ST-8"},
                          {true, voucherTable(), "payment voucher"}};
    for (const Page& p : pages)
        if (p.printed)
            if (auto u = unfitPage(book, p.table, p.form)) return u;
    return std::nullopt;
}

QString unfitFigureText(const UnfitFigure& figure, const QString& lastLine) {
    const QChar cr(u'\r');
    const QString problem =
        figure.kind == UnfitFigure::Kind::Error         ? QStringLiteral("an error, not an amount")
        : figure.kind == UnfitFigure::Kind::NotAnAmount ? QStringLiteral("a text, not an amount")
                                                        : QStringLiteral("more than its field on the form can carry (99,999,999 at most)");
    return QStringLiteral("%1 shows %2: %3.").arg(figure.where, figure.shown, problem) + cr + cr +
           QStringLiteral("Correct the amounts typed on the return.") + cr + cr + lastLine;
}

}  // namespace vesk::printing
