// Inputs made to cost far more than their size, made here at run time (they are megabytes), each fed
// through its fuzz entry in a child process of its own, under a limit of processor time and with its
// peak memory measured: a reader that takes what an input's size allows passes, one that runs on or
// swells is stopped or caught.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "book/CellRef.h"
#include "entries/FuzzEntries.h"

namespace vesk::fuzz {
namespace {

// The memory of the address sanitizer's build: shadow, red zones and the quarantine of freed blocks.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kSanitizerKb = 512 * 1024;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kSanitizerKb = 512 * 1024;
#else
constexpr long kSanitizerKb = 0;
#endif
#else
constexpr long kSanitizerKb = 0;
#endif

// The high-water mark of this process's resident memory, in kilobytes.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

struct ChildRun {
    bool exited = false;   // ended by itself (not stopped by the processor-time limit or a crash)
    int exitCode = -1;     // 0: the entry returned 0
    long grownKb = 0;      // how far its peak memory rose above what it had at the start
};

// Feeds `bytes` to `entry` in a child process that may use `cpuSeconds` of processor time.
ChildRun runLimited(Entry entry, const QByteArray& bytes, rlim_t cpuSeconds) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const rlimit cpu{cpuSeconds, cpuSeconds};
        setrlimit(RLIMIT_CPU, &cpu);
        const long before = peakResidentKb();
        const int result = entry(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
        const long grown = peakResidentKb() - before;
        (void)!write(pipeFds[1], &grown, sizeof grown);
        _exit(result == 0 ? 0 : 1);
    }
    close(pipeFds[1]);
    ChildRun run;
    if (pid < 0) {
        close(pipeFds[0]);
        return run;
    }
    long grown = 0;
    if (read(pipeFds[0], &grown, sizeof grown) == sizeof grown) run.grownKb = grown;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    return run;
}

// Rows 1 to 60,000 of column A, then of B, ...: the n-th cell (from 0).
QByteArray cellName(int n) {
    return book::CellRef{n % 60000 + 1, n / 60000 + 1}.name().toLatin1();
}

// Each cell reads the next, the last the first.
QByteArray cellCycle(int cells) {
    QByteArray file = "VESKBOOK 1\n";
    for (int i = 0; i < cells; ++i) file += cellName(i) + " = =" + cellName((i + 1) % cells) + "+1\n";
    return file + "end\n";
}

// The same cycle through defined names: each cell reads the name of the next.
QByteArray nameCycle(int cells) {
    QByteArray file = "VESKBOOK 1\n";
    for (int i = 0; i < cells; ++i) {
        const book::CellRef at{i % 60000 + 1, i / 60000 + 1};
        file += "name Loop_" + QByteArray::number(i) + " = $" + book::columnName(at.col).toLatin1() + '$' +
                QByteArray::number(at.row) + '\n';
    }
    for (int i = 0; i < cells; ++i) file += cellName(i) + " = =Loop_" + QByteArray::number((i + 1) % cells) + "+1\n";
    return file + "end\n";
}

// Number cells in columns C on, and formulas in A and B that each make a cell's longest text.
QByteArray longTexts(int numbers, int texts) {
    QByteArray file = "VESKBOOK 1\n";
    for (int i = 0; i < numbers; ++i) file += cellName(i + 120000) + " = 1\n";
    for (int i = 0; i < texts; ++i) file += cellName(i) + " = =REPT(\"x\",32767)\n";
    return file + "end\n";
}

struct Case {
    const char* what;
    QByteArray bytes;
};

// Each case through `entry` in a child of its own: it ends by itself within `cpuSeconds` of processor time
// with its entry's answer 0, and its memory grows by at most `limitKb(size)`.
void expectWithinLimits(const Case& c, Entry entry, rlim_t cpuSeconds, long limitKb) {
    SCOPED_TRACE(c.what);
    const ChildRun run = runLimited(entry, c.bytes, cpuSeconds);
    EXPECT_TRUE(run.exited) << "stopped by its limit of processor time";
    if (!run.exited) return;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LE(run.grownKb, limitKb + kSanitizerKb) << c.bytes.size() << " bytes";
}

// A saved return of N bytes is read, checked and refused (or calculated) within a few seconds of
// processor time and a small multiple of N in memory.
TEST(HostileSizes, SavedReturnsCostWhatTheirSizeAllows) {
    const Case cases[] = {
        {"a cycle of 120,000 cells", cellCycle(120000)},
        {"a cycle of 60,000 defined names", nameCycle(60000)},
        {"300,000 numbers and 9,000 texts of 32,767 characters", longTexts(300000, 9000)},
    };
    for (const Case& c : cases) expectWithinLimits(c, workbookFile, 10, 64 * 1024 + 16 * long(c.bytes.size() / 1024));
}

// A record of the DOS client file: a client named by its number.
QByteArray dosRecord(int n) {
    const QByteArray name = "Imported " + QByteArray::number(n) + " Diner";
    return "\"Business " + name + "\",\"1 Main\",\"Town IL\",\"\",\"\",\"Labor\",\"" + name +
           "\",\"1234-5678\",\"016-0001-1\"\r\n\"\",\"\",\"\",\"Other 1\",\"Other 2\",\"(312)555-1212\",0,"
           "\"XRDCH.X\",\"Diner\"\r\n";
}

// A DOS client file of N bytes is checked and imported a record at a time: memory does not grow with
// the file, and a file that is no client file is refused before anything is imported.
TEST(HostileSizes, DosClientFilesCostWhatARecordCosts) {
    QByteArray records;
    for (int i = 0; i < 100000; ++i) records += dosRecord(i);
    QByteArray longValue = dosRecord(0);
    longValue += "\"" + QByteArray(30 << 20, 'x') + "\"\r\n";
    const Case cases[] = {
        {"30 MB of commas", QByteArray(30 << 20, ',')},
        {"a value of 30 MB after a record", longValue},
        {"100,000 records", records},
    };
    // The entry keeps its own copy of the input (its growth counts): beyond it, a record's worth.
    for (const Case& c : cases) expectWithinLimits(c, dosClientFile, 60, 64 * 1024 + long(c.bytes.size() / 1024));
}

}  // namespace
}  // namespace vesk::fuzz
