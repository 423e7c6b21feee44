// The gallery host's bars mode: the kit parts the program's own main window
// does not switch on, in one frame: the classic page toolbar (a drop-down
// with a menu and one without), the side bar with its command groups and
// banner, and an owner-data list of 2000 rows (three-state checks, a
// rating column, the parent's context menu message) filling the rest.
//
// Every command that reaches the frame, every drop-down and context menu
// request is counted; the hidden report static then holds "key=value;"
// pairs: the last command and the counts, the list's sort column,
// selection, first rows and their checks, and the rectangles a driver
// clicks (frame client coordinates "l,t,r,b"): header columns hN, rows rN,
// group rows g<command>, toolbar buttons b<command> and the banner.
#include "tests/e2e/gallery/kitmodes.h"

#include "fw/cmdui.h"
#include "fw/cstring.h"
#include "fw/frame.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/cmdbar/mytoolbar.h"
#include "ui/dialogs/dialogbar.h"
#include "ui/lists/newlistctrl6.h"

#include <commctrl.h>

namespace {

const UINT kDisabledRow = 42512;  // the group row whose handler disables it
// Every cell of a row is computed from its index alone, so a driver can work out what any of the
// 2000 rows must hold.
const int kRows = 2000;

// Code page 1252 bytes. A hex escape swallows any hex digit after it, so a letter from a to f or a
// digit there needs a split literal. FillList's modulus 10 must match the number of entries.
const char* const kNames[] = {"Schneider", "M\xFCller", "Zimmermann", "Becker", "Wagner",
                              "Hoffmann", "Klein", "\xD6zt\xFCrk", "Fischer", "Otto"};
const char* const kPlaces[] = {"Berlin", "K\xF6ln", "Hamburg", "Leipzig", "Bremen", "Essen", "Kiel"};

// The commands the frame answers itself. The drop-down ids are tested as a range, so they must
// stay consecutive. A new command missing here is neither enabled nor counted by OnCmdMsg.
bool IsHostCommand(UINT id)
{
    return (id >= 42510 && id <= 42515) || (id >= ID_HOST_DROP_FIRST && id <= ID_HOST_DROP_THIRD) ||
           id == ID_VIEW_KONTAKTE || id == ID_BACK || id == ID_SEARCH || id == kBannerCommand;
}

class CBarsFrame : public CFrameWnd {
public:
    // Stops at the first part that fails and returns FALSE. The frame window may exist by then,
    // which RunBarsMode has to tell apart when it cleans up.
    BOOL Build();

    BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
    LRESULT OnListContextMenu(WPARAM wParam, LPARAM lParam);
    void OnReport();

    DECLARE_MESSAGE_MAP()

private:
    void FillList();
    void AddRect(CString& out, const char* key, HWND from, RECT r);

    CMyToolbar m_toolbar;
    CNewDialogBar m_sideBar;
    CNewListCtrl6 m_list;
    // Null until Build has made the other parts. OnReport does nothing before that, so messages
    // arriving during creation cannot make it read half-built controls.
    HWND m_report = nullptr;
    UINT m_nLastCommand = 0;
    int m_nCommands = 0;
    int m_nDropDowns = 0;
    // -1 until the first drop-down, then 1 if the toolbar showed a menu and 0 if not.
    int m_nLastDropResult = -1;
    int m_nContextMenus = 0;
};

BEGIN_MESSAGE_MAP(CBarsFrame, CFrameWnd)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_MESSAGE(WM_LIST6_CONTEXTMENU, OnListContextMenu)
    ON_COMMAND(ID_HOST_BARS_REPORT, OnReport)
END_MESSAGE_MAP()

BOOL CBarsFrame::Build()
{
    if (!LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW))
        return FALSE;
    ::SetMenu(m_hWnd, nullptr);
    SetWindowText(HOST_BARS_TITLE);

    // The 0 entry is no command. OnReport writes no rectangle for a toolbar item whose id is 0.
    CDWordArray commands;
    for (DWORD id : {(DWORD)ID_VIEW_KONTAKTE, (DWORD)0, (DWORD)ID_BACK, (DWORD)ID_SEARCH})
        commands.Add(id);
    if (!m_toolbar.CreateBar(this, commands, 0))
        return FALSE;
    m_toolbar.SetDropDownMenu(ID_BACK, IDM_HOST_DROPDOWN);
    m_toolbar.SetDropDownMenu(ID_SEARCH, 0);  // a drop-down without a menu

    if (!m_sideBar.CreateSideBar(this) || !m_sideBar.SetGroupMenu(IDM_KIT_SIDE_GROUPS))
        return FALSE;

    // The list's template control; owner data is taken only at creation.
    HWND tmpl = ::CreateWindowExA(0, WC_LISTVIEWA, "",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                      LVS_OWNERDRAWFIXED,
                                  0, 0, 100, 100, m_hWnd, reinterpret_cast<HMENU>((UINT_PTR)AFX_IDW_PANE_FIRST),
                                  nullptr, nullptr);
    if (!tmpl)
        return FALSE;
    ::SendMessageA(tmpl, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES);
    // Attached by the id the template was created with, so the two must stay the same.
    if (!m_list.Attach(AFX_IDW_PANE_FIRST, this))
        return FALSE;
    FillList();

