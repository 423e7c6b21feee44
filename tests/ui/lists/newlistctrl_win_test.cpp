// The kit's report lists in a real window: filling, sorting on a header
// click with the sort kinds, keys posted as commands, check boxes and their
// three states across a re-sort, context menu routing, column fitting,
// export through the window and screenshots of both list classes. Printing
// onto a print document is tested with the print layer (tests/print).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/ui/kittest.h"
#include "ui/lists/columnwnd.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/core/theme.h"

using namespace kittest;

namespace {

// Control id of the fixture's list. The faked notifications carry it in idFrom, and the selection
// message hands it back in lParam.
const UINT kListId = 321;

// A list whose context menu is built in memory.
template <class Base>
class TestList : public Base {
public:
    // The commands sit in a popup under a bar, the shape in which a menu resource loads. The popup
    // belongs to the bar once appended, so destroying the bar frees both. The id is ignored, so a
    // nonzero m_nContextMenu is enough for a test.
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

// Runs the same window setup for either list class. The list is a child of the host, which
// receives its notifications and keeps the messages a test later takes or drops.
template <class List>
class ListFixture : public ::testing::Test {
protected:
    // The theme tables are reset and the theme applied before a window exists, so the list is
    // created under known settings. A failed ASSERT here keeps the test body from running, while
    // TearDown still does.
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ASSERT_TRUE(host.Make());
        RECT r = {10, 10, 410, 310};
        ASSERT_TRUE(list.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, r, &host, kListId));
        list.InitListStyle();
    }
    // The child window goes before its parent, while the C++ object is still alive. The second
    // table reset undoes what a test wrote into the theme, such as ThemeStyleTable[6].
    void TearDown() override
    {
        list.DestroyWindow();
        host.DestroyWindow();
        ResetThemeTables();
    }
    // Gives each row two marks of its place in the input: item data 100 + i and the text i in
    // column 1. The third text gets 102 and "2", so a test can tell after a sort where a row came
    // from.
    void Fill(int kind, const std::vector<const char*>& texts)
    {
        list.SetColumnCount(2);
        list.DefineColumn(0, "Name", LVCFMT_LEFT, kind);
        list.DefineColumn(1, "Nr", LVCFMT_RIGHT, 1);
        for (size_t i = 0; i < texts.size(); ++i) {
            // The index AddItem returns is used for the following calls, so they reach the new row
            // wherever it was inserted.
            int item = list.AddItem(texts[i], -1);
            list.SetItemData(item, 100 + i);
            list.SetCellText(item, 1, std::to_string(i).c_str());
        }
    }
    // Builds the notification a list view sends its parent on a header click, with iItem -1
    // because no row is involved. It is sent and not posted, so its handler has run when this
    // returns and the new order can be read at once.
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
    // Reads one column from top to bottom in the present row order, as the list returns it, tags
    // included.
    std::vector<std::string> Column(int column)
    {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetItemCount(); ++i)
            out.push_back(list.GetItemText(i, column).GetString());
        return out;
    }
    // Declared before the list, so the host object is destroyed after it.
    ListTestHost host;
    List list;
};

typedef ListFixture<TestList<CNewListCtrl3>> ReportListTest;
typedef ListFixture<TestList<CNewListCtrl5>> CheckListTest;

TEST_F(ReportListTest, HeaderClickSortsByTheColumnKind)
{
    // The member sorted is column 0 after one click. Kind 1 reads "1.234" as 1234, and the two
    // equal values keep their input order. Kind 5 puts the larger number first, kind 4 puts 1990
    // before 1950, and kind 7 compares the digits inside the text as a number, so "Raum 9"
    // precedes "Raum 10".
    struct Case {
        int kind;
        std::vector<const char*> texts;
        std::vector<std::string> sorted;
    } cases[] = {
        {0, {"b", "<b>C", "a"}, {"a", "b", "<b>C"}},                      // mark-up off for the comparison
        {1, {"1234", "9", "1.234", "10"}, {"9", "10", "1234", "1.234"}},  // equal numbers by position
        {5, {"9", "10", "2"}, {"10", "9", "2"}},
        {4, {"02.02.1950", "03.01.1990"}, {"03.01.1990", "02.02.1950"}},
        {7, {"Raum 10", "Raum 9"}, {"Raum 9", "Raum 10"}},
        {12, {"z", "a"}, {"z", "a"}},  // no order: left as it is
    };
    for (const Case& c : cases) {
        // The same list serves each case, and each expects the order of a first click although
        // column 0 was already clicked in the case before.
        list.DeleteAllItems();
        Fill(c.kind, c.texts);
        ClickHeader(0);
        EXPECT_EQ(Column(0), c.sorted) << "kind " << c.kind;
        // Values, data and texts of other columns move with their rows.
        for (int i = 0; i < list.GetItemCount(); ++i) {
            // Column 1 leads back to the input position. For kind 7 the top row is "Raum 9" with
            // "1" in column 1, so its data must be 101 and its text texts[1].
            size_t from = std::stoul(list.GetItemText(i, 1).GetString());
            EXPECT_EQ(list.GetItemData(i), 100 + from);
            EXPECT_STREQ(list.GetCellText(i, 0), c.texts[from]);
        }
    }
}

