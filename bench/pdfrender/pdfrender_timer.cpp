// Times the viewer's drawing of one PDF page into a white memory bitmap
// at the resolution that gives the page a given width in pixels:
//   pdfrender_timer <file.pdf> <page> <width> <runs>
// Prints the resolution, the bitmap's size and the median milliseconds of
// loading the file and drawing the page ("open+render") and of drawing the
// page of a loaded file ("render"), and the pixels the page drew ("ink").
// With 0 runs, a page-render process as pdftoppm is one: loads the file,
// draws the page once and writes it as a binary PPM file:
//   pdfrender_timer <file.pdf> <page> <width> 0 <out.ppm>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fw/gdi.h"
#include "print/pdfdocument.h"

namespace {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return (double)t.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: pdfrender_timer <file.pdf> <page> <width> <runs>\n");
        return 2;
    }
    const char* path = argv[1];
    const int page = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const bool once = std::atoi(argv[4]) == 0;
    if (once && argc < 6) {
        std::fprintf(stderr, "usage: pdfrender_timer <file.pdf> <page> <width> 0 <out.ppm>\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[4]));

    CPdfDocument doc;
    if (!doc.Load(path)) {
        std::fprintf(stderr, "cannot load %s\n", path);
        return 1;
    }
    int pw = 0, ph = 0;
    doc.GetFirstPageSize(pw, ph);
    if (pw <= 0 || ph <= 0 || page < 1 || page > doc.GetPageCount()) {
        std::fprintf(stderr, "no page %d\n", page);
        return 1;
    }
    // The viewer draws at whole dots per inch: the nearest to the width.
    const int dpi = std::max(1, (width * 72 + pw / 2) / pw);
    const int cx = (pw * dpi + 36) / 72, cy = (ph * dpi + 36) / 72;

    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(memory, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(memory, bitmap);
    ::ReleaseDC(nullptr, screen);
    CDC dc;
    dc.Attach(memory);
    const RECT all = {0, 0, cx, cy};

    if (once) {
        ::FillRect(memory, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        bool drawn = doc.RenderPage(&dc, page, dpi);
        ::GdiFlush();
        FILE* out = drawn ? std::fopen(argv[5], "wb") : nullptr;
        if (out) {
            std::fprintf(out, "P6\n%d %d\n255\n", cx, cy);
            std::vector<unsigned char> row(static_cast<size_t>(cx) * 3);
            const DWORD* pixel = static_cast<const DWORD*>(bits);
            for (int y = 0; y < cy; ++y) {
                for (int x = 0; x < cx; ++x) {
                    const DWORD p = pixel[(size_t)y * cx + x];
                    row[(size_t)x * 3] = (unsigned char)(p >> 16);
                    row[(size_t)x * 3 + 1] = (unsigned char)(p >> 8);
                    row[(size_t)x * 3 + 2] = (unsigned char)p;
                }
                drawn = drawn && std::fwrite(row.data(), 1, row.size(), out) == row.size();
            }
            drawn = std::fclose(out) == 0 && drawn;
        }
        dc.Detach();
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        return out && drawn ? 0 : 1;
    }

    std::vector<double> render, openRender;
    bool ok = true;
    for (int run = 0; run < runs + 1 && ok; ++run) {
        ::FillRect(memory, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        double start = Now();
        ok = doc.RenderPage(&dc, page, dpi);
        ::GdiFlush();
        if (run > 0)  // the first run warms the caches
            render.push_back(Now() - start);

        ::FillRect(memory, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        start = Now();
        CPdfDocument fresh;
        ok = ok && fresh.Load(path) && fresh.RenderPage(&dc, page, dpi);
        ::GdiFlush();
        if (run > 0)
            openRender.push_back(Now() - start);
    }
    // Pixels drawn (not white), so a render that drew nothing shows.
    long ink = 0;
    const DWORD* pixel = static_cast<const DWORD*>(bits);
    for (long i = 0; i < (long)cx * cy; ++i)
        ink += (pixel[i] & 0xFFFFFF) != 0xFFFFFF;
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    if (!ok) {
        std::fprintf(stderr, "page %d not drawn\n", page);
        return 1;
    }
    std::printf("dpi=%d size=%dx%d ink=%ld open+render=%.2f render=%.2f\n", dpi, cx, cy, ink, Median(openRender),
                Median(render));
    return 0;
}
