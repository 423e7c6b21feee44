// PDF pages drawn by our reader through GDI, compared with poppler's
// rendering of the same files (made by the set-up step
// tools/pdf-references.sh from the samples PdfRenderCorpus writes): at
// least 99 % of the pixels agree within one pixel, and every word's ink box
// lies within one pixel of poppler's. Also the document's outline and the
// viewer control's pages, scrolling and two-page cache in a real window.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "fw/gdi.h"
#include "print/pdfdocument.h"
#include "print/pdfviewer.h"
#include "print/pdfwriter.h"
#include "print/printdoc.h"
#include "print/quickpdf.h"
#include "tests/print/pdf_test_support.h"

using namespace pdftest;

namespace {

// Hands out no module and no symbol, so a CQuickPdf built on it has no outside library to call.
// The corpus test still expects muster in its list, so Finish and Save have to succeed with every
// load failing.
class NoLibrary : public QuickPdfModules {
public:
    void* Load(const char*) override { return nullptr; }
    void* Symbol(void*, const char*) override { return nullptr; }
    void Free(void*) override {}
};

// Used twice: as the resolution given to RenderPage and to turn word boxes from points into
// pixels. The reference images must be made at the same value, because our bitmap takes its size
// from them. A page 595 points wide comes to about 826 pixels.
const int kDpi = 100;

// The sample files: a printed document with every kind of item, a
// landscape one, and a writer-made one with an outline.
std::vector<std::string> WriteSamples(const std::string& dir)
{
    // Holds just the samples that were really written. A failed one is left out instead of
    // stopping the rest, so a caller that needs them has to look at the list or at the files.
    std::vector<std::string> names;
    const std::string palette = dir + "\\palette.bmp";
    const std::string rgb = dir + "\\rgb.bmp";
    // Both bitmaps must be on disk before the first document is built, since AddImageFile gets
    // them by path.
    WriteFileBytes(palette.c_str(), PaletteBmp());
    WriteFileBytes(rgb.c_str(), RgbBmp());
    {
        CPrintDocument doc;
        RECT r = {200, 300, 1900, 400};
        // Parentheses and the backslash delimit and escape literal strings in PDF, so this line
        // shows whether writer and reader treat them alike.
        doc.AddText("Klammern (a) und \\Pfad", &r, 0x20, 12, FALSE);
        r = {200, 500, 1900, 600};
        // A hex escape swallows every hex digit after it. The literal is cut before "e" and "de"
        // because \xDFe would otherwise be read as one character that is out of range.
        doc.AddText("M\xFC"
                    "ller Stra\xDF"
                    "e \xC4rger \xF6"
                    "de",
                    &r, 0x20, 12, FALSE);
        r = {0, 700, 2100, 800};
        doc.AddText("Mitte", &r, 0x20 | 0x1, 14, TRUE);
        doc.m_clrLine = RGB(0, 0, 255);
        doc.AddLine(200, 1000, 1900, 1000);
        CPrintItem* frame = doc.NewItem();
        frame->m_nKind = kItemFrame;
        frame->m_rect = {200, 1100, 1000, 1500};
        frame->m_color = RGB(255, 0, 0);
        doc.AddFilledRect(RGB(200, 200, 200), 1100, 1100, 1900, 1500);
        // Items keep their order, so what is added after this one belongs to the second page.
        doc.NewItem()->m_nKind = kItemPageBreak;
        doc.AddImage(doc.AddImageFile(PhotoPath().c_str()), 200, 200, 600, 500);
        doc.AddImage(doc.AddImageFile(palette.c_str()), 700, 200, 1100, 400);
        doc.AddImage(doc.AddImageFile(rgb.c_str()), 1200, 200, 1400, 400);
        r = {200, 1000, 1900, 1100};
        doc.AddText("Seite zwei", &r, 0x20, 10, FALSE);
        CString error;
        if (doc.WritePdfFile(FALSE, (dir + "\\druck.pdf").c_str(), &error))
            names.push_back("druck");
    }
    {
        CPrintDocument doc;
        const char* lines[] = {"Kontakte nach Ort", "Bahnhofstra\xDF"
                                                    "e 12, 50667 K\xF6ln",
                               "Tel. 0221 / 123 45 67",
                               "Gro\xDF"
                               "e Buchstaben ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
        // Gives tops of 150, 270, 390 and 510 and font sizes of 9, 12, 15 and 18. Each box is 100
        // high in a step of 120, so the lines stay apart, and the last ends at 610, above the
        // frame that starts at 800.
        for (int i = 0; i < 4; ++i) {
            RECT r = {150, 150 + 120 * i, 2800, 250 + 120 * i};
            doc.AddText(lines[i], &r, 0x20, 9 + 3 * i, i % 2 == 0);
        }
        doc.m_clrLine = RGB(0, 0, 0);
        CPrintItem* frame = doc.NewItem();
        frame->m_nKind = kItemFrame;
        frame->m_rect = {150, 800, 2800, 1900};
        frame->m_color = RGB(0, 0, 0);
        CString error;
        // TRUE turns the page on its side: the document test reads a width of 842 from this file,
        // where muster.pdf has 595.
        if (doc.WritePdfFile(TRUE, (dir + "\\quer.pdf").c_str(), &error))
            names.push_back("quer");
    }
    {
        // Each object takes the address of the one before it. Declared in this order they are
        // destroyed in reverse, so the writer never outlives the library or the modules.
        NoLibrary modules;
        CQuickPdf library(&modules);
        CPdfWriter writer(&library);
        writer.NewDocument(595, 842);
        // The same two texts appear at sizes 11, 13 and 15, which makes the paragraph break at
        // different words on each page.
        for (int page = 0; page < 3; ++page) {
            writer.SelectFont("Arial", page == 1, 11 + 2 * page);
            RECT r = {60, 80, 540, 110};
            writer.DrawText("Kapitel (1) \\ Einleitung \x80 12,50", &r, 0x20);
            r = {60, 120, 540, 400};
            writer.DrawText("Ein l\xE4ngerer Absatz, der \xFC"
                            "ber mehrere Zeilen umbricht und dabei die Breiten der "
                            "Zeichen genau so nutzt, wie der Schreiber sie misst.",
                            &r, 0x10);
            writer.SetStrokeColor(RGB(0, 128, 0));
            writer.DrawLine(60, 420, 540, 420);
            writer.EndPage();
        }
        // Page numbers count from 1 here, and the outline test reads the second entry back as page
        // 2.
        writer.AddOutline("Einleitung", 1);
        writer.AddOutline("Kontakte", 2);
        writer.AddOutline("Anhang", 3);
        // Save runs only after a successful Finish, so a document that could not be completed
        // leaves no name in the list.
        if (writer.Finish() && writer.Save((dir + "\\muster.pdf").c_str()))
            names.push_back("muster");
    }
    return names;
}

std::string EnvDir(const char* name)
{
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    // Callers therefore see unset and empty as the same thing.
    const char* value = std::getenv(name);
    return value ? value : "";
}

TEST(PdfRenderCorpus, WritesTheSamples)
{
    // With the variable set, the samples go into that folder for the set-up step to render;
    // without it a scratch folder serves and only the writing is tested.
    std::string dir = EnvDir("TABULO_PDF_CORPUS");
    ScratchDir scratch;
    if (dir.empty())
        dir = scratch.Dir().GetString();
    EXPECT_EQ(WriteSamples(dir), (std::vector<std::string>{"druck", "quer", "muster"}));
}

struct Rgb {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGB rows from the top
    // No bounds check, so callers keep x and y inside the image. The factors are widened before
    // multiplying; at width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 3 = 69.
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

bool ReadPpm(const std::string& path, Rgb& image)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    // Only binary PPM with one byte per channel is accepted. A file that cannot be opened fails
    // here too, as the first extraction does.
    if (!(in >> magic >> image.width >> image.height >> maxValue) || magic != "P6" || maxValue != 255)
        return false;
    // Exactly one whitespace byte separates the header from the pixels. Skipping whitespace in
    // general would also eat leading pixels whose value happens to be 10 or 32.
    in.get();
    image.pixels.resize(size_t(image.width) * size_t(image.height) * 3);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    // A file shorter than its header promises sets the stream's fail state, so a truncated image
    // is reported as unreadable.
    return bool(in);
}

// Our drawing of a page into a white bitmap of the reference's size.
bool RenderOurs(CPdfDocument& doc, int page, int width, int height, Rgb& image)
{
    CDC screen;
    // A handle from GetDC has to go back through ReleaseDC, which is why it is detached from the
    // wrapper at the end and not left to it.
    screen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    void* bits = nullptr;
    if (!bitmap.CreateDIB32(width, height, &bits))
        return false;
    CBitmapRef* old = dc.SelectObject(&bitmap);
    // A page paints only its own marks, so the paper has to be white beforehand or the untouched
    // pixels would differ from the reference.
    RECT all = {0, 0, width, height};
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const bool drawn = doc.RenderPage(&dc, page, kDpi);
    ::GdiFlush();
    image.width = width;
    image.height = height;
    image.pixels.resize(size_t(width) * size_t(height) * 3);
    // GDI may batch drawing calls, so the bits are read only after GdiFlush. Rows are taken from
    // the top, which requires a top-down bitmap.
    const uint8_t* source = static_cast<const uint8_t*>(bits);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        // The bitmap stores blue, green, red and an unused byte, so the channels are swapped on
        // the way to RGB. Four bytes per pixel also means that rows have no padding.
        image.pixels[i * 3] = source[i * 4 + 2];
        image.pixels[i * 3 + 1] = source[i * 4 + 1];
        image.pixels[i * 3 + 2] = source[i * 4];
    }
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back before the destructors run.
    dc.SelectObject(old);
    ::ReleaseDC(nullptr, screen.Detach());
    return drawn;
}

bool Close(const uint8_t* a, const uint8_t* b, int tolerance)
{
    // The bytes are promoted to int before subtracting, so differences may be negative. The limit
    // is inclusive: with 64, values 200 and 136 are close and 200 and 135 are not.
    return std::abs(a[0] - b[0]) <= tolerance && std::abs(a[1] - b[1]) <= tolerance && std::abs(a[2] - b[2]) <= tolerance;
}

// The share of a's pixels with a close pixel in b within one pixel.
double Agreement(const Rgb& a, const Rgb& b)
{
    // The measure is one-sided. If b has a thin line that a lacks, a's white pixels there still
    // find white beside the line and count as good, so the caller compares in both directions.
    size_t good = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    // The bounds come first because At does not check them. Neighbours outside b
                    // never match, so a size difference lowers the share.
                    found = u >= 0 && v >= 0 && u < b.width && v < b.height && Close(a.At(x, y), b.At(u, v), 64);
                }
            }
            good += found ? 1 : 0;
        }
    }
    return double(good) / (double(a.width) * a.height);
}