TEST_F(ReportListTest, SelectionFollowsItsRowAndIsNotReportedAsAChange)
{
    Fill(0, {"c", "a", "b"});
    list.SelectOnly(0);
    // Filling and selecting may have queued messages of their own. They are dropped here so that
    // whatever is found after the click comes from the sort.
    host.Drop(WM_USER + 102, WM_USER + 103);
    ClickHeader(0);
    // "c" was selected in row 0 and sorts behind "a" and "b", so the selection must now be in row
    // 2.
    EXPECT_EQ(list.GetNextSelected(nullptr), 2);
    EXPECT_STREQ(list.GetItemText(2, 0), "c");
    MSG m;
    EXPECT_FALSE(host.Take(WM_USER + 102, &m));
    // A real change of selection, as the counterpart to the silent sort: it posts one message for
    // the loss, one for the gain, and WM_USER + 103 as well.
    list.SelectOnly(1);
    ASSERT_TRUE(host.Take(WM_USER + 102, &m));
    EXPECT_EQ(static_cast<int>(m.wParam), -1);  // item 2 lost the selection first
    ASSERT_TRUE(host.Take(WM_USER + 102, &m));
    EXPECT_EQ(static_cast<int>(m.wParam), 1);
    EXPECT_EQ(static_cast<UINT>(m.lParam), kListId);
    EXPECT_TRUE(host.Take(WM_USER + 103, &m));
}

TEST_F(ReportListTest, CellsAreReadWhole)
{
    Fill(0, {"x"});
    // With the ending the text has 5003 characters. The marker "end" would be missing if a read
    // stopped at a fixed buffer size.
    std::string longText(5000, 'q');
    longText += "end";
    list.SetCellText(0, 1, longText.c_str());
    EXPECT_EQ(std::string(list.GetCellText(0, 1).GetString()), longText);
    EXPECT_EQ(std::string(list.GetItemText(0, 1).GetString()), longText);
    char small[8] = "";
    LVITEMA item = {};
    item.iSubItem = 1;
    item.pszText = small;
    item.cchTextMax = sizeof(small);
    // The raw message keeps to the caller's buffer: 8 bytes hold 7 characters and the terminating
    // zero, and the result counts the characters without the zero.
    EXPECT_EQ(list.SendMessage(LVM_GETITEMTEXTA, 0, reinterpret_cast<LPARAM>(&item)), 7);
    EXPECT_STREQ(small, "qqqqqqq");
    // Items removed by the list view's own calls leave the store too.
    list.DeleteItem(0);
    EXPECT_EQ(list.GetModel().GetItemCount(), 0);
}

