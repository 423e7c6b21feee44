// The owner-data list in a real window: texts asked from the cell store,
// sorting on a header click, type-ahead, check boxes in three states, the
// parent's context menu message, the list's own context menu, keys posted
// as commands, column fitting and row drawing (strike column, fonts made
// once, per-column arrays shorter than the columns).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/kittest.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"
#include "ui/lists/newlistctrl6.h"

using namespace kittest;

namespace {

// The control is created with this id, Attach finds it by the same id, and the notifications below
// carry it as their sender.
const UINT kListId = 322;

// A list whose context menu is built in memory.
class TestList6 : public CNewListCtrl6 {
public:
    // The menu id is ignored, so any nonzero id opens this menu. The entries sit in a popup below
    // a bar, the shape a menu loaded from a resource has. Destroying the bar destroys the attached
    // popup too.
    HMENU LoadContextMenu(UINT) override
    {
        HMENU bar = ::CreateMenu();
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuA(popup, MF_STRING, 4001, "Eins");
        ::AppendMenuA(popup, MF_STRING, 4002, "Zwei");
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "x");
        return bar;
    }
};

class OwnerDataListTest : public ::testing::Test {
protected:
    // The order matters: the host must exist as parent before the control, and the check box style
    // must be set before Attach, from which the first test expects m_bCheckBoxes to be on.
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ParkCursor();
        ASSERT_TRUE(host.Make());
        // The template control: LVS_OWNERDATA is taken only at creation.
        HWND tmpl = ::CreateWindowExA(0, WC_LISTVIEWA, "",
                                      WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_OWNERDATA | LVS_OWNERDRAWFIXED,
                                      10, 10, 400, 300, host.m_hWnd, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
        ASSERT_NE(tmpl, nullptr);
        ::SendMessageA(tmpl, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
        ASSERT_TRUE(list.Attach(kListId, &host));
    }
    // The child window goes before its parent. The theme tables are global, so they are reset to
    // keep one test's style from reaching the next.
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
        ResetThemeTables();
    }
    // The rows go into the list's own store first. UpdateItemCount must follow, because an
    // owner-data list view holds no rows and knows only the number it is told.
    void Fill(const std::vector<std::pair<const char*, const char*>>& rows)
    {
        list.SetColumns(2);
        list.DefineColumn(0, "Name", LVCFMT_LEFT, 0, 150);
        list.DefineColumn(1, "Datum", LVCFMT_LEFT, 6, 150);
        for (const auto& r : rows) {
            const int row = list.AddRow(r.first);
            list.SetCellText(row, 1, r.second);
        }
        list.UpdateItemCount();
    }
    // Sends the notification to the host, as a real list view does with its parent. The test thus
    // also covers the way from the host back to the list.
    void ClickHeader(int column)
    {
        NMLISTVIEW nm = {};
        nm.hdr.hwndFrom = list.m_hWnd;
        nm.hdr.idFrom = kListId;
        nm.hdr.code = LVN_COLUMNCLICK;
        nm.iItem = -1;
        nm.iSubItem = column;
        host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
    }
    // The texts are read through the list view by display position, so the result shows the sorted
    // order and not the order of adding.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemText(i, column).GetString());
        return out;
    }
    int FindItem(const char* text, UINT flags = LVFI_STRING | LVFI_PARTIAL)
    {
        LVFINDINFOA find = {};
        find.flags = flags;
        find.psz = text;
        // A start of -1 searches from the beginning. An owner-data list view cannot search by
        // itself; it asks its parent with LVN_ODFINDITEM, and the answer comes from the store.
        return static_cast<int>(list.SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
    }
    // Asks for the state the way the list view does when it draws. The state image number is
    // stored in bits 12 to 15, hence the shift; 1 is the empty box and 2 the checked one.
    UINT StateImageOf(int position)
    {
        NMLVDISPINFOA info = {};
        info.hdr.hwndFrom = list.m_hWnd;
        info.hdr.idFrom = kListId;
        info.hdr.code = LVN_GETDISPINFOA;
        // Only the state is requested, so no text buffer has to be supplied.
        info.item.mask = LVIF_STATE;
        info.item.iItem = position;
        host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&info));
        return (info.item.state & LVIS_STATEIMAGEMASK) >> 12;
    }
    // Members are destroyed in reverse order, so the list goes before the host it is attached to.
    ListTestHost host;
    TestList6 list;
};

