#pragma once
// GDI wrappers. A CGdiObject owns its handle and deletes it; objects handed
// out by FromHandle (and the previous objects SelectObject returns) are
// borrowed: they live in a per-thread table until the next idle time and
// never delete their handle. Handles move, they are never copied.
//
// A CDC wraps a device context it may or may not own: CreateCompatibleDC and
// CreateDC make it own the DC (DeleteDC in the destructor); CPaintDC,
// CClientDC and CWindowDC end the paint or release the DC; a DC from
// FromHandle is borrowed. CDCSelect and CDCState restore what they changed;
// a CMemoryDC puts back its selection before it deletes its DC.

#include "fw/geometry.h"
#include "fw/cstring.h"

#include <utility>

class CWnd;

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    CGdiObject(CGdiObject&& other) noexcept : m_hObject(other.m_hObject), m_bBorrowed(other.m_bBorrowed)
    { other.m_hObject = nullptr; }
    CGdiObject& operator=(CGdiObject&& other) noexcept;
    virtual ~CGdiObject() { if (!m_bBorrowed) DeleteObject(); }

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Takes ownership: the handle is deleted with this object.
    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    int GetObject(int size, void* out) const { return m_hObject ? ::GetObjectA(m_hObject, size, out) : 0; }

    // Borrowed object for a handle, valid until the next idle time.
    static CGdiObject* FromHandle(HGDIOBJ handle);
    static void DeleteTempMap();

protected:
    // Wraps a handle the system or another object owns; never deleted here.
    BOOL AttachBorrowed(HGDIOBJ handle);

    bool m_bBorrowed = false;
    friend struct FwGdiTemp;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    operator HPEN() const { return (HPEN)GetSafeHandle(); }
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    // The system owns its colour brushes: this one is borrowed.
    BOOL CreateSysColorBrush(int index) { return AttachBorrowed(::GetSysColorBrush(index)); }
    operator HBRUSH() const { return (HBRUSH)GetSafeHandle(); }
    static CBrush* FromHandle(HBRUSH brush) { return static_cast<CBrush*>(CGdiObject::FromHandle(brush)); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR face);
    // Size in tenths of a point on the given DC (the screen when null).
    BOOL CreatePointFont(int pointSize, LPCSTR face, class CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTA* lf, class CDC* dc = nullptr);
    int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
    operator HFONT() const { return (HFONT)GetSafeHandle(); }
    static CFont* FromHandle(HFONT font) { return static_cast<CFont*>(CGdiObject::FromHandle(font)); }
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT id);
    BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits)
    { return Attach(::CreateBitmap(cx, cy, planes, bitsPerPixel, bits)); }
    BOOL CreateCompatibleBitmap(class CDC* dc, int cx, int cy);
    // A top-down 32-bit DIB section; bits (optional) receives its pixels.
    BOOL CreateDIB32(int cx, int cy, void** bits = nullptr);
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    CSize GetBitmapDimension() const;
    DWORD GetBitmapBits(DWORD count, void* bits) const { return ::GetBitmapBits((HBITMAP)m_hObject, count, bits); }
    DWORD SetBitmapBits(DWORD count, const void* bits) { return ::SetBitmapBits((HBITMAP)m_hObject, count, bits); }
    operator HBITMAP() const { return (HBITMAP)GetSafeHandle(); }
    static CBitmap* FromHandle(HBITMAP bitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap)); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* r) { return Attach(::CreateRectRgnIndirect(r)); }
    int CombineRgn(CRgn* a, CRgn* b, int mode) { return ::CombineRgn((HRGN)m_hObject, (HRGN)a->m_hObject, (HRGN)b->GetSafeHandle(), mode); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion((HRGN)m_hObject, p.x, p.y); }
    operator HRGN() const { return (HRGN)GetSafeHandle(); }
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC() { if (m_owned) DeleteDC(); }

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* reference);
    BOOL CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init);
    BOOL DeleteDC();
    BOOL Attach(HDC dc);
    HDC Detach();

    static CDC* FromHandle(HDC dc);
    static void DeleteTempMap();

    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

    // Selection: the previous object comes back borrowed.
    CPen* SelectObject(CPen* pen) { return CPen::FromHandle((HPEN)::SelectObject(m_hDC, pen->m_hObject)); }
    CBrush* SelectObject(CBrush* brush) { return CBrush::FromHandle((HBRUSH)::SelectObject(m_hDC, brush->m_hObject)); }
    CFont* SelectObject(CFont* font) { return CFont::FromHandle((HFONT)::SelectObject(m_hDC, font->m_hObject)); }
    CBitmap* SelectObject(CBitmap* bitmap) { return CBitmap::FromHandle((HBITMAP)::SelectObject(m_hDC, bitmap->m_hObject)); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
    CFont* GetCurrentFont() const { return CFont::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmap* GetCurrentBitmap() const { return CBitmap::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    CPoint SetBrushOrg(int x, int y) { POINT p = {}; ::SetBrushOrgEx(m_hDC, x, y, &p); return p; }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

    CPoint MoveTo(int x, int y) { POINT p = {}; ::MoveToEx(m_hDC, x, y, &p); return p; }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    void FillRect(const RECT* r, CBrush* brush) { ::FillRect(m_hDC, r, (HBRUSH)brush->m_hObject); }
    void FillSolidRect(const RECT* r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void FrameRect(const RECT* r, CBrush* brush) { ::FrameRect(m_hDC, r, (HBRUSH)brush->m_hObject); }
    void Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
    BOOL DrawEdge(RECT* r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    BOOL DrawFrameControl(RECT* r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, DWORD rop)
    { return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, rop); }
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, DWORD rop)
    { return ::StretchBlt(m_hDC, x, y, cx, cy, src->m_hDC, sx, sy, scx, scy, rop); }
    BOOL TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, UINT key);
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }

    // Text. DrawText's rectangle is in/out with DT_CALCRECT.
    int DrawText(const char* text, int count, RECT* r, UINT format) { return ::DrawTextA(m_hDC, text, count, r, format); }
    int DrawText(const CString& text, RECT* r, UINT format) { return DrawText(text.GetString(), text.GetLength(), r, format); }
    BOOL TextOut(int x, int y, const char* text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* r, const char* text, UINT count, const int* dx)
    { return ::ExtTextOutA(m_hDC, x, y, options, r, text, count, dx); }
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetricsA(m_hDC, tm); }
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }

    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)rgn->m_hObject : nullptr); }
    int GetClipBox(RECT* r) const { return ::GetClipBox(m_hDC, r); }

