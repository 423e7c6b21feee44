// The list printout of 10,000 and 100,000 rows: both print documents
// (upright and across) built from the list page's eight columns, as the
// list page's "Drucken" does. Target: at most 3 s for 10,500 rows; growth
// exponent (log of the time ratio over log 10) about 1. Natively the texts
// are measured by the width tables; bench/listprint measures them under
// Wine on the screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/listprintrows.h"
#include "print/printdoc.h"
#include "ui/lists/listprint.h"

namespace {

double s_small = 0;  // seconds per run at the first size

void BM_ListPrintBothDocuments(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    CListModel model;
    FillListPrintRows(model, rows);
    CListPrintOptions options;
    options.m_strTitle = "Kontaktliste";
    double seconds = 0;
    int pages = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        CPrintDocument portrait, landscape;
        options.m_bLandscape = FALSE;
        PrintList(portrait, model, options);
        options.m_bLandscape = TRUE;
        PrintList(landscape, model, options);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        pages = portrait.GetPageCount();
    }
    const double perRun = seconds / static_cast<double>(state.iterations());
    state.counters["pages"] = pages;
    if (rows == 10000)
        s_small = perRun;
    else if (s_small > 0)
        state.counters["growth_exp"] = std::log(perRun / s_small) / std::log(rows / 10000.0);
}
BENCHMARK(BM_ListPrintBothDocuments)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
