/*
 * Makes, loads, recolours, scales and draws the bitmaps of owner-drawn controls, with one mask
 * colour standing for transparent pixels. The loaders at the end of CNewBitmapX build on its
 * copying and recolouring methods, and these on a few local helpers: ScreenBitmap for new bitmaps,
 * KeyedBlt for transparent copies and ColorizePixel for mapping grey to a colour ramp. A changed
 * picture is mostly built in a local bitmap and attached at the end, so an early failure leaves
 * the old one in place. GDI lets a bitmap be selected into one DC at a time, so the order and
 * scope of the temporary memory DCs matter throughout. CBitmapDC and CMaskedStrip keep their DCs
 * open between calls and must release them before their bitmaps are deleted.
 */
#include "ui/core/bitmapx.h"

#include "fw/resources.h"
#include "ui/core/imagegeom.h"
#include "ui/core/newimage.h"
#include "ui/core/theme.h"

#include <new>
#include <optional>
#include <vector>

namespace {

// The kit's own bitmaps: 32-bit top-down DIB sections, the format of the
// display's compatible bitmaps. Under Wine a compatible bitmap costs a check
// of the display when it is made and again each time it is selected into a
// DC (a tenth of a millisecond each; the command bar's pictures took some
// sixty of them); a DIB section costs neither, and its pixels are at hand.
HBITMAP ScreenBitmap(int cx, int cy)
{
    // Sizes of zero or less arrive here only from CBitmapDC::Create, as the other callers test
    // theirs first; GDI then decides what such a bitmap is.
    if (cx <= 0 || cy <= 0) {
        HDC screen = ::GetDC(nullptr);
        HBITMAP b = ::CreateCompatibleBitmap(screen, cx, cy);
        ::ReleaseDC(nullptr, screen);
        return b;
    }
    CBitmap b;
    // Detach hands the handle to the caller; without it the local object would delete the bitmap
    // on return.
    return b.CreateDIB32(cx, cy) ? (HBITMAP)b.Detach() : nullptr;
}

// The pixels of a 32-bit DIB section without gaps between its rows, in the
// order it keeps them (which order, GetObject does not say under Wine); null
// for any other bitmap. For changes of each pixel on its own.
DWORD* KitPixels(HGDIOBJ bitmap)
{
    DIBSECTION ds;
    // GetObject fills a whole DIBSECTION only for a DIB section; for a device-dependent bitmap it
    // returns the size of the smaller BITMAP.
    if (!bitmap || ::GetObjectA(bitmap, sizeof(ds), &ds) != (int)sizeof(ds) || !ds.dsBm.bmBits)
        return nullptr;
    // With rows of exactly four bytes a pixel, the caller can walk width * height values as one
    // array.
    if (ds.dsBm.bmBitsPixel != 32 || ds.dsBm.bmWidthBytes != ds.dsBm.bmWidth * 4)
        return nullptr;
    ::GdiFlush();
    // The flush above completes GDI drawing still waiting in the batch, so that it cannot land
    // after direct changes to the memory. The pointer belongs to the bitmap and ends with it.
    return static_cast<DWORD*>(ds.dsBm.bmBits);
}

// A bitmap's pixels as 32-bit values, rows top down, whatever its kind.
bool ReadPixels(HDC dc, HGDIOBJ bitmap, int cx, int cy, std::vector<DWORD>& pixels)
{
    BITMAPINFO info = TopDownInfo32(cx, cy);
    pixels.resize((size_t)cx * cy);
    // GetDIBits returns the number of rows it copied, so anything short of cy is a failure. The
    // bitmap must not be selected into a DC during the call.
    return ::GetDIBits(dc, (HBITMAP)bitmap, 0, (UINT)cy, pixels.data(), &info, DIB_RGB_COLORS) == cy;
}

// The way back from ReadPixels, with the same layout; the vector must still hold cx * cy values.
bool WritePixels(HDC dc, HGDIOBJ bitmap, int cx, int cy, const std::vector<DWORD>& pixels)
{
    BITMAPINFO info = TopDownInfo32(cx, cy);
    return ::SetDIBits(dc, (HBITMAP)bitmap, 0, (UINT)cy, pixels.data(), &info, DIB_RGB_COLORS) == cy;
}

// As TransparentBlt without stretching: the source's pixels of the key
// colour leave the target as it is. Made of plain copies through a mask
// (TransparentBlt makes compatible bitmaps of its own, each with the display
// check above).
bool KeyedBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int sx, int sy, COLORREF key)
{
    // An empty area counts as success, as there is nothing to copy.
    if (cx <= 0 || cy <= 0)
        return true;
    // Declared before the two DCs, so that these are destroyed first and let go of the bitmaps
    // before they are deleted.
    CBitmap mask, picture;
    if (!mask.Attach(::CreateBitmap(cx, cy, 1, 1, nullptr)) || !picture.Attach(ScreenBitmap(cx, cy)))
        return false;
    CMemoryDC maskDC(nullptr, mask.GetSafeHandle());
    CMemoryDC pictureDC(nullptr, picture.GetSafeHandle());
    if (!maskDC.IsSelected() || !pictureDC.IsSelected())
        return false;
    // The mask: white where the source has the key colour.
    const COLORREF oldBack = ::SetBkColor(src, key);
    // Copying colour to monochrome sets a bit to 1 (white) where the pixel equals the source DC's
    // background colour, and to 0 elsewhere. This is why the key is set as that colour for the
    // copy.
    bool ok = ::BitBlt(maskDC, 0, 0, cx, cy, src, sx, sy, SRCCOPY) != FALSE;
    ::SetBkColor(src, oldBack);
    // The picture black there, the target black elsewhere, then ORed.
    ok = ok && ::BitBlt(pictureDC, 0, 0, cx, cy, src, sx, sy, SRCCOPY);
    ::SetBkColor(pictureDC, RGB(0, 0, 0));
    ::SetTextColor(pictureDC, RGB(255, 255, 255));
    // From monochrome to colour, 0 bits take the text colour and 1 bits the background colour.
    // With white text on black, the AND keeps the picture's pixels and blackens those of the key.
    ok = ok && ::BitBlt(pictureDC, 0, 0, cx, cy, maskDC, 0, 0, SRCAND);
    const COLORREF text = ::SetTextColor(dst, RGB(0, 0, 0));
    const COLORREF back = ::SetBkColor(dst, RGB(255, 255, 255));
    // With black text on white, the AND works the other way round on the target. A key pixel over
    // 0x00FF00 gives 0x00FF00 AND white OR 0, so it stays; a picture pixel 0x0000FF gives 0 OR
    // 0x0000FF, so it replaces what was there.
    ok = ok && ::BitBlt(dst, x, y, cx, cy, maskDC, 0, 0, SRCAND) && ::BitBlt(dst, x, y, cx, cy, pictureDC, 0, 0, SRCPAINT);
    ::SetTextColor(dst, text);
    ::SetBkColor(dst, back);
    return ok;
}

