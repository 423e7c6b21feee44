#pragma once
// The manual page's decisions without a window: which manual and update
// file to open, and where the viewer scrolls for a contents entry.

#include "fw/cstring.h"

// folder ends in a backslash; format holds one "%s" for the language code.
// The file of the language when it is not German and exists, else the
// German file.
CString ChooseManualFile(const CString& folder, const char* format, const CString& languageCode);
// The viewer's scroll position that shows a page (from 1) at the top: page
// 0 and below give 0, a page beyond the document its last page.
int ManualScrollForPage(int page, int pageHeight, int pageCount);
