// Kit menus: a popup menu driven by posted keys, owner-drawn items drawn
// into a memory bitmap, sizes and owner-draw marking.
#include <gtest/gtest.h>

#include <vector>

#include "ui/cmdbar/metromenu.h"
#include "tests/ui/kittest.h"
#include "ui/core/theme.h"

namespace {

// Owner of the tracked menus; measure and draw reach the menu through the
// framework's defaults.
class MenuOwner : public CWnd {
public:
    bool Make()
    {
        RECT r = {0, 0, 300, 200};
        return CreateEx(0, nullptr, "menus", WS_POPUP | WS_VISIBLE, r, nullptr, 0) != FALSE;
    }
    // The keys are posted, not sent: they wait in the thread's queue until the menu's own message
    // loop reads them. They must therefore be posted before the call that opens the menu, because
    // that call does not return until the menu is closed.
    void PostKeys(std::initializer_list<UINT> keys)
    {
        for (UINT k : keys) {
            PostMessage(WM_KEYDOWN, k, 1);
            PostMessage(WM_KEYUP, k, 0xC0000001);
        }
    }
};

class MenuTest : public ::testing::Test {
protected:
    // The fixture menu holds "first" (id 0), "second" (id 5), a separator and "third" (id 7). The
    // owner is brought to the foreground because Windows tracks a popup menu properly only for a
    // foreground window.
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ASSERT_TRUE(owner.Make());
        ::SetForegroundWindow(owner.m_hWnd);
        menu.AddItem("first", 0);
        menu.AddItem("second", 5, 3);
        // The separator goes straight into the three parallel lists. An entry missing from one of
        // them would shift the text or image of "third" against its id.
        menu.m_ids.push_back(CMyPopupMenu::kSeparator);
        menu.m_texts.Add("");
        menu.m_images.push_back(0);
        menu.AddItem("third", 7);
    }
    void TearDown() override { ResetThemeTables(); }
    MenuOwner owner;
    CMyPopupMenu menu;
};

TEST_F(MenuTest, KeysChooseItems)
{
    struct {
        std::vector<UINT> keys;
        bool chosen;
        int id;
    } cases[] = {
        {{VK_DOWN, VK_RETURN}, true, 0},  // id 0 is a real choice
        {{VK_DOWN, VK_DOWN, VK_RETURN}, true, 5},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, true, 7},  // the separator is skipped
        {{VK_ESCAPE}, false, 42},                           // closed: id unchanged
    };
    for (const auto& c : cases) {
        // Show blocks in the menu loop, so the whole key sequence has to be in the queue before it
        // is called.
        for (UINT k : c.keys) {
            owner.PostMessage(WM_KEYDOWN, k, 1);
            owner.PostMessage(WM_KEYUP, k, 0xC0000001);
        }
        // 42 is the id of no item, so finding it afterwards proves that a cancelled menu left the
        // variable alone.
        int id = 42;
        // The return value has to tell a choice from a cancel, because the id cannot: 0 belongs to
        // "first".
        EXPECT_EQ(menu.Show(id, &owner, TPM_LEFTALIGN, 0, 9, 10, 10), c.chosen) << c.keys.size();
        EXPECT_EQ(id, c.id) << c.keys.size();
        // The global pointer to the current menu must be cleared after a cancel as well as after a
        // choice, or later drawing would go to a menu that is no longer open.
        EXPECT_EQ(ActiveOwnerDrawMenu, nullptr);
    }
}

TEST_F(MenuTest, SwatchesAndNoImagesStillTrack)
{
    // Two swatches for four entries: the list may be shorter than the menu, and "second" is still
    // reached by two steps down.
    menu.m_swatches = {RGB(255, 0, 0), RGB(0, 255, 0)};
    owner.PostKeys({VK_DOWN, VK_DOWN, VK_RETURN});
    int id = -1;
    EXPECT_TRUE(menu.Show(id, &owner, 0, 0xFFFF, 10, 10, 10));
    EXPECT_EQ(id, 5);
}

using kittest::Canvas;

