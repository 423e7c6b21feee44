/*
 * Implements the GDI wrappers: per-thread tables of borrowed objects, creation of fonts and
 * bitmaps, and the lifetime of device contexts. FromHandle looks a handle up in the current
 * thread's FwGdiTemp and makes a wrapper on first use; emptying the tables deletes wrappers but no
 * GDI handles. Creation methods hand their new handle to Attach, which replaces the old one only
 * when the new one is not null. In CDC, m_owned decides whether DeleteDC really deletes the DC or
 * just forgets it.
 */
#include "fw/gdi.h"
#include "fw/resources.h"
#include "fw/threadstate.h"
#include "fw/wnd.h"

#include <memory>
#include <unordered_map>

namespace {

// A borrowed object of no particular kind.
class CAnyGdiRef : public CGdiObject {
public:
    explicit CAnyGdiRef(HGDIOBJ handle) : CGdiObject(handle) {}
};

// Maps each handle to one wrapper of its kind. The wrappers are held by pointer, so an address
// handed out stays valid while the map grows, until Clear.
template <class Ref, class Handle>
class CBorrowedTable {
public:
    Ref* Find(HGDIOBJ handle)
    {
        if (!handle)
            return nullptr;
        auto it = m_map.find(handle);
        // Repeated lookups of one handle return the same wrapper, so the table grows with the
        // number of distinct handles, not of calls.
        if (it == m_map.end())
            it = m_map.emplace(handle, std::make_unique<Ref>(static_cast<Handle>(handle))).first;
        return it->second.get();
    }
    void Clear() { m_map.clear(); }

private:
    std::unordered_map<HGDIOBJ, std::unique_ptr<Ref>> m_map;
};

}  // namespace

// Borrowed wrappers handed out by FromHandle, one table per kind and thread,
// emptied at idle time (CWinApp::OnIdle, the modal loops).
struct FwGdiTemp {
    CBorrowedTable<CAnyGdiRef, HGDIOBJ> objects;
    CBorrowedTable<CPenRef, HPEN> pens;
    CBorrowedTable<CBrushRef, HBRUSH> brushes;
    CBorrowedTable<CFontRef, HFONT> fonts;
    CBorrowedTable<CBitmapRef, HBITMAP> bitmaps;
    std::unordered_map<HDC, std::unique_ptr<CDC>> dcs;

    static FwGdiTemp& Get() { return FwThreadState<FwGdiTemp>(); }
};

CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle) { return FwGdiTemp::Get().objects.Find(handle); }
CPenRef* CPenRef::FromHandle(HPEN pen) { return FwGdiTemp::Get().pens.Find(pen); }
CBrushRef* CBrushRef::FromHandle(HBRUSH brush) { return FwGdiTemp::Get().brushes.Find(brush); }
CFontRef* CFontRef::FromHandle(HFONT font) { return FwGdiTemp::Get().fonts.Find(font); }
CBitmapRef* CBitmapRef::FromHandle(HBITMAP bitmap) { return FwGdiTemp::Get().bitmaps.Find(bitmap); }

// Empties the DC table as well, so wrappers from CDC::FromHandle also end here; CDC::DeleteTempMap
// clears those alone.
void CGdiObject::DeleteTempMap()
{
    FwGdiTemp& temp = FwGdiTemp::Get();
    temp.objects.Clear();
    temp.pens.Clear();
    temp.brushes.Clear();
    temp.fonts.Clear();
    temp.bitmaps.Clear();
    temp.dcs.clear();
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR face)
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
}

BOOL CFont::CreatePointFont(int pointSize, LPCSTR face, CDC* dc)
{
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // Still tenths of a point here; CreatePointFontIndirect turns it into a height on the DC.
    lf.lfHeight = pointSize;
    // Longer face names are cut to LF_FACESIZE - 1 characters and stay terminated.
    lstrcpynA(lf.lfFaceName, face ? face : "", LF_FACESIZE);
    return CreatePointFontIndirect(&lf, dc);
}

// lfHeight in tenths of a point becomes a pixel height on the DC.
BOOL CFont::CreatePointFontIndirect(const LOGFONTA* source, CDC* dc)
{
    LOGFONTA lf = *source;
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    // 720 is 72 points per inch times ten. At 96 DPI a 10 point font (100) gives 96 * 100 / 720,
    // rounded to 13.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hdc, LOGPIXELSY), lf.lfHeight, 720)};
    ::DPtoLP(hdc, &pt, 1);
    POINT origin = {0, 0};
    ::DPtoLP(hdc, &origin, 1);
    // Subtracting the converted origin removes any offset of the DC's mapping and leaves a pure
    // length. The negative sign asks for character height instead of cell height, so the example
    // ends as -13 in MM_TEXT.
    lf.lfHeight = -abs(pt.y - origin.y);
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT id)
{
    return Attach(::LoadBitmapA(FwGetResourceHandle(), MAKEINTRESOURCEA(id)));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int cx, int cy)
{
    return Attach(::CreateCompatibleBitmap(dc->m_hDC, cx, cy));
}