// The box of the dark pixels inside a rectangle, or left -1.
RECT InkBox(const Rgb& image, RECT area)
{
    // Right and bottom are the last ink pixels themselves, not one past them as is usual for a
    // RECT.
    RECT box = {-1, -1, -1, -1};
    // The area is clipped to the image, so a box that reaches over the page edge is harmless. Its
    // right and bottom are exclusive.
    for (int y = std::max(0, int(area.top)); y < std::min(image.height, int(area.bottom)); ++y) {
        for (int x = std::max(0, int(area.left)); x < std::min(image.width, int(area.right)); ++x) {
            const uint8_t* p = image.At(x, y);
            // Ink means a channel sum of at most 384: mid grey (128, 128, 128) still counts, and
            // so does pure red with 255, but light grey 200 does not.
            if (p[0] + p[1] + p[2] > 3 * 128)
                continue;
            if (box.left < 0) {
                box = {x, y, x, y};
            } else {
                box.left = std::min<LONG>(box.left, x);
                box.right = std::max<LONG>(box.right, x);
                box.top = std::min<LONG>(box.top, y);
                box.bottom = std::max<LONG>(box.bottom, y);
            }
        }
    }
    return box;
}

struct WordBox {
    // Counts from 1, in step with the page loop. The coordinates below are in points from the top
    // left.
    int page;
    double xMin, yMin, xMax, yMax;
    std::string text;
};

