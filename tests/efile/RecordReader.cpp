// The e-file line reader of the tests and the record layouts.
#include "RecordReader.h"

#include <QMap>
#include <cmath>
#include <memory>

namespace vesk::test {

::testing::AssertionResult readsAs(const QString& line, const Layout& layout, const QHash<QString, QString>& expected) {
    // Faults are collected instead of stopping at the first, so one failed run shows every field
    // that is off.
    QStringList faults;
    int length = 0;
    for (const LayoutField& f : layout) length += f.width;
    // A wrong length does not end the check. On a short line mid returns fewer characters or none,
    // so checked fields beyond the end are reported too.
    if (line.size() != length) faults << QStringLiteral("the line is %1 characters long, the record %2").arg(line.size()).arg(length);
    int first = 1;
    for (const LayoutField& f : layout) {
        const QString name = QString::fromLatin1(f.name);
        const QString read = line.mid(first - 1, f.width);
        QString want;
        bool check = false;
        // A null fixed value leaves the field open, while an empty one demands blanks over the
        // full width. A fixed value takes precedence over an entry in expected, and an open field
        // without an entry is not compared.
        if (f.fixed) {
            want = QString::fromLatin1(f.fixed);
            if (want.isEmpty()) want = QString(f.width, QLatin1Char(' '));
            check = true;
        } else if (expected.contains(name)) {
            want = expected.value(name);
            check = true;
        }
        if (check && read != want)
            faults << QStringLiteral("field '%1' (columns %2-%3): expected '%4', read '%5'")
                          .arg(name).arg(first).arg(first + f.width - 1).arg(want, read);
        // The width counts for unchecked fields as well, since each column position is the sum of
        // the widths before it.
        first += f.width;
    }
    // Without this pass a misspelled key in expected would match no field and its value would
    // silently go unchecked.
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        bool known = false;
        for (const LayoutField& f : layout) known = known || it.key() == QLatin1String(f.name);
        if (!known) faults << QStringLiteral("no field '%1' in the record").arg(it.key());
    }
    if (faults.isEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}

QString fieldOf(const QString& line, const Layout& layout, const QString& name) {
    // Walks the widths up to the first field of that name, so a name used twice in a layout would
    // give the earlier one. An unknown name fails the test without stopping it and yields a null
    // string.
    int first = 1;
    for (const LayoutField& f : layout) {
        if (name == QLatin1String(f.name)) return line.mid(first - 1, f.width);
        first += f.width;
    }
    ADD_FAILURE() << "no field " << name.toStdString();
    return {};
}

QString amount13(double figure) {
    // Rounds to whole units, halves away from zero, and appends two zeros: 1234.5 becomes 1235 and
    // reads 0000000123500. Zero, negative figures and anything that rounds to 0 give thirteen
    // zeros. The 11 is a minimum width, so a figure of more than eleven digits would make the text
    // longer than 13.
    const long long whole = std::llround(figure);
    if (whole <= 0) return QString(13, QLatin1Char('0'));
    return QStringLiteral("%1").arg(whole, 11, 10, QLatin1Char('0')) + QStringLiteral("00");
}

namespace {

// Layouts that differ only in their marker, made once per kind and marker.
const Layout& byMarker(const char* marker, Layout (*make)(const char*)) {
    // The key joins the address of the make function with the text of the marker, so equal markers
    // at different addresses share a layout and different record kinds with one marker stay apart.
    // The layout is held through a pointer, so references handed out stay valid when the map
    // grows. Its fields keep the marker pointer, which must therefore outlive the cache, as a
    // string literal does.
    static QMap<QPair<quintptr, QString>, std::shared_ptr<Layout>> cache;
    auto& slot = cache[qMakePair(reinterpret_cast<quintptr>(make), QString::fromLatin1(marker))];
    if (!slot) slot = std::make_shared<Layout>(make(marker));
    return *slot;
}

// The widths add up to 53 columns. The marker is compared over its full width, so it must be
// exactly 13 characters long.
Layout makeFileHeader(const char* marker) {
    return {{"version marker", 13, marker}, {"record class", 3, "FHD"}, {"transmitter ID", 5},
            {"transmission date", 7},       {"constant", 3, "001"},     {"filler", 22, ""}};
}
// 75 columns in all.
Layout makeReturnHeader(const char* marker) {
    return {{"version marker", 13, marker}, {"record class", 3, "THD"}, {"preparer e-file ID", 6},
            {"return name", 8},             {"constant", 8, "00000001"}, {"taxpayer ID", 8},
            {"filler 1", 5, ""},            {"period end", 8},           {"filler 2", 16, ""}};
}
// The first nine fields fill columns 1-75, which is where the names of the next two come from. The
// whole record has 155 columns.
Layout makeTransmissionTrailer(const char* marker) {
    return {{"version marker", 13, marker}, {"record class", 3, "TTR"}, {"filler 1", 14, ""},
            {"sequence", 8, "00000001"},    {"taxpayer ID", 8},         {"filler 2", 5, ""},
            {"period end", 8},              {"return count", 8, "00000001"}, {"site count", 8},
            {"columns 76-83", 8},           {"columns 84-91", 8},       {"debit indicator", 8},
            {"filler 3", 56, ""}};
}
// The record name is padded to its width of 8 because the comparison is exact. The record has 90
// columns.
Layout makeFileTrailer(const char* marker) {
    return {{"version marker", 13, marker}, {"record class", 3, "FTR"}, {"record name", 8, "EOF     "},
            {"filler 1", 8, ""},            {"form number", 5},         {"filler 2", 21, ""},
            {"line count", 16},             {"filler 3", 16, ""}};
}
// The taxpayer ID and the period appear twice, once in the common head and once for the payment,
// as separate names so that a test can check each. The record has 259 columns.
Layout makeDebit(const char* marker) {
    return {{"version marker", 13, marker},
            {"record class", 3, "FRM"},
            {"record name", 8, "DBT     "},
            {"sequence", 8, "00000001"},
            {"form number", 5},
            {"taxpayer ID", 8},
            {"filler 1", 5, ""},
            {"period end", 8},
            {"payment taxpayer ID", 8},
            {"tax type", 5},
            {"payment period", 8},
            {"debit amount", 10},
            {"routing number", 9},
            {"account number", 17},
            {"account type", 1},
            {"account name", 45},
            {"filler 2", 25, ""},
            {"filler 3", 20, ""},
            {"filler 4", 35, ""},
            {"zeros", 10, "0000000000"},
            {"settlement date", 8}};
}

// The head and name lines shared by the ST-4, ST-8 and ST-14 return records (columns 1-352).
Layout returnHead(const char* marker, const char* recordName, const char* formNumber, bool periodDates,
                  const char* type, const char* code) {
    // These nine fields end at column 100, so the two that follow start at 101 and 109 as named.
    // The record name must come padded to 8 characters.
    Layout l{{"version marker", 13, marker}, {"record class", 3, "RTN"}, {"record name", 8, recordName},
             {"sequence", 8, "00000001"},   {"form number", 5, formNumber}, {"taxpayer ID", 8},
             {"filler 1", 5, ""},           {"period end", 8},              {"filler 2", 42, ""}};
    // Both branches add 16 columns, so everything after them keeps its place; without period dates
    // the columns must be blank.
    if (periodDates)
        l.insert(l.end(), {{"period start 101", 8}, {"period end 109", 8}});
    else
        l.insert(l.end(), {{"filler 101", 8, ""}, {"filler 109", 8, ""}});
    l.insert(l.end(), {{"return type", 2, type}, {"form code", 3, code}, {"filler 3", 60, ""}, {"name", 30},
                       {"address 2", 30}, {"address 3", 35}, {"address 4", 35}, {"address 5", 30},
                       {"filler 4", 2, ""}, {"zeros 9", 9, "000000000"}});
    return l;
}
// Adds 436 columns after the form's own amount lines, whose total width differs between the forms.
void addTail(Layout& l) {
    l.insert(l.end(), {{"signer 1-25", 25}, {"signer 21-40", 20}, {"signature code", 6}, {"filler 5", 3, ""},
                       {"taxpayer telephone", 10}, {"filler 6", 8, ""}, {"preparer name", 30},
                       {"preparer telephone", 10}, {"filler 7", 8, ""}, {"filler 8", 316, ""}});
}

}  // namespace

// The five marker layouts share one cache and differ in the make function they pass.
const Layout& fileHeaderLayout(const char* marker) { return byMarker(marker, makeFileHeader); }
const Layout& returnHeaderLayout(const char* marker) { return byMarker(marker, makeReturnHeader); }
const Layout& transmissionTrailerLayout(const char* marker) { return byMarker(marker, makeTransmissionTrailer); }
const Layout& fileTrailerLayout(const char* marker) { return byMarker(marker, makeFileTrailer); }
const Layout& debitLayout(const char* marker) { return byMarker(marker, makeDebit); }

const Layout& st4ReturnLayout() {
    // Built on the first call and kept, so the returned reference holds for the rest of the run.
    // The amount lines take columns 353-520 and the tail brings the record to 956.
    static const Layout l = [] {
        Layout r = returnHead("***ST4V1.0***", "ST4     ", "00028", true, "02", "028");
        // The tax rate is open here, so a test has to supply it to have it checked, while the
        // discount rate is fixed.
        r.insert(r.end(), {{"line 1", 13}, {"line 2", 13}, {"zeros 353", 13, "0000000000000"}, {"line 2 again", 13},
                           {"line 3", 13}, {"tax rate", 6}, {"line 4", 13}, {"discount rate", 6, "001750"},
                           {"line 5", 13}, {"line 6", 13}, {"line 12", 13}, {"line 13", 13}, {"line 14", 13},
                           {"line 15", 13}});
        addTail(r);
        return r;
    }();
    return l;
}

const Layout& st8ReturnLayout() {
    static const Layout l = [] {
        // Passing false makes columns 101-116 blank for this form.
        Layout r = returnHead("***ST8V1.0***", "ST8     ", "00090", false, "02", "090");
        // Twelve fields of 13 columns, 353-508, with no 6-column rates among them, so this record
        // is 944 long, 12 less than the other two.
        r.insert(r.end(), {{"line 1 tires", 13}, {"line 2 tires", 13}, {"line 3 tires", 13},
                           {"fee per tire", 13, "0000000000250"}, {"line 4", 13},
                           {"allowance per tire", 13, "0000000000010"}, {"line 5", 13}, {"line 6", 13},
                           {"line 7", 13, "0000000000000"}, {"line 8", 13}, {"line 9", 13}, {"line 10", 13}});
        addTail(r);
        return r;
    }();
    return l;
}

const Layout& st14ReturnLayout() {
    static const Layout l = [] {
        Layout r = returnHead("***ST14V1.0**", "ST14    ", "00077", true, "03", "077");
        r.insert(r.end(), {{"line 1", 13}, {"line 2", 13}, {"zeros 379", 13, "0000000000000"}, {"line 2 again", 13},
                           {"line 3", 13}, {"tax rate", 6, "003000"}, {"line 4", 13},
                           {"discount rate", 6, "001750"}, {"line 5", 13}, {"line 6", 13},
                           {"zeros 469", 13, "0000000000000"}, {"line 6 second", 13},
                           {"zeros 495", 13, "0000000000000"}, {"line 6 third", 13}});
        addTail(r);
        return r;
    }();
    return l;
}

const Layout& st7SiteLayout() {
    // Site records carry the marker and form number of the ST-4 return and are told apart by the
    // record name. The sequence is left open, unlike the fixed 00000001 of the return records. The
    // widths add up to 261 columns.
    static const Layout l{{"version marker", 13, "***ST4V1.0***"},
                          {"record class", 3, "RTN"},
                          {"record name", 8, "ST7     "},
                          {"sequence", 8},
                          {"form number", 5, "00028"},
                          {"taxpayer ID", 8},
                          {"filler 1", 5, ""},
                          {"period end digits", 8},
                          {"taxpayer ID again", 8},
                          {"filler 2", 5, ""},
                          {"period start", 8},
                          {"period end", 8},
                          {"location code", 8},
                          {"site code", 3},
                          {"address 1", 30},
                          {"address 2", 35},
                          {"address 3", 35},
                          {"address 4", 20},
                          {"filler 3", 2, ""},
                          {"filler 4", 9, ""},
                          {"taxable MPEA receipts", 13},
                          {"tax rate", 6, "001000"},
                          {"deductions", 13}};
    return l;
}

}  // namespace vesk::test
