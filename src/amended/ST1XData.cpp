// The ST-1-X XFDF data file: its lines, the value rules and the two column writers.
#include "amended/ST1XData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "book/Workbook.h"
#include "platform/Paths.h"

namespace vesk::amended {

namespace {

enum class Rule { Amount, Rate, Name, First4, Last4, Year, Month, Day, Unchanged, Fixed50 };

struct FieldSource {
    const char* name;
    const char* cell;
    Rule rule;
};

// Column A in the order the data file holds it.
constexpr FieldSource kColumnA[] = {
    {"8", "BF59", Rule::Name}, {"2", "BF6", Rule::First4}, {"3", "BF6", Rule::Last4},
    {"4mo", "BM200", Rule::Month}, {"4day", "BM200", Rule::Day}, {"4year", "BM200", Rule::Year},
    {"5mo", "BI205", Rule::Month}, {"5day", "BI205", Rule::Day}, {"5year", "BI205", Rule::Year},
    {"45", "BF12", Rule::Amount}, {"47", "BI15", Rule::Amount}, {"97", "BM20", Rule::Amount},
    {"49", "BI17", Rule::Amount}, {"51", "BI19", Rule::Amount}, {"101", "BM22", Rule::Amount},
    {"103", "BM24", Rule::Amount}, {"53", "BF24", Rule::Amount}, {"55", "BH24", Rule::Rate},
    {"56", "BC24", Rule::Amount}, {"105", "BM26", Rule::Amount}, {"58", "BF26", Rule::Amount},
    {"60", "BH26", Rule::Rate}, {"61", "BC26", Rule::Amount}, {"107", "BM28", Rule::Amount},
    {"109", "BM32", Rule::Amount}, {"63", "BF30", Rule::Amount}, {"65", "BI30", Rule::Amount},
    {"67", "BF32", Rule::Amount}, {"69", "BI32", Rule::Amount}, {"111", "BM34", Rule::Amount},
    {"113", "BM36", Rule::Amount}, {"115", "BM38", Rule::Amount}, {"71", "BF36", Rule::Amount},
    {"74", "BI36", Rule::Amount}, {"76", "BI38", Rule::Amount}, {"117", "BM40", Rule::Amount},
    {"78", "BI42", Rule::Amount}, {"80", "BI44", Rule::Amount}, {"82", "BK10", Rule::Amount},
    {"84", "BM10", Rule::Amount}, {"86", "BK12", Rule::Amount}, {"88", "BM12", Rule::Amount},
    {"90", "BK14", Rule::Amount}, {"93", "BM14", Rule::Amount}, {"95", "BM16", Rule::Amount},
    {"99", "BM21", Rule::Amount},
    {"1a", "BF6", Rule::First4}, {"1b", "BF6", Rule::Last4},
    {"mo", "BM200", Rule::Month}, {"day", "BM200", Rule::Day}, {"year", "BM200", Rule::Year},
    {"mo1", "BI205", Rule::Month}, {"day1", "BI205", Rule::Day}, {"year1", "BI205", Rule::Year},
    {"scha1", "BL77", Rule::Amount}, {"scha2", "BL78", Rule::Amount}, {"scha3", "BL79", Rule::Amount},
    {"scha4", "BL80", Rule::Amount}, {"scha5", "BL81", Rule::Amount}, {"scha6", "BL82", Rule::Amount},
    {"scha7", "BL83", Rule::Amount}, {"scha8", "BL84", Rule::Amount}, {"scha9", "BL85", Rule::Amount},
    {"scha10", "BL87", Rule::Amount}, {"scha11", "BL88", Rule::Amount}, {"scha12", "BL90", Rule::Amount},
    {"scha13", "BL91", Rule::Amount}, {"scha14", "BL92", Rule::Amount}, {"scha15", "BL93", Rule::Amount},
    {"scha16", "BL94", Rule::Amount}, {"schaline15ident", "BG95", Rule::Unchanged},
    {"scha16-5", "BL95", Rule::Amount}, {"schaline16ident", "BF97", Rule::Fixed50},
    {"scha17", "BL97", Rule::Amount}, {"scha18", "BL98", Rule::Amount}, {"scha19", "BI101", Rule::Amount},
    {"scha20", "BL101", Rule::Amount}, {"scha21", "BI102", Rule::Amount}, {"scha22", "BL102", Rule::Amount},
    {"scha23", "BI103", Rule::Amount}, {"scha24", "BL103", Rule::Amount}, {"scha25", "BI104", Rule::Amount},
    {"scha26", "BL104", Rule::Amount}, {"scha27", "BI105", Rule::Amount}, {"scha28", "BL105", Rule::Amount},
    {"scha29", "BI107", Rule::Amount}, {"scha30", "BL107", Rule::Amount}, {"scha31", "BI108", Rule::Amount},
    {"scha32", "BL108", Rule::Amount}, {"scha33", "BI109", Rule::Amount}, {"scha34", "BL109", Rule::Amount},
    {"scha35", "BI110", Rule::Amount}, {"scha36", "BL110", Rule::Amount}, {"scha37", "BI111", Rule::Amount},
    {"scha38", "BL111", Rule::Amount}, {"scha39", "BL112", Rule::Amount}, {"scha40", "BL113", Rule::Amount},
    {"scha41", "BL115", Rule::Amount},
    {"1c", "BF6", Rule::First4}, {"1d", "BF6", Rule::Last4},
    {"mo2", "BM200", Rule::Month}, {"day2", "BM200", Rule::Day}, {"year2", "BM200", Rule::Year},
    {"mo3", "BI205", Rule::Month}, {"day3", "BI205", Rule::Day}, {"year3", "BI205", Rule::Year},
    {"schbl", "BL119", Rule::Amount}, {"schbl1", "BI121", Rule::Amount}, {"schbline2rate", "BJ121", Rule::Rate},
    {"schbl2", "BL121", Rule::Amount}, {"schbl5", "BL123", Rule::Amount}, {"schbl6", "BI125", Rule::Amount},
    {"schbline5rate", "BJ125", Rule::Rate}, {"schbl7", "BL125", Rule::Amount}, {"schbl10", "BL127", Rule::Amount},
    {"schblhh", "BL129", Rule::Amount}, {"schbl11", "BL130", Rule::Amount}, {"schbljj", "BL131", Rule::Amount},
};
static_assert(std::size(kColumnA) == 118);

// Column B: amounts only.
constexpr FieldSource kColumnB[] = {
    {"46", "BF12", Rule::Amount}, {"48", "BI15", Rule::Amount}, {"98", "BM20", Rule::Amount},
    {"50", "BI17", Rule::Amount}, {"52", "BI19", Rule::Amount}, {"102", "BM22", Rule::Amount},
    {"104", "BM24", Rule::Amount}, {"54", "BF24", Rule::Amount}, {"57", "BC24", Rule::Amount},
    {"106", "BM26", Rule::Amount}, {"59", "BF26", Rule::Amount}, {"62", "BC26", Rule::Amount},
    {"108", "BM28", Rule::Amount}, {"110", "BM32", Rule::Amount}, {"64", "BF30", Rule::Amount},
    {"66", "BI30", Rule::Amount}, {"68", "BF32", Rule::Amount}, {"70", "BI32", Rule::Amount},
    {"112", "BM34", Rule::Amount}, {"114", "BM36", Rule::Amount}, {"116", "BM38", Rule::Amount},
    {"72", "BF36", Rule::Amount}, {"75", "BI36", Rule::Amount}, {"77", "BI38", Rule::Amount},
    {"118", "BM40", Rule::Amount}, {"79", "BI42", Rule::Amount}, {"81", "BI44", Rule::Amount},
    {"83", "BK10", Rule::Amount}, {"85", "BM10", Rule::Amount}, {"87", "BK12", Rule::Amount},
    {"89", "BM12", Rule::Amount}, {"91", "BK14", Rule::Amount}, {"94", "BM14", Rule::Amount},
    {"96", "BM16", Rule::Amount}, {"100", "BM21", Rule::Amount},
    {"scha1a", "BL77", Rule::Amount}, {"scha2a", "BL78", Rule::Amount}, {"scha3a", "BL79", Rule::Amount},
    {"scha4a", "BL80", Rule::Amount}, {"scha5a", "BL81", Rule::Amount}, {"scha6a", "BL82", Rule::Amount},
    {"scha7a", "BL83", Rule::Amount}, {"scha8a", "BL84", Rule::Amount}, {"scha9a", "BL85", Rule::Amount},
    {"scha10a", "BL87", Rule::Amount}, {"scha11a", "BL88", Rule::Amount}, {"scha12a", "BL90", Rule::Amount},
    {"scha13a", "BL91", Rule::Amount}, {"scha14a", "BL92", Rule::Amount}, {"scha15a", "BL93", Rule::Amount},
    {"scha16a", "BL94", Rule::Amount}, {"scha16-5a", "BL95", Rule::Amount}, {"scha17a", "BL97", Rule::Amount},
    {"scha18a", "BL98", Rule::Amount}, {"scha19a", "BI101", Rule::Amount}, {"scha20a", "BL101", Rule::Amount},
    {"scha21a", "BI102", Rule::Amount}, {"scha22a", "BL102", Rule::Amount}, {"scha23a", "BI103", Rule::Amount},
    {"scha24a", "BL103", Rule::Amount}, {"scha25a", "BI104", Rule::Amount}, {"scha26a", "BL104", Rule::Amount},
    {"scha27a", "BI105", Rule::Amount}, {"scha28a", "BL105", Rule::Amount}, {"scha29a", "BI107", Rule::Amount},
    {"scha30a", "BL107", Rule::Amount}, {"scha31a", "BI108", Rule::Amount}, {"scha32a", "BL108", Rule::Amount},
    {"scha33a", "BI109", Rule::Amount}, {"scha34a", "BL109", Rule::Amount}, {"scha35a", "BI110", Rule::Amount},
    {"scha36a", "BL110", Rule::Amount}, {"scha37a", "BI111", Rule::Amount}, {"scha38a", "BL111", Rule::Amount},
    {"scha39a", "BL112", Rule::Amount}, {"scha40a", "BL113", Rule::Amount}, {"scha41a", "BL115", Rule::Amount},
    {"scha41aa", "BL119", Rule::Amount}, {"scha41as", "BI121", Rule::Amount}, {"scha41ad", "BL121", Rule::Amount},
    {"scha41ah", "BL123", Rule::Amount}, {"scha41aj", "BI125", Rule::Amount}, {"scha41ak", "BL125", Rule::Amount},
    {"scha41ao", "BL127", Rule::Amount}, {"scha41ai", "BL129", Rule::Amount}, {"scha41au", "BL130", Rule::Amount},
    {"scha41ay", "BL131", Rule::Amount},
};
static_assert(std::size(kColumnB) == 87);

constexpr int kIdentWidth = 50;
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");
const QByteArray kOpenFieldEnd = QByteArrayLiteral("</value></field\r\n");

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
    case Rule::Fixed50: return nameValue(fixedWidthValue(t, kIdentWidth));
    }
    return t;
}

