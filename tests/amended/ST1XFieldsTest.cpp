// The ST-1-X data file read as XML against the form's field list written out here by hand: which
// field carries which cell of the return's ST-1 image and by which rule, in which order, and what
// the golden files hold for the return they were written from.
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <utility>

#include "amended/ST1XData.h"
#include "book/Workbook.h"
#include "platform/Paths.h"
#include "support/StagedFiles.h"
#include "support/TestFolder.h"

using namespace vesk;
using namespace vesk::amended;

namespace {

// How a cell's text becomes a field's value. First4 and Last4 take the two halves of a text such
// as 1234-5678, Year, Month and Day the parts of one such as 20210701, and Width50 pads with
// blanks to 50 characters.
enum Rule { Amount, Rate, Name, First4, Last4, Year, Month, Day, Text, Width50 };

// One line of the expected document. The cell is written in A1 style, and one cell may feed
// several fields, as BF6 does for 2, 3, 1a and 1b.
struct Field {
    const char* name;
    const char* cell;
    Rule rule;
};

// Column A, in the order the data file holds it.
const Field kColumnA[] = {
    {"8", "BF59", Name}, {"2", "BF6", First4}, {"3", "BF6", Last4},
    {"4mo", "BM200", Month}, {"4day", "BM200", Day}, {"4year", "BM200", Year},
    {"5mo", "BI205", Month}, {"5day", "BI205", Day}, {"5year", "BI205", Year},
    {"45", "BF12", Amount}, {"47", "BI15", Amount}, {"97", "BM20", Amount}, {"49", "BI17", Amount},
    {"51", "BI19", Amount}, {"101", "BM22", Amount}, {"103", "BM24", Amount}, {"53", "BF24", Amount},
    {"55", "BH24", Rate}, {"56", "BC24", Amount}, {"105", "BM26", Amount}, {"58", "BF26", Amount},
    {"60", "BH26", Rate}, {"61", "BC26", Amount}, {"107", "BM28", Amount}, {"109", "BM32", Amount},
    {"63", "BF30", Amount}, {"65", "BI30", Amount}, {"67", "BF32", Amount}, {"69", "BI32", Amount},
    {"111", "BM34", Amount}, {"113", "BM36", Amount}, {"115", "BM38", Amount}, {"71", "BF36", Amount},
    {"74", "BI36", Amount}, {"76", "BI38", Amount}, {"117", "BM40", Amount}, {"78", "BI42", Amount},
    {"80", "BI44", Amount}, {"82", "BK10", Amount}, {"84", "BM10", Amount}, {"86", "BK12", Amount},
    {"88", "BM12", Amount}, {"90", "BK14", Amount}, {"93", "BM14", Amount}, {"95", "BM16", Amount},
    {"99", "BM21", Amount},
    {"1a", "BF6", First4}, {"1b", "BF6", Last4},
    {"mo", "BM200", Month}, {"day", "BM200", Day}, {"year", "BM200", Year},
    {"mo1", "BI205", Month}, {"day1", "BI205", Day}, {"year1", "BI205", Year},
    {"scha1", "BL77", Amount}, {"scha2", "BL78", Amount}, {"scha3", "BL79", Amount}, {"scha4", "BL80", Amount},
    {"scha5", "BL81", Amount}, {"scha6", "BL82", Amount}, {"scha7", "BL83", Amount}, {"scha8", "BL84", Amount},
    {"scha9", "BL85", Amount}, {"scha10", "BL87", Amount}, {"scha11", "BL88", Amount}, {"scha12", "BL90", Amount},
    {"scha13", "BL91", Amount}, {"scha14", "BL92", Amount}, {"scha15", "BL93", Amount}, {"scha16", "BL94", Amount},
    {"schaline15ident", "BG95", Text}, {"scha16-5", "BL95", Amount}, {"schaline16ident", "BF97", Width50},
    {"scha17", "BL97", Amount}, {"scha18", "BL98", Amount},
    {"scha19", "BI101", Amount}, {"scha20", "BL101", Amount}, {"scha21", "BI102", Amount}, {"scha22", "BL102", Amount},
    {"scha23", "BI103", Amount}, {"scha24", "BL103", Amount}, {"scha25", "BI104", Amount}, {"scha26", "BL104", Amount},
    {"scha27", "BI105", Amount}, {"scha28", "BL105", Amount}, {"scha29", "BI107", Amount}, {"scha30", "BL107", Amount},
    {"scha31", "BI108", Amount}, {"scha32", "BL108", Amount}, {"scha33", "BI109", Amount}, {"scha34", "BL109", Amount},
    {"scha35", "BI110", Amount}, {"scha36", "BL110", Amount}, {"scha37", "BI111", Amount}, {"scha38", "BL111", Amount},
    {"scha39", "BL112", Amount}, {"scha40", "BL113", Amount}, {"scha41", "BL115", Amount},
    {"1c", "BF6", First4}, {"1d", "BF6", Last4},
    {"mo2", "BM200", Month}, {"day2", "BM200", Day}, {"year2", "BM200", Year},
    {"mo3", "BI205", Month}, {"day3", "BI205", Day}, {"year3", "BI205", Year},
    {"schbl", "BL119", Amount}, {"schbl1", "BI121", Amount}, {"schbline2rate", "BJ121", Rate},
    {"schbl2", "BL121", Amount}, {"schbl5", "BL123", Amount}, {"schbl6", "BI125", Amount},
    {"schbline5rate", "BJ125", Rate}, {"schbl7", "BL125", Amount}, {"schbl10", "BL127", Amount},
    {"schblhh", "BL129", Amount}, {"schbl11", "BL130", Amount}, {"schbljj", "BL131", Amount},
};

// Column B: the corrected amounts only.
const Field kColumnB[] = {
    {"46", "BF12", Amount}, {"48", "BI15", Amount}, {"98", "BM20", Amount}, {"50", "BI17", Amount},
    {"52", "BI19", Amount}, {"102", "BM22", Amount}, {"104", "BM24", Amount}, {"54", "BF24", Amount},
    {"57", "BC24", Amount}, {"106", "BM26", Amount}, {"59", "BF26", Amount}, {"62", "BC26", Amount},
    {"108", "BM28", Amount}, {"110", "BM32", Amount}, {"64", "BF30", Amount}, {"66", "BI30", Amount},
    {"68", "BF32", Amount}, {"70", "BI32", Amount}, {"112", "BM34", Amount}, {"114", "BM36", Amount},
    {"116", "BM38", Amount}, {"72", "BF36", Amount}, {"75", "BI36", Amount}, {"77", "BI38", Amount},
    {"118", "BM40", Amount}, {"79", "BI42", Amount}, {"81", "BI44", Amount}, {"83", "BK10", Amount},
    {"85", "BM10", Amount}, {"87", "BK12", Amount}, {"89", "BM12", Amount}, {"91", "BK14", Amount},
    {"94", "BM14", Amount}, {"96", "BM16", Amount}, {"100", "BM21", Amount},
    {"scha1a", "BL77", Amount}, {"scha2a", "BL78", Amount}, {"scha3a", "BL79", Amount}, {"scha4a", "BL80", Amount},
    {"scha5a", "BL81", Amount}, {"scha6a", "BL82", Amount}, {"scha7a", "BL83", Amount}, {"scha8a", "BL84", Amount},
    {"scha9a", "BL85", Amount}, {"scha10a", "BL87", Amount}, {"scha11a", "BL88", Amount}, {"scha12a", "BL90", Amount},
    {"scha13a", "BL91", Amount}, {"scha14a", "BL92", Amount}, {"scha15a", "BL93", Amount}, {"scha16a", "BL94", Amount},
    {"scha16-5a", "BL95", Amount}, {"scha17a", "BL97", Amount}, {"scha18a", "BL98", Amount},
    {"scha19a", "BI101", Amount}, {"scha20a", "BL101", Amount}, {"scha21a", "BI102", Amount},
    {"scha22a", "BL102", Amount}, {"scha23a", "BI103", Amount}, {"scha24a", "BL103", Amount},
    {"scha25a", "BI104", Amount}, {"scha26a", "BL104", Amount}, {"scha27a", "BI105", Amount},
    {"scha28a", "BL105", Amount}, {"scha29a", "BI107", Amount}, {"scha30a", "BL107", Amount},
    {"scha31a", "BI108", Amount}, {"scha32a", "BL108", Amount}, {"scha33a", "BI109", Amount},
    {"scha34a", "BL109", Amount}, {"scha35a", "BI110", Amount}, {"scha36a", "BL110", Amount},
    {"scha37a", "BI111", Amount}, {"scha38a", "BL111", Amount}, {"scha39a", "BL112", Amount},
    {"scha40a", "BL113", Amount}, {"scha41a", "BL115", Amount},
    {"scha41aa", "BL119", Amount}, {"scha41as", "BI121", Amount}, {"scha41ad", "BL121", Amount},
    {"scha41ah", "BL123", Amount}, {"scha41aj", "BI125", Amount}, {"scha41ak", "BL125", Amount},
    {"scha41ao", "BL127", Amount}, {"scha41ai", "BL129", Amount}, {"scha41au", "BL130", Amount},
    {"scha41ay", "BL131", Amount},
};

// Turns an A1 reference into row and column, in the order setText takes them. The letters are read
// as a number in base 26 with A = 1: BF59 gives 2 * 26 + 6 = 58 and then row 59. Column letters
// must be capitals.
std::pair<int, int> rowCol(const char* a1) {
    int col = 0, i = 0;
    for (; a1[i] >= 'A' && a1[i] <= 'Z'; ++i) col = col * 26 + (a1[i] - 'A' + 1);
    return {QByteArray(a1 + i).toInt(), col};
}

using Entry = std::pair<QString, QString>;
using Fields = QList<Entry>;

// What the reader found. The fields are a list and not a map, so that their order and any repeated
// name remain visible to the comparison; error is empty when the bytes were well-formed XML.
struct Document {
    QString error;
    QString ns, form, original, modified;
    Fields fields;
};

// Reads a complete data file with an XML reader: the namespace of the root, the form it names,
// the fields in order with their values as text, and the file identifier.
Document readDocument(const QByteArray& bytes) {
    Document d;
    QXmlStreamReader xml(bytes);
    QString name;
    // The reader also counts as being at its end after a parse error, so malformed bytes stop the
    // loop and the reason is picked up below it.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView element = xml.name();
        if (element == u"xfdf") d.ns = xml.namespaceUri().toString();
        if (element == u"f") d.form = xml.attributes().value("href").toString();
        // The name is kept until the value element inside this field is reached, where the two are
        // joined into one entry.
        if (element == u"field") name = xml.attributes().value("name").toString();
        // Reading the element's text resolves character references, so &#38; comes back as a plain
        // ampersand and the expected values can be written unescaped.
        if (element == u"value") d.fields.append(Entry{name, xml.readElementText()});
        if (element == u"ids") {
            d.original = xml.attributes().value("original").toString();
            d.modified = xml.attributes().value("modified").toString();
        }
    }
    if (xml.hasError()) d.error = xml.errorString();
    return d;
}

