#pragma once
// CImage: a picture held as a DIB section, decoded and encoded through the
// GDI+ flat API (JPEG, PNG, BMP, GIF, TIFF).
//
// Rows: pixel (0, 0) is the top-left; GetBits points at the top row and
// GetPitch is the signed distance from one row to the next (negative for
// the bottom-up DIBs that Create makes with a positive height). Pictures of
// 1, 4 or 8 bits per pixel keep their palette as the DIB's colour table;
// others load as 24 bits, or 32 bits when they carry alpha.

#include "fw/gdi.h"

#include <optional>

class CImage {
public:
    CImage() = default;
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;
    virtual ~CImage() { Destroy(); }

    // A negative height makes a top-down DIB.
    BOOL Create(int width, int height, int bitsPerPixel);
    void Destroy();
    BOOL IsNull() const { return m_bitmap.GetSafeHandle() == nullptr; }
    void Attach(HBITMAP dib);
    HBITMAP Detach();
    operator HBITMAP() const { return m_bitmap; }

    // Decodes a file; on failure the image is left empty and the result is
    // an HRESULT error (E_FAIL).
    HRESULT Load(LPCSTR path);
    // Decodes a picture file's bytes held in memory.
    HRESULT Load(const void* bytes, size_t size);
    // Encodes by the file's extension (.bmp, .jpg/.jpeg, .png, .gif, .tif/.tiff).
    HRESULT Save(LPCSTR path) const;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetBPP() const { return m_bpp; }
    int GetPitch() const { return m_pitch; }
    void* GetBits() { return m_bits; }
    const void* GetBits() const { return m_bits; }
    void* GetPixelAddress(int x, int y);
    COLORREF GetPixel(int x, int y) const;
    void SetPixel(int x, int y, COLORREF color);

    bool IsIndexed() const { return m_bpp <= 8 && m_bpp > 0; }
    int GetMaxColorTableEntries() const { return IsIndexed() ? 1 << m_bpp : 0; }
    void GetColorTable(UINT first, UINT count, RGBQUAD* colors) const;
    void SetColorTable(UINT first, UINT count, const RGBQUAD* colors);

    // A memory DC with the picture selected; pairs with ReleaseDC.
    HDC GetDC() const;
    void ReleaseDC() const;

    BOOL Draw(HDC dc, int x, int y) const { return BitBlt(dc, x, y, SRCCOPY); }
    BOOL Draw(HDC dc, const RECT& dest) const;
    BOOL BitBlt(HDC dc, int x, int y, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, int x, int y, int cx, int cy, DWORD rop = SRCCOPY) const;
    BOOL StretchBlt(HDC dc, const RECT& dest, const RECT& src, DWORD rop = SRCCOPY) const;

private:
    void ReadDibInfo();
    // Releases the memory DC and forgets the picture's description.
    void Forget();
    // Takes a GDI+ bitmap into the DIB and disposes of it.
    HRESULT LoadBitmapObject(void* bitmap);

    CBitmap m_bitmap;
    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 0;
    int m_pitch = 0;
    mutable std::optional<CMemoryDC> m_dc;
    mutable int m_dcRefs = 0;
};
