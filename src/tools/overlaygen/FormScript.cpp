// The form description compiler.
#include "tools/overlaygen/FormScript.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace vesk::overlaygen {
namespace {

constexpr double kDotsPerLine = 50;    // 6 lines an inch at 300 dots an inch
constexpr double kDotsPerColumn = 30;  // 10 columns an inch
constexpr double kCaptionSize = 6.5;
constexpr double kTagSize = 7;
constexpr int kBoxLine = 2;  // dots

// Words of a line; a quoted text is one word, without its quotes.
QStringList words(const QString& line) {
    // The quoted form is tried first, so blanks inside quotes do not split a text. A quote with no
    // partner falls to the second form and stays in the word as an ordinary character.
    QStringList out;
    static const QRegularExpression re(R"re("([^"]*)"|(\S+))re");
    auto it = re.globalMatch(line);
    while (it.hasNext()) {
        const auto m = it.next();
        // Testing the capture's start rather than its length keeps an empty "" as an empty word,
        // which is how a field is given no tag.
        out << (m.capturedStart(1) >= 0 ? m.captured(1) : m.captured(2));
    }
    return out;
}

double baseline(double line) { return (line - 1 + 0.75) * kDotsPerLine; }
double columnLeft(double column) { return (column - 1) * kDotsPerColumn; }

// Trims trailing zeros after the decimal point: 6.50 becomes 6.5 and 7.00 becomes 7. The loop
// stops once the point is gone, so 10.00 ends as 10, not 1.
QByteArray number(double v) {
    QByteArray s = QByteArray::number(v, 'f', 2);
    while (s.contains('.') && (s.endsWith('0') || s.endsWith('.'))) s.chop(1);
    return s;
}

QByteArray moveTo(double x, double y) {
    return "\x1b*p" + QByteArray::number(std::lround(x)) + "x" + QByteArray::number(std::lround(y)) + "Y";
}

// Moves to the top left corner, then sends width, height and fill as one combined escape sequence:
// the lower-case letters keep it open and the capital P ends it. A shade of 100 or more is a solid
// fill; less uses the grey pattern of that percentage.
QByteArray rect(double x, double y, double w, double h, int shade = 100) {
    QByteArray out = moveTo(x, y) + "\x1b*c" + QByteArray::number(std::lround(w)) + "a" +
                     QByteArray::number(std::lround(h)) + "b";
    if (shade >= 100) return out + "0P";
    return out + QByteArray::number(shade) + "g2P";
}

// Four solid bars kept inside the w by h area; the bottom and right ones are pulled in by the
// thickness t so the outer size stays exact.
QByteArray outline(double x, double y, double w, double h, int t) {
    return rect(x, y, w, t) + rect(x, y + h - t, w, t) + rect(x, y, t, h) + rect(x + w - t, y, t, h);
}

// The width of a text in dots, in the face the converter draws a proportional sans font with.
double textWidth(const QString& text, double size, bool bold) {
    QFont f("Liberation Sans");
    // Measured at 100 points and scaled down, which keeps rounding at small sizes out of the
    // result. An advance of 200 at 100 dots an inch is 2 inches, or 600 printer dots, and so 42
    // dots at size 7. Qt needs a QGuiApplication to exist before fonts are measured.
    f.setPointSizeF(100);
    f.setBold(bold);
    f.setKerning(false);
    const QFontMetricsF m(f);
    return m.horizontalAdvance(text) / m.fontDpi() * 300 * size / 100;
}

// One instance must serve the whole script, because the drawing and the last selected font carry
// over from line to line.
class Compiler {
public:
    // Runs one command. The word list must not be empty, which compileForm ensures by skipping
    // blank lines. On failure the error holds the reason, mostly with the command's syntax
    // appended.
    bool line(const QStringList& w, QString& error) {
        const QString& op = w[0];
        // The index counts the command itself as word 0. A missing word fails the same way as one
        // that is not a number.
        auto num = [&](int i, double& v) {
            bool ok = false;
            if (i < w.size()) v = w[i].toDouble(&ok);
            if (!ok) error = QString("%1: argument %2 is not a number").arg(op).arg(i);
            return ok;
        };
        double l = 0, c = 0, a = 0, b = 0, p = 0;
        if (op == "form") {
            if (w.size() != 3) { error = "form needs two file names"; return false; }
            overlay.plainName = w[1];
            overlay.fontsName = w[2];
            return true;
        }
        if (op == "text" || op == "rtext") {
            if (w.size() < 5 || !num(1, l) || !num(2, c) || !num(3, a)) { error += " (text L C SIZE [bold] \"words\")"; return false; }
            // The word count is checked too, so that in "text 1 1 9 bold" the word bold is the
            // text to print and not the style.
            const bool bold = w.size() > 5 && w[4] == "bold";
            return text(w.last(), l, c, a, bold, op == "rtext", error);
        }
        if (op == "caption") {
            if (w.size() != 4 || !num(1, l) || !num(2, c)) { error += " (caption L C \"words\")"; return false; }
            return text(w[3], l, c, kCaptionSize, false, false, error);
        }
        if (op == "field") {
            if (w.size() != 5 || !num(1, l) || !num(2, c) || !num(3, a)) { error += " (field L C W \"tag\")"; return false; }
            box(l, c, a, 1, kBoxLine);
            // The tag ends clear of the box. For column 11 the box's left edge is at 295 dots, and
            // the tag ends at 292.5 less the 4-dot gap in text(), or 288.5.
            return w[4].isEmpty() || text(w[4], l, c - 0.25, kTagSize, true, true, error);
        }
        if (op == "box") {
            if (w.size() < 4 || !num(1, l) || !num(2, c) || !num(3, a)) { error += " (box L C W [H])"; return false; }
            b = 1;
            if (w.size() > 4 && !num(4, b)) return false;
            box(l, c, a, b, kBoxLine);
            return true;
        }
        if (op == "rule" || op == "vrule") {
            if (w.size() < 4 || !num(1, l) || !num(2, c) || !num(3, a)) { error += " (rule L C LENGTH [T])"; return false; }
            p = kBoxLine;
            if (w.size() > 4 && !num(4, p)) return false;
            // Rules sit exactly on the grid, without the margins box() adds: "rule 3 11 20" starts
            // at 300, 100 and is 600 dots long and 2 thick.
            const double x = columnLeft(c), y = (l - 1) * kDotsPerLine;
            pcl += op == "rule" ? rect(x, y, a * kDotsPerColumn, p) : rect(x, y, p, a * kDotsPerLine);
            return true;
        }
        if (op == "shade") {
            if (w.size() != 6 || !num(1, l) || !num(2, c) || !num(3, a) || !num(4, b) || !num(5, p)) { error += " (shade L C W H PERCENT)"; return false; }
            pcl += rect(columnLeft(c), (l - 1) * kDotsPerLine, a * kDotsPerColumn, b * kDotsPerLine, static_cast<int>(p));
            return true;
        }
        if (op == "dotbox") {
            if (w.size() != 5 || !num(1, l) || !num(2, c) || !num(3, a) || !num(4, b)) { error += " (dotbox X Y W H)"; return false; }
            // Here l and c hold X and Y in dots, so no grid conversion is applied.
            pcl += outline(l, c, a, b, kBoxLine);
            return true;
        }
        error = "unknown command " + op;
        return false;
    }

    Overlay overlay;
    QByteArray pcl;

private:
    // A box that frames W columns of text on its lines, clear of the characters' ascenders and descenders.
    void box(double l, double c, double w, double h, int t) {
        // The frame is 5 dots wider than the columns on both sides and starts 2 dots below the
        // line's top. "box 3 11 4" gives left 295, top 102, width 130 and height 52.
        const double x = columnLeft(c) - 5, y = (l - 1) * kDotsPerLine + 2;
        pcl += outline(x, y, w * kDotsPerColumn + 10, h * kDotsPerLine + 2, t);
    }

    bool text(const QString& s, double l, double c, double size, bool bold, bool rightAligned, QString& error) {
        // Control characters must be kept out because an escape character in a text would start a
        // PCL command.
        for (QChar ch : s) {
            if (ch.unicode() < 32 || ch.unicode() > 126) {
                error = "only printable ASCII in texts";
                return false;
            }
        }
        // The font sequence is sent only when size or weight changes. font_ starts at 0, so the
        // first text of a normal size selects its font. Any other code that changes the font in
        // pcl would have to update these two fields.
        if (size != font_ || bold != bold_) {
            pcl += "\x1b(8U\x1b(s1p" + number(size) + "v0s" + (bold ? "3" : "0") + "b4148T";
            font_ = size;
            bold_ = bold;
        }
        double x = columnLeft(c);
        if (rightAligned) x -= textWidth(s, size, bold) + 4;
        pcl += moveTo(x, baseline(l)) + s.toLatin1();
        return true;
    }

    double font_ = 0;
    bool bold_ = false;
};

}  // namespace

// Stops at the first bad line and leaves the caller's overlay untouched unless the whole script
// compiles. The reported line number starts at 1 and counts blank and comment lines.
bool compileForm(const QString& script, Overlay& overlay, QString& error) {
    Compiler compiler;
    // Top margin 0 and dots as the unit: positions are then measured from the page's top edge.
    compiler.pcl = "\x1b&l0E\x1b&u300D";
    const QStringList lines = script.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        QString why;
        if (!compiler.line(words(line), why)) {
            error = QString("line %1: %2").arg(i + 1).arg(why);
            return false;
        }
    }
    // Checked at the end, so the form line may stand anywhere; a later one replaces the names of
    // an earlier one.
    if (compiler.overlay.plainName.isEmpty()) {
        error = "no form line";
        return false;
    }
    // The names are copied first, since this assignment also overwrites pcl with the compiler's
    // unused empty one.
    overlay = compiler.overlay;
    overlay.pcl = compiler.pcl;
    return true;
}

}  // namespace vesk::overlaygen