    m_report = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, m_hWnd,
                                 reinterpret_cast<HMENU>((UINT_PTR)IDC_HOST_BARS_REPORT), nullptr, nullptr);
    // A fixed outer size, then layout and painting, all before the first report: the rectangles in
    // it are read from the finished windows.
    SetWindowPos(nullptr, 0, 0, 1000, 700, SWP_NOZORDER | SWP_NOMOVE);
    RecalcLayout();
    ShowWindow(SW_SHOW);
    UpdateWindow();
    OnReport();
    return TRUE;
}

void CBarsFrame::FillList()
{
    m_list.m_bThreeStateChecks = 1;
    m_list.m_bColorTags = 1;
    m_list.m_nRatingColumn = 3;
    m_list.m_nContextMenu = kList6ParentMenu;
    m_list.m_nStretchColumn = 1;
    m_list.SetColumns(4);
    m_list.DefineColumn(0, "Name", LVCFMT_LEFT, 0, 220);
    m_list.DefineColumn(1, "Ort", LVCFMT_LEFT, 0, 160);
    m_list.DefineColumn(2, "Nummer", LVCFMT_RIGHT, 1, 90);
    m_list.DefineColumn(3, "Bewertung", LVCFMT_LEFT, 0, 170);
    for (int i = 0; i < kRows; ++i) {
        CString name, number, rating;
        // 7 and 10 share no factor, so ten rows in a row use all ten names: row 0 is "Schneider
        // 0000", row 1 takes entry 7, row 2 entry 4 ("Wagner 0002"). The index keeps each name
        // unique.
        name.Format("%s %04d", kNames[(i * 7) % 10], i);
        // Repeats after 1000 rows, so rows i and i + 1000 hold equal numbers and a sort by this
        // column meets ties. Row 28 gives 1036 % 1000 = 36.
        number.Format("%d", (i * 37) % 1000);
        // Bold, struck and coloured rows and an indent now and then.
        DWORD state = 0;
        if (i % 5 == 1)
            state |= 0x1;
        if (i % 9 == 4)
            state |= 0x2;
        // The colour, 0 to 5, sits in bits 2 to 4 and leaves the other flags alone. Row 256 meets
        // all three conditions and has colour 4: 0x1 + 0x2 + 0x10 + 0x100 = 0x113.
        state |= (DWORD)((i % 6) << 2);
        if (i % 11 == 3)
            state |= 0x100;
        const int row = m_list.AddRow(name, -1, state);
        // Rows 2, 15, 28 and so on carry a colour tag as part of the text: row 2 is
        // "<red>Hamburg". The CString around the tag is needed because two plain char pointers
        // cannot be added.
        m_list.SetCellText(row, 1, i % 13 == 2 ? CString("<red>") + kPlaces[i % 7] : CString(kPlaces[i % 7]));
        m_list.SetCellText(row, 2, number);
        rating.Format("%dBewertung %d", i % 6, i % 6);
        m_list.SetCellText(row, 3, rating);
    }
    // An owner-data control keeps no rows, only their number, so it is told once after all have
    // been added.
    m_list.UpdateItemCount();
}

BOOL CBarsFrame::OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info)
{
    if (IsHostCommand(id)) {
        if (code == CN_UPDATE_COMMAND_UI) {
            // With info set the call is only a question whether the command is handled: the answer
            // is TRUE, and nothing is enabled, counted or reported.
            if (!info && extra)
                static_cast<CCmdUI*>(extra)->Enable(id != kDisabledRow);
            return TRUE;
        }
        if (code == CN_COMMAND) {
            if (!info) {
                m_nLastCommand = id;
                m_nCommands++;
                OnReport();
            }
            return TRUE;
        }
    }
    // Other commands go on to the base class and from there to the message map. OnReport is
    // reached as a command this way.
    return CFrameWnd::OnCmdMsg(id, code, extra, info);
}

BOOL CBarsFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    // The sender is compared too, since other controls in the frame also send notifications here.
    if (header && header->code == (UINT)TBN_DROPDOWN && header->hwndFrom == m_toolbar.m_hWnd) {
        const NMTOOLBARA* nm = reinterpret_cast<const NMTOOLBARA*>(lParam);
        // Counted before the menu call, so a report made while that call is still running already
        // includes this drop-down.
        m_nDropDowns++;
        m_nLastDropResult = m_toolbar.ShowDropDownMenu((UINT)nm->iItem, this) ? 1 : 0;
        OnReport();
        *result = TBDDRET_DEFAULT;
        return TRUE;
    }
    return CFrameWnd::OnNotify(wParam, lParam, result);
}

void CBarsFrame::OnDrawItem(int id, LPDRAWITEMSTRUCT dis)
{
    // Items of owner-drawn menus come to the window that owns the menu, not to a control. They go
    // to the active menu object, or are dropped if there is none.
    if (dis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu)
            ActiveOwnerDrawMenu->DrawItem(dis);
        return;
    }
    CFrameWnd::OnDrawItem(id, dis);
}

