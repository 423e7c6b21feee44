/*
 * Paints the home canvas through one kept memory buffer and turns mouse input into selection,
 * drags and notifications. A mouse handler changes the selection or drag fields and calls Redraw,
 * which only invalidates; DrawItem later runs Paint, which compares PaintedState digests to choose
 * between a whole paint and a drag step. The layers go down in a fixed order (background, clock
 * and options button, drop frame, tiles), because later ones read or blend over the pixels of
 * earlier ones. A text colour of kMeasureTextColor means that it still has to be measured from the
 * painted background.
 */
#include "app/homectrl.h"

#include <windows.h>

#include <vector>

#include "base/date.h"
#include "base/folders.h"
#include "base/syshelpers.h"
#include "base/timestamp.h"
#include "base/xfont.h"
#include "fw/menu.h"
#include "ui/core/newimage.h"
#include "ui/core/theme.h"
#include "ui/cmdbar/metromenu.h"

namespace {

// DT_BOTTOM takes effect only together with DT_SINGLELINE; the clock's lines stand on the bottom
// edge of their rectangle.
const UINT kClockTextFlags = DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX;                            // 0x828
// DT_NOPREFIX shows an ampersand in a tile's text as itself, and DT_EDITCONTROL leaves out a last
// line that would be only partly visible.
const UINT kCaptionFlags = DT_CENTER | DT_BOTTOM | DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL;  // 0x2819
// The dragged tile's rectangle and the kept face bitmap both take this size.
const int kTileWidth = HOME_CELL_WIDTH - 2 * HOME_TILE_INSET;
const int kTileHeight = HOME_CELL_HEIGHT - 2 * HOME_TILE_INSET;

// FrameRect draws a border one unit wide inside r and leaves the interior alone, so this can go
// over finished content.
void FrameColor(CDC* dc, const RECT& r, COLORREF color)
{
    CBrush brush;
    brush.CreateSolidBrush(color);
    dc->FrameRect(&r, &brush);
}

// Cuts a row of symbols into an image list, one for each full HOME_SYMBOL_SIZE of width; pixels in
// kKitMaskColor become transparent. A bitmap narrower than one symbol creates no list.
bool BuildStrip(CImageList& list, CNewBitmapX& bitmap)
{
    const CSize size = bitmap.GetSize();
    if (size.cx < HOME_SYMBOL_SIZE)
        return false;
    const int count = size.cx / HOME_SYMBOL_SIZE;
    if (!list.Create(HOME_SYMBOL_SIZE, HOME_SYMBOL_SIZE, ILC_COLOR24 | ILC_MASK, count, 1))
        return false;
    list.Add(&bitmap, kKitMaskColor);
    return true;
}

// Appends the canvas's own pictures to a strip; the index of the first, -1
// when they did not load.
int AddPictures(CImageList& list, CNewBitmapX& pictures)
{
    // Anything but a single row wide enough for HOME_PICTURE_COUNT pictures returns before the
    // strip is changed.
    if (!list.GetSafeHandle() || pictures.GetSize().cx < HOME_SYMBOL_SIZE * HOME_PICTURE_COUNT ||
        pictures.GetSize().cy != HOME_SYMBOL_SIZE)
        return -1;
    const int first = list.GetImageCount();
    list.Add(&pictures, kKitMaskColor);
    // Counting again shows whether all the pictures went in. With -1 the tiles keep the symbols
    // they would have without pictures.
    return list.GetImageCount() >= first + HOME_PICTURE_COUNT ? first : -1;
}

// FNV-1a over the values a paint depends on.
class CStateDigest {
public:
    void Add(unsigned long long value)
    {
        // Feeds all eight bytes, lowest first, so two 32-bit fields packed into one value both
        // count in full.
        for (int i = 0; i < 8; ++i) {
            m_hash = (m_hash ^ (value & 0xFF)) * 0x100000001B3ull;
            value >>= 8;
        }
    }
    void Add(const CString& text)
    {
        // The length goes in first so that neighbouring texts cannot run together: "ab" then "c"
        // feeds other bytes than "a" then "bc".
        Add((unsigned long long)text.GetLength());
        for (int i = 0; i < text.GetLength(); ++i)
            m_hash = (m_hash ^ (unsigned char)text[i]) * 0x100000001B3ull;
    }
    // An object counts by its handle, not its content: drawing into the same bitmap does not
    // change the digest.
    void Add(const void* handle) { Add((unsigned long long)(UINT_PTR)handle); }
    unsigned long long Get() const { return m_hash; }

private:
    unsigned long long m_hash = 0xCBF29CE484222325ull;
};

// Adds r, cut to the client, unless it is empty or already there.
void AddDirty(std::vector<RECT>& dirty, const RECT& r, const RECT& client)
{
    RECT cut;
    // IntersectRect returns 0 when nothing overlaps, which also drops the empty rectangles that
    // stand for "not drawn".
    if (!::IntersectRect(&cut, &r, &client))
        return;
    for (const RECT& d : dirty)
        if (::EqualRect(&d, &cut))
            return;
    dirty.push_back(cut);
}

// Only a shared area counts: rectangles from 0 to 10 and from 10 to 20 meet at an edge and do not
// touch.
bool Touches(const RECT& r, const std::vector<RECT>& areas)
{
    RECT common;
    for (const RECT& a : areas)
        if (::IntersectRect(&common, &r, &a))
            return true;
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(CHomeCtrl, CButton)
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnLButtonUp(UINT, CPoint)
    ON_WM_LBUTTONUP()
    // void OnLButtonDblClk(UINT, CPoint)
    ON_WM_LBUTTONDBLCLK()
    // void OnRButtonDown(UINT, CPoint)
    ON_WM_RBUTTONDOWN()
    // void OnMouseMove(UINT, CPoint)
    ON_WM_MOUSEMOVE()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHomeCtrl::CHomeCtrl() = default;

CHomeCtrl::~CHomeCtrl() = default;

// Besides storing the new background, this drops what was derived from the old one: the scaled
// bitmap, the options image and strip B, which is tinted with m_clrBack. Strip A and the badges
// keep their own colours and stay.
void CHomeCtrl::SetBackground(UINT bitmapId, const CString& picturePath, COLORREF color)
{
    m_clrBack = color;
    m_nBitmapId = 0;
    m_strFile.Empty();
    // What a bitmap or picture looks like under the text is unknown until it is painted, so the
    // canvas and all tiles are marked for measuring. A plain colour is decided here at once.
    if (bitmapId != 0 || !picturePath.IsEmpty()) {
        m_clrText = kMeasureTextColor;
        for (int i = 0; i < m_Tiles.GetSize(); ++i)
            m_Tiles[i].textColor = kMeasureTextColor;
        m_bDark = m_bLight = 0;
    } else {
        const int l = HomeLuminance(color);
        // Between 150 and 210 neither flag is set: a luminance of 180 gives dark text, yet the
        // tiles still draw from strip B.
        m_bDark = l < 150;
        m_bLight = l > 210;
        m_clrText = m_bDark ? 0xFFFFFF : 0x141414;
        for (int i = 0; i < m_Tiles.GetSize(); ++i)
            m_Tiles[i].textColor = m_clrText;
    }
    m_strFile = picturePath;
    // A picture file wins over a bitmap id when both are given.
    if (picturePath.IsEmpty())
        m_nBitmapId = bitmapId;
    m_OptionsImage.DeleteObject();
    m_bOptionsImage = false;
    m_StripB.DeleteImageList();
    m_Background.DeleteObject();
    m_szBackground = SIZE{0, 0};
    Redraw();
}

void CHomeCtrl::ComputeGrid()
{
    // The grid is laid out for the desktop's size, not the control's; PlaceNewTiles narrows it to
    // the cells that fit into the client.
    RECT screen = {0, 0, 0, 0};
    ::GetClientRect(::GetDesktopWindow(), &screen);
    m_Grid = ComputeHomeGrid(screen.right - screen.left, screen.bottom - screen.top, 0, 0);
    m_bGridValid = true;
}

void CHomeCtrl::GetGridSize(int& columns, int& rows)
{
    // A grid without columns counts as not computed and is tried again.
    if (!m_bGridValid || m_Grid.columns < 1)
        ComputeGrid();
    columns = m_Grid.columns;
    rows = m_Grid.rows;
}

bool CHomeCtrl::PlaceNewTiles()
{
    int columns = 0, rows = 0;
    GetGridSize(columns, rows);
    // Stays all zero without a window, so the usable cells are then worked out from an empty
    // client.
    RECT client = {0, 0, 0, 0};
    if (m_hWnd)
        GetClientRect(&client);
    int usableColumns = 0, usableRows = 0;
    HomeUsableCells(m_Grid, client, usableColumns, usableRows);
    return PlaceHomeTiles(m_Tiles, m_Grid, usableColumns, usableRows);
}

void CHomeCtrl::Redraw()
{
    // Lets setup calls such as SetBackground come before the window exists.
    if (!m_hWnd)
        return;
    // A drag step: only where the tile and the drop frame were painted and
    // are now (the paint then copies no more than that to the screen).
    if (m_bDragging && m_bPaintDragSteps && m_bBufferComplete) {
        const RECT tile = DraggedTileRect();
        const RECT frame = DropFrameRect();
        // The old places are needed to restore what lay beneath, the new ones to show the tile and
        // frame where they are now.
        for (const RECT* r : {(const RECT*)&m_rcPaintedTile, &tile, (const RECT*)&m_rcPaintedFrame, &frame})
            if (!::IsRectEmpty(r))
                InvalidateRect(r, FALSE);
        return;
    }
    Invalidate(FALSE);
}

void CHomeCtrl::ClearPhotoCache()
{
    m_Photos.clear();
    // The digest knows photos only by file name, so without this a drag step would keep the old
    // pictures outside its rectangles.
    m_bBufferComplete = false;
}

// Whatever a paint reads has to be digested here. A visible property left out would let a drag
// step keep outdated pixels after that property changed.
unsigned long long CHomeCtrl::PaintedState()
{
    CStateDigest d;
    d.Add((unsigned long long)m_Tiles.GetSize());
    for (int i = 0; i < m_Tiles.GetSize(); ++i) {
        const CTileItem& t = m_Tiles[i];
        // The cast to DWORD keeps a negative value such as -1 from spreading its sign bits over
        // the field packed into the upper half.
        d.Add((unsigned long long)(DWORD)t.isContact << 32 | (DWORD)t.groupOrSalutation);
        d.Add((unsigned long long)(DWORD)t.symbol << 32 | (DWORD)t.textColor);
        // A drag alone does not disturb the digest, because the tile's column and row change only
        // in OnLButtonUp.
        d.Add((unsigned long long)(DWORD)t.column << 32 | (DWORD)t.row);
        d.Add(t.text);
        d.Add(t.pictureFile);
    }
    d.Add((unsigned long long)(DWORD)m_nSelection << 32 | (DWORD)m_nFrameMode);
    d.Add((unsigned long long)m_clrBack << 32 | m_clrText);
    d.Add((unsigned long long)(DWORD)m_bDark << 32 | (DWORD)m_bLight);
    d.Add((unsigned long long)(DWORD)m_nClockMarginX << 32 | (DWORD)m_nClockMarginY);
    d.Add((unsigned long long)m_nBitmapId);
    d.Add(m_strFile);
    d.Add(m_Background.GetSafeHandle());
    d.Add(m_OptionsImage.GetSafeHandle());
    d.Add(m_StripA.GetSafeHandle());
    d.Add(m_StripB.GetSafeHandle());
    d.Add(m_Badges.GetSafeHandle());
    d.Add(m_TileFont.GetSafeHandle());
    d.Add((unsigned long long)m_bGridValid);
    d.Add((unsigned long long)(DWORD)m_Grid.rect.left << 32 | (DWORD)m_Grid.rect.top);
    d.Add((unsigned long long)(DWORD)m_Grid.columns << 32 | (DWORD)m_Grid.rows);
    // The clock is painted only outside frame mode. When its text changes in the middle of a drag,
    // the digest differs and the next paint is whole.
    if (!m_nFrameMode) {
        CDate today;
        today.SetToday();
        d.Add(today.FormatLong());
        CTimeOfDay now;
        now.SetNow();
        d.Add(now.Format());
    }
    return d.Get();
}

// Follows the same placement rule as DrawTiles does for the selected tile. The two must agree, or
// a drag step would restore and redraw the wrong area.
RECT CHomeCtrl::DraggedTileRect()
{
    if (m_nSelection < 0 || m_nSelection >= m_Tiles.GetSize())
        return RECT{0, 0, 0, 0};
    const CTileItem& tile = m_Tiles[m_nSelection];
    // A last mouse x below -1 counts as no position, and the tile is then taken to be in its cell.
    if (m_bDragging && m_ptLastMouse.x >= -1) {
        // The offset keeps the grabbed spot under the pointer: pressed at 130 in a tile starting
        // at 100 it is 30, so a pointer at 200 puts the left edge at 170.
        const int left = m_ptLastMouse.x - m_ptDragOffset.x;
        const int top = m_ptLastMouse.y - m_ptDragOffset.y;
        return RECT{left, top, left + kTileWidth, top + kTileHeight};
    }
    if (tile.column >= 0 && tile.row >= 0)
        return HomeCellRect(m_Grid, tile.column, tile.row);
    return RECT{0, 0, 0, 0};
}

RECT CHomeCtrl::DropFrameRect() const
{
    if (!m_bDragging || m_nDropColumn < 0)
        return RECT{0, 0, 0, 0};
    // DrawDropFrame widens the cell by 1; the 2 here leaves one pixel to spare around the frame.
    RECT r = HomeCellRect(m_Grid, m_nDropColumn, m_nDropRow);
    ::InflateRect(&r, 2, 2);
    return r;
}

void CHomeCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    RECT client;
    GetClientRect(&client);
    CDC* target = CDC::FromHandle(dis->hDC);
    // Paint raises this counter only for a drag step, so an equal count afterwards tells that none
    // was done.
    const int partPaints = m_nPartPaints;
    Paint(target, client);
    // Something else changed during a drag, so the paint was whole, but only
    // the drag's rectangles were invalid: the rest follows at the next paint.
    RECT box = {};
    if (m_bDragging && m_nPartPaints == partPaints && ::GetClipBox(dis->hDC, &box) != ERROR &&
        (box.left > client.left || box.top > client.top || box.right < client.right || box.bottom < client.bottom))
        Invalidate(FALSE);
}

void CHomeCtrl::Paint(CDC* target, const RECT& client)
{
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width <= 0 || height <= 0)
        return;
    if (!m_Buffer.GetSafeHdc() || m_szBuffer.cx != width || m_szBuffer.cy != height) {
        m_Buffer.Close();
        if (!m_Buffer.Create(target, width, height))
            return;
        m_szBuffer = SIZE{width, height};
    }
    CBitmapDC& dc = m_Buffer;
    // Both rectangles below are computed from the grid, so it has to be ready first.
    if (!m_bGridValid)
        ComputeGrid();
    const RECT tileRect = DraggedTileRect();
    const RECT frameRect = DropFrameRect();
    // A step of a drag: only what the tile and the frame left and entered,
    // each rectangle on its own (their bounds could span most tiles).
    // Measuring reads pixels, so it needs a whole paint.
    const unsigned long long state = PaintedState();
    // One failed condition makes the paint whole: an incomplete buffer, no running drag, a text
    // colour still to be measured, or a changed digest.
    bool part = m_bPaintDragSteps && m_bBufferComplete && m_bDragging && m_clrText != kMeasureTextColor &&
                state == m_nPaintedState;
    for (int i = 0; part && i < m_Tiles.GetSize(); ++i)
        part = m_Tiles[i].textColor != kMeasureTextColor;
    std::vector<RECT> dirty;
    // If neither rectangle moved, the list stays empty and the buffer is copied to the target as
    // it stands.
    if (part && !(::EqualRect(&tileRect, &m_rcPaintedTile) && ::EqualRect(&frameRect, &m_rcPaintedFrame))) {
        for (const RECT* r : {(const RECT*)&m_rcPaintedTile, &tileRect, (const RECT*)&m_rcPaintedFrame, &frameRect})
            AddDirty(dirty, *r, client);
    }
    if (part)
        ++m_nPartPaints;
    if (!part || !dirty.empty()) {
        // The buffer's DC outlives this paint, so the clip region set below has to be undone at
        // the end.
        const int saved = dc.SaveDC();
        if (part) {
            // A drag step gets here only with a non-empty list, so dirty[0] exists. The DC takes a
            // copy of the region, which may therefore go out of scope.
            CRgn clip;
            clip.CreateRectRgnIndirect(&dirty[0]);
            for (size_t i = 1; i < dirty.size(); ++i) {
                CRgn more;
                more.CreateRectRgnIndirect(&dirty[i]);
                clip.CombineRgn(&clip, &more, RGN_OR);
            }
            ::ExtSelectClipRgn(dc.m_hDC, clip, RGN_AND);
        }
        // Measuring has to follow directly: clock or tile pixels would distort the samples, and
        // the clock already needs the colour found.
        DrawBackground(&dc, client);
        if (m_clrText == kMeasureTextColor)
            MeasureBackground(&dc, client);
        if (!m_nFrameMode) {
            DrawClock(&dc, client);
            DrawOptionsButton(&dc, client);
        }
        // Drawn before the tiles, so the dragged tile is blended over the frame.
        if (m_bDragging && m_nDropColumn >= 0)
            DrawDropFrame(&dc);
        DrawTiles(&dc, part ? &dirty : nullptr);
        dc.RestoreDC(saved);
    }
    // The digest is taken again after a whole paint also because strips, the tile font and the
    // background bitmap may first be created while drawing, which changes their handles.
    m_bBufferComplete = true;
    // A whole paint may have measured colours; a part one changed nothing.
    m_nPaintedState = part ? state : PaintedState();
    m_rcPaintedTile = tileRect;
    m_rcPaintedFrame = frameRect;
    target->BitBlt(client.left, client.top, width, height, &dc, 0, 0, SRCCOPY);
}