// Compares names, values and order together. The sizes are asserted first because the loop indexes
// both lists by the expected length; a failed assertion leaves this helper only, not the test that
// called it.
void expectFields(const Fields& actual, const Fields& want) {
    ASSERT_EQ(actual.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        // Name and value are joined so that a failure prints the whole field, and the position is
        // counted from 1 as in the tables.
        EXPECT_EQ((actual[i].first + '=' + actual[i].second).toStdString(),
                  (want[i].first + '=' + want[i].second).toStdString())
            << "field " << i + 1;
    }
}

// The file identifier of the shipped form, read from its trailer.
std::pair<QString, QString> shippedFormId() {
    // The PDF holds binary data as well. Latin-1 gives each byte one character, so the pattern can
    // search the file without a decoding error.
    const QByteArray form = test::readFile(QStringLiteral(VESK_SOURCE_DIR "/data/ship/ST-1-X.pdf"));
    // Both parts must be 32 capital hexadecimal digits in angle brackets with one blank between
    // them. Without a match both captures are empty.
    const QRegularExpressionMatch id =
        QRegularExpression("/ID \\[<([0-9A-F]{32})> <([0-9A-F]{32})>\\]").match(QString::fromLatin1(form));
    return {id.captured(1), id.captured(2)};
}

// Has the same folder and workbook for each test as the fixture of the other ST-1-X tests, and
// adds a way to fill cells by their A1 names, so that the tables above can drive the input as
// well.
class ST1XFieldsTest : public ::testing::Test {
protected:
    test::TestFolder folder;
    book::Workbook book;
    void SetUp() override { QDir().mkpath(fixedPaths().pdfFolder); }
    void put(const char* a1, const QString& text) {
        const auto [row, col] = rowCol(a1);
        book.setText(row, col, text);
    }
};