BITMAPINFO TopDownInfo32(int cx, int cy)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = cx;
    // The negative height is what makes row 0 the top row.
    bi.bmiHeader.biHeight = -cy;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

BOOL CBitmap::CreateDIB32(int cx, int cy, void** bits)
{
    const BITMAPINFO bi = TopDownInfo32(cx, cy);
    void* p = nullptr;
    HBITMAP h = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    // Written on failure too, when the pointer is null. The pixels belong to the bitmap and are
    // gone once it is deleted.
    if (bits)
        *bits = p;
    return Attach(h);
}

CSize CBitmapRef::GetBitmapDimension() const
{
    BITMAP bm = {};
    // An empty object or a failed query yields a default CSize.
    if (!m_hObject || !GetBitmap(&bm))
        return CSize();
    return CSize(bm.bmWidth, bm.bmHeight);
}

BOOL CDC::CreateCompatibleDC(CDC* reference)
{
    HDC dc = ::CreateCompatibleDC(reference ? reference->m_hDC : nullptr);
    if (!dc)
        return FALSE;
    // The old DC goes only after the new one exists: a failure leaves this object unchanged, and
    // reference may be this object itself.
    DeleteDC();
    m_hDC = dc;
    m_owned = true;
    return TRUE;
}

BOOL CDC::CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const DEVMODEA* init)
{
    HDC dc = ::CreateDCA(driver, device, output, init);
    if (!dc)
        return FALSE;
    DeleteDC();
    m_hDC = dc;
    m_owned = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    if (!m_hDC)
        return FALSE;
    // A borrowed DC is only forgotten and counts as success; FALSE means there was no DC or its
    // deletion failed.
    BOOL ok = m_owned ? ::DeleteDC(m_hDC) : TRUE;
    m_hDC = nullptr;
    m_owned = false;
    return ok;
}

BOOL CDC::Attach(HDC dc)
{
    if (!dc)
        return FALSE;
    DeleteDC();
    m_hDC = dc;
    // From here on the destructor deletes the DC, so a handle from GetDC or BeginPaint does not
    // belong in Attach.
    m_owned = true;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    // The caller now has to dispose of the DC if this object owned it.
    m_owned = false;
    return dc;
}

CDC* CDC::FromHandle(HDC dc)
{
    if (!dc)
        return nullptr;
    auto& map = FwGdiTemp::Get().dcs;
    auto it = map.find(dc);
    if (it != map.end())
        return it->second.get();
    auto obj = std::make_unique<CDC>();
    // m_owned stays false, so dropping the wrapper leaves the DC alone.
    obj->m_hDC = dc;
    CDC* p = obj.get();
    map.emplace(dc, std::move(obj));
    return p;
}

void CDC::DeleteTempMap()
{
    FwGdiTemp::Get().dcs.clear();
}

void CDC::FillSolidRect(const RECT* r, COLORREF c)
{
    // An opaque text call without text fills the rectangle with the background colour, which needs
    // no brush. The DC's own background colour is put back afterwards.
    COLORREF old = ::SetBkColor(m_hDC, c);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF c)
{
    RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, c);
}

void CDC::Draw3dRect(const RECT* r, COLORREF topLeft, COLORREF bottomRight)
{
    Draw3dRect(r->left, r->top, r->right - r->left, r->bottom - r->top, topLeft, bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The top and left lines stop one pixel short, leaving the corners they share with the right
    // and bottom lines to bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    // A width of -1 runs from x + cx back to x + cx - 1: with x = 10 and cx = 20, from 30 to 29,
    // the last column inside the rectangle.
    FillSolidRect(x + cx, y, -1, cy, bottomRight);
    FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

BOOL CDC::TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, UINT key)
{
    return ::TransparentBlt(m_hDC, x, y, cx, cy, src->m_hDC, sx, sy, scx, scy, key);
}

CSize CDC::GetTextExtent(const char* text, int count) const
{
    SIZE s = {};
    ::GetTextExtentPoint32A(m_hDC, text, count, &s);
    return s;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd->m_hWnd)
{
    // m_owned remains false, because this DC must be ended with EndPaint and never deleted.
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    m_hDC = nullptr;
}

CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    // A null wnd gives the DC of the whole screen. The window handle is kept so that the release
    // names the same window.
    m_hDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr)
{
    // Covers the title bar and borders too, with the origin at the window's top left corner.
    m_hDC = ::GetWindowDC(m_hWnd);
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
}
