// The ST-1-X form we ship, its filling from the XFDF data file by an incremental update, and the
// open and archive commands of the ST-1-X window.
#include "amended/ST1XForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>
#include <QXmlStreamReader>
#include <QHash>
#include <map>
#include <vector>

#include "core/DataFolder.h"
#include "platform/Paths.h"
#include "platform/Shell.h"

namespace vesk::amended {

namespace {

// ---- The form's layout -------------------------------------------------------------------------

enum class Align { Left = 0, Right = 2 };

// A text field of the form. The name has to equal the field name in the data file, or fillST1XForm
// passes the value over. Positions are in PDF points from the left edge, and the numbers of Align
// are written straight into the field's /Q entry.
struct Box {
    QString name;
    double x, width;
    Align align;
};

// One printed line: the label at the left margin and its boxes side by side at the same height.
struct Row {
    QString label;
    QList<Box> boxes;
};

// A check box the user ticks in the viewer, with the words beside it.
struct Tick {
    // The data file has no field of this name, so filling the form leaves the box as the user
    // finds it.
    QString name;
    QString label;
};

// A step of the form that the data file leaves to the user: its heading and its check boxes.
struct Step {
    QString heading;
    QList<Tick> ticks;
};

// Rows run down from the top and the steps continue below the last one. Nothing breaks a page that
// grows too long, so its content has to fit.
struct Page {
    QString title;
    QList<Row> rows;
    QList<Step> steps;  // under the rows
};

// Column A ends at 380 + 95 = 475, ten points before column B, which ends at 580 on a page 612
// points wide.
constexpr double kColumnAX = 380, kColumnBX = 485, kAmountWidth = 95;
// The box is two points lower than the row, which leaves a gap between boxes. The 45 rows of the
// front page take 562.5 points and its steps go down to 62.5, so five more rows would bring the
// last tick box to the page's edge.
constexpr double kRowHeight = 12.5, kFieldHeight = 10.5, kTopRow = 700;
constexpr double kTickSize = 9, kTickColumnWidth = 270, kTickLeft = 50;

// An empty second name leaves out the column B box. Rates and the derived amounts use this, as
// they have one value only.
Row amounts(const QString& label, const QString& a, const QString& b) {
    Row r{label, {{a, kColumnAX, kAmountWidth, Align::Right}}};
    if (!b.isEmpty()) r.boxes.append({b, kColumnBX, kAmountWidth, Align::Right});
    return r;
}

Row identRow(const QString& label, const QString& name, double x, double width) {
    return Row{label, {{name, x, width, Align::Left}}};
}

// Account ID and period as every page shows them.
QList<Row> identification(const QStringList& n) {
    // Needs eight names in a fixed order: the two halves of the account ID, then month, day and
    // year of the start and of the end. The names differ from page to page, and column A fills
    // each set from the same cells.
    return {
        Row{QStringLiteral("Account ID"), {{n[0], 150, 50, Align::Left}, {n[1], 205, 50, Align::Left}}},
        Row{QStringLiteral("Liability period from (mm dd yyyy)"),
            {{n[2], 230, 24, Align::Left}, {n[3], 258, 24, Align::Left}, {n[4], 286, 40, Align::Left}}},
        Row{QStringLiteral("Liability period to (mm dd yyyy)"),
            {{n[5], 230, 24, Align::Left}, {n[6], 258, 24, Align::Left}, {n[7], 286, 40, Align::Left}}},
    };
}

// The one description of the layout: buildST1XFormPdf draws from it and st1xFormFieldNames lists
// its boxes, so the two agree. It holds 209 text fields, which are the 118 of column A, the 87 of
// column B and the four derived ones. The list is built afresh on each call.
QList<Page> formPages() {
    QList<Page> pages;
    Page front{QStringLiteral("ST-1-X Amended Sales and Use Tax and E911 Surcharge Return"), {}, {}};
    front.rows.append(identRow(QStringLiteral("Taxpayer name"), QStringLiteral("8"), 150, 300));
    front.rows += identification({"2", "3", "4mo", "4day", "4year", "5mo", "5day", "5year"});
    const std::tuple<const char*, const char*, const char*> lines[] = {
        {"A  Alcoholic liquor purchases", "45", "46"}, {"1  Total receipts", "47", "48"},
        {"2  Deductions", "49", "50"}, {"3  Taxable receipts", "51", "52"},
        {"4a General merchandise receipts", "53", "54"}, {"4  Rate", "55", ""},
        {"4b Tax on line 4a", "56", "57"}, {"5a Food, drugs and medical appliances receipts", "58", "59"},
        {"5  Rate", "60", ""}, {"5b Tax on line 5a", "61", "62"},
        {"6a Receipts outside Illinois, general merchandise", "63", "64"}, {"6b", "65", "66"},
        {"7a Receipts outside Illinois, food and drugs", "67", "68"}, {"7b", "69", "70"},
        {"8a Receipts taxed at other rates", "71", "72"}, {"8b", "74", "75"},
        {"9  Tax due on receipts", "76", "77"}, {"10 Retailer's discount", "78", "79"},
        {"11 Net tax due on receipts", "80", "81"}, {"12a General merchandise purchases", "82", "83"},
        {"12b", "84", "85"}, {"13a Food and drug purchases", "86", "87"}, {"13b", "88", "89"},
        {"14a Purchases at other rates", "90", "91"}, {"14b", "93", "94"},
        {"15 Tax due on purchases", "95", "96"}, {"16 Tax due from receipts and purchases", "97", "98"},
        {"16a Manufacturer's credit", "99", "100"}, {"17 Prepaid sales tax", "101", "102"},
        {"18 Quarter-monthly payments", "103", "104"}, {"19 Total prepayments", "105", "106"},
        {"20 Net tax due", "107", "108"}, {"21 E911 surcharge", "109", "110"},
        {"22 Excess tax collected", "111", "112"}, {"23 Total tax due", "113", "114"},
        {"24 Credit memorandum", "115", "116"}, {"25 Payment due", "117", "118"},
    };
    for (const auto& [label, a, b] : lines)
        front.rows.append(amounts(QString::fromLatin1(label), QString::fromLatin1(a), QString::fromLatin1(b)));
    // These four rows take the fields of derivedFields. It leaves out amounts of 0, so such a box
    // stays blank on the filled form.
    front.rows.append(amounts(QStringLiteral("Amount due as first filed"), QStringLiteral("119"), QString()));
    front.rows.append(amounts(QStringLiteral("Overpayment"), QStringLiteral("120"), QString()));
    front.rows.append(amounts(QStringLiteral("Amount still owed"), QStringLiteral("121"), QString()));
    front.rows.append(amounts(QStringLiteral("Amount to pay"), QStringLiteral("1"), QString()));
    // Check boxes have no source in the return. They are kept apart from the rows, so
    // st1xFormFieldNames does not list them.
    front.steps = {
        {QStringLiteral("Step 2: Why you are amending this return (check all that apply)"),
         {{QStringLiteral("step2receipts"), QStringLiteral("Receipts were reported wrong")},
          {QStringLiteral("step2deductions"), QStringLiteral("Deductions were reported wrong")},
          {QStringLiteral("step2rate"), QStringLiteral("Tax rate or location was wrong")},
          {QStringLiteral("step2other"), QStringLiteral("Other reason (attach an explanation)")}}},
        {QStringLiteral("Step 3: The difference in the amount due (check one)"),
         {{QStringLiteral("step3pay"), QStringLiteral("Tax is still owed: payment is enclosed")},
          {QStringLiteral("step3credit"), QStringLiteral("Overpaid: issue a credit memorandum")},
          {QStringLiteral("step3refund"), QStringLiteral("Overpaid: refund the overpayment")}}},
    };
    pages.append(front);

    Page schA{QStringLiteral("ST-1-X Schedule A: Deductions"), {}, {}};
    schA.rows += identification({"1a", "1b", "mo", "day", "year", "mo1", "day1", "year1"});
    const char* const section1[] = {
        "1  Tax collected on general merchandise", "2  Tax collected on food and drugs",
        "3  E911 surcharge collected", "4  Resale", "5  Interstate commerce",
        "6  Manufacturing machinery and equipment", "7  Farm machinery and equipment",
        "8  Graphic arts machinery and equipment", "9  SNAP", "10a Enterprise zone building materials",
        "10b Enterprise zone other items", "11a High impact business building materials",
        "11b High impact business other items", "12 River edge redevelopment zone", "13 Exempt organizations",
        "14 Uncollectible debt"};
    // Counts fields, not printed lines. The two drift apart at the lettered lines: "10a" is
    // scha10, "10b" is scha11 and "14" is scha16.
    int n = 1;
    for (const char* label : section1) {
        schA.rows.append(amounts(QString::fromLatin1(label), QStringLiteral("scha%1").arg(n),
                                 QStringLiteral("scha%1a").arg(n)));
        ++n;
    }
    Row line15 = amounts(QStringLiteral("15 Service:"), QStringLiteral("scha16-5"), QStringLiteral("scha16-5a"));
    // The text box spans 120 to 370 and so ends ten points before column A. It is put first to
    // keep the boxes in order from left to right.
    line15.boxes.prepend({QStringLiteral("schaline15ident"), 120, 250, Align::Left});
    Row line16 = amounts(QStringLiteral("16 Other:"), QStringLiteral("scha17"), QStringLiteral("scha17a"));
    line16.boxes.prepend({QStringLiteral("schaline16ident"), 120, 250, Align::Left});
    schA.rows << line15 << line16
              << amounts(QStringLiteral("17 Total of section 1"), QStringLiteral("scha18"), QStringLiteral("scha18a"));
    const char* const fuels[] = {"18 Gasoline", "19 Gasohol", "20 Diesel", "21 Dieselhol", "22 Liquefied gas",
                                 "23 Compressed and other fuels", "24 Biodiesel blend 90-99% petroleum",
                                 "25 Biodiesel blend 1-89% petroleum", "26 100 percent biodiesel",
                                 "27 Majority blended ethanol fuel"};
    // Each fuel takes two numbers, gallons or receipts and then the amount: gasoline has scha19
    // and scha20, and the tenth fuel has scha37 and scha38. The rows after the loop therefore go
    // on at scha39.
    n = 19;
    for (const char* label : fuels) {
        const QString l = QString::fromLatin1(label);
        schA.rows.append(amounts(l + QStringLiteral(", gallons or receipts"), QStringLiteral("scha%1").arg(n),
                                 QStringLiteral("scha%1a").arg(n)));
        schA.rows.append(amounts(l + QStringLiteral(", amount"), QStringLiteral("scha%1").arg(n + 1),
                                 QStringLiteral("scha%1a").arg(n + 1)));
        n += 2;
    }
    schA.rows << amounts(QStringLiteral("28 Other motor fuel deductions"), QStringLiteral("scha39"), QStringLiteral("scha39a"))
              << amounts(QStringLiteral("29 Total of section 2"), QStringLiteral("scha40"), QStringLiteral("scha40a"))
              << amounts(QStringLiteral("30 Total deductions"), QStringLiteral("scha41"), QStringLiteral("scha41a"));
    pages.append(schA);

    Page schB{QStringLiteral("ST-1-X Schedule B: Prepaid Wireless E911 Surcharge"), {}, {}};
    schB.rows += identification({"1c", "1d", "mo2", "day2", "year2", "mo3", "day3", "year3"});
    // The column B names of this schedule continue the scha41 series and do not resemble their
    // column A partners. They must stay as kColumnB spells them.
    const std::tuple<const char*, const char*, const char*> bLines[] = {
        {"1  Receipts from prepaid wireless service", "schbl", "scha41aa"},
        {"2a Chicago receipts", "schbl1", "scha41as"}, {"2  Rate", "schbline2rate", ""},
        {"2b Chicago surcharge", "schbl2", "scha41ad"}, {"4  Total surcharge for Chicago", "schbl5", "scha41ah"},
        {"5a Non-Chicago receipts", "schbl6", "scha41aj"}, {"5  Rate", "schbline5rate", ""},
        {"5b Non-Chicago surcharge", "schbl7", "scha41ak"},
        {"7  Total surcharge for non-Chicago", "schbl10", "scha41ao"},
        {"8  Total surcharge", "schblhh", "scha41ai"}, {"9  Discount", "schbl11", "scha41au"},
        {"10 Net surcharge", "schbljj", "scha41ay"},
    };
    for (const auto& [label, a, b] : bLines)
        schB.rows.append(amounts(QString::fromLatin1(label), QString::fromLatin1(a), QString::fromLatin1(b)));
    pages.append(schB);
    return pages;
}

// ---- PDF writing --------------------------------------------------------------------------------

QByteArray num(double v) { return QByteArray::number(v, 'f', 2); }

// A PDF literal string of printable ASCII text.
QByteArray literal(const QString& text) {
    // Parentheses delimit the string and the backslash starts an escape, so these three get a
    // backslash in front. Without it, a label with an unmatched parenthesis would swallow the code
    // after it.
    QByteArray out = "(";
    for (const char c : text.toLatin1()) {
        if (c == '(' || c == ')' || c == '\\') out += '\\';
        out += c;
    }
    return out + ')';
}

QByteArray hexString(const QByteArray& bytes) { return '<' + bytes.toHex().toUpper() + '>'; }

// A text string of any characters: UTF-16BE with its byte-order mark.
QByteArray unicodeString(const QString& text) {
    // "A" becomes FEFF0041 in hexadecimal. A character of two UTF-16 units needs no special care,
    // as both units are written in order.
    QByteArray bytes("\xFE\xFF", 2);
    for (const QChar c : text) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return hexString(bytes);
}

// The value as the Helvetica font with WinAnsi encoding shows it.
QByteArray winAnsi(const QString& text) {
    // Encodes one character at a time, so that one the code page lacks turns into a "?" without
    // touching its neighbours. The state is reset after each, or one failure would mark the
    // characters that follow as failed too.
    auto encode = QStringEncoder("windows-1252");
    QByteArray out;
    for (const QChar c : text) {
        const QByteArray b = encode.encode(QString(c));
        out += (b.size() == 1 && !encode.hasError()) ? b : QByteArray("?");
        encode.resetState();
    }
    return out;
}

// Width of a text in Helvetica, in thousandths of the font size (close enough to place a right-aligned value).
int helveticaWidth(const QByteArray& text) {
    // "1234" gives 4 x 556 = 2224, which is about 20 points at size 9.
    int w = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') w += 556;
        else if (c == ' ' || c == '.' || c == ',') w += 278;
        else if (c == '-') w += 333;
        else if (c >= 'A' && c <= 'Z') w += 667;
        else w += 556;
    }
    return w;
}

// Collects numbered objects and writes the cross-reference table over them. A number is reserved
// first and its body put later, so objects can refer to one another before they exist. Each
// reserved number needs one put before finish, or its table entry keeps offset 0. The first number
// reserved must be the catalog's, because finish names object 1 as the root.
class PdfWriter {
public:
    // The second line is a PDF comment with four bytes above 127, which tells transfer programs
    // that the file is binary.
    PdfWriter() { out_ = "%PDF-1.6\n%\xE2\xE3\xCF\xD3\n"; }
    int reserve() { offsets_.push_back(0); return int(offsets_.size()); }
    void put(int number, const QByteArray& body) {
        // Taken before the object is appended, so it points at the first digit of the object
        // number. Objects may be put in any order.
        offsets_[number - 1] = out_.size();
        out_ += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    QByteArray finish(const QByteArray& trailerExtra) {
        const qsizetype xref = out_.size();
        // One more than the objects in use, for entry 0, the head of the free list that a PDF
        // table starts with.
        out_ += "xref\n0 " + QByteArray::number(offsets_.size() + 1) + "\n0000000000 65535 f \n";
        // Each entry has to be exactly 20 bytes, since readers find an entry by multiplying. Ten
        // digits, the generation, the letter and the blank before the line feed add up to that.
        for (qsizetype off : offsets_) out_ += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
        out_ += "trailer\n<< /Size " + QByteArray::number(offsets_.size() + 1) + " /Root 1 0 R " + trailerExtra +
                " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        return out_;
    }

private:
    QByteArray out_;
    std::vector<qsizetype> offsets_;
};

// The same pair that closes the data file. The blank form and the filled one both carry it, so the
// data matches either.
QByteArray fileId() {
    return "/ID [<" + QByteArray(kST1XFormIdOriginal) + "> <" + QByteArray(kST1XFormIdModified) + ">]";
}

// The length covers the data alone; the line feed before endstream is not part of it.
QByteArray streamObject(const QByteArray& dict, const QByteArray& data) {
    return "<< " + dict + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

}  // namespace

// Draws each page's labels and box outlines into a content stream and adds a form field over each
// outline. Page and content numbers are reserved before the fields, because a field names its
// page, and their bodies are put last, when the lists of fields and drawing commands are complete.
QByteArray buildST1XFormPdf() {
    PdfWriter pdf;
    // The catalog must stay first, as the trailers written here and by fillST1XForm name object 1
    // as the root.
    const int catalog = pdf.reserve(), pagesObj = pdf.reserve(), font = pdf.reserve(), acroForm = pdf.reserve();
    const int dingbats = pdf.reserve(), ticked = pdf.reserve(), unticked = pdf.reserve();
    const QByteArray tickBox = "/BBox [0 0 " + num(kTickSize) + ' ' + num(kTickSize) + "]";
    // One drawing for the ticked state and an empty one for the other, shared by all check boxes.
    // This works because the boxes have the same size.
    pdf.put(ticked, streamObject("/Type /XObject /Subtype /Form " + tickBox, "q 0 g 1.2 w 1.8 4.6 m 3.8 2 l 7.4 7.4 l S Q"));
    pdf.put(unticked, streamObject("/Type /XObject /Subtype /Form " + tickBox, ""));
    QByteArray kids, fields;
    for (const Page& page : formPages()) {
        const int pageObj = pdf.reserve(), contents = pdf.reserve();
        kids += QByteArray::number(pageObj) + " 0 R ";
        QByteArray content = "BT /Helv 12 Tf 40 750 Td " + literal(page.title) + " Tj ET\n";
        content += "BT /Helv 8 Tf " + num(kColumnAX) + " 725 Td (Column A: as first filed) Tj ET\n";
        content += "BT /Helv 8 Tf " + num(kColumnBX) + " 725 Td (Column B: corrected) Tj ET\n";
        QByteArray annots;
        double y = kTopRow;
        for (const Row& row : page.rows) {
            // y is the lower edge of the row's boxes; three points up sets the label on a level
            // with their text.
            content += "BT /Helv 8 Tf 40 " + num(y + 3) + " Td " + literal(row.label) + " Tj ET\n";
            for (const Box& box : row.boxes) {
                const int field = pdf.reserve();
                content += num(box.x) + ' ' + num(y) + ' ' + num(box.width) + ' ' + num(kFieldHeight) + " re S\n";
                // fillST1XForm finds these objects with a pattern that expects the keys in this
                // order and on a single line, with /Q after /Rect. A change to the text or its
                // spacing has to be made in both places, or the fields are no longer found. The
                // flag 4 lets the field print.
                pdf.put(field, "<< /Type /Annot /Subtype /Widget /FT /Tx /T " + literal(box.name) + " /Rect [" +
                                   num(box.x) + ' ' + num(y) + ' ' + num(box.x + box.width) + ' ' +
                                   num(y + kFieldHeight) + "] /F 4 /P " + QByteArray::number(pageObj) +
                                   " 0 R /Q " + QByteArray::number(int(box.align)) + " /DA (/Helv 9 Tf 0 g) >>");
                annots += QByteArray::number(field) + " 0 R ";
                fields += QByteArray::number(field) + " 0 R ";
            }
            y -= kRowHeight;
        }
        for (const Step& step : page.steps) {
            y -= kRowHeight / 2;
            content += "BT /Helv 9 Tf 40 " + num(y + 3) + " Td " + literal(step.heading) + " Tj ET\n";
            for (qsizetype i = 0; i < step.ticks.size(); ++i) {
                // Two ticks share a line, so an even index starts a new one. Three ticks give two
                // lines: x = 50 and 320 on the first, 50 on the second.
                if (i % 2 == 0) y -= kRowHeight;
                const Tick& tick = step.ticks[i];
                const double x = kTickLeft + (i % 2) * kTickColumnWidth;
                content += num(x) + ' ' + num(y) + ' ' + num(kTickSize) + ' ' + num(kTickSize) + " re S\n";
                content += "BT /Helv 8 Tf " + num(x + kTickSize + 4) + ' ' + num(y + 1.5) + " Td " +
                           literal(tick.label) + " Tj ET\n";
                const int field = pdf.reserve();
                // The field starts in the Off state, and a viewer switches to Yes when the user
                // ticks it. Its type is /Btn, so the pattern of fillST1XForm does not pick it up.
                pdf.put(field, "<< /Type /Annot /Subtype /Widget /FT /Btn /T " + literal(tick.name) + " /Rect [" +
                                   num(x) + ' ' + num(y) + ' ' + num(x + kTickSize) + ' ' + num(y + kTickSize) +
                                   "] /F 4 /P " + QByteArray::number(pageObj) + " 0 R /V /Off /AS /Off /MK << /CA (4) >>"
                                   " /DA (/ZaDb 0 Tf 0 g) /AP << /N << /Yes " + QByteArray::number(ticked) +
                                   " 0 R /Off " + QByteArray::number(unticked) + " 0 R >> >> >>");
                annots += QByteArray::number(field) + " 0 R ";
                fields += QByteArray::number(field) + " 0 R ";
            }
            y -= kRowHeight;
        }
        // The line width goes in front of everything else, so it holds for all the outlines.
        pdf.put(contents, streamObject("", "0.5 w\n" + content));
        pdf.put(pageObj, "<< /Type /Page /Parent " + QByteArray::number(pagesObj) +
                             " 0 R /MediaBox [0 0 612 792] /Contents " + QByteArray::number(contents) +
                             " 0 R /Resources << /Font << /Helv " + QByteArray::number(font) + " 0 R >> >> /Annots [" +
                             annots.trimmed() + "] >>");
    }
    pdf.put(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pagesObj) + " 0 R /AcroForm " +
                         QByteArray::number(acroForm) + " 0 R >>");
    pdf.put(pagesObj, "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " +
                          QByteArray::number(formPages().size()) + " >>");
    pdf.put(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    pdf.put(dingbats, "<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>");
    // fillST1XForm reads the font's object number from this text, so /Helv has to stay the first
    // font under /DR and the spacing as it is.
    pdf.put(acroForm, "<< /Fields [" + fields.trimmed() + "] /DR << /Font << /Helv " + QByteArray::number(font) +
                          " 0 R /ZaDb " + QByteArray::number(dingbats) + " 0 R >> >> /DA (/Helv 9 Tf 0 g) >>");
    return pdf.finish(fileId());
}

// Lists the names in page order from the rows alone, so the check boxes of the steps are left out.
QStringList st1xFormFieldNames() {
    QStringList names;
    for (const Page& page : formPages())
        for (const Row& row : page.rows)
            for (const Box& box : row.boxes) names.append(box.name);
    return names;
}

// Also reads a file that has column A only. The parser reports an error at the unfinished end tag,
// but by then the last value has been read whole and kept, so the form can be filled before column
// B exists.
QList<XfdfField> readXfdfFields(const QByteArray& xfdf) {
    QList<XfdfField> fields;
    QXmlStreamReader xml(xfdf);
    QString name;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("field")) {
            name = xml.attributes().value(QLatin1String("name")).toString();
        } else if (xml.isStartElement() && xml.name() == QLatin1String("value") && !name.isEmpty()) {
            const QString value = xml.readElementText();
            if (xml.hasError()) break;  // the value was cut off: keep what came before it
            fields.append({name, value});
        }
    }
    return fields;
}

