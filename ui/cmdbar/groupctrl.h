#pragma once
// CGroupCtrl2: the commands of a menu resource as a vertical list of
// coloured groups (an owner-drawn button). Each popup of the menu is a
// heading, each command in it a row with its icon and caption; the rows of
// one group sit in a rounded frame in the group's row colour, the row under
// the pointer is highlighted, and a click posts WM_COMMAND (command, 0) to
// the parent. Rows are enabled by the commands' update handlers
// (UpdateCommandUI, called from the owner's idle update).

#include <vector>

#include "fw/cmdui.h"
#include "fw/ctrls.h"
#include "fw/imagelist.h"
#include "ui/cmdbar/groupctrl_logic.h"

class CGroupCtrl2;

// Updates one row of the control.
class CGroupBtCmdUI : public CCmdUI {
public:
    CGroupCtrl2* m_pControl = nullptr;
    int m_nEntry = -1;
    BOOL m_bChanged = FALSE;  // some row's state differs from before
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int) override {}
    void SetText(LPCSTR) override {}
};

class CGroupCtrl2 : public CButton {
public:
    CGroupCtrl2();
    ~CGroupCtrl2() override;

    std::vector<CGroupEntry> m_entries;
    int m_nHover = -1;
    CImageList m_icons;
    CImageList m_smallIcons;
    CImageList m_hoverIcons;
    CImageList m_smallHoverIcons;
    int m_nFontSize = 90;
    int m_nIconSize;
    int m_nSmallIconSize;
    int m_nRowHeight;
    int m_nHeadingHeight;
    int m_nCompactRowHeight;
    int m_nCompactHeadingHeight;
    COLORREF m_crBackground = 0xFFFFFF;
    COLORREF m_crFrame = 0xDCDCDC;
    COLORREF m_crText = 0x141414;
    COLORREF m_crDisabledText = 0xA0A0A0;
    COLORREF m_crHeadingText;
    COLORREF m_crHoverFill = 0xE4C2AB;
    COLORREF m_crHoverText = 0x141414;
    int m_nFramePen = 1;
    int m_bCompact = 0;
    int m_bBoldHeadings = 0;
    int m_bFlatFrames = 0;
    int m_bHeadingsLeft = 0;
    int m_bCommandUpdate = 1;
    // The large look: monochrome icons, no group frames, every entry on the
    // background, larger fonts.
    int m_bLargeLook = 0;

    // Rebuilds the rows from a menu resource; group as BuildGroupEntries.
    // FALSE when the menu cannot be loaded (the control is then empty).
    BOOL LoadMenuItems(UINT menuId, int group);
    // The same from a menu handle the caller keeps.
    void LoadMenuItems(HMENU menu, int group);
    int GetTotalHeight() const;
    void UpdateCommandUI(CCmdTarget* target);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnEraseBkgnd(CDC* dc);

    DECLARE_MESSAGE_MAP()

private:
    void Layout();
    void BuildImages();
    void BuildLargeImages();
    void DrawEntry(CDC* dc, int index);
    void DrawLargeEntry(CDC* dc, int index);
    void SetHover(int index);
    bool m_bImagesTried = false;
};
