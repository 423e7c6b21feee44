// The mark-up engine's walk with stand-in converters: what it hands over,
// the column-window linking, the list id, the combo row height, colour pairs
// and a failed button conversion ending the walk.
#include <gtest/gtest.h>

#include <vector>

#include "fw/dialog.h"
#include "tests/fw/dlgtemplate.h"
#include "ui/markup/dlgmarkup.h"

#include <commctrl.h>

namespace {

// Copy of what a converter was given, taken during the call because the item belongs to the
// engine. comboItemHeight stays -1 for everything but combo boxes.
struct Seen {
    MarkupKind kind;
    UINT id;
    CString tag, rest;
    COLORREF back;
    BOOL outside;
    int comboItemHeight;
    int rowHeight;
};
// Converters and linker are plain functions without a context argument, so they report through
// these globals. SetUp clears them, and a test that walks twice has to clear g_seen itself.
std::vector<Seen> g_seen;
std::vector<std::tuple<UINT, UINT, BOOL>> g_links;
bool g_failButtons = false;

class Stand : public CWnd {};

// Stands in for the converter of every kind. It notes the item, attaches a plain window object and
// fills in the fields the engine reads afterwards.
CWnd* Record(CMarkupItem& item)
{
    Seen s{item.m_Kind, item.m_nID, item.m_Tag, item.m_Rest, item.BackOrTransparent(), item.m_bOutside, -1,
           item.m_nRowHeight};
    // Asked here and not after the walk, because the test wants to know the height at the moment
    // the converter is called. The index -1 means the selection field.
    if (item.m_Kind == MK_BITMAPCOMBO)
        s.comboItemHeight = (int)::SendMessageA(item.m_hWnd, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    g_seen.push_back(s);
    // Null reports a failed conversion. The item has been noted by then, so a failed button still
    // appears in g_seen.
    if (g_failButtons && item.m_Kind == MK_PUSHBUTTON)
        return nullptr;
    Stand* w = new Stand;
    w->SubclassWindow(item.m_hWnd);
    // Nobody keeps the pointer, so the object has to delete itself when its window is destroyed.
    w->m_bAutoDelete = true;
    // These two answers drive the linking: whether the column window may be moved, and whether the
    // list holds its own data or asks the owner for it, class 2.
    if (item.m_Kind == MK_COLWND)
        item.m_bNoMove = item.m_Tag == "<colwnd2>";
    if (item.m_Kind == MK_LISTVIEW)
        item.m_nListClass = (::GetWindowLongPtrA(item.m_hWnd, GWL_STYLE) & LVS_OWNERDATA) ? 2 : 1;
    return w;
}

void Linker(CWnd* column, CWnd* list, BOOL move)
{
    // Control ids are stored instead of pointers, so the entries can be compared with the ids in
    // the template.
    g_links.emplace_back(column->GetDlgCtrlID(), list->GetDlgCtrlID(), move);
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_WIN95_CLASSES};
        // Registers the list view class; without it, creating a dialog that contains a list view
        // fails.
        InitCommonControlsEx(&icc);
        // Has to come before the loop, so that the saved entries are the kit's converters and
        // TearDown restores those.
        InstallKitMarkup();
        for (int k = 0; k < MK_COUNT; k++) {
            m_saved[k] = GetMarkupConverter((MarkupKind)k);
            SetMarkupConverter((MarkupKind)k, Record);
        }
        m_savedLinker = GetMarkupColumnLinker();
        SetMarkupColumnLinker(Linker);
        g_seen.clear();
        g_links.clear();
        g_failButtons = false;
    }
    void TearDown() override
    {
        for (int k = 0; k < MK_COUNT; k++)
            SetMarkupConverter((MarkupKind)k, m_saved[k]);
        // The kit's own linker again, for the tests that follow.
        SetMarkupColumnLinker(m_savedLinker);
        dlg.DestroyWindow();
    }
    BOOL Walk(const DialogTemplateBuilder& t, CMarkupOptions& options)
    {
        // The walk works on existing child windows, so the dialog is created first. A test that
        // calls this twice must destroy the dialog in between.
        EXPECT_TRUE(dlg.CreateIndirect(t.Get()));
        return ApplyDialogMarkup(&dlg, &options);
    }
    const Seen* Find(UINT id) const
    {
        // The result points into g_seen and is valid only until the next walk or clear.
        for (const Seen& s : g_seen)
            if (s.id == id)
                return &s;
        return nullptr;
    }
    MarkupConverter m_saved[MK_COUNT] = {};
    MarkupColumnLinker m_savedLinker = nullptr;
    CDialog dlg;
};