// Text output with an opaque rectangle and no characters paints the area in the background colour,
// so no brush has to be made or freed.
void FillDC(HDC dc, int cx, int cy, COLORREF color)
{
    RECT r = {0, 0, cx, cy};
    COLORREF old = ::SetBkColor(dc, color);
    ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(dc, old);
}

BYTE Mix(int k, int w, double t)
{
    // A straight line from k at t = 0 to w at t = 1, cut down to a whole number: k = 0, w = 200
    // and t = 128 / 255 give 100.39, stored as 100.
    double v = k * (1.0 - t) + w * t;
    return (BYTE)(v > 255.0 ? 255 : (int)v);
}

COLORREF ColorizePixel(BYTE r, BYTE g, BYTE b, COLORREF k, COLORREF w)
{
    // Only the average of the channels counts, so the hue of the source pixel is lost. It is a
    // whole-number division: a sum of 2 still gives grey 0, while 255 needs all three channels
    // full.
    int grey = (r + g + b) / 3;
    // The two ends return the given colours exactly, without a trip through the rounding in Mix.
    if (grey == 0)
        return k;
    if (grey == 255)
        return w;
    double t = grey / 255.0;
    return RGB(Mix(GetRValue(k), GetRValue(w), t), Mix(GetGValue(k), GetGValue(w), t), Mix(GetBValue(k), GetBValue(w), t));
}

void StripIds(UINT pseudo, UINT ids[2])
{
    // Every id but the coloured one takes the monochrome branch, so callers must settle or refuse
    // kAutoCommandStrip first. ids[0] is the left part of the strip and ids[1] the right.
    bool style2 = GetThemeStyle(THEME_STYLE_LOOK) == 2;
    if (pseudo == kColoredCommandStrip) {
        ids[0] = style2 ? GetThemeBitmap(THEME_BMP_COLORED_FIRST) : 24676;
        ids[1] = style2 ? GetThemeBitmap(THEME_BMP_COLORED_SECOND) : 24693;
    } else {
        ids[0] = style2 ? 24696 : 24671;
        ids[1] = style2 ? 24698 : 24692;
    }
}

}  // namespace

COLORREF AutoIconColor(COLORREF background)
{
    // The limit belongs to the dark side: 230 still gives white, 231 the theme colour. LoadThemed
    // repeats this rule for an icon colour of 1.
    return GetColorLuminance(background) <= 230 ? 0xFFFFFF : GetThemeColor(THEME_BASE);
}

bool CNewBitmapX::Describe(BITMAP& bm) const
{
    // Callers rely on both sizes being above zero, as they divide by them when they work out
    // proportions.
    return m_hObject && GetBitmap(&bm) && bm.bmWidth > 0 && bm.bmHeight > 0;
}

CSize CNewBitmapX::GetSize() const
{
    BITMAP bm;
    return Describe(bm) ? CSize(bm.bmWidth, bm.bmHeight) : CSize();
}

bool CNewBitmapX::CreateScreenBitmap(int cx, int cy)
{
    if (cx <= 0 || cy <= 0)
        return false;
    HBITMAP b = ScreenBitmap(cx, cy);
    // Attach comes last, so a failed creation leaves the current bitmap in place. m_nId and
    // m_rcPicture are not touched.
    return b && Attach(b);
}

bool CNewBitmapX::Fill(COLORREF color)
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    // The bitmap is selected into a DC here, so it must not be selected into another one at the
    // time of the call.
    CMemoryDC dc(nullptr, m_hObject);
    FillDC(dc, bm.bmWidth, bm.bmHeight, color);
    return true;
}

bool CNewBitmapX::Draw(CDC* dc, COLORREF transparent, int x, int y) const
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    CMemoryDC src(nullptr, m_hObject);
    // 0 means no key and a plain copy, so black cannot be used as the transparent colour.
    if (transparent)
        return KeyedBlt(dc->m_hDC, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, transparent);
    return ::BitBlt(dc->m_hDC, x, y, bm.bmWidth, bm.bmHeight, src, 0, 0, SRCCOPY) != FALSE;
}

bool CNewBitmapX::DrawStretched(CDC* dc, int left, int top, int right, int bottom) const
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    CMemoryDC src(nullptr, m_hObject);
    // HALFTONE averages source pixels, which gives smooth edges but also new in-between colours.
    // GDI asks for the brush origin to be set again after choosing this mode.
    int old = ::SetStretchBltMode(dc->m_hDC, HALFTONE);
    ::SetBrushOrgEx(dc->m_hDC, 0, 0, nullptr);
    BOOL ok = ::StretchBlt(dc->m_hDC, left, top, right - left, bottom - top, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc->m_hDC, old);
    return ok != FALSE;
}

