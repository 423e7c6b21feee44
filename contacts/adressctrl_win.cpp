/*
 * Paints a gallery of cards and turns mouse, wheel, scroll bar and key input into a new selection
 * or a new first column. The layout state comes from CCardGallery; changes only mark it stale, and
 * EnsureLayout or PaintCards brings it up to date before positions are used. A changed selection
 * goes through OnViewChanged, which sets the scroll bar, asks for a repaint and updates the window
 * text. Drawing runs from DrawItem through PaintCards and DrawCard to the heading, picture and
 * lines of a card, with scaled photos taken from CCardPhotoCache.
 */
#include "contacts/adressctrl.h"

#include <commctrl.h>

#include <algorithm>

#include "base/dpi.h"
#include "contacts/photofolder.h"
#include "fw/image.h"
#include "fw/menu.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"

namespace {

const UINT kSymbolBitmap = 139;
// ImageList_AddMasked makes the strip's pixels of this colour transparent.
const COLORREF kSymbolMask = 0x800080;
// Measured but not drawn: its width in the text font decides where the value after a tab starts.
const char kTabColumnText[] = "Tel.B\xFCro:  ";

int Pad()
{
    return ScaleSizeForDpi(10, 10).cx;
}

// A directory counts as missing. The result is 0 then, so callers must look at exists and not at
// the time alone.
ULONGLONG FileTimeOf(const CString& path, bool& exists)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    exists = ::GetFileAttributesExA(path, GetFileExInfoStandard, &data) != 0 &&
             !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
    if (!exists)
        return 0;
    return ((ULONGLONG)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The picture scaled once, with halftoning, into a bitmap of its box size.
CBitmap ScalePhoto(const CImage& image, int boxWidth, int boxHeight, SIZE& size)
{
    CBitmap bitmap;
    const int iw = image.GetWidth();
    const int ih = image.GetHeight();
    if (iw <= 0 || ih <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return bitmap;
    // The larger ratio wins, so that both sides fit: 400 x 200 in a box of 100 x 100 gives max(2,
    // 4) = 4 and a size of 100 x 50. A ratio below 1 enlarges a small picture, and the floor of 1
    // below keeps a very narrow one from losing a side.
    const double scale = std::max((double)ih / boxHeight, (double)iw / boxWidth);
    size.cx = std::max(1, (int)(iw / scale));
    size.cy = std::max(1, (int)(ih / scale));
    HDC screen = ::GetDC(nullptr);
    bitmap.Attach(::CreateCompatibleBitmap(screen, size.cx, size.cy));
    CMemoryDC dc(screen, bitmap);
    ::ReleaseDC(nullptr, screen);
    if (!dc.IsSelected())
        return bitmap;
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    // GDI asks for the brush origin to be set again after HALFTONE is chosen, so both settings
    // have to come before this call.
    image.StretchBlt(dc, 0, 0, size.cx, size.cy, SRCCOPY);
    return bitmap;
}

// The photo at (x, y), half blended when selected, in a frame 2 pixels out.
void DrawPhoto(HDC dc, HBITMAP photo, int x, int y, SIZE size, bool selected, COLORREF frame)
{
    {
        CMemoryDC src(dc, photo);
        if (selected) {
            // A constant alpha of 128 out of 255 lets about half of the selection colour show
            // through; the last 0 means that no alpha is read from the pixels.
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 128, 0};
            ::AlphaBlend(dc, x, y, size.cx, size.cy, src, 0, 0, size.cx, size.cy, blend);
        } else {
            ::BitBlt(dc, x, y, size.cx, size.cy, src, 0, 0, SRCCOPY);
        }
    }
    // The pen is declared before framePen, so it is destroyed after it and outlives its selection.
    CPen pen(PS_SOLID, 1, frame);
    CDCSelect framePen(dc, pen);
    // Rectangle also fills its inside with the current brush; the hollow one keeps the photo
    // visible.
    CDCSelect hollow(dc, ::GetStockObject(HOLLOW_BRUSH));
    ::Rectangle(dc, x - 2, y - 2, x + size.cx + 2, y + size.cy + 2);
}

}  // namespace

// ---- CCardPhotoCache ----

CCardPhotoCache::~CCardPhotoCache()
{
    Clear();
}

void CCardPhotoCache::Clear()
{
    // Both containers hold the same keys and must be emptied together.
    m_entries.clear();
    m_order.clear();
}

// A hit needs the same file time and the same box size, otherwise the entry is dropped and the
// photo loaded again. The bitmap stays the cache's own: the handle is good until its entry is
// replaced, pushed out or cleared, so callers draw with it at once and do not delete it.
HBITMAP CCardPhotoCache::Get(const CString& path, int width, int height, SIZE& size)
{
    bool exists = false;
    const ULONGLONG fileTime = FileTimeOf(path, exists);
    // Windows file names ignore case, so two spellings of one path share an entry.
    CString lower = path;
    lower.MakeLower();
    const std::string key(lower);
    auto found = m_entries.find(key);
    if (found != m_entries.end()) {
        Entry& e = found->second;
        m_order.remove(key);
        m_order.push_front(key);
        if (exists && e.fileTime == fileTime && e.boxWidth == width && e.boxHeight == height) {
            size = e.size;
            return e.bitmap;
        }
        m_entries.erase(found);
        m_order.remove(key);
    }
    // A missing file gets no entry, and an older entry for it has been removed above.
    if (!exists)
        return nullptr;
    // A file that cannot be decoded is remembered as such until it changes.
    Entry& entry = m_entries[key];
    entry.fileTime = fileTime;
    entry.boxWidth = width;
    entry.boxHeight = height;
    CImage image;
    if (SUCCEEDED(image.Load(path)))
        entry.bitmap = ScalePhoto(image, width, height, entry.size);
    m_order.push_front(key);
    // The newest entry is at the front: the oldest go, never it.
    while (m_order.size() > kMaxEntries) {
        // The map entry goes first, because its key is read from the list element that pop_back
        // destroys.
        m_entries.erase(m_order.back());
        m_order.pop_back();
    }
    // The reference still holds: erasing other elements of an unordered_map does not move this
    // one.
    size = entry.size;
    return entry.bitmap;
}

// ---- CAdressCtrl ----

BEGIN_MESSAGE_MAP(CAdressCtrl, CButton)
    // BOOL OnEraseBkgnd(CDC*)
    ON_WM_ERASEBKGND()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
    // void OnLButtonDown(UINT, CPoint)
    ON_WM_LBUTTONDOWN()
    // void OnRButtonDown(UINT, CPoint)
    ON_WM_RBUTTONDOWN()
    // void OnHScroll(UINT, UINT, CScrollBar*)
    ON_WM_HSCROLL()
    // BOOL OnMouseWheel(UINT, short, CPoint)
    ON_WM_MOUSEWHEEL()
    // void OnDestroy()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAdressCtrl::CAdressCtrl() : m_crHeading(GetThemeColor(THEME_ACCENT))
{
    m_nLineHeight = MeasureLineHeight();
}

CAdressCtrl::~CAdressCtrl()
{
    if (m_hSymbols)
        ImageList_Destroy(m_hSymbols);
}

int CAdressCtrl::MeasureLineHeight() const
{
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 90 + (m_bBiggerFont ? 10 : 0), "");
    const int fromFont = tm.tmHeight + tm.tmInternalLeading - tm.tmExternalLeading;
    // The scaled 18 pixels are a floor. Where they stay 18, a font with 16 + 4 - 0 = 20 raises the
    // line to 20.
    return std::max((int)ScaleSizeForDpi(18, 18).cy, fromFont);
}

