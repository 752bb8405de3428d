// Writer and reader of the workbook text file: one setting, name or cell a line, in a stable order.
#include "book/WorkbookFile.h"

#include "book/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <unordered_set>

namespace vesk::book {

namespace {

// Turns a workbook's state into lines of UTF-8 text and back again. Writing walks the settings,
// names, sizes and then the grid, and closes with a count of the cell lines. Reading splits the
// text into lines, hands each to a small cursor that takes words, quoted texts and numbers off it,
// and dispatches on the first word; a line with no keyword is taken as a cell. Formulas are
// collected on the way and attached after the last line has been accepted. Both directions work on
// the same Workbook::Impl and share the rules for quoting, for '|' and for default formats, so a
// change to one side needs its counterpart on the other.
const QString kDefaultFont = QStringLiteral("Arial");
constexpr double kDefaultFontSize = 10;

// std::to_chars without a precision gives the shortest digits that std::from_chars reads back to
// the same double, whatever the locale: 0.1 becomes 0.1 and 8.43 stays 8.43.
// LineReader::parseNumber is the matching reader.
QString shortest(double x) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x);
    return QString::fromLatin1(buf, res.ptr - buf);
}

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// Sheet names, font names and format codes: a control character (never meaningful there) is written as a
// blank so that the line stays one line.
QString quoted(const QString& t) {
    QString out = QStringLiteral("\"");
    for (QChar c : t) {
        // A quote is doubled: a"b is written as "a""b", which quotedText() folds back.
        if (c == u'"') out += u'"';
        out += isControl(c) ? QChar(u' ') : c;
    }
    return out + u'"';
}

// Cell texts must come back exactly, so control characters are escaped here instead of blanked. A
// text without any takes the plain quoted form; otherwise the e"..." form is used, where a quote
// is written with a backslash and not doubled. The two forms therefore need different readers,
// quotedText() and escapedText().
QString textContent(const QString& t) {
    if (std::none_of(t.begin(), t.end(), isControl)) return quoted(t);
    QString out = QStringLiteral("e\"");
    for (QChar c : t) {
        switch (c.unicode()) {
        case '\t': out += QStringLiteral("\\t"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        default:
            if (isControl(c)) out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else out += c;
        }
    }
    return out + u'"';
}

// Writes just what differs from a default CellFormat, so a cell with the default format gives an
// empty string and gets no '|' part. readAttributes() starts from the same defaults; a changed
// default in CellFormat would alter the meaning of existing files.
QString attributes(const CellFormat& f) {
    QString out;
    if (!f.numberFormat.isEmpty()) out += QStringLiteral(" fmt ") + quoted(f.numberFormat);
    if (f.align == Align::Left) out += QStringLiteral(" align left");
    if (f.align == Align::Center) out += QStringLiteral(" align center");
    if (f.align == Align::Right) out += QStringLiteral(" align right");
    // The font attribute has a fixed shape, name then size, so when one of them is set the other
    // is filled in with its default. A size of 12 with no name gives font "Arial" 12, and the
    // reader turns Arial back into the empty name.
    if (!f.fontName.isEmpty() || f.fontSize != 0) {
        out += QStringLiteral(" font ") + quoted(f.fontName.isEmpty() ? kDefaultFont : f.fontName) + u' '
               + shortest(f.fontSize == 0 ? kDefaultFontSize : f.fontSize);
    }
    if (f.bold) out += QStringLiteral(" bold");
    if (f.italic) out += QStringLiteral(" italic");
    if (f.underline) out += QStringLiteral(" underline");
    if (!f.locked) out += QStringLiteral(" unlocked");
    if (f.hidden) out += QStringLiteral(" hidden");
    return out;
}

}  // namespace

// Removes one leading '=' only: "=A1+1" gives A1+1, while "==A1" keeps its second '=' as part of
// the formula.
QString normalizeFormulaText(const QString& formula) {
    QString t = formula.trimmed();
    if (t.startsWith(u'=')) t = t.mid(1);
    return storedFormulaText(t);
}

