/*
 * Moves pictures between encoded files or bytes and a GDI DIB section that can be drawn and
 * addressed directly. Both Load overloads obtain a GDI+ bitmap and pass it to LoadBitmapObject,
 * which calls Create for a matching section and has GDI+ decode into its rows; Save wraps those
 * same rows in a temporary GDI+ bitmap and encodes it. Attach is where a section enters the object
 * and its geometry is read. Pixel, colour table and blit methods share one reference-counted
 * memory DC, so each GetDC needs its ReleaseDC, and the DC must be gone before the bitmap is
 * deleted or handed out.
 */
#include "fw/image.h"

#include <objidl.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <cstring>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// GDI+ is started once for the process and stays up until it ends.
bool StartGdiplus()
{
    // The static's initialiser runs once, even with several threads arriving together. Its result
    // is kept, so a failed start is not tried again.
    static bool started = [] {
        ULONG_PTR token = 0;
        GdiplusStartupInput input;
        return GdiplusStartup(&token, &input, nullptr) == Ok;
    }();
    return started;
}

std::wstring Wide(LPCSTR text)
{
    // A length of -1 makes the count include the terminating null, so the buffer has room for it
    // and the resize below cuts it off again. If the conversion fails, the result is an empty
    // string.
    int n = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring w(n > 0 ? n : 1, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_ACP, 0, text, -1, &w[0], n);
    w.resize(wcslen(w.c_str()));
    return w;
}

const wchar_t* MimeForPath(LPCSTR path)
{
    // Only the text after the last dot counts, and case is ignored: "scan.v2.PNG" is looked up as
    // ".PNG". A dot in a folder name with none in the file name leaves a tail that matches no
    // entry, hence null.
    const char* dot = strrchr(path, '.');
    if (!dot)
        return nullptr;
    struct Ext {
        const char* ext;
        const wchar_t* mime;
    };
    static const Ext exts[] = {
        {".bmp", L"image/bmp"},
        {".jpg", L"image/jpeg"},
        {".jpeg", L"image/jpeg"},
        {".png", L"image/png"},
        {".gif", L"image/gif"},
        {".tif", L"image/tiff"},
        {".tiff", L"image/tiff"},
    };
    for (const Ext& e : exts) {
        if (lstrcmpiA(dot, e.ext) == 0)
            return e.mime;
    }
    return nullptr;
}

bool EncoderFor(const wchar_t* mime, CLSID* clsid)
{
    UINT count = 0, size = 0;
    if (GdipGetImageEncodersSize(&count, &size) != Ok || size == 0)
        return false;
    // GDI+ writes the codec array and the strings it points to into this one block, so size is
    // larger than count structures and the block must live until the search ends. The CLSID is
    // copied out before it goes.
    std::vector<BYTE> buffer(size);
    ImageCodecInfo* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, size, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

PixelFormat FormatForBpp(int bpp)
{
    switch (bpp) {
    case 1: return PixelFormat1bppIndexed;
    case 4: return PixelFormat4bppIndexed;
    case 8: return PixelFormat8bppIndexed;
    // An uncompressed (BI_RGB) 16-bit DIB stores 5 bits per channel, so the GDI+ format has to be
    // the 555 one, not 565.
    case 16: return PixelFormat16bppRGB555;
    case 24: return PixelFormat24bppRGB;
    default: return PixelFormat32bppRGB;
    }
}

}  // namespace

BOOL CImage::Create(int width, int height, int bitsPerPixel)
{
    // The old picture goes before the arguments are checked, so a failed Create leaves the object
    // empty.
    Destroy();
    if (width <= 0 || height == 0)
        return FALSE;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32)
        return FALSE;
    // Room for the header and the largest colour table, 256 entries. The vector zeroes it, so
    // indexed pictures start with an all-black table until SetColorTable is called.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = width;
    bi->bmiHeader.biHeight = height;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = (WORD)bitsPerPixel;
    bi->bmiHeader.biCompression = BI_RGB;
    if (bitsPerPixel <= 8)
        bi->bmiHeader.biClrUsed = 1u << bitsPerPixel;
    void* bits = nullptr;
    HBITMAP dib = ::CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib)
        return FALSE;
    Attach(dib);
    return TRUE;
}

