// Test support: loads the staged template once and copies it into each test's workbook.
#include "support/TemplateSheet.h"

#include "book/CellRef.h"
#include "support/StagedFiles.h"

#include <QFile>

namespace vesk::test {

namespace {

// Gives each test its own workbook, parsed from template bytes that are read from disk once per
// process. SetUp() must succeed before the put and read helpers make sense. The puts turn an A1
// name into row and column through at(), while the reads hand the name to the workbook as it is.
const QByteArray& templateBytes() {
    static const QByteArray bytes = [] {
        QFile f(stagedFile(QStringLiteral("Prog.vts")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

book::CellRef at(const char* a1) {
    // A name that does not parse fails the test but does not stop it: the put then goes to row 1,
    // column 1.
    const auto ref = book::CellRef::parse(QString::fromLatin1(a1));
    EXPECT_TRUE(ref.has_value()) << a1;
    return ref.value_or(book::CellRef{1, 1});
}

}  // namespace

void TemplateSheet::SetUp() {
    // A failed read is cached as empty bytes, so every later test of the run stops here too.
    ASSERT_FALSE(templateBytes().isEmpty()) << "Prog.vts is not staged";
    const Status s = wb.fromBytes(templateBytes(), QStringLiteral("Prog.vts"));
    ASSERT_TRUE(s.isOk()) << s.message().toStdString();
}

void TemplateSheet::entry(const char* a1, const QString& value) {
    const auto c = at(a1);
    wb.setEntry(c.row, c.col, value, false);
}

void TemplateSheet::text(const char* a1, const QString& value) {
    const auto c = at(a1);
    wb.setText(c.row, c.col, value);
}

void TemplateSheet::number(const char* a1, double value) {
    const auto c = at(a1);
    wb.setNumber(c.row, c.col, value);
}

void TemplateSheet::location(const QString& locCode, const QString& rateCode, int med) {
    text("G1", locCode);
    text("I62", rateCode);
    // Goes in as an entry, not as text, so that the cell holds a number.
    entry("I61", QString::number(med));
}

void TemplateSheet::period(const QString& label, const QString& code, const QString& start, const QString& end) {
    text("C3", label);
    text("E4", code);
    text("BM200", start);
    text("BI205", end);
}

QString TemplateSheet::shown(const char* a1) const { return wb.text(QString::fromLatin1(a1)); }

double TemplateSheet::value(const char* a1) const { return wb.number(QString::fromLatin1(a1)); }

}  // namespace vesk::test
