// The options list, the pie chart and the converters of the lists, column
// bars and options lists, in real windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fw/dlgtemplate.h"
#include "tests/ui/fake_uiservices.h"
#include "tests/ui/kittest.h"
#include "ui/lists/columnwnd.h"
#include "ui/markup/dlgmarkup.h"
#include "ui/controls/new3dctrl.h"
#include "ui/lists/newlistctrl5.h"
#include "ui/markup/newlistctrlmarkup.h"
#include "ui/lists/optionctrl.h"
#include "ui/lists/reportctrl.h"
#include "ui/core/kitmessages.h"
#include "ui/core/theme.h"

using namespace kittest;

namespace {

// The host window is the parent of the controls and collects the messages they post; tests fetch
// these with Take and discard leftovers with Drop. Tests set up a control's fields directly, let
// it paint, and then look at the results the painting stored. They destroy the control's window
// before its local object goes out of scope.
class KitControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The theme tables are shared by the tests, and one test writes into them. They are reset
        // before theme 0 is applied and once more in TearDown, so a changed entry does not reach
        // the next test.
        ResetThemeTables();
        ApplyApplicationTheme(0);
        ASSERT_TRUE(host.Make());
    }
    void TearDown() override
    {
        host.DestroyWindow();
        ResetThemeTables();
    }
    ListTestHost host;
};

TEST_F(KitControlTest, OptionLinksPostTheirCommandsToTheFrame)
{
    COptionCtrl options;
    RECT r = {10, 10, 610, 400};
    ASSERT_TRUE(options.Create("", WS_VISIBLE | BS_OWNERDRAW | WS_VSCROLL, r, &host, 77));
    options.m_bUIFonts = TRUE;
    // Falls back to bitmap 8 when the theme has no bitmap 13.
    options.m_nImageBitmap = GetThemeBitmap(13) ? GetThemeBitmap(13) : GetThemeBitmap(8);
    // AddItem returns the slot it used. The last argument is the command of the link, and 0 means
    // the link has none.
    EXPECT_EQ(options.AddItem("Sicherung", "Daten sichern und wiederherstellen", "Jetzt sichern", 0, 501), 0);
    EXPECT_EQ(options.AddItem("Drucken", "Listen und Etiketten", "Einstellen", 1, 502), 1);
    EXPECT_EQ(options.AddItem("Ohne", "Eintrag ohne Befehl", "Nichts", 2, 0), 2);
    // The refused entry takes up no slot: the filling loop further down still starts at 3.
    EXPECT_EQ(options.AddItemById(0xFFF0, 0, 1), -1);  // no such string: fewer than three parts
    // The link rectangles come from painting. Until m_bDirty is clear, rcLink cannot be used for
    // clicks.
    options.RedrawWindow();
    PumpMessages(1);
    ASSERT_FALSE(options.m_bDirty);
    // rcLink is measured from the top of the scrolled content, while mouse messages use window
    // coordinates, hence the subtraction of the scroll position.
    auto middle = [&](int slot) {
        const RECT& l = options.m_items[slot].rcLink;
        return MAKELPARAM((l.left + l.right) / 2, (l.top + l.bottom) / 2 - options.m_nScrollPos);
    };
    // The link under the release decides, not the one under the press: down on 0 and up on 1 posts
    // 502. Down on 1 and up on 2 posts nothing, because link 2 has no command.
    struct Case {
        int down, up;
        UINT command;  // 0: nothing posted
    } cases[] = {{0, 0, 501}, {0, 1, 502}, {2, 2, 0}, {1, 2, 0}};
    for (const Case& c : cases) {
        options.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle(c.down));
        options.SendMessage(WM_LBUTTONUP, 0, middle(c.up));
        MSG m;
        bool got = host.Take(WM_COMMAND, &m);
        EXPECT_EQ(got, c.command != 0) << c.down << c.up;
        if (got) {
            EXPECT_EQ(m.wParam, c.command);
        }
        // The mouse capture must be given back even when the release posts nothing.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    EXPECT_TRUE(SaveWindowShot(host.m_hWnd, "optionctrl.png"));
    // Slots 0 to 2 are taken, so this fills the rest. One more is refused with -1, and after
    // RemoveAll the numbering starts at 0 again.
    for (int i = 3; i < kOptionSlots; ++i)
        EXPECT_EQ(options.AddItem("x", "y", "z", -1, 0), i);
    EXPECT_EQ(options.AddItem("41", "y", "z", -1, 0), -1);
    options.RemoveAll();
    EXPECT_EQ(options.AddItem("neu", "y", "z", -1, 0), 0);
    options.DestroyWindow();
}