void CBarsFrame::OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis)
{
    if (mis->CtlType == ODT_MENU) {
        if (ActiveOwnerDrawMenu)
            ActiveOwnerDrawMenu->MeasureItem(mis);
        return;
    }
    CFrameWnd::OnMeasureItem(id, mis);
}

LRESULT CBarsFrame::OnListContextMenu(WPARAM, LPARAM)
{
    m_nContextMenus++;
    OnReport();
    return 0;
}

// Takes the rectangle by value, so the caller's stays in its own coordinates. For a window 60
// pixels below the frame's client origin, 10,20,110,40 with key "r0" becomes "r0=10,80,110,100;".
void CBarsFrame::AddRect(CString& out, const char* key, HWND from, RECT r)
{
    ::MapWindowPoints(from, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    CString item;
    item.Format("%s=%ld,%ld,%ld,%ld;", key, r.left, r.top, r.right, r.bottom);
    out += item;
}

void CBarsFrame::OnReport()
{
    if (!m_report)
        return;
    // The banner's place is set when the side bar paints: a paint still
    // pending after a resize would report the old one.
    if (m_sideBar.m_hWnd)
        ::UpdateWindow(m_sideBar.m_hWnd);
    // The whole text is built first and set with one call at the end, so a driver never reads half
    // a report.
    CString s;
    s.Format("cmd=%u;commands=%d;drops=%d;drop=%d;menus=%d;sort=%d;sel=%d;count=%d;", m_nLastCommand, m_nCommands,
             m_nDropDowns, m_nLastDropResult, m_nContextMenus, m_list.m_nSortColumn,
             m_list.GetNextItem(-1, LVNI_SELECTED), m_list.GetItemCount());
    const int top = (int)m_list.SendMessage(LVM_GETTOPINDEX);
    CString item, selected;
    m_list.GetCellText(selected, m_list.GetNextItem(-1, LVNI_SELECTED), 0);
    item.Format("top=%d;seltext=%s;", top, selected.GetString());
    s += item;
    // rowN and checkN describe row N of the list, while rN is the place of the Nth row in view:
    // with top=50, row0 is still row 0 and r0 belongs to row 50. A row without a rectangle gets no
    // rN pair.
    for (int i = 0; i < 3; ++i) {
        CString text;
        m_list.GetCellText(text, i, 0);
        item.Format("row%d=%s;check%d=%d;", i, text.GetString(), i, m_list.GetCheck(i));
        s += item;
        RECT r = {};
        if (m_list.GetItemRect(top + i, &r, LVIR_BOUNDS)) {
            item.Format("r%d", i);
            AddRect(s, item, m_list.m_hWnd, r);
        }
    }
    // Header rectangles are relative to the header control, not the list, so they are mapped from
    // its own window. The 4 matches the columns set in FillList.
    if (CHeaderCtrl* header = m_list.GetHeaderCtrl()) {
        for (int c = 0; c < 4; ++c) {
            RECT r = {};
            if (header->GetItemRect(c, &r)) {
                item.Format("h%d", c);
                AddRect(s, item, header->m_hWnd, r);
            }
        }
    }
    CGroupCtrl2& groups = m_sideBar.m_groupCtrl;
    if (groups.m_hWnd) {
        RECT client = {};
        groups.GetClientRect(&client);
        item.Format("compact=%d;groupheight=%ld;grouptotal=%d;", groups.m_bCompact, client.bottom,
                    groups.GetTotalHeight());
        s += item;
        for (const CGroupEntry& e : groups.m_entries) {
            if (e.m_nCommand) {
                item.Format("g%u", e.m_nCommand);
                AddRect(s, item, groups.m_hWnd, e.m_rect);
            }
        }
    }
    // Until the banner has a place its key is left out, so a driver must allow for a report
    // without it.
    if (!::IsRectEmpty(&m_sideBar.m_rcBanner))
        AddRect(s, "banner", m_sideBar.m_hWnd, m_sideBar.m_rcBanner);
    for (int i = 0; i < m_toolbar.GetCount(); ++i) {
        const UINT id = m_toolbar.GetItemID(i);
        RECT r = {};
        if (id && m_toolbar.GetItemRect(i, &r)) {
            item.Format("b%u", id);
            AddRect(s, item, m_toolbar.m_hWnd, r);
        }
    }
    ::SetWindowTextA(m_report, s);
}

}  // namespace

// Returns 4 if the frame cannot be built, otherwise the exit code of the message loop.
int RunBarsMode()
{
    CWinApp app("kitgallery");
    CBarsFrame* frame = new CBarsFrame;
    if (!frame->Build()) {
        // Once a window exists the frame must go through DestroyWindow. Only a frame that never
        // got one is deleted directly.
        if (frame->m_hWnd)
            frame->DestroyWindow();
        else
            delete frame;
        return 4;
    }
    app.m_pMainWnd = frame;
    return app.Run();
}
