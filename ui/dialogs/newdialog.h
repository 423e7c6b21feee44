#pragma once
// CNewDialog: the base of every dialog and page of the kit. OnInitDialog
// translates the template's texts by their whole German text, sets the UI
// font where the template font would be wrong, widens single-line controls
// to their texts, reads the marker controls and runs the mark-up engine;
// afterwards the dialog paints its panels, draws owner-drawn statics with
// DrawMarkupText, colours the focused control and runs an optional help
// pane. Derived dialogs call CNewDialog::OnInitDialog first.
//
// Marker controls of a template:
//   20480  STATIC SS_BLACKFRAME          panel rectangle (hidden)
//   49238  STATIC SS_BLACKFRAME, 1 high  bottom area from its top (hidden)
//   -1     STATIC SS_WHITEFRAME          one panel region (hidden)
//   49321  owner-drawn BUTTON            help pane

#include "base/arrays.h"
#include "base/xfont.h"
#include "fw/dialog.h"
#include "ui/dialogs/helpctrl.h"

#include <vector>

enum : UINT {
    IDC_PANEL_MARKER = 20480,
    IDC_BOTTOM_MARKER = 49238,
    IDC_HELP_PANE = 49321,
};

// Help pane shown (not collapsed); one value for every dialog and property
// sheet of the run, never stored.
extern BOOL g_bHelpPaneShown;

class CNewDialog : public CDialog {
public:
    CNewDialog(UINT templateId, CWnd* parent);
    // For the page base: surround text palette 5 instead of 60.
    CNewDialog();
    ~CNewDialog() override;

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Paints the client background; an empty clip means the whole client.
    virtual void DrawBackground(CDC* dc, RECT clip);
    // Called before a control's help text is shown; the base does nothing.
    virtual void OnControlHelp(UINT id, CString& text);

    // Outside the panel rectangle when there is one, else outside every
    // panel region when there are some; FALSE otherwise. Client coordinates.
    BOOL IsOutsidePanels(int x, int y) const;
    void LayoutHelpPane();
    // Centres a dialog (not a page) over its owner, or over the main window
    // when it has none, within the screen's work area.
    void CenterOverOwner();

    CXFont m_UIFont;            // made only before Vista or for Polish
    COLORREF m_crSurroundBack;  // palette 3
    COLORREF m_crSurroundText;  // palette 60 (5 for pages)
    COLORREF m_crPanelBack;     // palette 4
    COLORREF m_crLine;          // palette 6
    COLORREF m_crPanelText;     // palette 5
    COLORREF m_crHeadBack;      // palette 39
    COLORREF m_crHeadText;      // palette 40
    CBrush m_FocusBrush;        // palette 63, made on first use
    CBrush m_MarkedBrush;       // 0xD6D6FF, made on first use
    RECT m_rcPanel;             // client rectangle of the panel marker
    RECT m_rcBottom;            // from the bottom marker's top to the client bottom
    BOOL m_bConvertButtons;
    BOOL m_bConvertLists;
    BOOL m_bConvertCombos;
    int m_nListCtrlId;  // last list view the engine converted
    BOOL m_bPage;       // set by the page base: no widening, gradient or overlay
    BOOL m_bInitialized;
    CNewHelpCtrl m_HelpCtrl;
    int m_nHelpWidth;
    int m_nDialogWidth;
    int m_nAveCharWidth;  // text metrics for derived dialogs
    int m_nLineHeight;
    int m_nDpi;
    int m_nMarkedId;   // control that gets the 0xD6D6FF focus background
    BOOL m_bGradient;  // style 0
    BOOL m_bHasHelp;
    BOOL m_bHelpFixed;
    BOOL m_bDim;  // style 7
    CRectArray m_PanelRegions;

    void OnMeasureItem(int id, LPMEASUREITEMSTRUCT mis);
    BOOL OnEraseBkgnd(CDC* dc);
    void OnDestroy();
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis);
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT ctlType);
    // WM_USER+104: wParam the sending child, lParam its RECT* in client
    // coordinates. Requests from other windows or other threads are ignored.
    LRESULT OnRepaintRect(WPARAM wParam, LPARAM lParam);
    void OnHelpToggle();

protected:
    // The font the owner-drawn statics use (the UI font when it was made).
    HFONT GetDrawFont();
    void InitMembers(COLORREF surroundText);
    void ReadChildren(const LOGFONT& font);
    void PrepareStaticBitmaps();

    BOOL m_bTranslate = FALSE;             // a language other than German with its table loaded
    std::vector<CBitmap> m_ScaledBitmaps;  // set on the SS_BITMAP statics

    DECLARE_MESSAGE_MAP()
};
