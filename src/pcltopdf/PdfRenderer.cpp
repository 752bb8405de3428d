// The PDF side of the converter.
#include "pcltopdf/PdfRenderer.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace vesk::pcl {
namespace {

// Proportional advances are measured at this size and scaled.
constexpr double kMeasureSize = 1000;

// The distribution's faces: Liberation Mono has Courier's metrics; OCRA is the OCR-A face.
const char* familyFor(FontSpec::Face face) {
    switch (face) {
    case FontSpec::Face::Courier: return "Liberation Mono";
    case FontSpec::Face::Sans: return "Liberation Sans";
    case FontSpec::Face::Serif: return "Liberation Serif";
    case FontSpec::Face::OcrA: return "OCRA";
    }
    // Reached only with a value outside the enum, since the switch returns for all four faces.
    return "monospace";
}

}  // namespace

Faces::Faces() {
    for (auto face : {FontSpec::Face::Courier, FontSpec::Face::Sans, FontSpec::Face::Serif, FontSpec::Face::OcrA}) {
        // A missing family is only noted; rawFont() still asks for it by name and the font
        // matching picks a substitute.
        if (!QFontDatabase::hasFamily(familyFor(face))) {
            notes_ << QString("font %1 not found; drawing with a stand-in").arg(familyFor(face));
        }
    }
}

QRawFont Faces::rawFont(const FontSpec& font, double pixelSize) const {
    // Style and size are part of the key because each combination is a separate raw font; upright
    // bold Courier at the measuring size gives "0/1/0/1000".
    const QString key = QString("%1/%2/%3/%4").arg(static_cast<int>(font.face)).arg(font.bold).arg(font.italic).arg(pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return *it;
    // Through the font configuration, so the PDF writer knows the face's file and embeds it as text.
    QFont f(familyFor(font.face));
    // The hint steers the choice of a substitute when the named family is missing.
    f.setStyleHint(font.face == FontSpec::Face::Sans    ? QFont::SansSerif
                   : font.face == FontSpec::Face::Serif ? QFont::Serif
                                                        : QFont::Monospace);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Keeps glyphs from other families out, as a raw font stands for one face.
    f.setStyleStrategy(QFont::NoFontMerging);
    QRawFont raw = QRawFont::fromFont(f);
    raw.setPixelSize(pixelSize);
    return *fonts_.insert(key, raw);
}

// The cache holds the advance as a fraction of an em, so one measurement serves every point size
// and the size stays out of the key.
double Faces::advance(const FontSpec& font, char32_t ch) const {
    // Italic takes bit 0, bold bit 1, the face bits 2 and 3, and the character starts at bit 8:
    // bold Sans "A" is 65 * 256 + 4 + 2 = 16646. A fifth face would still fit below bit 8.
    const quint64 key = (static_cast<quint64>(ch) << 8) | (static_cast<quint64>(font.face) << 2) |
                        (font.bold ? 2 : 0) | (font.italic ? 1 : 0);
    auto it = advances_.find(key);
    if (it == advances_.end()) {
        const QRawFont raw = rawFont(font, kMeasureSize);
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUcs4(&ch, 1));
        const QList<QPointF> adv = glyphs.isEmpty() ? QList<QPointF>() : raw.advancesForGlyphIndexes(glyphs);
        // Advance a fraction of an em; points are 100 units.
        it = advances_.insert(key, adv.isEmpty() ? 0.5 : adv.first().x() / kMeasureSize);
    }
    // An advance of 600 at the measuring size is 0.6 em, which at 12 points gives 0.6 * 12 * 100 =
    // 720 units, a tenth of an inch.
    return *it * font.points * 100;
}

QString writePdf(const std::vector<Page>& pages, const Faces& faces, const QString& path, int resolution,
                 const QString& title) {
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setCreator("pcltopdf");
    writer.setTitle(title);
    // Set before painting begins so that it holds for the first page too; with zero margins, the
    // marks' coordinates count from the paper's edge.
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
        return "cannot set the page layout";
    }
    // Declared after the writer, so an early return destroys the painter while its device still
    // exists.
    QPainter painter;
    if (!painter.begin(&writer)) return "cannot write " + path;
    // Dots per unit: at 600 dots per inch this is 1/12, so 7200 units become 600 dots.
    const double k = resolution / kUnitsPerInch;

    // Characters go out in runs of one font on one baseline, each glyph at its own grid position.
    QString chars;
    QList<QPointF> positions;
    // Points at the first mark of the open run, inside the page's text; null means that no run is
    // open.
    const TextMark* runStart = nullptr;
    auto flush = [&]() {
        if (!runStart) return;
        // A point is 1/72 inch, so 12 points at 600 dots per inch make an em of 100 pixels.
        const QRawFont raw = faces.rawFont(runStart->font, runStart->font.points / 72.0 * resolution);
        QList<quint32> glyphs = raw.glyphIndexesForString(chars);
        // Glyphs and positions are paired by index, so the run is drawn only when both lists have
        // the same length.
        if (glyphs.size() == positions.size()) {
            QGlyphRun run;
            run.setRawFont(raw);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter.drawGlyphRun(QPointF(0, 0), run);
        }
        chars.clear();
        positions.clear();
        runStart = nullptr;
    };

    for (size_t n = 0; n < pages.size(); ++n) {
        // Beginning the painter already opened the first page, so only later ones need a new page.
        if (n > 0 && !writer.newPage()) return "cannot start page " + QString::number(n + 1);
        const Page& page = pages[n];
        // The order list says which kind of mark comes next, and these two indexes walk the text
        // and the rules separately. It must therefore hold exactly as many entries of each kind as
        // the page has marks.
        size_t t = 0, r = 0;
        for (bool isRule : page.order) {
            if (isRule) {
                // Pending text goes out first, so that a rule covers what was placed before it; a
                // white rule could not erase characters drawn after it.
                flush();
                const RuleMark& m = page.rules[r++];
                // Turns percent of black into a gray level, cutting off the fraction: 100 gives 0,
                // 0 gives 255, and 15 gives 216 from 216.75.
                const int level = static_cast<int>(255 * (1 - m.shade / 100.0));
                painter.fillRect(QRectF(m.x * k, m.y * k, m.width * k, m.height * k), QColor(level, level, level));
                continue;
            }
            const TextMark& m = page.text[t++];
            if (runStart && (!(runStart->font == m.font) || runStart->y != m.y)) flush();
            if (!runStart) runStart = &m;
            chars += QString::fromUcs4(&m.character, 1);
            positions << QPointF(m.x * k, m.y * k);
        }
        // Draws the last run before the page changes; left open, it would land on the following
        // page.
        flush();
    }
    // Ending the painter completes the document, so success is reported only after it.
    if (!painter.end()) return "cannot finish " + path;
    return QString();
}

}  // namespace vesk::pcl
