// Times the viewer's drawing of one PDF page into a memory bitmap inside
// this process: the work bench/pdfrender/pdfrender_poppler.cpp times with
// poppler natively (tools/pdf-render-bench.sh runs the two in alternating
// pairs).
//   pdfrender_timer <file.pdf> <page> <width> <runs>
// The resolution is the whole dots per inch that gives the page the nearest
// to the width in pixels, as the viewer chooses it. Prints the resolution,
// the bitmap's size, the pixels the page drew ("ink": not white, so a page
// that drew nothing shows) and milliseconds of
//   first   loading the file and drawing the page into a new white bitmap,
//           the first time in the process (the font chosen and measured)
//   warm    the same again with a new document, the median of the runs
//   redraw  drawing the page of the loaded file again into the bitmap
//           made white (median)
// The screen is there before the first page, as in the program. With 0
// runs, the page drawn once is written as a binary PPM file:
//   pdfrender_timer <file.pdf> <page> <width> 0 <out.ppm>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

// A white 32-bit top-down DIB selected into a memory DC of the screen.
class PageBitmap {
public:
    PageBitmap(HDC screen, int cx, int cy) : m_dc(::CreateCompatibleDC(screen)), m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = cx;
        bi.bmiHeader.biHeight = -cy;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = ::CreateDIBSection(m_dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        m_bits = static_cast<const DWORD*>(bits);
        if (m_bitmap)
            m_old = ::SelectObject(m_dc, m_bitmap);
        Clear();
    }
    ~PageBitmap()
    {
        if (m_bitmap) {
            ::SelectObject(m_dc, m_old);
            ::DeleteObject(m_bitmap);
        }
        ::DeleteDC(m_dc);
    }
    PageBitmap(const PageBitmap&) = delete;
    PageBitmap& operator=(const PageBitmap&) = delete;

    bool Ok() const { return m_dc && m_bits; }
    bool HasSize(int cx, int cy) const { return m_cx == cx && m_cy == cy; }
    void Clear()
    {
        const RECT all = {0, 0, m_cx, m_cy};
        ::FillRect(m_dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }
    bool Draw(CPdfDocument& doc, int page, int dpi)
    {
        CDC dc;
        dc.Attach(m_dc);
        const bool drawn = doc.RenderPage(&dc, page, dpi);
        ::GdiFlush();
        dc.Detach();
        return drawn;
    }
    long Ink() const
    {
        long ink = 0;
        for (long i = 0; i < (long)m_cx * m_cy; ++i)
            ink += (m_bits[i] & 0xFFFFFF) != 0xFFFFFF;
        return ink;
    }
    bool WritePpm(const char* path) const
    {
        FILE* out = std::fopen(path, "wb");
        if (!out)
            return false;
        bool ok = std::fprintf(out, "P6\n%d %d\n255\n", m_cx, m_cy) > 0;
        std::vector<unsigned char> row(static_cast<size_t>(m_cx) * 3);
        for (int y = 0; y < m_cy && ok; ++y) {
            for (int x = 0; x < m_cx; ++x) {
                const DWORD p = m_bits[(size_t)y * m_cx + x];
                row[(size_t)x * 3] = (unsigned char)(p >> 16);
                row[(size_t)x * 3 + 1] = (unsigned char)(p >> 8);
                row[(size_t)x * 3 + 2] = (unsigned char)p;
            }
            ok = std::fwrite(row.data(), 1, row.size(), out) == row.size();
        }
        return std::fclose(out) == 0 && ok;
    }

private:
    HDC m_dc;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_old = nullptr;
    const DWORD* m_bits = nullptr;
    int m_cx, m_cy;
};

struct Layout {
    int dpi = 0, cx = 0, cy = 0;
};

// The viewer's resolution for the width: whole dpi, the first page's size.
bool LayoutOf(const CPdfDocument& doc, int page, int width, Layout& layout)
{
    int pw = 0, ph = 0;
    doc.GetFirstPageSize(pw, ph);
    if (pw <= 0 || ph <= 0 || page < 1 || page > doc.GetPageCount())
        return false;
    layout.dpi = std::max(1, (width * 72 + pw / 2) / pw);
    layout.cx = (pw * layout.dpi + 36) / 72;
    layout.cy = (ph * layout.dpi + 36) / 72;
    return true;
}

// The work timed: the file loaded into doc, the page drawn into bitmap,
// cleared white when it has the page's size, else into a new white one;
// false (bitmap null) when either failed.
bool LoadAndDraw(HDC screen, const char* path, int page, int width, CPdfDocument& doc,
                 std::unique_ptr<PageBitmap>& bitmap)
{
    Layout layout;
    if (!doc.Load(path) || !LayoutOf(doc, page, width, layout)) {
        bitmap.reset();
        return false;
    }
    if (bitmap && bitmap->HasSize(layout.cx, layout.cy))
        bitmap->Clear();
    else
        bitmap = std::make_unique<PageBitmap>(screen, layout.cx, layout.cy);
    if (!bitmap->Ok() || !bitmap->Draw(doc, page, layout.dpi)) {
        bitmap.reset();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (std::atoi(argv[4]) == 0 && argc < 6)) {
        std::fprintf(stderr, "usage: pdfrender_timer <file.pdf> <page> <width> <runs>\n"
                             "       pdfrender_timer <file.pdf> <page> <width> 0 <out.ppm>\n");
        return 2;
    }
    const char* path = argv[1];
    const int page = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int runs = std::atoi(argv[4]);

    HDC screen = ::GetDC(nullptr);
    CPdfDocument doc;
    double start = Now();
    std::unique_ptr<PageBitmap> bitmap;
    LoadAndDraw(screen, path, page, width, doc, bitmap);
    const double first = Now() - start;
    Layout layout;
    if (!bitmap || !LayoutOf(doc, page, width, layout)) {
        std::fprintf(stderr, "page %d of %s not drawn\n", page, path);
        return 1;
    }
    bool ok = true;
    std::vector<double> warm, redraw;
    // A new document each time, drawn into memory the process already has,
    // as poppler's heap keeps its images' memory (pdfrender_poppler): a new
    // bitmap each time would time fresh pages of the system, not drawing.
    auto target = std::make_unique<PageBitmap>(screen, layout.cx, layout.cy);
    for (int run = 0; run < runs && ok; ++run) {
        CPdfDocument fresh;
        start = Now();
        ok = LoadAndDraw(screen, path, page, width, fresh, target);
        warm.push_back(Now() - start);
    }
    for (int run = 0; run < runs && ok; ++run) {
        start = Now();
        bitmap->Clear();
        ok = bitmap->Draw(doc, page, layout.dpi);
        redraw.push_back(Now() - start);
    }
    if (!ok) {
        std::fprintf(stderr, "page %d not drawn again\n", page);
        return 1;
    }
    if (runs == 0 && !bitmap->WritePpm(argv[5])) {
        std::fprintf(stderr, "cannot write %s\n", argv[5]);
        return 1;
    }
    std::printf("dpi=%d size=%dx%d ink=%ld first=%.2f", layout.dpi, layout.cx, layout.cy, bitmap->Ink(), first);
    if (runs > 0)
        std::printf(" warm=%.2f redraw=%.2f", Median(warm), Median(redraw));
    std::printf("\n");
    bitmap.reset();
    ::ReleaseDC(nullptr, screen);
    return 0;
}
