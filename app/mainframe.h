#pragma once
// The main frame: CNewFrame is the library's frame with the page host, the
// command bar and the hidden status bar (made when first asked for);
// CMainFrame is the program's frame with its page kinds, the back history
// and the program-wide commands (page switching, back, language, exit,
// restart, the about box, the close request of the maker's other programs).

#include "app/mainchildframe.h"
#include "app/pagelogic.h"
#include "fw/frame.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar.h"

#include <functional>

// The command that shows a page kind (kinds outside 0..7 count as 0).
UINT GetPageCommand(int kind);
// The page kind of a page command, -1 for other commands.
int GetPageKindOfCommand(UINT command);

class CNewFrame : public CFrameWnd {
public:
    CNewFrame();
    ~CNewFrame() override;

    CMainChildFrame* m_pHost = nullptr;
    int m_nCurrentKind = 0;
    BOOL m_bSideBar = TRUE;
    CPageHistory m_History;
    BOOL m_bCommandBar = TRUE;
    CMetroBar m_CommandBar;
    CStatusBar m_StatusBar;
    // Called once, as the window's creation begins (the window exists, its
    // children do not yet).
    std::function<void()> m_OnWindowMade;

    // The hidden status bar with its five panes, made at the first call
    // (nothing on the way to the first page needs it); NULL when it cannot
    // be made.
    CStatusBar* GetStatusBar();
    virtual BOOL ShowPage(int kind, BOOL fromHistory);
    virtual CMainChildDlg* CreatePage(int kind);
    // The command bar takes the palette's bar colour again, with new icons.
    void RecolorCommandBar();

    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
    void OnExitProgram();
    void OnRestartProgram();
    void OnAppAbout();

    DECLARE_MESSAGE_MAP()
};

class CMainFrame : public CNewFrame {
public:
    CMainFrame();

    // A page switch asked for while a modal loop ran, carried out once the
    // last one has ended (wParam the kind, lParam the from-history flag).
    static const UINT kShowPageLater = WM_APP + 0x120;

    // FALSE when the switch failed or waits for a modal loop to end.
    BOOL ShowPage(int kind, BOOL fromHistory) override;
    CMainChildDlg* CreatePage(int kind) override;
    void RemoveHomeFromHistory();
    void OnChooseLanguage();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void OnDestroy();
    // Refused while a CSV import runs (also when another program asks).
    void OnClose();
    LRESULT OnQueryEndSession(WPARAM, LPARAM);
    BOOL OnPageCommand(UINT id);
    void OnBack();
    void OnUpdateBack(CCmdUI* ui);
    // The search popup under the bar's "Suchen"; after OK the contacts page
    // shows what matches the typed text.
    void OnSearch();

    DECLARE_MESSAGE_MAP()
};

// The registered number of "MSG_BREVANTO" (0 until registered).
UINT GetBrevantoMessage();
UINT RegisterBrevantoMessage();
