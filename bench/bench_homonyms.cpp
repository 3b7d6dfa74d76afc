// Work on the records that share one name: the builder's homonym labels and the name list's
// index of names by period at start-up, for n records of one name and province with periods that
// never meet (the case that compares every pair when done pairwise). Linear or n log n in n.
#include "register/municipality_list.h"
#include "register_builder/register_rules.h"

#include <benchmark/benchmark.h>

#include <QDate>

#include <string>
#include <vector>

namespace {

using namespace municipality;

const QDate kFirstDay(1861, 3, 17);

// Code i: a letter and three digits, distinct for i below 26,000.
std::string code(int i) {
    return std::string(1, char('A' + i / 1000)) + std::to_string(1000 + i % 1000).substr(1);
}

// Record i is valid on one day, with a day between it and the next.
std::vector<sources::ArchiveRecord> records(int n) {
    std::vector<sources::ArchiveRecord> out;
    for (int i = 0; i < n; ++i) {
        const std::string day = kFirstDay.addDays(2 * i).toString(Qt::ISODate).toStdString();
        out.push_back({day, day, code(i), "OMONIMO", "", "RM", "2023-05-16"});
    }
    return out;
}

void BM_BuilderOneName(benchmark::State &state) {
    const auto archive = records(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(sources::makeContent(archive, {}, {}, {}));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuilderOneName)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_StartUpOneName(benchmark::State &state) {
    const int n = int(state.range(0));
    std::vector<Municipality> rows;
    ValidityTable validity;
    for (int i = 0; i < n; ++i) {
        const QString c = QString::fromStdString(code(i));
        rows.push_back({u"OMONIMO"_qs, u"RM"_qs, c, i == n - 1});
        const QDate day = kFirstDay.addDays(2 * i);
        validity[c].push_back({day, day});
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto copy = rows;
        auto periods = validity;
        state.ResumeTiming();
        benchmark::DoNotOptimize(MunicipalityList(std::move(copy), std::move(periods)));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartUpOneName)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(15000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
