// The home canvas, the home options dialog, the notice and the offers in
// process, from the program's own templates: a drag as the mouse gives it,
// the tile colours on plain backgrounds, the options dialog's lists, the
// notice's joined texts and its check box, and the offers' links and
// download button.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "app/homectrl.h"
#include "app/makerweb.h"
#include "app/noticedlgs.h"
#include "app/optionhomedlg.h"
#include "app/optionhooks.h"
#include "app/uniapp.h"
#include "base/language.h"
#include "fw/cmdui.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/core/bitmapx.h"
#include "tests/ui/kittest.h"

namespace {

std::string Text(HWND dialog, int id)
{
    char buffer[2048] = "";
    ::GetDlgItemTextA(dialog, id, buffer, sizeof(buffer));
    return buffer;
}

struct HomeDialogs : ::testing::Test {
    CUniApp app;
    CWnd parent;

    void SetUp() override
    {
        RECT r = {0, 0, 1280, 900};
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "home", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    }
    void TearDown() override { parent.DestroyWindow(); }

    // Messages the canvas posted to its parent.
    std::vector<std::pair<WPARAM, LPARAM>> Notifications()
    {
        std::vector<std::pair<WPARAM, LPARAM>> got;
        MSG msg;
        while (::PeekMessageA(&msg, parent.m_hWnd, WM_HOME_NOTIFY, WM_HOME_NOTIFY, PM_REMOVE))
            got.push_back({msg.wParam, msg.lParam});
        return got;
    }
};

CTileItem Tile(int column, int row)
{
    CTileItem t;
    t.column = column;
    t.row = row;
    t.text = "Kachel";
    return t;
}

// Which pixels of a size x size square at (left, top) differ from background.
std::vector<bool> InkAt(CDC& dc, int left, int top, int size, COLORREF background)
{
    std::vector<bool> ink;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            ink.push_back(dc.GetPixel(left + x, top + y) != background);
    return ink;
}

int Differ(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i];
    return n;
}

int Count(const std::vector<bool>& ink)
{
    int n = 0;
    for (bool b : ink)
        n += b;
    return n;
}

// The squared distance of a pixel of a picture at (left, top) from the
// centre of its badge.
int BadgeDistance2(int left, int top, int x, int y)
{
    const RECT b = HomeBadgeRect(left, top);
    const int dx = x - (b.left + b.right) / 2;
    const int dy = y - (b.top + b.bottom) / 2;
    return dx * dx + dy * dy;
}

// The ink of a picture square (InkAt) with the badge's place left out.
std::vector<bool> AroundTheBadge(std::vector<bool> ink)
{
    const int reach = (HOME_BADGE_CUT_RADIUS + 2) * (HOME_BADGE_CUT_RADIUS + 2);
    for (int y = 0; y < HOME_SYMBOL_SIZE; ++y)
        for (int x = 0; x < HOME_SYMBOL_SIZE; ++x)
            if (BadgeDistance2(0, 0, x, y) <= reach)
                ink[(size_t)(y * HOME_SYMBOL_SIZE + x)] = false;
    return ink;
}

