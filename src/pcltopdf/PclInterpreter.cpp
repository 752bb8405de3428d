// The PCL interpreter: cursor, margins, fonts, rules and page ejects.
#include "pcltopdf/PclInterpreter.h"

#include <algorithm>
#include <cmath>

#include "pcltopdf/PclParser.h"

namespace vesk::pcl {
namespace {

// Portrait US Letter: the logical page starts a quarter inch in from the sheet's left edge and is
// eight inches wide; it starts at the sheet's top.
constexpr double kLogicalLeft = 0.25 * kUnitsPerInch;
constexpr double kLogicalWidth = 8 * kUnitsPerInch;
// 1/720 inch, so a position of 720 decipoints is one inch.
constexpr double kDecipoint = kUnitsPerInch / 720;
// Ten characters and, on the next line, six lines to the inch.
constexpr double kDefaultHmi = kUnitsPerInch / 10;
constexpr double kDefaultVmi = kUnitsPerInch / 6;
constexpr double kDefaultTopMargin = kUnitsPerInch / 2;
constexpr int kMaxCursorStack = 20;

// The characters of a font selection, as the escapes set them.
struct Selection {
    QString symbolSet = "8U";
    bool proportional = false;
    // Characters to the inch, which sets the size of a fixed-pitch font. The height below is in
    // points and counts for proportional fonts.
    double pitch = 10;
    double height = 12;
    int style = 0;
    int weight = 0;
    int typeface = 3;
};

// Where the limits cross, lo wins, whereas std::clamp requires them in order.
double clampTo(double v, double lo, double hi) { return std::max(lo, std::min(hi, v)); }

// The caller makes sure that at + 1 is inside the data. The casts to unsigned char stop bytes from
// 0x80 up from turning negative: 0x01 0x90 gives 400.
quint16 be16(const QByteArray& d, int at) {
    return static_cast<quint16>((static_cast<unsigned char>(d[at]) << 8) | static_cast<unsigned char>(d[at + 1]));
}

// Walks the parser's tokens once and turns them into pages of placed characters and rules.
// Commands change only the settings and the cursor; print and rule add the marks, and eject closes
// a page. marked_ tells whether the current page has a mark, so that the end of the job or a reset
// adds no empty page. Positions are kept relative to the logical page, and kLogicalLeft is added
// when a mark is stored.
class Interpreter {
public:
    explicit Interpreter(const AdvanceFunction& advance) : advance_(advance) { reset(); }

    Result run(const QByteArray& job) {
        Parser parser(job);
        Token t;
        while (parser.next(t)) {
            switch (t.kind) {
            case Token::Kind::Byte: byte(t.byte); break;
            case Token::Kind::Escape: escape(t.byte); break;
            case Token::Kind::Command: command(t); break;
            }
        }
        // A job that ends with a form feed has no mark left here and gets no extra blank page.
        if (marked_) eject();
        // An assignment, so it has to come before the skipped counts are appended.
        result_.notes = parser.notes();
        for (const auto& [what, count] : skipped_) {
            result_.notes << QString("skipped %1 (%2 time%3)").arg(what).arg(count).arg(count == 1 ? "" : "s");
        }
        // Moves the result out, so an Interpreter serves one job.
        return std::move(result_);
    }

private:
    // Puts the settings back to their defaults but leaves the pages, the current marks and the
    // skip counts. firstLine comes last because it places the cursor from the margin and line
    // height set above it.
    void reset() {
        unit_ = kUnitsPerInch / 300;
        hmi_ = kDefaultHmi;
        vmi_ = kDefaultVmi;
        topMargin_ = kDefaultTopMargin;
        leftMargin_ = 0;
        rightMargin_ = kLogicalWidth;
        primary_ = Selection();
        secondary_ = Selection();
        primaryId_ = secondaryId_ = -1;
        useSecondary_ = false;
        lineTermination_ = 0;
        ruleWidth_ = ruleHeight_ = 0;
        pattern_ = 0;
        cursorStack_.clear();
        firstLine();
    }

    void firstLine() {
        x_ = leftMargin_;
        // The baseline sits three quarters of a line below the top margin: by default 1/2 + 0.75/6
        // = 0.625 inch from the top.
        y_ = topMargin_ + 0.75 * vmi_;
    }

