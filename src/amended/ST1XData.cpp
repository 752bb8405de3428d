// The ST-1-X XFDF data file: its lines, the value rules and the two column writers.
#include "amended/ST1XData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "book/Workbook.h"
#include "platform/Paths.h"
#include "book/CellRef.h"

namespace vesk::amended {

namespace {

// Builds the ST-1-X data file in two stages that share the PDF folder. Two tables tie form field
// names to cells of the return and to a value rule; readFields walks a table, applyRule turns each
// shown text into a value, and xfdfFieldLine writes it. Column A starts a new file that stops
// inside an open tag and stores its field 117 in the due file. Column B needs both files: it
// appends its own fields, derives the differences from the stored amount and closes the XML, after
// which it refuses to run until column A starts over.
enum class Rule { Amount, Rate, Name, First4, Last4, Year, Month, Day, Unchanged, Fixed50 };

// Ties one form field to the cell it is read from. One cell can feed several fields: BF6 fills "2"
// with its first four characters and "3" with its last four.
struct FieldSource {
    const char* name;
    Cell cell;
    Rule rule;
};

// Column A in the order the data file holds it.
constexpr FieldSource kColumnA[] = {
    {"8", a1("BF59"), Rule::Name}, {"2", a1("BF6"), Rule::First4}, {"3", a1("BF6"), Rule::Last4},
    {"4mo", a1("BM200"), Rule::Month}, {"4day", a1("BM200"), Rule::Day}, {"4year", a1("BM200"), Rule::Year},
    {"5mo", a1("BI205"), Rule::Month}, {"5day", a1("BI205"), Rule::Day}, {"5year", a1("BI205"), Rule::Year},
    {"45", a1("BF12"), Rule::Amount}, {"47", a1("BI15"), Rule::Amount}, {"97", a1("BM20"), Rule::Amount},
    {"49", a1("BI17"), Rule::Amount}, {"51", a1("BI19"), Rule::Amount}, {"101", a1("BM22"), Rule::Amount},
    {"103", a1("BM24"), Rule::Amount}, {"53", a1("BF24"), Rule::Amount}, {"55", a1("BH24"), Rule::Rate},
    {"56", a1("BC24"), Rule::Amount}, {"105", a1("BM26"), Rule::Amount}, {"58", a1("BF26"), Rule::Amount},
    {"60", a1("BH26"), Rule::Rate}, {"61", a1("BC26"), Rule::Amount}, {"107", a1("BM28"), Rule::Amount},
    {"109", a1("BM32"), Rule::Amount}, {"63", a1("BF30"), Rule::Amount}, {"65", a1("BI30"), Rule::Amount},
    {"67", a1("BF32"), Rule::Amount}, {"69", a1("BI32"), Rule::Amount}, {"111", a1("BM34"), Rule::Amount},
    {"113", a1("BM36"), Rule::Amount}, {"115", a1("BM38"), Rule::Amount}, {"71", a1("BF36"), Rule::Amount},
    {"74", a1("BI36"), Rule::Amount}, {"76", a1("BI38"), Rule::Amount}, {"117", a1("BM40"), Rule::Amount},
    {"78", a1("BI42"), Rule::Amount}, {"80", a1("BI44"), Rule::Amount}, {"82", a1("BK10"), Rule::Amount},
    {"84", a1("BM10"), Rule::Amount}, {"86", a1("BK12"), Rule::Amount}, {"88", a1("BM12"), Rule::Amount},
    {"90", a1("BK14"), Rule::Amount}, {"93", a1("BM14"), Rule::Amount}, {"95", a1("BM16"), Rule::Amount},
    {"99", a1("BM21"), Rule::Amount},
    {"1a", a1("BF6"), Rule::First4}, {"1b", a1("BF6"), Rule::Last4},
    {"mo", a1("BM200"), Rule::Month}, {"day", a1("BM200"), Rule::Day}, {"year", a1("BM200"), Rule::Year},
    {"mo1", a1("BI205"), Rule::Month}, {"day1", a1("BI205"), Rule::Day}, {"year1", a1("BI205"), Rule::Year},
    {"scha1", a1("BL77"), Rule::Amount}, {"scha2", a1("BL78"), Rule::Amount}, {"scha3", a1("BL79"), Rule::Amount},
    {"scha4", a1("BL80"), Rule::Amount}, {"scha5", a1("BL81"), Rule::Amount}, {"scha6", a1("BL82"), Rule::Amount},
    {"scha7", a1("BL83"), Rule::Amount}, {"scha8", a1("BL84"), Rule::Amount}, {"scha9", a1("BL85"), Rule::Amount},
    {"scha10", a1("BL87"), Rule::Amount}, {"scha11", a1("BL88"), Rule::Amount}, {"scha12", a1("BL90"), Rule::Amount},
    {"scha13", a1("BL91"), Rule::Amount}, {"scha14", a1("BL92"), Rule::Amount}, {"scha15", a1("BL93"), Rule::Amount},
    {"scha16", a1("BL94"), Rule::Amount}, {"schaline15ident", a1("BG95"), Rule::Unchanged},
    {"scha16-5", a1("BL95"), Rule::Amount}, {"schaline16ident", a1("BF97"), Rule::Fixed50},
    {"scha17", a1("BL97"), Rule::Amount}, {"scha18", a1("BL98"), Rule::Amount}, {"scha19", a1("BI101"), Rule::Amount},
    {"scha20", a1("BL101"), Rule::Amount}, {"scha21", a1("BI102"), Rule::Amount}, {"scha22", a1("BL102"), Rule::Amount},
    {"scha23", a1("BI103"), Rule::Amount}, {"scha24", a1("BL103"), Rule::Amount}, {"scha25", a1("BI104"), Rule::Amount},
    {"scha26", a1("BL104"), Rule::Amount}, {"scha27", a1("BI105"), Rule::Amount}, {"scha28", a1("BL105"), Rule::Amount},
    {"scha29", a1("BI107"), Rule::Amount}, {"scha30", a1("BL107"), Rule::Amount}, {"scha31", a1("BI108"), Rule::Amount},
    {"scha32", a1("BL108"), Rule::Amount}, {"scha33", a1("BI109"), Rule::Amount}, {"scha34", a1("BL109"), Rule::Amount},
    {"scha35", a1("BI110"), Rule::Amount}, {"scha36", a1("BL110"), Rule::Amount}, {"scha37", a1("BI111"), Rule::Amount},
    {"scha38", a1("BL111"), Rule::Amount}, {"scha39", a1("BL112"), Rule::Amount}, {"scha40", a1("BL113"), Rule::Amount},
    {"scha41", a1("BL115"), Rule::Amount},
    {"1c", a1("BF6"), Rule::First4}, {"1d", a1("BF6"), Rule::Last4},
    {"mo2", a1("BM200"), Rule::Month}, {"day2", a1("BM200"), Rule::Day}, {"year2", a1("BM200"), Rule::Year},
    {"mo3", a1("BI205"), Rule::Month}, {"day3", a1("BI205"), Rule::Day}, {"year3", a1("BI205"), Rule::Year},
    {"schbl", a1("BL119"), Rule::Amount}, {"schbl1", a1("BI121"), Rule::Amount}, {"schbline2rate", a1("BJ121"), Rule::Rate},
    {"schbl2", a1("BL121"), Rule::Amount}, {"schbl5", a1("BL123"), Rule::Amount}, {"schbl6", a1("BI125"), Rule::Amount},
    {"schbline5rate", a1("BJ125"), Rule::Rate}, {"schbl7", a1("BL125"), Rule::Amount}, {"schbl10", a1("BL127"), Rule::Amount},
    {"schblhh", a1("BL129"), Rule::Amount}, {"schbl11", a1("BL130"), Rule::Amount}, {"schbljj", a1("BL131"), Rule::Amount},
};
// The count the header gives for column A. An entry added or dropped stops the build here until
// the number is changed with it.
static_assert(std::size(kColumnA) == 118);

// Column B: amounts only.
constexpr FieldSource kColumnB[] = {
    {"46", a1("BF12"), Rule::Amount}, {"48", a1("BI15"), Rule::Amount}, {"98", a1("BM20"), Rule::Amount},
    {"50", a1("BI17"), Rule::Amount}, {"52", a1("BI19"), Rule::Amount}, {"102", a1("BM22"), Rule::Amount},
    {"104", a1("BM24"), Rule::Amount}, {"54", a1("BF24"), Rule::Amount}, {"57", a1("BC24"), Rule::Amount},
    {"106", a1("BM26"), Rule::Amount}, {"59", a1("BF26"), Rule::Amount}, {"62", a1("BC26"), Rule::Amount},
    {"108", a1("BM28"), Rule::Amount}, {"110", a1("BM32"), Rule::Amount}, {"64", a1("BF30"), Rule::Amount},
    {"66", a1("BI30"), Rule::Amount}, {"68", a1("BF32"), Rule::Amount}, {"70", a1("BI32"), Rule::Amount},
    {"112", a1("BM34"), Rule::Amount}, {"114", a1("BM36"), Rule::Amount}, {"116", a1("BM38"), Rule::Amount},
    {"72", a1("BF36"), Rule::Amount}, {"75", a1("BI36"), Rule::Amount}, {"77", a1("BI38"), Rule::Amount},
    {"118", a1("BM40"), Rule::Amount}, {"79", a1("BI42"), Rule::Amount}, {"81", a1("BI44"), Rule::Amount},
    {"83", a1("BK10"), Rule::Amount}, {"85", a1("BM10"), Rule::Amount}, {"87", a1("BK12"), Rule::Amount},
    {"89", a1("BM12"), Rule::Amount}, {"91", a1("BK14"), Rule::Amount}, {"94", a1("BM14"), Rule::Amount},
    {"96", a1("BM16"), Rule::Amount}, {"100", a1("BM21"), Rule::Amount},
    {"scha1a", a1("BL77"), Rule::Amount}, {"scha2a", a1("BL78"), Rule::Amount}, {"scha3a", a1("BL79"), Rule::Amount},
    {"scha4a", a1("BL80"), Rule::Amount}, {"scha5a", a1("BL81"), Rule::Amount}, {"scha6a", a1("BL82"), Rule::Amount},
    {"scha7a", a1("BL83"), Rule::Amount}, {"scha8a", a1("BL84"), Rule::Amount}, {"scha9a", a1("BL85"), Rule::Amount},
    {"scha10a", a1("BL87"), Rule::Amount}, {"scha11a", a1("BL88"), Rule::Amount}, {"scha12a", a1("BL90"), Rule::Amount},
    {"scha13a", a1("BL91"), Rule::Amount}, {"scha14a", a1("BL92"), Rule::Amount}, {"scha15a", a1("BL93"), Rule::Amount},
    {"scha16a", a1("BL94"), Rule::Amount}, {"scha16-5a", a1("BL95"), Rule::Amount}, {"scha17a", a1("BL97"), Rule::Amount},
    {"scha18a", a1("BL98"), Rule::Amount}, {"scha19a", a1("BI101"), Rule::Amount}, {"scha20a", a1("BL101"), Rule::Amount},
    {"scha21a", a1("BI102"), Rule::Amount}, {"scha22a", a1("BL102"), Rule::Amount}, {"scha23a", a1("BI103"), Rule::Amount},
    {"scha24a", a1("BL103"), Rule::Amount}, {"scha25a", a1("BI104"), Rule::Amount}, {"scha26a", a1("BL104"), Rule::Amount},
    {"scha27a", a1("BI105"), Rule::Amount}, {"scha28a", a1("BL105"), Rule::Amount}, {"scha29a", a1("BI107"), Rule::Amount},
    {"scha30a", a1("BL107"), Rule::Amount}, {"scha31a", a1("BI108"), Rule::Amount}, {"scha32a", a1("BL108"), Rule::Amount},
    {"scha33a", a1("BI109"), Rule::Amount}, {"scha34a", a1("BL109"), Rule::Amount}, {"scha35a", a1("BI110"), Rule::Amount},
    {"scha36a", a1("BL110"), Rule::Amount}, {"scha37a", a1("BI111"), Rule::Amount}, {"scha38a", a1("BL111"), Rule::Amount},
    {"scha39a", a1("BL112"), Rule::Amount}, {"scha40a", a1("BL113"), Rule::Amount}, {"scha41a", a1("BL115"), Rule::Amount},
    {"scha41aa", a1("BL119"), Rule::Amount}, {"scha41as", a1("BI121"), Rule::Amount}, {"scha41ad", a1("BL121"), Rule::Amount},
    {"scha41ah", a1("BL123"), Rule::Amount}, {"scha41aj", a1("BI125"), Rule::Amount}, {"scha41ak", a1("BL125"), Rule::Amount},
    {"scha41ao", a1("BL127"), Rule::Amount}, {"scha41ai", a1("BL129"), Rule::Amount}, {"scha41au", a1("BL130"), Rule::Amount},
    {"scha41ay", a1("BL131"), Rule::Amount},
};
// Smaller than column A, as the identification, date and rate fields have no counterpart in column
// B.
static_assert(std::size(kColumnB) == 87);

// Counted before escaping, so the text in the file can be longer: fifty characters with one "&"
// among them take 54 there.
constexpr int kIdentWidth = 50;
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
// The end of a field line, with the last ">" held back for the line that follows. WriteST1XColumnB
// also uses it to recognise a file that stops after a whole field.
const QByteArray kOpenFieldEnd = QByteArrayLiteral("</value></field\r\n");

// The date rules cut by position and expect eight characters with the year first: "20240131" gives
// "2024", "01" and "31". Name and identification texts are escaped here because xfdfFieldLine
// writes values as they come.
QString applyRule(Rule rule, const QString& t) {
    switch (rule) {
    case Rule::Amount: return amountValue(t);
    case Rule::Rate: return rateValue(t);
    case Rule::Name: return nameValue(t);
    case Rule::First4: return t.left(4);
    case Rule::Last4: return t.right(4);
    case Rule::Year: return t.left(4);
    case Rule::Month: return t.mid(4, 2);
    case Rule::Day: return t.right(2);
    // The identification texts are typed by the user: XML's reserved characters become references.
    case Rule::Unchanged: return nameValue(t);
    // Padded first and escaped second. The other order would count the five characters of an
    // escaped "&" towards the fifty and could cut the reference in half.
    case Rule::Fixed50: return nameValue(fixedWidthValue(t, kIdentWidth));
    }
    // Reached only by a value outside the enum. With no default case above, a compiler that checks
    // switches can point at a rule added without a branch.
    return t;
}

// Taking the table by reference lets the compiler supply N, so no length is passed by hand. The
// fields come out in table order, which becomes their order in the file.
template <std::size_t N>
QList<XfdfField> readFields(const book::Workbook& book, const FieldSource (&table)[N]) {
    QList<XfdfField> fields;
    fields.reserve(N);
    for (const FieldSource& f : table)
        fields.append({QString::fromLatin1(f.name), applyRule(f.rule, book.text(f.cell.row, f.cell.col))});
    return fields;
}

// Checks without creating anything, so a missing folder is reported by its path before the first
// write is tried.
Status needPdfFolder() {
    const QString folder = fixedPaths().pdfFolder;
    if (QFileInfo(folder).isDir()) return Status::ok();
    return Status::error(QStringLiteral("The PDF folder ") + QDir::toNativeSeparators(folder) +
                         QStringLiteral(" does not exist."));
}

QString cannotWrite(const QString& path, const Status& s) {
    return QStringLiteral("Could not write ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + s.message();
}

}  // namespace

QString st1xDataPath() { return fixedPaths().pdfFolder + '/' + QLatin1String(kST1XDataFile); }
QString st1xOrigDuePath() { return fixedPaths().pdfFolder + '/' + QLatin1String(kST1XOrigDueFile); }

// Works on the digits as text, so no floating-point rounding comes in. "(1,234.50)" is split into
// 1234 and "50", rounded up to 1235 and returned as "-1235".
QString amountValue(const QString& shown) {
    // Accepts plain digits or thousands grouped in threes, so "1234" and "1,234" match and "12,34"
    // does not. The last alternative lets a number start with its point, as in ".75".
    static const QRegularExpression number(
        QStringLiteral("^(-)?(\\()?((?:\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.\\d*)?|\\.\\d+)(\\))?$"));
    const QRegularExpressionMatch m = number.match(shown.trimmed());
    if (!m.hasMatch()) return QStringLiteral("0");
    const bool minus = m.capturedLength(1) > 0;
    const bool open = m.capturedLength(2) > 0;
    const bool close = m.capturedLength(4) > 0;
    // The pattern lets either parenthesis stand alone, so the pairing is checked here: "(12",
    // "12)" and "-(12)" all give "0".
    if (open != close || (minus && open)) return QStringLiteral("0");
    QString digits = m.captured(3);
    digits.remove(QLatin1Char(','));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    bool ok = true;
    // The whole part is empty for a text such as ".75", which toLongLong would reject. More digits
    // than 64 bits can hold clear ok and give "0".
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok) return QStringLiteral("0");
    // The first decimal alone decides: ".49" stays below a half and ".5" reaches it. The sign is
    // put on afterwards, so "-2.5" becomes 3 and then -3.
    if (!fraction.isEmpty() && fraction.at(0) >= QLatin1Char('5')) ++value;  // halves away from zero
    if (value != 0 && (minus || open)) value = -value;
    return QString::number(value);
}

// The point goes in front without a look at the text, so the cell has to show just the digits that
// follow it.
QString rateValue(const QString& shown) { return QLatin1Char('.') + shown; }

// A ">" and quotes stay as they are, since the value is written between tags and not inside an
// attribute. Text that is already escaped would be escaped again, so this must run once for a
// value.
QString nameValue(const QString& shown) {
    QString out;
    out.reserve(shown.size());
    for (const QChar c : shown) {
        if (c == QLatin1Char('&'))
            out += QStringLiteral("&#38;");
        else if (c == QLatin1Char('<'))
            out += QStringLiteral("&#60;");
        else
            out += c;
    }
    return out;
}

// With a width of 5, "ab" gets three blanks and "abcdefg" becomes "abcde". leftJustified pads but
// does not shorten here, so the cut has to come first.
QString fixedWidthValue(const QString& shown, int width) {
    QString cut = shown.left(width);
    // A character of two UTF-16 units is never cut in half (the file is UTF-8): the blank takes its place.
    if (cut.size() == width && cut.back().isHighSurrogate()) cut.chop(1);
    return cut.leftJustified(width, QLatin1Char(' '));
}

// Stops inside the opening fields tag, whose ">" the first field line supplies. The line breaks
// between fields thus fall inside tags, where XML ignores them, and add no text although white
// space is preserved. WriteST1XColumnB compares the start of the file with this line byte for
// byte, so after a change here column B refuses files begun before it.
QByteArray xfdfHeadLine() {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">"
                             "<f href=\"ST-1-X.pdf\"/><fields") +
           kLineEnd;
}