// Adds an incremental update: the bytes of the form stay as they are, and new versions of the
// changed objects, a second table and a second trailer follow them. The patterns fit the exact
// text buildST1XFormPdf writes and are not a general PDF reader. All checks come before the output
// is assigned, so a damaged form leaves it untouched.
Status fillST1XForm(const QByteArray& form, const QList<XfdfField>& fields, QByteArray& filled) {
    const auto bad = [] { return Status::error(QStringLiteral("The ST-1-X form file is damaged.")); };
    // Tied to the end of the file, so it takes the last offset there. That offset becomes /Prev of
    // the new trailer.
    static const QRegularExpression startXref(QStringLiteral("startxref\\s+(\\d+)\\s+%%EOF\\s*$"));
    static const QRegularExpression size(QStringLiteral("/Size (\\d+)"));
    static const QRegularExpression fontRef(QStringLiteral("/DR << /Font << /Helv (\\d+) 0 R"));
    static const QRegularExpression object(QStringLiteral("(\\d+) 0 obj\\n(<< /Type /Annot /Subtype /Widget /FT /Tx "
                                                          "/T \\(([^)]*)\\) /Rect \\[([-\\d. ]+)\\][^\\n]*/Q (\\d)[^\\n]*) >>\\nendobj"));
    // Latin-1 maps each byte to one character and back, so the captured pieces can be written out
    // again unchanged.
    const QString text = QString::fromLatin1(form);
    const QRegularExpressionMatch sx = startXref.match(text);
    const qsizetype trailerAt = text.lastIndexOf(QLatin1String("trailer"));
    if (!sx.hasMatch() || trailerAt < 0) return bad();
    // The search starts at the last trailer, so the same words further up in the file cannot be
    // taken for it.
    const QRegularExpressionMatch sz = size.match(text, trailerAt);
    const QRegularExpressionMatch fr = fontRef.match(text);
    if (!sz.hasMatch() || !fr.hasMatch()) return bad();

    struct Widget {
        int number;
        // The dictionary without its closing brackets, so that entries can be added at its end.
        QByteArray body;
        QList<double> rect;
        int align;
    };
    QHash<QString, Widget> widgets;
    for (auto it = object.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QList<double> rect;
        for (const QString& v : m.captured(4).split(QLatin1Char(' '), Qt::SkipEmptyParts)) rect.append(v.toDouble());
        if (rect.size() != 4) return bad();
        // If a name occurs twice in the form, the later object is kept.
        widgets.insert(m.captured(3), {m.captured(1).toInt(), m.captured(2).toLatin1(), rect, m.captured(5).toInt()});
    }
    if (widgets.isEmpty()) return bad();

    // Sorted by number and with one body for each, so a field that the data holds twice ends up
    // with its last value.
    std::map<int, QByteArray> updates;  // object number -> its new body
    // /Size is one above the highest number in use, which makes it the first free one. The form
    // built here has 229 objects, so the first appearance becomes object 230.
    int next = sz.captured(1).toInt();
    const QByteArray font = fr.captured(1).toLatin1();
    for (const XfdfField& f : fields) {
        const auto w = widgets.constFind(f.name);
        // A name the form does not have is passed over and is no error.
        if (w == widgets.cend()) continue;
        const double width = w->rect[2] - w->rect[0], height = w->rect[3] - w->rect[1];
        const QByteArray shown = winAnsi(f.value);
        const double textWidth = helveticaWidth(shown) * 9 / 1000.0;
        // Two points of margin on either side. In a box 95 wide, "1234" measures about 20, so it
        // starts at 95 - 2 - 20 = 73. A text too wide for its box starts at the left margin.
        const double x = w->align == 2 ? qMax(2.0, width - 2 - textWidth) : 2.0;
        // Drawn at size 9 in a box 10.5 high, the baseline lies at 0.75 + 2 = 2.75. The /Tx marks
        // enclose the part a viewer replaces when the user edits the field.
        const QByteArray stream = "/Tx BMC q BT /Helv 9 Tf 0 g " + num(x) + ' ' + num((height - 9) / 2 + 2) + " Td " +
                                  hexString(shown) + " Tj ET Q EMC";
        const int appearance = next++;
        updates[appearance] = streamObject("/Type /XObject /Subtype /Form /BBox [0 0 " + num(width) + ' ' +
                                               num(height) + "] /Resources << /Font << /Helv " + font + " 0 R >> >>",
                                           stream);
        // The value is stored in UTF-16, so it keeps characters that the drawn text can only show
        // as "?". The last two closings end the /AP entry and then the widget whose body was left
        // open.
        updates[w->number] = w->body + " /V " + unicodeString(f.value) + " /AP << /N " +
                             QByteArray::number(appearance) + " 0 R >> >>";
    }

    filled = form;
    std::map<int, qsizetype> offsets;
    for (const auto& [number, body] : updates) {
        offsets[number] = filled.size();
        filled += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype xref = filled.size();
    filled += "xref\n";
    // Each object gets a section of its own with a count of 1, so the numbers need not be
    // consecutive.
    for (const auto& [number, offset] : offsets)
        filled += QByteArray::number(number) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // With no field matched there is nothing to list, and entry 0 is repeated so that the table is
    // not empty.
    if (offsets.empty()) filled += "0 1\n0000000000 65535 f \n";
    // /Prev leads a reader to the table of the form for all objects not replaced here. /Size has
    // grown by the appearances added: 118 fields on a form of size 230 give 348.
    filled += "trailer\n<< /Size " + QByteArray::number(next) + " /Root 1 0 R /Prev " + sx.captured(1).toLatin1() +
              ' ' + fileId() + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return Status::ok();
}

namespace {

// The flag tells a file that cannot be opened from one that is empty, as both return no bytes.
QByteArray readFile(const QString& path, bool& ok) {
    QFile f(path);
    ok = f.open(QIODevice::ReadOnly);
    return ok ? f.readAll() : QByteArray();
}

// The PDF is complete in memory before the target is written, so a failure in reading or filling
// leaves an earlier target alone.
Status fillFromData(const QByteArray& form, const QString& dataPath, const QString& target) {
    bool ok = false;
    const QByteArray data = readFile(dataPath, ok);
    if (!ok)
        return Status::error(QStringLiteral("No ST-1-X data has been saved yet. Save the original return "
                                            "(Column A) first."));
    QByteArray filled;
    if (Status s = fillST1XForm(form, readXfdfFields(data), filled); !s) return s;
    if (Status s = writeFileAtomic(target, filled); !s)
        return Status::error(QStringLiteral("Could not write ") + QDir::toNativeSeparators(target) +
                             QStringLiteral(": ") + s.message());
    return Status::ok();
}

// The flag starts as false, so a form that is not found and one that cannot be opened end in the
// same message.
Status shippedForm(QByteArray& form) {
    const QString path = findFileNoCase(programFolder(), QLatin1String(kST1XFormFile));
    bool ok = false;
    if (!path.isEmpty()) form = readFile(path, ok);
    if (!ok)
        return Status::error(QStringLiteral("The ST-1-X form ") + QLatin1String(kST1XFormFile) +
                             QStringLiteral(" is missing from the program folder."));
    return Status::ok();
}

}  // namespace

// Copies the blank form, writes the filled one beside it and opens that. When no data has been
// saved, the blank copy has already been made and stays.
Status OpenST1XForm(QString* opened) {
    QByteArray form;
    if (Status s = shippedForm(form); !s) return s;
    const QString folder = fixedPaths().pdfFolder;
    if (!QFileInfo(folder).isDir())
        return Status::error(QStringLiteral("The PDF folder ") + QDir::toNativeSeparators(folder) +
                             QStringLiteral(" does not exist."));
    // The data file refers to the form by its bare name, so a viewer that opens the data looks for
    // the form in the same folder. The copy is renewed on each call.
    const QString copy = folder + '/' + QLatin1String(kST1XFormFile);
    if (Status s = writeFileAtomic(copy, form); !s)
        return Status::error(QStringLiteral("Could not copy the ST-1-X form to ") + QDir::toNativeSeparators(copy) +
                             QStringLiteral(": ") + s.message());
    const QString target = folder + '/' + QLatin1String(kST1XFilledFile);
    if (Status s = fillFromData(form, st1xDataPath(), target); !s) return s;
    openWrittenPdf(target);
    // Set on success only, and the caller may pass null.
    if (opened) *opened = target;
    return Status::ok();
}

// The client "Corner Shop" with the label "Mar 2024" gives "Corner Shop Mar 2024 ST1X" below the
// folder. The label contributes its first and last four characters, and the caller adds the
// extension.
QString st1xArchiveBase(const QString& archiveYearPath, const QString& clientName, const QString& periodLabel) {
    // Trailing slashes go, so that the joined path has a single one; a path that is just "/" is
    // kept.
    QString folder = archiveYearPath;
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1) folder.chop(1);
    return folder + '/' + clientName + ' ' + periodLabel.left(4) + periodLabel.right(4) + QStringLiteral(" ST1X");
}