// The picture is scaled to cover the rectangle and cut at the left or the
// top; one that does not load leaves the plain colour.
void CHomeCtrl::DrawBackground(CDC* dc, const RECT& r)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // The picture is decoded and scaled only when the size changes or SetBackground has deleted
    // the bitmap.
    if (!m_Background.GetSafeHandle() || m_szBackground.cx != width || m_szBackground.cy != height) {
        m_Background.DeleteObject();
        m_Background.CreateCompatibleBitmap(dc, width, height);
        m_szBackground = SIZE{width, height};
        CMemoryDC cache(*dc, m_Background);
        cache.FillSolidRect(0, 0, width, height, m_clrBack);
        CNewBitmapX picture;
        bool loaded = false;
        if (!m_strFile.IsEmpty())
            loaded = picture.LoadImageFile(m_strFile, m_clrBack, 0, 0, 0, 0);
        else if (m_nBitmapId)
            loaded = picture.LoadBitmap(m_nBitmapId) != FALSE;
        const CSize size = loaded ? picture.GetSize() : CSize(0, 0);
        if (size.cx > 0 && size.cy > 0) {
            // The larger scale covers both directions. An 800 x 600 picture on 1000 x 600 gives
            // 1.25 and 1.0, so it is drawn 1000 x 750 starting at y = -150; the smaller scale
            // would leave a bare strip.
            const double sx = (double)width / size.cx;
            const double sy = (double)height / size.cy;
            const double s = sx > sy ? sx : sy;
            picture.DrawStretched(&cache, width - (int)(size.cx * s + 0.5), height - (int)(size.cy * s + 0.5),
                                  width, height);
        }
    }
    {
        // A bitmap can be selected into only one DC at a time, so the DC that filled it has to be
        // gone before this one is made.
        CMemoryDC cache(*dc, m_Background);
        dc->BitBlt(r.left, r.top, width, height, &cache, 0, 0, SRCCOPY);
    }
    // The frame goes onto the target, not into the kept bitmap, which therefore serves with and
    // without frame mode.
    if (m_nFrameMode) {
        FrameColor(dc, r, 0x969696);
    }
}

