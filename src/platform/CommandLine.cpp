// --help and unknown options of the command-line tools.
#include "platform/CommandLine.h"

#include <cstdio>

namespace vesk {

// Walks the words once and keeps Refused as a provisional answer, because a later --help overrides
// it. A lone "-" is no option, so "- o" passes as two plain words.
OptionCheck checkOptions(const QStringList& args, const std::vector<ToolOption>& known, QString* unknown) {
    OptionCheck outcome = OptionCheck::Run;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == QLatin1String("--")) break;
        if (word.size() < 2 || !word.startsWith(u'-')) continue;
        if (word == QLatin1String("--help") || word == QLatin1String("-h")) return OptionCheck::Help;
        const ToolOption* option = nullptr;
        for (const ToolOption& o : known) {
            if (word == QLatin1String(o.name)) option = &o;
        }
        if (!option) {
            // Only the first unknown option is reported; later ones leave `unknown` alone.
            if (outcome == OptionCheck::Run && unknown) *unknown = word;
            outcome = OptionCheck::Refused;  // help, asked for anywhere, still wins
            continue;
        }
        // Skips the value, so in "-o --help" the second word is taken as the value of -o and not
        // as a request for help. An unknown option skips nothing, as it is not known whether it
        // takes a value.
        if (option->takesValue) ++i;
    }
    return outcome;
}

std::optional<int> answerOptions(const char* tool, const QStringList& args, const std::vector<ToolOption>& known,
                                 const char* usage) {
    QString unknown;
    switch (checkOptions(args, known, &unknown)) {
    case OptionCheck::Run: return std::nullopt;
    case OptionCheck::Help:
        std::fputs(usage, stdout);
        return 0;
    case OptionCheck::Refused:
        std::fprintf(stderr, "%s: unknown option %s\n", tool, qPrintable(unknown));
        std::fputs(usage, stderr);
        return 2;
    }
    return 2;
}

QStringList argumentsOf(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    return args;
}

}  // namespace vesk