    void skip(const QString& what) { ++skipped_[what]; }

    // Stores the page even when it is empty; callers that do not want a blank page test marked_
    // first. The moved-from page is replaced by a new one before it is used again.
    void eject() {
        result_.pages.push_back(std::move(page_));
        page_ = Page();
        marked_ = false;
        firstLine();
    }

    // --- fonts

    const Selection& selection() const { return useSecondary_ ? secondary_ : primary_; }
    int selectedId() const { return useSecondary_ ? secondaryId_ : primaryId_; }

    // The selection a font ID stands for: a downloaded font's header, else the current one.
    Selection effective() const {
        // An ID of -1 means that the font is chosen by its characteristics. An ID with no stored
        // header falls back to them too.
        const int id = selectedId();
        if (id >= 0) {
            const auto it = softFonts_.find(id);
            if (it != softFonts_.end()) return it->second;
        }
        return selection();
    }

    static FontSpec specFor(const Selection& s) {
        FontSpec f;
        // At pitch 10 this gives 12 points, whose characters are 7.2 points or 1/10 inch wide. The
        // clamp also keeps a zero pitch out of the division.
        const double fixedPoints = 120.0 / clampTo(s.pitch, 0.5, 100);  // Courier metrics: 0.6 em a character
        f.bold = s.weight >= 3;
        f.italic = (s.style & 3) != 0;
        // Tested before the spacing, so a proportional selection with this symbol set still gets
        // the OCR face.
        if (s.symbolSet == "0O") {
            f.face = FontSpec::Face::OcrA;
            f.points = s.proportional ? clampTo(s.height, 1, 200) : fixedPoints;
        } else if (!s.proportional) {
            f.face = FontSpec::Face::Courier;
            f.points = fixedPoints;
        } else {
            const bool serif = s.typeface == 5 || s.typeface == 4101 || s.typeface == 4197 || s.typeface == 16901;
            f.face = serif ? FontSpec::Face::Serif : FontSpec::Face::Sans;
            f.points = clampTo(s.height, 1, 200);
        }
        return f;
    }

    // A new fixed-pitch font sets the horizontal motion index to its pitch.
    void fontChanged() {
        const Selection s = effective();
        // A proportional font leaves the index as it was; tabs and column moves go on using it.
        if (!s.proportional) hmi_ = kUnitsPerInch / clampTo(s.pitch, 0.5, 100);
    }

    void fontAttribute(Selection& s, int& id, const Token& t) {
        // Setting a characteristic ends a selection by ID, otherwise effective() would go on
        // returning the downloaded font and the new value would have no effect.
        id = -1;
        switch (t.letter) {
        case 'P': s.proportional = t.value >= 1; break;
        // A pitch or height of zero or less is ignored and the previous one stays.
        case 'H': if (t.value > 0) s.pitch = t.value; break;
        case 'V': if (t.value > 0) s.height = t.value; break;
        case 'S': s.style = static_cast<int>(t.value); break;
        case 'B': s.weight = static_cast<int>(t.value); break;
        case 'T': s.typeface = static_cast<int>(t.value); break;
        case 'W': break;  // character data of a soft font: the converter draws with its own faces
        default: skip(QString("ESC %1s..%2").arg(t.parameterized).arg(t.letter)); return;
        }
        fontChanged();
    }

    // A font header download: keeps what the printer would select the font by.
    void fontHeader(const QByteArray& d) {
        // The last byte read below is at offset 25, so a shorter header is dropped whole.
        if (d.size() < 26) return;
        Selection s;
        s.proportional = static_cast<unsigned char>(d[13]) != 0;
        const quint16 set = be16(d, 14);
        // The set is packed as number times 32 plus letter: 277 is 8 * 32 + 21, and 21 + 64 is
        // 'U', giving "8U".
        s.symbolSet = QString::number(set / 32) + QChar(static_cast<char>(set % 32 + 64));
        // The width is in quarter dots at 300 to the inch: 120 gives 1200 / 120 = 10 characters an
        // inch. The height on the next line uses the same unit, so 200 gives 50 dots or 12 points.
        // A zero falls back to the default.
        s.pitch = be16(d, 16) > 0 ? 300.0 * 4 / be16(d, 16) : 10;
        s.height = be16(d, 18) > 0 ? be16(d, 18) / 4.0 / 300 * 72 : 12;
        s.style = static_cast<unsigned char>(d[23]);
        // Signed, because light weights are negative: 0xFD is -3 here, while read as 253 it would
        // count as bold.
        s.weight = static_cast<signed char>(d[24]);
        s.typeface = static_cast<unsigned char>(d[25]);
        // Filed under the ID that an earlier ESC *c#D set. A second header for the same ID
        // replaces the first.
        softFonts_[fontId_] = s;
    }