// The canvas's own pictures, the card's phone block and the word-processor
// offer each show a shape of their own: none is blank or one of the symbols
// (or the program's picture) drawn again.
TEST(HomePictures, NoneIsBlankOrAnotherPicture)
{
    struct Case {
        UINT pictures;
        int count;
        UINT symbols;
        int size;
    } cases[] = {
        {IDB_HOME_PICTURES, HOME_PICTURE_COUNT, IDB_GROUP_SYMBOLS_48, 48},
        {IDB_HOME_PICTURES_WHITE, HOME_PICTURE_COUNT, IDB_HOME_SYMBOLS_WHITE, 48},
        {258, 1, 138, 32},  // the card's phone and mail block beside the 32-pixel symbols
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pictures);
        CNewBitmapX pictures, symbols;
        ASSERT_TRUE(pictures.LoadBitmap(c.pictures));
        ASSERT_TRUE(symbols.LoadBitmap(c.symbols));
        ASSERT_EQ(pictures.GetSize().cx, c.count * c.size);
        ASSERT_EQ(pictures.GetSize().cy, c.size);
        CDC pdc, sdc;
        pdc.CreateCompatibleDC(nullptr);
        sdc.CreateCompatibleDC(nullptr);
        CDCSelect p(&pdc, &pictures), q(&sdc, &symbols);
        const int symbolCount = symbols.GetSize().cx / c.size;
        const int enough = c.size * c.size / 10;
        std::vector<std::vector<bool>> own;
        for (int i = 0; i < c.count; ++i) {
            own.push_back(InkAt(pdc, i * c.size, 0, c.size, pdc.GetPixel(0, 0)));
            EXPECT_GT(Count(own.back()), enough) << "picture " << i;
            for (int k = 0; k < symbolCount; ++k)
                EXPECT_GT(Differ(own.back(), InkAt(sdc, k * c.size, 0, c.size, sdc.GetPixel(0, 0))), enough)
                    << "picture " << i << " and symbol " << k;
        }
        for (size_t i = 1; i < own.size(); ++i)
            EXPECT_GT(Differ(own[0], own[i]), enough) << "pictures 0 and " << i;
    }

    // The offer against the program's picture (112 pixels) brought to its
    // 64: where each is white.
    CNewBitmapX offer, about;
    ASSERT_TRUE(offer.LoadBitmap(221));
    ASSERT_TRUE(about.LoadBitmap(133));
    ASSERT_EQ(offer.GetSize().cx, 64);
    CDC odc, adc;
    odc.CreateCompatibleDC(nullptr);
    adc.CreateCompatibleDC(nullptr);
    CDCSelect o(&odc, &offer), a(&adc, &about);
    CDC* screen = CDC::FromHandle(::GetDC(nullptr));
    CBitmapDC scaled(screen, 64, 64);
    ::ReleaseDC(nullptr, screen->m_hDC);
    ::SetStretchBltMode(scaled.m_hDC, COLORONCOLOR);
    ::StretchBlt(scaled.m_hDC, 0, 0, 64, 64, adc.m_hDC, 0, 0, about.GetSize().cx, about.GetSize().cy, SRCCOPY);
    std::vector<bool> offerWhite, aboutWhite;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            offerWhite.push_back(odc.GetPixel(x, y) == RGB(255, 255, 255));
            aboutWhite.push_back(scaled.GetPixel(x, y) == RGB(255, 255, 255));
        }
    }
    EXPECT_GT(Count(offerWhite), 64 * 64 / 10);
    EXPECT_GT(Differ(offerWhite, aboutWhite), 64 * 64 / 10);
}

TEST_F(HomeDialogs, DragMovesATileToAFreeCellOnly)
{
    CHomeCtrl canvas;
    RECT r = {0, 0, 1280, 900};
    ASSERT_TRUE(canvas.Create("", BS_OWNERDRAW | WS_VISIBLE, r, &parent, 1197));
    canvas.m_Tiles.Add(Tile(0, 0));
    canvas.m_Tiles.Add(Tile(2, 0));
    const CHomeGrid& grid = (canvas.PlaceNewTiles(), canvas.GetGrid());
    const RECT first = HomeCellRect(grid, 0, 0);
    const RECT third = HomeCellRect(grid, 2, 0);
    const RECT free = HomeCellRect(grid, 1, 1);

    // A plain click selects and changes nothing else.
    canvas.OnLButtonDown(0, CPoint(first.left + 10, first.top + 10));
    canvas.OnLButtonUp(0, CPoint(first.left + 10, first.top + 10));
    EXPECT_EQ(canvas.m_nSelection, 0);
    EXPECT_EQ(canvas.m_Tiles[0].column, 0);
    EXPECT_TRUE(Notifications().empty());

    // Over the free cell, then over the occupied one: the drop target stays
    // at the last free cell passed.
    canvas.OnLButtonDown(0, CPoint(first.left + 10, first.top + 10));
    canvas.OnMouseMove(0, CPoint(free.left + 10, free.top + 10));
    EXPECT_TRUE(canvas.IsDragging());
    canvas.OnMouseMove(0, CPoint(third.left + 10, third.top + 10));
    canvas.OnLButtonUp(0, CPoint(third.left + 10, third.top + 10));
    EXPECT_EQ(canvas.m_Tiles[0].column, 1);
    EXPECT_EQ(canvas.m_Tiles[0].row, 1);
    EXPECT_EQ(canvas.m_Tiles[0].textColor, kMeasureTextColor) << "measured again where it lands";
    EXPECT_EQ(canvas.m_Tiles[1].column, 2) << "the other tile stays";
    const auto moved = Notifications();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].first, (WPARAM)HOME_NOTIFY_MOVED);
    EXPECT_EQ(moved[0].second, 0);
    canvas.DestroyWindow();
}

