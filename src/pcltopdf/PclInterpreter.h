// Interprets the PCL that the data pages and the form overlays use, the way a PCL printer lays it
// out: a cursor on the logical page, text characters placed one by one on the grid that HMI and VMI
// give, rules and filled boxes, and one page per ejected sheet. The result is a list of pages with
// positioned characters and rectangles; drawing them is the renderer's business.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <tuple>
#include <vector>

namespace vesk::pcl {

// All positions and sizes are in units of 1/7200 inch, measured from the physical page's top left.
inline constexpr double kUnitsPerInch = 7200;
inline constexpr double kPageWidth = 8.5 * kUnitsPerInch;   // US Letter
inline constexpr double kPageLength = 11 * kUnitsPerInch;

// The font a character is printed in, as the PCL font selection describes it.
struct FontSpec {
    enum class Face { Courier, Sans, Serif, OcrA };
    Face face = Face::Courier;
    double points = 12;  // the face's size
    bool bold = false;
    bool italic = false;
    bool operator<(const FontSpec& o) const {
        return std::tie(face, points, bold, italic) < std::tie(o.face, o.points, o.bold, o.italic);
    }
    bool operator==(const FontSpec& o) const = default;
};

struct TextMark {
    double x = 0, y = 0;  // the character's left end on its baseline
    FontSpec font;
    char32_t character = 0;
};

struct RuleMark {
    double x = 0, y = 0, width = 0, height = 0;
    int shade = 100;  // percent of black: 100 solid, 0 white (erases)
};

struct Page {
    std::vector<TextMark> text;
    std::vector<RuleMark> rules;
    // Rules and text in the order they were placed: true for a rule.
    std::vector<bool> order;
};

// The advance of a proportional character in units; fixed-pitch characters advance by HMI.
using AdvanceFunction = std::function<double(const FontSpec&, char32_t)>;

struct Result {
    std::vector<Page> pages;
    QStringList notes;  // what was skipped: unknown or malformed escapes, truncated data
};

// Interprets a whole job. `advance` measures proportional characters (nullptr: half an em).
Result interpret(const QByteArray& job, const AdvanceFunction& advance = nullptr);

// The Unicode character a byte prints as in a symbol set ("8U" Roman-8, "0N" Latin-1, "19U"
// Windows, "0O" OCR-A...); 0 when the byte prints nothing.
char32_t characterFor(const QString& symbolSet, unsigned char byte);

}  // namespace vesk::pcl