template <std::size_t N>
QList<XfdfField> readFields(const book::Workbook& book, const FieldSource (&table)[N]) {
    QList<XfdfField> fields;
    fields.reserve(N);
    for (const FieldSource& f : table)
        fields.append({QString::fromLatin1(f.name), applyRule(f.rule, book.text(QString::fromLatin1(f.cell)))});
    return fields;
}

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

QString amountValue(const QString& shown) {
    static const QRegularExpression number(
        QStringLiteral("^(-)?(\\()?((?:\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.\\d*)?|\\.\\d+)(\\))?$"));
    const QRegularExpressionMatch m = number.match(shown.trimmed());
    if (!m.hasMatch()) return QStringLiteral("0");
    const bool minus = m.capturedLength(1) > 0;
    const bool open = m.capturedLength(2) > 0;
    const bool close = m.capturedLength(4) > 0;
    if (open != close || (minus && open)) return QStringLiteral("0");
    QString digits = m.captured(3);
    digits.remove(QLatin1Char(','));
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString fraction = point < 0 ? QString() : digits.mid(point + 1);
    bool ok = true;
    qint64 value = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok) return QStringLiteral("0");
    if (!fraction.isEmpty() && fraction.at(0) >= QLatin1Char('5')) ++value;  // halves away from zero
    if (value != 0 && (minus || open)) value = -value;
    return QString::number(value);
}

