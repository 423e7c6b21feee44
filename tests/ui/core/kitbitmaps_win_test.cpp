// The kit's bitmap resources have the geometry the controls assume.
#include <gtest/gtest.h>

#include "fw/resources.h"
#include "ui/core/bitmapx.h"
#include "ui/core/newimage.h"
#include "ui/core/theme.h"

#include <vector>

namespace {

TEST(KitBitmaps, SizesOfTheStrips)
{
    struct {
        UINT id;
        int width, height;
    } cases[] = {
        {24578, 117, 13},
        {24577, 32, 16},
        {24614, 6 * 16, 16},
        {24634, 42 * 16, 16},
        {137, 42 * 16, 16},
        {138, 42 * 32, 32},
        {139, 42 * 48, 48},
        {24701, 42 * 32, 32},
        {24605, 84 * 16, 16},
        {24576, 84 * 24, 24},
        {24624, 84 * 18, 18},
        {24664, 84 * 22, 22},
        {24633, 64 * 32, 32},
        {24607, 49 * 32, 32},
        {24700, 49 * 32, 32},
        {24615, 120, 25},
        {24697, 64 * 32, 32},
        {24699, 64 * 32, 32},
        {24696, 64 * 32, 32},
        {24698, 64 * 32, 32},
        {24676, 64 * 32, 32},
        {24693, 17 * 32, 32},
        {24671, 64 * 32, 32},
        {24692, 17 * 32, 32},
        {24579, 30, 10},
        {24584, 18 * 16, 16},
        {24660, 32, 16},
        {24675, 32, 8},
        {24691, 64, 32},
        {24694, 9 * 16, 16},
        {24695, 42 * 32, 32},
        {24710, 5 * 32, 32},
    };
    for (const auto& c : cases) {
        CNewBitmapX b;
        ASSERT_TRUE(b.LoadBitmap(c.id)) << c.id;
        EXPECT_EQ(b.GetSize(), CSize(c.width, c.height)) << c.id;
    }
}

TEST(KitBitmaps, MaskColourAndMonochromeStrips)
{
    struct {
        UINT id;
        COLORREF corner;
    } cases[] = {
        {24605, kKitMaskColor},
        {24697, kKitMaskColor},
        {24696, 0x000000},
        {24671, 0x000000},
    };
    for (const auto& c : cases) {
        CNewBitmapX b;
        ASSERT_TRUE(b.LoadBitmap(c.id));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CDCSelect sel(&dc, &b);
        EXPECT_EQ(dc.GetPixel(0, 0), c.corner) << c.id;
    }
}

TEST(KitBitmaps, HandCursor)
{
    EXPECT_NE(FwLoadCursor(24597), nullptr);
}

}  // namespace

