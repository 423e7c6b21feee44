#pragma once
// The window-free rules of the kit's buttons: caption prefixes and the
// colours of the metro and classic looks (colour words: ui/markup/dlgmarkup_logic.h).

#include "fw/cstring.h"
#include "fw/platform.h"

// A push-button caption with its leading "<left>", "<big>" and "<b>" taken
// off, in this order, each only when the rest starts with it (any case).
struct ButtonCaption {
    CString m_Text;
    BOOL m_bLeft = FALSE;
    BOOL m_bBig = FALSE;
    BOOL m_bBold = FALSE;
};
ButtonCaption ParseButtonCaption(const CString& caption);

// Removes every "<b>"; TRUE when there was one.
BOOL TakeBoldTag(CString& text);

struct MetroButtonColors {
    COLORREF m_Top;
    COLORREF m_Bottom;
    COLORREF m_Text;
};
// Gradient ends and text colour of a metro button: base = hover frame while
// hovering, else fill; second end shaded by 50; the larger value on top.
MetroButtonColors GetMetroButtonColors(COLORREF fill, COLORREF hoverFrame, BOOL hovering, BOOL disabled);

// Shade of a pressed classic button: 0xBEBEBE on white, else 40 darker.
COLORREF GetClassicShadeColor(COLORREF fill);
// Per-channel mean.
COLORREF MeanColor(COLORREF a, COLORREF b);