// Runs once after SetBackground has marked the text colour, as it replaces the mark. It settles
// the text colour and m_bDark from the lower left corner, then m_bLight and the average colour
// from points spread over the canvas.
void CHomeCtrl::MeasureBackground(CDC* dc, const RECT& r)
{
    int bright = 0, dark = 0;
    // These limits keep the samples inside a small client. With enough room there are 20 columns
    // and 15 rows, 300 samples in all.
    const int xEnd = r.left + 120 < r.right ? r.left + 120 : r.right;
    const int yStart = r.top > r.bottom - 80 ? r.top : r.bottom - 80;
    const int yEnd = r.top > r.bottom - 20 ? r.top : r.bottom - 20;
    for (int x = r.left + 20; x < xEnd; x += 5) {
        for (int y = yStart; y < yEnd; y += 4) {
            if (HomeLuminance(dc->GetPixel(x, y)) > 160)
                ++bright;
            else
                ++dark;
        }
    }
    // A tie gives white text, and so does a client too small for any sample.
    if (dark < bright) {
        m_clrText = 0x141414;
        m_bDark = 0;
    } else {
        m_clrText = 0xFFFFFF;
        m_bDark = 1;
    }
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    int sum = 0;
    unsigned red = 0, green = 0, blue = 0;
    // Sixteen points, in each direction at 1/10, 3/10, 5/10 and 7/10 of the size: 100, 300, 500
    // and 700 for a width of 1000. At least nine must be brighter than 210 for m_bLight.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const COLORREF c = dc->GetPixel(r.left + width / 10 + i * width / 5, r.top + height / 10 + j * height / 5);
            sum += HomeLuminance(c) > 210 ? 1 : -1;
            red += c & 0xFF;
            green += (c >> 8) & 0xFF;
            blue += (c >> 16) & 0xFF;
        }
    }
    m_bLight = sum > 0;
    // Shifting by 4 divides the sums of sixteen samples by 16. The average then stands in for the
    // background colour when the tile fill and strip B are chosen; a plain colour is left as
    // given.
    if (m_nBitmapId || !m_strFile.IsEmpty())
        m_clrBack = RGB(red >> 4, green >> 4, blue >> 4);
}

