#pragma once
// GDI wrappers. Owners (CPen, CBrush, CFont, CBitmap, CRgn) delete their
// handle; borrowed objects (CPenRef, CBrushRef, CFontRef, CBitmapRef, CRgnRef
// and CGdiObject itself) have no way to delete it. FromHandle, a previous
// selection and the system's colour brushes come back borrowed: they live in
// a per-thread table until the next idle time. An owner passes wherever a
// borrowed object of its kind is taken. Handles move, they are never copied.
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
class CDC;

// The handle of a GDI object. This base deletes nothing: by itself it is a
// borrowed object (FromHandle, a previous selection, a system brush); the
// owners below add the deleting. Neither kind is copied.
class CGdiObject {
public:
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    int GetObject(int size, void* out) const { return m_hObject ? ::GetObjectA(m_hObject, size, out) : 0; }

    // Borrowed object for a handle, valid until the next idle time.
    static CGdiObject* FromHandle(HGDIOBJ handle);
    static void DeleteTempMap();

protected:
    CGdiObject() = default;
    explicit CGdiObject(HGDIOBJ handle) : m_hObject(handle) {}
    ~CGdiObject() = default;

    HGDIOBJ m_hObject = nullptr;
};

// Borrowed objects of each kind: what every object of the kind can do
// without owning its handle.
class CPenRef : public CGdiObject {
public:
    explicit CPenRef(HPEN pen = nullptr) : CGdiObject(pen) {}
    operator HPEN() const { return (HPEN)m_hObject; }
    static CPenRef* FromHandle(HPEN pen);
};

class CBrushRef : public CGdiObject {
public:
    explicit CBrushRef(HBRUSH brush = nullptr) : CGdiObject(brush) {}
    operator HBRUSH() const { return (HBRUSH)m_hObject; }
    static CBrushRef* FromHandle(HBRUSH brush);
    // The system owns its colour brushes.
    static CBrushRef* FromSysColor(int index) { return FromHandle(::GetSysColorBrush(index)); }
};

class CFontRef : public CGdiObject {
public:
    explicit CFontRef(HFONT font = nullptr) : CGdiObject(font) {}
    int GetLogFont(LOGFONTA* lf) const { return GetObject(sizeof(LOGFONTA), lf); }
    operator HFONT() const { return (HFONT)m_hObject; }
    static CFontRef* FromHandle(HFONT font);
};

class CBitmapRef : public CGdiObject {
public:
    explicit CBitmapRef(HBITMAP bitmap = nullptr) : CGdiObject(bitmap) {}
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    CSize GetBitmapDimension() const;
    DWORD GetBitmapBits(DWORD count, void* bits) const { return ::GetBitmapBits((HBITMAP)m_hObject, count, bits); }
    DWORD SetBitmapBits(DWORD count, const void* bits) { return ::SetBitmapBits((HBITMAP)m_hObject, count, bits); }
    operator HBITMAP() const { return (HBITMAP)m_hObject; }
    static CBitmapRef* FromHandle(HBITMAP bitmap);
};

class CRgnRef : public CGdiObject {
public:
    explicit CRgnRef(HRGN rgn = nullptr) : CGdiObject(rgn) {}
    BOOL PtInRegion(POINT p) const { return ::PtInRegion((HRGN)m_hObject, p.x, p.y); }
    operator HRGN() const { return (HRGN)m_hObject; }
};

// An owner of one object of Ref's kind: it deletes its handle when it goes
// or takes another, and moves it on. An owner passes for a borrowed object
// of its kind; a borrowed object never becomes an owner.
template <class Ref>
class CGdiOwner : public Ref {
public:
    CGdiOwner() = default;
    CGdiOwner(CGdiOwner&& other) noexcept { this->m_hObject = other.Detach(); }
    CGdiOwner& operator=(CGdiOwner&& other) noexcept
    {
        if (this != &other) {
            DeleteObject();
            this->m_hObject = other.Detach();
        }
        return *this;
    }
    ~CGdiOwner() { DeleteObject(); }

    // Takes ownership: the handle is deleted with this object.
    BOOL Attach(HGDIOBJ handle)
    {
        if (!handle)
            return FALSE;
        DeleteObject();
        this->m_hObject = handle;
        return TRUE;
    }
    HGDIOBJ Detach()
    {
        HGDIOBJ h = this->m_hObject;
        this->m_hObject = nullptr;
        return h;
    }
    BOOL DeleteObject()
    {
        HGDIOBJ h = Detach();
        return h ? ::DeleteObject(h) : FALSE;
    }
};

class CPen : public CGdiOwner<CPenRef> {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
};

class CBrush : public CGdiOwner<CBrushRef> {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreatePatternBrush(CBitmapRef* bitmap) { return Attach(::CreatePatternBrush(*bitmap)); }
};