TEST_F(ReportListTest, KeysArePostedAsCommands)
{
    list.m_nDeleteCommand = 11;
    list.m_nEnterCommand = 12;
    list.m_nCopyCommand = 13;
    list.m_nPasteCommand = 14;
    list.m_keyCommands.SetAt(VK_F2, 15);
    // A key entered with command 0 counts as having none: F3 must be handed on just like F4, which
    // is not in the map.
    list.m_keyCommands.SetAt(VK_F3, 0);
    struct Case {
        UINT key;
        bool ctrl, shift;
        UINT command;  // 0: handed on
    } cases[] = {
        {VK_DELETE, false, false, 11},
        {VK_RETURN, false, false, 12},
        {'C', true, false, 13},
        {VK_INSERT, true, false, 13},
        {'V', true, false, 14},
        {VK_INSERT, false, true, 14},
        {VK_F2, false, false, 15},
        {VK_F3, false, false, 0},
        {'X', true, false, 0},
        {VK_F4, false, false, 0},
    };
    for (const Case& c : cases) {
        // SetKeyboardState fills the key table of this thread, which GetKeyState reads. The high
        // bit 0x80 marks a key as held down, so modifiers can be set without real input.
        BYTE keys[256] = {};
        keys[VK_CONTROL] = c.ctrl ? 0x80 : 0;
        keys[VK_SHIFT] = c.shift ? 0x80 : 0;
        ::SetKeyboardState(keys);
        MSG msg = {list.m_hWnd, WM_KEYDOWN, c.key, 1};
        // A key with a command is consumed and reported as handled. One without a command returns
        // FALSE and must leave no WM_COMMAND in the host's queue.
        EXPECT_EQ(list.PreTranslateMessage(&msg), c.command != 0) << c.key;
        MSG posted;
        bool got = host.Take(WM_COMMAND, &posted);
        EXPECT_EQ(got, c.command != 0) << c.key;
        if (got) {
            EXPECT_EQ(posted.wParam, c.command);
            EXPECT_EQ(posted.lParam, 0);
        }
    }
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    // Without a copy command Ctrl+C goes on to the list.
    list.m_nCopyCommand = 0;
    none[VK_CONTROL] = 0x80;
    ::SetKeyboardState(none);
    MSG msg = {list.m_hWnd, WM_KEYDOWN, 'C', 1};
    EXPECT_FALSE(list.PreTranslateMessage(&msg));
    // Ctrl is released again, as the key table belongs to the thread and would carry over into the
    // tests that follow.
    none[VK_CONTROL] = 0;
    ::SetKeyboardState(none);
}

TEST_F(ReportListTest, ContextMenuSendsTheChosenCommandToItsOwner)
{
    Fill(0, {"a", "b"});
    list.m_nContextMenu = 1;
    list.m_pMenuOwner = &host;
    // The menu is run under both values of the theme entry, and each pass must deliver the same
    // command.
    for (int style : {0, 1}) {
        ThemeStyleTable[6] = style;
        ::SetForegroundWindow(host.m_hWnd);
        // The keys are queued before the menu opens because the SendMessage below does not return
        // until the menu closes. Its modal loop then finds them waiting: down to "Eins", down to
        // "Zwei", Return to choose 4002.
        host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        host.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        NMITEMACTIVATE nm = {};
        nm.hdr.hwndFrom = list.m_hWnd;
        nm.hdr.idFrom = kListId;
        nm.hdr.code = NM_RCLICK;
        host.SendMessage(WM_NOTIFY, kListId, reinterpret_cast<LPARAM>(&nm));
        MSG m;
        ASSERT_TRUE(host.Take(WM_COMMAND, &m)) << style;
        EXPECT_EQ(LOWORD(m.wParam), 4002) << style;
        // The pointer to the open owner-drawn menu must be cleared once the menu has closed.
        EXPECT_EQ(ActiveOwnerDrawMenu, nullptr);
        // Keys the menu left in the queue would otherwise steer the menu of the next pass.
        host.Drop(WM_KEYFIRST, WM_KEYLAST);
    }
}

TEST_F(ReportListTest, ColumnsStretchUntilTheUserDragsADivider)
{
    Fill(0, {"a"});
    // The expected widths are derived from the system's scroll bar width, since it differs between
    // machines and settings.
    const int bar = ::GetSystemMetrics(SM_CXHSCROLL);
    list.m_pWidths[0] = 100;
    list.m_pWidths[1] = 50;
    list.m_nStretchColumn = 1;
    list.FitColumnsToWidth(400, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 100);
    // The stretch column takes the whole surplus, less 2 pixels. With a scroll bar of 17, 400 - 17
    // - 150 leaves 233, so column 1 becomes 50 + 233 - 2 = 281 while column 0 stays at 100.
    EXPECT_EQ(list.GetColumnWidth(1), 50 + (400 - bar - 150) - 2);
    list.m_nStretchColumn = -1;
    list.FitColumnsToWidth(400 + bar, 100);
    // Without a stretch column the widths grow in proportion. Adding bar to the width leaves 400
    // to share at 100 to 50: 266.67 and 133.33, both rounded down.
    EXPECT_EQ(list.GetColumnWidth(0), 266);
    EXPECT_EQ(list.GetColumnWidth(1), 133);

    // The header is a child of the list, so its notification goes to the list itself and not to
    // the host. Once dragging has begun, fitting to 800 must leave the user's widths alone.
    NMHEADERA nm = {};
    nm.hdr.hwndFrom = list.GetHeaderCtrl()->m_hWnd;
    nm.hdr.code = HDN_BEGINTRACKA;
    list.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
    list.FitColumnsToWidth(800, 100);
    EXPECT_EQ(list.GetColumnWidth(0), 266);
}

