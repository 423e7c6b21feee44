#pragma once
// CMainChildDlg: the base of every page the main frame shows in its page
// host. A page is a modeless child dialog of its template; it never ends
// itself (Enter and Escape do nothing). The base carries what the host needs
// of every page - template, optional menu, the command-bar buttons with
// their drop-down menus - stretches the template's controls in proportion
// when the page is resized, runs the page's update handlers at idle time,
// and answers the command bar's hooks. Pages use the dialog base's page
// mode: never widened, no gradient, no dimming overlay.

#include "ui/pages/pagelayout.h"
#include "base/arrays.h"
#include "fw/array.h"
#include "fw/cmdui.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar.h"
#include "ui/dialogs/newdialog.h"

enum : UINT {
    PAGE_NO_MENU = 0xFFFF,
};

class CMainChildDlg : public CNewDialog, public CMetroBarPage {
public:
    CMainChildDlg(UINT templateId, CWnd* parent = nullptr);
    ~CMainChildDlg() override;

    WORD m_nTemplateId = 0;
    UINT m_nMenuId = 0;
    UINT m_nToolbarBitmap = 0;
    UINT m_nGroupMenu = 0;
    CUIntArray m_DropDownCommands;
    CUIntArray m_DropDownMenus;
    CUIntArray m_Commands;
    CUIntArray m_Styles;
    CUIntArray m_Labels;
    CMyDWordArray m_LayoutInclude;
    CPageLayoutEntry m_Layout[PAGE_LAYOUT_MAX];
    int m_nLayoutCount = 0;
    int m_nSelectedYear = 0;
    int m_nLastOfferedYear = 0;

    BOOL OnInitDialog() override;
    // The dialog base's background, with a line along the top in the page's
    // line colour when the kit's style entry 5 is set.
    void DrawBackground(CDC* dc, RECT clip) override;
    void OnOK() override {}
    void OnCancel() override {}
    virtual BOOL InitLayout(UINT templateId);
    virtual void UpdatePageControls();
    virtual void Relayout();
    virtual void OnLeavePage() {}
    // The frame shows the page for the first time and paints it next: the
    // last moment to take data the page waited for.
    virtual void PrepareFirstPaint() {}
    // Right after that paint: windows the page kept out of it paint now.
    virtual void FinishFirstPaint() {}
    virtual BOOL OnPageMenu(CMenu*) { return 0; }
    int DrawMetroButton(CDC* dc, int left, int top, int right, int bottom, COLORREF fill,
                        CMetroBarItem* item) override;
    void OnToolbarDropDown(int x, int y, CWnd* target, CMetroBarItem* item) override;

    // Appends one command-bar button (command 0 = separator).
    void AddCommand(UINT command, UINT style, UINT label);
    // The left group every page starts with: Zurück, the home page (unless
    // switched off), contacts, list and labels, each followed by a separator;
    // unseparated, the three page switches stand together at the end.
    void AddPageSwitchCommands(bool separated = true);
    // The right group's options drop-down and the about box.
    void AddOptionsAndAboutCommands();
    void SetToolbarDropDown(UINT command, UINT menuId);
    BOOL IsInActiveWindow() const;

    void OnSize(UINT type, int cx, int cy);
    void OnPeriodCommand(UINT id);
    void OnUpdatePeriod(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()
};

// For an update request of a menu item only the item's string is set, so an
// owner-drawn item keeps its type and data; a sub-menu item is left alone;
// any other source gets the framework's text setting.
void SetCmdUIText(CCmdUI* ui, LPCSTR text);
