// Filling the client pick list: 10,000 rows of four tab-joined columns, one row at a time as the
// fill routines add them, on the offscreen platform.
#include <QApplication>
#include <benchmark/benchmark.h>

#include "controls/PickCombo.h"

namespace {

// Each row is built from its index alone, so every run fills the list with the same text. Row 7001
// reads "Client 07001 Hardware & Supply", "8001-2001", "Yr" and "June 2021", joined by tabs.
QStringList clientRows(int count) {
    QStringList rows;
    rows.reserve(count);
    static const char* const kFiles[] = {"Mo", "Qtr", "Yr"};
    for (int i = 0; i < count; ++i) {
        rows << QStringLiteral("Client %1 Hardware & Supply\t%2-%3\t%4\tJune 2021")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(1000 + i % 9000)
                    .arg(2000 + i % 7000)
                    .arg(QLatin1String(kFiles[i % 3]));
    }
    return rows;
}

void BM_FillPickList10000(benchmark::State& state) {
    // The rows are made before the timed loop, so formatting the strings is not counted as filling
    // the list.
    const QStringList rows = clientRows(10000);
    vesk::controls::PickCombo list;
    list.resize(180, 21);
    list.show();
    for (auto _ : state) {
        // Each pass starts by emptying the list and then sets it up again, so the setup is part of
        // the measured time.
        list.Clear();
        list.setColumns(4);
        list.setColumnHeaderShow(true);
        list.setColumn(0, QStringLiteral("Client Name"), 30);
        list.setColumn(1, QStringLiteral("IBT Number"), 14);
        list.setColumn(2, QStringLiteral("Files by"), 8);
        list.setColumn(3, QStringLiteral("Last Filed For"), 25);
        list.setLineStyle(2);
        list.setListWidth(6100);
        list.setAutoSearch(2);
        list.setAutoSearchFill(true);
        list.setText(QString());
        for (const QString& row : rows) list.setInsertRow(row);
        // Events queued by the inserts are handled inside the pass, so their cost is not left out.
        QApplication::processEvents();
        benchmark::DoNotOptimize(list.ListCount());
    }
}
BENCHMARK(BM_FillPickList10000)->Unit(benchmark::kMillisecond);

}  // namespace
