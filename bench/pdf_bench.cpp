// Label pages saved as PDF by the own writer, against the same pages drawn
// on cairo's PDF surface. Targets: ours at most 1.0 times cairo for 1,000
// pages; 2,000 pages at most 2.2 times 1,000.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/pdf_cairo_labels.h"
#include "print/printdoc.h"

namespace {

// 3 x 8 labels of 70 x 37.1 mm: four lines and a frame each.
void FillLabels(CPrintDocument& doc, int pages)
{
    doc.Reset();
    char line[64];
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            doc.NewItem()->m_nKind = kItemPageBreak;
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 3; ++col) {
                const int x = col * 700 + 20, y = row * 371 + 20;
                CPrintItem* frame = doc.NewItem();
                frame->m_nKind = kItemFrame;
                frame->m_rect = RECT{ x - 10, y - 10, x + 670, y + 340 };
                const int n = page * 24 + row * 3 + col;
                std::snprintf(line, sizeof line, "Frau Erika Mustermann %d", n);
                const char* texts[4] = { line, "Musterstrasse 12", "12345 Musterstadt", "Deutschland" };
                for (int i = 0; i < 4; ++i) {
                    RECT r = { x, y + i * 42, x + 660, y + i * 42 + 42 };
                    doc.AddText(texts[i], &r, 0x20, 10, FALSE);
                }
            }
        }
    }
}

void BM_OwnPdfLabels(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    CPrintDocument doc;
    FillLabels(doc, pages);
    doc.m_bFitTexts = TRUE;
    for (auto _ : state) {
        CString error;
        if (!doc.WritePdfFile(FALSE, "bench-own.pdf", &error))
            state.SkipWithError("the PDF was not written");
    }
    std::remove("bench-own.pdf");
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_OwnPdfLabels)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_CairoPdfLabels(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (!WriteCairoLabels("bench-cairo.pdf", pages))
            state.SkipWithError("cairo failed");
    }
    std::remove("bench-cairo.pdf");
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_CairoPdfLabels)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