TEST_F(ReportListTest, AutoSizeMeasuresShownTextsAndTheSumLine)
{
    // This sum line gets no window here. The test reads only the cell count, formats and widths
    // that the list writes into it.
    CColumnWnd bar;
    list.m_pColumnWnd = &bar;
    Fill(0, {"<b>kurz", "<group>eine sehr lange Gruppenzeile ohne Einfluss"});
    bar.m_strCell[1] = "1.234.567.890 EUR";
    list.AutoSizeColumns(-1);
    EXPECT_EQ(bar.m_nCells, 2);
    EXPECT_EQ(bar.m_nCellFormat[1], static_cast<UINT>(DT_RIGHT));
    EXPECT_EQ(bar.m_nCellWidth[0], list.GetColumnWidth(0));
    // The group row does not widen column 0; the sum text widens column 1.
    EXPECT_LT(list.m_pWidths[0], 150);
    // The cells of column 1 hold just "0" and "1", so it can be wider than column 0 only because
    // of the sum text.
    EXPECT_GT(list.m_pWidths[1], list.m_pWidths[0]);
}

TEST_F(ReportListTest, ExportWritesTheShownList)
{
    Fill(0, {"Meier", "<b>Schulz"});
    ASSERT_TRUE(list.ExportCsv("liste.csv"));
    // Opened in binary mode so that the line ends are compared as the bytes \r\n that were
    // written.
    FILE* f = fopen("liste.csv", "rb");
    ASSERT_NE(f, nullptr);
    char buffer[256] = "";
    size_t n = fread(buffer, 1, sizeof(buffer) - 1, f);
    fclose(f);
    // The tag of "<b>Schulz" is left out of the export, fields are quoted and separated by
    // semicolons, and the header row comes first.
    EXPECT_EQ(std::string(buffer, n), "\"Name\";\"Nr\"\r\n\"Meier\";\"0\"\r\n\"Schulz\";\"1\"\r\n");
    // The folder does not exist, so the file cannot be opened and the export must report failure.
    EXPECT_FALSE(list.ExportHtml("no\\such\\folder\\x.html"));
}

TEST_F(ReportListTest, ShotOfRowMarkup)
{
    list.ModifyStyleEx(0, 0);
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list.SetColumnCount(3);
    list.DefineColumn(0, "Name", LVCFMT_LEFT, 0);
    list.DefineColumn(1, "Ort", LVCFMT_LEFT, 0);
    list.DefineColumn(2, "Anteil", LVCFMT_RIGHT, 0);
    const char* rows[][3] = {
        {"<group>Freunde", "", ""},
        {"<b>Meier", "<red>Bonn", "<proz>40"},
        {"<tab>Schulz", "<green>K\xF6ln", "<proz>-30"},
        {"<line>", "", ""},
        {"<subgroup>Kollegen", "", ""},
        {"Weber", "<blue>Berlin", "12"},
    };
    for (auto& r : rows) {
        int i = list.AddItem(r[0], -1);
        list.SetCellText(i, 1, r[1]);
        list.SetCellText(i, 2, r[2]);
    }
    list.SetCheck(1, TRUE);
    CColumnWnd bar;
    // Starts at the list's bottom edge, 310, with the same left and right, so the sum cells stand
    // under their columns in the picture.
    RECT barRect = {10, 310, 410, 334};
    ASSERT_TRUE(bar.Create("", WS_VISIBLE | BS_OWNERDRAW, barRect, &host, 322));
    list.m_pColumnWnd = &bar;
    // The columns are defined again now that the bar is attached, and column 1 changes from left
    // to centred. The rows added before stay in the list.
    list.SetColumnCount(3);
    list.DefineColumn(0, "Name", LVCFMT_LEFT, 0);
    list.DefineColumn(1, "Ort", LVCFMT_CENTER, 0);
    list.DefineColumn(2, "Anteil", LVCFMT_RIGHT, 0);
    bar.m_strCell[0] = "<b>Summe";
    bar.m_strCell[1] = "<green>2 Orte";
    bar.m_strCell[2] = "<big><b><red>52";
    list.AutoSizeColumns(1);
    PumpMessages(1);
    // The test checks that the picture could be saved. Its content is not compared with anything.
    EXPECT_TRUE(SaveWindowShot(host.m_hWnd, "reportlist.png"));
}