// The leading ">" closes the tag that the line before left open. The value goes in as it is, so it
// must have been escaped already.
QByteArray xfdfFieldLine(const XfdfField& field) {
    return QByteArrayLiteral("><field name=\"") + field.name.toUtf8() + QByteArrayLiteral("\"><value>") +
           field.value.toUtf8() + kOpenFieldEnd;
}

// Its leading ">" ends the last field, so it can only follow a field line. The end tag of the root
// element is what marks the file as complete for WriteST1XColumnB.
QByteArray xfdfClosingLine() {
    return QByteArrayLiteral("></fields><ids original=\"") + QByteArray(kST1XFormIdOriginal) +
           QByteArrayLiteral("\" modified=\"") + QByteArray(kST1XFormIdModified) +
           QByteArrayLiteral("\"/></xfdf>") + kLineEnd;
}

QList<XfdfField> columnAFields(const book::Workbook& book) { return readFields(book, kColumnA); }
QList<XfdfField> columnBFields(const book::Workbook& book) { return readFields(book, kColumnB); }

// From 100 to 130 gives "119" = 100, "121" = 30 and "1" = 30. From 100 to 70 gives "119" = 100 and
// "120" = 30. Equal amounts leave "119" alone.
QList<XfdfField> derivedFields(qint64 originalDue, qint64 correctedDue) {
    qint64 overpayment = 0;
    qint64 owed = 0;
    if (correctedDue >= originalDue)
        owed = correctedDue - originalDue;
    else
        overpayment = originalDue - correctedDue;
    const qint64 toPay = owed >= 1 ? owed : 0;
    QList<XfdfField> fields{{QStringLiteral("119"), QString::number(originalDue)}};
    if (overpayment != 0) fields.append({QStringLiteral("120"), QString::number(overpayment)});
    if (owed != 0) fields.append({QStringLiteral("121"), QString::number(owed)});
    if (toPay != 0) fields.append({QStringLiteral("1"), QString::number(toPay)});
    return fields;
}