bool CNewBitmapX::DrawStretchedFast(CDC* dc, int left, int top, int right, int bottom) const
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    CMemoryDC src(nullptr, m_hObject);
    // COLORONCOLOR drops or repeats pixels instead of averaging them, so it is quicker and brings
    // in no new colours.
    int old = ::SetStretchBltMode(dc->m_hDC, COLORONCOLOR);
    BOOL ok = ::StretchBlt(dc->m_hDC, left, top, right - left, bottom - top, src, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    ::SetStretchBltMode(dc->m_hDC, old);
    return ok != FALSE;
}

bool CNewBitmapX::DrawTransparent(CDC* dc, int, int left, int top, int right, int bottom) const
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    CMemoryDC src(nullptr, m_hObject);
    CDCState state(dc);
    ::SetStretchBltMode(dc->m_hDC, HALFTONE);
    ::SetStretchBltMode(src, HALFTONE);
    // Stretching and keying happen in one GDI call, with the key fixed to the kit's mask colour;
    // KeyedBlt could not be used here, as it copies at the original size.
    return ::TransparentBlt(dc->m_hDC, left, top, right - left, bottom - top, src, 0, 0, bm.bmWidth, bm.bmHeight,
                            kKitMaskColor) != FALSE;
}

namespace {

// A device-dependent bitmap (not a DIB section), whose bits GetBitmapBits
// and SetBitmapBits read and write in one layout.
bool IsPlainDeviceBitmap(HGDIOBJ bitmap)
{
    DIBSECTION ds;
    // A DIB section would fill the larger structure, so the size returned tells the two kinds
    // apart.
    return ::GetObjectA(bitmap, sizeof(ds), &ds) == (int)sizeof(BITMAP);
}

DWORD PixelOf(COLORREF color)
{
    // A COLORREF keeps red in its lowest byte, a 32-bit DIB pixel keeps blue there: the COLORREF
    // 0x0000FF becomes the pixel 0xFF0000.
    return (DWORD)GetBValue(color) | (DWORD)GetGValue(color) << 8 | (DWORD)GetRValue(color) << 16;
}

}  // namespace

// The picture with every pixel of the mask colour turned into key, written
// into target in one pass over the bits (the GDI's transparent copy takes
// much longer on a whole command strip). False, with target untouched, when
// the two are not of one size, the picture of 24 or 32 bits and the target
// a 32-bit DIB section or a device bitmap of the picture's format.
bool CNewBitmapX::CopyWithKey(CNewBitmapX& target, COLORREF key) const
{
    BITMAP bm, tm;
    if (!Describe(bm) || !target.Describe(tm) || bm.bmWidth <= 0 || bm.bmBitsPixel < 24)
        return false;
    if (tm.bmWidth != bm.bmWidth || tm.bmHeight != bm.bmHeight)
        return false;
    if (KitPixels(target.GetSafeHandle())) {
        // Into a kit bitmap: read and written as top-down pixels, so that
        // the two need not keep their rows in one order.
        CDC dc;
        std::vector<DWORD> pixels;
        // Reading and writing the bits needs both bitmaps out of any DC, so DrawScaled calls this
        // method before it selects either of them.
        if (!dc.CreateCompatibleDC(nullptr) || !ReadPixels(dc, m_hObject, bm.bmWidth, bm.bmHeight, pixels))
            return false;
        const DWORD mask = PixelOf(kKitMaskColor), keyed = PixelOf(key);
        for (DWORD& p : pixels) {
            // The top byte carries no colour and may hold anything; it is cleared so that the
            // comparison sees the colour alone.
            p &= 0xFFFFFF;
            if (p == mask)
                p = keyed;
        }
        return WritePixels(dc, target.GetSafeHandle(), bm.bmWidth, bm.bmHeight, pixels);
    }
    // The bits are carried over as they are, which works only when depth and row length agree and
    // neither side is a DIB section with a row order of its own.
    if (tm.bmBitsPixel != bm.bmBitsPixel || tm.bmWidthBytes != bm.bmWidthBytes || !IsPlainDeviceBitmap(m_hObject) || !IsPlainDeviceBitmap(target.GetSafeHandle()))
        return false;
    const int pixelBytes = bm.bmBitsPixel / 8;
    const size_t size = (size_t)bm.bmHeight * bm.bmWidthBytes;
    std::vector<BYTE> bits(size);
    if (::GetBitmapBits((HBITMAP)m_hObject, (LONG)size, bits.data()) != (LONG)size)
        return false;
    const BYTE mr = GetRValue(kKitMaskColor), mg = GetGValue(kKitMaskColor), mb = GetBValue(kKitMaskColor);
    for (int y = 0; y < bm.bmHeight; ++y) {
        BYTE* row = bits.data() + (size_t)y * bm.bmWidthBytes;
        for (int x = 0; x < bm.bmWidth; ++x) {
            BYTE* p = row + (size_t)x * pixelBytes;
            // The bytes lie in the order blue, green, red. At 32 bits the fourth byte is left as
            // it was, and the loop over the width keeps clear of padding at the end of a row.
            if (p[0] == mb && p[1] == mg && p[2] == mr) {
                p[0] = GetBValue(key);
                p[1] = GetGValue(key);
                p[2] = GetRValue(key);
            }
        }
    }
    return ::SetBitmapBits((HBITMAP)target.GetSafeHandle(), (DWORD)size, bits.data()) == (LONG)size;
}