    // --- text

    void print(char32_t ch, bool visible) {
        const FontSpec font = specFor(effective());
        const bool fixed = !effective().proportional;
        double width = hmi_;
        // Without an advance function the width is taken as half the point size.
        if (!fixed) width = advance_ ? advance_(font, ch) : font.points * 100 * 0.5;
        // Text below the sheet's end starts a new page, and the character then goes to the left
        // margin of its first line.
        if (y_ > kPageLength) eject();
        // Blanks move the cursor but leave no mark, so a page of spaces alone does not count as
        // marked.
        if (visible && ch != U' ' && ch != 0xA0) {
            page_.text.push_back(TextMark{kLogicalLeft + x_, y_, font, ch});
            // One entry for each mark, false for text and true for a rule, which keeps the job's
            // drawing order across the two separate lists.
            page_.order.push_back(false);
            marked_ = true;
        }
        x_ += width;
        lastAdvance_ = width;
    }

    void byte(unsigned char c) {
        if (pjl_) return;  // job-language lines until the next escape
        if (hpgl_) return;
        switch (c) {
        // Goes back by the width of the last character printed and stops at the left margin.
        case 8: x_ = std::max(leftMargin_, x_ - lastAdvance_); return;
        case 9: {
            const double tab = 8 * hmi_;
            // Stops are eight columns apart, counted from the left margin. At 1/10 inch a column,
            // a cursor at 0.8 inch goes to 1.6. The small addend keeps a cursor that rounding left
            // just short of a stop from landing on that same stop again.
            x_ = leftMargin_ + (std::floor((x_ - leftMargin_) / tab + 1e-9) + 1) * tab;
            return;
        }
        case 10:
            // Mode 2 adds a carriage return to a line feed, mode 1 adds a line feed to a carriage
            // return, and mode 3 does both.
            if (lineTermination_ == 2 || lineTermination_ == 3) x_ = leftMargin_;
            y_ += vmi_;
            return;
        case 12:
            // Not tied to marked_, so a form feed on an empty page does give a blank page.
            eject();
            return;
        case 13:
            x_ = leftMargin_;
            if (lineTermination_ == 1 || lineTermination_ == 3) y_ += vmi_;
            return;
        case 14: useSecondary_ = true; fontChanged(); return;
        case 15: useSecondary_ = false; fontChanged(); return;
        default: break;
        }
        if (c < 32 || c == 127) return;
        const char32_t ch = characterFor(effective().symbolSet, c);
        // These bytes take no room at all. Any other byte the set lacks is printed as an invisible
        // blank and still moves the cursor.
        if (ch == 0 && c >= 0x80 && c < 0xA0) return;  // the control range of the upper half
        print(ch == 0 ? U' ' : ch, ch != 0);
    }

    void escape(unsigned char c) {
        pjl_ = false;
        switch (c) {
        case 'E':
            // The page has to go out before reset moves the cursor and drops the settings.
            if (marked_) eject();
            reset();
            hpgl_ = false;
            return;
        case '9': leftMargin_ = 0; rightMargin_ = kLogicalWidth; return;
        case '=': y_ += vmi_ / 2; return;
        default: skip(QString("ESC %1").arg(QChar(c))); return;
        }
    }