void CHomeCtrl::DrawClock(CDC* dc, const RECT& r)
{
    // The sizes are in tenths of a point: 48 points for the time and 24 for the date.
    if (!m_ClockFont.GetSafeHandle()) {
        const CString face = GetUIFontName();
        m_ClockFont.CreatePointFont(480, face, dc->m_hDC);
        m_DateFont.CreatePointFont(240, face, dc->m_hDC);
    }
    CXFont& big = m_ClockFont;
    CXFont& small = m_DateFont;
    CDCState state(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_clrText);
    RECT text = {r.left + m_nClockMarginX, r.top, r.right, r.bottom - m_nClockMarginY};
    CDate today;
    today.SetToday();
    {
        // The date goes first, at the bottom, and its font height then raises the lower edge for
        // the time: 560 less a height of 40 lets the time end at 520. The metrics must be read
        // while the date font is selected.
        CDCSelect select(dc->m_hDC, small.GetSafeHandle());
        dc->DrawText(today.FormatLong(), &text, kClockTextFlags);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(dc->m_hDC, &tm);
        text.bottom -= tm.tmHeight;
    }
    CTimeOfDay now;
    now.SetNow();
    CDCSelect select(dc->m_hDC, big.GetSafeHandle());
    dc->DrawText(now.Format(), &text, kClockTextFlags);
}

