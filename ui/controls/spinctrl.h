#pragma once
// CNewSpinCtrl: two 32-pixel arrow images side by side. A press on a half
// posts WM_COMMAND (control id, 0) to the parent and repeats at the
// keyboard's rate while held; the parent reads m_nHotHalf (0 left, 1 right)
// to learn which half fired.

#include "base/arrays.h"
#include "fw/ctrls.h"
#include "ui/core/newimage.h"
#include "ui/controls/spinctrl_logic.h"

const UINT kSpinRepeatTimer = 96;
const UINT kSpinFirstTimer = 97;

class CNewSpinCtrl : public CButton {
public:
    CNewSpinCtrl();

    CNewImageList m_EnabledImages;
    CNewImageList m_DisabledImages;
    COLORREF m_Background;
    COLORREF m_ArrowColor;
    int m_nAlign = 4;
    BOOL m_bCaptured = FALSE;
    UINT_PTR m_nTimer = 0;
    int m_nPhase = 0;  // 0 none, 1 first delay, 2 repeating
    BOOL m_bPressed = FALSE;
    CRectArray m_HitRects;  // the two halves, client coordinates
    int m_nHotHalf = -1;
    HCURSOR m_hHandCursor;
    HCURSOR m_hArrowCursor;

    // The half under the point, -1 for none.
    int HitTest(CPoint point) const;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnTimer(UINT_PTR id);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void Fire(CPoint point);
    void SetHotCursor();
    void UpdateHitRects();
};
