/*
 * Measures printed bars in a scanned or rendered grey image. ReadPgm loads the pixels, FindBars
 * gathers neighbouring inked columns of a box into bars, and CheckBars turns the bars into state
 * letters and collects every breach as text. Lengths stay in pixels until CheckBars converts them
 * with the given dpi, which must therefore be the resolution of the raster.
 */
#pragma once
// KIX bars found in a grey raster (PGM) and checked against the
// symbology's tolerances: bar 0.38-0.63 mm wide, 22 +- 2 bars per inch,
// full bar 4.2-5.8 mm, tracker 1.0-1.5 mm.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace kixtest {

struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // Does not check its range: x and y must lie inside the raster, which FindBars ensures by
    // clipping its box.
    bool Dark(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)] < 128; }
};

// False for a missing file, a broken header, a size of zero or less, or too few pixel bytes; out
// may then be partly filled.
inline bool ReadPgm(const std::string& path, Raster& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    int maxValue = 0;
    const bool header = std::fscanf(f, "P5 %d %d %d", &out.width, &out.height, &maxValue) == 3;
    // Exactly one whitespace byte separates the header from the pixels. A blank in the scan format
    // would skip further ones and swallow pixels whose value happens to be whitespace.
    std::fgetc(f);
    bool ok = header && out.width > 0 && out.height > 0;
    if (ok) {
        out.pixels.resize(size_t(out.width) * size_t(out.height));
        ok = std::fread(out.pixels.data(), 1, out.pixels.size(), f) == out.pixels.size();
    }
    std::fclose(f);
    return ok;
}

struct Bar {
    int left, right, top, bottom;  // pixels, inclusive
};

// Runs of columns with ink in the box [x0, x1) x [y0, y1).
inline std::vector<Bar> FindBars(const Raster& r, int x0, int y0, int x1, int y1)
{
    std::vector<Bar> bars;
    x1 = std::min(x1, r.width);
    y1 = std::min(y1, r.height);
    bool inBar = false;
    for (int x = std::max(0, x0); x < x1; ++x) {
        // -1 marks a column without ink; such a column ends the current bar.
        int top = -1, bottom = -1;
        for (int y = std::max(0, y0); y < y1; ++y) {
            if (r.Dark(x, y)) {
                if (top < 0) top = y;
                bottom = y;
            }
        }
        if (top < 0) {
            inBar = false;
            continue;
        }
        // The first inked column after a gap opens a bar and the following ones widen it. Columns
        // 10 and 11 with ink at 5 to 20 and 4 to 20 become one bar {10, 11, 4, 20}.
        if (!inBar) bars.push_back(Bar{x, x, top, bottom});
        Bar& bar = bars.back();
        bar.right = x;
        bar.top = std::min(bar.top, top);
        bar.bottom = std::max(bar.bottom, bottom);
        inBar = true;
    }
    return bars;
}

// "FADT..." of the bars, and every breach of the tolerances in problems.
inline std::string CheckBars(const std::vector<Bar>& bars, double dpi, std::string& problems)
{
    // The code below needs a first bar, and a second one for a distance that is not zero.
    if (bars.size() < 2) {
        problems += "fewer than two bars; ";
        return std::string();
    }
    const double mm = 25.4 / dpi;
    // The tracker is the band common to all bars: the lowest top and the highest bottom. Bars at 0
    // to 39 and 20 to 59 give 20 to 39. If all bars rise or all descend, the band comes out too
    // tall and is reported.
    int trackerTop = bars[0].top, trackerBottom = bars[0].bottom;
    for (const Bar& b : bars) {
        trackerTop = std::max(trackerTop, b.top);
        trackerBottom = std::min(trackerBottom, b.bottom);
    }
    char text[160];
    const double tracker = (trackerBottom - trackerTop + 1) * mm;
    if (tracker < 1.0 || tracker > 1.5) {
        std::snprintf(text, sizeof text, "tracker %.2f mm; ", tracker);
        problems += text;
    }
    std::string states;
    // 0.3 mm in pixels, about 7 at 600 dpi, so that ragged edges do not count as an ascender or
    // descender.
    const double slack = 0.3 / mm;
    for (const Bar& b : bars) {
        const double width = (b.right - b.left + 1) * mm;
        if (width < 0.38 || width > 0.63) {
            // One letter is added per bar at the end of the loop, so the length of states is the
            // current bar's index.
            std::snprintf(text, sizeof text, "bar %d wide %.2f mm; ", int(states.size()), width);
            problems += text;
        }
        const bool up = b.top < trackerTop - slack;
        const bool down = b.bottom > trackerBottom + slack;
        if (up && down) {
            const double full = (b.bottom - b.top + 1) * mm;
            if (full < 4.2 || full > 5.8) {
                std::snprintf(text, sizeof text, "full bar %d %.2f mm; ", int(states.size()), full);
                problems += text;
            }
        }
        states += up && down ? 'F' : up ? 'A'
                                 : down ? 'D'
                                        : 'T';
    }
    // n bars have n - 1 distances, measured between left edges so that the bar width drops out. At
    // 600 dpi, 12 bars spanning 300 pixels give 11 / 0.5 = 22.
    const double perInch = (bars.size() - 1) / ((bars.back().left - bars.front().left) * mm / 25.4);
    if (perInch < 20 || perInch > 24) {
        std::snprintf(text, sizeof text, "%.1f bars per inch; ", perInch);
        problems += text;
    }
    return states;
}

}  // namespace kixtest
