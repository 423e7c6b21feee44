#pragma once
// Mark-up engine converters of the mark-up text view ("<html>") and the
// mark-up text control ("<htext>" and its variants).

#include "ui/markup/dlgmarkup.h"

CWnd* ConvertHtmlView(CMarkupItem& item);
CWnd* ConvertHtmlText(CMarkupItem& item);

// Installs both converters (MK_HTML, MK_HTMLTEXT).
void RegisterHtmlMarkup();