// Where a link is drawn, as the list tells it: nothing before it is drawn
// or while a new layout waits for its paint, the drawn place moved by the
// scrolling after, and a click there reaches that link.
TEST_F(KitControlTest, OptionLinkRectsAreWhereTheLinksAreDrawn)
{
    COptionCtrl options;
    // Just 80 pixels high, so two entries below each other do not fit and the control has to
    // scroll.
    RECT r = {10, 10, 610, 90};
    ASSERT_TRUE(options.Create("", WS_VISIBLE | BS_OWNERDRAW | WS_VSCROLL, r, &host, 77));
    options.m_bUIFonts = TRUE;
    options.m_bSingleColumn = TRUE;
    ASSERT_EQ(options.AddItem("Sicherung", "Daten sichern", "Jetzt sichern", -1, 501), 0);
    ASSERT_EQ(options.AddItem("Drucken", "Listen und Etiketten", "Einstellen", -1, 502), 1);
    // The rectangle is cleared first so that an old result cannot pass for a new one. The message
    // answers nonzero when it has filled the rectangle in.
    auto linkRect = [&](WPARAM slot, RECT& out) {
        out = RECT{};
        return options.SendMessage(WM_KIT_OPTION_LINKRECT, slot, reinterpret_cast<LPARAM>(&out)) != 0;
    };
    RECT link;
    EXPECT_FALSE(linkRect(1, link)) << "not drawn yet";
    options.RedrawWindow();
    PumpMessages(1);
    ASSERT_FALSE(options.m_bDirty);
    ASSERT_GT(options.m_nScrollMax, 0) << "the second entry lies below the visible part";
    ASSERT_TRUE(linkRect(1, link));
    // Nothing is scrolled yet, so window and content coordinates are the same.
    EXPECT_TRUE(::EqualRect(&link, &options.m_items[1].rcLink));
    const int drawnTop = link.top;
    // An empty slot, the first index past the slots, and -1, which is a huge number as a WPARAM.
    for (WPARAM slot : {WPARAM(2), WPARAM(kOptionSlots), WPARAM(-1)})
        EXPECT_FALSE(linkRect(slot, link)) << slot;

    options.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    ASSERT_GT(options.m_nScrollPos, 0);
    ASSERT_TRUE(linkRect(1, link));
    // The answer follows the scroll position at once, without another paint in between. If the
    // link was drawn at 100 and the position is 30, it is reported at 70.
    EXPECT_EQ(link.top, drawnTop - options.m_nScrollPos);
    // Empties the host of earlier commands, so the one taken below can come from this click alone.
    host.Drop(WM_COMMAND, WM_COMMAND);
    // No scroll correction here, unlike in the test above: the reported rectangle is already in
    // window coordinates.
    const LPARAM middle = MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2);
    options.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    options.SendMessage(WM_LBUTTONUP, 0, middle);
    MSG m;
    ASSERT_TRUE(host.Take(WM_COMMAND, &m));
    EXPECT_EQ(m.wParam, 502u);

    ASSERT_EQ(options.AddItem("Neu", "Noch nicht gezeichnet", "Los", -1, 503), 2);
    // A new entry can move the others, so even a link that was drawn before has no valid place
    // until the next paint.
    EXPECT_FALSE(linkRect(1, link)) << "a new layout, not drawn yet";
    options.RedrawWindow();
    PumpMessages(1);
    EXPECT_TRUE(linkRect(2, link));
    options.DestroyWindow();
}

