#pragma once
// The mark-up engine's converters for this family (ui/markup/dlgmarkup.h):
// owner-drawn fixed list boxes become CBitmapList and owner-drawn fixed
// combo boxes CBitmapCombo, both with the icon strip of theme bitmap 3 (the
// engine has set the combo's selection-field height before); "<group>"
// buttons become CNewGroupList, made owner-drawn, their caption untouched.
// Each returns the self-deleting control, null when it could not be made.

#include "ui/markup/dlgmarkup.h"

CWnd* ConvertBitmapList(CMarkupItem& item);
CWnd* ConvertBitmapCombo(CMarkupItem& item);
CWnd* ConvertGroupList(CMarkupItem& item);
