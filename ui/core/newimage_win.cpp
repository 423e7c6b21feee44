/*
 * Draws decoded pictures, makes reduced copies of picture files and builds image lists from bitmap
 * strips. Both file-saving functions load through LoadShrunk, which creates the smaller image and
 * stretches the source into it, and then write the result. The image list builders treat a strip
 * as a row of square cells, bring it to the wanted height and add it with the kit's mask colour.
 * Several drawing methods compose in a memory DC first and copy the finished picture to the
 * target.
 */
#include "ui/core/newimage.h"

#include "ui/core/imagegeom.h"

CSize CNewImage::DrawFitted(CSize& out, CDC* dc, COLORREF background, int, int, int, int left, int top, int right, int bottom)
{
    out = CSize();
    if (IsNull())
        return out;
    // Sides are raised to 1 so the divisions below cannot hit zero.
    int w = GetWidth() > 1 ? GetWidth() : 1;
    int h = GetHeight() > 1 ? GetHeight() : 1;
    double sh = (double)(bottom - top) / h, sw = (double)(right - left) / w;
    double scale = sh < sw ? sh : sw;
    int dw = (int)(w * scale), dh = (int)(h * scale);
    if (dw <= 2 || dh <= 2)
        return out;
    // Centring is horizontal only; the picture starts at the top edge. A 100 x 200 picture in
    // 0..200 by 0..100 is drawn 50 x 100 at x = 75.
    int x = left + (right - left - dw) / 2;
    CDCState state(dc);
    dc->FillSolidRect(x, top, dw, dh, background);
    dc->SetStretchBltMode(HALFTONE);
    // Windows requires the brush origin to be set again after switching to HALFTONE, otherwise the
    // brush pattern can be misaligned.
    dc->SetBrushOrg(0, 0);
    StretchBlt(dc->m_hDC, x, top, dw, dh, SRCCOPY);
    out = CSize(dw, dh);
    return out;
}

void CNewImage::Draw(CDC* dc, int, int, int, int x, int y, int, int)
{
    if (IsNull())
        return;
    CBitmapDC mem(dc, GetWidth(), GetHeight());
    BitBlt(mem.m_hDC, 0, 0);
    mem.Draw(dc, x, y);  // the bitmap is still selected into mem: copy from the DC
}

void CNewImage::DrawStretched(CDC* dc, COLORREF background, int left, int top, int right, int bottom)
{
    if (IsNull())
        return;
    CBitmapDC mem(dc, GetWidth(), GetHeight());
    mem.FillSolidRect(0, 0, GetWidth(), GetHeight(), background);
    BitBlt(mem.m_hDC, 0, 0);
    mem.DrawStretched(dc, left, top, right, bottom);
}

namespace {

// The picture of file shrunk into an image of ThumbnailSize with its bits
// per pixel, stretched in the given mode; white behind it when asked.
bool LoadShrunk(CNewImage& image, LPCSTR file, int maxWidth, int maxHeight, int mode, bool onWhite)
{
    // The old picture goes first, so a file that fails to load leaves the image empty rather than
    // showing the previous one.
    image.Destroy();
    CImage source;
    if (FAILED(source.Load(file)))
        return false;
    int cx = 0, cy = 0;
    ThumbnailSize(source.GetWidth(), source.GetHeight(), maxWidth, maxHeight, cx, cy);
    // ThumbnailSize may return 0 for a side of a very long, thin picture, and a bitmap needs at
    // least one pixel each way.
    if (!image.Create(cx > 0 ? cx : 1, cy > 0 ? cy : 1, source.GetBPP()))
        return false;
    // An indexed image stores palette positions, so the new one needs the source's colours before
    // anything is drawn; GDI matches pixels against the target's table. 256 entries cover the
    // largest case, 8 bits per pixel.
    if (source.IsIndexed()) {
        RGBQUAD table[256];
        int n = source.GetMaxColorTableEntries();
        source.GetColorTable(0, n, table);
        image.SetColorTable(0, n, table);
    }
    HDC dc = image.GetDC();
    if (onWhite) {
        RECT all = {0, 0, image.GetWidth(), image.GetHeight()};
        ::FillRect(dc, &all, (HBRUSH)::GetStockObject(WHITE_BRUSH));
    }
    ::SetStretchBltMode(dc, mode);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    source.StretchBlt(dc, 0, 0, image.GetWidth(), image.GetHeight(), SRCCOPY);
    // Pairs with GetDC above and has to come before the caller saves or draws the image.
    image.ReleaseDC();
    return true;
}

}  // namespace

bool CNewImage::LoadThumbnail(LPCSTR file, int maxWidth, int maxHeight)
{
    return LoadShrunk(*this, file, maxWidth, maxHeight, HALFTONE, true);
}

bool CNewImage::LoadScaled(LPCSTR file, int maxWidth, int maxHeight)
{
    return LoadShrunk(*this, file, maxWidth, maxHeight, COLORONCOLOR, false);
}

