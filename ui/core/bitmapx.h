#pragma once
// Bitmap helpers of the kit's owner-drawn controls. 0x800080 (magenta) marks
// transparent pixels of every kit bitmap and is every image list's mask.
//
// Pseudo ids for Load, LoadThemed and the image-list builders: 0xFFF0 the
// coloured command strip, 0xFFF1 the monochrome one (white pictures on
// black), 0xFFF2 either, chosen by the background's brightness. Each is two
// bitmaps of 32-pixel images joined side by side; which two depends on the
// theme style (entry 6).
//
// CNewBitmapX owns its bitmap; operations on an object without a bitmap (or
// one GDI cannot describe) return false or draw nothing. Temporary DCs are
// restored and deleted before each operation returns.
//
// The bitmaps the kit makes are 32-bit top-down DIB sections, the format of
// the display's compatible bitmaps.
//
// CBitmapDC: a memory DC with its own bitmap (a kit bitmap for the display,
// a compatible one for other devices), made once and reused until Close; its
// destructor does what Close does.

#include "fw/gdi.h"

#include <initializer_list>
#include <optional>

const COLORREF kKitMaskColor = 0x800080;
const UINT kColoredCommandStrip = 0xFFF0;
const UINT kMonoCommandStrip = 0xFFF1;
const UINT kAutoCommandStrip = 0xFFF2;

class CNewBitmapX : public CBitmap {
public:
    CNewBitmapX() = default;
    ~CNewBitmapX() = default;

    // Resource id last loaded (first id of a strip, the id as passed to
    // LoadThemed; 0 for none or a picture file).
    UINT m_nId = 0;
    // Where a loaded picture lies in the bitmap (empty unless LoadImageFile).
    RECT m_rcPicture = {0, 0, 0, 0};

    CSize GetSize() const;
    bool Draw(CDC* dc, COLORREF transparent, int x, int y) const;
    bool DrawStretched(CDC* dc, int left, int top, int right, int bottom) const;
    bool DrawStretchedFast(CDC* dc, int left, int top, int right, int bottom) const;
    bool DrawTransparent(CDC* dc, int ignored, int left, int top, int right, int bottom) const;
    bool DrawScaled(CDC* dc, COLORREF key, int ignored, COLORREF fill, int left, int top, int right, int bottom) const;
    // A copy into target (same size and format) with the mask colour
    // turned into key; false when the format needs the GDI's way.
    bool CopyWithKey(CNewBitmapX& target, COLORREF key) const;
    bool CopyTo(CBitmap* target, COLORREF transparent, int sx, int sy, int width, int height, int tx, int ty) const;
    bool CopyRegion(CBitmap* target, int left, int top, int right, int bottom, int x, int y) const;

    bool Colorize(COLORREF forBlack, COLORREF forWhite);
    bool TintInverted(COLORREF color, int ignored = 0);
    bool Resize(COLORREF background, int cx, int cy);
    bool ResizeSmooth(int cx, int cy);
    bool MakeTransparent(COLORREF color);
    bool ReplaceColor(COLORREF oldColor, COLORREF newColor);

    bool Load(UINT id, COLORREF forBlack, COLORREF forWhite);
    bool LoadThemed(UINT id, COLORREF background, COLORREF iconColor);
    // Only the given images of a strip of square images (0xFFF0, 0xFFF1 or
    // a bitmap id; 0xFFF2 needs a background and fails), side by side
    // in that order, neither recoloured nor scaled; an image outside the
    // strip stays empty (black in the monochrome strip, else the mask).
    // m_nId is the strip's id.
    bool LoadStripCells(UINT id, const int* images, int count);
    bool LoadStrip(std::initializer_list<UINT> ids, int ignored = 0);
    bool LoadStrip(const UINT* ids, int count);
    bool LoadStripColorized(std::initializer_list<UINT> ids, COLORREF forBlack, COLORREF forWhite);
    bool LoadImageFile(LPCSTR file, COLORREF background, int ignored1, int ignored2, int cx, int cy);

    // A new screen-compatible bitmap of the size, replacing the current one.
    bool CreateScreenBitmap(int cx, int cy);
    bool Fill(COLORREF color);

private:
    bool Describe(BITMAP& bm) const;
};

class CBitmapDC : public CDC {
public:
    CBitmapDC() = default;
    CBitmapDC(CDC* reference, int cx, int cy) { Create(reference, cx, cy); }
    ~CBitmapDC() override { Close(); }

    bool Create(CDC* reference, int cx, int cy);
    void Close();
    void Draw(CDC* target, int x, int y);
    void DrawStretched(CDC* target, int left, int top, int right, int bottom);
    CNewBitmapX& GetBitmap() { return m_bitmap; }
    CSize GetSize() const { return m_bitmap.GetSize(); }

private:
    CNewBitmapX m_bitmap;
    int m_saved = 0;
};

// A row of pictures of one size drawn over any background, the key colour
// letting it through, as an image list with a mask draws them (without
// comctl32, so the command bar's first paint needs none). Build takes the
// cells (count * cx wide, cy high); the strip keeps a DC for the pictures
// and one for their mask until Delete.
class CMaskedStrip {
public:
    CMaskedStrip() = default;
    CMaskedStrip(const CMaskedStrip&) = delete;
    CMaskedStrip& operator=(const CMaskedStrip&) = delete;
    ~CMaskedStrip() { Delete(); }

    bool Build(CNewBitmapX& cells, int cx, int cy, COLORREF key = kKitMaskColor);
    void Delete();
    bool IsBuilt() const { return m_nWidth > 0; }
    int GetCount() const { return m_nCount; }
    // Cell index at x, y; the DC's colours stay as they were.
    bool Draw(HDC dc, int index, int x, int y) const;

private:
    CNewBitmapX m_image;
    CBitmap m_mask;
    std::optional<CMemoryDC> m_imageDC;
    std::optional<CMemoryDC> m_maskDC;
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nCount = 0;
};

// Text on the luminance of the background: white pictures up to 230, else
// the theme's base colour (palette 35).
COLORREF AutoIconColor(COLORREF background);
