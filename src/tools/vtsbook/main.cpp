// vtsbook: show cells of a workbook file, put entries and recalculate, check a file.
#include "tools/vtsbook/VtsBook.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments();
    args.removeFirst();
    return vesk::tools::runVtsBook(args, out, err);
}