// A picture drawn at its natural size lands at the given point.
TEST(KitBitmaps, PictureDrawnAtNaturalSize)
{
    CNewImage picture;
    ASSERT_TRUE(picture.Create(4, 3, 24));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            picture.SetPixel(x, y, RGB(200, 10, 20));
    CWindowDC screen(nullptr);
    CBitmapDC canvas(&screen, 10, 10);
    canvas.FillSolidRect(0, 0, 10, 10, RGB(255, 255, 255));
    picture.Draw(&canvas, 0, 0, 0, 2, 5);
    EXPECT_EQ(RGB(200, 10, 20), canvas.GetPixel(2, 5));
    EXPECT_EQ(RGB(200, 10, 20), canvas.GetPixel(5, 7));
    EXPECT_EQ(RGB(255, 255, 255), canvas.GetPixel(1, 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.GetPixel(6, 5));
    EXPECT_EQ(RGB(255, 255, 255), canvas.GetPixel(2, 8));
}

// The cells of chosen command pictures are the strips' own pictures, from
// both bitmaps of a strip and in the order asked for.
TEST(KitBitmaps, StripCellsAreThePicturesOfTheStrip)
{
    const struct {
        UINT strip, first, second;
    } strips[] = {{kMonoCommandStrip, 24671, 24692}, {kColoredCommandStrip, 24676, 24693}};
    // The flat look's strips (the large bar's are others).
    const int look = ThemeStyleTable[THEME_STYLE_LOOK];
    ThemeStyleTable[THEME_STYLE_LOOK] = 1;
    for (const auto& c : strips) {
        CNewBitmapX first, second;
        ASSERT_TRUE(first.LoadBitmap(c.first)) << c.first;
        ASSERT_TRUE(second.LoadBitmap(c.second)) << c.second;
        const int cell = first.GetSize().cy;
        const int inFirst = first.GetSize().cx / cell;
        const int images[] = {inFirst + 2, 0, 5, inFirst, inFirst - 1};
        CNewBitmapX cells;
        ASSERT_TRUE(cells.LoadStripCells(c.strip, images, 5)) << c.strip;
        ASSERT_EQ(cells.GetSize(), CSize(5 * cell, cell));
        CMemoryDC got(nullptr, cells.GetSafeHandle());
        CMemoryDC a(nullptr, first.GetSafeHandle()), b(nullptr, second.GetSafeHandle());
        int differing = 0;
        for (int i = 0; i < 5; ++i) {
            const bool inSecond = images[i] >= inFirst;
            HDC src = inSecond ? (HDC)b : (HDC)a;
            const int sx = (inSecond ? images[i] - inFirst : images[i]) * cell;
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    differing += ::GetPixel(got, i * cell + x, y) != ::GetPixel(src, sx + x, y);
        }
        EXPECT_EQ(differing, 0) << c.strip;
    }
    ThemeStyleTable[THEME_STYLE_LOOK] = look;
}

// A masked strip draws one cell over the background as an image list with
// a mask does: the key colour lets the background through, the other
// pixels land as they are; the DC's colours stay, a cell outside the strip
// draws nothing.
TEST(KitBitmaps, MaskedStripCellOverTheBackground)
{
    const COLORREF red = RGB(200, 10, 20), blue = RGB(0, 0, 255), back = RGB(0, 160, 0);
    CWindowDC screen(nullptr);
    CNewBitmapX cells;
    ASSERT_TRUE(cells.CreateScreenBitmap(8, 4));
    {
        CMemoryDC dc(nullptr, cells.GetSafeHandle());
        ::SetBkColor(dc, kKitMaskColor);
        RECT all = {0, 0, 8, 4}, one = {1, 1, 3, 3}, two = {4, 0, 6, 4};
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &all, nullptr, 0, nullptr);
        ::SetBkColor(dc, red);
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &one, nullptr, 0, nullptr);
        ::SetBkColor(dc, blue);
        ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &two, nullptr, 0, nullptr);
    }
    CMaskedStrip strip;
    ASSERT_TRUE(strip.Build(cells, 4, 4));
    EXPECT_EQ(strip.GetCount(), 2);
    EXPECT_FALSE(cells.GetSafeHandle());  // taken by the strip

    CBitmapDC canvas(&screen, 12, 6);
    canvas.FillSolidRect(0, 0, 12, 6, back);
    ::SetTextColor(canvas, RGB(1, 2, 3));
    ::SetBkColor(canvas, RGB(4, 5, 6));
    EXPECT_TRUE(strip.Draw(canvas, 0, 1, 1));
    EXPECT_TRUE(strip.Draw(canvas, 1, 6, 1));
    EXPECT_FALSE(strip.Draw(canvas, 2, 0, 0));
    EXPECT_FALSE(strip.Draw(canvas, -1, 0, 0));
    EXPECT_EQ(::GetTextColor(canvas), RGB(1, 2, 3));
    EXPECT_EQ(::GetBkColor(canvas), RGB(4, 5, 6));
    const struct {
        int x, y;
        COLORREF colour;
    } pixels[] = {
        // Cell 0 at (1, 1): red in its middle.
        {1, 1, back},
        {2, 2, red},
        {3, 3, red},
        {4, 4, back},
        {0, 0, back},
        // Cell 1 at (6, 1): blue in its columns 0-1.
        {6, 1, blue},
        {7, 4, blue},
        {8, 1, back},
        {9, 4, back},
        {10, 2, back},
        {6, 5, back},
    };
    for (const auto& p : pixels)
        EXPECT_EQ(canvas.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

namespace {

// Which pixels of one square image of a strip carry ink (not the
// background of the strip's top-left corner).
std::vector<bool> InkOf(CDC& dc, int index, int size, COLORREF background)
{
    std::vector<bool> ink;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ink.push_back(dc.GetPixel(index * size + x, y) != background);
    return ink;
}

}  // namespace

// The pictures of the commands the bar and the menus show differ in shape,
// not only in colour, so each says what its command does.
TEST(KitBitmaps, CommandPicturesHaveShapesOfTheirOwn)
{
    // back, settings, information, window close, exit, contacts, new
    // contact, list, labels, manual, print, warning, online store
    const int images[] = {25, 19, 2, 3, 32, 43, 7, 14, 42, 36, 9, 30, 52};
    struct {
        UINT id;
        int size;
    } strips[] = {{24696, 32}, {24697, 32}, {24605, 16}, {24576, 24}};
    for (const auto& s : strips) {
        SCOPED_TRACE(s.id);
        CNewBitmapX b;
        ASSERT_TRUE(b.LoadBitmap(s.id));
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CDCSelect sel(&dc, &b);
        COLORREF background = dc.GetPixel(0, 0);
        std::vector<std::vector<bool>> inks;
        for (int image : images)
            inks.push_back(InkOf(dc, image, s.size, background));
        for (size_t i = 0; i < inks.size(); ++i) {
            for (size_t j = i + 1; j < inks.size(); ++j) {
                int differ = 0;
                for (size_t k = 0; k < inks[i].size(); ++k)
                    differ += inks[i][k] != inks[j][k];
                EXPECT_GT(differ, s.size * s.size / 10) << "images " << images[i] << " and " << images[j];
            }
        }
    }
}

// The language flags are those of the languages in index order: German
// black, red and gold bands, French blue, white and red columns.
TEST(KitBitmaps, LanguageFlags)
{
    CNewBitmapX b;
    ASSERT_TRUE(b.LoadBitmap(24584));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDCSelect sel(&dc, &b);
    EXPECT_EQ(dc.GetPixel(8, 4), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(221, 0, 0));
    EXPECT_EQ(dc.GetPixel(8, 11), RGB(255, 206, 0));
    EXPECT_EQ(dc.GetPixel(3 * 16 + 3, 8), RGB(0, 35, 149));
    EXPECT_EQ(dc.GetPixel(3 * 16 + 8, 8), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(3 * 16 + 12, 8), RGB(237, 41, 57));
}
