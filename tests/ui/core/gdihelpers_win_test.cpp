// GDI helpers drawn into memory bitmaps and read back pixel by pixel.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/ui/kittest.h"
#include "ui/core/bitmapx.h"
#include "ui/core/newimage.h"
#include "ui/core/theme.h"

namespace {

using kittest::Canvas;

// Draws known pixels into small bitmaps and image files, runs one helper on them and compares
// exact pixels, sizes and return values. PixelOf and SetPixelOf each select the bitmap into a
// short-lived memory DC; GDI allows a bitmap in only one DC at a time, so a test must end its own
// selection before calling them or a helper that selects the bitmap. GdiHelpers tests run between
// two resets of the theme tables. ImageFiles tests write to an "img" folder below the working
// folder and read the files back.
COLORREF PixelOf(CNewBitmapX& b, int x, int y)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDCSelect sel(&dc, &b);
    return dc.GetPixel(x, y);
}

void SetPixelOf(CNewBitmapX& b, int x, int y, COLORREF c)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CDCSelect sel(&dc, &b);
    dc.SetPixelV(x, y, c);
}

// Compares channel by channel, since the difference of two whole COLORREF values says nothing
// about closeness: one step of blue alone is 0x10000.
bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return abs(GetRValue(a) - GetRValue(b)) <= tolerance && abs(GetGValue(a) - GetGValue(b)) <= tolerance && abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A 3 x 1 bitmap: black, white, grey 128.
void MakeGreys(CNewBitmapX& b)
{
    // ASSERT_TRUE compiles only in a function returning void, so the bitmap is handed back through
    // the reference.
    ASSERT_TRUE(b.CreateScreenBitmap(3, 1));
    SetPixelOf(b, 0, 0, 0x000000);
    SetPixelOf(b, 1, 0, 0xFFFFFF);
    SetPixelOf(b, 2, 0, 0x808080);
}

// The theme tables outlive a test. Resetting them at both ends keeps ApplyApplicationTheme in one
// test from changing the colours of the next, or of another suite in the same program.
class GdiHelpers : public ::testing::Test {
protected:
    void SetUp() override { ResetThemeTables(); }
    void TearDown() override { ResetThemeTables(); }
};

TEST_F(GdiHelpers, ColorizeByGreyLevel)
{
    CNewBitmapX b;
    MakeGreys(b);
    const COLORREF k = RGB(10, 100, 200), w = RGB(250, 20, 60);
    ASSERT_TRUE(b.Colorize(k, w));
    EXPECT_EQ(PixelOf(b, 0, 0), k);
    EXPECT_EQ(PixelOf(b, 1, 0), w);
    // Grey 128 takes 128/255 of the white replacement and 127/255 of the black one. The cast
    // truncates the sum, not the two parts: red is 4.98 + 125.49 = 130.47, so 130; green gives 59
    // and blue 129.
    auto mix = [](int kc, int wc) { return (int)(kc * 127.0 / 255 + wc * 128.0 / 255); };
    EXPECT_EQ(PixelOf(b, 2, 0), RGB(mix(10, 250), mix(100, 20), mix(200, 60)));

    CNewBitmapX g;
    MakeGreys(g);
    ASSERT_TRUE(g.Colorize(0x000000, 0xFFFFFF));
    EXPECT_TRUE(Near(PixelOf(g, 2, 0), 0x808080, 1));
    // A bitmap that was never created has nothing to recolour, so the call must report false.
    CNewBitmapX none;
    EXPECT_FALSE(none.Colorize(0, 0xFFFFFF));
}