bool CNewBitmapX::DrawScaled(CDC* dc, COLORREF key, int, COLORREF fill, int left, int top, int right, int bottom) const
{
    BITMAP bm;
    int cx = right - left, cy = bottom - top;
    if (!Describe(bm) || cx <= 0 || cy <= 0)
        return false;
    // Works in two stages, keyed at the original size and stretched at the new one. The mask
    // colour is turned into key before the smoothing, because HALFTONE blends edge pixels with
    // their neighbours: they then shade towards key instead of picking up magenta.
    CNewBitmapX keyed, stretched;
    if (!keyed.CreateScreenBitmap(bm.bmWidth, bm.bmHeight) || !stretched.CreateScreenBitmap(cx, cy))
        return false;
    // The slower way reaches the same picture: a ground of key, with everything but the mask
    // colour laid over it.
    if (!CopyWithKey(keyed, key)) {
        CMemoryDC src(nullptr, m_hObject);
        CMemoryDC k(nullptr, keyed.GetSafeHandle());
        FillDC(k, bm.bmWidth, bm.bmHeight, key);
        KeyedBlt(k, 0, 0, bm.bmWidth, bm.bmHeight, src, 0, 0, kKitMaskColor);
    }
    {
        // The block ends the life of both DCs, so that the stretched bitmap is free to be selected
        // again for the final copy.
        CMemoryDC k(nullptr, keyed.GetSafeHandle());
        CMemoryDC s(nullptr, stretched.GetSafeHandle());
        ::SetStretchBltMode(s, HALFTONE);
        ::SetBrushOrgEx(s, 0, 0, nullptr);
        ::StretchBlt(s, 0, 0, cx, cy, k, 0, 0, bm.bmWidth, bm.bmHeight, SRCCOPY);
    }
    RECT r = {left, top, right, bottom};
    // The whole rectangle is painted first; fill stays visible wherever the stretched picture has
    // the key colour.
    COLORREF old = ::SetBkColor(dc->m_hDC, fill);
    ::ExtTextOutA(dc->m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(dc->m_hDC, old);
    CMemoryDC s(nullptr, stretched.GetSafeHandle());
    // Only exact matches of key are left out. Blended edge pixels differ from it and are drawn.
    return KeyedBlt(dc->m_hDC, left, top, cx, cy, s, 0, 0, key);
}

bool CNewBitmapX::CopyTo(CBitmap* target, COLORREF transparent, int sx, int sy, int width, int height, int tx, int ty) const
{
    BITMAP bm;
    if (!Describe(bm) || !target || !target->GetSafeHandle())
        return false;
    int cx = bm.bmWidth, cy = bm.bmHeight;
    // The given size counts only when both values are set and fit into the bitmap; otherwise the
    // whole size is used. In a 96 x 32 strip, 32 x 32 copies one image, while 0 x 0 or 128 x 32
    // copies all 96 x 32.
    if (width && height && bm.bmWidth >= width && bm.bmHeight >= height) {
        cx = width;
        cy = height;
    }
    // Source and target are selected at the same time, so the target must be a different bitmap
    // from this one.
    CMemoryDC src(nullptr, m_hObject);
    CMemoryDC dst(nullptr, target->GetSafeHandle());
    if (transparent)
        return KeyedBlt(dst, tx, ty, cx, cy, src, sx, sy, transparent);
    return ::BitBlt(dst, tx, ty, cx, cy, src, sx, sy, SRCCOPY) != FALSE;
}

bool CNewBitmapX::CopyRegion(CBitmap* target, int left, int top, int right, int bottom, int x, int y) const
{
    BITMAP bm;
    if (!Describe(bm) || !target || right <= left || bottom <= top)
        return false;
    // An empty target receives a new bitmap of the region's size, and the position is set to 0 so
    // that the region fills it: columns 32 to 64 make a bitmap 32 wide, starting at column 0.
    if (!target->GetSafeHandle()) {
        HBITMAP b = ScreenBitmap(right - left, bottom - top);
        if (!b || !target->Attach(b))
            return false;
        x = y = 0;
    }
    CMemoryDC src(nullptr, m_hObject);
    CMemoryDC dst(nullptr, target->GetSafeHandle());
    return ::BitBlt(dst, x, y, right - left, bottom - top, src, left, top, SRCCOPY) != FALSE;
}

bool CNewBitmapX::Colorize(COLORREF k, COLORREF w)
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    // The quick way changes the pixels in place. Each one is handled without regard to its
    // neighbours, so the order of the rows does not matter.
    if (DWORD* pixels = KitPixels(m_hObject)) {
        const size_t count = (size_t)bm.bmWidth * bm.bmHeight;
        for (size_t i = 0; i < count; ++i) {
            const DWORD p = pixels[i];
            pixels[i] = PixelOf(ColorizePixel((BYTE)(p >> 16), (BYTE)(p >> 8), (BYTE)p, k, w));
        }
        return true;
    }
    int pixelBytes = bm.bmWidthBytes / (bm.bmWidth ? bm.bmWidth : 1);
    if (pixelBytes > 2) {
        size_t size = (size_t)bm.bmHeight * bm.bmWidthBytes;
        // A failed allocation returns before anything is written, leaving the picture as it was.
        BYTE* bits = new (std::nothrow) BYTE[size];
        if (!bits)
            return false;
        GetBitmapBits((DWORD)size, bits);
        for (size_t i = 0; i + 2 < size; i += pixelBytes) {
            COLORREF c = ColorizePixel(bits[i + 2], bits[i + 1], bits[i], k, w);
            bits[i] = GetBValue(c);
            bits[i + 1] = GetGValue(c);
            bits[i + 2] = GetRValue(c);
        }
        SetBitmapBits((DWORD)size, bits);
        delete[] bits;
        return true;
    }
    // At two bytes a pixel or less GDI translates the colours, at the price of a call for each
    // read and each write.
    CMemoryDC dc(nullptr, m_hObject);
    for (int y = 0; y < bm.bmHeight; ++y) {
        for (int x = 0; x < bm.bmWidth; ++x) {
            COLORREF c = ::GetPixel(dc, x, y);
            ::SetPixelV(dc, x, y, ColorizePixel(GetRValue(c), GetGValue(c), GetBValue(c), k, w));
        }
    }
    return true;
}