// Brings a formula into the form that can stand on a cell line. A '|' outside quotes would be read
// as the start of the attributes, so it is replaced by the broken bar U+00A6; inside a text or a
// quoted sheet name it stays. Each kind of quote is ignored while the other is open, and a doubled
// quote toggles twice, which leaves the state as it was. LineReader::formulaText() tracks quotes
// by the same rules and must keep doing so.
QString storedFormulaText(QString t) {
    bool inText = false, inSheet = false;
    for (QChar& c : t) {
        if (isControl(c)) c = u' ';
        else if (c == u'"' && !inSheet) inText = !inText;
        else if (c == u'\'' && !inText) inSheet = !inSheet;
        else if (c == u'|' && !inText && !inSheet) c = QChar(0x00A6);
    }
    return t.trimmed();
}

bool isValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 255) return false;
    if (!(name[0].isLetter() || name[0] == u'_')) return false;
    for (QChar c : name) {
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'.')) return false;
    }
    // A name that parses as a cell would be ambiguous wherever either is accepted.
    if (CellRef::parse(name)) return false;
    // Names shaped like a cell beyond the sheet (XFD1) would read as references elsewhere.
    qsizetype k = 0;
    while (k < name.size() && name[k].unicode() < 128 && name[k].isLetter()) ++k;
    // One to three ASCII letters followed by nothing but digits counts as a cell shape. TAX2024
    // has k = 3 and four digits after it, so it is refused; TAX has nothing after the letters, and
    // RATE1 has k = 4, so neither is stopped here.
    bool cellShape = k > 0 && k <= 3 && k < name.size();
    for (qsizetype j = k; j < name.size() && cellShape; ++j) cellShape = name[j].isDigit();
    if (cellShape) return false;
    return name.compare(u"TRUE", Qt::CaseInsensitive) != 0 && name.compare(u"FALSE", Qt::CaseInsensitive) != 0;
}

// When the key exists already, insert_or_assign replaces the mapped value but leaves the old key
// object. The spelling is therefore stored in DefinedName as well, and writeWorkbook() takes it
// from there. Neither the name nor a clash is checked here; parseWorkbook() does both before
// calling.
void defineNameIn(Workbook::Impl& book, const QString& name, const RangeRef& range) {
    book.names.insert_or_assign(name, DefinedName{name, range});
}

QByteArray writeWorkbook(const Workbook::Impl& b) {
    QString out;
    // A rough guess of 40 characters a cell, to spare repeated growth of the string; a longer
    // result still fits, since the string grows when needed.
    out.reserve(int(b.cells.size()) * 40 + 1024);
    auto line = [&out](const QString& l) { out += l; out += u'\n'; };
    line(QStringLiteral("VESKBOOK %1").arg(kFormatVersion));
    line(QStringLiteral("sheet ") + quoted(b.sheetName));
    line(b.autoCalc ? QStringLiteral("calc auto") : QStringLiteral("calc manual"));
    line(QStringLiteral("iteration %1 %2 %3")
             .arg(b.iteration.enabled ? u"on" : u"off")
             .arg(b.iteration.maxIterations)
             .arg(shortest(b.iteration.maxChange)));
    line(b.sheetProtected ? QStringLiteral("protect on") : QStringLiteral("protect off"));
    line(QStringLiteral("print area ") + (b.printArea ? b.printArea->name(true) : QStringLiteral("none")));
    line(b.printFit ? QStringLiteral("print fit on") : QStringLiteral("print fit off"));
    line(b.printGridLines ? QStringLiteral("print gridlines on") : QStringLiteral("print gridlines off"));
    line(QStringLiteral("active ") + b.active.name());
    QStringList sel;
    for (const RangeRef& r : b.selection) sel << r.name();
    // The ranges are joined by commas without blanks because the reader takes the whole list as a
    // single word.
    line(QStringLiteral("selection ") + sel.join(u','));
    for (const auto& entry : b.names)
        line(QStringLiteral("name %1 = %2").arg(entry.second.name, entry.second.range.name(true)));
    for (const auto& [col, w] : b.widths) line(QStringLiteral("width %1 %2").arg(columnName(col), shortest(w)));
    for (const auto& [row, h] : b.heights) line(QStringLiteral("height %1 %2").arg(row).arg(shortest(h)));
    int count = 0;
    // Rows and columns count from 1, so index 0 is passed over in both loops. The grid holds
    // indexes into b.cells, with a negative one for no cell. Walking the grid and not b.cells
    // gives row by row order, whatever order the cells were created in.
    for (size_t r = 1; r < b.grid.size(); ++r) {
        const auto& row = b.grid[r];
        for (size_t c = 1; c < row.size(); ++c) {
            if (row[c] < 0) continue;
            const CellData& cell = b.cells[size_t(row[c])];
            QString l = columnName(int(c)) + QString::number(r);
            if (cell.formula >= 0) {
                // The first '=' is the file's separator and the second marks a formula: D9 =
                // =A1+1. The last computed result is not written.
                l += QStringLiteral(" = =") + b.formulas[size_t(cell.formula)].text;
            } else {
                const Value& v = cell.value;
                switch (v.kind()) {
                // A cell that has a format but no value gets just its attributes, as in D9 | bold.
                case Value::Kind::Empty: break;
                case Value::Kind::Number: l += QStringLiteral(" = ") + shortest(v.number()); break;
                case Value::Kind::Text: l += QStringLiteral(" = ") + textContent(v.text()); break;
                case Value::Kind::Boolean: l += v.boolean() ? QStringLiteral(" = TRUE") : QStringLiteral(" = FALSE"); break;
                case Value::Kind::Error: l += QStringLiteral(" = ") + errorName(v.error()); break;
                }
            }
            QString attrs = attributes(b.styles[cell.style]);
            if (!attrs.isEmpty()) l += QStringLiteral(" |") + attrs;
            line(l);
            ++count;
        }
    }
    // The count lets the reader notice lost cell lines, and the line itself shows that the file
    // was not cut short.
    line(QStringLiteral("end %1").arg(count));
    return out.toUtf8();
}

