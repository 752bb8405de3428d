// Converting a five-page return job (ST-1 front and back, ST-4, ST-14, voucher) to PDF with the
// converter program, process start included.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QByteArray kSetup = "\x1b&l0o0e0l6D\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&a0l0r0C";

// A full data page: every other line holds an amount in each of the page's three columns.
QByteArray dataPage(int lines) {
    // For 64 lines i runs from 2 to 63: the 31 odd values give a line of amounts and the 31 even
    // ones a blank line.
    QList<QByteArray> text;
    text << kSetup;
    for (int i = 2; i < lines; ++i) {
        text << (i % 2 ? QByteArray("    1,234,567.00           987.00   ACME FOODS INC     123,456.00")
                       : QByteArray());
    }
    text << "\x1b(0O\x1b(s0p10h12v0s0b0T\x1b*p850x3192Y002010321100140 12348678";
    text << "\x0c";
    return text.join("\r\n") + "\r\n";
}

// A file that cannot be opened gives an empty array, and its page then consists of the data alone.
QByteArray readStaged(const char* name) {
    QFile f(QStringLiteral(VESK_STAGE_DIR) + '/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the converter's exit code, or -1 when a signal ended it. 127 also stands for a folder
// that could not be entered or a program that could not be started.
int runConverter(const QByteArray& folder) {
    const QByteArray program = VESK_STAGE_DIR "/pcltopdf";
    const pid_t pid = fork();
    if (pid == 0) {
        // The job and PDF names are relative, so the child alone changes folder and the benchmark
        // process keeps its own. _exit skips the exit handlers and buffer flushes inherited from
        // the parent.
        if (chdir(folder.constData()) != 0) _exit(127);
        execl(program.constData(), "pcltopdf", "-i", "VTPDF.job", "-", "o", "VTPDF.pdf", "-x", "300", "-y", "300",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_ConvertFivePageReturn(benchmark::State& state) {
    QTemporaryDir dir;
    QByteArray job;
    for (const char* overlay :
         {"I16ILS1wFonts.PCL", "i19ilsbwfonts.pcl", "I97ILST4wFonts.pcl", "I13ILS14wFonts.pcl", "I11ilevwFonts.pcl"}) {
        job += readStaged(overlay) + dataPage(64);
    }
    QFile f(dir.filePath("VTPDF.job"));
    if (!f.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write the job");
        return;
    }
    f.write(job);
    // Closing writes out what QFile still buffers, so the child process finds the whole job.
    f.close();
    for (auto _ : state) {
        if (runConverter(QFile::encodeName(dir.path())) != 0) {
            state.SkipWithError("the converter failed");
            return;
        }
    }
    state.counters["job_bytes"] = static_cast<double>(job.size());
}
BENCHMARK(BM_ConvertFivePageReturn)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