bool CNewBitmapX::TintInverted(COLORREF tint, int)
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    CNewBitmapX white;
    // The picture is laid over white first, so mask pixels count as white below and end up in the
    // tint. CopyTo reads the zero size as the whole bitmap.
    if (!white.CreateScreenBitmap(bm.bmWidth, bm.bmHeight) || !white.Fill(0xFFFFFF) || !CopyTo(&white, kKitMaskColor, 0, 0, 0, 0, 0, 0))
        return false;
    Attach(white.Detach());
    CMemoryDC dc(nullptr, m_hObject);
    for (int y = 0; y < bm.bmHeight; ++y) {
        for (int x = 0; x < bm.bmWidth; ++x) {
            COLORREF c = ::GetPixel(dc, x, y);
            int grey = (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3;
            // The ramp runs backwards: black becomes white and white becomes the tint. For grey
            // 128 and a tint with red 55, the red is 255 * 127 / 255 + 55 * 128 / 255 = 154.6,
            // stored as 154.
            COLORREF out = grey == 0 ? 0xFFFFFF : grey == 255 ? tint
                                                              : ColorizePixel((BYTE)grey, (BYTE)grey, (BYTE)grey, 0xFFFFFF, tint);
            ::SetPixelV(dc, x, y, out);
        }
    }
    return true;
}

bool CNewBitmapX::Resize(COLORREF background, int cx, int cy)
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    // A negative side is worked out from the other one to keep the proportions: 64 x 32 with cx =
    // 32 and cy = -1 becomes 32 x 16.
    if (cx > 0 && cy < 0)
        cy = (int)((double)cx / bm.bmWidth * bm.bmHeight);
    else if (cx <= 0 && cy <= 0)
        return false;
    else if (cx < 0 && cy > 0)
        cx = (int)((double)cy / bm.bmHeight * bm.bmWidth);
    // Catches a side given as zero and one that was rounded down to it, such as cx = 1 for a 64 x
    // 32 picture, where the height comes to 0.5.
    if (cx <= 0 || cy <= 0)
        return false;
    // The old bitmap moves into a local object, because the new one is created in this object; if
    // that fails, it is moved back.
    CNewBitmapX old;
    old.Attach(Detach());
    if (!CreateScreenBitmap(cx, cy)) {
        Attach(old.Detach());
        return false;
    }
    CMemoryDC dc(nullptr, m_hObject);
    CDC* target = CDC::FromHandle(dc);
    // With the background as key and the mask colour as fill, edges blend towards the background
    // while the transparent parts come out in the mask colour again.
    bool ok = old.DrawScaled(target, background, 0, kKitMaskColor, 0, 0, cx, cy);
    return ok;
}

bool CNewBitmapX::ResizeSmooth(int cx, int cy)
{
    BITMAP bm;
    if (!Describe(bm) || cx == 0 || cy == 0)
        return false;
    // If both sides are negative, each result is negative too and the check below refuses them.
    if (cy < 0)
        cy = (int)((double)cx / bm.bmWidth * bm.bmHeight);
    if (cx < 0)
        cx = (int)((double)cy / bm.bmHeight * bm.bmWidth);
    if (cx <= 0 || cy <= 0)
        return false;
    COLORREF corner;
    {
        CMemoryDC dc(nullptr, m_hObject);
        // Read before the bitmap is replaced: a corner in the mask colour is taken as the sign
        // that the picture has a transparent ground.
        corner = ::GetPixel(dc, 0, 0);
    }
    CNewBitmapX scaled;
    // The white ground shows through wherever the source has the mask colour, so smoothed edges
    // have no magenta to blend with.
    if (!scaled.CreateScreenBitmap(cx, cy) || !scaled.Fill(0xFFFFFF))
        return false;
    {
        CMemoryDC src(nullptr, m_hObject);
        CMemoryDC dst(nullptr, scaled.GetSafeHandle());
        ::SetStretchBltMode(src, HALFTONE);
        ::SetStretchBltMode(dst, HALFTONE);
        ::TransparentBlt(dst, 0, 0, cx, cy, src, 0, 0, bm.bmWidth, bm.bmHeight, kKitMaskColor);
    }
    Attach(scaled.Detach());
    // Turns the white ground back into the mask colour. It has to follow Attach, as ReplaceColor
    // works on this object's bitmap.
    if (corner == kKitMaskColor)
        ReplaceColor(0xFFFFFF, kKitMaskColor);
    return true;
}

bool CNewBitmapX::ReplaceColor(COLORREF oldColor, COLORREF newColor)
{
    BITMAP bm;
    if (!Describe(bm))
        return false;
    CNewBitmapX copy;
    // Works by covering: the picture is saved, the bitmap filled with the new colour and the saved
    // picture laid back with the old colour left out. The object keeps its bitmap handle and
    // format.
    if (!copy.CreateScreenBitmap(bm.bmWidth, bm.bmHeight) || !CopyTo(&copy, 0, 0, 0, 0, 0, 0, 0))
        return false;
    Fill(newColor);
    // The match is exact, so near shades stay. Black cannot be the old colour, as CopyTo takes 0
    // for no key.
    return copy.CopyTo(this, oldColor, 0, 0, 0, 0, 0, 0);
}