void CAdressCtrl::SetCardFont(int size, int bigger)
{
    m_nFontSize = size;
    m_bBiggerFont = bigger;
    m_nLineHeight = MeasureLineHeight();
    // No DC is at hand here; 0 makes EnsureFonts build the fonts again at the next paint.
    m_nFontsFor = 0;
    m_bNeedSort = m_bNeedMetrics = m_bNeedLayout = 1;
}

// The strip is read when the first card that shows a symbol is drawn: a
// gallery without symbols never needs it.
void CAdressCtrl::LoadSymbolImages()
{
    if (m_hSymbols) {
        ImageList_Destroy(m_hSymbols);
        m_hSymbols = nullptr;
    }
    // With a count of 0 no symbol index passes the range checks until the strip is loaded again.
    m_nSymbolCount = 0;
    m_bSymbolsPending = true;
}

void CAdressCtrl::EnsureSymbolImages()
{
    if (!m_bSymbolsPending)
        return;
    // Cleared before loading, so that a failed load is not tried again at every paint;
    // LoadSymbolImages sets it anew.
    m_bSymbolsPending = false;
    CBitmap strip;
    if (!strip.Attach(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kSymbolBitmap), IMAGE_BITMAP, 0, 0,
                                   LR_CREATEDIBSECTION)))
        return;
    BITMAP info = {};
    strip.GetBitmap(&info);
    if (info.bmHeight != CARD_SYMBOL_SIZE && info.bmHeight > 0) {
        // Scaled to 48 pixels high, keeping the aspect ratio.
        const int width = info.bmWidth * CARD_SYMBOL_SIZE / info.bmHeight;
        if (strip.Attach(::CopyImage(strip, IMAGE_BITMAP, width, CARD_SYMBOL_SIZE, LR_CREATEDIBSECTION)))
            info.bmWidth = width;
    }
    // The symbols are square and stand side by side, so the width gives their count: a strip of
    // 320 x 32 is scaled to 480 x 48 and holds 10. If scaling failed, the width is still the
    // unscaled one.
    m_nSymbolCount = info.bmWidth / CARD_SYMBOL_SIZE;
    m_hSymbols = ImageList_Create(CARD_SYMBOL_SIZE, CARD_SYMBOL_SIZE, ILC_COLOR24 | ILC_MASK, m_nSymbolCount, 1);
    if (m_hSymbols)
        ImageList_AddMasked(m_hSymbols, strip, kSymbolMask);
}

