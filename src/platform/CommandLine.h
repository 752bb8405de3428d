// The options every command-line tool of the program answers alike: --help (or -h) prints the tool's usage on
// standard output, an option the tool does not know is refused with the usage on standard error.
#pragma once

#include <QStringList>
#include <optional>
#include <vector>

namespace vesk {

struct ToolOption {
    const char* name;         // "--today", "-o"
    bool takesValue = false;  // the next word is its value, never an option
};

enum class OptionCheck { Run, Help, Refused };

// Looks at `args` (the program's name left out). A word that begins with '-' and is longer than "-" is an option;
// words after "--" are not. --help or -h asks for help; any option not among `known` is refused (`unknown` says
// which). Returns Run when neither.
OptionCheck checkOptions(const QStringList& args, const std::vector<ToolOption>& known, QString* unknown = nullptr);

// Answers checkOptions: prints `usage` (on standard output for help, on standard error after naming the refused
// option) and gives the exit status: 0 after help, 2 after a refusal; nothing when the tool is to run.
std::optional<int> answerOptions(const char* tool, const QStringList& args, const std::vector<ToolOption>& known,
                                 const char* usage);

// The arguments of main() without the program's name, read before any application object exists.
QStringList argumentsOf(int argc, char** argv);

}  // namespace vesk
