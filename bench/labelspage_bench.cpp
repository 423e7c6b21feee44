// The labels page's work apart from its window, over 10,000 contacts in the
// store: gathering the address texts of 10,000 checked ids and laying them
// out as 3 x 8 sheet labels (the preview's documents; target with the page
// under 0.5 s, see bench/labelspage), and the checks kept when a page of
// 10,000 rows is left (target with the page under 50 ms).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/etikettenlogic.h"
#include "contacts/adress.h"
#include "print/druckmedium.h"
#include "print/printdoc.h"
#include "store/varbase.h"

namespace {

const int kContacts = 10000;
const char* const kStore = "bench-labelspage.vdt";

const std::vector<DWORD>& StoreIds()
{
    static std::vector<DWORD> ids;
    if (!ids.empty())
        return ids;
    std::remove(kStore);
    std::atexit([] { std::remove(kStore); });
    GetVarBase().SetPath(kStore);
    CAdress a;
    for (int n = 0; n < kContacts; ++n) {
        a.Reset();
        a.feld[1] = n % 3 ? "" : "M\xFCller & S\xF6hne GmbH";
        a.feld[3].Format("Erika Mustermann-%d", n);
        a.feld[4].Format("Hauptstra\xDF"
                         "e %d",
                         n % 300);
        a.feld[5].Format("%05d Stadt %d", 10000 + n % 2000, n % 2000);
        a.feld[6] = "Deutschland";
        a.gruppen[n % 2] = 1;
        if (a.Insert())
            ids.push_back(a.GetRecordId());
    }
    return ids;
}

void BM_CheckedContactsIntoSheetLabels10000(benchmark::State& state)
{
    std::vector<DWORD> ids = StoreIds();
    // The list order is not the store order.
    std::vector<DWORD> shuffled;
    for (size_t i = 0; i < ids.size(); i += 2)
        shuffled.push_back(ids[i]);
    for (size_t i = 1; i < ids.size(); i += 2)
        shuffled.push_back(ids[i]);
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kSheetLabels);
    for (int f : {1, 4, 5, 6, 7})
        medium.m_nFields[f] = 1;
    for (auto _ : state) {
        const std::vector<CLabelAddress> addresses = GatherLabelAddresses(shuffled, medium);
        if (addresses.size() != shuffled.size() || !FillSheetLabelPrintout(medium, 0, addresses))
            state.SkipWithError("labels missing");
        benchmark::DoNotOptimize(g_PrintDocPortrait.GetItemCount());
    }
    ResetPrintDocuments();
}
BENCHMARK(BM_CheckedContactsIntoSheetLabels10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LeavingChecks10000(benchmark::State& state)
{
    std::vector<CLabelRowCheck> rows;
    for (DWORD id = 1; id <= kContacts; ++id)
        rows.push_back({id, id != 5000});
    for (auto _ : state) {
        RememberedLabelChecks() = RememberLabelChecks(rows);
        benchmark::DoNotOptimize(RememberedLabelChecks().size());
    }
    // The next fill looks each row up in the remembered ids.
    const CLabelIdSet set(RememberedLabelChecks());
    benchmark::DoNotOptimize(set.Contains(5000));
}
BENCHMARK(BM_LeavingChecks10000)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