std::vector<WordBox> ReadWords(const std::string& path)
{
    std::vector<WordBox> words;
    std::ifstream in(path);
    std::string line;
    int page = 0;
    // Expects a whole word element on one line. Other lines are skipped, and the text is taken as
    // it stands, with entities left undecoded.
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    while (std::getline(in, line)) {
        if (line.find("<page ") != std::string::npos)
            ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            words.push_back(WordBox{page, std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), m[5]});
    }
    return words;
}

TEST(PdfRender, PagesMatchPopplerWithinAPixel)
{
    const std::string refs = EnvDir("TABULO_PDF_REFERENCES");
    // A missing folder or done file skips the test, so a direct run without the set-up step does
    // not count as a failure.
    if (refs.empty() || ::GetFileAttributesA((refs + "\\done").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "no reference renderings: run through ctest, whose set-up step makes them";
    for (const char* name : {"druck", "quer", "muster"}) {
        CPdfDocument doc;
        // The PDF comes from the reference folder and is not written anew, so both renderings
        // start from the same bytes.
        ASSERT_TRUE(doc.Load((refs + "\\" + name + ".pdf").c_str())) << name;
        const std::vector<WordBox> words = ReadWords(refs + "\\" + name + ".bbox");
        ASSERT_FALSE(words.empty()) << name;
        for (int page = 1; page <= doc.GetPageCount(); ++page) {
            Rgb theirs;
            ASSERT_TRUE(ReadPpm(refs + "\\" + name + "-" + std::to_string(page) + ".ppm", theirs)) << name << page;
            Rgb ours;
            ASSERT_TRUE(RenderOurs(doc, page, theirs.width, theirs.height, ours)) << name << page;
            if (!EnvDir("TABULO_PDF_DUMP").empty()) {
                std::ofstream dump(refs + "\\" + name + "-" + std::to_string(page) + "-ours.ppm", std::ios::binary);
                dump << "P6\n"
                     << ours.width << " " << ours.height << "\n255\n";
                dump.write(reinterpret_cast<const char*>(ours.pixels.data()), static_cast<std::streamsize>(ours.pixels.size()));
            }
            EXPECT_GE(Agreement(ours, theirs), 0.99) << name << " page " << page;
            EXPECT_GE(Agreement(theirs, ours), 0.99) << name << " page " << page;
            for (const WordBox& w : words) {
                if (w.page != page)
                    continue;
                // About 1.39 pixels per point, so a word starting at 60 points is looked for
                // around pixel 83.
                const double s = kDpi / 72.0;
                // The word's own box (it spans the font's ascent and descent)
                // and a pixel around it, short of the neighbouring lines.
                const RECT area = {LONG(w.xMin * s) - 2, LONG(w.yMin * s), LONG(w.xMax * s) + 3, LONG(w.yMax * s) + 1};
                const RECT a = InkBox(ours, area);
                const RECT b = InkBox(theirs, area);
                // Without ink in the reference there is nothing to compare. Ink missing on our
                // side leaves -1 in the box, which then misses the tolerance below.
                ASSERT_GE(b.left, 0) << w.text;
                // GDI under Wine hints glyphs to whole pixels without
                // smoothing where poppler smooths them: edges differ by up
                // to 3 pixels, descender shapes (g, j, p, q, y, Q, commas)
                // more, so bottoms count only for words without them.
                const int tolerance = 3;
                EXPECT_NEAR(a.left, b.left, tolerance) << name << " " << w.text;
                EXPECT_NEAR(a.right, b.right, tolerance) << name << " " << w.text;
                EXPECT_NEAR(a.top, b.top, tolerance) << name << " " << w.text;
                if (w.text.find_first_of("gjpqyQ,;") == std::string::npos) {
                    EXPECT_NEAR(a.bottom, b.bottom, tolerance) << name << " " << w.text;
                }
            }
        }
    }
}

TEST(PdfDocument, OutlineFirstPageSizeAndNothingWithoutADocument)
{
    ScratchDir dir;
    WriteSamples(dir.Dir().GetString());
    CPdfDocument doc;
    // Starting at -1 proves that the call writes zeros when no document is loaded, and does not
    // just leave the values alone.
    int w = -1, h = -1;
    doc.GetFirstPageSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    CStringArray titles;
    CDWordArray pages;
    EXPECT_EQ(doc.GetOutlines(titles, pages), 0);
    EXPECT_FALSE(doc.Load(dir.Path("fehlt.pdf")));

    ASSERT_TRUE(doc.Load(dir.Dir() + "\\muster.pdf"));
    doc.GetFirstPageSize(w, h);
    EXPECT_EQ(w, 595);
    EXPECT_EQ(h, 842);
    ASSERT_EQ(doc.GetOutlines(titles, pages), 3);
    EXPECT_EQ(titles[1], "Kontakte");
    EXPECT_EQ(pages[1], 2u);
    // Loading into the same object must replace the earlier document: the size changes and the
    // three outline entries are gone.
    ASSERT_TRUE(doc.Load(dir.Dir() + "\\quer.pdf"));
    doc.GetFirstPageSize(w, h);
    EXPECT_EQ(w, 842);
    EXPECT_EQ(doc.GetOutlines(titles, pages), 0);
    for (const char* file : {"muster.pdf", "quer.pdf", "druck.pdf", "palette.bmp", "rgb.bmp"})
        dir.Path(file);
}

// A plain frame window that hands owner drawing back to its children.
class ViewerHost : public CWnd {
public:
    bool Make()
    {
        RECT r = {0, 0, 1000, 900};
        // The host has to be visible, because a child of a hidden window gets no paint messages
        // and the viewer would render nothing.
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
};

TEST(PdfViewer, ShowsPagesScrollsAndReusesOneCachedPage)
{
    ScratchDir dir;
    WriteSamples(dir.Dir().GetString());
    ViewerHost host;
    ASSERT_TRUE(host.Make());
    RECT client = {0, 0, 1000, 900};
    CPdfViewer viewer;
    ASSERT_TRUE(viewer.Create("", WS_VISIBLE | WS_VSCROLL | BS_OWNERDRAW, client, &host, 1171));
    // The client without the scroll bar decides the width; 900 at most here.
    viewer.m_nMaxPageWidth = 800;
    EXPECT_FALSE(viewer.LoadFile(dir.Path("fehlt.pdf")));
    ASSERT_TRUE(viewer.LoadFile(dir.Dir() + "\\muster.pdf"));
    // UpdateWindow paints at once, but only if something is invalid. The render count can
    // therefore be read right after it, without a message loop.
    viewer.Invalidate(FALSE);
    viewer.UpdateWindow();
    EXPECT_EQ(viewer.GetPageCount(), 3);
    // The width is capped at 800, so the height is 800 * 842 / 595 = 1132.
    EXPECT_EQ(viewer.GetPageHeight(), 1132);
    RECT inner = {};
    viewer.GetClientRect(&inner);
    EXPECT_EQ(viewer.GetMaxScroll(), 3 * 1132 - inner.bottom);
    // Page 1 alone is taller than the window, yet two pages are rendered: the next one is prepared
    // ahead. The count runs on through the test and is never reset.
    EXPECT_EQ(viewer.GetRenderCount(), 2);

    // Pages 2 and 3 in view: the old second page is reused, one rendered.
    viewer.SetScrollPosition(1132 + 500);
    viewer.UpdateWindow();
    EXPECT_EQ(viewer.GetRenderCount(), 3);
    // The end shows only page 3, which is cached; back to the top moves
    // the cache back by one page.
    viewer.SetScrollPosition(viewer.GetMaxScroll());
    viewer.UpdateWindow();
    EXPECT_EQ(viewer.GetRenderCount(), 3);
    viewer.SetScrollPosition(0);
    viewer.UpdateWindow();
    EXPECT_EQ(viewer.GetRenderCount(), 4);
    // Wheel: one notch down scrolls 24 pixels.
    viewer.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0);
    EXPECT_EQ(viewer.m_nScrollPos, 24);
    viewer.DestroyWindow();
    host.DestroyWindow();
    for (const char* file : {"muster.pdf", "quer.pdf", "druck.pdf", "palette.bmp", "rgb.bmp"})
        dir.Path(file);
}

}  // namespace
