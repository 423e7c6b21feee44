// GetKixCode for 100,000 Dutch addresses with a risk file of 20,000 lines.
// Target: 0.2 s for the 100,000 natively.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "print/kix.h"

namespace {

struct Address {
    CString street, city;
};

// The digits run from 1000 to 9999, the first letter steps every 9000 numbers and the second every
// 234000 (9000 * 26), so no postcode repeats below 6084000. For example, 0 gives 1000AA and 9001
// gives 1001BA.
std::string Postcode(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04d%c%c", 1000 + n % 9000, 'A' + (n / 9000) % 26, 'A' + (n / 234000) % 26);
    return text;
}

const char* const kRiskFile = "bench-riskkix.txt";

void WriteRiskFile()
{
    FILE* f = std::fopen(kRiskFile, "wb");
    if (!f) return;
    std::fputs("POSTCODE;NUMMERS\n", f);
    // Takes every third postcode up to number 59997, so one in five of the 100,000 addresses has a
    // line here and the others look up a postcode that is absent. For i = 1 the line is
    // 1003AA;1941/19&41.
    for (int i = 0; i < 20000; ++i)
        std::fprintf(f, "%s;%d/%d&%d\n", Postcode(i * 3).c_str(), 1940 + i % 50, 18 + i % 7, 40 + i % 11);
    std::fclose(f);
}

std::vector<Address> MakeAddresses()
{
    static const char* const streets[] = {"Kerkstraat", "Plein 1940", "Laan van 18 Oktober", "Damrak", "t.o. Kade"};
    std::vector<Address> out;
    out.reserve(100000);
    char street[64], city[64];
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(street, sizeof street, "%s %d%s", streets[i % 5], 1 + i % 300, i % 4 == 0 ? " a" : "");
        // Odd entries get a space inside the postcode and even ones none, as in "1001 AA
        // Amsterdam" and "1000AA Amsterdam", so both spellings are timed.
        std::snprintf(city, sizeof city, "%s %s", Postcode(i).insert(4, i % 2 ? " " : "").c_str(), "Amsterdam");
        out.push_back(Address{street, city});
    }
    return out;
}

void BM_KixCodes100000(benchmark::State& state)
{
    WriteRiskFile();
    SetKixRiskFile(kRiskFile);
    const std::vector<Address> addresses = MakeAddresses();
    benchmark::DoNotOptimize(GetKixCode(addresses[0].street, addresses[0].city));  // reads the risk file
    // Summing the lengths uses each result, which keeps the compiler from dropping the calls.
    size_t length = 0;
    for (auto _ : state) {
        for (const Address& a : addresses)
            length += static_cast<size_t>(GetKixCode(a.street, a.city).GetLength());
    }
    benchmark::DoNotOptimize(length);
    std::remove(kRiskFile);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(addresses.size()));
}
BENCHMARK(BM_KixCodes100000)->Unit(benchmark::kMillisecond);

void BM_KixRiskFile20000Lines(benchmark::State& state)
{
    WriteRiskFile();
    for (auto _ : state) {
        // A new object for each iteration makes every load start without earlier entries; its
        // construction and destruction are timed too.
        CTPGKIXOption3 factory;
        factory.LoadRiskFile(kRiskFile);
        benchmark::DoNotOptimize(factory.GetRiskCount());
    }
    std::remove(kRiskFile);
}
BENCHMARK(BM_KixRiskFile20000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
