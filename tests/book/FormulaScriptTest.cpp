// Formula behaviour as small workbook scripts (tests/book/scripts/*.txt), one workbook per script:
//   A1 := entry        put as typed (formulas allowed)      A1 :text text   put a plain text
//   A1 == text         the cell shows exactly this text      A1 :num 1.5     put a number
//   today 2014-03-31 10:30    the clock                      recalc | manual | auto
//   iteration on 100 0.001    name X = $A$1                  circular yes|no
#include "book/Workbook.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace vesk::book;

namespace {

// Runs workbook scripts as parameterized tests, one for each script file. The files are listed
// when the tests are registered, and GetParam hands the path to runScript, which interprets the
// script line by line against one Workbook. State carries over between lines, so a check sees the
// puts and settings above it. The clock is process-wide and is installed for the length of one
// script.
class FormulaScript : public ::testing::TestWithParam<std::string> {};

// Returns void because ASSERT_TRUE leaves with a plain return. That happens only before the clock
// is installed; the loop uses non-fatal checks, so the reset at the end is reached.
void runScript(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    vesk::FixedClock clock(QDateTime(QDate(2014, 3, 31), QTime(10, 30)));
    vesk::setClock(&clock);
    Workbook wb;
    int checks = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        const std::string where = QStringLiteral("%1:%2: %3").arg(QFileInfo(path).fileName()).arg(i + 1).arg(line).toStdString();
        SCOPED_TRACE(where);
        auto cellAnd = [&](const QString& op, QString& rest) -> std::optional<CellRef> {
            qsizetype at = line.indexOf(u' ' + op + u' ');
            // Trimming removes the blank after an operator that ends the line, so a check for an
            // empty cell is found here: for "A1 ==" at is 5 - 2 - 1 = 2, the cell is "A1" and rest
            // is empty.
            if (at < 0 && line.endsWith(u' ' + op)) at = line.size() - op.size() - 1;
            if (at < 0) return std::nullopt;
            rest = line.mid(at + op.size() + 2);
            return CellRef::parse(line.left(at));
        };
        QString rest;
        if (auto c = cellAnd(QStringLiteral(":="), rest)) {
            wb.setEntry(c->row, c->col, rest);
        } else if (auto c = cellAnd(QStringLiteral(":text"), rest)) {
            wb.setText(c->row, c->col, rest);
        } else if (auto c = cellAnd(QStringLiteral(":num"), rest)) {
            wb.setNumber(c->row, c->col, rest.toDouble());
        } else if (auto c = cellAnd(QStringLiteral("=="), rest)) {
            EXPECT_EQ(wb.text(c->row, c->col).toStdString(), rest.toStdString());
            ++checks;
        } else if (line.startsWith(u"today ")) {
            clock.set(QDateTime::fromString(line.mid(6), QStringLiteral("yyyy-MM-dd HH:mm")));
        } else if (line == u"recalc") {
            wb.recalc();
        } else if (line == u"manual" || line == u"auto") {
            wb.setAutoRecalc(line == u"auto");
        } else if (line.startsWith(u"iteration ")) {
            QStringList p = line.split(u' ');
            wb.setIteration({p.value(1) == u"on", p.value(2).toInt(), p.value(3).toDouble()});
        } else if (line.startsWith(u"name ")) {
            // Splitting is at single blanks: "name X = $A$1" has X as piece 1, "=" as piece 2 and
            // the reference as piece 3. A doubled blank would shift them.
            QStringList p = line.split(u' ');
            EXPECT_TRUE(wb.defineName(p.value(1), p.value(3)));
        } else if (line.startsWith(u"circular ")) {
            EXPECT_EQ(wb.circular(), line.endsWith(u"yes"));
            ++checks;
        } else {
            ADD_FAILURE() << "unknown script line";
        }
    }
    // The clock is a local of this function, so the global one is reset before it goes out of
    // scope.
    vesk::setClock(nullptr);
    EXPECT_GT(checks, 0) << "a script without checks";
}

TEST_P(FormulaScript, GivesTheExpectedTexts) { runScript(QString::fromStdString(GetParam())); }

std::vector<std::string> scripts() {
    QDir dir(QStringLiteral(VESK_SOURCE_DIR "/tests/book/scripts"));
    std::vector<std::string> out;
    for (const QString& f : dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name)) out.push_back(dir.filePath(f).toStdString());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scripts, FormulaScript, ::testing::ValuesIn(scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // gtest needs unique names of letters, digits and underscores.
                             // baseName stops at the first dot, so a.1.txt and a.2.txt would both
                             // become a.
                             return QFileInfo(QString::fromStdString(info.param)).baseName().toStdString();
                         });

}  // namespace
