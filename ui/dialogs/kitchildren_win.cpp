/*
 * Prepares one child window of a dialog at a time: its text is translated first and the width is
 * then worked out from the translated text, so both steps can be switched on separately but their
 * order matters. Nothing is kept between calls.
 */
#include "ui/dialogs/kitchildren.h"

#include "base/basetexts.h"
#include "base/language.h"
#include "fw/wnd.h"
#include "ui/markup/dlgmarkup_logic.h"

CString ClassNameOf(HWND hwnd)
{
    char name[200] = "";
    ::GetClassNameA(hwnd, name, sizeof(name));
    return name;
}

RECT ChildRectInClient(HWND child, HWND parent)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, (POINT*)&r, 2);
    return r;
}

void TranslateAndWidenChild(HWND child, HWND dialog, CDC& dc, const TEXTMETRICA& tm, bool translate, bool widen)
{
    const RECT r = ChildRectInClient(child, dialog);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    const CString className = ClassNameOf(child);
    const DWORD style = (DWORD)::GetWindowLongPtrA(child, GWL_STYLE);
    // The low four style bits hold the button type; 2 and 3 are BS_CHECKBOX and BS_AUTOCHECKBOX.
    const bool checkBox = className.CompareNoCase("button") == 0 && ((style & 0xF) == 2 || (style & 0xF) == 3);

    CString text = CWnd::FromHandle(child)->GetWindowText();
    if (translate)
        text = CLanguageTable::GetInstance().Lookup(text, GetLanguageIndex());
    int newWidth = width;
    if (widen && IsWideningCandidate(height, tm.tmHeight, checkBox, text.IsEmpty(), className)) {
        HGDIOBJ font = (HGDIOBJ)::SendMessageA(dialog, WM_GETFONT, 0, 0);
        // A dialog without a font of its own answers 0, and the text is then measured in the stock
        // GUI font.
        CDCSelect sel(dc.m_hDC, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
        const CString measured = StripMeasureTags(text);
        const int textWidth = measured.IsEmpty() ? 0 : dc.GetTextExtent(measured).cx;
        const int zeroWidth = dc.GetTextExtent("0", 1).cx;
        newWidth = WidenedWidth(width, checkBox, text.IsEmpty(), textWidth, zeroWidth, tm.tmHeight, tm.tmAveCharWidth);
    }
    if (translate)
        ::SetWindowTextA(child, text);
    // A child only ever grows, to the right; its left edge, top and height stay.
    if (newWidth > width)
        ::MoveWindow(child, r.left, r.top, newWidth, height, TRUE);
}
