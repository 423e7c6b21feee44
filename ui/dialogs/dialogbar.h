#pragma once
// CNewDialogBar: the kit's side bar, docked at the left edge of a frame,
// made on template IDD_KIT_SIDE_BAR: a panel in the theme's side-bar
// colours with a mark-up title, the current page's commands as a
// CGroupCtrl2 made from the page's group menu, a light strip at the bottom
// and a banner picture (theme bitmap entry 10) that works as a link. A click
// on the banner posts the theme's banner command (entry 11) to the main
// window, or 53265, the command that opens the maker's web page; that
// command's handler opens the address with OpenBannerLink.
//
// This program's main frame uses the command bar instead; the side bar is
// built and tested as part of the kit.

#include <vector>

#include "fw/ctrlbar.h"
#include "ui/cmdbar/groupctrl.h"
#include "ui/core/bitmapx.h"

const UINT kBannerCommand = 53265;
const UINT WM_SIDEBAR_REPAINT = WM_USER + 104;  // lParam: RECT* to repaint

class CNewDialogBar : public CDialogBar {
public:
    CNewDialogBar();
    ~CNewDialogBar() override = default;

    COLORREF m_crPanel;
    COLORREF m_crBottomStrip;
    COLORREF m_crTopArea;
    COLORREF m_crBar;
    COLORREF m_crLine;
    std::vector<RECT> m_regions;
    UINT m_nGroupId = 0;
    RECT m_rcGroup = {};
    UINT m_nGroupMenu = 0;
    RECT m_rcBanner = {};
    HCURSOR m_hHandCursor;
    int m_bBottomStrip = 1;
    int m_bRightLine = 1;
    int m_nTopHeight = 0;
    int m_nBannerMargin = 15;
    int m_nBannerAlign = 1;
    CGroupCtrl2 m_groupCtrl;
    CNewBitmapX m_banner;

    // The frame's bar: template IDD_KIT_SIDE_BAR, left edge, id 0xE805.
    BOOL CreateSideBar(CWnd* frame);
    // The page's group menu; FALSE while there is no group control.
    BOOL SetGroupMenu(UINT menuId, int ignored = 0);
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    virtual void DrawBackground(CDC* dc, RECT clip);
    // A language change; nothing to do here.
    virtual void OnLanguageChanged() {}
    BOOL OnInitDialog() override;

    // Opens the banner's address in the shell: only an http or https
    // address (IsBannerLinkAddress); FALSE for anything else.
    static BOOL OpenBannerLink(const CString& address);

protected:
    // Commands the bar does not handle (the group rows post theirs to the
    // bar) go on to the frame, as a menu's would.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    LRESULT OnRepaintRect(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    bool m_bBannerTried = false;
};