QString rateValue(const QString& shown) { return QLatin1Char('.') + shown; }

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

QString fixedWidthValue(const QString& shown, int width) {
    return shown.left(width).leftJustified(width, QLatin1Char(' '));
}

QByteArray xfdfHeadLine() {
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<xfdf xmlns=\"http://ns.adobe.com/xfdf/\" xml:space=\"preserve\">"
                             "<f href=\"ST-1-X.pdf\"/><fields") +
           kLineEnd;
}

QByteArray xfdfFieldLine(const XfdfField& field) {
    return QByteArrayLiteral("><field name=\"") + field.name.toUtf8() + QByteArrayLiteral("\"><value>") +
           field.value.toUtf8() + kOpenFieldEnd;
}

QByteArray xfdfClosingLine() {
    return QByteArrayLiteral("></fields><ids original=\"") + QByteArray(kST1XFormIdOriginal) +
           QByteArrayLiteral("\" modified=\"") + QByteArray(kST1XFormIdModified) +
           QByteArrayLiteral("\"/></xfdf>") + kLineEnd;
}

QList<XfdfField> columnAFields(const book::Workbook& book) { return readFields(book, kColumnA); }
QList<XfdfField> columnBFields(const book::Workbook& book) { return readFields(book, kColumnB); }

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
        if (f.name == QLatin1String("117")) due = f.value;
    }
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
    if (data.contains("</xfdf>"))
        return Status::error(QStringLiteral(
            "The corrected return (Column B) has already been saved. To change either column, start the "
            "ST-1-X over with Save Original Return (Column A)."));
    if (!data.endsWith(kOpenFieldEnd)) return Status::error(notStarted);

    qint64 correctedDue = 0;
    for (const XfdfField& f : fields) {
        data += xfdfFieldLine(f);
        if (f.name == QLatin1String("118")) correctedDue = f.value.toLongLong();
    }
    for (const XfdfField& f : derivedFields(originalDue, correctedDue)) data += xfdfFieldLine(f);
    data += xfdfClosingLine();
    if (Status s = writeFileAtomic(st1xDataPath(), data); !s) return Status::error(cannotWrite(st1xDataPath(), s));
    return Status::ok();
}

}  // namespace vesk::amended
