// The peer of the viewer's page drawing in the render benchmark (bench/
// pdfrender/pdfrender_timer.cpp under Wine), natively with poppler's C++
// library (Debian's libpoppler-cpp-dev): its Splash renderer, as pdftoppm
// draws, with text and shapes antialiased as pdftoppm does by default.
// The same file, page and resolution (the whole dpi nearest to the width,
// from the first page's size in whole points), into a new 32-bit image in
// memory, timed inside the process; the same arguments and figures:
//   pdfrender_poppler <file.pdf> <page> <width> <runs>
//     dpi, size, ink and milliseconds of "first", "warm" and "redraw"
//   pdfrender_poppler <file.pdf> <page> <width> 0 <out.ppm>
#include <poppler-document.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A loaded file and its page.
struct Loaded {
    std::unique_ptr<poppler::document> doc;
    std::unique_ptr<poppler::page> page;
    int dpi = 0;
};

// The viewer's resolution for the width, as bench/pdfrender computes it.
bool Load(const char* path, int page, int width, Loaded& loaded)
{
    loaded.doc.reset(poppler::document::load_from_file(path));
    if (!loaded.doc || page < 1 || page > loaded.doc->pages())
        return false;
    std::unique_ptr<poppler::page> first(loaded.doc->create_page(0));
    const int pw = first ? static_cast<int>(first->page_rect(poppler::media_box).width()) : 0;
    if (pw <= 0)
        return false;
    loaded.dpi = std::max(1, (width * 72 + pw / 2) / pw);
    loaded.page.reset(loaded.doc->create_page(page - 1));
    return loaded.page != nullptr;
}

poppler::image Draw(const Loaded& loaded)
{
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    return renderer.render_page(loaded.page.get(), loaded.dpi, loaded.dpi);
}

// The work timed: the file loaded, the page drawn into a new white image.
bool LoadAndDraw(const char* path, int page, int width, Loaded& loaded, poppler::image& image)
{
    if (!Load(path, page, width, loaded))
        return false;
    image = Draw(loaded);
    return image.is_valid();
}

// 0xAARRGGBB words, rows bytes_per_row apart.
unsigned Pixel(const poppler::image& image, int x, int y)
{
    const char* row = image.const_data() + static_cast<size_t>(y) * static_cast<size_t>(image.bytes_per_row());
    return reinterpret_cast<const unsigned*>(row)[x];
}

long Ink(const poppler::image& image)
{
    long ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += (Pixel(image, x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    return ink;
}

bool WritePpm(const poppler::image& image, const char* path)
{
    FILE* out = std::fopen(path, "wb");
    if (!out)
        return false;
    bool ok = std::fprintf(out, "P6\n%d %d\n255\n", image.width(), image.height()) > 0;
    std::vector<unsigned char> row(static_cast<size_t>(image.width()) * 3);
    for (int y = 0; y < image.height() && ok; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const unsigned p = Pixel(image, x, y);
            row[static_cast<size_t>(x) * 3] = static_cast<unsigned char>(p >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>(p >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p);
        }
        ok = std::fwrite(row.data(), 1, row.size(), out) == row.size();
    }
    return std::fclose(out) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5 || (std::atoi(argv[4]) == 0 && argc < 6)) {
        std::fprintf(stderr, "usage: pdfrender_poppler <file.pdf> <page> <width> <runs>\n"
                             "       pdfrender_poppler <file.pdf> <page> <width> 0 <out.ppm>\n");
        return 2;
    }
    const char* path = argv[1];
    const int page = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int runs = std::atoi(argv[4]);
    if (!poppler::page_renderer::can_render()) {
        std::fprintf(stderr, "poppler built without a renderer\n");
        return 1;
    }

    // Large blocks from the heap, which keeps them: each render's new images
    // then take memory the process already has, every time (by default the
    // heap maps some anew, each page touched again, and gives some back, so
    // a run took 5 or 35 ms by chance), as the viewer's side draws into its
    // bitmap of the first run (pdfrender_timer).
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
    Loaded loaded;
    poppler::image image;
    double start = Now();
    bool ok = LoadAndDraw(path, page, width, loaded, image);
    const double first = Now() - start;
    if (!ok) {
        std::fprintf(stderr, "page %d of %s not drawn\n", page, path);
        return 1;
    }
    std::vector<double> warm, redraw;
    for (int run = 0; run < runs && ok; ++run) {
        Loaded fresh;
        poppler::image again;
        start = Now();
        ok = LoadAndDraw(path, page, width, fresh, again);
        warm.push_back(Now() - start);
    }
    for (int run = 0; run < runs && ok; ++run) {
        start = Now();
        const poppler::image again = Draw(loaded);
        redraw.push_back(Now() - start);
        ok = again.is_valid();
    }
    if (!ok) {
        std::fprintf(stderr, "page %d not drawn again\n", page);
        return 1;
    }
    if (runs == 0 && !WritePpm(image, argv[5])) {
        std::fprintf(stderr, "cannot write %s\n", argv[5]);
        return 1;
    }
    std::printf("dpi=%d size=%dx%d ink=%ld first=%.2f", loaded.dpi, image.width(), image.height(), Ink(image), first);
    if (runs > 0)
        std::printf(" warm=%.2f redraw=%.2f", Median(warm), Median(redraw));
    std::printf("\n");
    return 0;
}