// Sizing measures each cell by the font's character widths within the
// pass; every width is the one the font measures for the whole text, in
// the normal and in the bold face.
TEST_F(ReportListTest, SizingMeasuresCellsAsTheFontDoes)
{
    // The texts mix bold and normal face, letter pairs that fonts often kern, digits, and
    // characters above 0x7F. One literal is split after \xDF because the following "e" is a hex
    // digit and would be read as part of the escape.
    const char* const texts[] = {"Erika Mustermann-12345", "<b>M\xFCller & S\xF6hne GmbH", "AVATAR Wa To",
                                 "<b>WWW iii 0123456789", "+49 69 0000001", "Hauptstra\xDF"
                                                                            "e 12 \x80"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        list.SetColumnCount(1);
        // The heading is empty and the list has one row, so the width of the column can come from
        // that one text.
        list.DefineColumn(0, "", LVCFMT_LEFT, 0);
        list.DeleteAllItems();
        list.AddItem(text, -1);
        list.AutoSizeColumns(-1);
        const int alone = list.GetDisplayTextWidth(0, 0);
        // Sizing adds 20 pixels to the text. Exact equality is required, so a rounding error of
        // one pixel in the summed character widths would show.
        EXPECT_EQ(list.m_pWidths[0], alone + 20);
    }
}

// A list of plain cells (the user's own data) reads no mark-up: a name
// "<group>Freunde" is no heading band, "<b>x" is shown, sized and sorted
// with its tag as text, and both are drawn like the plain row beside them.
TEST_F(ReportListTest, PlainCellsShowWhatLooksLikeMarkupAsText)
{
    list.SetCellMarkup(FALSE);
    Fill(0, {"<group>Freunde", "<b>x", "x"});
    list.SetColumnWidth(0, 150);
    list.SetColumnWidth(1, 80);
    CString shown;
    list.GetDisplayText(shown, 1, 0);
    EXPECT_EQ(shown, "<b>x");
    // The tag adds three characters to the single "x", so the row must measure more than twice the
    // plain one. Read as mark-up, the same cell is one bold "x" and stays below that limit.
    EXPECT_GT(list.GetDisplayTextWidth(1, 0), 2 * list.GetDisplayTextWidth(2, 0)) << "the tag is measured as text";
    list.SetCellMarkup(TRUE);
    EXPECT_LT(list.GetDisplayTextWidth(1, 0), 2 * list.GetDisplayTextWidth(2, 0)) << "as mark-up: only the bold x";
    list.SetCellMarkup(FALSE);

    RECT client;
    list.GetClientRect(&client);
    const COLORREF groupBack = list.m_crGroupBack;
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        RECT bounds;
        list.GetItemRect(item, &bounds, LVIR_BOUNDS);
        Canvas drawn(client.right, client.bottom, 0x00FF00);
        // DrawItem is called directly with a memory canvas in place of the screen. The row keeps
        // its client coordinates, which is why the canvas is as large as the client area.
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = item;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = list.m_hWnd;
        dis.hDC = drawn.hdc();
        dis.rcItem = bounds;
        list.DrawItem(&dis);
        EXPECT_EQ(drawn.Count(bounds.left, bounds.top, bounds.right, bounds.bottom,
                              [&](COLORREF c) { return c == groupBack; }),
                  0)
            << "no heading band";
        // The text starts with the tag's "<": ink in the cell's first pixels
        // after the padding, as for any text.
        RECT label;
        list.GetItemRect(item, &label, LVIR_LABEL);
        // A pixel counts as ink when red and green are both below 0x80. Dark text passes, while
        // white and the pure green given to the canvas do not.
        const int ink = drawn.Count(label.left, bounds.top, label.right, bounds.bottom,
                                    [](COLORREF c) { return GetRValue(c) < 0x80 && GetGValue(c) < 0x80; });
        EXPECT_GT(ink, 0) << "the text is drawn";
    }
    list.SortByColumn(0);
    // "<b" comes before "<g", and both before "x". Without the tags "Freunde" would have come
    // first.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"<b>x", "<group>Freunde", "x"})) << "sorted by the whole text";
}