// --- reading

namespace {

// Thrown by the line parsing helpers with the bare reason. parseWorkbook() catches it and adds the
// source name and line number, so the helpers need to know neither.
struct Failure {
    QString what;
};

// The parts of one line: words, quoted texts, numbers.
class LineReader {
public:
    explicit LineReader(QStringView line) : s_(line) {}

    void skipBlanks() { while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t')) ++i_; }
    bool atEnd() { skipBlanks(); return i_ >= s_.size(); }
    // Moves the position past the blanks, so pos() afterwards is where the returned view begins.
    // readCell() relies on this when it steps over a single character with setPos(pos() + 1).
    QStringView rest() { skipBlanks(); return s_.mid(i_); }
    qsizetype pos() const { return i_; }
    void setPos(qsizetype p) { i_ = p; }

    // Ends at a blank or tab only, so punctuation stays attached: "bold|" is one word. At the end
    // of the line the result is an empty view, which the callers' own checks then reject.
    QStringView word() {
        skipBlanks();
        qsizetype start = i_;
        while (i_ < s_.size() && s_[i_] != u' ' && s_[i_] != u'\t') ++i_;
        return s_.mid(start, i_ - start);
    }
    void expectWord(QStringView w) {
        QStringView got = word();
        if (got != w) throw Failure{QStringLiteral("expected \"%1\" but found \"%2\"").arg(w, got)};
    }
    // Skips blanks but leaves the character itself unread.
    bool nextIs(QChar c) { skipBlanks(); return i_ < s_.size() && s_[i_] == c; }

    // "text" with "" for a quote.
    QString quotedText() {
        skipBlanks();
        if (i_ >= s_.size() || s_[i_] != u'"') throw Failure{QStringLiteral("expected a quoted text")};
        ++i_;
        QString t;
        for (;;) {
            if (i_ >= s_.size()) throw Failure{QStringLiteral("a quoted text is not closed")};
            QChar c = s_[i_++];
            if (c == u'"') {
                // Two quotes in a row stand for one and the text goes on; a single quote ends it.
                // For "a""b" the loop adds a, then a quote, then b, and stops at the last quote.
                if (i_ < s_.size() && s_[i_] == u'"') { t += u'"'; ++i_; continue; }
                return t;
            }
            t += c;
        }
    }
    // e"text" with backslash escapes (the 'e' already read).
    QString escapedText() {
        // No blanks are skipped here: the quote has to follow the e directly.
        if (i_ >= s_.size() || s_[i_] != u'"') throw Failure{QStringLiteral("expected a quoted text after e")};
        ++i_;
        QString t;
        for (;;) {
            if (i_ >= s_.size()) throw Failure{QStringLiteral("a quoted text is not closed")};
            QChar c = s_[i_++];
            if (c == u'"') return t;
            if (c != u'\\') { t += c; continue; }
            if (i_ >= s_.size()) throw Failure{QStringLiteral("a quoted text is not closed")};
            QChar e = s_[i_++];
            switch (e.unicode()) {
            case 't': t += u'\t'; break;
            case 'n': t += u'\n'; break;
            case 'r': t += u'\r'; break;
            case '"': t += u'"'; break;
            case '\\': t += u'\\'; break;
            case 'u': {
                qsizetype close = s_.indexOf(u'}', i_);
                if (i_ >= s_.size() || s_[i_] != u'{' || close < 0) throw Failure{QStringLiteral("bad \\u escape")};
                bool ok = false;
                uint code = s_.mid(i_ + 1, close - i_ - 1).toUInt(&ok, 16);
                // The code becomes a single UTF-16 unit, hence the limit of FFFF. The writer
                // escapes control characters only and puts all others into the file as they are.
                if (!ok || code > 0xFFFF) throw Failure{QStringLiteral("bad \\u escape")};
                t += QChar(char16_t(code));
                i_ = close + 1;
                break;
            }
            default: throw Failure{QStringLiteral("unknown escape \\%1").arg(e)};
            }
        }
    }
    double number() {
        QStringView w = word();
        auto v = parseNumber(w);
        if (!v) throw Failure{QStringLiteral("\"%1\" is not a number").arg(w)};
        return *v;
    }
    // The word must be a number from its first to its last character: 12abc stops at the a and
    // gives nothing, and so does 1e400, which is out of range for a double. from_chars does accept
    // inf and nan, so callers have to check finiteness or range themselves.
    static std::optional<double> parseNumber(QStringView w) {
        // The limit of 60 keeps the copy within the 64 bytes of buf.
        if (w.isEmpty() || w.size() > 60) return std::nullopt;
        char buf[64];
        for (qsizetype k = 0; k < w.size(); ++k) {
            if (w[k].unicode() > 127) return std::nullopt;
            buf[k] = char(w[k].unicode());
        }
        double v = 0;
        auto res = std::from_chars(buf, buf + w.size(), v);
        if (res.ec != std::errc() || res.ptr != buf + w.size()) return std::nullopt;
        return v;
    }
    bool onOff() {
        QStringView w = word();
        if (w == u"on") return true;
        if (w == u"off") return false;
        throw Failure{QStringLiteral("expected on or off but found \"%1\"").arg(w)};
    }
    RangeRef range() {
        QStringView w = word();
        auto r = RangeRef::parse(w);
        if (!r) throw Failure{QStringLiteral("\"%1\" is not a cell or range").arg(w)};
        return *r;
    }

    // A formula up to the first '|' outside quotes (trailing blanks dropped).
    QString formulaText() {
        // Starts at the current position without skipping blanks; the trim below removes them at
        // both ends. The '|' is left unread for readCell() to find.
        qsizetype start = i_;
        bool inText = false, inSheet = false;
        for (; i_ < s_.size(); ++i_) {
            QChar c = s_[i_];
            if (c == u'"' && !inSheet) inText = !inText;
            else if (c == u'\'' && !inText) inSheet = !inSheet;
            else if (c == u'|' && !inText && !inSheet) break;
        }
        return s_.mid(start, i_ - start).trimmed().toString();
    }

private:
    // A view, not a copy: the text of the line must outlive the reader, and so must the views that
    // word() and rest() hand out.
    QStringView s_;
    qsizetype i_ = 0;
};

// Reads to the end of the line. Attributes may come in any order, and when one is repeated the
// later one wins. What is not mentioned keeps the value f came in with.
void readAttributes(LineReader& in, CellFormat& f) {
    while (!in.atEnd()) {
        QStringView w = in.word();
        if (w == u"fmt") {
            QString code = in.quotedText();
            // General is stored as the empty string, so that a file spelling it out gives a format
            // equal to one that leaves it out.
            f.numberFormat = code.compare(u"General", Qt::CaseInsensitive) == 0 ? QString() : code;
        } else if (w == u"align") {
            QStringView a = in.word();
            if (a == u"left") f.align = Align::Left;
            else if (a == u"center") f.align = Align::Center;
            else if (a == u"right") f.align = Align::Right;
            else if (a == u"general") f.align = Align::General;
            else throw Failure{QStringLiteral("unknown alignment \"%1\"").arg(a)};
        } else if (w == u"font") {
            QString name = in.quotedText();
            double size = in.number();
            // Written as a negated range so that nan, for which every comparison is false, is
            // refused too.
            if (!(size > 0 && size < 410)) throw Failure{QStringLiteral("bad font size")};
            // The defaults go back to "" and 0, the reverse of attributes(). Without this a cell
            // with font "Arial" 10 would compare unequal to an unformatted one.
            f.fontName = name == kDefaultFont ? QString() : name;
            f.fontSize = size == kDefaultFontSize ? 0 : size;
        } else if (w == u"bold") {
            f.bold = true;
        } else if (w == u"italic") {
            f.italic = true;
        } else if (w == u"underline") {
            f.underline = true;
        } else if (w == u"unlocked") {
            f.locked = false;
        } else if (w == u"hidden") {
            f.hidden = true;
        } else {
            throw Failure{QStringLiteral("unknown cell attribute \"%1\"").arg(w)};
        }
    }
}

// A formula held back until the whole file has been read. By then all its cells and names are in
// the book, and a file that fails has attached no formulas.
struct PendingFormula {
    int row;
    int col;
    QString text;
};

// Handles one cell line: the reference already read as `first`, then optional content after '=',
// then optional attributes after '|'. At least one of the two parts must be there. The cell is
// created only after the whole line has been parsed, so a bad line leaves no cell behind.
void readCell(LineReader& in, QStringView first, Workbook::Impl& b, std::vector<PendingFormula>& formulas) {
    // Cell lines use the plain form D9; $D$9 is refused here before the parser sees it.
    if (first.contains(u'$')) throw Failure{QStringLiteral("\"%1\" is neither a keyword nor a cell").arg(first)};
    auto ref = CellRef::parse(first);
    if (!ref) throw Failure{QStringLiteral("\"%1\" is neither a keyword nor a cell").arg(first)};
    if (b.find(ref->row, ref->col) >= 0) {
        throw Failure{QStringLiteral("cell %1 is given twice").arg(ref->name())};
    }
    Value value;
    bool formula = false;
    QString formulaText;
    if (in.nextIs(u'=')) {
        // The '=' is read as a word, so a blank has to separate it from the content.
        in.word();  // '='
        in.skipBlanks();
        QStringView rest = in.rest();
        if (rest.isEmpty()) throw Failure{QStringLiteral("cell %1 has '=' but no content").arg(ref->name())};
        if (rest.startsWith(u'=')) {
            // Steps over the '=' that marks a formula. In D9 = =A1+1 the text left to read is
            // A1+1.
            in.setPos(in.pos() + 1);
            // The text after the file's '=' is the formula's stored text: a second '=' belongs to the formula.
            formulaText = storedFormulaText(in.formulaText());
            if (formulaText.isEmpty()) throw Failure{QStringLiteral("cell %1 has an empty formula").arg(ref->name())};
            formula = true;
        } else if (rest.startsWith(u'"')) {
            value = Value::fromText(in.quotedText());
        } else if (rest.startsWith(u"e\"")) {
            // Steps over the e so that escapedText() begins at the quote.
            in.setPos(in.pos() + 1);
            value = Value::fromText(in.escapedText());
        } else {
            QStringView w = in.word();
            // Logicals are matched in capitals only. The number comes last and must be finite,
            // which shuts out the inf and nan that parseNumber() lets through.
            if (w == u"TRUE" || w == u"FALSE") value = Value::fromBoolean(w == u"TRUE");
            else if (auto e = parseErrorName(w)) value = Value::fromError(*e);
            else if (auto n = LineReader::parseNumber(w); n && std::isfinite(*n)) value = Value::fromNumber(*n);
            else throw Failure{QStringLiteral("cell %1: \"%2\" is not a number, text or formula").arg(ref->name(), w)};
        }
    }
    CellFormat f;
    if (!in.atEnd()) {
        // Once the content is read, only '|' may follow. D9 = 5 6 fails here at the 6.
        if (!in.nextIs(u'|')) throw Failure{QStringLiteral("cell %1: unexpected \"%2\"").arg(ref->name(), in.rest())};
        in.setPos(in.pos() + 1);
        readAttributes(in, f);
    } else if (!formula && value.isEmpty()) {
        throw Failure{QStringLiteral("cell %1 has neither content nor attributes").arg(ref->name())};
    }
    CellData& cell = b.ensure(ref->row, ref->col);
    cell.value = value;
    cell.style = b.styleIndex(f);
    // A formula cell still has an empty value at this moment, since its formula is attached later,
    // so it is kept out of the check for empty cells.
    if (formula) formulas.push_back({ref->row, ref->col, formulaText});
    else b.dropIfEmpty(ref->row, ref->col);  // "D9 |" with nothing after it
}

}  // namespace

// Fills b line by line and stops at the first error, with the line number in the message. Settings
// go straight into b as they are read, so after an error it holds part of the file and the caller
// must not use it as a loaded workbook. A setting missing from the file leaves its field in b as
// it was, so b should come in fresh with its defaults.
Status parseWorkbook(const QByteArray& bytes, const QString& source, Workbook::Impl& b) {
    QByteArray data = bytes;
    // Drops a UTF-8 byte order mark, which would otherwise become part of the header word.
    if (data.startsWith("\xEF\xBB\xBF")) data.remove(0, 3);
    QString text = QString::fromUtf8(data);
    // Decoding puts U+FFFD where bytes are not valid UTF-8. The second test lets through a file
    // that really contains that character, encoded as EF BF BD.
    if (text.contains(QChar::ReplacementCharacter) && !data.contains("\xEF\xBF\xBD")) {
        return Status::error(QStringLiteral("%1 is not a workbook: it is not UTF-8 text").arg(source));
    }
    std::vector<PendingFormula> formulas;
    std::unordered_set<QString> settings;
    // A line gives at most one cell, so the number of lines is an upper bound.
    b.cells.reserve(size_t(data.count('\n')) + 1);
    bool header = false, ended = false;
    int lineNo = 0, cellLines = 0;
    qsizetype pos = 0;
    try {
        while (pos < text.size()) {
            qsizetype nl = text.indexOf(u'\n', pos);
            qsizetype end = nl < 0 ? text.size() : nl;
            QStringView line = QStringView(text).mid(pos, end - pos);
            // Without a final newline, pos ends up one past the size and the loop stops.
            pos = end + 1;
            // Blank and comment lines are counted as well, so the number in a message matches what
            // a text editor shows.
            ++lineNo;
            if (line.endsWith(u'\r')) line.chop(1);
            QStringView trimmed = line.trimmed();
            // Such lines are accepted anywhere, even before the header and after the end line.
            if (trimmed.isEmpty() || trimmed.startsWith(u'#')) continue;
            if (ended) throw Failure{QStringLiteral("text after the end line")};
            LineReader in(line);
            QStringView first = in.word();
            if (!header) {
                if (first != u"VESKBOOK") throw Failure{QStringLiteral("not a workbook file (no VESKBOOK header)")};
                QStringView v = in.word();
                bool ok = false;
                int version = v.toInt(&ok);
                if (!ok || !in.atEnd()) throw Failure{QStringLiteral("bad header")};
                // A higher format number is refused at once, before its lines could be misread; a
                // lower one is read by the same rules as the current one.
                if (version > kFormatVersion) {
                    throw Failure{QStringLiteral("written by a newer version (format %1; this program reads %2)")
                                      .arg(version)
                                      .arg(kFormatVersion)};
                }
                header = true;
                continue;
            }
            // Guards the settings that may appear once. Print settings use a key of two words,
            // such as "print fit", so the different print lines don't clash. Widths and heights
            // are not guarded: a later line for the same column or row replaces the earlier one.
            auto once = [&](const QString& key) {
                if (!settings.insert(key).second) throw Failure{QStringLiteral("setting \"%1\" is given twice").arg(key)};
            };
            if (first == u"end") {
                if (!in.atEnd()) {
                    double n = in.number();
                    // The count is optional, so a bare "end" is accepted. It is compared with the
                    // cell lines read, not the cells kept: a line "D9 |" counts although its cell
                    // is dropped. With "end 3" after two cell lines the file is refused.
                    if (n != cellLines) {
                        throw Failure{QStringLiteral("the end line counts %1 cells but %2 were read").arg(n).arg(cellLines)};
                    }
                }
                ended = true;
            } else if (first == u"sheet") {
                once(QStringLiteral("sheet"));
                b.sheetName = in.quotedText();
            } else if (first == u"calc") {
                once(QStringLiteral("calc"));
                QStringView w = in.word();
                if (w != u"auto" && w != u"manual") throw Failure{QStringLiteral("calc must be auto or manual")};
                b.autoCalc = w == u"auto";
            } else if (first == u"iteration") {
                once(QStringLiteral("iteration"));
                b.iteration.enabled = in.onOff();
                double n = in.number();
                double change = in.number();
                // nan is caught as well: it differs from its own floor, and the test on change is
                // negated for the same reason.
                if (n < 1 || n > 32767 || n != std::floor(n) || !(change >= 0)) {
                    throw Failure{QStringLiteral("bad iteration limits")};
                }
                b.iteration.maxIterations = int(n);
                b.iteration.maxChange = change;
            } else if (first == u"protect") {
                once(QStringLiteral("protect"));
                b.sheetProtected = in.onOff();
            } else if (first == u"print") {
                QStringView what = in.word();
                once(QStringLiteral("print ") + what.toString());
                if (what == u"area") {
                    in.skipBlanks();
                    if (in.rest() == u"none") in.word();
                    else b.printArea = in.range();
                } else if (what == u"fit") {
                    b.printFit = in.onOff();
                } else if (what == u"gridlines") {
                    b.printGridLines = in.onOff();
                } else {
                    throw Failure{QStringLiteral("unknown print setting \"%1\"").arg(what)};
                }
            } else if (first == u"active") {
                once(QStringLiteral("active"));
                QStringView w = in.word();
                auto c = CellRef::parse(w);
                if (!c) throw Failure{QStringLiteral("\"%1\" is not a cell").arg(w)};
                b.active = *c;
            } else if (first == u"selection") {
                once(QStringLiteral("selection"));
                // The list in the file replaces the selection b came with.
                b.selection.clear();
                for (QStringView part : in.word().split(u',')) {
                    auto r = RangeRef::parse(part);
                    if (!r) throw Failure{QStringLiteral("\"%1\" is not a cell or range").arg(part)};
                    b.selection.append(*r);
                }
            } else if (first == u"name") {
                QString name = in.word().toString();
                if (!isValidName(name)) throw Failure{QStringLiteral("\"%1\" is not a valid name").arg(name)};
                // Has to come before defineNameIn(), which would silently replace the earlier
                // definition.
                if (b.lookupName(name)) throw Failure{QStringLiteral("name %1 is defined twice").arg(name)};
                in.expectWord(u"=");
                defineNameIn(b, name, in.range());
            } else if (first == u"width") {
                QStringView col = in.word();
                int c = columnNumber(col);
                double w = in.number();
                // Column number 0 means the word is not a column.
                if (c == 0 || !(w >= 0 && w <= 255)) throw Failure{QStringLiteral("bad column width")};
                b.widths[c] = w;
            } else if (first == u"height") {
                double r = in.number();
                double h = in.number();
                if (r < 1 || r > kMaxRows || r != std::floor(r) || !(h >= 0 && h <= 409)) {
                    throw Failure{QStringLiteral("bad row height")};
                }
                b.heights[int(r)] = h;
            } else {
                readCell(in, first, b, formulas);
                ++cellLines;
                // Skips the check for leftovers below, because readCell() has already used or
                // refused everything on the line.
                continue;
            }
            // Every setting must use up its line: "calc auto x" fails here.
            if (!in.atEnd()) throw Failure{QStringLiteral("unexpected \"%1\"").arg(in.rest())};
        }
        if (!header) throw Failure{QStringLiteral("empty file: not a workbook")};
        // Catches a file cut off at a line boundary, where each remaining line is still well
        // formed.
        if (!ended) throw Failure{QStringLiteral("the file ends before its end line (truncated)")};
    } catch (const Failure& f) {
        // No line was read, which happens only for an empty text, so there is no number to give.
        if (lineNo == 0) return Status::error(QStringLiteral("%1: %2").arg(source, f.what));
        return Status::error(QStringLiteral("%1, line %2: %3").arg(source).arg(lineNo).arg(f.what));
    }
    b.formulas.reserve(formulas.size());
    // Formulas are attached in file order, which in files from writeWorkbook() is row by row.
    for (const PendingFormula& p : formulas) b.attachFormula(p.row, p.col, p.text);
    return Status::ok();
}

}  // namespace vesk::book