TEST_F(OwnerDataListTest, ListViewHoldsOnlyTheCountAndSortsByTheStore)
{
    EXPECT_TRUE(list.IsOwnerData());
    // The control was created with WS_BORDER, so attaching must have removed it.
    EXPECT_EQ(list.GetStyle() & WS_BORDER, 0u);
    EXPECT_EQ(list.m_bCheckBoxes, 1);
    Fill({{"Zoe", "01.02.2019"}, {"Anna", "03.04.2021"}, {"Bert", "05.06.2020"}});
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Zoe", "Anna", "Bert"}));
    ClickHeader(1);  // kind 6: the latest date first
    EXPECT_EQ(list.m_nSortColumn, 1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Zoe"}));
    // A second click on the same header sorts again but does not turn the order round.
    ClickHeader(1);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Bert", "Zoe"}));
    ClickHeader(0);
    // Sorting by name gives Anna, Bert, Zoe. Reading the other column shows that the dates moved
    // along with their names.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"03.04.2021", "05.06.2020", "01.02.2019"}));
    CString text;
    // GetCellText takes a display position: Zoe was added as row 0 but is now shown at 2. Position
    // 3 is past the end and clears the text.
    list.GetCellText(text, 2, 0);
    EXPECT_STREQ(text, "Zoe");
    list.GetCellText(text, 3, 0);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(OwnerDataListTest, TypeAheadFindsNothingBeforeTheFirstSort)
{
    Fill({{"Zoe", ""}, {"Anna", ""}, {"Bert", ""}});
    EXPECT_EQ(FindItem("b"), -1);
    ClickHeader(0);
    // The shown order is now Anna, Bert, Zoe, so the answer is Bert's display position 1 and not
    // its row number 2.
    EXPECT_EQ(FindItem("b"), 1);
    EXPECT_EQ(FindItem("x"), -1);
    // The list view's own type-ahead asks with LVFI_PARTIAL alone.
    EXPECT_EQ(FindItem("b", LVFI_PARTIAL | LVFI_WRAP), 1);
    // LVFI_PARAM asks for an item by its data value, not by text, so the prefix must be ignored.
    EXPECT_EQ(FindItem("b", LVFI_PARAM), -1);
}

TEST_F(OwnerDataListTest, ChecksCycleThroughThreeStatesAndShowAsChecked)
{
    Fill({{"Anna", ""}, {"Bert", ""}});
    list.m_bThreeStateChecks = 1;
    std::vector<int> seen;
    std::vector<UINT> images;
    for (int i = 0; i < 3; ++i) {
        list.ToggleCheck(1);
        seen.push_back(list.GetCheck(1));
        images.push_back(StateImageOf(1));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    // The list view has only two box images here. Check states 1 and 2 both report the checked
    // image, so the third state is known to the list alone.
    EXPECT_EQ(images, (std::vector<UINT>{2, 2, 1}));
    EXPECT_EQ(list.GetCheck(0), 0);
    list.m_bThreeStateChecks = 0;
    // State 2 can be set even in two-state mode, and the next toggle clears it.
    list.SetCheck(0, 2);
    list.ToggleCheck(0);
    EXPECT_EQ(list.GetCheck(0), 0);
    list.ToggleCheck(5);  // outside the rows: nothing
    list.SetCheck(-1, 1);
    EXPECT_EQ(list.GetCheck(5), 0);

    // A click on the box of a row toggles it; a click beside it does not.
    RECT bounds = {};
    ASSERT_TRUE(list.GetItemRect(0, &bounds, LVIR_BOUNDS));
    const int y = (bounds.top + bounds.bottom) / 2;
    // Half a box width from the left edge lies on the box; three widths, as used further down,
    // lies clearly beside it.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bounds.left + list.m_nCheckSize / 2, y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(bounds.left + list.m_nCheckSize / 2, y));
    EXPECT_EQ(list.GetCheck(0), 1);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(bounds.left + list.m_nCheckSize * 3, y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(bounds.left + list.m_nCheckSize * 3, y));
    EXPECT_EQ(list.GetCheck(0), 1);

    // The click on a box selects its row as well, and only that row.
    RECT second = {};
    ASSERT_TRUE(list.GetItemRect(1, &second, LVIR_BOUNDS));
    const int y1 = (second.top + second.bottom) / 2;
    // The state is remembered instead of assumed, since row 1 was already toggled through three
    // states above.
    const int before = list.GetCheck(1);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(second.left + list.m_nCheckSize / 2, y1));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(second.left + list.m_nCheckSize / 2, y1));
    EXPECT_NE(list.GetCheck(1), before) << "the box toggled";
    EXPECT_TRUE(list.GetItemState(1, LVIS_SELECTED) & LVIS_SELECTED) << "its row is selected";
    EXPECT_FALSE(list.GetItemState(0, LVIS_SELECTED) & LVIS_SELECTED);
    // Row 0 was clicked before, so a count of 1 proves that the new selection replaced the old
    // one.
    EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(OwnerDataListTest, ParentShowsTheMenuForId0xFFFE)
{
    Fill({{"Anna", ""}});
    list.m_nContextMenu = kList6ParentMenu;
    // Clears messages of this kind first, so the one taken below can only come from this right
    // click.
    host.Drop(WM_LIST6_CONTEXTMENU, WM_LIST6_CONTEXTMENU);
    NMHDR nm = {list.m_hWnd, kListId, static_cast<UINT>(NM_RCLICK)};
    host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
    MSG m;
    ASSERT_TRUE(host.Take(WM_LIST6_CONTEXTMENU, &m));
    // The message carries the list's id, which lets a parent with several lists tell which one was
    // clicked.
    EXPECT_EQ(m.wParam, kListId);
    // With no menu id set, the same right click must post nothing.
    list.m_nContextMenu = 0;
    host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
    EXPECT_FALSE(host.Take(WM_LIST6_CONTEXTMENU, &m));
}

// Copy, paste and mapped keys are posted; Delete and Enter are not this
// list's commands and go on to the list view.
TEST_F(OwnerDataListTest, KeysArePostedAsCommandsWithoutDeleteAndEnter)
{
    list.m_nCopyCommand = 13;
    list.m_nPasteCommand = 14;
    list.m_keyCommands.SetAt(VK_INSERT, 32786);
    // A key mapped to command 0 counts as unmapped: nothing is posted and the key goes on to the
    // list view.
    list.m_keyCommands.SetAt(VK_F3, 0);
    struct Case {
        UINT key;
        bool ctrl, shift;
        UINT command;  // 0: handed on
    } cases[] = {
        {VK_DELETE, false, false, 0},
        {VK_RETURN, false, false, 0},
        {'C', true, false, 13},
        {VK_INSERT, true, false, 13},
        {'V', true, false, 14},
        {VK_INSERT, false, true, 14},
        {VK_INSERT, false, false, 32786},
        {VK_F3, false, false, 0},
        {'X', true, false, 0},
    };
    host.Drop(WM_COMMAND, WM_COMMAND);
    for (const Case& c : cases) {
        // The modifiers are set in the thread's keyboard state, where the high bit 0x80 means the
        // key is down. The message itself carries only the main key.
        BYTE keys[256] = {};
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        MSG msg = {list.m_hWnd, WM_KEYDOWN, c.key, 1};
        // TRUE means the key was used up. It must be returned exactly when a command was posted;
        // otherwise the key would be lost or handled twice.
        EXPECT_EQ(list.PreTranslateMessage(&msg), c.command != 0) << c.key;
        MSG posted;
        const bool got = host.Take(WM_COMMAND, &posted);
        EXPECT_EQ(got, c.command != 0) << c.key;
        if (got) {
            EXPECT_EQ(posted.wParam, c.command) << c.key;
        }
    }
    // Releases Ctrl and Shift again, as the keyboard state outlives the loop and would affect
    // later key handling on this thread.
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    // A key of a window inside the list (an edit) is not the list's.
    MSG other = {host.m_hWnd, WM_KEYDOWN, VK_INSERT, 1};
    EXPECT_FALSE(list.PreTranslateMessage(&other));
}

TEST_F(OwnerDataListTest, OwnContextMenuSendsTheChosenCommandToItsOwner)
{
    Fill({{"Anna", ""}, {"Bert", ""}});
    list.m_nContextMenu = 1;
    list.m_pMenuOwner = &host;
    // The menu is run with both values of this style entry, and the outcome must be the same.
    for (int style : {0, 1}) {
        ThemeStyleTable[6] = style;
        ::SetForegroundWindow(host.m_hWnd);
        // The keys are queued before the menu opens, because the notification below does not
        // return until the menu is closed. Two steps down reach the second entry, 4002, and Enter
        // chooses it.
        host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        host.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        NMHDR nm = {list.m_hWnd, kListId, static_cast<UINT>(NM_RCLICK)};
        host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
        MSG m;
        ASSERT_TRUE(host.Take(WM_COMMAND, &m)) << style;
        EXPECT_EQ(LOWORD(m.wParam), 4002) << style;
        // The global pointer to the open menu must be cleared once the menu is gone.
        EXPECT_EQ(ActiveOwnerDrawMenu, nullptr);
        EXPECT_FALSE(host.Take(WM_LIST6_CONTEXTMENU, &m));
        // Removes key messages left in the queue, so they cannot steer the menu of the next round.
        host.Drop(WM_KEYFIRST, WM_KEYLAST);
    }
}

TEST_F(OwnerDataListTest, ColumnsFitTheWidthLessTheScrollBarUntilTheUserDragsADivider)
{
    Fill({{"Anna", ""}});
    const int bar = ::GetSystemMetrics(SM_CXVSCROLL);
    // These are the natural widths the fitting starts from; 150 in all.
    list.m_widths[0] = 100;
    list.m_widths[1] = 50;
    list.m_nStretchColumn = 1;
    list.FitColumnsToWidth(400, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    // The stretch column takes all the spare room less 2. With a scroll bar of 17 that is 50 + 233
    // - 2 = 281.
    EXPECT_EQ(list.GetColumnWidth(1), 50 + (400 - bar - 150) - 2);
    list.m_nStretchColumn = -1;
    // Adding the bar's width leaves exactly 400 to share. Without a stretch column it is split 100
    // to 50 and cut to whole numbers: 266 and 133.
    list.FitColumnsToWidth(400 + bar, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 266);
    EXPECT_EQ(list.GetColumnWidth(1), 133);
    // Narrower than the natural widths: those stand.
    list.FitColumnsToWidth(100 + bar, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    EXPECT_EQ(list.GetColumnWidth(1), 50);
    // Redrawing is switched back on after the change (WM_SETREDRAW FALSE
    // clears WS_VISIBLE while it holds).
    EXPECT_TRUE(list.GetStyle() & WS_VISIBLE);

    // A size change refits once the posted refit arrives.
    list.SetWindowPos(nullptr, 0, 0, 300 + bar, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The refit is posted and not done during the resize, so messages are pumped until the width
    // arrives, at most 1000 rounds. The usable 300 is shared as 200 and 100.
    for (int i = 0; i < 1000 && list.GetColumnWidth(0) != 200; ++i)
        PumpMessages(1);
    EXPECT_EQ(list.GetColumnWidth(0), 200);
    EXPECT_EQ(list.GetColumnWidth(1), 100);

    NMHEADERA nm = {};
    nm.hdr.hwndFrom = list.GetHeaderCtrl()->m_hWnd;
    // The header sends this when the user starts to drag a divider. From then on the user's widths
    // stand, and the later fit to 800 changes nothing.
    nm.hdr.code = HDN_BEGINTRACKA;
    list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    list.FitColumnsToWidth(800, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 200);
}

class OwnerDataDrawTest : public OwnerDataListTest {
protected:
    // Dark pixels of each column's cell when row 0 is drawn on a canvas.
    std::vector<int> DrawRow(DWORD state, int strikeColumn)
    {
        // The state goes straight into the store, and DrawItem is called directly below, so no
        // repaint of the window is needed.
        list.m_store.SetState(0, state);
        list.m_nStrikeColumn = strikeColumn;
        RECT bounds = {};
        list.GetItemRect(0, &bounds, LVIR_BOUNDS);
        // The canvas covers the row at its window coordinates, so the cell rectangles below can be
        // used without shifting.
        Canvas canvas(bounds.right + 10, bounds.bottom + 10);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = 0;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hDC = canvas.hdc();
        dis.rcItem = bounds;
        list.DrawItem(&dis);
        std::vector<int> dark;
        for (int i = 0; i < 2; ++i) {
            RECT cell = {};
            // The label rectangle is used because for column 0 the bounds would cover the whole
            // row and mix in the other column's pixels.
            list.GetSubItemRect(0, i, LVIR_LABEL, &cell);
            dark.push_back(canvas.Count(cell.left, cell.top, cell.right, cell.bottom, IsDarkPixel));
            // Keeps how far right each cell's dark pixels reach, a measure of the text width that
            // the pixel count alone does not give.
            m_nRight[i] = canvas.Columns(cell.left, cell.top, cell.right, cell.bottom, IsDarkPixel).second;
        }
        return dark;
    }
    int m_nRight[2] = {};
};

TEST_F(OwnerDataDrawTest, StrikeOutFollowsTheStrikeColumn)
{
    // Without the boxes, the dark pixels of the first column come from the text and its strike
    // line alone.
    list.m_bCheckBoxes = 0;
    Fill({{"Mmmmmmmm", "Mmmmmmmm"}});
    const std::vector<int> plain = DrawRow(0, -1);
    const std::vector<int> all = DrawRow(LIST6_STRIKE, -1);
    const std::vector<int> second = DrawRow(LIST6_STRIKE, 1);
    // Guards the comparisons below: if nothing were drawn, they would say nothing about the strike
    // line.
    ASSERT_GT(plain[0], 0);
    EXPECT_GT(all[0], plain[0]);
    EXPECT_GT(all[1], plain[1]);
    // Strike column -1 strikes all columns, while 1 strikes only the second. The first must then
    // look exactly as in the plain drawing.
    EXPECT_EQ(second[0], plain[0]);
    EXPECT_GT(second[1], plain[1]);
    // Drawn again because m_nRight still holds the values of the last, struck drawing.
    DrawRow(0, -1);
    const int plainRight = m_nRight[0];
    DrawRow(LIST6_BOLD, -1);
    EXPECT_GT(m_nRight[0], plainRight);  // bold text is wider
}

TEST_F(OwnerDataDrawTest, RowFontsAreMadeOnce)
{
    Fill({{"Anna", "x"}, {"Bert", "y"}});
    const HFONT normal = list.GetRowFont(false, false);
    const HFONT boldStruck = list.GetRowFont(true, true);
    DrawRow(LIST6_BOLD | LIST6_STRIKE, -1);
    DrawRow(0, -1);
    // The same handles after two drawings show that the fonts are kept and not made anew for each
    // row.
    EXPECT_EQ(list.GetRowFont(false, false), normal);
    EXPECT_EQ(list.GetRowFont(true, true), boldStruck);
    EXPECT_NE(normal, boldStruck);
    // Bold alone and struck alone need separate fonts, so all four combinations of the flags must
    // be kept apart.
    EXPECT_NE(list.GetRowFont(true, false), list.GetRowFont(false, true));
    LOGFONTA lf = {};
    ASSERT_NE(::GetObjectA(boldStruck, sizeof(lf), &lf), 0);
    EXPECT_TRUE(lf.lfStrikeOut);
    EXPECT_GE(lf.lfWeight, FW_BOLD);
    // A new kit-wide size makes new fonts.
    const int saved = g_nList6FontSize;
    // The size is global to all lists of this kind. It is saved first and restored at the end, and
    // only EXPECT checks stand in between, so a failed check does not skip the restore.
    g_nList6FontSize = 120;
    LOGFONTA big = {};
    ::GetObjectA(list.GetRowFont(false, false), sizeof(big), &big);
    LOGFONTA small = {};
    g_nList6FontSize = 90;
    ::GetObjectA(list.GetRowFont(false, false), sizeof(small), &small);
    // Font heights may be negative, which means character height, so the sizes are compared by
    // absolute value.
    EXPECT_GT(std::abs(big.lfHeight), std::abs(small.lfHeight));
    g_nList6FontSize = saved;
}

TEST_F(OwnerDataDrawTest, ShortPerColumnArraysDrawWithDefaults)
{
    list.m_bCheckBoxes = 0;
    Fill({{"Anna", "Mmmmmm"}});
    // Column 1 lies outside all three shortened arrays. Drawing and sorting must check the array
    // size before reading a column's entry.
    list.m_crColumnBack.SetSize(0);
    list.m_crColumnText.SetSize(1);
    list.m_sortKinds.SetSize(0);
    const std::vector<int> dark = DrawRow(0, -1);
    EXPECT_GT(dark[1], 0);
    // Without an entry of its own the column falls back to the list's background colour.
    EXPECT_EQ(list.GetColumnBack(1), list.m_crBackground);
    ClickHeader(1);  // no sort kind: text order
    EXPECT_EQ(list.GetItemCount(), 1);
}

}  // namespace
