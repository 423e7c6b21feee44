/*
 * Checks gradient filling and bitmap copying by looking at single pixels. DibCanvas supplies a
 * drawing surface whose memory the test can read; the helpers draw through its DC, and Pixel turns
 * the stored value into a COLORREF for comparison. The copy test takes the canvas bitmap out of
 * its DC before passing it on.
 */
#include <gtest/gtest.h>

#include "base/gdihelpers.h"
#include "base/syshelpers.h"

namespace {

// A 32-bit top-down DIB selected into a memory DC; pixels read directly.
class DibCanvas {
public:
    DibCanvas(int width, int height) : m_width(width)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height puts the top row first in memory. Rows of 32-bit pixels need no
        // padding, so pixel (x, y) is found at y * width + x.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_bits), nullptr, 0);
        m_old = SelectObject(m_dc, m_bitmap);
        // A start colour that no gradient here uses, so untouched pixels can be recognised; Pixel
        // reports it as RGB(0x12, 0x34, 0x56).
        for (int i = 0; i < width * height; ++i) m_bits[i] = 0x00123456;
    }
    // The bitmap has to leave the DC before it can be deleted. After Unselect the first call
    // changes nothing.
    ~DibCanvas()
    {
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    HDC Dc() const { return m_dc; }
    // A bitmap can be selected into one DC only: take it out before it is
    // handed to code that selects it itself.
    void Unselect() { SelectObject(m_dc, m_old); }
    HBITMAP Bitmap() const { return m_bitmap; }
    // As COLORREF (DIB pixels are 0x00RRGGBB).
    COLORREF Pixel(int x, int y) const
    {
        // GDI may hold drawing calls back in a batch; they must be finished before the memory is
        // read directly.
        GdiFlush();
        DWORD p = m_bits[y * m_width + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }

private:
    int m_width;
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    DWORD* m_bits = nullptr;
};

TEST(GradientTest, LinesRunFromTopToBottomColour)
{
    DibCanvas canvas(8, 8);
    const COLORREF top = RGB(0, 100, 200), bottom = RGB(100, 0, 200);
    // Right and bottom are exclusive: the fill covers columns 2 to 5 and rows 1 to 4. Row y is
    // therefore line y - 1 of 4, and row 4 shows the pure bottom colour.
    FillGradientRect(canvas.Dc(), top, bottom, 2, 1, 6, 5);
    for (int y = 1; y < 5; ++y) {
        for (int x = 2; x < 6; ++x) ASSERT_EQ(GetGradientLineColor(top, bottom, y - 1, 4), canvas.Pixel(x, y)) << x << "," << y;
    }
    EXPECT_EQ(top, canvas.Pixel(2, 1));
    EXPECT_EQ(bottom, canvas.Pixel(5, 4));
    // Outside the rectangle nothing changed.
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), canvas.Pixel(1, 1));
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), canvas.Pixel(6, 4));
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), canvas.Pixel(2, 5));
}

TEST(GradientTest, OneLineShowsTheBottomColourAndEmptyNothing)
{
    DibCanvas canvas(4, 4);
    FillGradientRect(canvas.Dc(), RGB(255, 0, 0), RGB(0, 0, 255), 0, 0, 4, 1);
    EXPECT_EQ(RGB(0, 0, 255), canvas.Pixel(0, 0));
    // No height here, as top equals bottom; the next call has its right edge left of its left
    // edge. Neither may draw.
    FillGradientRect(canvas.Dc(), RGB(255, 0, 0), RGB(0, 0, 255), 0, 2, 4, 2);
    FillGradientRect(canvas.Dc(), RGB(255, 0, 0), RGB(0, 0, 255), 3, 2, 1, 4);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), canvas.Pixel(0, 2));
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), canvas.Pixel(2, 3));
}

TEST(CopyBitmapTest, CopiesSizeAndPixels)
{
    DibCanvas source(5, 3);
    FillGradientRect(source.Dc(), RGB(10, 20, 30), RGB(200, 100, 50), 0, 0, 5, 3);
    const COLORREF first = source.Pixel(0, 0), last = source.Pixel(4, 2);
    source.Unselect();
    HDC screen = GetDC(nullptr);
    // The target's old bitmap is replaced (and deleted).
    CBitmap copy;
    // Starts at 1 by 1, so the size check below can only pass with a new bitmap.
    copy.Attach(CreateCompatibleBitmap(screen, 1, 1));
    ASSERT_TRUE(CopyBitmap(screen, source.Bitmap(), &copy));
    ASSERT_NE(nullptr, copy.GetSafeHandle());
    BITMAP info = {};
    copy.GetBitmap(&info);
    EXPECT_EQ(5, info.bmWidth);
    EXPECT_EQ(3, info.bmHeight);
    {
        CMemoryDC target(screen, copy);
        ASSERT_TRUE(target.IsSelected());
        // The two corners must differ, or a copy filled with one colour would pass.
        EXPECT_NE(first, last);
        EXPECT_EQ(last, GetPixel(target, 4, 2));
        EXPECT_EQ(first, GetPixel(target, 0, 0));
    }

    CBitmap none;
    none.Attach(CreateCompatibleBitmap(screen, 2, 2));
    // A failed copy still drops the target's old bitmap and leaves it without a handle.
    EXPECT_FALSE(CopyBitmap(screen, nullptr, &none));
    EXPECT_EQ(nullptr, none.GetSafeHandle());
    ReleaseDC(nullptr, screen);
}

}  // namespace