// The amount a cell shows in the test below: its row and column make it one of its own, and the
// corrected return adds 500,000 to every amount.
qint64 amountOf(const char* a1, bool corrected) {
    // BM40 gives 40 * 1000 + 65 = 40065, and 540065 once corrected. The columns used stay far
    // below 1000, so no two cells share an amount and a field wired to the wrong cell shows up as
    // a wrong value.
    const auto [row, col] = rowCol(a1);
    return row * 1000 + col + (corrected ? 500000 : 0);
}

}  // namespace

// Fills each cell the tables name with a value of its own, writes both columns, and checks the
// file twice: first as raw lines, then as parsed XML against the tables. The raw check covers the
// escapes and the open tags, which the XML reader hides.
TEST_F(ST1XFieldsTest, EveryFieldCarriesItsCellByItsRule) {
    // The identification texts and the rates, each of its own.
    put("BF59", "Smith & Sons <Deli>");
    put("BF6", "1234-5678");
    put("BM200", "20210701");
    put("BI205", "20210930");
    // The four rates differ from one another, so two rate fields that were swapped would not pass.
    put("BH24", "1025");
    put("BH26", "0225");
    put("BJ121", "0707");
    put("BJ125", "0307");
    put("BG95", "Repairs of customer appliances");
    put("BF97", "Sales to the federal government");
    // The keys are a cell and the part of it that is wanted, such as BF6:first; a cell that feeds
    // its fields by a single rule without parts stands under its bare name.
    const QMap<QString, QString> byHand = {
        {"BF59:8", "Smith & Sons <Deli>"},
        {"BF6:first", "1234"}, {"BF6:last", "5678"},
        {"BM200:year", "2021"}, {"BM200:month", "07"}, {"BM200:day", "01"},
        {"BI205:year", "2021"}, {"BI205:month", "09"}, {"BI205:day", "30"},
        {"BH24", ".1025"}, {"BH26", ".0225"}, {"BJ121", ".0707"}, {"BJ125", ".0307"},
        {"BG95", "Repairs of customer appliances"},
        {"BF97", "Sales to the federal government                   "},  // padded to 50
    };
    // Gives the value a table line should have. Only amounts depend on the corrected flag; the
    // other rules look up texts that stay the same for both columns.
    const auto expected = [&](const Field& f, bool corrected) -> QString {
        switch (f.rule) {
        case Amount: return QString::number(amountOf(f.cell, corrected));
        case First4: return byHand.value(QString(f.cell) + ":first");
        case Last4: return byHand.value(QString(f.cell) + ":last");
        case Year: return byHand.value(QString(f.cell) + ":year");
        case Month: return byHand.value(QString(f.cell) + ":month");
        case Day: return byHand.value(QString(f.cell) + ":day");
        case Name: return byHand.value(QString(f.cell) + ":8");
        case Rate: case Text: case Width50: return byHand.value(f.cell);
        }
        // Each rule returns inside the switch; this return serves a value outside the enumeration.
        return QString();
    };
    // Amounts as the image shows them: blanks before, cents after (.40 rounds down, .60 up).
    const auto showAmounts = [&](const Field* table, int count, bool corrected) {
        for (int i = 0; i < count; ++i) {
            // Texts, dates and rates were put in above and must not be overwritten with amounts.
            if (table[i].rule != Amount) continue;
            const qint64 v = amountOf(table[i].cell, corrected);
            // Both forms end in .40, so the value read back is v itself. BI15 is shown as 15061.40
            // behind two blanks when first filed, and as 515061.40 set to the right in 13 places
            // when corrected.
            put(table[i].cell, corrected ? QString("%1.40").arg(v).rightJustified(13) : QString("  %1.40").arg(v));
        }
    };
    showAmounts(kColumnA, std::size(kColumnA), false);
    ASSERT_TRUE(WriteST1XColumnA(book));
    // Column A is kept as bytes before column B runs, to prove afterwards that column B only
    // appended.
    const QByteArray columnA = test::readFile(st1xDataPath());
    // BM40 was shown as 40065.40, so the due file must hold 40065.
    EXPECT_EQ(test::readFile(st1xOrigDuePath()), QByteArray::number(amountOf("BM40", false)) + "\r\n");

    // The corrected amounts go into the same workbook cells. The first due therefore survives only
    // in the due file, from which column B has to take it.
    showAmounts(kColumnB, std::size(kColumnB), true);
    ASSERT_TRUE(WriteST1XColumnB(book));
    const QByteArray data = test::readFile(st1xDataPath());
    ASSERT_TRUE(data.startsWith(columnA));

    // Line by line: the head, then one field a line, each line closing the tag the line before left open.
    const QList<QByteArray> lines = data.split('\n');
    // The 2 stands for the head line and the closing line. The final 1 is the empty piece that
    // splitting leaves after the last line feed, so 211 pieces mean 210 lines.
    ASSERT_EQ(lines.size(), 118 + 87 + 3 + 2 + 1);  // head, fields, derived, closing line, nothing after
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?><xfdf xmlns=\"http://ns.adobe.com/xfdf/\" "
                        "xml:space=\"preserve\"><f href=\"ST-1-X.pdf\"/><fields\r");
    // The ampersand and the opening bracket are written as character references, while the closing
    // bracket stays as it is, which XML allows in text.
    EXPECT_EQ(lines[1], "><field name=\"8\"><value>Smith &#38; Sons &#60;Deli></value></field\r");
    // Starts after the head and stops before the last two pieces, the closing line and the empty
    // rest, so that field lines alone are tested, the derived ones included.
    for (int i = 1; i < lines.size() - 2; ++i) {
        // The split removes the line feed only, so the carriage return is still part of each line.
        EXPECT_TRUE(lines[i].startsWith("><field name=\"") && lines[i].endsWith("</value></field\r")) << i;
    }
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("></fields><ids original=\""));
    EXPECT_EQ(lines.last(), "");

    const Document doc = readDocument(data);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    EXPECT_EQ(doc.ns, "http://ns.adobe.com/xfdf/");
    EXPECT_EQ(doc.form, "ST-1-X.pdf");
    // The expected order is that of the file: column A, column B, then the derived fields.
    Fields want;
    for (const Field& f : kColumnA) want.append(Entry{f.name, expected(f, false)});
    for (const Field& f : kColumnB) want.append(Entry{f.name, expected(f, true)});
    // The payment due rose by 500,000: still owed and to pay, no overpayment.
    const QString due = QString::number(amountOf("BM40", false));
    // The first due is 40065 and the corrected one 540065. Their difference goes to 121 and 1, and
    // 120 must be absent, which the comparison of sizes and order also proves.
    want.append(Entry{"119", due});
    want.append(Entry{"121", "500000"});
    want.append(Entry{"1", "500000"});
    expectFields(doc.fields, want);

    // The identifier is the shipped form's own.
    const auto [original, modified] = shippedFormId();
    // Guards the two comparisons below: had the pattern found nothing, an empty identifier in the
    // data file would match an empty one here.
    ASSERT_EQ(original.size(), 32);
    EXPECT_EQ(doc.original, original);
    EXPECT_EQ(doc.modified, modified);
}