bool CNewImageList::CreateColored(UINT bitmapId, COLORREF k, COLORREF w, int size)
{
    DeleteImageList();
    CNewBitmapX strip;
    if (!strip.Load(bitmapId, k, w))
        return false;
    CSize s = strip.GetSize();
    // A negative size means the strip's own height. In that case, or when the height already
    // matches, no scaling is done.
    if (size < 0 || size == s.cy) {
        strip.MakeTransparent(k);
        size = s.cy;
    } else if (!strip.Resize(k, -1, size)) {
        return false;
    }
    // Guards the division by size in the Create call.
    if (size <= 0)
        return false;
    // Read again because Resize may have changed the strip. A 128 x 16 strip at its own size gives
    // 128 / 16 = 8 cells.
    s = strip.GetSize();
    if (!Create(size, size, ILC_COLOR24 | ILC_MASK, s.cx / size, 1))
        return false;
    Add(&strip, kKitMaskColor);
    return true;
}

bool CNewImageList::CreateThemed(UINT bitmapId, COLORREF background, int size)
{
    DeleteImageList();
    CNewBitmapX strip;
    strip.LoadThemed(bitmapId, background, 1);
    CSize s = strip.GetSize();
    if (size < 0)
        size = s.cy;
    // Zero height is refused here since the cell count below divides by it.
    if (size == 0 || s.cy == 0)
        return false;
    if (s.cy != size && !strip.Resize(background, -1, size))
        return false;
    // s still holds the size from before any Resize, so the cells are counted at the original
    // height: a 96 x 16 strip has 6 whatever size was asked for.
    int initial = s.cx / s.cy;
    if (!Create(size, size, ILC_COLOR24 | ILC_MASK, initial, 1))
        return false;
    Add(&strip, kKitMaskColor);
    return true;
}

CSize CNewImageList::GetImageSize() const
{
    IMAGEINFO info = {};
    // The size is taken from image 0, so a list without images reports (0, 0), just like a missing
    // list.
    if (!m_hImageList || !GetImageInfo(0, &info))
        return CSize();
    return CSize(info.rcImage.right - info.rcImage.left, info.rcImage.bottom - info.rcImage.top);
}

void CNewImageList::DrawOnBackground(CDC* dc, int index, int, COLORREF background, int size, int x, int y)
{
    CSize s = GetImageSize();
    if (s.cx <= 0)
        return;
    CBitmapDC mem(dc, s.cx, s.cy);
    mem.FillSolidRect(0, 0, s.cx, s.cy, background);
    ImageList_Draw(m_hImageList, index, mem.m_hDC, 0, 0, ILD_NORMAL);
    // The image is composed at its natural size on the background and only then stretched to size
    // x size, so its edges blend with that background instead of the mask colour.
    mem.DrawStretched(dc, x, y, x + size, y + size);
}

int CNewImageList::DrawRepeated(CDC* dc, int index, UINT style, int count, int x, int y)
{
    CSize s = GetImageSize();
    for (int i = 0; i < count; ++i)
        ImageList_Draw(m_hImageList, index, dc->m_hDC, x + i * s.cx, y, style);
    // Returns the width covered, so a caller can continue to the right: three 16-pixel images land
    // at x, x + 16 and x + 32, and the result is 48.
    return count * s.cx;
}

void DrawPhotoFrame(CDC* dc, int left, int top, int right, int bottom)
{
    // The null brush leaves the photo inside the frame untouched.
    CDCSelect brush(dc->m_hDC, ::GetStockObject(NULL_BRUSH));
    {
        // PS_INSIDEFRAME keeps all 4 pixels within the rectangle. The grey line drawn afterwards
        // covers the outermost one, leaving 3 white. The block makes the selection end before the
        // white pen is destroyed, as locals die in reverse order.
        CPen white(PS_INSIDEFRAME, 4, 0xFFFFFF);
        CDCSelect pen(dc, &white);
        dc->Rectangle(left, top, right, bottom);
    }
    CPen grey(PS_SOLID, 1, 0xBEBEBE);
    CDCSelect pen(dc, &grey);
    dc->Rectangle(left, top, right, bottom);
}

bool SaveImageThumbnail(LPCSTR sourceFile, LPCSTR targetFile, int maxWidth, int maxHeight)
{
    CNewImage image;
    // Save runs only after a successful load, so an unreadable source leaves the target file
    // untouched.
    return image.LoadThumbnail(sourceFile, maxWidth, maxHeight) && SUCCEEDED(image.Save(targetFile));
}

bool SaveScaledImage(LPCSTR sourceFile, LPCSTR targetFile, int maxWidth, int maxHeight)
{
    CNewImage image;
    return image.LoadScaled(sourceFile, maxWidth, maxHeight) && SUCCEEDED(image.Save(targetFile));
}
