// The list page's fill at 10,000 and 100,000 contacts: every contact read
// from the store, its eight default columns made into a row of the list
// model, then the rows sorted by the default sort column (Name, text) and,
// apart, by Geburtstag (date); the fill without sorting and the sort by Name
// alone. Linear growth is the aim: 100,000 rows about ten times 10,000. The window's own work under Wine is not
// part of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/listcontacts.h"
#include "contacts/adress.h"
#include "contacts/listenpage.h"
#include "store/varbase.h"
#include "ui/lists/listexport.h"

namespace {

void Fill(CAdress& a, int n)
{
    FillListContact(a, n);
    a.feld[17] = CString('n', 90 + n % 40);
    a.gruppen[n % 100] = 1;
}

// The scratch folder of the run, removed at its end.
struct ScratchStore {
    // The store is made first, so that it outlives this folder at exit.
    ScratchStore() { GetVarBase(); }
    std::string dir = "/tmp/listpage_bench_" + std::to_string(getpid());
    ~ScratchStore()
    {
        GetVarBase().Close();
        std::system(("rm -rf " + dir).c_str());
    }
};

// One store per size, made once for the run.
void UseStore(int count)
{
    static int made = 0;
    static ScratchStore scratch;
    const std::string& dir = scratch.dir;
    if (made == count)
        return;
    std::system(("mkdir -p " + dir).c_str());
    CVarBase& store = GetVarBase();
    store.SetPath((dir + "/kontakte3.vdt").c_str());
    store.RemoveFile();
    for (int n = 0; n < count; ++n) {
        CAdress a;
        Fill(a, n);
        if (!a.Insert()) {
            std::fprintf(stderr, "store fill failed\n");
            std::exit(1);
        }
    }
    made = count;
}

const std::vector<int>& DefaultColumns()
{
    static std::vector<int> columns = [] {
        int none[ADRESS_COLUMN_COUNT] = {};
        int used[ADRESS_COLUMN_COUNT];
        EffectiveListFields(none, used);
        return ListColumnsOfFields(used);
    }();
    return columns;
}

void BM_ListPageFill(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    UseStore(count);
    const std::vector<CString> titles(DefaultColumns().size(), CString("Spalte"));
    const int nameColumn = ListColumnOfContactColumn(DefaultColumns(), 4);
    for (auto _ : state) {
        CListModel model;
        model.Reserve(count);
        FillListModel(model, DefaultColumns(), titles, FALSE, -1);
        model.SortByColumn(nameColumn);
        if (model.GetItemCount() != count)
            state.SkipWithError("row count");
        benchmark::DoNotOptimize(model.GetItemCount());
    }
}
BENCHMARK(BM_ListPageFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListPageSortByBirthday(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    UseStore(count);
    const std::vector<CString> titles(DefaultColumns().size(), CString("Spalte"));
    CListModel filled;
    FillListModel(filled, DefaultColumns(), titles, FALSE, -1);
    const int birthday = ListColumnOfContactColumn(DefaultColumns(), 8);
    for (auto _ : state) {
        state.PauseTiming();
        CListModel model = filled;
        state.ResumeTiming();
        model.SortByColumn(birthday);
        benchmark::DoNotOptimize(model.GetItemCount());
    }
}
BENCHMARK(BM_ListPageSortByBirthday)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The fill without its sort, and the sort by Name alone.
void BM_ListPageFillUnsorted(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    UseStore(count);
    const std::vector<CString> titles(DefaultColumns().size(), CString("Spalte"));
    for (auto _ : state) {
        CListModel model;
        model.Reserve(count);
        FillListModel(model, DefaultColumns(), titles, FALSE, -1);
        benchmark::DoNotOptimize(model.GetItemCount());
    }
}
BENCHMARK(BM_ListPageFillUnsorted)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListPageSortByName(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    UseStore(count);
    const std::vector<CString> titles(DefaultColumns().size(), CString("Spalte"));
    CListModel filled;
    FillListModel(filled, DefaultColumns(), titles, FALSE, -1);
    const int name = ListColumnOfContactColumn(DefaultColumns(), 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(filled.ComputeSortOrder(name).size());
}
BENCHMARK(BM_ListPageSortByName)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListPageCsv(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    UseStore(count);
    const std::vector<CString> titles(DefaultColumns().size(), CString("Spalte"));
    CListModel model;
    FillListModel(model, DefaultColumns(), titles, FALSE, -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildListCsv(model).GetLength());
}
BENCHMARK(BM_ListPageCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