// The golden files were written from the return of ST1XDataTests.cpp: the cells it fills and what
// the rules make of them, by hand; every other amount is 0 and the empty rate cell gives ".".
TEST(ST1XGolden, HoldWhatTheRulesMakeOfTheirReturn) {
    // Only fields whose cells were filled, or whose rule gives something other than 0, are listed.
    // The identification number and dates recur under many field names and are filled in by rule
    // further down.
    const QMap<QString, QString> columnA = {
        {"8", "Smith & Sons Café"}, {"2", "1234"}, {"3", "5678"},
        {"4mo", "01"}, {"4day", "01"}, {"4year", "2021"}, {"5mo", "03"}, {"5day", "31"}, {"5year", "2021"},
        {"47", "125000"},   // BI15 "  125,000.00"
        {"49", "0"},        // BI17 "     -0-"
        {"51", "125001"},   // BI19 "125,000.50": a half goes away from zero
        {"53", "-1234"},    // BF24 "(1,234.49)"
        {"55", ".0625"}, {"60", "."},
        {"56", "7813"},     // BC24 "7,812.50"
        {"117", "7500"},    // BM40 "  7,500.00"
        {"scha1", "1000"},  // BL77 "1,000"
        {"schaline15ident", "Repairs <labor> & parts"},
        {"schaline16ident", "Sales to the federal government                   "},
        {"schbline2rate", ".0500"}, {"schbline5rate", "."},
    };
    // Builds column A's expected list in table order. It is used twice, for the golden file of
    // column A and as the first part of the complete one.
    const auto columnAWanted = [&] {
        Fields want;
        for (const Field& f : kColumnA) {
            // An amount that is not listed is 0. For the other rules the default is an empty text,
            // which the lines below replace for the number and the dates.
            QString v = columnA.value(f.name, f.rule == Amount ? "0" : QString());
            // These constants can stand for the rule alone because each First4 and Last4 line of
            // the table reads the same cell, BF6.
            if (f.rule == First4) v = "1234";
            if (f.rule == Last4) v = "5678";
            if (f.rule == Year) v = "2021";
            // Month and day differ between the two date cells, 20210101 and 20210331, so the cell
            // decides; the year is the same for both.
            if (f.rule == Month) v = QString(f.cell) == "BM200" ? "01" : "03";
            if (f.rule == Day) v = QString(f.cell) == "BM200" ? "01" : "31";
            want.append(Entry{f.name, v});
        }
        return want;
    };

    // Column A alone is an open document: its fields read line by line.
    const QByteArray open = test::sourceFile("tests/amended/golden/ST1Xdata_columnA.xfdf");
    // The appended text closes the last field tag and the elements still open, which makes column
    // A readable as XML. It carries no ids element, so the identifier is not checked here.
    const Document closed = readDocument(open + "></fields></xfdf>\r\n");
    ASSERT_TRUE(closed.error.isEmpty()) << closed.error.toStdString();
    EXPECT_EQ(open.count("\r\n"), 119);
    // The raw bytes are checked too: the accented letter is stored as two UTF-8 bytes and not as a
    // character reference, a difference that parsing would hide.
    EXPECT_TRUE(open.contains("\r\n><field name=\"8\"><value>Smith &#38; Sons Caf\xC3\xA9</value></field\r\n"));
    expectFields(closed.fields, columnAWanted());
    EXPECT_EQ(test::sourceFile("tests/amended/golden/ST1XOrigDue.txt"), "7500\r\n");

    // The corrected return: total receipts 126,000 and payment due 7,537, the rest as first filed.
    const QByteArray full = test::sourceFile("tests/amended/golden/ST1Xdata_full.xfdf");
    // The complete golden file must begin with the column A file byte for byte, as the writer
    // appends to it.
    ASSERT_TRUE(full.startsWith(open));
    const Document doc = readDocument(full);
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    Fields want = columnAWanted();
    // Fields of column B that are not 0. Two follow the correction, 48 and 118; the other four
    // repeat the amounts first filed, rounded in the same way, so 125,000.50 is again 125001.
    const QMap<QString, QString> columnB = {{"48", "126000"}, {"52", "125001"}, {"54", "-1234"}, {"57", "7813"},
                                            {"118", "7537"}, {"scha1a", "1000"}};
    // Column B's table holds amounts only, so 0 is the right default for each line that is not
    // listed.
    for (const Field& f : kColumnB) want.append(Entry{f.name, columnB.value(f.name, "0")});
    want.append(Entry{"119", "7500"});
    // 7537 - 7500 = 37, a rise, so 121 and 1 are present and 120 is not.
    want.append(Entry{"121", "37"});
    want.append(Entry{"1", "37"});
    expectFields(doc.fields, want);
    EXPECT_EQ(full.count("\r\n"), 210);
    EXPECT_EQ(doc.ns, "http://ns.adobe.com/xfdf/");
    EXPECT_EQ(doc.form, "ST-1-X.pdf");
    EXPECT_EQ(std::pair(doc.original, doc.modified), shippedFormId());
}

