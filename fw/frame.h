#pragma once
// CFrameWnd: a top-level frame window with docked control bars and one
// client window filling the rest (the child with id AFX_IDW_PANE_FIRST).
//
// LoadFrame(id) registers the frame class, takes the title from string id
// (the part before the first "\n"), the icon, menu and accelerator table of
// the same id where they exist, and creates the window. The frame object is
// a heap object: once LoadFrame succeeded it deletes itself after its window
// is gone; when LoadFrame fails the caller still owns (and deletes) it.
//
// Commands: OnCmdMsg offers a command to the active child first (the window
// set with SetActiveChild, which routes it further itself), then to the
// frame's own map, then to the application object. Accelerators: the
// frame's table translates key messages of the frame and its descendants.
// RecalcLayout docks the visible bars in creation order: top bars from the
// top down, bottom bars from the bottom up, left bars from the left; the
// client window takes what is left. It runs on every WM_SIZE.

#include <vector>

#include "fw/ctrlbar.h"
#include "fw/wnd.h"

enum : UINT {
    AFX_IDW_PANE_FIRST = 0xE900,
    AFX_IDW_STATUS_BAR = 0xE801,
    AFX_IDW_DIALOGBAR = 0xE805,
    ID_APP_EXIT = 0xE141,   // 57665
    ID_APP_ABOUT = 0xE140,  // 57664
};

// Frame styles of the framework: the title shows the document name.
enum : DWORD {
    FWS_ADDTOTITLE = 0x00008000
};

class CFrameWnd : public CWnd {
public:
    CFrameWnd();
    ~CFrameWnd() override;

    HACCEL m_hAccelTable = nullptr;
    HMENU m_hMenuDefault = nullptr;
    UINT m_nIDResource = 0;
    // FALSE: LoadFrame gives the frame no menu bar (the resource's menu is
    // not loaded), so it is laid out once, without a bar that goes again.
    BOOL m_bMenuBar = TRUE;

    // Window class of the frame, registered by LoadFrame.
    CString m_strClassName = "FwFrame";

    virtual BOOL LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr);
    BOOL LoadAccelTable(UINT id);

    virtual void RecalcLayout(BOOL notify = TRUE);
    void ShowControlBar(CControlBar* bar, BOOL show, BOOL delay);
    const std::vector<CControlBar*>& GetControlBars() const { return m_bars; }
    void AddControlBar(CControlBar* bar);
    void RemoveControlBar(CControlBar* bar);

    void SetActiveChild(CCmdTarget* child) { m_pActiveChild = child; }
    CCmdTarget* GetActiveChild() const { return m_pActiveChild; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwHandlerInfo* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Accelerator translation of one key message with the frame's table.
    BOOL TranslateAccelerators(MSG* msg);

    // Smallest client area at 96 DPI, scaled for the screen; the frame grows
    // it to what its docked bars need.
    CSize m_sizeMinClient = CSize(480, 320);
    CSize GetMinimumClientSize();

    void OnSize(UINT type, int cx, int cy);
    void OnGetMinMaxInfo(MINMAXINFO* info);
    void OnClose();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSetFocus(CWnd* old);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

protected:
    void PostNcDestroy() override;

    std::vector<CControlBar*> m_bars;
    CCmdTarget* m_pActiveChild = nullptr;

    DECLARE_MESSAGE_MAP()
};

// The frame a window belongs to: the nearest ancestor (or the window itself)
// whose object is a CFrameWnd; null when none.
CFrameWnd* FwGetParentFrame(const CWnd* wnd);

// Pure docking arithmetic of RecalcLayout, for one bar after another.
struct FwDockRect {
    int left, top, right, bottom;
};
// Takes a bar of the given thickness from the free rectangle at its edge and
// returns the bar's rectangle; the free rectangle shrinks accordingly and
// never below zero size.
FwDockRect FwDockBar(FwDockRect& free, DWORD align, int thickness);