    void rule(const Token& t) {
        int shade = 100;
        const int kind = static_cast<int>(t.value);
        if (kind == 1) shade = 0;
        else if (kind == 2) shade = std::clamp(pattern_, 0, 100);
        else if (kind == 3) shade = 30;  // cross-hatch patterns drawn as a light grey
        else if (kind != 0 && kind != 5) { skip(QString("ESC *c%1P").arg(kind)); return; }
        const double x = std::max(0.0, x_);
        const double y = std::max(0.0, y_);
        // The rule is cut at the right edge of the logical page and at the bottom of the sheet.
        // What has no width or height left is not stored, and the cursor does not move.
        const double w = std::min(ruleWidth_, kLogicalWidth - x);
        const double h = std::min(ruleHeight_, kPageLength - y);
        if (w <= 0 || h <= 0) return;
        page_.rules.push_back(RuleMark{kLogicalLeft + x, y, w, h, shade});
        page_.order.push_back(true);
        marked_ = true;
    }

    // A value written with a sign moves from the cursor, one without is a position. In the default
    // unit "+300" goes one inch to the right and "300" goes to one inch from the logical page's
    // edge.
    double horizontal(const Token& t, double scale) const { return t.signedValue ? x_ + t.value * scale : t.value * scale; }
    double vertical(const Token& t, double scale) const {
        // Unsigned positions count from the top margin: one inch with the default margin is 1.5
        // inches down the sheet.
        return t.signedValue ? y_ + t.value * scale : topMargin_ + t.value * scale;
    }

    void command(const Token& t) {
        if (t.parameterized != '%') pjl_ = false;
        const QString key = QString("ESC %1%2..%3").arg(t.parameterized).arg(t.group ? QString(t.group) : QString())
                                .arg(t.letter);
        // While HP-GL/2 is on, PCL commands are passed over until ESC %#A returns. ESC E ends it
        // too, through escape().
        if (hpgl_ && !(t.parameterized == '%' && t.letter == 'A')) return;
        switch (t.parameterized) {
        case '&': ampersand(t, key); return;
        case '*': star(t, key); return;
        case '(':
        case ')': font(t, key); return;
        case '%':
            if (t.letter == 'B') { hpgl_ = true; skip("HP-GL/2 drawing"); }
            else if (t.letter == 'A') hpgl_ = false;
            else if (t.letter == 'X') pjl_ = true;  // universal exit: job-language lines may follow
            else skip(key);
            return;
        default: skip(key); return;
        }
    }

