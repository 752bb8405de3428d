// Every executable answers --help with its usage and refuses an option it does not know, before it does anything.
#include "platform/CommandLine.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

// A code of -1 means that the program did not start, crashed or ran out of time. The tests expect
// 0 or 2, so it fails them.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs `program` with HOME in `home` on the offscreen platform, so that nothing it might do reaches the user.
ToolRun runTool(const QString& program, const QStringList& args, const QString& home) {
    QProcess p;
    // The system environment is copied and two entries replaced, so the tool still finds its
    // libraries and path. It has to be set before start to take effect.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(program, args);
    // With its input closed, a tool that reads standard input meets the end of it at once and does
    // not wait out the 30 seconds.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        // Waiting again after kill lets the process end before the QProcess object is destroyed.
        p.waitForFinished();
        return {};
    }
    // After a crash exitCode means nothing, so only a normal exit passes its code on.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

// The name must be spelled as the tool prints it, since the test looks for "usage: " followed by
// it.
struct Tool {
    const char* name;
    const char* path;
};

const Tool kTools[] = {
    {"VeskTaxIL", VESK_TOOL_VESKTAXIL}, {"vesk-install", VESK_TOOL_INSTALL}, {"Carrowind", VESK_TOOL_CARROWIND},
    {"pcltopdf", VESK_TOOL_PCLTOPDF},   {"vtsbook", VESK_TOOL_VTSBOOK},      {"overlaygen", VESK_TOOL_OVERLAYGEN},
    {"vts_template_build", VESK_TOOL_TEMPLATE_BUILD},
};

TEST(CommandLine, EveryToolAnswersHelpAndRefusesUnknownOptionsWithoutActing) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        for (const char* help : {"--help", "-h"}) {
            // Each run gets a new home, so whatever is found there afterwards was left by that run
            // alone.
            vesk::test::TestFolder home;
            ToolRun run = runTool(QString::fromUtf8(tool.path), {QString::fromLatin1(help)}, home.home());
            EXPECT_EQ(run.code, 0) << run.err.toStdString();
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: ") + QLatin1String(tool.name))) << run.out.toStdString();
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
            // QDir::Hidden makes the listing include dot files, such as a settings folder, which
            // would otherwise go unnoticed.
            EXPECT_TRUE(QDir(home.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
                << "it acted: " << QDir(home.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString();
        }
        vesk::test::TestFolder home;
        ToolRun run = runTool(QString::fromUtf8(tool.path), {QStringLiteral("--no-such-option")}, home.home());
        // A refusal exits with 2 and writes the reason and the usage to standard error, leaving
        // standard output empty for scripts that read it.
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("unknown option --no-such-option"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("usage: ") + QLatin1String(tool.name))) << run.err.toStdString();
        EXPECT_TRUE(QDir(home.home()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    }
}

// The installer still installs when asked with no argument, and takes no other.
TEST(CommandLine, InstallerInstallsOnlyWithoutArguments) {
    // Both runs share this home, so their order matters: the refused run must leave no data folder
    // before the second one creates it.
    vesk::test::TestFolder home;
    EXPECT_EQ(runTool(QStringLiteral(VESK_TOOL_INSTALL), {QStringLiteral("extra")}, home.home()).code, 2);
    EXPECT_FALSE(QDir(home.home()).exists(QStringLiteral("My VeskTaxIL Data")));
    ToolRun run = runTool(QStringLiteral(VESK_TOOL_INSTALL), {}, home.home());
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(QDir(home.home()).exists(QStringLiteral("My VeskTaxIL Data")));
}

// Which words are options: values of options that take one, "-" and words after "--" are not.
TEST(CommandLine, OptionsAreToldFromValuesAndFields) {
    // True marks an option that takes the next word as its value, whatever that word looks like.
    const std::vector<vesk::ToolOption> known = {{"--today", true}, {"-o", true}, {"--quiet"}};
    struct Case {
        QStringList args;
        vesk::OptionCheck expected;
        const char* unknown;
    };
    // In "--today -5 put f -o -out" the words -5 and -out are values, so nothing is unknown. After
    // "--" even --help is a plain word. Names are case-sensitive, so --Today is refused.
    const Case cases[] = {
        {{}, vesk::OptionCheck::Run, ""},
        {{"show", "file", "A1:B2"}, vesk::OptionCheck::Run, ""},
        {{"--today", "-5", "put", "f", "-o", "-out"}, vesk::OptionCheck::Run, ""},
        {{"--quiet", "-"}, vesk::OptionCheck::Run, ""},
        {{"--", "--help", "-x"}, vesk::OptionCheck::Run, ""},
        {{"show", "-x"}, vesk::OptionCheck::Refused, "-x"},
        {{"--Today", "x"}, vesk::OptionCheck::Refused, "--Today"},
        {{"-q", "--help"}, vesk::OptionCheck::Help, "-q"},  // help, asked for anywhere, wins
        {{"-h"}, vesk::OptionCheck::Help, ""},
        {{"--today", "--help"}, vesk::OptionCheck::Run, ""},  // the value of --today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        QString unknown;
        EXPECT_EQ(vesk::checkOptions(c.args, known, &unknown), c.expected);
        // The unknown word is checked for every outcome: "-q --help" asks for help and still
        // reports -q. Where nothing is unknown, an untouched null string equals the empty one.
        EXPECT_EQ(unknown, QString::fromLatin1(c.unknown));
    }
}

}  // namespace
