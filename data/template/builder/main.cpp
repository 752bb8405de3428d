// vts_template_build: assembles the return template Prog.vts from its readable sources, and regenerates the
// home-rule town table source from the state's rates.
//   vts_template_build assemble OUT SRC...
//   vts_template_build towns HALFYEAR_CSV OUT
#include "Assemble.h"
#include "TownTable.h"

#include "platform/CommandLine.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {

const char* const kUsage =
    "usage: vts_template_build assemble OUT SRC... | vts_template_build towns HALFYEAR_CSV OUT\n"
    "  assemble: writes the return template OUT from its sources; towns: writes the home-rule town table\n"
    "  source OUT from the state's half-year rates.\n";

}  // namespace

int main(int argc, char** argv) {
    if (auto status = vesk::answerOptions("vts_template_build", vesk::argumentsOf(argc, argv), {}, kUsage)) return *status;
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    vesk::Status s = vesk::Status::error(QString::fromLatin1(kUsage).trimmed());
    if (args.size() >= 4 && args[1] == QLatin1String("assemble")) {
        s = vesk::templatebuild::assembleTemplate(args.mid(3), args[2]);
    } else if (args.size() == 4 && args[1] == QLatin1String("towns")) {
        s = vesk::templatebuild::writeTownTable(args[2], args[3]);
    }
    if (!s) {
        std::fprintf(stderr, "vts_template_build: %s\n", qPrintable(s.message()));
        return 1;
    }
    return 0;
}