void CAdressCtrl::OnViewChanged()
{
    // The scroll bar comes first, since setting it may lower m_nFirstColumn, from which the cards
    // are painted.
    UpdateScrollBar();
    Repaint();
    // The window text names the selected card, for tools that read it.
    const CAdressCard* card = GetCard(m_nSelected);
    const CString name = card && card->m_Lines.GetSize() > 0 ? card->m_Lines[0] : CString();
    // The text is set only when the name differs from the last one set; without a selected card
    // the name is empty and clears it.
    if (m_hWnd && name != m_strShownName) {
        m_strShownName = name;
        ::SetWindowTextA(m_hWnd, name);
    }
}

void CAdressCtrl::Repaint()
{
    // No erasing is asked for: PaintCards fills the whole client area itself.
    if (m_hWnd)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CAdressCtrl::UpdateScrollBar()
{
    if (!m_hWnd)
        return;
    // The range is that of the layout at the current size. When the bar
    // shows or goes, the client size changes: WM_SIZE lays out again and
    // sets the range of that layout before this returns.
    EnsureLayout();
    const int largest = GetMaxScroll();
    // Fewer columns may remain after a resize: first column 5 with a largest of 3 becomes 3.
    m_nFirstColumn = std::min(m_nFirstColumn, largest);
    // An unchanged bar is not drawn again: under a theme each drawing of it
    // costs more than the cards it scrolls.
    SCROLLINFO info = {sizeof(info), SIF_RANGE | SIF_POS};
    // Visibility is compared as well as range and position, because a bar may have to appear or
    // go. A range of 0 to 0 hides it.
    const bool shown = (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_HSCROLL) != 0;
    if (::GetScrollInfo(m_hWnd, SB_HORZ, &info) && info.nMin == 0 && info.nMax == largest &&
        info.nPos == m_nFirstColumn && shown == (largest > 0))
        return;
    info.nMin = 0;
    info.nMax = largest;
    info.nPos = m_nFirstColumn;
    // Before the first paint the bar is drawn with the window, once. When
    // the bar shows or goes, SetScrollInfo itself recomputes the frame.
    ::SetScrollInfo(m_hWnd, SB_HORZ, &info, m_bPainted);
}

// Without relayout only the scroll bar, the window text and the picture are renewed. Before the
// window exists the marks alone are set, and the layout waits for a client size.
void CAdressCtrl::ApplySettings(BOOL relayout)
{
    if (relayout) {
        m_bNeedSort = m_bNeedMetrics = m_bNeedLayout = 1;
        if (m_hWnd) {
            RECT client;
            ::GetClientRect(m_hWnd, &client);
            UpdateMetrics(client.right, client.bottom);
            LayoutColumns();
        }
    }
    if (m_hWnd)
        OnViewChanged();
}

void CAdressCtrl::EnsureFonts(HDC dc)
{
    // Sizes are tenths of a point: 90 with the bigger font becomes 100, and the heading font then
    // 120.
    const int size = m_nFontSize + (m_bBiggerFont ? 10 : 0);
    if (m_nFontsFor == size && m_TextFont.GetSafeHandle())
        return;
    m_TextFont.CreatePointFont(size, GetUIFontName(), dc);
    m_HeadingFont.CreateBoldPointFont(size + 20, GetUIFontName(), dc);
    m_nFontsFor = size;
    // The tab width belongs to this text font, so it is measured each time the fonts are built and
    // before a line uses it.
    CDCSelect font(dc, m_TextFont);
    SIZE extent = {0, 0};
    ::GetTextExtentPoint32A(dc, kTabColumnText, (int)strlen(kTabColumnText), &extent);
    m_nTabWidth = extent.cx;
}

void CAdressCtrl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // The cards do not show the focus: a focus change alone (which the
    // button draws at once, even before the window is shown) draws nothing.
    if (dis->itemAction == ODA_FOCUS)
        return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    // CreateCompatibleBitmap returns a monochrome 1 x 1 bitmap for a zero size, hence at least 1.
    const int width = std::max(1, (int)client.right);
    const int height = std::max(1, (int)client.bottom);
    HDC target = dis->hDC;
    // The first paint draws straight into the window: a back buffer of the
    // window's size is fresh memory, and filling it costs more than the
    // whole paint. Later paints (scrolling, selection) go through it.
    const bool direct = !m_bPainted;
    // From now on UpdateScrollBar also has the bar redrawn when it changes.
    m_bPainted = true;
    if (!direct && (!m_Buffer.GetSafeHandle() || m_BufferSize.cx != width || m_BufferSize.cy != height)) {
        m_Buffer.DeleteObject();
        // Made from the window's DC: a fresh memory DC holds a monochrome bitmap and would give a
        // monochrome buffer.
        m_Buffer.Attach(::CreateCompatibleBitmap(target, width, height));
        m_BufferSize.cx = width;
        m_BufferSize.cy = height;
    }
    // If no buffer could be made, the cards are painted straight into the window instead of being
    // left out.
    if (direct || !m_Buffer.GetSafeHandle()) {
        PaintCards(target, client);
        return;
    }
    CMemoryDC buffer(target, m_Buffer);
    PaintCards(buffer, client);
    ::BitBlt(target, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
}

void CAdressCtrl::PaintCards(HDC dc, const RECT& client)
{
    ::FillRect(dc, &client, CBrush(m_crBack));
    // Layout and fonts must be current before the card area, the column width and the tab width
    // are used below.
    PrepareLayout(client.right, client.bottom);
    EnsureFonts(dc);
    const RECT area = GetCardArea(client.right, client.bottom);
    const int visible = std::max(1, m_nVisibleColumns);
    {
        CPen separator(PS_SOLID, 1, m_crSeparator);
        CDCSelect pen(dc, separator);
        // Lines stand between columns, one fewer than the columns: 3 visible columns get lines at
        // 1 and 2 column widths.
        for (int k = 1; k < visible; ++k) {
            const int x = area.left + k * m_nColumnWidth;
            ::MoveToEx(dc, x, area.top, nullptr);
            ::LineTo(dc, x, area.bottom);
        }
    }

    int begin = 0;
    int end = 0;
    // The last column is included, the end index is not: first column 2 with 3 visible asks for
    // columns 2 to 4, and the loop below stops before end.
    GetCardsInColumns(m_nFirstColumn, m_nFirstColumn + visible - 1, begin, end);
    if (DrawsSymbols(begin, end))
        EnsureSymbolImages();
    // The cards select their fonts and colours without putting them back:
    // the DC's state is restored once, after the last card.
    CDCState state(dc);
    for (int i = begin; i < end; ++i)
        DrawCard(dc, *m_Cards[(size_t)i], i == m_nSelected, area);
}

void CAdressCtrl::DrawCard(HDC dc, const CAdressCard& card, bool selected, const RECT& area)
{
    // A card without lines has no heading to draw, and a negative column means it has no place in
    // the layout.
    if (card.m_Lines.GetSize() == 0 || card.m_nColumn < 0)
        return;
    const int L = area.left;
    const int T = area.top;
    const int W = m_nColumnWidth;
    const int H = m_nLineHeight;
    // Columns count from the first visible one, so scrolling changes the position on screen and
    // not the card's own column.
    const int c = card.m_nColumn - m_nFirstColumn;
    const int r = card.m_nRow;
    const int h = card.m_nHeight;
    const int pad = Pad();

    if (selected) {
        // The selection reaches into the gaps around the card. With L = T = 0, W = 200, H = 18,
        // pad = 10, c = 1, r = 2 and h = 5 it is 205, 30 to 395, 132, while the card itself starts
        // from 210, 36 to 390, 126.
        RECT sel = {L + c * W + pad / 2, T + r * H - H / 3, L + (c + 1) * W - pad / 2, T + (r + h) * H + H / 3};
        ::FillRect(dc, &sel, CBrush(m_crSelection));
    }
    RECT cardRect = {L + c * W + pad, T + r * H, L + (c + 1) * W - pad, T + (r + h) * H};
    cardRect.top += ScaleSizeForDpi(pad / 4, pad / 4).cy;
    ::SetBkMode(dc, TRANSPARENT);
    DrawCardHeading(dc, card, selected, cardRect);
    // The picture is drawn before the lines, because its corner tells them how far right they may
    // run.
    const POINT photoCorner = DrawCardPicture(dc, card, selected, cardRect);
    DrawCardLines(dc, card, selected, cardRect, photoCorner);
}

void CAdressCtrl::DrawCardHeading(HDC dc, const CAdressCard& card, bool selected, const RECT& cardRect)
{
    const int pad = Pad();
    SelectUnderState(dc, m_HeadingFont.GetSafeHandle());
    RECT headingRect = {cardRect.left + pad / 2, cardRect.top - pad / 5, cardRect.right - pad / 2,
                        cardRect.top + m_nLineHeight + pad / 4};
    // A heading colour of 1 is a mark for the control's own colour, so it cannot serve as a real
    // colour.
    DrawCardLine(dc, card.m_Lines[0], headingRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
                 selected, card.m_crHeading == 1 ? m_crHeading : card.m_crHeading);
}

POINT CAdressCtrl::DrawCardPicture(HDC dc, const CAdressCard& card, bool selected, const RECT& cardRect)
{
    const int pad = Pad();
    const int H = m_nLineHeight;
    // Without a photo the corner lies at the card's top, above every text line, so DrawCardLines
    // keeps the full width.
    POINT corner = {cardRect.right, cardRect.top};
    if (!m_bShowPhotos || card.m_strPhoto.IsEmpty()) {
        if (card.m_nSymbol >= 0 && card.m_nSymbol < m_nSymbolCount && m_hSymbols)
            ImageList_Draw(m_hSymbols, card.m_nSymbol, dc, cardRect.right - pad / 2 - CARD_SYMBOL_SIZE,
                           cardRect.top + H + pad / 2, selected ? ILD_SELECTED : ILD_NORMAL);
        return corner;
    }
    // A photo that cannot be shown leaves the place empty.
    const int boxRight = cardRect.right - pad / 2;
    // The box takes the right quarter of the width: edges 210 and 385 give 385 - 175 / 4 = 342 as
    // its left side.
    const int boxLeft = boxRight - (boxRight - cardRect.left) / 4;
    const int boxTop = cardRect.top + pad / 2;
    // Four lines high at most, and never below the card's bottom; on a very low card the box comes
    // out empty and the photo is not loaded.
    const int boxBottom = std::min((int)cardRect.top + 4 * H, (int)cardRect.bottom - pad / 2);
    SIZE size = {0, 0};
    HBITMAP photo = boxBottom > boxTop && boxRight > boxLeft
                        ? m_Photos.Get(GetPhotoPathForReading(card.m_strPhoto), boxRight - boxLeft,
                                       boxBottom - boxTop, size)
                        : nullptr;
    if (photo) {
        // A photo narrower than the box is centred across it but kept at its top.
        const int x = boxLeft + (boxRight - boxLeft - size.cx) / 2;
        DrawPhoto(dc, photo, x, boxTop, size, selected, m_crPhotoFrame);
        corner = POINT{x, boxTop + size.cy};
    }
    return corner;
}

void CAdressCtrl::DrawCardLines(HDC dc, const CAdressCard& card, bool selected, const RECT& cardRect,
                                POINT photoCorner)
{
    const int pad = Pad();
    const int H = m_nLineHeight;
    const COLORREF text = card.m_crText == 1 ? m_crText : card.m_crText;
    SelectUnderState(dc, m_TextFont.GetSafeHandle());
    const UINT flags = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    for (int i = 1; i < card.m_Lines.GetSize(); ++i) {
        const int top = cardRect.top + 5 + i * H;
        RECT line = {cardRect.left + pad / 2, top, cardRect.right - pad / 2, top + H};
        if (top < photoCorner.y)
            line.right = photoCorner.x - pad / 2;
        const CString& s = card.m_Lines[i];
        // The first tab parts a label from its value. Labels are cut at the tab width, so that the
        // values of a card line up.
        const int tab = s.Find('\t');
        if (tab < 0) {
            DrawCardLine(dc, s, line, flags, selected, text);
            continue;
        }
        RECT label = line;
        label.right = std::min((int)line.right, (int)line.left + m_nTabWidth);
        DrawCardLine(dc, s.Left(tab), label, flags, selected, text);
        RECT value = line;
        value.left = line.left + m_nTabWidth + pad / 2;
        DrawCardLine(dc, s.Mid(tab + 1), value, flags, selected, text);
    }
}

void CAdressCtrl::DrawCardLine(HDC dc, const CString& text, RECT rect, UINT flags, bool selected, COLORREF colour)
{
    // The loop below uses m_hSymbols untested; it relies on a symbol count of 0 yielding no icons.
    const CCardLineParts parts = ParseCardLine(text, m_hSymbols ? m_nSymbolCount : 0);
    for (int icon : parts.icons) {
        int y = rect.top;
        if (rect.bottom - rect.top > CARD_SYMBOL_SIZE)
            y += (rect.bottom - rect.top - CARD_SYMBOL_SIZE) / 2;
        ImageList_Draw(m_hSymbols, icon, dc, rect.left, y, selected ? ILD_SELECTED : ILD_NORMAL);
        // rect is a copy, so moving its left side places the next icon or the text without
        // touching the caller's line.
        rect.left += CARD_SYMBOL_SIZE;
    }
    // Icons may have used up the width, and a value beside a photo may have none to begin with.
    if (parts.text.IsEmpty() || rect.right <= rect.left)
        return;
    ::SetTextColor(dc, parts.colour == 1 ? colour : parts.colour);
    ::DrawTextA(dc, parts.text, parts.text.GetLength(), &rect, flags | DT_END_ELLIPSIS);
}

void CAdressCtrl::SelectByKey(int index)
{
    // A key can be handled, for instance by a command, without moving the selection.
    if (index == CARD_NO_CHANGE)
        return;
    SelectVisible(index);
}

BOOL CAdressCtrl::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || ::GetFocus() != m_hWnd)
        return CButton::PreTranslateMessage(msg);
    // The key action is worked out on the gallery's current layout, so a pending change is applied
    // first.
    EnsureLayout();
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const CCardKeyAction action = KeyAction((UINT)msg->wParam, ctrl, shift);
    if (!action.handled)
        return CButton::PreTranslateMessage(msg);
    // Posted rather than sent, so the command runs after this key message has been dealt with.
    if (action.command)
        ::PostMessageA(::GetParent(m_hWnd), WM_COMMAND, action.command, 0);
    SelectByKey(action.select);
    return TRUE;
}

