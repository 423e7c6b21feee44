// Fill, sort by every kind and export of the list model at 10,000 and
// 100,000 rows, so that the growth from one size to the other shows.
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ui/lists/listexport.h"
#include "ui/lists/listmodel.h"
#include "ui/lists/listsort.h"

namespace {

// Column i holds texts fitting sort kind i.
const int kColumns = kListSortKindCount;

CString CellText(int kind, int row)
{
    const int n = (row * 7919) % 100003;
    CString text;
    switch (kind) {
    case 1:
    case 5: text.Format("%d.%03d", n / 1000, n % 1000); break;
    case 2:
    case 4:
    case 6: text.Format("%02d.%02d.%04d", n % 28 + 1, n % 12 + 1, 1950 + n % 70); break;
    case 3:
    case 11: text.Format("%02d:%02d", n % 24, n % 60); break;
    case 7:
    case 8: text.Format("Raum %d", n % 500); break;
    case 9:
    case 10: text.Format("%02d.%02d.%04d %02d:%02d", n % 28 + 1, n % 12 + 1, 2000 + n % 20, n % 24, n % 60); break;
    default: text.Format("M\xFCller %05d", n); break;
    }
    return text;
}

void Fill(CListModel& model, int rows)
{
    model.DeleteAllItems();
    model.SetColumnCount(kColumns);
    for (int kind = 0; kind < kColumns; ++kind)
        model.DefineColumn(kind, "Spalte", kListFormatLeft, kind);
    model.Reserve(rows);
    for (int row = 0; row < rows; ++row) {
        int item = model.AddItem(CellText(0, row));
        for (int kind = 1; kind < kColumns; ++kind)
            model.SetCellText(item, kind, CellText(kind, row));
    }
}

void BM_ListFill(benchmark::State& state)
{
    for (auto _ : state) {
        CListModel model;
        Fill(model, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(model.GetItemCount());
    }
}
BENCHMARK(BM_ListFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Each run sorts a fresh copy of the filled model (the copy is not timed).
void BM_ListSort(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    CListModel filled;
    Fill(filled, static_cast<int>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        CListModel model = filled;
        state.ResumeTiming();
        model.SortByColumn(kind);
        benchmark::DoNotOptimize(model.GetItemCount());
    }
}
BENCHMARK(BM_ListSort)
    ->ArgsProduct({benchmark::CreateDenseRange(0, kListSortKindCount - 1, 1), {10000, 100000}})
    ->ArgNames({"kind", "rows"})
    ->Unit(benchmark::kMillisecond);

// Each export starts on memory fresh from the system, as a single export in
// the program does (the Windows heap maps every large block anew). Without
// this, glibc hands a text under its 32 MB mapping limit the block freed by
// the run before, already paged in, while a larger one (the HTML text of
// 100,000 rows, 127 MB) is always mapped and paged in afresh: the two sizes
// would not be measured alike.
void ReturnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

template <class Export>
void RunExport(benchmark::State& state, const Export& build)
{
    CListModel model;
    model.m_bMarkup = TRUE;
    Fill(model, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ReturnFreedMemory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(build(model));
    }
}

void BM_ListExportCsv(benchmark::State& state)
{
    RunExport(state, [](const CListModel& model) { return BuildListCsv(model).GetLength(); });
}
BENCHMARK(BM_ListExportCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListExportHtml(benchmark::State& state)
{
    RunExport(state, [](const CListModel& model) { return BuildListHtml(model, nullptr).GetLength(); });
}
BENCHMARK(BM_ListExportHtml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The file export writes in pieces and never holds the whole text.
void BM_ListExportHtmlFile(benchmark::State& state)
{
    RunExport(state, [](const CListModel& model) {
        return ExportListHtml(model, nullptr, "/tmp/list_bench_export.html");
    });
}
BENCHMARK(BM_ListExportHtmlFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