class MenuDrawing : public ::testing::Test {
protected:
    // The menu is built but not opened. Item 100 has a shortcut after the tab and is the default,
    // item 101 is greyed, and the tests call the drawing and measuring methods directly.
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.m_nBitmapId = 0;
        menu.AppendMenu(MF_STRING, 100, "Open\tCtrl+O");
        menu.AppendSeparator();
        menu.AppendMenu(MF_STRING | MF_GRAYED, 101, "Gone");
        menu.SetDefaultItem(100);
    }
    void TearDown() override { ResetThemeTables(); }

    // Fills in the structure Windows passes with WM_DRAWITEM. For a menu, hwndItem carries the
    // menu handle, not a window. The item data comes from the caller, since the items here were
    // not marked as owner-drawn, and the rectangle covers the whole 120 x 20 canvas.
    void Draw(Canvas& c, UINT id, DWORD data, UINT state)
    {
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_MENU;
        dis.itemID = id;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = state;
        dis.hwndItem = (HWND)menu.m_hMenu;
        dis.hDC = c.hdc();
        SetRect(&dis.rcItem, 0, 0, 120, 20);
        dis.itemData = data;
        menu.DrawItem(&dis);
    }
    CMetroMenu menu;
};

TEST_F(MenuDrawing, SelectedItemIsFilledAndFramed)
{
    Canvas c(120, 20);
    Draw(c, 101, 0xFFFF0000, ODS_SELECTED);
    // The first and last pixel of the rectangle belong to the frame; two pixels further in the
    // fill has begun. The pixel between them is left unchecked.
    EXPECT_EQ(c.Pixel(0, 0), GetThemeColor(32));
    EXPECT_EQ(c.Pixel(119, 19), GetThemeColor(32));
    EXPECT_EQ(c.Pixel(2, 2), GetThemeColor(33));
    EXPECT_EQ(c.Pixel(117, 17), GetThemeColor(33));
}

TEST_F(MenuDrawing, BackgroundsOfPlainAndDefaultItems)
{
    Canvas plain(120, 20);
    // Both items are drawn with state 0, without ODS_DEFAULT, so the different background has to
    // come from what the menu itself knows about its items.
    Draw(plain, 101, 0xFFFF0000, 0);
    EXPECT_EQ(plain.Pixel(1, 1), GetThemeColor(28));
    Canvas def(120, 20);
    Draw(def, 100, 0xFFFF0000, 0);
    EXPECT_EQ(def.Pixel(1, 1), 0xF0F0F0u);
}

TEST_F(MenuDrawing, SeparatorIsAMiddleLine)
{
    Canvas c(120, 20);
    // The item id is 0 here; the 1 in the second byte of the data is what makes this a separator.
    Draw(c, 0, 0xFFFF0100, 0);
    // Half of the 20 pixel height. The rows directly beside the line are not checked, so its exact
    // thickness stays open.
    int y = 10;
    EXPECT_EQ(c.Pixel(60, y), GetThemeColor(2));
    EXPECT_EQ(c.Pixel(60, y - 2), GetThemeColor(28));
    EXPECT_EQ(c.Pixel(60, y + 2), GetThemeColor(28));
}

TEST_F(MenuDrawing, ShortcutTextIsRightAligned)
{
    Canvas c(120, 20);
    Draw(c, 100, 0xFFFF0000, 0);
    // Pixels of the shortcut colour appear only in the right part.
    bool right = false, left = false;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 120; ++x) {
            // The comparison is exact, so at least one pixel must have the pure text colour. The
            // caption "Open" has to be in another colour, or it would set the left flag.
            if (c.Pixel(x, y) == 0x828282)
                (x >= 60 ? right : left) = true;
        }
    }
    EXPECT_TRUE(right);
    EXPECT_FALSE(left);
}