TEST_F(KitControlTest, PieChartsWithNoneAndTwentyValues)
{
    CNew3DCtrl empty, full, two;
    RECT r1 = {10, 10, 210, 210}, r2 = {220, 10, 420, 210}, r3 = {430, 10, 630, 210};
    ASSERT_TRUE(empty.Create("", WS_VISIBLE | BS_OWNERDRAW, r1, &host, 1));
    ASSERT_TRUE(full.Create("", WS_VISIBLE | BS_OWNERDRAW, r2, &host, 2));
    ASSERT_TRUE(two.Create("", WS_VISIBLE | BS_OWNERDRAW, r3, &host, 3));
    empty.m_strTitle = "Leer";
    full.m_strTitle = "Dateien";
    full.m_nValues = kPieValues;
    // The values 1 to 20 add up to 210, so the last share is 20 / 210.
    for (int i = 0; i < kPieValues; ++i)
        full.m_dValue[i] = i + 1;
    two.m_strTitle = "Datenbank";
    two.m_nValues = 2;
    two.m_dValue[0] = 30;
    two.m_dValue[1] = 70;
    // Two slices get colours of their own; the full chart keeps the ones it was constructed with.
    two.m_clrSlice[0] = 0xE6A082;
    two.m_clrSlice[1] = 0xFFDCBE;
    PumpMessages(1);
    EXPECT_TRUE(SaveWindowShot(host.m_hWnd, "piecharts.png"));
    // The shares and end points are worked out when the chart is drawn, and that also clears the
    // flag. Reading them before the paint would give old values.
    EXPECT_FALSE(full.m_bDirty);
    EXPECT_DOUBLE_EQ(full.m_dShare[19], 20.0 / 210);
    EXPECT_DOUBLE_EQ(two.m_dShare[1], 0.7);
    // The last slice ends where the first one starts, so rounding leaves no gap in the circle.
    EXPECT_EQ(two.m_ptEnd[1].x, two.m_ptStart[0].x);
    // A chart without values has no sum to divide by; its share stays 0.
    EXPECT_EQ(empty.m_dShare[0], 0);
    two.ClearValues();
    EXPECT_EQ(two.m_nValues, 0);
    // Clearing marks the chart for a new calculation, which happens at the next paint.
    EXPECT_TRUE(two.m_bDirty);
}

TEST_F(KitControlTest, ReportLinksArrowsAndScrolling)
{
    CNewReportCtrl report;
    RECT r = {10, 10, 410, 200};
    ASSERT_TRUE(report.Create("", WS_VISIBLE | BS_OWNERDRAW | WS_VSCROLL, r, &host, 88));
    // Tabs separate the columns, and a tag at the start of a cell gives its look or kind. The
    // second row has two tabs and therefore three cells, more than the other rows.
    const char* rows[] = {"<h1>Konto", " \t<link>Anmelden\t ", "<line>", "<b>Speicher\t<green>12 MB",
                          "Dateien\t<red>voll", "<gray>Hinweis", "Zeile 7\t7", "Zeile 8\t8", "Zeile 9\t9",
                          "Zeile 10\t10", "Zeile 11\t11"};
    // The two arrays run in parallel: a row needs an entry in both, at the same index.
    for (const char* row : rows) {
        report.m_rows.Add(row);
        report.m_rowSelectable.Add(0);
    }
    report.m_columnKinds.Add(0);
    report.m_columnKinds.Add(2);
    // The rows went straight into the arrays, so the report has to be told to work out its layout
    // again.
    report.Relayout();
    PumpMessages(1);
    // The row with the most cells sets the number of columns, although just two column kinds were
    // given.
    EXPECT_EQ(report.m_colWidths.GetSize(), 3);
    ASSERT_EQ(report.m_linkRects.GetSize(), 1);
    // A copy, because the click after scrolling needs the old place of the link.
    const RECT link = report.m_linkRects.GetAt(0);
    EXPECT_TRUE(SaveWindowShot(host.m_hWnd, "reportctrl.png"));
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2));
    MSG m;
    ASSERT_TRUE(host.Take(WM_COMMAND, &m));
    // The command carries the report's own id. Which link was hit has to be read from
    // m_nClickedLink, an index into the links drawn.
    EXPECT_EQ(m.wParam, 88u);
    EXPECT_EQ(report.m_nClickedLink, 0);

    // No selectable rows: the arrows only scroll, and the scrolled paint
    // leaves no link where none is drawn any more.
    ASSERT_GT(report.m_nMaxTopRow, 0);
    // The arrow keys are handled in PreTranslateMessage, so a hand-made message is enough and the
    // report needs no focus.
    MSG down = {report.m_hWnd, WM_KEYDOWN, VK_DOWN, 1};
    EXPECT_TRUE(report.PreTranslateMessage(&down));
    EXPECT_EQ(report.m_nTopRow, 1);
    EXPECT_EQ(report.m_nSelectedRow, -1);
    // More presses than there are rows, to show that the position stops at its maximum.
    for (int i = 0; i < 20; ++i)
        report.PreTranslateMessage(&down);
    EXPECT_EQ(report.m_nTopRow, report.m_nMaxTopRow);
    // The place where the link was before the scrolling. Its rectangle must be gone by now, or
    // this click would still post a command.
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM((link.left + link.right) / 2, (link.top + link.bottom) / 2));
    EXPECT_FALSE(host.Take(WM_COMMAND, &m));

    // Selectable rows: Down selects the next one and brings it into view.
    report.m_rowSelectable.SetAt(3, 1);
    report.m_rowSelectable.SetAt(10, 1);
    MSG up = {report.m_hWnd, WM_KEYDOWN, VK_UP, 1};
    // From row 10, Up skips rows 9 to 4, which cannot be selected, and lands on 3. The top row
    // must then be 3 or less, or the selected row would be hidden above the view.
    report.m_nSelectedRow = 10;
    EXPECT_TRUE(report.PreTranslateMessage(&up));
    EXPECT_EQ(report.m_nSelectedRow, 3);
    EXPECT_LE(report.m_nTopRow, 3);
    EXPECT_TRUE(report.PreTranslateMessage(&down));
    EXPECT_EQ(report.m_nSelectedRow, 10);
    MSG enter = {report.m_hWnd, WM_KEYDOWN, VK_RETURN, 1};
    // Without an enter command the key is not consumed, so the message stays available to others.
    EXPECT_FALSE(report.PreTranslateMessage(&enter));
    report.m_nEnterCommand = 600;
    EXPECT_TRUE(report.PreTranslateMessage(&enter));
    ASSERT_TRUE(host.Take(WM_COMMAND, &m));
    EXPECT_EQ(m.wParam, 600u);
    report.DestroyWindow();
}