    // Handled commands return from inside the switch. A break leads to the end, where the command
    // is noted as skipped.
    void ampersand(const Token& t, const QString& key) {
        const double v = t.value;
        switch (t.group) {
        case 'l':
            switch (t.letter) {
            case 'O': if (v != 0) skip("landscape or reverse orientation"); return;
            // Given in lines of the current height, so it depends on any line spacing set before
            // it. The cursor stays where it is.
            case 'E': topMargin_ = clampTo(v * vmi_, 0, kPageLength); return;
            case 'D': if (v > 0) vmi_ = kUnitsPerInch / v; return;
            // In 1/48 inch: 8 gives the default 1/6 inch.
            case 'C': vmi_ = clampTo(v, 0, 1000) * kUnitsPerInch / 48; return;
            case 'A': if (v != 2) skip("page sizes other than Letter"); return;
            case 'L': case 'S': case 'H': case 'X': case 'P': case 'F': case 'G': case 'U': case 'Z': case 'M':
            case 'T': return;  // paper handling: nothing to draw
            default: break;
            }
            break;
        case 'a':
            switch (t.letter) {
            case 'L': leftMargin_ = clampTo(v * hmi_, 0, rightMargin_); return;
            // The margin is the right edge of the named column, hence the added one: column 79 at
            // ten to the inch gives 8 inches, the full width.
            case 'M': rightMargin_ = clampTo((v + 1) * hmi_, leftMargin_, kLogicalWidth); return;
            case 'R':
                // Row 0 is the same baseline that firstLine uses.
                y_ = t.signedValue ? y_ + v * vmi_ : topMargin_ + (v + 0.75) * vmi_;
                return;
            case 'C': x_ = horizontal(t, hmi_); return;
            case 'H': x_ = horizontal(t, kDecipoint); return;
            case 'V': y_ = vertical(t, kDecipoint); return;
            case 'P': if (v != 0) skip("rotated print direction"); return;
            case 'G': return;
            default: break;
            }
            break;
        case 'k':
            switch (t.letter) {
            // In 1/120 inch: 12 gives ten characters an inch.
            case 'H': hmi_ = clampTo(v, 0, 10000) * kUnitsPerInch / 120; return;
            case 'G': lineTermination_ = static_cast<int>(v) & 3; return;
            case 'S':
                primary_.pitch = v == 2 ? 16.67 : v == 4 ? 12 : 10;
                fontChanged();
                return;
            default: break;
            }
            break;
        case 'u': if (t.letter == 'D') { if (v > 0) unit_ = kUnitsPerInch / v; return; } break;
        case 'd': if (t.letter == 'D' || t.letter == '@') return; break;  // underline: not drawn
        case 's': if (t.letter == 'C') return; break;
        case 'f':
            if (t.letter == 'S') {
                // A push beyond the limit is ignored, and so is a pop from an empty stack, which
                // leaves the cursor in place.
                if (v == 0 && static_cast<int>(cursorStack_.size()) < kMaxCursorStack) cursorStack_.push_back({x_, y_});
                if (v == 1 && !cursorStack_.empty()) {
                    std::tie(x_, y_) = cursorStack_.back();
                    cursorStack_.pop_back();
                }
                return;
            }
            skip("macros");
            return;
        case 'p':
            if (t.letter == 'X') {
                // Transparent data: control codes in it are not obeyed but printed as blanks that
                // move the cursor.
                for (char c : t.data) {
                    const char32_t ch = characterFor(effective().symbolSet, static_cast<unsigned char>(c));
                    print(ch == 0 ? U' ' : ch, ch != 0);
                }
                return;
            }
            break;
        case 'n': case 'r': case 't': return;  // IDs, page flushing, text parsing: nothing to draw
        default: break;
        }
        skip(key);
    }

    void star(const Token& t, const QString& key) {
        const double v = t.value;
        switch (t.group) {
        case 'p':
            if (t.letter == 'X') { x_ = horizontal(t, unit_); return; }
            if (t.letter == 'Y') { y_ = vertical(t, unit_); return; }
            if (t.letter == 'R' || t.letter == 'P') return;
            break;
        case 'c':
            switch (t.letter) {
            // A and B give the size in the job's units, H and V in decipoints. The size stays set
            // after a rule is drawn, so repeated P commands draw equal rules.
            case 'A': ruleWidth_ = std::max(0.0, v) * unit_; return;
            case 'B': ruleHeight_ = std::max(0.0, v) * unit_; return;
            case 'H': ruleWidth_ = std::max(0.0, v) * kDecipoint; return;
            case 'V': ruleHeight_ = std::max(0.0, v) * kDecipoint; return;
            case 'G': pattern_ = static_cast<int>(v); return;
            case 'P': rule(t); return;
            // The ID that the next font header is stored under.
            case 'D': fontId_ = static_cast<int>(v); return;
            case 'E': case 'F': case 'W': case 'Q': case 'T': case 'K': case 'L': case 'X': case 'Y': case 'R':
            case 'S': case 'I': return;  // downloads and frames: nothing to draw
            default: break;
            }
            break;
        case 'v': case 'l': case 'o': return;  // patterns, transparency, logic, quality
        case 'r': case 'b': case 't': case 'g': case 'm':
            // Noted only for a transfer with data or for the start command, so setup commands do
            // not swell the count.
            if (!t.data.isEmpty() || t.letter == 'A') skip("raster graphics");
            return;
        default: break;
        }
        skip(key);
    }

    void font(const Token& t, const QString& key) {
        const bool primary = t.parameterized == '(';
        Selection& s = primary ? primary_ : secondary_;
        int& id = primary ? primaryId_ : secondaryId_;
        if (t.group == 's') {
            // Only the ')' form carries a font header; '(' with the same letter carries character
            // data and goes to fontAttribute.
            if (!primary && t.letter == 'W') { fontHeader(t.data); return; }
            fontAttribute(s, id, t);
            return;
        }
        if (t.group != 0) { skip(key); return; }
        if (t.letter == 'X') { id = static_cast<int>(t.value); fontChanged(); return; }
        if (t.letter == '@') {  // the default font
            s = Selection();
            id = -1;
            fontChanged();
            return;
        }
        // Value and letter are joined to the form characterFor compares with: 8 and 'U' make "8U".
        s.symbolSet = QString::number(static_cast<int>(t.value)) + QChar(t.letter);
        id = -1;
        fontChanged();
    }

