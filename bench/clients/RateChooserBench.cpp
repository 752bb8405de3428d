// The rate chooser with the whole state rate table: loading it (the rate tables opened and every
// location put into its pick list) and finding a location by typing its first letters, on the
// offscreen platform with the staged rate database.
#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include "clients/windows/ClientWindows.h"
#include "clients/windows/frmMethodRate.h"
#include "core/Databases.h"
#include "dao/Database.h"

namespace {

void openRates() {
    if (!vesk::databases().dbST25) {
        vesk::databases().dbST25 = vesk::dao::Database::open(VESK_STAGE_DIR "/st25.mdb", vesk::dao::Access::ReadOnly);
    }
}

// Loading the chooser: the window, its rate tables and the list of every location.
void BM_LoadRateChooser(benchmark::State& state) {
    openRates();
    for (auto _ : state) {
        vesk::frmMethodRate* chooser = vesk::LoadMethodRate();
        benchmark::DoNotOptimize(chooser->fpCombo1->ListCount());
        vesk::UnloadMethodRate();
    }
}
BENCHMARK(BM_LoadRateChooser)->Unit(benchmark::kMillisecond);

// Filling the loaded chooser's list again from its TownList recordset.
void BM_FillTownList(benchmark::State& state) {
    openRates();
    vesk::frmMethodRate* chooser = vesk::LoadMethodRate();
    for (auto _ : state) {
        chooser->FillTownList();
        QApplication::processEvents();
        benchmark::DoNotOptimize(chooser->fpCombo1->ListCount());
    }
    vesk::UnloadMethodRate();
}
BENCHMARK(BM_FillTownList)->Unit(benchmark::kMillisecond);

// Typing "SPRINGF" into the list: each letter searches the location names and fills in the first match.
void BM_FindLocationByTyping(benchmark::State& state) {
    openRates();
    vesk::frmMethodRate* chooser = vesk::LoadMethodRate();
    chooser->show();
    QLineEdit* edit = chooser->fpCombo1->lineEdit();
    for (auto _ : state) {
        chooser->fpCombo1->setText(QString());
        QTest::keyClicks(edit, QStringLiteral("SPRINGF"));
        benchmark::DoNotOptimize(chooser->fpCombo1->ListIndex());
    }
    state.SetLabel(chooser->fpCombo1->text().toStdString());
    vesk::UnloadMethodRate();
}
BENCHMARK(BM_FindLocationByTyping)->Unit(benchmark::kMillisecond);

}  // namespace