TEST_F(KitControlTest, ColumnBarSkipsCellsScrolledOutOfView)
{
    CColumnWnd bar;
    RECT r = {10, 10, 310, 34};
    ASSERT_TRUE(bar.Create("", WS_VISIBLE | BS_OWNERDRAW, r, &host, 5));
    // A COLORREF holds blue in the high byte and red in the low one, so these are red, green and
    // blue.
    const COLORREF colors[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    bar.m_nCells = 3;
    for (int i = 0; i < 3; ++i) {
        bar.m_nCellWidth[i] = 100;
        bar.m_bCellColors[i] = TRUE;
        bar.m_clrCellBack[i] = colors[i];
        bar.m_strCell[i] = "x";
    }
    // The three colours are expected at x = 10, 60 and 250. With an offset of 150, cell 1 covers
    // -50 to 50 and cell 2 covers 50 to 150, so 10 is green, 60 is blue and 250 is past the last
    // cell.
    struct Case {
        int offset;
        COLORREF at10, at60, at250;
    } cases[] = {
        {0, 0x0000FF, 0x0000FF, 0xFF0000},
        {150, 0x00FF00, 0xFF0000, bar.m_clrBack},  // cell 0 is out of view, its width still counts
    };
    for (const Case& c : cases) {
        bar.m_nOffset = c.offset;
        // A new canvas for each case, so no pixels of the drawing before can be taken for this
        // one's.
        Canvas canvas(300, 24);
        DrawOnCanvas(bar, canvas);
        EXPECT_EQ(canvas.Pixel(10, 12), c.at10) << c.offset;
        EXPECT_EQ(canvas.Pixel(60, 12), c.at60) << c.offset;
        EXPECT_EQ(canvas.Pixel(250, 12), c.at250) << c.offset;
        EXPECT_EQ(canvas.Pixel(150, 0), bar.m_clrLine) << c.offset;  // the line along the top
    }
    // The offset is still 150 and the cells end at x = 150, so the pixel tested below also shows
    // that the line runs on past them. Row 23 is the last of the 24.
    bar.m_bLineAtBottom = TRUE;
    Canvas canvas(300, 24);
    DrawOnCanvas(bar, canvas);
    EXPECT_EQ(canvas.Pixel(150, 23), bar.m_clrLine);
    bar.DestroyWindow();
}

// A report whose context menu is built in memory.
class MenuReport : public CNewReportCtrl {
public:
    // Gives the bar with a popup inside that a menu resource would give, and ignores the id. The
    // popup belongs to the bar once it is appended, so destroying the bar destroys both.
    HMENU LoadContextMenu(UINT) override
    {
        HMENU bar = ::CreateMenu();
        HMENU popup = ::CreatePopupMenu();
        ::AppendMenuA(popup, MF_STRING, 4101, "Kopieren");
        ::AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), "x");
        return bar;
    }
};

