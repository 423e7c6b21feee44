#pragma once
// CMainChildFrame: the page host, the one child window of the main frame
// below its command bar. It owns the current page (a CMainChildDlg), swaps
// pages so that the new page exists before the old one goes, fills the
// command bar with the page's commands, offers commands to the page first,
// and draws the owner-drawn items of the menus it is handed.

#include "ui/pages/mainchilddlg.h"
#include "fw/imagelist.h"
#include "fw/menu.h"
#include "fw/wnd.h"

class CNewFrame;

class CMainChildFrame : public CWnd {
public:
    CMainChildFrame() = default;
    ~CMainChildFrame() override;

    CMainChildDlg* m_pPage = nullptr;
    CMenu m_PageMenu;
    // A menu a control is showing with the host as owner; null otherwise.
    CMenu* m_pCurrentMenu = nullptr;
    CImageList m_MenuImages;
    CImageList m_CheckImages;

    // Once created, the host deletes itself after its window is gone; when
    // Create fails the caller still owns it.
    BOOL Create(CNewFrame* frame);
    // page null: the current page is destroyed without OnLeavePage.
    BOOL SetPage(CMainChildDlg* page, LPCSTR title);
    void UpdateIdle();
    int MakeOwnerDrawMenu(CMenu* menu, BOOL topLevel);
    // The drop-down of a command-bar button.
    BOOL OnDropDown(UINT command);

    void MeasureMenuItem(LPMEASUREITEMSTRUCT mis);
    void DrawMenuItem(LPDRAWITEMSTRUCT dis);
    // The command pictures and the check mark of drawn menu items (once).
    void LoadMenuImages();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, FwHandlerInfo* pHandlerInfo) override;

    void OnSize(UINT type, int cx, int cy);
    void OnSetFocus(CWnd* old);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);

protected:
    void SizePage();
    void FillCommandBar(CMainChildDlg* page);
    CNewFrame* m_pFrame = nullptr;
    BOOL m_bMenuImagesLoaded = FALSE;

    DECLARE_MESSAGE_MAP()
};

// The window class name of the page host, registered once per process.
extern CString g_strHostClassName;
