#pragma once
// Steps that the kit's dialog base and page base take over each child of a
// template during their initialisation.

#include "fw/gdi.h"

CString ClassNameOf(HWND hwnd);
// The child's window rectangle in the client coordinates of parent.
RECT ChildRectInClient(HWND child, HWND parent);

// Translates the child's text by its whole German text when translate is
// set and, when widen is set and the child is a single-line text control,
// widens it to its (translated) text measured in the dialog's font; tm are
// the metrics the widening rules use. dc is a DC of the dialog.
void TranslateAndWidenChild(HWND child, HWND dialog, CDC& dc, const TEXTMETRICA& tm, bool translate, bool widen);
