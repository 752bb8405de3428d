// vtsbook: the maintainer's command-line tool for workbook files (the return template and saved returns).
#pragma once

#include <QStringList>
#include <QTextStream>

namespace vesk::tools {

// Runs one vtsbook command (`args` without the program name); writes results to `out` and messages to `err`.
// Returns the exit code: 0 done, 1 failed, 2 usage.
int runVtsBook(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace vesk::tools
