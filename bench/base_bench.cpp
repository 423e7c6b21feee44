// Sorts of the base library over 10,000 and 100,000 items: the index sorts
// on random keys and the column sort engine on typical column texts.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "base/arrays.h"
#include "base/columnsort.h"
#include "base/indexsort.h"

namespace {

// The fixed seed gives the same keys in each run, so times stay comparable; the cast makes about
// half of them negative.
std::vector<int> RandomInts(int n)
{
    std::mt19937 rng(42);
    std::vector<int> keys(static_cast<size_t>(n));
    for (int& k : keys) k = static_cast<int>(rng());
    return keys;
}

// Names of one capital and seven small letters from a fixed seed: calls with the same n return the
// same texts.
CStringArray RandomNames(int n)
{
    std::mt19937 rng(7);
    CStringArray texts;
    for (int i = 0; i < n; ++i) {
        CString t;
        t.AppendChar(static_cast<char>('A' + rng() % 26));
        for (int k = 0; k < 7; ++k) t.AppendChar(static_cast<char>('a' + rng() % 26));
        texts.Add(t);
    }
    return texts;
}

// Days stop at 28, so the date exists in every month. Nothing is zero-padded, as in 5.3.2024, and
// years = 60 spreads the texts over 1965 to 2024.
CStringArray RandomDates(int n, int years)
{
    std::mt19937 rng(11);
    CStringArray texts;
    for (int i = 0; i < n; ++i) {
        CString t;
        t.Format("%d.%d.%d", 1 + static_cast<int>(rng() % 28), 1 + static_cast<int>(rng() % 12),
                 2024 - static_cast<int>(rng() % years));
        texts.Add(t);
    }
    return texts;
}

void BM_IntSortIndex(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    // Built outside the timed loop, so only the sort counts; DoNotOptimize keeps the unused result
    // from being optimized away.
    std::vector<int> keys = RandomInts(n);
    for (auto _ : state) benchmark::DoNotOptimize(GetIntSortIndex(keys.data(), n));
}

void BM_StringSortIndex(benchmark::State& state)
{
    CStringArray texts = RandomNames(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GetStringSortIndex(texts));
}

// Lower-case texts all lie beyond the last text pivot: one long run.
void BM_StringSortIndexSkewed(benchmark::State& state)
{
    // The names of BM_StringSortIndex with just the first letter changed, so a difference in time
    // comes from how the keys spread.
    CStringArray texts = RandomNames(static_cast<int>(state.range(0)));
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) texts[i].MakeLower();
    for (auto _ : state) benchmark::DoNotOptimize(GetStringSortIndex(texts));
}

void BM_DateArraySortIndex(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    CDateArray dates;
    // Dates as year, month and day digits: 5 March is 20240305. One year of 12 * 28 days has 336
    // values, so equal keys are plentiful.
    for (int i = 0; i < n; ++i) dates.Add(2024 * 10000 + (1 + rng() % 12) * 100 + 1 + rng() % 28);
    for (auto _ : state) benchmark::DoNotOptimize(dates.GetSortIndex());
}

void BM_DateColumnManyYears(benchmark::State& state)
{
    CStringArray texts = RandomDates(static_cast<int>(state.range(0)), 60);
    // Declared outside the loop, so later passes hand over the array the earlier ones used.
    CDWordArray out;
    for (auto _ : state) SortDateColumn(texts, TRUE, out);
}

void BM_TextColumn(benchmark::State& state)
{
    CStringArray texts = RandomNames(static_cast<int>(state.range(0)));
    CDWordArray out;
    for (auto _ : state) SortTextColumn(texts, out);
}

void BM_IntColumn(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<int> keys = RandomInts(n);
    CStringArray texts;
    for (int k : keys) {
        CString t;
        // The remainder keeps the sign: -1234567 becomes "-34567", so the texts run from -99999 to
        // 99999.
        t.Format("%d", k % 100000);
        texts.Add(t);
    }
    CDWordArray out;
    for (auto _ : state) SortIntColumn(texts, FALSE, out);
}

}  // namespace

// Arg arrives as state.range(0), the item count.
BENCHMARK(BM_IntSortIndex)->Arg(10000)->Arg(100000);
BENCHMARK(BM_StringSortIndex)->Arg(10000)->Arg(100000);
BENCHMARK(BM_StringSortIndexSkewed)->Arg(10000)->Arg(100000);
BENCHMARK(BM_DateArraySortIndex)->Arg(10000)->Arg(100000);
BENCHMARK(BM_DateColumnManyYears)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TextColumn)->Arg(10000)->Arg(100000);
BENCHMARK(BM_IntColumn)->Arg(10000)->Arg(100000);
