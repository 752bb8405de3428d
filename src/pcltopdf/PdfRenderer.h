// Draws interpreted PCL pages into a PDF through QPdfWriter: US Letter, text as real text in the
// distribution's faces (Liberation Mono for Courier, OCR-A for the scan line). Needs a
// QGuiApplication.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "pcltopdf/PclInterpreter.h"

namespace vesk::pcl {

// The faces used for drawing, loaded once from the distribution's font files.
class Faces {
public:
    Faces();
    QString family(FontSpec::Face face) const;
    // Notes on faces that were not found and what stands in for them.
    const QStringList& notes() const { return notes_; }
    // The advance of a character in a proportional face, in units of 1/7200 inch.
    double advance(const FontSpec& font, char32_t ch) const;

private:
    QString families_[4];
    QStringList notes_;
};

// Writes `pages` to the PDF file `path` (replaced) at `resolution` dots per inch. Returns an empty
// text on success, otherwise what went wrong.
QString writePdf(const std::vector<Page>& pages, const Faces& faces, const QString& path, int resolution,
                 const QString& title);

}  // namespace vesk::pcl