class CFont : public CGdiOwner<CFontRef> {
public:
    BOOL CreateFontIndirect(const LOGFONTA* lf) { return Attach(::CreateFontIndirectA(lf)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, LPCSTR face);
    // Size in tenths of a point on the given DC (the screen when null).
    BOOL CreatePointFont(int pointSize, LPCSTR face, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTA* lf, CDC* dc = nullptr);
};

class CBitmap : public CGdiOwner<CBitmapRef> {
public:
    BOOL LoadBitmap(UINT id);
    BOOL CreateBitmap(int cx, int cy, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(cx, cy, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(CDC* dc, int cx, int cy);
    // A top-down 32-bit DIB section; bits (optional) receives its pixels.
    BOOL CreateDIB32(int cx, int cy, void** bits = nullptr);
};

// The header of that format: top-down rows of 32-bit pixels.
BITMAPINFO TopDownInfo32(int cx, int cy);

class CRgn : public CGdiOwner<CRgnRef> {
public:
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    int CombineRgn(const CRgnRef* a, const CRgnRef* b, int mode) { return ::CombineRgn(*this, *a, *b, mode); }
};

class CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC()
    {
        if (m_owned) DeleteDC();
    }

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
    CPenRef* SelectObject(const CPenRef* pen) { return CPenRef::FromHandle((HPEN)::SelectObject(m_hDC, *pen)); }
    CBrushRef* SelectObject(const CBrushRef* brush) { return CBrushRef::FromHandle((HBRUSH)::SelectObject(m_hDC, *brush)); }
    CFontRef* SelectObject(const CFontRef* font) { return CFontRef::FromHandle((HFONT)::SelectObject(m_hDC, *font)); }
    CBitmapRef* SelectObject(const CBitmapRef* bitmap) { return CBitmapRef::FromHandle((HBITMAP)::SelectObject(m_hDC, *bitmap)); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index) { return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index))); }
    CFontRef* GetCurrentFont() const { return CFontRef::FromHandle((HFONT)::GetCurrentObject(m_hDC, OBJ_FONT)); }
    CBitmapRef* GetCurrentBitmap() const { return CBitmapRef::FromHandle((HBITMAP)::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    CPoint SetBrushOrg(int x, int y)
    {
        POINT p = {};
        ::SetBrushOrgEx(m_hDC, x, y, &p);
        return p;
    }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    BOOL SetPixelV(int x, int y, COLORREF c) { return ::SetPixelV(m_hDC, x, y, c); }

    CPoint MoveTo(int x, int y)
    {
        POINT p = {};
        ::MoveToEx(m_hDC, x, y, &p);
        return p;
    }
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return ::Rectangle(m_hDC, r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) { return ::Pie(m_hDC, l, t, r, b, x1, y1, x2, y2); }
    void FillRect(const RECT* r, const CBrushRef* brush) { ::FillRect(m_hDC, r, *brush); }
    void FillSolidRect(const RECT* r, COLORREF c);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF c);
    void FrameRect(const RECT* r, const CBrushRef* brush) { ::FrameRect(m_hDC, r, *brush); }
    void Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
    BOOL DrawEdge(RECT* r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    BOOL DrawFrameControl(RECT* r, UINT type, UINT state) { return ::DrawFrameControl(m_hDC, r, type, state); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }

    BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, DWORD rop)
    {
        return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    BOOL StretchBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, DWORD rop)
    {
        return ::StretchBlt(m_hDC, x, y, cx, cy, src->m_hDC, sx, sy, scx, scy, rop);
    }
    BOOL TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, UINT key);
    BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }

    // Text. DrawText's rectangle is in/out with DT_CALCRECT.
    int DrawText(const char* text, int count, RECT* r, UINT format) { return ::DrawTextA(m_hDC, text, count, r, format); }
    int DrawText(const CString& text, RECT* r, UINT format) { return DrawText(text.GetString(), text.GetLength(), r, format); }
    BOOL TextOut(int x, int y, const char* text, int count) { return ::TextOutA(m_hDC, x, y, text, count); }
    BOOL TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* r, const char* text, UINT count, const int* dx)
    {
        return ::ExtTextOutA(m_hDC, x, y, options, r, text, count, dx);
    }
    CSize GetTextExtent(const char* text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }
    BOOL GetTextMetrics(TEXTMETRICA* tm) const { return ::GetTextMetricsA(m_hDC, tm); }
    UINT SetTextAlign(UINT flags) { return ::SetTextAlign(m_hDC, flags); }

    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int SelectClipRgn(const CRgnRef* rgn) { return ::SelectClipRgn(m_hDC, rgn ? (HRGN)*rgn : nullptr); }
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
    CDCSelect(CDC* dc, const CGdiObject* object) : CDCSelect(dc->m_hDC, object ? object->GetSafeHandle() : nullptr) {}
    CDCSelect(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : nullptr) {}
    ~CDCSelect()
    {
        if (m_old) ::SelectObject(m_dc, m_old);
    }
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
    ~CDCState()
    {
        if (m_saved) ::RestoreDC(m_dc, m_saved);
    }
    CDCState(const CDCState&) = delete;
    CDCState& operator=(const CDCState&) = delete;
private:
    HDC m_dc;
    int m_saved;
};

// Selects object for the rest of a scope whose CDCState puts back what was
// selected before (cheaper than a CDCSelect for each of many draws under
// one state). A null object selects nothing.
inline void SelectUnderState(HDC dc, HGDIOBJ object)
{
    if (object) ::SelectObject(dc, object);
}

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
    ~CMemoryDC() override
    {
        if (m_old) ::SelectObject(m_hDC, m_old);
    }
    bool IsSelected() const { return m_old != nullptr; }
private:
    HGDIOBJ m_old = nullptr;
};