// A drag step redraws only what the dragged tile and the drop frame left
// and entered: every pixel must be what a whole paint gives, with the tile
// passing over others (drawn before and after it) and leaving the canvas.
TEST_F(HomeDialogs, DragStepPaintsEqualWholePaints)
{
    const int width = 700, height = 450;
    CHomeCtrl steps, whole;
    whole.m_bPaintDragSteps = false;
    RECT r = {0, 0, width, height};
    CDC* screen = CDC::FromHandle(::GetDC(nullptr));
    CBitmap bitmaps[2];
    void* bits[2] = {};
    CDC dcs[2];
    CHomeCtrl* canvases[2] = {&steps, &whole};
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(canvases[k]->Create("", BS_OWNERDRAW | WS_VISIBLE, r, &parent, 1197 + k));
        canvases[k]->SetBackground(0, CString(), 0x8C5028);
        for (int i = 0; i < 6; ++i) {
            CTileItem t = Tile(i % 3, i / 3);
            t.text.Format("Kachel %d\nzweite Zeile", i);
            // Group tiles, all but the last with a badge (its people are
            // drawn through a clip of their own, inside a step's clip).
            t.symbol = i < 5 ? i * 7 : -1;
            canvases[k]->m_Tiles.Add(t);
        }
        ASSERT_TRUE(bitmaps[k].CreateDIB32(width, height, &bits[k]));
        ASSERT_TRUE(dcs[k].CreateCompatibleDC(screen));
        ::SelectObject(dcs[k].m_hDC, bitmaps[k].GetSafeHandle());
    }
    ::ReleaseDC(nullptr, screen->m_hDC);
    // The grid is known once the tiles are placed; before, the path would
    // miss every tile and no drag would start.
    steps.PlaceNewTiles();
    whole.PlaceNewTiles();
    const CHomeGrid& grid = steps.GetGrid();
    const RECT from = HomeCellRect(grid, 1, 0);
    const RECT corner = HomeCellRect(grid, 4, 2);
    const RECT taken = HomeCellRect(grid, 2, 1);
    // Near a cell's bottom-right corner the tile reaches past the drop
    // frame; the jump back leaves that part to be restored. From one taken
    // cell to another the drop frame stays behind at the tile's own cell:
    // only the old place's own box restores the tile it covered.
    const POINT path[] = {{from.left + 10, from.top + 10}, {from.left + 40, from.top + 30}, {from.left + 95, from.top + 60}, {from.left - 80, from.top + 110}, {taken.left + 30, taken.top + 40}, {corner.right - 3, corner.bottom - 3}, {5, 5}, {from.left + 300, from.top + 200}, {width - 5, height - 5}, {from.left + 12, from.top + 11}};
    const int last = (int)(sizeof path / sizeof path[0]) - 1;
    auto paintBoth = [&](const char* what, int step) {
        for (int k = 0; k < 2; ++k)
            canvases[k]->Paint(&dcs[k], r);
        ::GdiFlush();
        const DWORD* a = static_cast<const DWORD*>(bits[0]);
        const DWORD* b = static_cast<const DWORD*>(bits[1]);
        int differing = 0;
        for (int i = 0; i < width * height; ++i)
            differing += a[i] != b[i];
        EXPECT_EQ(0, differing) << what << " " << step;
    };
    paintBoth("before", 0);
    for (int k = 0; k < 2; ++k)
        canvases[k]->OnLButtonDown(0, CPoint(path[0].x, path[0].y));
    for (int step = 1; step <= last; ++step) {
        for (int k = 0; k < 2; ++k)
            canvases[k]->OnMouseMove(0, CPoint(path[step].x, path[step].y));
        ASSERT_TRUE(steps.IsDragging());
        paintBoth("step", step);
    }
    // The steps were drawn as drag steps, not whole.
    EXPECT_GE(steps.m_nPartPaints, last - 1);
    EXPECT_EQ(whole.m_nPartPaints, 0);
    for (int k = 0; k < 2; ++k)
        canvases[k]->OnLButtonUp(0, CPoint(path[last].x, path[last].y));
    paintBoth("dropped", 0);
    for (int k = 0; k < 2; ++k)
        canvases[k]->DestroyWindow();
}