bool CNewBitmapX::MakeTransparent(COLORREF color)
{
    return ReplaceColor(color, kKitMaskColor);
}

bool CNewBitmapX::LoadStrip(const UINT* ids, int count)
{
    if (count <= 0)
        return false;
    // Every part is loaded before this object changes, so one missing resource leaves the current
    // bitmap and id alone.
    std::vector<CNewBitmapX> parts(count);
    int width = 0, height = 0;
    for (int i = 0; i < count; ++i) {
        if (!parts[i].LoadBitmap(ids[i]))
            return false;
        CSize s = parts[i].GetSize();
        if (s.cx <= 0)
            return false;
        // The first part sets the height of the strip; the others add only their width.
        if (i == 0)
            height = s.cy;
        width += s.cx;
    }
    CNewBitmapX joined;
    if (!joined.CreateScreenBitmap(width, height))
        return false;
    int x = 0;
    for (CNewBitmapX& part : parts) {
        // Copied without a key, so the mask colour goes along and still marks transparency in the
        // strip. Parts 640 and 320 wide start at 0 and 640 and make a strip of 960.
        part.CopyTo(&joined, 0, 0, 0, 0, 0, x, 0);
        x += part.GetSize().cx;
    }
    Attach(joined.Detach());
    m_nId = ids[0];
    return true;
}

bool CNewBitmapX::LoadStrip(std::initializer_list<UINT> ids, int)
{
    return LoadStrip(ids.begin(), (int)ids.size());
}

bool CNewBitmapX::LoadStripColorized(std::initializer_list<UINT> ids, COLORREF k, COLORREF w)
{
    return LoadStrip(ids) && Colorize(k, w);
}

bool CNewBitmapX::Load(UINT id, COLORREF k, COLORREF w)
{
    // The coloured strip keeps its own colours: LoadThemed uses k only as the background and does
    // not call Colorize for this id.
    if (id == kColoredCommandStrip)
        return LoadThemed(id, k, 1);
    if (id == kMonoCommandStrip)
        return LoadThemed(id, k, w);
    if (!LoadBitmap(id))
        return false;
    m_nId = id;
    return Colorize(k, w);
}

bool CNewBitmapX::LoadThemed(UINT id, COLORREF background, COLORREF iconColor)
{
    const UINT passed = id;
    int luminance = GetColorLuminance(background);
    // 1 is a signal to choose the icon colour by the background, not a colour of its own.
    if (iconColor == 1)
        iconColor = luminance <= 230 ? 0xFFFFFF : GetThemeColor(THEME_BASE);
    // A luminance of 128 still takes the monochrome strip, 129 the coloured one.
    if (id == kAutoCommandStrip)
        id = luminance <= 128 ? kMonoCommandStrip : kColoredCommandStrip;
    if (id == kMonoCommandStrip || id == kColoredCommandStrip) {
        UINT ids[2];
        StripIds(id, ids);
        bool ok = LoadStrip(ids, 2) && (id == kColoredCommandStrip || Colorize(background, iconColor));
        // LoadStrip has stored the id of the first part; this puts back the id the caller passed,
        // even when kAutoCommandStrip was resolved to another.
        m_nId = passed;
        return ok;
    }
    CNewBitmapX loaded;
    if (!loaded.LoadBitmap(id))
        return false;
    CSize s = loaded.GetSize();
    COLORREF topLeft, middle;
    {
        CMemoryDC dc(nullptr, loaded.GetSafeHandle());
        topLeft = ::GetPixel(dc, 0, 0);
        // The first pixel of the right half, read together with the corner while the bitmap is
        // still in the local object.
        middle = ::GetPixel(dc, s.cx / 2, 0);
    }
    Attach(loaded.Detach());
    m_nId = id;
    // A bitmap twice as wide as high whose right half starts in black holds two versions of one
    // picture: the left one is used as it is, the right one is recoloured. At 64 x 32 the pixel
    // tested is at column 32.
    bool doublePicture = s.cx == 2 * s.cy && middle == 0;
    if (!doublePicture)
        return topLeft == 0 ? Colorize(background, iconColor) : true;
    int half = s.cx / 2;
    CNewBitmapX part;
    bool left = GetThemeStyle(THEME_STYLE_LOOK) < 1 || background == 0xFFFFFF;
    // The part is still empty, so CopyRegion creates it at the size of the chosen half.
    if (!CopyRegion(&part, left ? 0 : half, 0, left ? half : s.cx, s.cy, 0, 0))
        return false;
    Attach(part.Detach());
    return left ? true : Colorize(background, iconColor);
}

namespace {

// A bitmap resource as its packed DIB of 16 bits or more per pixel, read in
// place from the module's image; null for any other form.
const BITMAPINFO* FindPackedDib(UINT id, const void** bits)
{
    HINSTANCE module = FwGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2));
    HGLOBAL data = found ? ::LoadResource(module, found) : nullptr;
    const BITMAPINFO* info = data ? static_cast<const BITMAPINFO*>(::LockResource(data)) : nullptr;
    const DWORD size = found ? ::SizeofResource(module, found) : 0;
    // The header must fit into the resource before any of its fields is read.
    if (!info || size < sizeof(BITMAPINFOHEADER))
        return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // These conditions leave no colour table or masks between header and pixels, which is why the
    // pixels can be taken to start right at biSize.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biBitCount < 16 || h.biClrUsed != 0 ||
        h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1)
        return nullptr;
    // Rows are padded to four bytes: 33 pixels of 24 bits are 792 bits, or 99 bytes, and take 100.
    // The sums are made in 64 bits so that large sizes cannot overflow.
    const ULONGLONG stride = ((ULONGLONG)h.biWidth * h.biBitCount + 31) / 32 * 4;
    // A negative height means rows stored top down. It is widened before the sign is changed, as
    // the lowest 32-bit value has no positive counterpart.
    const ULONGLONG rows = h.biHeight < 0 ? -(LONGLONG)h.biHeight : h.biHeight;
    if (h.biSize + stride * rows > size)
        return nullptr;
    *bits = reinterpret_cast<const BYTE*>(info) + h.biSize;
    return info;
}

}  // namespace