protected:
    bool m_owned = false;
};

// Ends the paint in its destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps = {};
private:
    HWND m_hWnd;
};

// Releases the client (or whole-window) DC in its destructor.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;
protected:
    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;
private:
    HWND m_hWnd;
};

// Selects one object for its lifetime and puts the previous one back. A null
// object selects nothing.
class CDCSelect {
public:
    CDCSelect(CDC* dc, CGdiObject* object) : CDCSelect(dc->m_hDC, object ? object->m_hObject : nullptr) {}
    CDCSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : nullptr) {}
    ~CDCSelect() { if (m_old) ::SelectObject(m_dc, m_old); }
    CDCSelect(const CDCSelect&) = delete;
    CDCSelect& operator=(const CDCSelect&) = delete;
private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Saves the DC's state and restores it in its destructor.
class CDCState {
public:
    explicit CDCState(CDC* dc) : CDCState(dc->m_hDC) {}
    explicit CDCState(HDC dc) : m_dc(dc), m_saved(::SaveDC(dc)) {}
    ~CDCState() { if (m_saved) ::RestoreDC(m_dc, m_saved); }
    CDCState(const CDCState&) = delete;
    CDCState& operator=(const CDCState&) = delete;
private:
    HDC m_dc;
    int m_saved;
};

// A memory DC compatible with reference (the screen when null) that owns
// its DC and holds one object selected; the object is put back before the
// DC is deleted. Without a DC or a selection, IsSelected is false.
class CMemoryDC : public CDC {
public:
    CMemoryDC(HDC reference, HGDIOBJ object)
    {
        if (Attach(::CreateCompatibleDC(reference)) && object)
            m_old = ::SelectObject(m_hDC, object);
    }
    ~CMemoryDC() override { if (m_old) ::SelectObject(m_hDC, m_old); }
    bool IsSelected() const { return m_old != nullptr; }
private:
    HGDIOBJ m_old = nullptr;
};

inline CGdiObject& CGdiObject::operator=(CGdiObject&& other) noexcept
{
    if (this != &other) {
        DeleteObject();
        m_hObject = other.m_hObject;
        m_bBorrowed = other.m_bBorrowed;
        other.m_hObject = nullptr;
    }
    return *this;
}
