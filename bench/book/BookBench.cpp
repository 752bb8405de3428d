// Workbook speed on a workbook the size of the return template: load, full recalculation, one put with its
// dependent recalculation, and the memory one workbook takes. Uses the staged Prog.vts when there is one.
#include "book/Workbook.h"
#include "tools/vtsbook/VtsBook.h"

#include <QFile>
#include <QTemporaryDir>
#include <QString>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

using namespace vesk::book;

namespace {

// About 2,000 formulas in the template's manner: inputs, sums, rates, IF chains, ROUND, TEXT images of the
// figures, a 900-row town table read by INDEX/MATCH, and label texts.
QByteArray syntheticBook() {
    QString out = QStringLiteral("VESKBOOK 1\nsheet \"prog\"\nname HR = $Y$925\nname TotReceipts = $D$9\n");
    int cells = 0;
    auto cell = [&](int row, int col, const QString& content) {
        out += columnName(col) + QString::number(row) + QStringLiteral(" = ") + content + u'\n';
        ++cells;
    };
    for (int r = 1; r <= 900; ++r) {
        cell(r, 23, QStringLiteral("\"%1-0001-%2\"").arg(100 + r % 800, 3, 10, QChar('0')).arg(r % 10));
        cell(r, 24, QStringLiteral("\"Town %1\"").arg(r));
        cell(r, 25, QString::number(0.0025 * (r % 7)));
    }
    cell(1, 7, QStringLiteral("\"150-0001-0\""));
    cell(925, 25, QStringLiteral("=IF(ISERROR(MATCH(G1,W1:W900,0)),0,INDEX(Y1:Y900,MATCH(G1,W1:W900,0)))"));
    for (int r = 8; r <= 60; ++r) cell(r, 4, QString::number(r == 9 ? 1000 : r * 10.25));
    // worksheet formulas: 40 columns of 50 rows, each row reading inputs, rates and the row above
    for (int c = 0; c < 40; ++c) {
        int col = 55 + c;  // BC onwards
        for (int r = 1; r <= 50; ++r) {
            QString f;
            QString above = columnName(col) + QString::number(r - 1);
            switch ((r + c) % 5) {
            case 0: f = QStringLiteral("=ROUND(D%1*(0.0625+HR),2)").arg(8 + (r + c) % 50); break;
            case 1: f = QStringLiteral("=IF(%1>0,%1+D%2,0)").arg(r > 1 ? above : QStringLiteral("D9")).arg(8 + r % 50); break;
            case 2: f = QStringLiteral("=TEXT(ROUND(TotReceipts*%1,2),\"#,##0.00\")").arg(0.01 * (c + 1)); break;
            case 3: f = QStringLiteral("=SUM(D8:D%1)").arg(8 + (r * 3 + c) % 50); break;
            default: f = QStringLiteral("=IF(D%1=0,\"-0-\",FIXED(D%1*1.5,2))").arg(8 + r % 50); break;
            }
            cell(r, col, f);
        }
    }
    for (int r = 61; r <= 1000; ++r) cell(r, 15, QStringLiteral("\"{label %1}\"").arg(r));
    out += QStringLiteral("end %1\n").arg(cells);
    return out.toUtf8();
}

// The staged return template (or the file named by VESK_BENCH_BOOK); empty when there is none.
QByteArray templateBook() {
    QFile file(qEnvironmentVariableIsSet("VESK_BENCH_BOOK") ? qEnvironmentVariable("VESK_BENCH_BOOK")
                                                            : QStringLiteral(VESK_STAGE_DIR "/Prog.vts"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

using Source = QByteArray (*)();

// Loads the benchmark's workbook; false (and the benchmark skipped) when there is none.
bool loadInto(benchmark::State& state, Workbook& wb, Source source) {
    const QByteArray bytes = source();
    if (bytes.isEmpty()) {
        state.SkipWithError("no staged Prog.vts");
        return false;
    }
    if (vesk::Status s = wb.fromBytes(bytes); !s) {
        state.SkipWithError(s.message().toStdString().c_str());
        return false;
    }
    return true;
}

void BM_Load(benchmark::State& state, Source source) {
    const QByteArray bytes = source();
    if (bytes.isEmpty()) {
        state.SkipWithError("no staged Prog.vts");
        return;
    }
    for (auto _ : state) {
        auto wb = std::make_unique<Workbook>();
        if (vesk::Status s = wb->fromBytes(bytes); !s) {
            state.SkipWithError(s.message().toStdString().c_str());
            break;
        }
        state.PauseTiming();  // freeing the workbook is not part of loading it
        wb.reset();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_Load, template, &templateBook)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Load, synthetic, &syntheticBook)->Unit(benchmark::kMillisecond);

void BM_FullRecalc(benchmark::State& state, Source source) {
    Workbook wb;
    if (!loadInto(state, wb, source)) return;
    for (auto _ : state) wb.recalc();
}
BENCHMARK_CAPTURE(BM_FullRecalc, template, &templateBook)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FullRecalc, synthetic, &syntheticBook)->Unit(benchmark::kMillisecond);

void BM_PutWithDependents(benchmark::State& state, Source source) {
    Workbook wb;
    if (!loadInto(state, wb, source)) return;
    double v = 1000;
    for (auto _ : state) {
        wb.setNumber(9, 4, v);  // TotReceipts: read by many formulas
        v += 1;
    }
}
BENCHMARK_CAPTURE(BM_PutWithDependents, template, &templateBook)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PutWithDependents, synthetic, &syntheticBook)->Unit(benchmark::kMicrosecond);

void BM_PutLeafInput(benchmark::State& state, Source source) {
    Workbook wb;
    if (!loadInto(state, wb, source)) return;
    double v = 1;
    for (auto _ : state) {
        wb.setNumber(60, 4, v);
        v += 1;
    }
}
BENCHMARK_CAPTURE(BM_PutLeafInput, template, &templateBook)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PutLeafInput, synthetic, &syntheticBook)->Unit(benchmark::kMicrosecond);

void BM_Memory(benchmark::State& state, Source source) {
    const QByteArray bytes = source();
    if (bytes.isEmpty()) {
        state.SkipWithError("no staged Prog.vts");
        return;
    }
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        auto wb = std::make_unique<Workbook>();
        if (!wb->fromBytes(bytes)) {
            state.SkipWithError("the workbook did not read");
            return;
        }
        size_t after = mallinfo2().uordblks;
        state.counters["bytes_per_workbook"] = double(after - before);
        state.counters["lines"] = double(bytes.count('\n'));
    }
}
BENCHMARK_CAPTURE(BM_Memory, template, &templateBook)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memory, synthetic, &syntheticBook)->Iterations(3)->Unit(benchmark::kMillisecond);

