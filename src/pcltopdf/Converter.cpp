// The converter's command line and conversion.
#include "pcltopdf/Converter.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include "pcltopdf/PclInterpreter.h"
#include "pcltopdf/PdfRenderer.h"

namespace vesk::pcl {
namespace {

// Jobs larger than this are not PCL jobs of this program.
constexpr qint64 kMaxJobSize = 256LL * 1024 * 1024;

// Accepts whole numbers from 72 to 2400, both included, and leaves value alone otherwise. "300"
// passes, while "71" and "300dpi" are refused.
bool readNumber(const QString& text, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 72 || v > 2400) return false;
    value = v;
    return true;
}

}  // namespace

// Takes the arguments in pairs of switch and value. A repeated switch overwrites the earlier
// value, and on an error the options read so far stay filled in.
QString parseCommandLine(const QStringList& arguments, Options& options) {
    for (int i = 0; i < arguments.size(); ++i) {
        QString sw = arguments[i];
        // "- o" arrives as two arguments.
        if (sw == "-" && i + 1 < arguments.size() && arguments[i + 1].size() == 1) sw = "-" + arguments[++i];
        // Checked after the split switch is joined: "-", "o", "a.pdf" becomes "-o" with the value
        // "a.pdf".
        if (i + 1 >= arguments.size()) return "missing value after " + sw;
        const QString value = arguments[++i];
        if (sw.compare("-i", Qt::CaseInsensitive) == 0) {
            options.input = value;
        } else if (sw.compare("-o", Qt::CaseInsensitive) == 0) {
            options.output = value;
        } else if (sw.compare("-x", Qt::CaseInsensitive) == 0) {
            if (!readNumber(value, options.xResolution)) return "bad resolution " + value;
        } else if (sw.compare("-y", Qt::CaseInsensitive) == 0) {
            if (!readNumber(value, options.yResolution)) return "bad resolution " + value;
        } else {
            return "unknown switch " + sw;
        }
    }
    if (options.input.isEmpty()) return "no input file (-i)";
    if (options.output.isEmpty()) return "no output file (-o)";
    return QString();
}

QString convert(const Options& options, QStringList& notes) {
    QFile in(options.input);
    if (!in.open(QIODevice::ReadOnly)) return "cannot read " + options.input + ": " + in.errorString();
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (in.size() > kMaxJobSize) return options.input + " is too large for a print job";
    const QByteArray job = in.readAll();
    in.close();

    const Faces faces;
    notes << faces.notes();
    // The widths come from the same faces that writePdf draws with, so the cursor moves by what is
    // drawn.
    const Result result = interpret(job, [&faces](const FontSpec& f, char32_t c) { return faces.advance(f, c); });
    notes << result.notes;
    if (result.pages.empty()) return options.input + " holds no page";

    // Written beside the target under a temporary name, so a reader never sees a half-made PDF.
    const QString target = QFileInfo(options.output).absoluteFilePath();
    // For process 1234 "out.pdf" becomes "out.pdf.1234.tmp". Being in the target's folder keeps
    // the rename on one file system, and the process number keeps two running converters apart.
    const QString temporary = target + QString(".%1.tmp").arg(QCoreApplication::applicationPid());
    // One figure goes to the writer, the finer of the two: 300 by 600 gives 600.
    const int resolution = std::max(options.xResolution, options.yResolution);
    // The name passed along comes from the target, not the temporary file: "a.b.pdf" gives "a.b".
    const QString error = writePdf(result.pages, faces, temporary, resolution, QFileInfo(target).completeBaseName());
    if (!error.isEmpty()) {
        QFile::remove(temporary);
        return error;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return "cannot rename the PDF to " + target;
    }
    return QString();
}

}  // namespace vesk::pcl