void CHomeCtrl::DrawOptionsButton(CDC* dc, const RECT& r)
{
    const int left = r.right - m_nClockMarginX - HOME_SYMBOL_SIZE;
    const int top = r.bottom - m_nClockMarginY - HOME_SYMBOL_SIZE;
    if (!m_bOptionsImage) {
        // Read from what is already painted, so the background has to be there and the tiles must
        // not be. The image is tinted to this colour, which then becomes transparent.
        const COLORREF c = dc->GetPixel(left + HOME_SYMBOL_SIZE / 2, top + HOME_SYMBOL_SIZE / 2);
        const COLORREF second = HomeLuminance(c) > 149 ? ShiftColor(c, -50) : 0xFFFFFF;
        m_OptionsImage.DeleteObject();
        if (m_OptionsImage.LoadBitmap(IDB_HOME_OPTIONS)) {
            m_OptionsImage.Colorize(c, second);
            m_OptionsImage.MakeTransparent(c);
        }
        // Set even when the bitmap does not load, so a failure is not repeated at every paint;
        // SetBackground allows a new try.
        m_bOptionsImage = true;
    }
    if (m_OptionsImage.GetSafeHandle())
        m_OptionsImage.Draw(dc, kKitMaskColor, left, top);
    // OnLButtonDown tests clicks against this rectangle. It is empty until the button is first
    // painted, and no point lies in an empty rectangle.
    m_rcOptions = RECT{left, top, r.right - m_nClockMarginX, r.bottom - m_nClockMarginY};
}

// Makes only what is missing, so it can run at every DrawTiles; a strip that could not be created
// is tried again next time.
bool CHomeCtrl::BuildSymbolStrips()
{
    if (!m_StripA.GetSafeHandle()) {
        CNewBitmapX a, pictures;
        if (a.LoadBitmap(IDB_GROUP_SYMBOLS_48) && BuildStrip(m_StripA, a) && pictures.LoadBitmap(IDB_HOME_PICTURES))
            m_nPicturesA = AddPictures(m_StripA, pictures);
    }
    if (!m_StripB.GetSafeHandle()) {
        // The old start index belonged to the strip that SetBackground deleted.
        m_nPicturesB = -1;
        CNewBitmapX b, pictures;
        if (b.LoadBitmap(IDB_HOME_SYMBOLS_WHITE)) {
            // Strip B is tinted with the background colour, so it must not be built before
            // MeasureBackground has settled m_clrBack for a picture.
            b.Colorize(m_clrBack, 0xFFFFFF);
            b.MakeTransparent(m_clrBack);
            if (BuildStrip(m_StripB, b) && pictures.LoadBitmap(IDB_HOME_PICTURES_WHITE)) {
                pictures.Colorize(m_clrBack, 0xFFFFFF);
                pictures.MakeTransparent(m_clrBack);
                m_nPicturesB = AddPictures(m_StripB, pictures);
            }
        }
    }
    if (!m_Badges.GetSafeHandle()) {
        CNewBitmapX badges;
        if (badges.LoadBitmap(IDB_GROUP_SYMBOLS_16) && badges.GetSize().cy == HOME_BADGE_SIZE &&
            m_Badges.Create(HOME_BADGE_SIZE, HOME_BADGE_SIZE, ILC_COLOR24 | ILC_MASK,
                            badges.GetSize().cx / HOME_BADGE_SIZE, 1))
            m_Badges.Add(&badges, kKitMaskColor);
    }
    return m_StripA.GetSafeHandle() && m_StripB.GetSafeHandle();
}