TEST_F(KitControlTest, ReportRightClickSelectsAndRoutesTheMenuToTheFrame)
{
    MenuReport report;
    RECT r = {10, 10, 410, 200};
    ASSERT_TRUE(report.Create("", WS_VISIBLE | BS_OWNERDRAW | WS_VSCROLL, r, &host, 89));
    for (const char* row : {"Eins\t1", "Zwei\t2"}) {
        report.m_rows.Add(row);
        report.m_rowSelectable.Add(1);
    }
    report.Relayout();
    // With a menu id of 0 no menu opens; LoadContextMenu above accepts any number.
    report.m_nMenuId = 1;
    ::SetForegroundWindow(host.m_hWnd);
    // The keys must be in the queue before the click. An open menu runs its own message loop
    // inside SendMessage, and without keys waiting the call would not return. Down marks the first
    // item and Enter chooses it.
    host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
    host.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
    // The rows start at 15, so this is 2 pixels into the second one. With a first row of 20 it
    // would be 37.
    const int y = 15 + static_cast<int>(report.m_rowHeights[0]) + 2;
    report.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, y));
    EXPECT_EQ(report.m_nSelectedRow, 1);
    MSG m;
    ASSERT_TRUE(host.Take(WM_COMMAND, &m));
    EXPECT_EQ(LOWORD(m.wParam), 4101);
    // Outside the content area nothing is selected.
    report.m_nMenuId = 0;
    report.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y));
    // x = 5 lies left of the rows, and a click there clears the selection although y is still in
    // the second row.
    EXPECT_EQ(report.m_nSelectedRow, -1);
    // Removes keys the menu may have left in the queue.
    host.Drop(WM_KEYFIRST, WM_KEYLAST);
    report.DestroyWindow();
}

// A report's plain menu is the frame's to draw while it is open when the
// report asks for that and the frame takes part; the frame's own menu is
// set back afterwards.
TEST_F(KitControlTest, ReportMenuIsTheFramesToDrawWhenAskedAndTheFrameTakesPart)
{
    // The menu is handed over when both conditions hold; the first two cases leave out one each.
    struct Case {
        BOOL ownerDraw;
        bool frameTakesPart;
        bool handedOver;
    } cases[] = {
        {FALSE, true, false},
        {TRUE, false, false},
        {TRUE, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner-drawn " << c.ownerDraw << ", frame takes part " << c.frameTakesPart);
        FakeUiServices services;
        CMenu framesOwn;
        // One call of the frame's menu hook; a hand-over and its return make two entries.
        struct Swap {
            UINT firstItem;  // of the menu handed over; 0 none
            CMenu* menu;
            BOOL begin;
        };
        std::vector<Swap> swaps;
        if (c.frameTakesPart) {
            services.frameMenu = [&](CWnd*, CMenu* menu, BOOL begin) {
                // The first item's id is read now, while the menu is open; later the handle may no
                // longer be valid. The frame's own menu has no handle here and gives 0.
                const UINT first = menu && menu->m_hMenu ? ::GetMenuItemID(menu->m_hMenu, 0) : 0;
                swaps.push_back({first, menu, begin});
                // At the beginning the frame gives out its own menu, and the report has to pass
                // the same pointer back at the end.
                return begin ? &framesOwn : nullptr;
            };
        }
        MenuReport report;
        RECT r = {10, 10, 410, 200};
        ASSERT_TRUE(report.Create("", WS_VISIBLE | BS_OWNERDRAW | WS_VSCROLL, r, &host, 89));
        report.m_rows.Add("Eins\t1");
        report.m_rowSelectable.Add(1);
        report.Relayout();
        report.m_nMenuId = 1;
        report.m_bOwnerDrawMenu = c.ownerDraw;
        ::SetForegroundWindow(host.m_hWnd);
        host.PostMessage(WM_KEYDOWN, VK_DOWN, 1);
        host.PostMessage(WM_KEYDOWN, VK_RETURN, 1);
        // y = 20 is inside the first row, which starts at 15.
        report.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(40, 20));
        MSG m;
        // The chosen command reaches the frame in all three cases, whoever draws the menu.
        ASSERT_TRUE(host.Take(WM_COMMAND, &m));
        EXPECT_EQ(LOWORD(m.wParam), 4101);
        if (c.handedOver) {
            ASSERT_EQ(swaps.size(), 2u);
            EXPECT_TRUE(swaps[0].begin);
            EXPECT_EQ(swaps[0].firstItem, 4101u) << "the report's menu";
            EXPECT_FALSE(swaps[1].begin);
            EXPECT_EQ(swaps[1].menu, &framesOwn) << "the frame's own menu set back";
        } else {
            EXPECT_TRUE(swaps.empty());
        }
        // Keys left over would reach the menu of the next case.
        host.Drop(WM_KEYFIRST, WM_KEYLAST);
        report.DestroyWindow();
    }
}