// The check box of a row is drawn whole: neither the image nor the label
// area of the first column is filled over it, and it stands where a click
// toggles it.
TEST_F(ReportListTest, CheckBoxesAreDrawnWholeWhereTheyAreClicked)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    Fill(0, {"Meier", "<tab>Schulz"});
    list.SetCheck(0, TRUE);
    list.SetCheck(1, TRUE);
    list.SetColumnWidth(0, 150);
    list.SetColumnWidth(1, 80);
    RECT client;
    list.GetClientRect(&client);
    const int size = list.m_nIconSize;
    for (int item = 0; item < 2; ++item) {
        SCOPED_TRACE(item);
        RECT bounds, icon;
        list.GetItemRect(item, &bounds, LVIR_BOUNDS);
        list.GetItemRect(item, &icon, LVIR_ICON);
        // The box of a plain row starts at the row's left edge, that of the "<tab>" row at its
        // indented icon area, each 2 pixels further in.
        const int left = (item == 1 ? icon.left : bounds.left) + 2;
        // Centred in the row, but never above its top if the box is the taller one: a row of 20
        // with a box of 16 puts it 2 pixels down.
        const int top = bounds.top + std::max<int>(0, (bounds.bottom - bounds.top - size) / 2);

        Canvas drawn(client.right, client.bottom);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_LISTVIEW;
        dis.itemID = item;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = list.m_hWnd;
        dis.hDC = drawn.hdc();
        dis.rcItem = bounds;
        list.DrawItem(&dis);
        // The checked box, image 1, is drawn by itself at the same coordinates, so the two
        // canvases can be compared pixel by pixel. Anything painted over the box afterwards shows
        // up as a difference.
        Canvas alone(client.right, client.bottom);
        list.m_checkImages.Draw(&alone.DC(), 1, CPoint(left, top), ILD_TRANSPARENT);

        int wrong = 0;
        for (int y = top; y < top + size && y < client.bottom; ++y)
            for (int x = left; x < left + size; ++x)
                wrong += drawn.Pixel(x, y) != alone.Pixel(x, y);
        EXPECT_EQ(wrong, 0) << "pixels of the checked box covered";

        // A click in the box's middle unchecks the row.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left + size / 2, top + size / 2));
        // The button-down alone must have toggled the box, as no button-up is sent. The point
        // clicked comes from the same left and top as the comparison above.
        EXPECT_FALSE(list.GetCheck(item));
    }
}

TEST_F(CheckListTest, ThirdCheckStateSurvivesSorting)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    // Check states are kept by item data value and not by row, which is what lets them outlast a
    // sort and even a refill.
    list.m_bCheckByData = 1;
    Fill(0, {"c", "a", "b"});
    PumpMessages(1);
    host.Drop(WM_USER + 102, WM_USER + 103);
    RECT bounds = {};
    list.GetItemRect(0, &bounds, LVIR_BOUNDS);
    const int rowHeight = bounds.bottom - bounds.top;
    // Five pixels inside a box of 13 that is centred in the row: at a row height of 21 the point
    // lies (21 - 13) / 2 + 5 = 9 pixels below the row's top.
    const LPARAM at = MAKELPARAM(bounds.left + 5, bounds.top + (rowHeight - 13) / 2 + 5);
    // Starting from 0, a full round of the three states and then two more clicks, so that the row
    // enters the sort in state 2.
    int expected[] = {1, 2, 0, 1, 2};
    for (int state : expected) {
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        list.SendMessage(WM_LBUTTONUP, 0, at);
        EXPECT_EQ(list.GetCheck(0), state);
        MSG m;
        // Each click on the box posts WM_USER + 103 with the row in wParam. The rest is dropped so
        // that the next round finds its own message.
        ASSERT_TRUE(host.Take(WM_USER + 103, &m));
        EXPECT_EQ(static_cast<int>(m.wParam), 0);
        host.Drop(WM_USER + 102, WM_USER + 103);
    }
    EXPECT_EQ(list.GetNextSelected(nullptr), -1);  // the clicks did not select
    ClickHeader(0);
    EXPECT_STREQ(list.GetItemText(2, 0), "c");
    EXPECT_EQ(list.GetCheck(2), 2);
    EXPECT_EQ(list.GetCheck(0), 0);
    // A refill keeps the state of the data value.
    list.DeleteAllItems();
    int item = list.AddItem("neu", -1);
    list.SetItemData(item, 100);
    // The new row has another text but the data value 100 that "c" had, and so takes over its
    // state 2 without a SetCheck.
    EXPECT_EQ(list.GetCheck(item), 2);
}