bool CHomeCtrl::DrawBadgedPicture(CDC* dc, CImageList& strip, int picture, int badge, int x, int y)
{
    // All checks come before any drawing, so after false the caller can draw the plain picture in
    // the same place.
    if (!strip.GetSafeHandle() || !m_Badges.GetSafeHandle() || badge < 0 || badge >= m_Badges.GetImageCount())
        return false;
    const RECT b = HomeBadgeRect(x, y);
    const POINT centre = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    {
        // The people, less a disc around the badge (clip regions are in
        // device units).
        CDCState state(dc->m_hDC);
        const int r = HOME_BADGE_CUT_RADIUS;
        // The extra 1 makes the box 2r + 1 wide and centres it on a pixel: centre 40 and radius 10
        // would give 30 to 51.
        POINT cut[2] = {{centre.x - r, centre.y - r}, {centre.x + r + 1, centre.y + r + 1}};
        ::LPtoDP(dc->m_hDC, cut, 2);
        // RGN_DIFF takes the disc out of the clip already set, so a drag step still stays within
        // its rectangles.
        CRgn region;
        if (region.CreateEllipticRgn(cut[0].x, cut[0].y, cut[1].x, cut[1].y))
            ::ExtSelectClipRgn(dc->m_hDC, region, RGN_DIFF);
        strip.Draw(dc, picture, POINT{x, y}, ILD_TRANSPARENT);
    }
    {
        // The first scope has ended and lifted the cut, without which the disc could not be drawn
        // there.
        CDCState state(dc->m_hDC);
        const int r = HOME_BADGE_DISC_RADIUS;
        dc->SelectStockObject(WHITE_BRUSH);
        dc->SelectStockObject(NULL_PEN);
        // A null pen leaves the right and bottom edge out: one more.
        dc->Ellipse(centre.x - r, centre.y - r, centre.x + r + 2, centre.y + r + 2);
    }
    m_Badges.Draw(dc, badge, POINT{b.left, b.top}, ILD_TRANSPARENT);
    return true;
}

COLORREF CHomeCtrl::TileFill() const
{
    // White tiles would not show on pure white. A COLORREF holds blue in its high byte, so
    // 0xB4643C is red 60, green 100, blue 180.
    return m_clrBack == 0xFFFFFF ? 0xB4643C : 0xFFFFFF;
}

void CHomeCtrl::DrawTiles(CDC* dc, const std::vector<RECT>* only)
{
    BuildSymbolStrips();
    if (!m_TileFont.GetSafeHandle())
        m_TileFont.CreatePointFont(90, GetUIFontName(), dc->m_hDC);
    // One face for every tile: the fill and its border, blended per tile;
    // made again only when the fill changes.
    const COLORREF fill = TileFill();
    if (!m_TileFace.GetSafeHdc() || m_clrTileFace != fill) {
        m_TileFace.Close();
        // Without the face no tile is drawn in this paint.
        if (!m_TileFace.Create(dc, kTileWidth, kTileHeight))
            return;
        m_TileFace.FillSolidRect(0, 0, kTileWidth, kTileHeight, fill);
        FrameColor(&m_TileFace, RECT{0, 0, kTileWidth, kTileHeight}, ShiftColor(fill, -20));
        m_clrTileFace = fill;
    }
    CDC& face = m_TileFace;
    // Tiles are drawn in index order, the dragged one included, so a later tile covers an earlier
    // one where they overlap.
    for (int i = 0; i < m_Tiles.GetSize(); ++i) {
        CTileItem& tile = m_Tiles[i];
        const bool selected = i == m_nSelection;
        RECT r;
        if (m_bDragging && selected && m_ptLastMouse.x >= -1) {
            const int left = m_ptLastMouse.x - m_ptDragOffset.x;
            const int top = m_ptLastMouse.y - m_ptDragOffset.y;
            r = RECT{left, top, left + kTileWidth, top + kTileHeight};
        } else if (tile.column >= 0 && tile.row >= 0) {
            r = HomeCellRect(m_Grid, tile.column, tile.row);
        } else {
            // A tile without a cell stays invisible until it is given one.
            continue;
        }
        // This only saves work, since the clip region would hold back the tile's pixels anyway.
        if (only && !Touches(r, *only))
            continue;
        DrawTile(dc, tile, r, selected, &face, m_TileFont);
    }
}