// The page under the canvas: copy and paste disabled (a group tile, an
// empty clipboard), the other tile commands enabled.
class TileMenuOwner : public CWnd {
public:
    void OnUpdateOff(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateOn(CCmdUI* ui) { ui->Enable(TRUE); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TileMenuOwner, CWnd)
    ON_UPDATE_COMMAND_UI(32794, OnUpdateOff)
    ON_UPDATE_COMMAND_UI(32792, OnUpdateOff)
    ON_UPDATE_COMMAND_UI(32788, OnUpdateOn)
END_MESSAGE_MAP()

struct TileMenuStates {
    bool seen = false;
    UINT copy = 0, paste = 0, edit = 0;
} g_tileMenu;

LRESULT CALLBACK NoteTileMenu(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* msg = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->message == WM_INITMENUPOPUP && !g_tileMenu.seen) {
        const HMENU menu = reinterpret_cast<HMENU>(msg->wParam);
        g_tileMenu.seen = true;
        g_tileMenu.copy = ::GetMenuState(menu, 32794, MF_BYCOMMAND);
        g_tileMenu.paste = ::GetMenuState(menu, 32792, MF_BYCOMMAND);
        g_tileMenu.edit = ::GetMenuState(menu, 32788, MF_BYCOMMAND);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(HomeCanvasMenu, RightClickMenuShowsThePagesCommandStates)
{
    CUniApp app;
    TileMenuOwner owner;
    RECT r = {0, 0, 800, 600};
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "home", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    CHomeCtrl canvas;
    ASSERT_TRUE(canvas.Create("", BS_OWNERDRAW | WS_VISIBLE, r, &owner, 1197));
    canvas.m_nMenuId = 244;  // the home page's tile menu
    canvas.m_Tiles.Add(Tile(0, 0));
    canvas.PlaceNewTiles();
    const RECT tile = HomeCellRect(canvas.GetGrid(), 0, 0);

    g_tileMenu = TileMenuStates();
    HHOOK hook = ::SetWindowsHookExA(WH_CALLWNDPROC, NoteTileMenu, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ::SetForegroundWindow(owner.m_hWnd);
    owner.PostMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    canvas.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(tile.left + 10, tile.top + 10));
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(canvas.m_nSelection, 0) << "the click selects the tile first";
    canvas.DestroyWindow();
    owner.DestroyWindow();

    ASSERT_TRUE(g_tileMenu.seen) << "no menu opened";
    EXPECT_TRUE(g_tileMenu.copy & MF_GRAYED) << "Kopieren";
    EXPECT_TRUE(g_tileMenu.paste & MF_GRAYED) << "Einfügen";
    EXPECT_FALSE(g_tileMenu.edit & MF_GRAYED);
}

TEST_F(HomeDialogs, PlainBackgroundsDecideTextAndTileColours)
{
    CHomeCtrl canvas;
    RECT r = {0, 0, 600, 400};
    ASSERT_TRUE(canvas.Create("", BS_OWNERDRAW | WS_VISIBLE, r, &parent, 1197));
    canvas.m_Tiles.Add(Tile(0, 0));
    struct Case {
        COLORREF back;
        COLORREF text;
    } cases[] = {{0xFFFFFF, 0x141414}, {0x8C5028, 0xFFFFFF}, {0x3C3C3C, 0xFFFFFF}};
    for (const Case& c : cases) {
        canvas.SetBackground(0, CString(), c.back);
        EXPECT_EQ(canvas.m_Tiles[0].textColor, c.text) << std::hex << c.back;
        CDC* screen = CDC::FromHandle(::GetDC(nullptr));
        CBitmapDC dc(screen, 600, 400);
        canvas.Paint(&dc, RECT{0, 0, 600, 400});
        ::ReleaseDC(nullptr, screen->m_hDC);
        // A tile on white is blue-tinted (fill 0xB4643C at alpha 30), on a
        // colour it is lightened.
        const RECT cell = HomeCellRect(canvas.GetGrid(), 0, 0);
        const COLORREF inside = dc.GetPixel(cell.left + 4, cell.bottom - 4);
        if (c.back == 0xFFFFFF)
            EXPECT_LT(GetRValue(inside), 0xFF) << "blue fill on white";
        else
            EXPECT_GT(GetRValue(inside) + GetGValue(inside) + GetBValue(inside),
                      GetRValue(c.back) + GetGValue(c.back) + GetBValue(c.back));
    }
    canvas.DestroyWindow();
}

// On a light and on a dark background the all-contacts tile shows its
// address book, not the symbol 7 it carries (a contact's "Familie"), and a
// group tile its people, not the symbol of its group.
TEST_F(HomeDialogs, AllContactsAndGroupTilesShowTheirOwnPictures)
{
    CHomeCtrl canvas;
    RECT r = {0, 0, 600, 400};
    ASSERT_TRUE(canvas.Create("", BS_OWNERDRAW | WS_VISIBLE, r, &parent, 1197));
    struct Kind {
        int isContact, groupOrSalutation, symbol;
    } kinds[] = {{0, -1, 7}, {1, 3, 7}, {0, 0, 6}, {1, 4, 6}, {0, 1, 2}};
    for (int i = 0; i < 5; ++i) {
        CTileItem t = Tile(i, 0);
        t.isContact = kinds[i].isContact;
        t.groupOrSalutation = kinds[i].groupOrSalutation;
        t.symbol = kinds[i].symbol;
        canvas.m_Tiles.Add(t);
    }
    for (COLORREF back : {(COLORREF)0xFFFFFF, (COLORREF)0x3C3C3C}) {
        SCOPED_TRACE(back);
        canvas.SetBackground(0, CString(), back);
        CDC* screen = CDC::FromHandle(::GetDC(nullptr));
        CBitmapDC dc(screen, 600, 400);
        ::ReleaseDC(nullptr, screen->m_hDC);
        canvas.Paint(&dc, RECT{0, 0, 600, 400});
        // Each tile's picture square, against the fill at the tile's corner.
        std::vector<std::vector<bool>> shown;
        for (int i = 0; i < 5; ++i) {
            const RECT cell = HomeCellRect(canvas.GetGrid(), i, 0);
            const int x = cell.left + (cell.right - cell.left - HOME_SYMBOL_SIZE) / 2;
            shown.push_back(InkAt(dc, x, cell.top + 5, HOME_SYMBOL_SIZE, dc.GetPixel(cell.left + 2, cell.top + 2)));
        }
        const int enough = HOME_SYMBOL_SIZE * HOME_SYMBOL_SIZE / 10;
        EXPECT_GT(Differ(shown[0], shown[1]), enough) << "all contacts and a contact of symbol 7";
        EXPECT_GT(Differ(shown[2], shown[3]), enough) << "a group and a contact of symbol 6";
        EXPECT_GT(Differ(shown[0], shown[2]), enough) << "all contacts and a group";
        EXPECT_EQ(Differ(AroundTheBadge(shown[2]), AroundTheBadge(shown[4])), 0)
            << "every group shows the same people around its badge";
    }
    canvas.DestroyWindow();
}

// A group tile shows its group's symbol at the small strip size in the
// bottom-right corner of its people, on a white disc with the people cut
// away around it; a group without a symbol shows the people whole, and the
// all-contacts tile (it carries symbol 7) no badge. On light and dark
// backgrounds, and at a large DPI the same pixels (the canvas does not scale).
TEST_F(HomeDialogs, GroupTilesShowTheirSymbolAsABadge)
{
    CHomeCtrl canvas;
    RECT r = {0, 0, 600, 400};
    ASSERT_TRUE(canvas.Create("", BS_OWNERDRAW | WS_VISIBLE, r, &parent, 1197));
    struct Kind {
        int group, symbol, badge;
    } kinds[] = {
        {1, 2, 2},    // "Geschäftlich": the green square
        {0, 6, 6},    // "Private Adressen": the red plus
        {4, -1, -1},  // a group without a symbol
        {-1, 7, -1},  // all contacts
        {5, 41, 41},  // the strip's last symbol
    };
    const int kindCount = (int)(sizeof kinds / sizeof kinds[0]);
    for (int i = 0; i < kindCount; ++i) {
        CTileItem t = Tile(i, 0);
        t.groupOrSalutation = kinds[i].group;
        t.symbol = kinds[i].symbol;
        canvas.m_Tiles.Add(t);
    }
    // The pictures as the strips hold them: the small symbols, and the
    // people in colour (light backgrounds) or white (the others).
    CNewBitmapX symbols, people, whitePeople;
    ASSERT_TRUE(symbols.LoadBitmap(IDB_GROUP_SYMBOLS_16));
    ASSERT_TRUE(people.LoadBitmap(IDB_HOME_PICTURES));
    ASSERT_TRUE(whitePeople.LoadBitmap(IDB_HOME_PICTURES_WHITE));
    ASSERT_EQ(symbols.GetSize().cy, HOME_BADGE_SIZE);
    CDC sdc, pdc, wdc;
    sdc.CreateCompatibleDC(nullptr);
    pdc.CreateCompatibleDC(nullptr);
    wdc.CreateCompatibleDC(nullptr);
    CDCSelect s1(&sdc, &symbols), s2(&pdc, &people), s3(&wdc, &whitePeople);
    const int peopleLeft = HOME_PICTURE_GROUP * HOME_SYMBOL_SIZE;
    const int disc2 = (HOME_BADGE_DISC_RADIUS - 1) * (HOME_BADGE_DISC_RADIUS - 1);
    const int ringInner2 = (HOME_BADGE_DISC_RADIUS + 2) * (HOME_BADGE_DISC_RADIUS + 2);
    const int ringOuter2 = (HOME_BADGE_CUT_RADIUS - 1) * (HOME_BADGE_CUT_RADIUS - 1);
    const int outside2 = (HOME_BADGE_CUT_RADIUS + 2) * (HOME_BADGE_CUT_RADIUS + 2);

    const struct Case {
        int dpi;
        COLORREF back;
    } cases[] = {{96, 0xFFFFFF}, {96, 0x3C3C3C}, {96, 0x8C8C8C}, {144, 0xFFFFFF}, {144, 0x3C3C3C}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << " dpi, background " << std::hex << c.back);
        kittest::ScopedTestDpi dpi(c.dpi);
        canvas.SetBackground(0, CString(), c.back);
        const bool light = HomeLuminance(c.back) > 210;
        CDC* screen = CDC::FromHandle(::GetDC(nullptr));
        CBitmapDC dc(screen, 600, 400);
        ::ReleaseDC(nullptr, screen->m_hDC);
        canvas.Paint(&dc, RECT{0, 0, 600, 400});
        std::vector<std::vector<COLORREF>> badges;
        for (int i = 0; i < kindCount; ++i) {
            SCOPED_TRACE(testing::Message() << "group " << kinds[i].group << ", symbol " << kinds[i].symbol);
            const RECT cell = HomeCellRect(canvas.GetGrid(), i, 0);
            const int x = cell.left + (cell.right - cell.left - HOME_SYMBOL_SIZE) / 2;
            const int y = cell.top + 5;
            const COLORREF fill = dc.GetPixel(cell.left + 2, cell.top + 2);
            const RECT b = HomeBadgeRect(x, y);
            EXPECT_EQ(b.right, x + HOME_SYMBOL_SIZE);
            EXPECT_EQ(b.bottom, y + HOME_SYMBOL_SIZE);
            badges.emplace_back();
            for (int v = 0; v < HOME_BADGE_SIZE; ++v)
                for (int u = 0; u < HOME_BADGE_SIZE; ++u)
                    badges.back().push_back(dc.GetPixel(b.left + u, b.top + v));

            // The symbol the tile carries, pixel for pixel in the badge's
            // square: all of it for a badge, not most of it otherwise.
            const int symbol = kinds[i].symbol;
            int symbolPixels = 0, shown = 0;
            for (int v = 0; v < HOME_BADGE_SIZE && symbol >= 0; ++v) {
                for (int u = 0; u < HOME_BADGE_SIZE; ++u) {
                    const COLORREF want = sdc.GetPixel(symbol * HOME_BADGE_SIZE + u, v);
                    if (want == kKitMaskColor)
                        continue;
                    ++symbolPixels;
                    shown += dc.GetPixel(b.left + u, b.top + v) == want;
                }
            }
            if (kinds[i].badge >= 0) {
                EXPECT_GT(symbolPixels, 0);
                EXPECT_EQ(shown, symbolPixels) << "the badge is the small symbol";
                // The white disc shows beside the symbol's square.
                const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
                const int off = HOME_BADGE_SIZE / 2 + 1;
                for (POINT p : {POINT{cx - off, cy}, POINT{cx, cy - off}})
                    EXPECT_EQ(dc.GetPixel(p.x, p.y), RGB(255, 255, 255)) << p.x - cx << "," << p.y - cy;
            } else if (symbol >= 0) {
                EXPECT_LT(shown, symbolPixels / 2) << "no badge";
            }
            if (kinds[i].group < 0)
                continue;

            // The people: whole without a badge; with one, whole around it
            // and cut away in a ring between the disc and the people.
            int wrong = 0, ring = 0, ringWrong = 0;
            for (int v = 0; v < HOME_SYMBOL_SIZE; ++v) {
                for (int u = 0; u < HOME_SYMBOL_SIZE; ++u) {
                    COLORREF ink;
                    if (light) {
                        ink = pdc.GetPixel(peopleLeft + u, v);
                        if (ink == kKitMaskColor)
                            continue;
                    } else {
                        if (wdc.GetPixel(peopleLeft + u, v) != RGB(255, 255, 255))
                            continue;
                        ink = RGB(255, 255, 255);
                    }
                    const COLORREF got = dc.GetPixel(x + u, y + v);
                    const int d2 = BadgeDistance2(x, y, x + u, y + v);
                    if (kinds[i].badge < 0 || d2 >= outside2) {
                        wrong += got != ink;
                    } else if (d2 >= ringInner2 && d2 <= ringOuter2) {
                        ++ring;
                        ringWrong += got != fill;
                    } else if (d2 <= disc2 && (u < HOME_SYMBOL_SIZE - HOME_BADGE_SIZE || v < HOME_SYMBOL_SIZE - HOME_BADGE_SIZE)) {
                        ringWrong += got != RGB(255, 255, 255);
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << "people pixels not drawn";
            if (kinds[i].badge >= 0) {
                EXPECT_GT(ring, 0) << "the people reach the badge's ring";
                EXPECT_EQ(ringWrong, 0) << "people pixels left in the ring or over the disc";
            }
        }
        // Each symbol its own badge: pixels of another colour.
        auto differ = [&](int a, int b) {
            int n = 0;
            for (size_t k = 0; k < badges[a].size(); ++k)
                n += badges[a][k] != badges[b][k];
            return n;
        };
        const int enough = HOME_BADGE_SIZE * HOME_BADGE_SIZE / 10;
        EXPECT_GT(differ(0, 1), enough) << "green square, red plus";
        EXPECT_GT(differ(0, 4), enough) << "green square, symbol 41";
        EXPECT_GT(differ(1, 4), enough) << "red plus, symbol 41";
    }
    canvas.DestroyWindow();
}

TEST_F(HomeDialogs, OptionsDialogListsKindsColoursAndGroups)
{
    COptionHomeDlg dialog(&parent);
    ASSERT_TRUE(dialog.Create(IDD_HOME_OPTIONS, &parent));
    EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, IDC_HOME_BG_KIND, CB_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, IDC_HOME_BAR_COLOR, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(::SendDlgItemMessageA(dialog.m_hWnd, IDC_HOME_BG_KIND, CB_GETITEMDATA, 4, 0), 4 * 256 + 255);
    HWND list = ::GetDlgItem(dialog.m_hWnd, IDC_HOME_GROUPS);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(ListView_GetItemCount(list), 1);
    char first[64] = "";
    ListView_GetItemText(list, 0, 0, first, sizeof(first));
    EXPECT_STREQ(first, "Alle Kontakte") << "the all-contacts entry heads the list";
    EXPECT_EQ(dialog.m_Preview.m_nFrameMode, 1);
    char header[64] = "";
    LVCOLUMNA column = {};
    column.mask = LVCF_TEXT;
    column.pszText = header;
    column.cchTextMax = sizeof(header);
    ASSERT_TRUE(ListView_GetColumn(list, 0, &column));
    EXPECT_STREQ(header, "Bezeichnung");
    dialog.DestroyWindow();
}

// "Alle Kontakte" has no picture, yet its text starts where the groups'
// texts do (a row without an image has its text moved further right).
TEST_F(HomeDialogs, OptionsDialogStartsEveryGroupNameAtOneEdge)
{
    COptionHomeDlg dialog(&parent);
    ASSERT_TRUE(dialog.Create(IDD_HOME_OPTIONS, &parent));
    HWND list = ::GetDlgItem(dialog.m_hWnd, IDC_HOME_GROUPS);
    ASSERT_NE(list, nullptr);
    dialog.ShowWindow(SW_SHOW);
    const std::vector<int> starts = kittest::ListTextStarts(list);
    ASSERT_GE(starts.size(), 2u);
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_GE(starts[i], 0) << "row " << i;
        EXPECT_NEAR(starts[i], starts[0], 1) << "row " << i;
    }
    dialog.DestroyWindow();
}

// The picture link shows its whole text on its one line, and the headers
// are grey while the page is on and paler while it is off (never blue).
TEST_F(HomeDialogs, OptionsDialogShowsTheWholeLinkAndDimsItsHeadersWhenOff)
{
    COptionHomeDlg dialog(&parent);
    ASSERT_TRUE(dialog.Create(IDD_HOME_OPTIONS, &parent));
    auto* link = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, 1014)));
    ASSERT_NE(link, nullptr);
    RECT client = {};
    link->GetClientRect(&client);
    CDC* dc = link->GetDC();
    const int width = link->DrawHtmlText(dc, CHtmlTextCtrl::kModeWidth, nullptr, 0, 0, 2000, client.bottom);
    const int oneLine = link->DrawHtmlText(dc, CHtmlTextCtrl::kModeHeight, nullptr, 0, 0, 2000, client.bottom);
    const int height = link->DrawHtmlText(dc, CHtmlTextCtrl::kModeHeight, nullptr, 0, 0, client.right, client.bottom);
    link->ReleaseDC(dc);
    EXPECT_LE(width + 2 * link->m_nInnerMargin, client.right) << "\"Grafikdatei w\xE4hlen...\" is cut";
    EXPECT_EQ(height, oneLine) << "the link wraps onto a line the control does not show";

    for (int id : {1002, 1026}) {
        auto* head = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog.m_hWnd, id)));
        ASSERT_NE(head, nullptr) << id;
        const COLORREF on = head->m_clrBlue, off = head->m_clrBlueDisabled;
        EXPECT_EQ(on, (COLORREF)0x828282) << id;
        EXPECT_TRUE(GetRValue(off) == GetGValue(off) && GetGValue(off) == GetBValue(off)) << id << ": off is grey";
        EXPECT_GT(GetRValue(off), GetRValue(on)) << id << ": off is paler than on";
    }
    dialog.DestroyWindow();
}