TEST_F(GdiHelpers, TintInverted)
{
    CNewBitmapX b;
    ASSERT_TRUE(b.CreateScreenBitmap(3, 1));
    SetPixelOf(b, 0, 0, 0x000000);
    SetPixelOf(b, 1, 0, 0xFFFFFF);
    // The mask colour gets no exemption here: it ends as the tint, just as white does, while black
    // turns white.
    SetPixelOf(b, 2, 0, kKitMaskColor);
    const COLORREF t = RGB(40, 80, 160);
    ASSERT_TRUE(b.TintInverted(t));
    EXPECT_EQ(PixelOf(b, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelOf(b, 1, 0), t);
    EXPECT_EQ(PixelOf(b, 2, 0), t);
}

TEST_F(GdiHelpers, ResizeSizes)
{
    // A negative size next to a positive one follows from the aspect: 32 x 16 at width 64 gives 16
    // * 64 / 32 = 32, and 2048 x 32 at height 20 gives 2048 * 20 / 32 = 1280. Without any positive
    // size the call fails and the bitmap keeps its size.
    struct {
        int w, h, cx, cy;
        bool ok;
        int ew, eh;
    } cases[] = {
        {32, 16, 64, -1, true, 64, 32},
        {32, 16, 0, 0, false, 32, 16},
        {2048, 32, -1, 20, true, 1280, 20},
        {32, 16, -5, -5, false, 32, 16},
    };
    for (const auto& c : cases) {
        CNewBitmapX b;
        ASSERT_TRUE(b.CreateScreenBitmap(c.w, c.h));
        b.Fill(kKitMaskColor);
        EXPECT_EQ(b.Resize(0xFFFFFF, c.cx, c.cy), c.ok) << c.w << "x" << c.h;
        CSize s = b.GetSize();
        EXPECT_EQ(s.cx, c.ew);
        EXPECT_EQ(s.cy, c.eh);
    }
}

TEST_F(GdiHelpers, ResizeKeepsTheMaskColour)
{
    CNewBitmapX b;
    ASSERT_TRUE(b.CreateScreenBitmap(16, 16));
    b.Fill(kKitMaskColor);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    {
        // The inner block ends this selection before Resize has to work on the same bitmap.
        CDCSelect sel(&dc, &b);
        dc.FillSolidRect(4, 4, 8, 8, RGB(0, 0, 255));
    }
    ASSERT_TRUE(b.Resize(0xFFFFFF, 32, 32));
    // Corners are compared exactly, because a mask pixel blended even slightly would no longer
    // count as transparent. The centre may differ by 8 per channel; it comes from around source
    // pixel (8, 8), well inside the blue square at 4 to 11.
    EXPECT_EQ(PixelOf(b, 0, 0), kKitMaskColor);
    EXPECT_EQ(PixelOf(b, 31, 31), kKitMaskColor);
    EXPECT_TRUE(Near(PixelOf(b, 16, 16), RGB(0, 0, 255), 8));
}

// The keyed copy a resize works from: mask pixels become the key, every
// other pixel (also colours one step from the mask) stays; an odd width
// checks the row padding. A target of another size is refused untouched.
TEST_F(GdiHelpers, KeyedCopyTurnsOnlyTheMaskColourIntoTheKey)
{
    const COLORREF key = RGB(10, 20, 30);
    const COLORREF pixels[] = {kKitMaskColor, RGB(128, 0, 127), RGB(127, 0, 128), 0x000000, kKitMaskColor};
    CNewBitmapX source, keyed;
    ASSERT_TRUE(source.CreateScreenBitmap(5, 3));
    ASSERT_TRUE(keyed.CreateScreenBitmap(5, 3));
    // Each row starts one entry further into the list: row 0 begins with the mask colour, row 1
    // with RGB(128, 0, 127). A copy that slipped by a row or by its padding would therefore show
    // up.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            SetPixelOf(source, x, y, pixels[(x + y) % 5]);
    ASSERT_TRUE(source.CopyWithKey(keyed, key));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            const COLORREF in = pixels[(x + y) % 5];
            EXPECT_EQ(PixelOf(keyed, x, y), in == kKitMaskColor ? key : in) << x << "," << y;
            EXPECT_EQ(PixelOf(source, x, y), in) << "the source stays";
        }
    }
    // Only the width differs, by one pixel, which is enough for a refusal.
    CNewBitmapX other;
    ASSERT_TRUE(other.CreateScreenBitmap(4, 3));
    other.Fill(0xFFFFFF);
    EXPECT_FALSE(source.CopyWithKey(other, key));
    EXPECT_EQ(PixelOf(other, 0, 0), 0xFFFFFFu);
}