TEST_F(EngineTest, ListsAndColumnWindowsAreLinked)
{
    // The children are walked in template order, which decides the links: 11 waits for list 21, 12
    // takes list 22 before it, and 13 takes 23. "<colwnd2>" switches moving off from 12 on, so 13
    // is not moved either.
    DialogTemplateBuilder t("L", WS_POPUP, 300, 200);
    t.Add("BUTTON", "<colwnd>", 11, BS_OWNERDRAW, 5, 5, 100, 10)
        .Add("SysListView32", "", 21, LVS_REPORT | WS_BORDER, 5, 20, 100, 40)
        .Add("SysListView32", "", 22, LVS_REPORT | LVS_OWNERDATA, 120, 20, 100, 40)
        .Add("BUTTON", "<colwnd2>", 12, BS_OWNERDRAW, 120, 70, 100, 10)
        .Add("SysListView32", "", 23, LVS_REPORT, 5, 100, 100, 40)
        .Add("BUTTON", "<colwnd>", 13, BS_OWNERDRAW, 5, 150, 100, 10);
    int listId = 0;
    CMarkupOptions options;
    options.Reset();
    options.m_bConvertLists = TRUE;
    options.m_pListIdOut = &listId;
    ASSERT_TRUE(Walk(t, options));
    const std::vector<std::tuple<UINT, UINT, BOOL>> expected = {
        {11, 21, TRUE}, {12, 22, FALSE}, {13, 23, FALSE}};
    EXPECT_EQ(g_links, expected);
    // Each list overwrites the id, so the last one of the walk remains.
    EXPECT_EQ(listId, 23);
    EXPECT_FALSE(::GetWindowLongPtrA(::GetDlgItem(dlg.m_hWnd, 21), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
}

TEST_F(EngineTest, ListsNeedTheirSwitches)
{
    // 31 and 41 are owner-drawn, 32 and 42 are not. The latter two must be left alone even with
    // the switches on.
    DialogTemplateBuilder t("S", WS_POPUP, 300, 200);
    t.Add("SysListView32", "", 21, LVS_REPORT, 5, 5, 100, 40)
        .Add("LISTBOX", "", 31, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, 5, 50, 100, 40)
        .Add("LISTBOX", "", 32, LBS_HASSTRINGS, 120, 50, 100, 40)
        .Add("COMBOBOX", "", 41, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 5, 100, 100, 60)
        .Add("COMBOBOX", "", 42, CBS_DROPDOWNLIST, 120, 100, 100, 60);
    for (BOOL on : {FALSE, TRUE}) {
        SCOPED_TRACE(on);
        g_seen.clear();
        // The same dialog object is created again in each pass, so the window of the previous pass
        // has to go first.
        dlg.DestroyWindow();
        CMarkupOptions options;
        options.Reset();
        options.m_bConvertLists = on;
        options.m_bConvertCombos = on;
        ASSERT_TRUE(Walk(t, options));
        EXPECT_EQ(Find(21) != nullptr, on != FALSE);
        EXPECT_EQ(Find(31) != nullptr, on != FALSE);
        EXPECT_EQ(Find(41) != nullptr, on != FALSE);
        EXPECT_EQ(Find(32), nullptr);
        EXPECT_EQ(Find(42), nullptr);
        if (on) {
            // The selection field has the row height before the converter runs.
            // (The control reports the field with its frame: read back what
            // setting the row height gives.)
            HWND combo = ::GetDlgItem(dlg.m_hWnd, 41);
            // The reading taken inside the converter. Setting a height 7 larger must give a
            // different reading, which proves the comparison can fail; setting the plain row
            // height must then give the same one again.
            const int seen = Find(41)->comboItemHeight;
            ::SendMessageA(combo, CB_SETITEMHEIGHT, (WPARAM)-1, Find(41)->rowHeight + 7);
            EXPECT_NE((int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0), seen);
            ::SendMessageA(combo, CB_SETITEMHEIGHT, (WPARAM)-1, Find(41)->rowHeight);
            EXPECT_EQ((int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0), seen);
        }
    }
}

TEST_F(EngineTest, ColourPairsFollowThePanelRegions)
{
    DialogTemplateBuilder t("C", WS_POPUP, 300, 200);
    t.Add("BUTTON", "<text>innen", 51, BS_OWNERDRAW, 10, 10, 50, 10)
        .Add("BUTTON", "<text>aussen", 52, BS_OWNERDRAW, 200, 150, 50, 10)
        .Add("BUTTON", "Check", 53, BS_AUTOCHECKBOX, 200, 170, 50, 10);
    for (bool regions : {false, true}) {
        SCOPED_TRACE(regions);
        g_seen.clear();
        dlg.DestroyWindow();
        CMarkupOptions options;
        options.Reset();
        // Panel and surround get clearly different colours, so a mix-up of the two shows in the
        // recorded value.
        options.m_PanelBack = 0x00C000;
        options.m_SurroundBack = 0x800000;
        if (regions)
            options.m_Regions.Add(RECT{0, 0, 150, 100});
        ASSERT_TRUE(Walk(t, options));
        ASSERT_TRUE(Find(51) && Find(52) && Find(53));
        EXPECT_EQ(Find(51)->back, 0x00C000u);
        EXPECT_FALSE(Find(51)->outside);
        // Outside every region: transparent where the table asks for it.
        EXPECT_EQ(Find(52)->back, regions ? 0x010101u : 0x00C000u);
        EXPECT_EQ(Find(52)->outside, regions ? TRUE : FALSE);
        EXPECT_STREQ(Find(52)->rest.GetString(), "aussen");
        EXPECT_EQ(Find(53)->kind, MK_CHECKBOX);
    }
}

TEST_F(EngineTest, FailedButtonConversionEndsTheWalk)
{
    DialogTemplateBuilder t("F", WS_POPUP, 300, 200);
    // The failing button stands between two static controls: the first shows that earlier work is
    // kept, the second that nothing after the failure is touched.
    t.Add("STATIC", "vorher", 61, SS_LEFT, 5, 5, 50, 10)
        .Add("BUTTON", "Los", 62, BS_PUSHBUTTON, 5, 20, 50, 14)
        .Add("STATIC", "nachher", 63, SS_LEFT, 5, 40, 50, 10)
        .Add("BUTTON", "Weiter", 0xFFFF, BS_PUSHBUTTON, 5, 60, 50, 14);
    g_failButtons = true;
    CMarkupOptions options;
    options.Reset();
    EXPECT_FALSE(Walk(t, options));
    // The low four bits are the static type. Plain text controls are switched to owner-drawn by
    // the walk, so this tells whether it got as far as the control.
    EXPECT_EQ(::GetWindowLongPtrA(::GetDlgItem(dlg.m_hWnd, 61), GWL_STYLE) & 0xF, SS_OWNERDRAW);
    EXPECT_EQ(::GetWindowLongPtrA(::GetDlgItem(dlg.m_hWnd, 63), GWL_STYLE) & 0xF, SS_LEFT);
    EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, 62)), nullptr);

    // Without the failure the walk goes on; a button with id -1 is never converted.
    dlg.DestroyWindow();
    // Cleared so that the checks below see only the second walk; the first one also noted button
    // 62 before failing.
    g_seen.clear();
    g_failButtons = false;
    EXPECT_TRUE(Walk(t, options));
    EXPECT_NE(Find(62), nullptr);
    EXPECT_EQ(::GetWindowLongPtrA(::GetDlgItem(dlg.m_hWnd, 63), GWL_STYLE) & 0xF, SS_OWNERDRAW);
    // Only the low 16 bits are compared, because an id of -1 may come back either as 0xFFFF or
    // with all bits set.
    for (const Seen& s : g_seen)
        EXPECT_NE(s.id & 0xFFFF, 0xFFFFu);
}

}  // namespace