bool CNewBitmapX::LoadStripCells(UINT id, const int* images, int count)
{
    if (count <= 0 || !images || id == kAutoCommandStrip)
        return false;
    UINT ids[2] = {id, 0};
    int parts = 1;
    if (id == kMonoCommandStrip || id == kColoredCommandStrip) {
        StripIds(id, ids);
        parts = 2;
    }
    // A part is read only when a wanted image lies in it: straight from its
    // resource where that is a plain DIB (the whole strip is never made a
    // bitmap), else loaded.
    struct Part {
        // A part that was read has either info and bits, pointing into the resource and not owned,
        // or a bitmap of its own in loaded. first is the index of its first image in the joined
        // strip.
        const BITMAPINFO* info = nullptr;
        const void* bits = nullptr;
        CNewBitmapX loaded;
        CSize size;
        int first = 0;
        bool IsRead() const { return info || loaded.GetSafeHandle(); }
    } part[2];
    int cell = 0;
    for (int p = 0; p < parts; ++p) {
        // The first part is read in any case, since it sets the image size and the index at which
        // the second begins.
        if (p > 0) {
            bool wanted = false;
            for (int i = 0; i < count; ++i)
                wanted = wanted || images[i] >= part[p].first;
            if (!wanted)
                break;
        }
        Part& it = part[p];
        it.info = FindPackedDib(ids[p], &it.bits);
        if (it.info) {
            const LONG height = it.info->bmiHeader.biHeight;
            it.size = CSize(it.info->bmiHeader.biWidth, height < 0 ? -height : height);
        } else if (it.loaded.LoadBitmap(ids[p])) {
            it.size = it.loaded.GetSize();
        } else {
            return false;
        }
        if (p == 0)
            cell = it.size.cy;
        // Both parts must have the same height, because one cell size serves for all positions.
        if (it.size.cy != cell || cell <= 0)
            return false;
        // A first part of 640 x 32 holds images 0 to 19, so the second starts at 20.
        if (p + 1 < parts)
            part[p + 1].first = it.first + it.size.cx / cell;
    }
    CNewBitmapX cells;
    if (!cells.CreateScreenBitmap(count * cell, cell))
        return false;
    {
        CMemoryDC dst(nullptr, cells.GetSafeHandle());
        // Painted beforehand, so an index that no part holds, a negative one included, simply
        // keeps this ground.
        FillDC(dst, count * cell, cell, id == kMonoCommandStrip ? 0 : kKitMaskColor);
        for (int p = 0; p < parts && part[p].IsRead(); ++p) {
            const Part& it = part[p];
            const int end = it.first + it.size.cx / cell;
            // A DC is needed only for a loaded bitmap; pixels in the resource are drawn straight
            // from memory.
            std::optional<CMemoryDC> src;
            if (!it.info)
                src.emplace(nullptr, it.loaded.GetSafeHandle());
            for (int i = 0; i < count; ++i) {
                // Each place in the row is looked up by itself, so an image may be asked for twice
                // and the order is free.
                if (images[i] < it.first || images[i] >= end)
                    continue;
                // If the second part starts at 20, image 23 lies at (23 - 20) * 32 = 96 for
                // 32-pixel cells.
                const int x = (images[i] - it.first) * cell;
                if (it.info)
                    ::SetDIBitsToDevice(dst, i * cell, 0, cell, cell, x, 0, 0, cell, it.bits, it.info, DIB_RGB_COLORS);
                else
                    ::BitBlt(dst, i * cell, 0, cell, cell, *src, x, 0, SRCCOPY);
            }
        }
    }
    Attach(cells.Detach());
    m_nId = id;
    return true;
}

bool CNewBitmapX::LoadImageFile(LPCSTR file, COLORREF background, int, int, int cx, int cy)
{
    // Cleared before the file is opened, so after a failed load the id is 0 and the rectangle
    // empty, while the old bitmap is still there.
    m_nId = 0;
    SetRectEmpty(&m_rcPicture);
    CNewImage image;
    if (FAILED(image.Load(file)))
        return false;
    int w = image.GetWidth(), h = image.GetHeight();
    if (cx == 0)
        cx = w;
    if (cy == 0)
        cy = h;
    DeleteObject();
    if (!CreateScreenBitmap(cx, cy))
        return false;
    double scale = 0;
    if (w > 0 && h > 0) {
        double sh = (double)cy / h, sw = (double)cx / w;
        // The smaller ratio fits the whole picture in: 400 x 200 into 100 x 100 gives 0.25 and
        // 0.5, so it is drawn at 100 x 50.
        scale = sh < sw ? sh : sw;
    }
    int dw = (int)(w * scale), dh = (int)(h * scale);
    RECT drawn;
    AlignRect(drawn, ALIGN_HCENTER, dw, dh, 0, 0, cx, cy);
    CMemoryDC dc(nullptr, m_hObject);
    FillDC(dc, cx, cy, kKitMaskColor);
    // A very flat picture can shrink to nothing: 1000 x 1 into 100 x 100 gets a height of 0.1, cut
    // to 0. The bitmap then holds only the mask colour and the load still succeeds.
    if (dw > 0 && dh > 0)
        image.DrawStretched(CDC::FromHandle(dc), background, drawn.left, drawn.top, drawn.right, drawn.bottom);
    m_rcPicture = drawn;
    return true;
}

