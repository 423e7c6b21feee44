#pragma once
// Converters of the mark-up engine for the tab strip, the buttons, the
// button bar and the spin control.

#include "ui/markup/dlgmarkup.h"

void RegisterButtonMarkup();

CWnd* ConvertTabMarkup(CMarkupItem& item);
CWnd* ConvertColoredMarkup(CMarkupItem& item);
CWnd* ConvertImgMarkup(CMarkupItem& item);
CWnd* ConvertImgButtonMarkup(CMarkupItem& item);
CWnd* ConvertPushButtonMarkup(CMarkupItem& item);
CWnd* ConvertButtonBarMarkup(CMarkupItem& item);
CWnd* ConvertSpinMarkup(CMarkupItem& item);