TEST_F(GdiHelpers, MakeTransparentAndReplaceColor)
{
    CNewBitmapX b;
    ASSERT_TRUE(b.CreateScreenBitmap(2, 1));
    SetPixelOf(b, 0, 0, RGB(1, 2, 3));
    SetPixelOf(b, 1, 0, RGB(200, 0, 0));
    ASSERT_TRUE(b.MakeTransparent(RGB(1, 2, 3)));
    EXPECT_EQ(PixelOf(b, 0, 0), kKitMaskColor);
    EXPECT_EQ(PixelOf(b, 1, 0), RGB(200, 0, 0));
    // Runs on the result of MakeTransparent, so it also shows that the pixel already turned into
    // the mask colour is left alone.
    ASSERT_TRUE(b.ReplaceColor(RGB(200, 0, 0), RGB(0, 200, 0)));
    EXPECT_EQ(PixelOf(b, 1, 0), RGB(0, 200, 0));
    EXPECT_EQ(PixelOf(b, 0, 0), kKitMaskColor);
}

TEST_F(GdiHelpers, DrawCopiesExactlyTheBitmap)
{
    CNewBitmapX b;
    ASSERT_TRUE(b.CreateScreenBitmap(5, 3));
    b.Fill(RGB(255, 0, 0));
    SetPixelOf(b, 2, 1, kKitMaskColor);
    Canvas c(30, 30);
    // A 5 x 3 bitmap at (10, 10) covers x 10 to 14 and y 10 to 12, so (14, 12) is its last pixel
    // and (15, 10), (10, 13) and (9, 10) lie just outside. With 0 as the second argument the mask
    // pixel is copied too, from (2, 1) to (12, 11).
    ASSERT_TRUE(b.Draw(&c.DC(), 0, 10, 10));
    EXPECT_EQ(c.Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(c.Pixel(14, 12), RGB(255, 0, 0));
    EXPECT_EQ(c.Pixel(15, 10), 0xFFFFFFu);
    EXPECT_EQ(c.Pixel(10, 13), 0xFFFFFFu);
    EXPECT_EQ(c.Pixel(9, 10), 0xFFFFFFu);
    EXPECT_EQ(c.Pixel(12, 11), kKitMaskColor);
    Canvas t(30, 30);
    ASSERT_TRUE(b.Draw(&t.DC(), kKitMaskColor, 0, 0));
    EXPECT_EQ(t.Pixel(2, 1), 0xFFFFFFu);  // transparent pixel keeps the target
    EXPECT_EQ(t.Pixel(0, 0), RGB(255, 0, 0));
    CNewBitmapX none;
    EXPECT_FALSE(none.Draw(&t.DC(), 0, 0, 0));
}

// A keyed copy over a coloured target, from an offset of the source to an
// offset of the target: only pixels of exactly the key colour let the target
// through (one step off is copied), and nothing outside the copied area
// changes.
TEST_F(GdiHelpers, KeyedCopyLetsOnlyTheKeyColourThrough)
{
    const COLORREF back = RGB(10, 20, 30);
    const COLORREF row[] = {kKitMaskColor, RGB(255, 0, 254), 0x000000, 0xFFFFFF, kKitMaskColor};
    CNewBitmapX source, target;
    ASSERT_TRUE(source.CreateScreenBitmap(6, 2));
    ASSERT_TRUE(target.CreateScreenBitmap(8, 3));
    // The filler differs from both the row and the target's background, so a copy that reached
    // beyond the five chosen pixels would be noticed.
    source.Fill(RGB(1, 1, 1));
    target.Fill(back);
    for (int x = 0; x < 5; ++x)
        SetPixelOf(source, x + 1, 1, row[x]);
    // The numbers are the source point (1, 1), the size 5 x 1 and the target point (2, 1). Entry x
    // of the row sits at source column x + 1 and lands in target column x + 2.
    ASSERT_TRUE(source.CopyTo(&target, kKitMaskColor, 1, 1, 5, 1, 2, 1));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool copied = y == 1 && x >= 2 && x < 7;
            // The first and last entries are the key, so columns 2 and 6 keep the background
            // although they lie inside the copied area.
            const COLORREF expected = copied && row[x - 2] != kKitMaskColor ? row[x - 2] : back;
            EXPECT_EQ(PixelOf(target, x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(GdiHelpers, BitmapDCCreatesOnce)
{
    Canvas c(10, 10);
    CBitmapDC mem;
    ASSERT_TRUE(mem.Create(&c.DC(), 4, 4));
    // While a bitmap is held, a second Create is refused and the 4 x 4 size stays; after Close the
    // same object can be created anew.
    EXPECT_FALSE(mem.Create(&c.DC(), 8, 8));
    EXPECT_EQ(mem.GetSize().cx, 4);
    mem.FillSolidRect(0, 0, 4, 4, RGB(0, 255, 0));
    mem.Draw(&c.DC(), 2, 2);
    EXPECT_EQ(c.Pixel(2, 2), RGB(0, 255, 0));
    // The 4 x 4 area drawn at (2, 2) ends at (5, 5), which leaves (6, 6) untouched.
    EXPECT_EQ(c.Pixel(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(c.Pixel(6, 6), 0xFFFFFFu);
    mem.Close();
    EXPECT_TRUE(mem.Create(&c.DC(), 8, 8));
    EXPECT_EQ(mem.GetSize().cx, 8);
}

TEST_F(GdiHelpers, FillGradientLighterTop)
{
    Canvas c(4, 20);
    ASSERT_TRUE(FillGradient(&c.DC(), 0xF0F0F0, 1, 0, 0, 4, 20));
    EXPECT_EQ(c.Pixel(0, 0), 0xFFFFFFu);
    // Row 19 is the last of the 20; there the gradient has come down from white to the given
    // colour, give or take one step for rounding.
    EXPECT_TRUE(Near(c.Pixel(0, 19), 0xF0F0F0, 1));
}

TEST_F(GdiHelpers, LoadThemedPicksTheStripByBrightness)
{
    ApplyApplicationTheme(0);
    struct {
        COLORREF background;
        bool mono;
    } cases[] = {{0x825A3C, true}, {0xFFFFFF, false}};
    // COLORREF holds blue in its high byte, so 0x825A3C is RGB(60, 90, 130), a dark background
    // that selects the monochrome strip. White selects the coloured one.
    for (const auto& c : cases) {
        CNewBitmapX b;
        ASSERT_TRUE(b.LoadThemed(kAutoCommandStrip, c.background, 1));
        // The bitmap remembers the id that was asked for, not that of the strip chosen for it.
        EXPECT_EQ(b.m_nId, kAutoCommandStrip);
        EXPECT_EQ(b.GetSize().cx, 128 * 32);
        EXPECT_EQ(b.GetSize().cy, 32);
        // The corner of every image is background: B for the recoloured
        // monochrome strip, magenta for the coloured one.
        EXPECT_EQ(PixelOf(b, 0, 0), c.mono ? c.background : kKitMaskColor);
        // Image 0 is a disc: its centre takes the picture colour.
        if (c.mono) {
            EXPECT_EQ(PixelOf(b, 16, 16), 0xFFFFFFu);
        }
    }
}

TEST_F(GdiHelpers, ImageListsFromStrips)
{
    ApplyApplicationTheme(0);
    CNewImageList themed;
    ASSERT_TRUE(themed.CreateThemed(kColoredCommandStrip, GetThemeColor(28), 20));
    EXPECT_EQ(themed.GetImageCount(), 128);
    EXPECT_EQ(themed.GetImageSize(), CSize(20, 20));
    CNewImageList colored;
    // A size of -1 keeps the strip's own 16 pixels, and its width of 84 * 16 yields 84 images.
    ASSERT_TRUE(colored.CreateColored(24605, 0x000000, 0xFFFFFF, -1));
    EXPECT_EQ(colored.GetImageCount(), 84);
    EXPECT_EQ(colored.GetImageSize(), CSize(16, 16));
    CNewImageList missing;
    EXPECT_FALSE(missing.CreateThemed(60001, 0xFFFFFF, 16));
    EXPECT_EQ(missing.GetImageSize(), CSize());
}

// Creating the folder fails harmlessly when it exists already, so the result is ignored. The files
// stay after a run and the next one overwrites them.
class ImageFiles : public ::testing::Test {
protected:
    void SetUp() override { CreateDirectoryA("img", nullptr); }
};

TEST_F(ImageFiles, SaveAndLoadKeepPixelsAndSize)
{
    CImage img;
    ASSERT_TRUE(img.Create(7, 5, 24));
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            img.SetPixel(x, y, RGB(x * 30, y * 50, 99));
    // Both formats are lossless, which is what permits exact comparison.
    for (const char* name : {"img\\a.bmp", "img\\a.png"}) {
        ASSERT_TRUE(SUCCEEDED(img.Save(name))) << name;
        CImage back;
        ASSERT_TRUE(SUCCEEDED(back.Load(name))) << name;
        EXPECT_EQ(back.GetWidth(), 7);
        EXPECT_EQ(back.GetHeight(), 5);
        EXPECT_EQ(back.GetPixel(0, 0), RGB(0, 0, 99)) << name;
        EXPECT_EQ(back.GetPixel(6, 4), RGB(180, 200, 99)) << name;
    }
    EXPECT_TRUE(FAILED(img.Save("img\\a.xyz")));
    CImage none;
    EXPECT_TRUE(FAILED(none.Load("img\\missing.png")));
    EXPECT_TRUE(none.IsNull());
}

// A top-down section (GetObject reports its height as positive) keeps its
// rows in order through a save and a load.
TEST_F(ImageFiles, TopDownSectionSavesTheRightWayUp)
{
    CBitmap dib;
    void* bits = nullptr;
    ASSERT_TRUE(dib.CreateDIB32(3, 4, &bits));
    memset(bits, 0xFF, 3 * 4 * 4);
    CImage img;
    // Detach hands the handle over, so only img deletes it. The bits pointer belongs to the
    // section and stays usable while img holds it.
    img.Attach((HBITMAP)dib.Detach());
    img.SetPixel(0, 0, RGB(200, 0, 0));
    // A 32-bit pixel is stored blue, green, red, so byte 2 is the red of the first pixel.
    EXPECT_EQ(static_cast<BYTE*>(bits)[2], 200);  // top row first in memory
    ASSERT_TRUE(SUCCEEDED(img.Save("img\\topdown.png")));
    CImage back;
    ASSERT_TRUE(SUCCEEDED(back.Load("img\\topdown.png")));
    EXPECT_EQ(back.GetPixel(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(back.GetPixel(0, 3), RGB(255, 255, 255));
}

TEST_F(ImageFiles, IndexedPicturesKeepTheirPalette)
{
    CImage img;
    ASSERT_TRUE(img.Create(4, 4, 8));
    RGBQUAD table[256] = {};
    table[1].rgbRed = 200;
    table[2].rgbBlue = 150;
    img.SetColorTable(0, 256, table);
    BYTE* row = (BYTE*)img.GetPixelAddress(0, 0);
    // At 8 bits a pixel is one byte holding an index into the table: 1 stands for the red entry, 2
    // for the blue.
    row[0] = 1;
    row[1] = 2;
    ASSERT_TRUE(SUCCEEDED(img.Save("img\\p.bmp")));
    CImage back;
    ASSERT_TRUE(SUCCEEDED(back.Load("img\\p.bmp")));
    EXPECT_EQ(back.GetBPP(), 8);
    EXPECT_TRUE(back.IsIndexed());
    EXPECT_EQ(back.GetPixel(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(back.GetPixel(1, 0), RGB(0, 0, 150));
}

TEST_F(ImageFiles, ThumbnailsNeverEnlarge)
{
    CImage img;
    ASSERT_TRUE(img.Create(100, 50, 24));
    ASSERT_TRUE(SUCCEEDED(img.Save("img\\t.png")));
    // The tighter limit decides: 100 x 50 within 100 x 10 is scaled by 10 / 50 to 20 x 10, while
    // 400 x 400 leaves it as it is.
    struct {
        int mw, mh, ew, eh;
    } cases[] = {{400, 400, 100, 50}, {50, 50, 50, 25}, {100, 10, 20, 10}};
    for (const auto& c : cases) {
        CNewImage thumb;
        ASSERT_TRUE(thumb.LoadThumbnail("img\\t.png", c.mw, c.mh));
        EXPECT_EQ(thumb.GetWidth(), c.ew);
        EXPECT_EQ(thumb.GetHeight(), c.eh);
    }
    ASSERT_TRUE(SaveImageThumbnail("img\\t.png", "img\\t_small.jpg", 50, 50));
    CImage small;
    ASSERT_TRUE(SUCCEEDED(small.Load("img\\t_small.jpg")));
    EXPECT_EQ(small.GetWidth(), 50);
    EXPECT_FALSE(SaveImageThumbnail("img\\none.png", "img\\x.jpg", 50, 50));
}

// The take-over's pictures keep their pixels: columns of black and white
// shrunk to a quarter stay black and white (blending would give grey), at
// the size the thumbnails get.
TEST_F(ImageFiles, ScaledPicturesKeepTheirPixelsAtTheThumbnailSize)
{
    CImage img;
    ASSERT_TRUE(img.Create(1000, 600, 24));
    HDC dc = img.GetDC();
    RECT all = {0, 0, 1000, 600};
    ::FillRect(dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    for (int x = 0; x < 1000; x += 2) {
        RECT column = {x, 0, x + 1, 600};
        ::FillRect(dc, &column, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
    // CImage keeps its bitmap selected in this DC until the release, so it comes before Save.
    img.ReleaseDC();
    ASSERT_TRUE(SUCCEEDED(img.Save("img\\stripes.bmp")));
    CNewImage scaled;
    // The width limits the scale: 250 / 1000 is smaller than 300 / 600, hence 600 / 4 = 150 rows.
    ASSERT_TRUE(scaled.LoadScaled("img\\stripes.bmp", 250, 300));
    EXPECT_EQ(scaled.GetWidth(), 250);
    EXPECT_EQ(scaled.GetHeight(), 150);
    int mixed = 0;
    for (int x = 0; x < scaled.GetWidth(); ++x) {
        const COLORREF c = scaled.GetPixel(x, 75);
        // Adds 1 for each pixel that is neither pure black nor pure white. The stripes run the
        // full height, so one row stands for the whole picture.
        mixed += c != RGB(0, 0, 0) && c != RGB(255, 255, 255);
    }
    EXPECT_EQ(mixed, 0);
    CNewImage thumb;
    ASSERT_TRUE(thumb.LoadThumbnail("img\\stripes.bmp", 250, 300));
    EXPECT_EQ(thumb.GetWidth(), 250);
    EXPECT_EQ(thumb.GetHeight(), 150);
    ASSERT_TRUE(SaveScaledImage("img\\stripes.bmp", "img\\stripes_small.png", 250, 300));
    CImage saved;
    ASSERT_TRUE(SUCCEEDED(saved.Load("img\\stripes_small.png")));
    EXPECT_EQ(saved.GetWidth(), 250);
    EXPECT_FALSE(SaveScaledImage("img\\none.png", "img\\x.jpg", 250, 300));
}

TEST_F(ImageFiles, LoadImageFileFitsThePicture)
{
    CImage img;
    ASSERT_TRUE(img.Create(40, 20, 24));
    HDC dc = img.GetDC();
    RECT all = {0, 0, 40, 20};
    ::FillRect(dc, &all, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    img.ReleaseDC();
    ASSERT_TRUE(SUCCEEDED(img.Save("img\\f.bmp")));
    CNewBitmapX b;
    // The 40 x 20 picture shrinks to 20 x 10 and sits at the top of the 20 x 20 bitmap. The rows
    // below it hold the mask colour, as the pixel at (10, 15) shows.
    ASSERT_TRUE(b.LoadImageFile("img\\f.bmp", 0xFFFFFF, 0, 0, 20, 20));
    EXPECT_EQ(b.GetSize(), CSize(20, 20));
    EXPECT_EQ(b.m_rcPicture.top, 0);
    EXPECT_EQ(b.m_rcPicture.bottom, 10);
    EXPECT_EQ(b.m_rcPicture.right - b.m_rcPicture.left, 20);
    EXPECT_EQ(PixelOf(b, 10, 5), 0x000000u);
    EXPECT_EQ(PixelOf(b, 10, 15), kKitMaskColor);
    EXPECT_FALSE(b.LoadImageFile("img\\none.bmp", 0xFFFFFF, 0, 0, 0, 0));
    EXPECT_EQ(b.GetSize(), CSize(20, 20));  // kept
}

}  // namespace