bool CBitmapDC::Create(CDC* reference, int cx, int cy)
{
    // An open DC is not replaced; the caller has to Close it before asking for another size.
    if (m_hDC)
        return false;
    m_bitmap.DeleteObject();
    if (!CreateCompatibleDC(reference))
        return false;
    // Saved before the bitmap is selected, so that restoring this state takes it out again.
    m_saved = SaveDC();
    // A kit bitmap for the display; printers get one compatible with them.
    const bool display = !reference || ::GetDeviceCaps(reference->m_hDC, TECHNOLOGY) == DT_RASDISPLAY;
    // A null reference counts as the display, so the other branch has a DC to ask.
    HBITMAP b = display ? ScreenBitmap(cx, cy) : ::CreateCompatibleBitmap(reference->m_hDC, cx, cy);
    if (!b || !m_bitmap.Attach(b)) {
        Close();
        return false;
    }
    SelectObject(b);  // put back by RestoreDC in Close
    return true;
}

void CBitmapDC::Close()
{
    if (m_hDC) {
        // Restoring puts the DC's first bitmap back. This must come before the deletion below, as
        // a bitmap still selected into a DC cannot be deleted.
        if (m_saved)
            RestoreDC(m_saved);
        m_saved = 0;
        DeleteDC();
    }
    // Also reached without a DC, so Close can be called repeatedly and after a failed Create.
    m_bitmap.DeleteObject();
}

void CBitmapDC::Draw(CDC* target, int x, int y)
{
    CSize s = m_bitmap.GetSize();
    // Before Create or after Close there is neither DC nor bitmap, and nothing is drawn.
    if (m_hDC && s.cx > 0)
        ::BitBlt(target->m_hDC, x, y, s.cx, s.cy, m_hDC, 0, 0, SRCCOPY);
}

void CBitmapDC::DrawStretched(CDC* target, int left, int top, int right, int bottom)
{
    CSize s = m_bitmap.GetSize();
    if (!m_hDC || s.cx <= 0)
        return;
    int old = ::SetStretchBltMode(target->m_hDC, HALFTONE);
    ::SetBrushOrgEx(target->m_hDC, 0, 0, nullptr);
    ::StretchBlt(target->m_hDC, left, top, right - left, bottom - top, m_hDC, 0, 0, s.cx, s.cy, SRCCOPY);
    ::SetStretchBltMode(target->m_hDC, old);
}

bool CMaskedStrip::Build(CNewBitmapX& cells, int cx, int cy, COLORREF key)
{
    // An earlier strip is dropped even when the new cells turn out not to fit.
    Delete();
    const CSize s = cells.GetSize();
    if (cx <= 0 || cy <= 0 || s.cy != cy || s.cx < cx)
        return false;
    if (!m_mask.CreateBitmap(s.cx, s.cy, 1, 1, nullptr))
        return false;
    // The bitmap is taken over, not copied: from here on cells is empty, even if the DCs fail and
    // Delete discards the picture.
    m_image.Attach(cells.Detach());
    m_imageDC.emplace(nullptr, m_image.GetSafeHandle());
    m_maskDC.emplace(nullptr, m_mask.GetSafeHandle());
    if (!m_imageDC->IsSelected() || !m_maskDC->IsSelected()) {
        Delete();
        return false;
    }
    // The mask: white where the pictures have the key colour.
    ::SetBkColor(*m_imageDC, key);
    ::BitBlt(*m_maskDC, 0, 0, s.cx, s.cy, *m_imageDC, 0, 0, SRCCOPY);
    // The pictures black there, so that they are ORed onto the background.
    ::SetBkColor(*m_imageDC, RGB(0, 0, 0));
    ::SetTextColor(*m_imageDC, RGB(255, 255, 255));
    ::BitBlt(*m_imageDC, 0, 0, s.cx, s.cy, *m_maskDC, 0, 0, SRCAND);
    // Set last, as a width above zero is what IsBuilt reports. Columns left over are not counted:
    // 100 pixels with cells of 32 make 3 images.
    m_nWidth = cx;
    m_nHeight = cy;
    m_nCount = s.cx / cx;
    return true;
}

void CMaskedStrip::Delete()
{
    // The DCs first: they put the bitmaps back before these go.
    m_imageDC.reset();
    m_maskDC.reset();
    m_image.DeleteObject();
    m_mask.DeleteObject();
    // With the width at zero Draw refuses every index. Delete also works on a strip that was never
    // built, which Build and the destructor rely on.
    m_nWidth = 0;
    m_nHeight = 0;
    m_nCount = 0;
}

bool CMaskedStrip::Draw(HDC dc, int index, int x, int y) const
{
    if (!IsBuilt() || index < 0 || index >= m_nCount)
        return false;
    const int sx = index * m_nWidth;
    // The mask's white keeps the background, its black clears it for the
    // picture.
    const COLORREF text = ::SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF back = ::SetBkColor(dc, RGB(255, 255, 255));
    // The AND has to come before the OR: it clears the picture's place, and in the other order it
    // would wipe out the picture just drawn.
    const bool ok = ::BitBlt(dc, x, y, m_nWidth, m_nHeight, *m_maskDC, sx, 0, SRCAND) &&
                    ::BitBlt(dc, x, y, m_nWidth, m_nHeight, *m_imageDC, sx, 0, SRCPAINT);
    ::SetTextColor(dc, text);
    ::SetBkColor(dc, back);
    // The DC's colours have been put back by now, whether or not the copies succeeded.
    return ok;
}
