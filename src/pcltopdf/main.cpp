// pcltopdf: converts a PCL print job of this program into a PDF.
// Usage: pcltopdf -i VTPDF.job -o VTPDF.pdf -x 300 -y 300 (the output switch may be "- o").
#include <QGuiApplication>

#include <cstdio>

#include "pcltopdf/Converter.h"
#include "platform/CommandLine.h"

namespace {

// Qt's own chatter (a missing runtime folder and the like) is no news for the caller; real
// failures still reach standard error.
void quietMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "pcltopdf: %s\n", qPrintable(message));
}

const char* const kUsage =
    "usage: pcltopdf -i JOB -o PDF [-x DPI] [-y DPI]\n"
    "  Converts a PCL print job of this program into a PDF (the output switch may also be written \"- o\").\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<vesk::ToolOption> known = {{"-i", true}, {"-I", true}, {"-o", true}, {"-O", true},
                                                 {"-x", true}, {"-X", true}, {"-y", true}, {"-Y", true}};
    if (auto status = vesk::answerOptions("pcltopdf", vesk::argumentsOf(argc, argv), known, kUsage)) return *status;
    qInstallMessageHandler(quietMessages);
    // No window is ever shown: the converter draws on the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    vesk::pcl::Options options;
    const QString usage = vesk::pcl::parseCommandLine(app.arguments().mid(1), options);
    if (!usage.isEmpty()) {
        std::fprintf(stderr, "pcltopdf: %s\n%s", qPrintable(usage), kUsage);
        return 2;
    }
    QStringList notes;
    const QString error = vesk::pcl::convert(options, notes);
    for (const QString& note : notes) std::fprintf(stderr, "pcltopdf: note: %s\n", qPrintable(note));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "pcltopdf: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
