#pragma once
// The command bar. CMetroBarCtrl is an owner-drawn button control holding a
// row of command buttons (icon from the command-image table, caption from
// the command's string), drawn double-buffered with hover and pressed looks,
// with tooltips, drop-down menus and command state taken at idle time
// through CMetroUI. CMetroBar is the frame's dialog bar (template 24670)
// with the main bar (control 49353) and the window-command bar (49354,
// hidden unless m_bShowWindowCommands).
//
// The bar reaches the current page only through the ui services
// (GetCurrentBarPage): a page may draw a button's
// image itself (style 0x200) and show the drop-down of menu id 0xFFFE.

#include "fw/array.h"
#include "fw/cmdui.h"
#include "fw/ctrlbar.h"
#include "fw/ctrls.h"
#include "fw/tooltip.h"
#include "base/xfont.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/core/bitmapx.h"

#include <vector>

enum : UINT {
    IDD_METROBAR = 24670,
    IDC_METROBAR_MAIN = 49353,
    IDC_METROBAR_WINDOW = 49354,
    IDB_METRO_DROPDOWN = 24675,
    IDW_METROBAR = 0xE800,
};

// What the bar asks of the page shown in the frame.
class CMetroBarPage {
public:
    virtual ~CMetroBarPage() = default;
    // Nonzero when the page drew the button's image into the rectangle.
    virtual int DrawMetroButton(CDC* dc, int left, int top, int right, int bottom, COLORREF fill,
                                CMetroBarItem* item) = 0;
    // Shows the drop-down of a menu-id-0xFFFE button at the screen point.
    virtual void OnToolbarDropDown(int x, int y, CWnd* target, CMetroBarItem* item) = 0;
};
// The ui services' current page; null: none.
CMetroBarPage* GetMetroBarPage();

class CMetroBarCtrl;

class CMetroUI : public CCmdUI {
public:
    CMetroUI(UINT command, CMetroBarCtrl* bar);
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(LPCSTR text) override;

private:
    CMetroBarCtrl* m_pBar;
};

class CMetroBarCtrl : public CButton {
public:
    CMetroBarCtrl();
    ~CMetroBarCtrl() override;

    BOOL Attach(UINT controlId, CWnd* parent);
    int AddItem(UINT command, UINT style, BOOL noCaption);
    int SetItems(const CUIntArray& commands, const CUIntArray& styles, const CUIntArray& noCaption);
    int FindItem(UINT command) const;
    void SetItemMenu(UINT command, UINT menuId);
    void SetItemEnabled(UINT command, BOOL enabled);
    void SetItemChecked(UINT command, BOOL checked);
    void SetItemText(UINT command, LPCSTR text);
    void ShowItemMenu(UINT command, CWnd* target);
    void SetColor(COLORREF barColor, COLORREF ignored = 0);
    void RebuildImages();
    void UpdateCommandUI(CCmdTarget* target);
    CSize Layout();
    CSize GetBarSize();
    int HitTest(int x, int y);
    void UpdateToolTips();
    void EnsureToolTip();
    // The width at which every button shows beside the others.
    int GetMinimumWidth() const;

    // The button by index; the spare item for an index out of range.
    CMetroBarItem& GetItem(int index) { return m_items.GetAt(index); }
    int GetItemCount() const { return m_items.GetSize(); }
    // The button of a command, or the reset spare item.
    CMetroBarItem& ItemOf(UINT command);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);

    CMetroBarItemArray m_items;
    CMetroBarMetrics m_metrics;
    int m_nFontSize = 90;
    UINT m_nStrip = kMonoCommandStrip;
    CMetroBarColors m_colors = {};
    // The pictures of the bar's buttons only, one slot per distinct strip
    // image (m_slotImages in slot order): normal, hover (built at the first
    // hover) and disabled (at the first disabled button).
    CMaskedStrip m_normalImages;
    CMaskedStrip m_hoverImages;
    CMaskedStrip m_disabledImages;
    CMaskedStrip m_arrowImages;
    std::vector<int> m_slotImages;
    int m_nLeftWidth = 0;
    int m_nHeight = 0;
    int m_nHover = -1;
    int m_nPressed = -1;
    BOOL m_bCapture = FALSE;
    UINT m_nMenuShowing = 0;
    // Message time at which the last drop-down closed: only the press that
    // closed it (queued before) is kept from opening it again.
    DWORD m_dwMenuClosed = 0;
    CWnd* m_pTarget = nullptr;
    CToolTipCtrl m_toolTip;
    BOOL m_bToolTipWanted = FALSE;
    // The icon lists are (re)built at the next paint: a bar that is never
    // shown never builds them. A button whose image has no slot then
    // rebuilds them too.
    BOOL m_bImagesDirty = FALSE;
    // The slot of a strip image in the icon lists; -1 for none.
    int ImageSlot(int image) const;

protected:
    void DrawBarItem(CDC* dc, int index);
    void ClearToolTips();
    CWnd* CommandTarget() const;
    void EnsureFont();
    void BuildArrowImages();
    bool SlotsCoverItems() const;
    // The slots' pictures recoloured for the background (the monochrome
    // strip; iconColor 1 picks white or the base colour by the background)
    // and scaled to the icon height.
    bool BuildStrip(CMaskedStrip& pictures, COLORREF background, COLORREF iconColor);

    // The slots' pictures as the strip holds them.
    CNewBitmapX m_cells;

    CXFont m_font;

    DECLARE_MESSAGE_MAP()
};

class CMetroBar : public CDialogBar {
public:
    CMetroBar() = default;

    CMetroBarCtrl m_mainBar;
    CMetroBarCtrl m_windowBar;
    CSize m_windowBarSize;
    BOOL m_bShowWindowCommands = FALSE;
    int m_nMarginLeft = 0;
    int m_nMarginTop = 0;
    int m_nMarginRight = 0;
    int m_nMarginBottom = 0;

    BOOL OnInitDialog() override;
    int GetMinimumLength() override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;
    void OnSize(UINT type, int cx, int cy);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);

protected:
    void PlaceBars(int width, int height);

    DECLARE_MESSAGE_MAP()
};