Status ArchiveST1X(const QString& archiveYearPath, const QString& clientName, const QString& periodLabel) {
    // Checked before anything is created. A slash in either text would be read as a folder and put
    // the files somewhere else.
    if (clientName.contains(QLatin1Char('/')) || clientName.contains(QChar(0)) ||
        periodLabel.contains(QLatin1Char('/')))
        return Status::error(QStringLiteral("The client name \"") + clientName +
                             QStringLiteral("\" cannot be part of a file name: the ST-1-X was not archived."));
    bool ok = false;
    // Read first, so that without data no archive folder is made.
    const QByteArray data = readFile(st1xDataPath(), ok);
    if (!ok) return Status::error(QStringLiteral("There is no ST-1-X data to archive. Save the original return (Column A) first."));
    // The archive folders are private wherever they are made: they hold the e-files with bank data.
    if (Status s = makeArchiveYearFolder(archiveYearPath); !s && !QFileInfo(archiveYearPath).isDir())
        return Status::error(QStringLiteral("Could not create the archive folder ") +
                             QDir::toNativeSeparators(archiveYearPath) + QStringLiteral(": ") + s.message());
    const QString base = st1xArchiveBase(archiveYearPath, clientName, periodLabel);
    // The data goes into the archive before the form is looked up, so it is kept even when the
    // form is missing and no PDF can be made.
    if (Status s = writeFileAtomic(base + QStringLiteral(".xfdf"), data); !s)
        return Status::error(QStringLiteral("Could not write ") + QDir::toNativeSeparators(base + ".xfdf") +
                             QStringLiteral(": ") + s.message());
    QByteArray form;
    if (Status s = shippedForm(form); !s) return s;
    return fillFromData(form, st1xDataPath(), base + QStringLiteral(".pdf"));
}

}  // namespace vesk::amended