BOOL CAdressCtrl::OnEraseBkgnd(CDC*)
{
    // Claims the background as erased; painting it here too would make the cards flicker.
    return TRUE;
}

void CAdressCtrl::OnSize(UINT, int, int)
{
    // A new size does not alter the order of the cards, so the sort mark is left as it is.
    m_bNeedMetrics = m_bNeedLayout = 1;
    Default();
    UpdateScrollBar();
}

void CAdressCtrl::EnsureLayout()
{
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    PrepareLayout(client.right, client.bottom);
}

void CAdressCtrl::OnLButtonDown(UINT, CPoint point)
{
    // Applies pending layout changes, so that the point is tested against the positions the cards
    // now have.
    EnsureLayout();
    const int hit = HitTest(point.x, point.y);
    if (SetSelection(hit))
        OnViewChanged();
    Default();
}

// Selects the card under the pointer before the menu opens, so that the menu's commands meet the
// new selection. With m_nContextMenu 0 there is no menu, but selection and focus still change.
void CAdressCtrl::OnRButtonDown(UINT, CPoint point)
{
    EnsureLayout();
    const int hit = HitTest(point.x, point.y);
    if (SetSelection(hit))
        OnViewChanged();
    ::SetFocus(m_hWnd);
    if (!m_nContextMenu)
        return;
    CMetroMenu menu;
    if (!menu.LoadMenu(m_nContextMenu))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // The message gives client coordinates, TrackPopupMenu wants those of the screen.
    POINT screen = point;
    ::ClientToScreen(m_hWnd, &screen);
    // Commands go to the page's frame, as the command bar's do.
    CWnd* target = CWnd::FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
    menu.MakeOwnerDraw(popup, 1);
    menu.SetFontSize(90);
    // menu lives only in this method, so the earlier pointer must be back in place before it
    // returns.
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &menu;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, target);
    ActiveOwnerDrawMenu = previous;
}

