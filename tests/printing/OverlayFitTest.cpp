// The form overlays fit the data pages printed over them: no rule, box frame or caption of an overlay
// runs into a character of its data page (the sample return's pages, as the data page tests keep them,
// for a client whose name has accented capitals).
#include <gtest/gtest.h>

#include "pcltopdf/PclInterpreter.h"
#include "pcltopdf/PdfRenderer.h"
#include "printing/PrintJobs.h"
#include "support/StagedFiles.h"
#include "support/TestFolder.h"

using namespace vesk;
using namespace vesk::pcl;

namespace {

// The ink of a 12-point Courier character at 10 characters an inch: its cap height (an accented capital's
// accent) above the baseline, its descender below, and the middle of its cell's width, in 1/7200 inch.
struct Ink {
    double left, right, top, bottom;
};
Ink inkOf(const TextMark& m) { return {m.x + 60, m.x + 660, m.y - (m.character >= 0xC0 ? 960 : 700), m.y + 200}; }

// The ink of a caption's character: its advance, from its cap height to its descender.
Ink inkOf(const TextMark& m, double advance) {
    const double point = kUnitsPerInch / 72;
    return {m.x, m.x + advance, m.y - 0.72 * m.font.points * point, m.y + 0.2 * m.font.points * point};
}

bool overlap(const Ink& a, const Ink& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool crosses(const RuleMark& r, const Ink& i) {
    return r.shade > 0 && overlap({r.x, r.x + r.width, r.y, r.y + r.height}, i);
}

QString where(const TextMark& m) {
    return QStringLiteral("\"%1\" at line %2, column %3")
        .arg(QString::fromUcs4(&m.character, 1))
        .arg(int(m.y / 1200) + 1)
        .arg(int((m.x - 1800) / 720) + 1);
}

}  // namespace

TEST(OverlayFit, NoFrameRunsThroughTheFiguresOfItsPage) {
    struct Case {
        printing::FormPage page;
        const char* golden;
    };
    const Case cases[] = {
        {printing::kST1FrontPage, "ST1Front.LDT"}, {printing::kST1BackPage, "ST1Back.LDT"},
        {printing::kST4Page, "ST4.LDT"},           {printing::kST14Page, "ST14.LDT"},
        {printing::kST8Page, "ST8.LDT"},           {printing::kVoucherPage, "Voucher.LDT"},
    };
    const Faces faces;
    for (const Case& c : cases) {
        const QByteArray overlay = test::readStagedFile(QString::fromLatin1(c.page.printerOverlay));
        // The client's name with accented capitals, in the Windows bytes of the data pages.
        const QByteArray data = test::sourceFile(QStringLiteral("tests/printing/golden/") + c.golden)
                                    .replace("ACME FOODS", "\xC9" "COLE CAF\xC9");
        ASSERT_FALSE(overlay.isEmpty()) << c.page.printerOverlay;
        ASSERT_FALSE(data.isEmpty()) << c.golden;
        const Result frames = interpret(overlay + "\x0c", [&](const FontSpec& f, char32_t ch) { return faces.advance(f, ch); });
        const Result figures = interpret(data);
        ASSERT_EQ(frames.pages.size(), 1u) << c.golden;
        ASSERT_EQ(figures.pages.size(), 1u) << c.golden;
        for (const TextMark& m : figures.pages[0].text) {
            if (m.font.face != FontSpec::Face::Courier) continue;  // the scan line prints in its own face
            const Ink ink = inkOf(m);
            for (const RuleMark& r : frames.pages[0].rules) {
                EXPECT_FALSE(crosses(r, ink)) << c.golden << ": a frame at line " << r.y / 1200 + 1 << " runs through "
                                              << where(m).toStdString();
            }
            for (const TextMark& caption : frames.pages[0].text) {
                EXPECT_FALSE(overlap(inkOf(caption, faces.advance(caption.font, caption.character)), ink))
                    << c.golden << ": the caption's " << where(caption).toStdString() << " runs into "
                    << where(m).toStdString();
            }
        }
    }
}