// The used range asked after a cell at the sheet's edge comes and goes again, so that it must be found anew.
void BM_UsedRangeAfterEdgeClear(benchmark::State& state, Source source) {
    Workbook wb;
    if (!loadInto(state, wb, source)) return;
    const int row = wb.lastRow() + 1, col = wb.lastCol() + 1;
    for (auto _ : state) {
        wb.setNumber(row, col, 1);
        wb.clearRange(RangeRef::cell(row, col), Clear::All);
        benchmark::DoNotOptimize(wb.lastRow() + wb.lastCol());
    }
}
BENCHMARK_CAPTURE(BM_UsedRangeAfterEdgeClear, template, &templateBook)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UsedRangeAfterEdgeClear, synthetic, &syntheticBook)->Unit(benchmark::kMicrosecond);

// "vtsbook show FILE" and "vtsbook check FILE" on the whole book, reading the file included.
void BM_VtsBook(benchmark::State& state, Source source, const char* command) {
    const QByteArray bytes = source();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.vts"));
    QFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        state.SkipWithError("no staged Prog.vts");
        return;
    }
    file.close();
    for (auto _ : state) {
        QString out, err;
        QTextStream o(&out), e(&err);
        benchmark::DoNotOptimize(vesk::tools::runVtsBook({QString::fromLatin1(command), path}, o, e));
    }
}
BENCHMARK_CAPTURE(BM_VtsBook, show_template, &templateBook, "show")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VtsBook, check_template, &templateBook, "check")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VtsBook, show_synthetic, &syntheticBook, "show")->Unit(benchmark::kMillisecond);

}  // namespace