TEST_F(HomeDialogs, NoticeJoinsItsTextsAndKeepsTheStopFlag)
{
    CMyDWordArray ids;
    ids.Add(264);
    ids.Add(99999);  // no text: left out
    ids.Add(265);
    const std::string joined = JoinNoticeTexts(ids).GetString();
    EXPECT_EQ(joined, std::string(GetTranslatedString(264)) + " " + std::string(GetTranslatedString(265)));

    HinweisDlg notice(&parent);
    notice.m_Ids.Add(264);
    notice.m_Ids.Add(265);
    ASSERT_TRUE(notice.Create(IDD_NOTICE, &parent));
    EXPECT_NE(Text(notice.m_hWnd, IDC_NOTICE_TEXT).find(GetTranslatedString(265).GetString()), std::string::npos);
    ::SendDlgItemMessageA(notice.m_hWnd, IDC_NOTICE_STOP, BM_CLICK, 0, 0);
    ASSERT_TRUE(notice.UpdateData(TRUE));
    EXPECT_EQ(notice.m_bStopShowing, 1);
    notice.DestroyWindow();
}

std::vector<int> g_downloads;

BOOL RecordDownload(int product, CWnd*)
{
    g_downloads.push_back(product);
    return TRUE;
}

TEST_F(HomeDialogs, OffersLinkToTheMakerAndDownloadTheirProduct)
{
    SetProductDownloadHandler(&RecordDownload);
    g_downloads.clear();
    const std::string address = GetMakerWebAddress().GetString();
    struct Case {
        UINT templateId;
        int product;
        const char* page;
    } cases[] = {{IDD_OFFER_CALENDAR, 5, "vestrum.php"}, {IDD_OFFER_WORD_PROCESSOR, 25, "scrivano.php"}};
    for (const Case& c : cases) {
        std::unique_ptr<COfferDlg> dialog;
        if (c.templateId == IDD_OFFER_CALENDAR)
            dialog.reset(new CVestrum2WerbungDlg(&parent));
        else
            dialog.reset(new CWerbungTextDlg(&parent));
        ASSERT_TRUE(dialog->Create(c.templateId, &parent));
        EXPECT_EQ(Text(dialog->m_hWnd, IDC_OFFER_LINK),
                  "Weitere Informationen finden Sie unter <link>" + address + "</link>");
        ::SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_OFFER_DOWNLOAD, BN_CLICKED),
                       (LPARAM)::GetDlgItem(dialog->m_hWnd, IDC_OFFER_DOWNLOAD));
        EXPECT_TRUE(::IsWindow(dialog->m_hWnd)) << "a download does not close the offer";
        EXPECT_EQ(std::string(MakeOfferPageAddress(address.c_str(), c.page)),
                  address.substr(0, address.find_last_not_of('/') + 1) + "/" + c.page);
        dialog->DestroyWindow();
    }
    EXPECT_EQ(g_downloads, (std::vector<int>{5, 25}));
    SetProductDownloadHandler(nullptr);
}

}  // namespace