void CAdressCtrl::OnHScroll(UINT code, UINT pos, CScrollBar*)
{
    int column = m_nFirstColumn;
    switch (code) {
    // A line and a page both move by one column.
    case SB_LINELEFT:
    case SB_PAGELEFT:
        column = m_nFirstColumn - 1;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
        column = m_nFirstColumn + 1;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // The message carries only 16 bits of the thumb position; nTrackPos has all 32, and pos
        // serves if the query fails.
        SCROLLINFO info = {sizeof(info)};
        info.fMask = SIF_TRACKPOS;
        column = ::GetScrollInfo(m_hWnd, SB_HORZ, &info) ? info.nTrackPos : (int)pos;
        break;
    }
    default:
        return;
    }
    if (ScrollToColumn(column)) {
        ::SetScrollPos(m_hWnd, SB_HORZ, m_nFirstColumn, TRUE);
        Repaint();
    }
}

BOOL CAdressCtrl::OnMouseWheel(UINT, short delta, CPoint point)
{
    // Wheel messages give the pointer in screen coordinates. They go to the focused window, so the
    // wheel scrolls only while the pointer is over this control.
    POINT client = point;
    ::ScreenToClient(m_hWnd, &client);
    RECT rect;
    ::GetClientRect(m_hWnd, &rect);
    if (::PtInRect(&rect, client) && ScrollByWheel(delta)) {
        ::SetScrollPos(m_hWnd, SB_HORZ, m_nFirstColumn, TRUE);
        Repaint();
    }
    Default();
    return TRUE;
}

void CAdressCtrl::OnDestroy()
{
    // The bitmaps go with the window, though the object may outlive it; a later Get would load
    // them again.
    m_Photos.Clear();
    Default();
}