// The due file holds the payment due as first filed, the one line that column B reads back.
TEST_F(ST1XFieldsTest, TheDueFileHoldsThePaymentDueAsAWholeNumber) {
    // The text shown and the line expected. Blank cells and -0- both give 0, so the file holds a
    // number even for an empty return, and the negative half goes away from zero to -1235.
    const std::pair<const char*, const char*> cases[] = {
        {"   -0-", "0"}, {"", "0"}, {"             ", "0"}, {"    11,190.00", "11190"}, {"(1,234.50)", "-1235"},
    };
    for (const auto& [shown, due] : cases) {
        put("BM40", QString::fromLatin1(shown));
        // Column A can be written again and again, as each run replaces the due file; the rounds
        // need no clearing between them.
        ASSERT_TRUE(WriteST1XColumnA(book));
        EXPECT_EQ(test::readFile(st1xOrigDuePath()), QByteArray(due) + "\r\n") << shown;
    }
}

// The return template's own ST-1 image read by the two columns: the print sample's Chicago grocer
// (tests/printing/PrintDesk.cpp), first quarter of 2021, as first filed and with 1,000 more total
// receipts. By hand, as first filed: tax collected ROUND(ROUND(121,956.78 / 1.1025) x 0.1025) =
// 11,338; deductions 1,500 + 11,338 = 12,838; taxable 110,618.78; line 4b 11,338; discount 198;
// line 11 11,140; purchases 800 taxed 50; payment due 11,190. Corrected: tax collected
// ROUND(111,525 x 0.1025) = 11,431; deductions 12,931; taxable 111,525.78; discount
// ROUND(200.04) = 200; line 11 11,231; payment due 11,281, 91 more.
TEST_F(ST1XFieldsTest, TheTemplatesImageGivesTheFiguresOfTheReturn) {
    // Starts from the template's formulas instead of typed image cells, so this test also covers
    // the way from the worksheet's entries to the cells that the writers read.
    ASSERT_TRUE(book.read(test::stagedFile("Prog.vts")));
    // Entries that are text, dates and identification included. The two period dates are put
    // straight into the image cells BM200 and BI205.
    const std::pair<const char*, const char*> texts[] = {
        {"C2", "1234-5678"}, {"C3", "JAN 1 - MAR 31, 2021"}, {"C4", "APR 20, 2021"}, {"E4", "0321"},
        {"BM200", "20210101"}, {"BI205", "20210331"}, {"G1", "016-0001-1"}, {"I62", "XRDCH.X"},
        {"B5", "ACME FOODS"}, {"B6", "12 MAIN ST"}, {"B7", "CHICAGO IL 60601"},
        {"B23", "Repairs of customer appliances and machines"},
    };
    for (const auto& [a1, text] : texts) put(a1, QString::fromLatin1(text));
    // Amounts go in as numbers and not as texts, for the formulas to calculate with.
    const auto number = [&](const char* a1, double v) {
        const auto [row, col] = rowCol(a1);
        book.setNumber(row, col, v);
    };
    number("D8", 250);
    number("D9", 123456.78);
    number("D11", 1500);
    number("F31", 800);
    // The image cells have to be recalculated before the writer reads them; without this step
    // column A would carry the figures from before the entries.
    book.recalc();
    ASSERT_TRUE(WriteST1XColumnA(book));
    EXPECT_EQ(test::readFile(st1xOrigDuePath()), "11190\r\n");
    // The one entry that the correction changes; each other difference between the columns comes
    // from the formulas.
    number("D9", 124456.78);
    // Needed a second time, otherwise column B would repeat the first figures and find no
    // difference from the due file.
    book.recalc();
    ASSERT_TRUE(WriteST1XColumnB(book));

    // The fields that are not 0, for both columns in one map, which works because no field name
    // occurs in both tables. The 50 blanks are an empty text at its fixed width, and the two
    // Schedule B rates come from the template, as no entry above sets them.
    const QMap<QString, QString> byHand = {
        {"8", "ACME FOODS"}, {"2", "1234"}, {"3", "5678"}, {"1a", "1234"}, {"1b", "5678"}, {"1c", "1234"}, {"1d", "5678"},
        {"4mo", "01"}, {"4day", "01"}, {"4year", "2021"}, {"5mo", "03"}, {"5day", "31"}, {"5year", "2021"},
        {"mo", "01"}, {"day", "01"}, {"year", "2021"}, {"mo1", "03"}, {"day1", "31"}, {"year1", "2021"},
        {"mo2", "01"}, {"day2", "01"}, {"year2", "2021"}, {"mo3", "03"}, {"day3", "31"}, {"year3", "2021"},
        // as first filed
        {"45", "250"}, {"47", "123457"}, {"97", "11190"}, {"49", "12838"}, {"51", "110619"}, {"53", "110619"},
        {"55", ".1025"}, {"56", "11338"}, {"60", ".0225"}, {"107", "11190"}, {"113", "11190"}, {"76", "11338"},
        {"117", "11190"}, {"78", "198"}, {"80", "11140"}, {"82", "800"}, {"84", "50"}, {"95", "50"},
        {"scha1", "11338"}, {"scha5", "1500"}, {"scha18", "12838"}, {"scha41", "12838"},
        {"schaline15ident", "Repairs of customer appliances"}, {"schaline16ident", QString(50, ' ')},
        {"schbline2rate", ".0707"}, {"schbline5rate", ".0307"},
        // corrected
        {"46", "250"}, {"48", "124457"}, {"98", "11281"}, {"50", "12931"}, {"52", "111526"}, {"54", "111526"},
        {"57", "11431"}, {"108", "11281"}, {"114", "11281"}, {"77", "11431"}, {"118", "11281"}, {"79", "200"},
        {"81", "11231"}, {"83", "800"}, {"85", "50"}, {"96", "50"},
        {"scha1a", "11431"}, {"scha5a", "1500"}, {"scha18a", "12931"}, {"scha41a", "12931"},
    };
    Fields want;
    // A field missing from the map is expected to be 0, so a formula that put an amount into an
    // unlisted field would fail the test.
    for (const Field& f : kColumnA) want.append(Entry{f.name, byHand.value(f.name, "0")});
    for (const Field& f : kColumnB) want.append(Entry{f.name, byHand.value(f.name, "0")});
    want.append(Entry{"119", "11190"});
    // The corrected due of 11281 less the 11190 read back from the due file.
    want.append(Entry{"121", "91"});
    want.append(Entry{"1", "91"});
    const Document doc = readDocument(test::readFile(st1xDataPath()));
    ASSERT_TRUE(doc.error.isEmpty()) << doc.error.toStdString();
    expectFields(doc.fields, want);
}