// A contact photo shrunk into 48 x 48 on the fill colour, made once per
// name and fill.
CBitmap* CHomeCtrl::GetPhoto(const CString& name, COLORREF fill)
{
    // The fill colour is part of each finished bitmap, so another fill makes all of them outdated.
    if (fill != m_clrPhotoFill) {
        m_Photos.clear();
        m_clrPhotoFill = fill;
    }
    // Windows file names ignore case, so spellings that differ only in case share one entry.
    CString key = name;
    key.MakeLower();
    auto found = m_Photos.find(key);
    // A null entry counts as found too: a photo that failed is not loaded again until the cache is
    // cleared.
    if (found != m_Photos.end())
        return found->second.get();
    std::unique_ptr<CBitmap> made;
    CNewImage image;
    if (IsPlainFileName(name) && SUCCEEDED(image.Load(GetPicturePath(name)))) {
        made.reset(new CBitmap);
        // The screen's DC gives a colour bitmap; one made compatible with a fresh memory DC would
        // be monochrome.
        CDC* screen = CDC::FromHandle(::GetDC(nullptr));
        made->CreateCompatibleBitmap(screen, HOME_SYMBOL_SIZE, HOME_SYMBOL_SIZE);
        CSize drawn;
        {
            CMemoryDC dc(*screen, *made);
            dc.FillSolidRect(0, 0, HOME_SYMBOL_SIZE, HOME_SYMBOL_SIZE, fill);
            image.DrawFitted(drawn, &dc, fill, 0, 0, 0, 0, 0, HOME_SYMBOL_SIZE, HOME_SYMBOL_SIZE);
        }
        // Deleted once no DC holds it.
        if (drawn.cx == 0 || drawn.cy == 0)
            made.reset();
        ::ReleaseDC(nullptr, screen->m_hDC);
    }
    // Taken before the move empties made. The map owns the bitmap, so the pointer is good only
    // until m_Photos is cleared.
    CBitmap* result = made.get();
    m_Photos[key] = std::move(made);
    return result;
}

