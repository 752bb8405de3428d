// Draws interpreted PCL pages into a PDF through QPdfWriter: US Letter, text as real text in the
// distribution's faces (Liberation Mono for Courier, Liberation Sans and Serif, OCR-A for the scan
// line), every character at its own position. Needs a QGuiApplication.
#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>
#include <vector>

#include "pcltopdf/PclInterpreter.h"

namespace vesk::pcl {

// The faces used for drawing, found through the font configuration.
class Faces {
public:
    Faces();
    // The face of a font at `pixelSize` (pixels an em).
    QRawFont rawFont(const FontSpec& font, double pixelSize) const;
    // The advance of a character, in units of 1/7200 inch (for proportional fonts).
    double advance(const FontSpec& font, char32_t ch) const;
    // Notes on faces that were not found and what stands in for them.
    const QStringList& notes() const { return notes_; }

private:
    mutable QHash<QString, QRawFont> fonts_;
    mutable QHash<quint64, double> advances_;
    mutable QStringList notes_;
};

// Writes `pages` to the PDF file `path` (replaced) at `resolution` dots per inch. Returns an empty
// text on success, otherwise what went wrong.
QString writePdf(const std::vector<Page>& pages, const Faces& faces, const QString& path, int resolution,
                 const QString& title);

}  // namespace vesk::pcl