// TRUE for WM_INITDIALOG lets the dialog manager set the focus; FALSE for the rest leaves it the
// default handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

TEST_F(KitControlTest, MarkupMakesListsColumnBarsAndOptionLists)
{
    struct Case {
        int listClass;
        const char* barTag;
        bool moved;
    } cases[] = {{0, "<colwnd>", true}, {1, "<colwnd2>", false}};
    for (const Case& c : cases) {
        // This table entry chooses the class of the converted list. TearDown resets the table.
        ThemeStyleTable[1] = c.listClass;
        DialogTemplateBuilder t("markup", WS_POPUP | WS_VISIBLE, 300, 200);
        // The bar stands at 150 dialog units and the list ends at 110, so the two touch only if
        // the conversion moves the bar.
        t.Add("Button", c.barTag, 11, BS_OWNERDRAW, 10, 150, 100, 12);
        t.Add("SysListView32", "", 10, LVS_REPORT | LVS_OWNERDRAWFIXED | WS_BORDER, 10, 10, 200, 100);
        t.Add("Button", "<optionctrl>", 12, BS_OWNERDRAW, 220, 10, 70, 100);
        HWND dialog = ::CreateDialogIndirectParamA(nullptr, t.Get(), host.m_hWnd, PlainDialogProc, 0);
        ASSERT_NE(dialog, nullptr);
        CMarkupOptions options;
        options.Reset();
        options.m_bConvertLists = TRUE;
        int listId = 0;
        // The id of the converted list is written through this pointer, so the variable has to
        // live until the markup has been applied.
        options.m_pListIdOut = &listId;
        ApplyDialogMarkup(CWnd::FromHandle(dialog), &options);
        // FromHandlePermanent finds only objects attached to a window for good and makes no
        // temporary wrapper. A result therefore shows that the conversion put its own object on
        // the control.
        CWnd* list = CWnd::FromHandlePermanent(::GetDlgItem(dialog, 10));
        CWnd* bar = CWnd::FromHandlePermanent(::GetDlgItem(dialog, 11));
        CWnd* tiles = CWnd::FromHandlePermanent(::GetDlgItem(dialog, 12));
        ASSERT_NE(dynamic_cast<CNewListCtrl3*>(list), nullptr);
        // The first check holds for both cases, so a CNewListCtrl5 must also pass as a
        // CNewListCtrl3.
        EXPECT_EQ(dynamic_cast<CNewListCtrl5*>(list) != nullptr, c.listClass != 0);
        EXPECT_EQ(listId, 10);
        // The template sets neither this style nor the full row selection, so both come from the
        // conversion; so does the scroll bar style of the options list below.
        EXPECT_TRUE(list->GetStyle() & LVS_SHOWSELALWAYS);
        EXPECT_TRUE(static_cast<CListCtrl*>(list)->GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        CColumnWnd* columns = dynamic_cast<CColumnWnd*>(bar);
        ASSERT_NE(columns, nullptr);
        // The list keeps a plain pointer to its bar, so the link has to be undone when the bar
        // goes.
        EXPECT_EQ(static_cast<CNewListCtrl2*>(list)->m_pColumnWnd, columns);
        // The tag was the button's text; it must be gone, or it would remain as the bar's caption.
        EXPECT_EQ(columns->GetWindowText(), CString());
        RECT lr = {}, br = {};
        list->GetWindowRect(&lr);
        bar->GetWindowRect(&br);
        // One check for both tags: the bar sits directly under the list, left edges in line,
        // exactly when the case expects a move.
        EXPECT_EQ(br.top == lr.bottom && br.left == lr.left, c.moved) << c.barTag;
        COptionCtrl* optionCtrl = dynamic_cast<COptionCtrl*>(tiles);
        ASSERT_NE(optionCtrl, nullptr);
        EXPECT_TRUE(optionCtrl->GetStyle() & WS_VSCROLL);
        EXPECT_EQ(optionCtrl->m_nImageBitmap, GetThemeBitmap(13));
        // The converted controls delete themselves with the dialog; the list
        // no longer reaches its column bar afterwards.
        ::DestroyWindow(dialog);
        EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dialog, 10)), nullptr);
    }
}

}  // namespace