void CImage::Attach(HBITMAP dib)
{
    // Releases the old bitmap and resets the description first, because ReadDibInfo leaves the
    // sizes untouched when it fails. From here on the object owns the handle.
    Destroy();
    m_bitmap.Attach(dib);
    ReadDibInfo();
}

void CImage::Forget()
{
    // Drops outstanding references until the shared DC is destroyed. GDI does not delete a bitmap
    // that is still selected into a DC, so Detach and Destroy both come through here first. An HDC
    // obtained earlier from GetDC is invalid afterwards.
    while (m_dcRefs > 0)
        ReleaseDC();
    m_bits = nullptr;
    m_width = m_height = m_bpp = m_pitch = 0;
}

HBITMAP CImage::Detach()
{
    Forget();
    return (HBITMAP)m_bitmap.Detach();
}

void CImage::Destroy()
{
    Forget();
    m_bitmap.DeleteObject();
}

// GetObject reports a positive height for top-down sections as well; the
// first row in memory is the top row when a change there shows at (0, 0).
static bool IsTopDownSection(HBITMAP bitmap, BYTE* base, int bpp, int height)
{
    // With a single row both orders describe the same memory, so no probe is needed.
    if (height <= 1 || !base)
        return false;
    CMemoryDC dc(nullptr, bitmap);
    if (!dc.IsSelected())
        return false;
    // Covers the first pixel: 3 bytes at 24 bits, 4 at 32. At 1 or 4 bits one byte holds several
    // pixels, and flipping all of it also flips the leftmost.
    int bytes = bpp >= 8 ? bpp / 8 : 1;
    BYTE saved[4];
    memcpy(saved, base, bytes);
    ::GdiFlush();
    COLORREF before = ::GetPixel(dc, 0, 0);
    for (int i = 0; i < bytes; ++i)
        base[i] ^= 0xFF;
    bool topDown = ::GetPixel(dc, 0, 0) != before;
    // The probe changed real picture data, so it is put back before returning.
    memcpy(base, saved, bytes);
    return topDown;
}

void CImage::ReadDibInfo()
{
    DIBSECTION ds = {};
    // Only a DIB section fills the whole DIBSECTION; for other bitmaps GetObject returns a smaller
    // size. Such a bitmap stays attached with null bits, and GetPixel and SetPixel then refuse to
    // work.
    if (!m_bitmap.GetSafeHandle() || ::GetObjectA(m_bitmap, sizeof(ds), &ds) != sizeof(ds)) {
        m_bits = nullptr;
        return;
    }
    m_width = ds.dsBm.bmWidth;
    m_height = ds.dsBm.bmHeight;
    m_bpp = ds.dsBm.bmBitsPixel;
    // DIB rows are padded to 4 bytes. A width of 5 at 24 bits is 120 bits: (120 + 31) / 32 = 4
    // units, so 16 bytes.
    int stride = ((m_width * m_bpp + 31) / 32) * 4;
    BYTE* base = static_cast<BYTE*>(ds.dsBm.bmBits);
    if (ds.dsBmih.biHeight > 0 && !IsTopDownSection(m_bitmap, base, m_bpp, m_height)) {
        // Bottom-up: the top row is the last in memory.
        m_bits = base + (size_t)stride * (m_height - 1);
        // With 3 rows of 16 bytes, m_bits is base + 32 and the pitch -16, so row 2 lands on base.
        m_pitch = -stride;
    } else {
        m_bits = base;
        m_pitch = stride;
    }
}

void* CImage::GetPixelAddress(int x, int y)
{
    // The signed multiplication lets a negative pitch walk backwards. Below 8 bits the result is
    // the byte that contains the pixel: x = 5 at 4 bits gives 20 / 8 = 2. Coordinates are not
    // checked.
    return static_cast<BYTE*>(m_bits) + (ptrdiff_t)y * m_pitch + (x * m_bpp) / 8;
}

COLORREF CImage::GetPixel(int x, int y) const
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    COLORREF c = ::GetPixel(GetDC(), x, y);
    ReleaseDC();
    return c;
}