TEST_F(MenuDrawing, MeasureSeparatorAndText)
{
    MEASUREITEMSTRUCT sep = {};
    sep.CtlType = ODT_MENU;
    sep.itemData = 0xFFFF0100;
    menu.MeasureItem(&sep);
    MEASUREITEMSTRUCT one = {};
    one.CtlType = ODT_MENU;
    one.itemID = 100;
    menu.MeasureItem(&one);
    MEASUREITEMSTRUCT none = {};
    none.CtlType = ODT_MENU;
    none.itemID = 999;  // no such item: measured as an empty text
    menu.MeasureItem(&none);
    EXPECT_GT(sep.itemWidth, 0u);
    // A line height of 15, for example, gives 25 for a text and 7 for a separator, and 25 is at
    // least 3 * 7 = 21.
    EXPECT_GE(one.itemHeight, sep.itemHeight * 3);  // 5/3 of a line against half a line
    EXPECT_GT(one.itemWidth, none.itemWidth);
    // The height comes from the font, not from the text, so the missing item is as high as a real
    // one.
    EXPECT_EQ(one.itemHeight, none.itemHeight);
    // The division comes first, so an odd separator width rounds the bound down: 5 gives 2 * 3 +
    // 20 = 26.
    EXPECT_GE(none.itemWidth, sep.itemWidth / 2 * 3 + 20u);  // margins and the icon column
}

// Points are stored as tenths, while 95 is taken as tenths already. The icon follows the argument
// as passed: 9 gives 18 pixels and 10 gives 20, but -1 falls back to font size 90 and still gets
// the 16 pixel icon.
TEST(MetroMenu, SetFontSize)
{
    struct {
        int points, tenths, icon;
    } cases[] = {
        {9, 90, 18},
        {10, 100, 20},
        {12, 120, 16},
        {-1, 90, 16},
        {95, 95, 16},
    };
    for (const auto& c : cases) {
        CMetroMenu m;
        m.SetFontSize(c.points);
        EXPECT_EQ(m.m_nFontSize, c.tenths) << c.points;
        EXPECT_EQ(m.m_nIconWidth, c.icon) << c.points;
        EXPECT_EQ(m.m_nIconHeight, c.icon) << c.points;
    }
}

TEST(MetroMenu, MakeOwnerDrawSetsItemData)
{
    ResetThemeTables();
    // The image belongs to the command, not to a menu, so command 200 gets it in the main menu and
    // in the submenu. The tables are reset at the end to keep it out of other tests.
    SetCommandImage(200, 12);
    CMetroMenu m;
    ASSERT_TRUE(m.CreatePopupMenu());
    CMenu sub;
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendMenu(MF_STRING, 200, "inner");
    m.AppendMenu(MF_STRING, 200, "&Open");
    m.AppendMenu(MF_SEPARATOR);
    m.AppendMenu(MF_STRING, 201, "plain");
    // Detach hands the submenu over to m, which destroys it together with itself. Without it, sub
    // would destroy the same handle a second time.
    m.AppendMenu(MF_POPUP, (UINT_PTR)sub.Detach(), "more");
    m.MakeOwnerDraw(&m, 1);
    // Items are read by position because the separator and the submenu have no command id to
    // search for. The owner-draw flag is checked here too, and so for every item read.
    auto dataAt = [](HMENU h, int pos) {
        MENUITEMINFOA info = {sizeof(info)};
        info.fMask = MIIM_DATA | MIIM_FTYPE;
        ::GetMenuItemInfoA(h, pos, TRUE, &info);
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        return (DWORD)info.dwItemData;
    };
    // The high word is the command's image, 0xFFFF if it has none. The second byte is the kind: 0
    // text, 1 separator, 2 submenu. The low byte is the 1 passed to MakeOwnerDraw, and 0 inside
    // the submenu.
    EXPECT_EQ(dataAt(m.m_hMenu, 0), (12u << 16) | 0x001u);
    EXPECT_EQ(dataAt(m.m_hMenu, 1), 0xFFFF0101u);
    EXPECT_EQ(dataAt(m.m_hMenu, 2), 0xFFFF0001u);
    EXPECT_EQ(dataAt(m.m_hMenu, 3), 0xFFFF0201u);
    EXPECT_EQ(dataAt(::GetSubMenu(m.m_hMenu, 3), 0), (12u << 16) | 0x000u);
    CString text;
    // The text must still be found once the item is owner-drawn, with its "&" kept. An unknown id
    // gives an empty string.
    EXPECT_STREQ(m.GetItemText(text, 200), "&Open");
    EXPECT_STREQ(m.GetItemText(text, 999), "");
    ResetThemeTables();
}

}  // namespace
