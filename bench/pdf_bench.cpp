// Label pages laid out and saved as PDF by the own writer, against the same
// pages drawn on cairo's PDF surface, both in process, alternating pairs. Targets: ours
// at most 1.0 times cairo for 1,000 pages; 2,000 pages at most 2.2 times
// 1,000 (the growth line of make bench).
// Opening a 200-page manual-like file by the own reader as a whole process
// (bench/pdf_pages), against qpdf --show-npages as a process, alternating
// pairs: at most 1.5 times; the reader in-process and reading every page's
// operations for scale.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/pdf_cairo_labels.h"
#include "tools/benchcompare/benchcompare.h"
#include "print/pdfreader.h"
#include "print/pdfwriter.h"
#include "print/quickpdf.h"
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
                frame->m_rect = RECT{x - 10, y - 10, x + 670, y + 340};
                const int n = page * 24 + row * 3 + col;
                std::snprintf(line, sizeof line, "Frau Erika Mustermann %d", n);
                const char* texts[4] = {line, "Musterstrasse 12", "12345 Musterstadt", "Deutschland"};
                for (int i = 0; i < 4; ++i) {
                    RECT r = {x, y + i * 42, x + 660, y + i * 42 + 42};
                    doc.AddText(texts[i], &r, 0x20, 10, FALSE);
                }
            }
        }
    }
}

void BM_OwnPdfLabels(benchmark::State& state)
{
    const int pages = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CPrintDocument doc;
        FillLabels(doc, pages);
        doc.m_bFitTexts = TRUE;
        CString error;
        if (!doc.WritePdfFile(FALSE, "bench-own.pdf", &error))
            state.SkipWithError("the PDF was not written");
    }
    std::remove("bench-own.pdf");
    state.SetItemsProcessed(state.iterations() * pages);
}
BENCHMARK(BM_OwnPdfLabels)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

class NoLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// 200 pages of a manual: a heading, 40 wrapped lines of text each, an
// outline entry per page.
const char* ManualFile()
{
    static const char* path = [] {
        static NoLibrary modules;
        static CQuickPdf library(&modules);
        CPdfWriter writer(&library);
        writer.NewDocument(595, 842);
        char text[128];
        for (int page = 0; page < 200; ++page) {
            writer.SelectFont("Arial", TRUE, 16);
            RECT r = {60, 60, 540, 90};
            std::snprintf(text, sizeof text, "Kapitel %d: Kontakte verwalten", page + 1);
            writer.DrawText(text, &r, 0x20);
            writer.SelectFont("Arial", FALSE, 10);
            for (int line = 0; line < 40; ++line) {
                RECT l = {60, 110 + 16 * line, 540, 126 + 16 * line};
                writer.DrawText("Im Kontaktbereich legen Sie neue Kontakte an, \xE4ndern und l\xF6schen sie.", &l, 0x20);
            }
            writer.EndPage();
            std::snprintf(text, sizeof text, "Kapitel %d", page + 1);
            writer.AddOutline(text, page + 1);
        }
        writer.Finish();
        writer.Save("bench-manual.pdf");
        return "bench-manual.pdf";
    }();
    return path;
}

void BM_ReaderOpenAndReadAllPages(benchmark::State& state)
{
    ManualFile();
    for (auto _ : state) {
        CPdfReader reader;
        if (!reader.LoadFile("bench-manual.pdf"))
            state.SkipWithError("not loaded");
        for (int page = 1; page <= reader.GetPageCount(); ++page) {
            const std::vector<CPdfOp>* ops = nullptr;
            reader.GetPageOps(page, ops);
        }
    }
}
BENCHMARK(BM_ReaderOpenAndReadAllPages)->Unit(benchmark::kMillisecond);

}  // namespace

// The benchmarks, then the opening of the manual by the own reader as a
// whole process beside qpdf --show-npages, through the comparison harness.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // 1,000 label pages, ours and cairo's, both in process; each side lays
    // out its pages inside the timed run (cairo composes them as it draws).
    const benchcompare::Result labels = benchcompare::CompareInProcess(
        [] {
            CPrintDocument doc;
            FillLabels(doc, 1000);
            doc.m_bFitTexts = TRUE;
            CString error;
            return doc.WritePdfFile(FALSE, "bench-own.pdf", &error) != FALSE;
        },
        [] { return WriteCairoLabels("bench-cairo.pdf", 1000) != 0; });
    std::remove("bench-own.pdf");
    std::remove("bench-cairo.pdf");
    if (!labels.ok) {
        std::fprintf(stderr, "failed: %s\n", labels.error.c_str());
        return 1;
    }
    std::printf("1,000 label pages: %s\n", benchcompare::RunsLine(labels).c_str());
    std::printf("%s\n", benchcompare::SummaryRow("1,000 label pages as PDF vs cairo (in process)", labels, 1.0).c_str());
    const std::string manual = ManualFile();
    const benchcompare::Result r = benchcompare::Compare({std::string(TABULO_PDF_PAGES) + " " + manual, ""},
                                                         {"qpdf --show-npages " + manual, ""});
    if (!r.ok) {
        std::fprintf(stderr, "failed: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("open the manual: %s\n", benchcompare::RunsLine(r).c_str());
    std::printf("%s\n", benchcompare::SummaryRow("open a 200-page manual vs qpdf --show-npages", r, 1.5).c_str());
    return 0;
}