void CImage::SetPixel(int x, int y, COLORREF color)
{
    if (!m_bits || x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    ::SetPixelV(GetDC(), x, y, color);
    ReleaseDC();
}

void CImage::GetColorTable(UINT first, UINT count, RGBQUAD* colors) const
{
    ::GetDIBColorTable(GetDC(), first, count, colors);
    ReleaseDC();
}

void CImage::SetColorTable(UINT first, UINT count, const RGBQUAD* colors)
{
    ::SetDIBColorTable(GetDC(), first, count, colors);
    ReleaseDC();
}

HDC CImage::GetDC() const
{
    if (!m_bitmap.GetSafeHandle())
        return nullptr;
    // The first caller creates the DC and nested callers share it. The null return above leaves
    // the count alone.
    if (m_dcRefs++ == 0)
        m_dc.emplace(nullptr, m_bitmap);
    return m_dc->m_hDC;
}

void CImage::ReleaseDC() const
{
    // A call with the count already at zero does nothing, so callers may release even after GetDC
    // returned null.
    if (m_dcRefs <= 0 || --m_dcRefs > 0)
        return;
    m_dc.reset();
}

BOOL CImage::BitBlt(HDC dc, int x, int y, DWORD rop) const
{
    if (!m_bitmap.GetSafeHandle())
        return FALSE;
    BOOL ok = ::BitBlt(dc, x, y, m_width, m_height, GetDC(), 0, 0, rop);
    ReleaseDC();
    return ok;
}

BOOL CImage::Draw(HDC dc, const RECT& dest) const
{
    return StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
}

BOOL CImage::StretchBlt(HDC dc, int x, int y, int cx, int cy, DWORD rop) const
{
    // right - left gives cx back unchanged, so a negative extent reaches GDI and mirrors the
    // picture.
    RECT dest = {x, y, x + cx, y + cy};
    RECT src = {0, 0, m_width, m_height};
    return StretchBlt(dc, dest, src, rop);
}

BOOL CImage::StretchBlt(HDC dc, const RECT& dest, const RECT& src, DWORD rop) const
{
    if (!m_bitmap.GetSafeHandle())
        return FALSE;
    BOOL ok = ::StretchBlt(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, GetDC(),
                           src.left, src.top, src.right - src.left, src.bottom - src.top, rop);
    ReleaseDC();
    return ok;
}

HRESULT CImage::Load(LPCSTR path)
{
    Destroy();
    if (!path || !StartGdiplus())
        return E_FAIL;
    GpBitmap* bitmap = nullptr;
    if (GdipCreateBitmapFromFile(Wide(path).c_str(), &bitmap) != Ok || !bitmap)
        return E_FAIL;
    return LoadBitmapObject(bitmap);
}

HRESULT CImage::Load(const void* bytes, size_t size)
{
    Destroy();
    if (!bytes || size == 0 || size > 0x7FFFFFFF || !StartGdiplus())
        return E_FAIL;
    // The stream takes its own copy of the bytes and its length is a UINT, hence the upper bound
    // checked above.
    IStream* stream = ::SHCreateMemStream(static_cast<const BYTE*>(bytes), static_cast<UINT>(size));
    if (!stream)
        return E_FAIL;
    GpBitmap* bitmap = nullptr;
    const bool created = GdipCreateBitmapFromStream(stream, &bitmap) == Ok && bitmap;
    HRESULT hr = created ? LoadBitmapObject(bitmap) : E_FAIL;
    // GDI+ may read from the stream for as long as the bitmap exists, so it is released only after
    // LoadBitmapObject has disposed of the bitmap.
    stream->Release();
    return hr;
}

HRESULT CImage::LoadBitmapObject(void* object)
{
    GpBitmap* bitmap = static_cast<GpBitmap*>(object);
    UINT w = 0, h = 0;
    PixelFormat format = 0;
    GdipGetImageWidth(bitmap, &w);
    GdipGetImageHeight(bitmap, &h);
    GdipGetImagePixelFormat(bitmap, &format);
    // Bits 8 to 15 of a GDI+ pixel format hold its depth: PixelFormat8bppIndexed is 0x30803, which
    // gives 8.
    int sourceBpp = (int)((format >> 8) & 0xFF);
    int bpp = 24;
    PixelFormat lockFormat = PixelFormat24bppRGB;
    if ((format & PixelFormatIndexed) && (sourceBpp == 1 || sourceBpp == 4 || sourceBpp == 8)) {
        bpp = sourceBpp;
        lockFormat = format;
    } else if (format & PixelFormatAlpha) {
        bpp = 32;
        lockFormat = PixelFormat32bppARGB;
    }
    HRESULT hr = E_FAIL;
    // The size limit keeps the casts to int and the stride arithmetic in range. Create also sets
    // m_bits and m_pitch, which the lock below depends on.
    if (w > 0 && h > 0 && w <= 0x7FFF && h <= 0x7FFF && Create((int)w, (int)h, bpp)) {
        if (bpp <= 8) {
            INT size = 0;
            GdipGetImagePaletteSize(bitmap, &size);
            std::vector<BYTE> buffer(size > 0 ? size : sizeof(ColorPalette));
            ColorPalette* palette = reinterpret_cast<ColorPalette*>(buffer.data());
            if (size > 0 && GdipGetImagePalette(bitmap, palette, size) == Ok) {
                // Capped at the size of the local table. The alpha byte of each entry is dropped,
                // as a DIB colour table has no use for it.
                UINT n = palette->Count < 256u ? palette->Count : 256u;
                RGBQUAD table[256] = {};
                for (UINT i = 0; i < n; ++i) {
                    ARGB c = palette->Entries[i];
                    table[i].rgbRed = (BYTE)(c >> 16);
                    table[i].rgbGreen = (BYTE)(c >> 8);
                    table[i].rgbBlue = (BYTE)c;
                }
                SetColorTable(0, n, table);
            }
        }
        BitmapData data = {};
        GpRect rect(0, 0, (INT)w, (INT)h);
        data.Width = w;
        data.Height = h;
        // Scan0 is the top row and the stride may be negative, which GDI+ accepts for bottom-up
        // buffers; no row has to be flipped afterwards.
        data.Stride = m_pitch;
        data.PixelFormat = lockFormat;
        data.Scan0 = m_bits;
        // Decode straight into the DIB's rows.
        if (GdipBitmapLockBits(bitmap, &rect, ImageLockModeRead | ImageLockModeUserInputBuf, lockFormat, &data) == Ok) {
            GdipBitmapUnlockBits(bitmap, &data);
            hr = S_OK;
        }
    }
    // The bitmap is disposed of on success and failure alike, so callers must not use it again.
    GdipDisposeImage(bitmap);
    if (FAILED(hr))
        Destroy();
    return hr;
}

HRESULT CImage::Save(LPCSTR path) const
{
    if (!m_bitmap.GetSafeHandle() || !path || !StartGdiplus())
        return E_FAIL;
    const wchar_t* mime = MimeForPath(path);
    CLSID clsid;
    if (!mime || !EncoderFor(mime, &clsid))
        return E_FAIL;
    GpBitmap* bitmap = nullptr;
    // GDI+ uses the given memory without copying it, so the DIB must stay alive until the bitmap
    // is disposed of below.
    if (GdipCreateBitmapFromScan0(m_width, m_height, m_pitch, FormatForBpp(m_bpp), (BYTE*)m_bits, &bitmap) != Ok)
        return E_FAIL;
    if (IsIndexed()) {
        int n = GetMaxColorTableEntries();
        RGBQUAD table[256] = {};
        GetColorTable(0, n, table);
        // ColorPalette already includes one entry, so the buffer is one larger than needed.
        std::vector<BYTE> buffer(sizeof(ColorPalette) + n * sizeof(ARGB));
        ColorPalette* palette = reinterpret_cast<ColorPalette*>(buffer.data());
        palette->Flags = 0;
        palette->Count = n;
        // GDI+ entries carry alpha, set to opaque here: red 0x12, green 0x34, blue 0x56 become
        // 0xFF123456.
        for (int i = 0; i < n; ++i)
            palette->Entries[i] = 0xFF000000u | (table[i].rgbRed << 16) | (table[i].rgbGreen << 8) | table[i].rgbBlue;
        GdipSetImagePalette(bitmap, palette);
    }
    GpStatus st = GdipSaveImageToFile(bitmap, Wide(path).c_str(), &clsid, nullptr);
    GdipDisposeImage(bitmap);
    return st == Ok ? S_OK : E_FAIL;
}
