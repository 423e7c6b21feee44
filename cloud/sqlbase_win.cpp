#include "cloud/sqlbase.h"
#include "ui/dialogs/unibox.h"

int CSqlClientHooks::MessageBox(const CString& text, const CString& captions, UINT style, int seconds) {
    if (captions.IsEmpty()) return UniMessageBox(text, style, seconds);
    return UniMessageBoxEx(text, captions, style, seconds);
}
