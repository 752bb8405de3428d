// overlaygen OUTPUT_FOLDER FORM... : writes each form's two overlays and T_fonts.dat.
// The plain overlay is the drawing alone; the "wFonts" overlay carries the scan-line soft font in
// front of the same drawing, so the PDF job holds every font its pages use.
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

#include "platform/CommandLine.h"
#include "tools/overlaygen/FormScript.h"
#include "tools/overlaygen/SoftFont.h"

namespace {

// Both downloads use this id, so the permanent font and the one carried in an overlay are
// addressed alike.
constexpr int kScanLineFontId = 101;

const char* const kUsage =
    "usage: overlaygen OUTPUT_FOLDER FORM...\n"
    "  Writes each form's plain and soft-font overlays and T_fonts.dat into OUTPUT_FOLDER.\n";

// A short write counts as a failure. Opening truncates, so the previous content is already gone by
// then.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "overlaygen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto status = vesk::answerOptions("overlaygen", vesk::argumentsOf(argc, argv), {}, kUsage)) return *status;
    // Must come before the QGuiApplication, which picks its platform when constructed. Offscreen
    // lets fonts be measured and drawn on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program name counts as the first argument, so 3 means a folder and at least one form.
    // Wrong usage returns 2, failed work 1.
    if (args.size() < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString out = args[1];
    QString error;
    const QByteArray permanent = vesk::overlaygen::softFontDownload(kScanLineFontId, true, error);
    const QByteArray temporary = vesk::overlaygen::softFontDownload(kScanLineFontId, false, error);
    if (permanent.isEmpty()) {
        std::fprintf(stderr, "overlaygen: %s\n", qPrintable(error));
        return 1;
    }
    if (!writeFile(out + "/T_fonts.dat", permanent)) return 1;
    // The first failing form ends the run; files written for earlier forms and T_fonts.dat stay in
    // the folder.
    for (int i = 2; i < args.size(); ++i) {
        QFile f(args[i]);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "overlaygen: cannot read %s\n", qPrintable(args[i]));
            return 1;
        }
        vesk::overlaygen::Overlay overlay;
        if (!vesk::overlaygen::compileForm(QString::fromUtf8(f.readAll()), overlay, error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(args[i]), qPrintable(error));
            return 1;
        }
        // The font download goes in front of the drawing because a PCL printer must receive a font
        // before data that selects it. A failed first write skips the second.
        if (!writeFile(out + '/' + overlay.plainName, overlay.pcl) ||
            !writeFile(out + '/' + overlay.fontsName, temporary + overlay.pcl)) {
            return 1;
        }
    }
    return 0;
}