// A list the system draws (no owner drawing, as on the contact editor's
// group page) shows each row's stored state: the state image is the kit's
// empty, ticked or mixed box, the same after the fill, a click and the space
// bar, and the list's check reads the stored state back.
TEST_F(CheckListTest, SystemDrawnBoxesShowTheStoredState)
{
    TestList<CNewListCtrl5> plain;
    RECT r = {10, 10, 300, 200};
    ASSERT_TRUE(plain.Create(WS_VISIBLE | LVS_REPORT, r, &host, kListId + 1));
    plain.InitListStyle();
    plain.SetExtendedStyle(plain.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    plain.m_bCheckByData = 1;
    plain.SetColumnCount(1);
    plain.DefineColumn(0, "Gruppen", LVCFMT_LEFT, 0);
    const int filled[] = {0, 1, 2, 0};
    for (int i = 0; i < 4; ++i) {
        const int row = plain.AddItem(("Gruppe " + std::to_string(i)).c_str(), -1);
        // The data comes before the check, as the state is stored under the data value. The values
        // differ, so no two rows share a state.
        plain.SetItemData(row, static_cast<DWORD_PTR>(i));
        plain.SetCheck(row, filled[i]);
    }
    // A list view keeps the state image number in bits 12 to 15, counted from 1, with 0 for no
    // image. State 2 is image 3: 0x3000 >> 12 gives 3, less 1 is 2.
    auto shown = [&](int row) { return static_cast<int>(plain.GetItemState(row, LVIS_STATEIMAGEMASK) >> 12) - 1; };
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(plain.GetCheck(row), filled[row]) << row;
        EXPECT_EQ(shown(row), filled[row]) << row;
    }

    // The state images are the kit's boxes 6, 7 and 8.
    HIMAGELIST states = reinterpret_cast<HIMAGELIST>(plain.SendMessage(LVM_GETIMAGELIST, LVSIL_STATE, 0));
    ASSERT_TRUE(states);
    ASSERT_EQ(ImageList_GetImageCount(states), 3);
    const int size = plain.m_nIconSize;
    for (int i = 0; i < 3; ++i) {
        // Both images are drawn onto canvases of the same size and compared as pixels, since the
        // two image lists share no index or handle that could be compared.
        Canvas own(size, size), kit(size, size);
        ImageList_Draw(states, i, own.hdc(), 0, 0, ILD_TRANSPARENT);
        plain.m_checkImages.Draw(&kit.DC(), 6 + i, CPoint(0, 0), ILD_TRANSPARENT);
        int wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                wrong += own.Pixel(x, y) != kit.Pixel(x, y);
        EXPECT_EQ(wrong, 0) << "state image " << i;
    }

    // A click on the box of row 0 (state 0) shows the tick, the space bar on
    // the focused row the mixed box, then empty again.
    RECT bounds = {};
    plain.GetItemRect(0, &bounds, LVIR_BOUNDS);
    const LPARAM at = MAKELPARAM(bounds.left + 5, bounds.top + (bounds.bottom - bounds.top - 13) / 2 + 5);
    plain.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    plain.SendMessage(WM_LBUTTONUP, 0, at);
    EXPECT_EQ(plain.GetCheck(0), 1);
    EXPECT_EQ(shown(0), 1);
    // The space bar acts on the focused row, and the click on the box is not relied on to have set
    // the focus.
    plain.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    plain.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    plain.SendMessage(WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(plain.GetCheck(0), 2);
    EXPECT_EQ(shown(0), 2);
    plain.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(plain.GetCheck(0), 0);
    EXPECT_EQ(shown(0), 0);
    plain.SetColumnWidth(0, 200);
    plain.SetCheck(0, 1);
    plain.SetCheck(1, 2);
    PumpMessages(1);
    EXPECT_TRUE(SaveWindowShot(plain.m_hWnd, "checklist_system.png"));  // tick, mixed, mixed, empty
    plain.DestroyWindow();
}

TEST_F(CheckListTest, ShotOfColumnColoursAndCellMarkup)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | LVS_EX_CHECKBOXES);
    list.m_bCheckByData = 1;
    list.SetColumnCount(3);
    list.DefineColumn(0, "Name", LVCFMT_LEFT, 0);
    list.DefineColumn(1, "Status", LVCFMT_CENTER, 0);
    list.DefineColumn(2, "Fortschritt", LVCFMT_LEFT, 0);
    // A COLORREF holds blue in the high byte, so this is a light blue: red D0, green E0, blue F0.
    list.m_crColumnBack[1] = 0xF0E0D0;
    const char* rows[][3] = {
        {"<strike>Alt", "<gray>grau", "<proz>0"},
        {"<b>Fett", "<red>rot", "<proz>-250"},
        {"<tab>Einger\xFC"
         "ckt",
         "<green>gr\xFCn", "<proz>60"},
        {"<b><strike>Fett", "<blue>blau", "x"},
    };
    for (int i = 0; i < 4; ++i) {
        int item = list.AddItem(rows[i][0], i);
        list.SetItemData(item, i);
        list.SetCellText(item, 1, rows[i][1]);
        list.SetCellText(item, 2, rows[i][2]);
        // Rows 0 to 3 get the states 0, 1, 2 and 0, so the picture shows each kind of box.
        list.SetCheck(item, i % 3);
    }
    list.AutoSizeColumns(2);
    list.SelectOnly(3);
    PumpMessages(1);
    EXPECT_TRUE(SaveWindowShot(host.m_hWnd, "checklist.png"));
}