Status WriteST1XColumnA(const book::Workbook& book) {
    const QList<XfdfField> fields = columnAFields(book);
    if (Status s = needPdfFolder(); !s) return s;
    QByteArray data = xfdfHeadLine();
    QString due;
    for (const XfdfField& f : fields) {
        data += xfdfFieldLine(f);
        // Taken from the field just written, so the due file holds the same amount as the data
        // file.
        if (f.name == QLatin1String("117")) due = f.value;
    }
    // Replaces whatever an earlier run left, finished or not. This is how a return is started over
    // once column B has closed the file.
    if (Status s = writeFileAtomic(st1xDataPath(), data); !s) return Status::error(cannotWrite(st1xDataPath(), s));
    if (Status s = writeFileAtomic(st1xOrigDuePath(), due.toLatin1() + kLineEnd); !s)
        return Status::error(cannotWrite(st1xOrigDuePath(), s));
    return Status::ok();
}

Status WriteST1XColumnB(const book::Workbook& book) {
    const QList<XfdfField> fields = columnBFields(book);
    const QString notStarted = QStringLiteral(
        "Save the original return (Column A) first: the ST-1-X data has no Column A part to complete.");

    QFile dueFile(st1xOrigDuePath());
    if (!dueFile.open(QIODevice::ReadOnly)) return Status::error(notStarted);
    // Drops the CR LF that column A wrote after the amount. An empty or non-numeric line then
    // fails the conversion and counts as not started.
    const QByteArray dueLine = dueFile.readLine().trimmed();
    dueFile.close();
    bool ok = false;
    const qint64 originalDue = dueLine.toInt(&ok);
    if (!ok) return Status::error(notStarted);

    QFile dataFile(st1xDataPath());
    if (!dataFile.open(QIODevice::ReadOnly)) return Status::error(notStarted);
    QByteArray data = dataFile.readAll();
    dataFile.close();
    if (!data.startsWith(xfdfHeadLine())) return Status::error(notStarted);
    // Tested before the open end, because a completed file fails that test too and would get the
    // message that column A is absent.
    if (data.contains("</xfdf>"))
        return Status::error(QStringLiteral(
            "The corrected return (Column B) has already been saved. To change either column, start the "
            "ST-1-X over with Save Original Return (Column A)."));
    // A file cut off inside a field is refused, since lines added to it would not form valid XML.
    if (!data.endsWith(kOpenFieldEnd)) return Status::error(notStarted);

    qint64 correctedDue = 0;
    for (const XfdfField& f : fields) {
        data += xfdfFieldLine(f);
        // Field 118 reads the same cell as column A's 117, BM40, this time from the corrected
        // return. Its text comes from amountValue, so it is a plain number and the conversion
        // needs no check.
        if (f.name == QLatin1String("118")) correctedDue = f.value.toLongLong();
    }
    for (const XfdfField& f : derivedFields(originalDue, correctedDue)) data += xfdfFieldLine(f);
    data += xfdfClosingLine();
    // The completed file is put together in memory and written as a whole; nothing on disk has
    // changed before this point.
    if (Status s = writeFileAtomic(st1xDataPath(), data); !s) return Status::error(cannotWrite(st1xDataPath(), s));
    return Status::ok();
}

}  // namespace vesk::amended
