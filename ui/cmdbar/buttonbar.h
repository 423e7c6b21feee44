#pragma once
// CButtonBar: a row of up to 20 text buttons, each with an optional
// drop-down menu, from a "|"-separated caption. Clicks are posted as
// WM_COMMAND (command id, 0) to the owner window (the parent, or the parent
// frame when m_bOwnerIsFrame is set). The mouse hook tells the bar when the
// cursor leaves it.

#include "fw/imagelist.h"
#include "ui/cmdbar/buttonbar_logic.h"
#include "ui/core/mousehook.h"

class CButtonBar : public HookButton {
public:
    CButtonBar() = default;

    COLORREF m_Background = 0xD9E9ED;
    COLORREF m_SeparatorColor = 0xBBCBCF;
    COLORREF m_FrameColor = 0x89999D;
    COLORREF m_TextColor = 0x000000;
    COLORREF m_HotFill = 0xE3F3F7;
    COLORREF m_HotText = 0x000000;
    COLORREF m_DisabledText = 0x9DADB1;
    RECT m_Rects[kMaxBarButtons] = {};
    CString m_Texts[kMaxBarButtons];
    BOOL m_bBold[kMaxBarButtons] = {};
    UINT m_nMenuId[kMaxBarButtons] = {};   // 0 = none
    UINT m_nCommand[kMaxBarButtons] = {};  // 0 = none
    BOOL m_bDisabled[kMaxBarButtons] = {};
    BOOL m_bToggled[kMaxBarButtons] = {};
    int m_nCount = 0;
    int m_nHot = -1;
    int m_nPressed = -1;
    BOOL m_bLayoutNeeded = TRUE;
    BOOL m_bCaptured = FALSE;
    BOOL m_bOwnerIsFrame = FALSE;  // set for a bar on a page of the main window
    BOOL m_bMenusUp = FALSE;
    int m_nAlign = 0;     // 2 = buttons at the right edge
    CImageList m_Arrows;  // up, down, right; 10 x 10

    // Buttons from the window text, which is then emptied (read once).
    void BuildButtons();
    // The button under the point, -1 for none.
    int HitTest(CPoint point) const;
    void Layout(CDC* dc);

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnSize(UINT type, int cx, int cy);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    CWnd* GetCommandOwner() const;
    void ShowMenu(int index);
    void Repaint() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); }
};
