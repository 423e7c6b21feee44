#pragma once
// Control bars: child windows of a frame that the frame's RecalcLayout docks
// along one of its edges (CBRS_ALIGN_*), in the order they were created.
// At idle time (WM_IDLEUPDATECMDUI) a visible bar refreshes the state of its
// controls through OnUpdateCmdUI with its frame as command target.
//
// CDialogBar is a bar made from a dialog template (the template must carry
// WS_CHILD); its docked height is the template's height unless the bar sets
// m_sizeDefault itself. CStatusBar is the common status bar with panes.

#include "fw/wnd.h"

class CFrameWnd;

enum : DWORD {
    CBRS_ALIGN_LEFT = 0x1000,
    CBRS_ALIGN_TOP = 0x2000,
    CBRS_ALIGN_RIGHT = 0x4000,
    CBRS_ALIGN_BOTTOM = 0x8000,
    CBRS_ALIGN_ANY = 0xF000,
};
// Bar behaviour switches, beside the docking edge in m_dwStyle.
enum : DWORD {
    CBRS_TOOLTIPS = 0x0010,    // buttons show tooltips
    CBRS_FLYBY = 0x0020,       // the status bar follows the pointer's button
    CBRS_SIZE_FIXED = 0x0200,  // the bar keeps its size when docked
};
#define CBRS_TOP CBRS_ALIGN_TOP
#define CBRS_BOTTOM CBRS_ALIGN_BOTTOM
#define CBRS_LEFT CBRS_ALIGN_LEFT

class CControlBar : public CWnd {
public:
    CControlBar() = default;
    ~CControlBar() override;

    DWORD m_dwStyle = CBRS_ALIGN_TOP;  // CBRS_ALIGN_* of the docking edge
    CSize m_sizeDefault;               // docked size (height for top/bottom bars)

    // The size the frame gives the bar: the full length of its edge and the
    // default thickness.
    virtual CSize CalcFixedLayout(BOOL stretch, BOOL horizontal);
    // The shortest length along its edge at which the bar shows all it
    // holds; the frame is never made narrower (0 = any length).
    virtual int GetMinimumLength() { return 0; }
    // Command state of the bar's controls; the base updates its child
    // controls with the frame as target.
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);

    CFrameWnd* GetDockingFrame() const;
    DWORD GetBarAlign() const { return m_dwStyle & CBRS_ALIGN_ANY; }
    // Whether the bar itself is shown (its own WS_VISIBLE), also while its
    // frame is still hidden: a frame laid out before it first shows keeps
    // that layout when it appears.
    BOOL IsVisible() const { return m_hWnd && (GetStyle() & WS_VISIBLE) != 0; }

    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

protected:
    // Links the bar to its frame's bar list (after the window exists).
    void AttachToFrame(CWnd* parent);

    DECLARE_MESSAGE_MAP()
};

class CDialogBar : public CControlBar {
public:
    CDialogBar() = default;

    // The bar from template templateId as a child of parent with control id
    // id; style holds the CBRS_ALIGN_* edge. FALSE when the template is
    // missing or the window cannot be made.
    BOOL Create(CWnd* parent, UINT templateId, DWORD style, UINT id);
    virtual BOOL OnInitDialog() { return TRUE; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDTemplate = 0;
};

class CStatusBar : public CControlBar {
public:
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, UINT id = 0xE801);
    // One pane per id; a pane's text is the string of its id (empty for 0).
    BOOL SetIndicators(const UINT* ids, int count);
    BOOL SetPaneText(int index, LPCSTR text);
    int GetCount() const { return m_nCount; }
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override;

private:
    int m_nCount = 0;
};
