// Fuzz entries of the workbook: the file reader and the formula parser.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

#include "book/Formula.h"
#include "book/Workbook.h"

namespace vesk::fuzz {

int workbookFile(const std::uint8_t* data, std::size_t size) {
    book::Workbook first;
    if (!first.fromBytes(bytesOf(data, size), QStringLiteral("fuzz"))) return 0;
    // A workbook that was read writes bytes that read back to the same workbook, and writing that
    // one again gives the same bytes.
    const QByteArray written = first.toBytes();
    book::Workbook second;
    require(bool(second.fromBytes(written, QStringLiteral("written"))), "a written workbook does not read back");
    require(second.toBytes() == written, "a workbook read back writes other bytes");
    return 0;
}

int formula(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(bytesOf(data, size));
    const auto names = [](const QString& name) -> std::optional<book::RangeRef> {
        if (name.compare(QLatin1String("Rate"), Qt::CaseInsensitive) == 0) return book::RangeRef::cell(1, 2);
        if (name.compare(QLatin1String("Amounts"), Qt::CaseInsensitive) == 0) return book::RangeRef{2, 1, 4, 2};
        return std::nullopt;
    };
    (void)book::compileFormula(text, names);  // the compiled form is checked through the sheet below

    book::Workbook sheet;
    sheet.setNumber(1, 2, 0.0625);
    sheet.setNumber(2, 1, 1234.5);
    sheet.setText(3, 1, QStringLiteral("12"));
    sheet.setNumber(4, 2, -7);
    (void)sheet.defineName(QStringLiteral("Rate"), QStringLiteral("$B$1"));
    (void)sheet.defineName(QStringLiteral("Amounts"), QStringLiteral("$A$2:$B$4"));
    sheet.setFormula(6, 3, text);
    sheet.setFormula(7, 3, QStringLiteral("C6+1"));
    sheet.recalc();
    (void)sheet.text(6, 3);
    (void)sheet.text(7, 3);
    return 0;
}

}  // namespace vesk::fuzz