TEST_F(CheckListTest, HundredThousandRowsFillAndSort)
{
    const int rows = 100000;
    auto start = std::chrono::steady_clock::now();
    list.SetColumnCount(2);
    list.DefineColumn(0, "Name", LVCFMT_LEFT, 0);
    list.DefineColumn(1, "Nr", LVCFMT_RIGHT, 5);
    // Painting stays off during the fill and the timed sorts, so that the times are those of the
    // list's own work.
    list.SetRedraw(FALSE);
    for (int i = 0; i < rows; ++i) {
        char text[32];
        // 7919 shares no factor with 100000, so each number from 0 to 99999 occurs exactly once,
        // in scattered order: row 1 is "Name 07919", row 13 "Name 02947". The largest product,
        // about 792 million, still fits an int.
        snprintf(text, sizeof(text), "Name %05d", (i * 7919) % rows);
        int item = list.AddItem(text, -1);
        list.SetItemData(item, i);
        snprintf(text, sizeof(text), "%d", i);
        list.SetCellText(item, 1, text);
    }
    auto filled = std::chrono::steady_clock::now();
    list.SortByColumn(0);
    auto sorted = std::chrono::steady_clock::now();
    list.SortByColumn(1);
    auto resorted = std::chrono::steady_clock::now();
    list.SetRedraw(TRUE);
    ASSERT_EQ(list.GetItemCount(), rows);
    // Kind 5 sorts the larger number first, so the row filled last is now on top.
    EXPECT_STREQ(list.GetItemText(0, 1), "99999");
    list.SortByColumn(0);
    // As the names are a permutation of 0 to 99999, row i must hold number i after the text sort.
    // The step of 9973 samples eleven rows, and each must still have matching data and number
    // column.
    for (int i = 0; i < rows; i += 9973) {
        char text[32];
        snprintf(text, sizeof(text), "Name %05d", i);
        EXPECT_STREQ(list.GetItemText(i, 0), text);
        EXPECT_EQ(list.GetItemData(i), static_cast<DWORD_PTR>(atoi(list.GetItemText(i, 1))));
    }
    auto ms = [](auto a, auto b) { return (long)std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count(); };
    // The times are printed for information. No limit is checked, so a slow machine does not fail
    // the test.
    printf("[ info ] fill %ld ms, sort by text %ld ms, sort by number %ld ms\n", ms(start, filled), ms(filled, sorted),
           ms(sorted, resorted));
}

}  // namespace

namespace {

TEST_F(CheckListTest, SymbolSizeFollowsTheListFontSize)
{
    struct Case {
        int fontSize;
        int minimum;
    } cases[] = {{90, 16}, {100, 20}, {120, 24}};
    for (const Case& c : cases) {
        // The size is a global that applies to the list class as a whole, so it is set before the
        // list is created.
        g_nList5FontSize = c.fontSize;
        CNewListCtrl5 other;
        RECT r = {420, 10, 620, 200};
        ASSERT_TRUE(other.Create(WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, r, &host, 900));
        other.SetColumnCount(1);
        other.AddItem("x", 0);
        // The list is painted and its messages are handled before the symbol size is read.
        other.RedrawWindow();
        PumpMessages(1);
        EXPECT_GE(other.m_nImageSize, c.minimum) << c.fontSize;
        // The size may lie up to 7 pixels above the minimum: font size 100 allows 20 to 27. The
        // ranges leave room for differences in font metrics.
        EXPECT_LT(other.m_nImageSize, c.minimum + 8) << c.fontSize;
        int cx = 0, cy = 0;
        ASSERT_TRUE(ImageList_GetIconSize(other.m_symbolImages.m_hImageList, &cx, &cy)) << c.fontSize;
        EXPECT_EQ(cx, other.m_nImageSize);
        // The row height is asked of the class, not of this list, and must leave room for the
        // symbol.
        EXPECT_GE(CNewListCtrl5::GetRowHeight(), other.m_nImageSize);
        other.DestroyWindow();
    }
    // Puts back the unset value so that lists created later do not take over the size 120.
    g_nList5FontSize = -1;
}

}  // namespace