void CHomeCtrl::DrawTile(CDC* dc, CTileItem& tile, const RECT& r, bool selected, CDC* face, HFONT font)
{
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Read before the face is blended over this pixel, which lies in the caption's area. The
    // result stays in the tile, so later paints do not measure again.
    if (tile.textColor == kMeasureTextColor)
        tile.textColor = HomeTextColorOver(dc->GetPixel((r.left + r.right) / 2, r.bottom - 10));
    const COLORREF fill = TileFill();
    {
        // One alpha for the whole face, out of 255: a white fill over black gives 100 for the
        // selected tile and 30 for the others, so the background shows through.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, (BYTE)(selected ? 100 : 30), 0};
        ::AlphaBlend(dc->m_hDC, r.left, r.top, width, height, face->m_hDC, 0, 0, width, height, blend);
    }
    const int x = r.left + (width - HOME_SYMBOL_SIZE) / 2;
    const int y = r.top + 5;
    int symbol = tile.symbol;
    if (tile.isContact && !tile.pictureFile.IsEmpty()) {
        if (CBitmap* photo = GetPhoto(tile.pictureFile, fill)) {
            if (!m_PhotoDC.GetSafeHdc())
                m_PhotoDC.CreateCompatibleDC(dc);
            CDCSelect select(&m_PhotoDC, photo);
            dc->BitBlt(x, y, HOME_SYMBOL_SIZE, HOME_SYMBOL_SIZE, &m_PhotoDC, 0, 0, SRCCOPY);
            // Neither -1, which would pick a default symbol below, nor an index that can be drawn.
            symbol = -2;
        }
    }
    // Only -1 asks for this default, so a symbol chosen for the contact is kept.
    if (tile.isContact && symbol == -1)
        symbol = tile.groupOrSalutation == 0 ? 0 : (tile.groupOrSalutation == 1 || tile.groupOrSalutation == 5) ? 1
                                                                                                                : 6;
    // Strip and start index must come from the same pair, as each index counts within its own
    // strip. With pictures starting at 12, picture 2 is image 14.
    CImageList& strip = m_bLight ? m_StripA : m_StripB;
    const int pictures = m_bLight ? m_nPicturesA : m_nPicturesB;
    const int picture = HomeTilePicture(tile);
    if (picture >= 0 && pictures >= 0)
        symbol = pictures + picture;
    const bool badged = picture == HOME_PICTURE_GROUP && pictures >= 0 &&
                        DrawBadgedPicture(dc, strip, symbol, HomeTileBadge(tile), x, y);
    // Also the fallback when the badge could not be drawn: the same picture appears without it.
    if (!badged && symbol >= 0 && strip.GetSafeHandle())
        strip.Draw(dc, symbol, POINT{x, y}, ILD_TRANSPARENT);
    // The symbol reaches from 5 to 53 below the tile's top, and 5 more pixels keep the caption
    // clear of it.
    RECT caption = {r.left + 8, r.top + 53 + 5, r.right - 8, r.bottom - 5};
    CDCSelect select(dc->m_hDC, font);
    CDCState state(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(tile.textColor);
    dc->DrawText(tile.text, &caption, kCaptionFlags);
}

void CHomeCtrl::DrawDropFrame(CDC* dc)
{
    RECT r = HomeCellRect(m_Grid, m_nDropColumn, m_nDropRow);
    ::InflateRect(&r, 1, 1);
    FrameColor(dc, r, m_bDark ? 0xC8C8C8 : 0x646464);
}

void CHomeCtrl::PostNotify(UINT kind, int index)
{
    // Posted, not sent, so the mouse handler finishes before the parent reacts. The index refers
    // to m_Tiles at the time of posting; without a window nothing is posted.
    if (CWnd* parent = m_hWnd ? GetParent() : nullptr)
        parent->PostMessage(WM_HOME_NOTIFY, kind, (LPARAM)index);
}

void CHomeCtrl::OnLButtonDown(UINT, CPoint point)
{
    if (!m_bGridValid)
        ComputeGrid();
    const int hit = HomeHitTest(m_Tiles, m_Grid, point);
    // A click beside all tiles clears the selection.
    if (hit != m_nSelection) {
        m_nSelection = hit;
        Redraw();
    }
    if (hit >= 0) {
        if (!m_bCaptured) {
            if (m_hWnd)
                SetCapture();
            // The flag is set without a window too, so a drag can be run without real mouse
            // capture. The drag itself begins only with the next mouse move.
            m_bCaptured = TRUE;
            const RECT cell = HomeCellRect(m_Grid, m_Tiles[hit].column, m_Tiles[hit].row);
            m_ptDragOffset = POINT{point.x - cell.left, point.y - cell.top};
            m_ptLastMouse = point;
        }
    } else if (::PtInRect(&m_rcOptions, point)) {
        // Reached only when no tile was hit, so a tile lying over the button wins.
        PostNotify(HOME_NOTIFY_OPTIONS, 0);
    }
    if (m_hWnd && ::GetFocus() != m_hWnd)
        SetFocus();
}

void CHomeCtrl::OnMouseMove(UINT, CPoint point)
{
    if (!m_bCaptured || m_nSelection < 0)
        return;
    bool repaint = false;
    if (!m_bDragging) {
        m_bDragging = TRUE;
        repaint = true;
    }
    int column = -1, row = -1;
    HomeCellFromPoint(m_Grid, point, column, row);
    if (column >= 0 && (column != m_nDropColumn || row != m_nDropRow)) {
        const int there = m_Tiles.FindAt(column, row);
        // An occupied cell is no target, and the frame then stays on the last free one. The
        // dragged tile's own cell counts as free.
        if (there < 0 || there == m_nSelection) {
            m_nDropColumn = column;
            m_nDropRow = row;
            repaint = true;
        }
    }
    // Windows can send mouse moves without movement, and those cause no repaint.
    if (point.x != m_ptLastMouse.x || point.y != m_ptLastMouse.y)
        repaint = true;
    m_ptLastMouse = point;
    if (repaint)
        Redraw();
}

void CHomeCtrl::OnLButtonUp(UINT, CPoint)
{
    if (m_bCaptured) {
        m_bCaptured = FALSE;
        if (m_hWnd && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
    }
    // A click without any move ends here and leaves the tile in its cell.
    if (!m_bDragging)
        return;
    // Cleared before Redraw, which would otherwise invalidate only the drag's rectangles instead
    // of the whole client.
    m_bDragging = FALSE;
    if (m_nSelection >= 0 && m_nDropColumn >= 0) {
        CTileItem& tile = m_Tiles[m_nSelection];
        if (tile.column != m_nDropColumn || tile.row != m_nDropRow) {
            tile.column = m_nDropColumn;
            tile.row = m_nDropRow;
            // The new cell may lie over another part of the background, so the caption colour is
            // measured afresh at the next paint.
            tile.textColor = kMeasureTextColor;
            PostNotify(HOME_NOTIFY_MOVED, m_nSelection);
        }
    }
    Redraw();
}

void CHomeCtrl::OnLButtonDblClk(UINT, CPoint point)
{
    // No capture is taken here, so moving the mouse with the button still held after a
    // double-click starts no drag.
    const int hit = HomeHitTest(m_Tiles, m_Grid, point);
    if (hit != m_nSelection) {
        m_nSelection = hit;
        Redraw();
    }
    if (hit >= 0)
        PostNotify(HOME_NOTIFY_DOUBLE_CLICK, hit);
}

void CHomeCtrl::OnRButtonDown(UINT, CPoint point)
{
    const int hit = HomeHitTest(m_Tiles, m_Grid, point);
    if (hit != m_nSelection) {
        m_nSelection = hit;
        Redraw();
        // Paints at once, so the new selection is visible before the menu opens.
        UpdateWindow();
    }
    if (!m_nMenuId)
        return;
    CMetroMenu menu;
    if (!menu.LoadMenu(m_nMenuId))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The menu's commands go to the top-level window, not to the direct parent.
    CWnd* target = CWnd::FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
    POINT screen = point;
    ClientToScreen(&screen);
    menu.m_nIconWidth = 16;
    menu.m_nIconHeight = 16;
    menu.MakeOwnerDraw(popup, 1);
    // Copy, paste and the tile commands are enabled as their update handlers say.
    if (target)
        menu.UpdateCommandUI(target);
    // TrackPopupMenu returns only after the menu has closed, so the local menu outlives its use.
    // The earlier pointer is put back before that menu is destroyed.
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &menu;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, target);
    ActiveOwnerDrawMenu = previous;
}

void CHomeCtrl::OnSize(UINT, int, int)
{
    Default();
    // The grid is computed again when next needed. The buffer and the background need no mark, as
    // they compare their own size when painting.
    m_bGridValid = false;
    Redraw();
}
