// The PDF side of the converter.
#include "pcltopdf/PdfRenderer.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace vesk::pcl {
namespace {

struct FaceSource {
    const char* file;      // the distribution's font file
    const char* family;    // the family to ask for when the file is missing
    const char* fallback;  // a generic stand-in
};

// Courier: Liberation Mono has Courier's metrics. OCR-A: the distribution's OCR-A face.
const FaceSource kSources[4] = {
    {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", "Liberation Mono", "monospace"},
    {"/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", "Liberation Sans", "sans-serif"},
    {"/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", "Liberation Serif", "serif"},
    {"/usr/share/fonts/truetype/ocr-a/OCRA.ttf", "OCRA", "monospace"},
};

QFont qtFont(const QString& family, const FontSpec& spec) {
    QFont f(family);
    f.setPointSizeF(spec.points);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace

Faces::Faces() {
    for (int i = 0; i < 4; ++i) {
        const FaceSource& src = kSources[i];
        QString family;
        if (QFile::exists(src.file)) {
            const int id = QFontDatabase::addApplicationFont(src.file);
            const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (!names.isEmpty()) family = names.first();
        }
        if (family.isEmpty() && QFontDatabase::hasFamily(src.family)) family = src.family;
        if (family.isEmpty()) {
            family = src.fallback;
            notes_ << QString("font %1 not found; drawing with %2").arg(src.family, src.fallback);
        }
        families_[i] = family;
    }
}

QString Faces::family(FontSpec::Face face) const { return families_[static_cast<int>(face)]; }

double Faces::advance(const FontSpec& font, char32_t ch) const {
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    // Measured at 100 times the size for precision; metrics scale linearly.
    FontSpec big = font;
    big.points = 100;
    const QString key = QString("%1/%2/%3").arg(static_cast<int>(font.face)).arg(font.bold).arg(font.italic);
    std::shared_ptr<QFontMetricsF>& m = cache[key];
    if (!m) m = std::make_shared<QFontMetricsF>(qtFont(family(font.face), big));
    const QString s = QString::fromUcs4(&ch, 1);
    // Points at the 72-dpi metrics scale; 100 units a point.
    return m->horizontalAdvance(s) * 72.0 / m->fontDpi() * font.points / 100 * 100;
}

QString writePdf(const std::vector<Page>& pages, const Faces& faces, const QString& path, int resolution,
                 const QString& title) {
    QPdfWriter writer(path);
    writer.setResolution(resolution);
    writer.setCreator("pcltopdf");
    writer.setTitle(title);
    if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
        return "cannot set the page layout";
    }
    QPainter painter;
    if (!painter.begin(&writer)) return "cannot write " + path;
    const double k = resolution / kUnitsPerInch;
    QHash<QString, QFont> fonts;
    for (size_t n = 0; n < pages.size(); ++n) {
        if (n > 0 && !writer.newPage()) return "cannot start page " + QString::number(n + 1);
        const Page& page = pages[n];
        size_t t = 0, r = 0;
        for (bool isRule : page.order) {
            if (isRule) {
                const RuleMark& m = page.rules[r++];
                const int level = static_cast<int>(255 * (1 - m.shade / 100.0));
                painter.fillRect(QRectF(m.x * k, m.y * k, m.width * k, m.height * k), QColor(level, level, level));
                continue;
            }
            const TextMark& m = page.text[t++];
            const QString key =
                QString("%1/%2/%3/%4").arg(static_cast<int>(m.font.face)).arg(m.font.points).arg(m.font.bold).arg(m.font.italic);
            auto it = fonts.find(key);
            if (it == fonts.end()) it = fonts.insert(key, qtFont(faces.family(m.font.face), m.font));
            if (painter.font() != *it) painter.setFont(*it);
            painter.drawText(QPointF(m.x * k, m.y * k), QString::fromUcs4(&m.character, 1));
        }
    }
    if (!painter.end()) return "cannot finish " + path;
    return QString();
}

}  // namespace vesk::pcl