    AdvanceFunction advance_;
    Result result_;
    Page page_;
    bool marked_ = false;
    bool hpgl_ = false;
    bool pjl_ = false;
    std::map<QString, int> skipped_;
    double unit_ = 24, hmi_ = 0, vmi_ = 0, topMargin_ = 0, leftMargin_ = 0, rightMargin_ = 0;
    double x_ = 0, y_ = 0, lastAdvance_ = 0;
    Selection primary_, secondary_;
    int primaryId_ = -1, secondaryId_ = -1, fontId_ = 0;
    bool useSecondary_ = false;
    int lineTermination_ = 0;
    double ruleWidth_ = 0, ruleHeight_ = 0;
    int pattern_ = 0;
    std::vector<std::pair<double, double>> cursorStack_;
    std::map<int, Selection> softFonts_;
};

// The upper half of HP Roman-8 (0xA0 to 0xFF); 0 where the set has no character.
constexpr char16_t kRoman8[96] = {
    0x00A0, 0x00C0, 0x00C2, 0x00C8, 0x00CA, 0x00CB, 0x00CE, 0x00CF, 0x00B4, 0x02CB, 0x02C6, 0x00A8, 0x02DC, 0x00D9,
    0x00DB, 0x20A4, 0x00AF, 0x00DD, 0x00FD, 0x00B0, 0x00C7, 0x00E7, 0x00D1, 0x00F1, 0x00A1, 0x00BF, 0x00A4, 0x00A3,
    0x00A5, 0x00A7, 0x0192, 0x00A2, 0x00E2, 0x00EA, 0x00F4, 0x00FB, 0x00E1, 0x00E9, 0x00F3, 0x00FA, 0x00E0, 0x00E8,
    0x00F2, 0x00F9, 0x00E4, 0x00EB, 0x00F6, 0x00FC, 0x00C5, 0x00EE, 0x00D8, 0x00C6, 0x00E5, 0x00ED, 0x00F8, 0x00E6,
    0x00C4, 0x00EC, 0x00D6, 0x00DC, 0x00C9, 0x00EF, 0x00DF, 0x00D4, 0x00C1, 0x00C3, 0x00E3, 0x00D0, 0x00F0, 0x00CD,
    0x00CC, 0x00D3, 0x00D2, 0x00D5, 0x00F5, 0x0160, 0x0161, 0x00DA, 0x0178, 0x00FF, 0x00DE, 0x00FE, 0x00B7, 0x00B5,
    0x00B6, 0x00BE, 0x2014, 0x00BC, 0x00BD, 0x00AA, 0x00BA, 0x00AB, 0x25A0, 0x00BB, 0x00B1, 0x0000,
};

// Windows-1252 0x80 to 0x9F.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E,
    0x0178,
};

}  // namespace

// Returns 0 where the set has no character. ASCII is the same in every set; only the upper half
// depends on symbolSet.
char32_t characterFor(const QString& symbolSet, unsigned char byte) {
    if (byte < 0x20 || byte == 0x7F) return 0;
    if (byte < 0x80) return byte;
    if (symbolSet == "0N") return byte >= 0xA0 ? byte : 0;
    if (symbolSet == "19U") return byte >= 0xA0 ? byte : kWindows1252[byte - 0x80];
    if (symbolSet == "0O" || symbolSet == "0U") return 0;  // seven-bit sets
    // A set not named above is read as Roman-8, so unknown sets still give text.
    return byte >= 0xA0 ? kRoman8[byte - 0xA0] : 0;
}

// A new Interpreter for each call, so no fonts or settings pass from one job to the next.
Result interpret(const QByteArray& job, const AdvanceFunction& advance) { return Interpreter(advance).run(job); }

}  // namespace vesk::pcl
