// Both print documents of the list printout (upright and across) under
// Wine, with every text measured on the screen as in the program: 10,500
// and 100,000 rows of the list page's eight columns. Prints each run, the
// medians and the growth exponent (log of the time ratio over log of the
// size ratio; linear: 1). Exits 1 when 10,500 rows take more than 3 s.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "bench/listprintrows.h"
#include "print/printdoc.h"
#include "ui/lists/listprint.h"

namespace {

const int kRuns = 3;

double Now()
{
    LARGE_INTEGER f, c;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Measure(int rows)
{
    CListModel model;
    FillListPrintRows(model, rows);
    CListPrintOptions options;
    options.m_strTitle = "Kontaktliste";
    std::vector<double> times;
    int pages = 0;
    for (int run = 0; run < kRuns; ++run) {
        const double start = Now();
        CPrintDocument portrait, landscape;
        options.m_bLandscape = FALSE;
        PrintList(portrait, model, options);
        options.m_bLandscape = TRUE;
        PrintList(landscape, model, options);
        times.push_back(Now() - start);
        pages = portrait.GetPageCount();
    }
    std::printf("both documents, %6d rows (%d pages upright):", rows, pages);
    for (double t : times)
        std::printf(" %8.1f", t);
    const double median = Median(times);
    std::printf("  median %8.1f ms\n", median);
    return median;
}

}  // namespace

int main()
{
    const double small = Measure(10500);
    const double large = Measure(100000);
    std::printf("growth exponent 10,500 -> 100,000 rows: %.2f\n", std::log(large / small) / std::log(100000 / 10500.0));
    if (small > 3000) {
        std::printf("10,500 rows above the 3 s target\n");
        return 1;
    }
    return 0;
}
