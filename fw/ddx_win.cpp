/*
 * Moves values between dialog controls and members, and stops the exchange at the first value that
 * cannot be taken. UpdateData builds a CDataExchange and runs DoDataExchange; each DDX_ routine
 * fetches its control through PrepareCtrl or PrepareEditCtrl, which also record it for Fail and
 * DDV_MaxChars. Fail throws CUserException, and UpdateData turns that into FALSE. Members saved
 * before the failure keep their new values.
 */
#include "fw/ddx.h"

#include <cerrno>
#include <cstdlib>

namespace {

void DefaultParseError(HWND, const char*)
{
    ::MessageBeep(MB_ICONEXCLAMATION);
}

FwDdxParseErrorHandler g_parseError = DefaultParseError;

CString ControlText(HWND control)
{
    CString text;
    CWnd::FromHandle(control)->GetWindowText(text);
    return text;
}

// Whole text as a number (blanks around it allowed); false otherwise.
bool ParseLong(const CString& text, bool isUnsigned, long long& out)
{
    const char* p = text.GetString();
    while (*p == ' ' || *p == '\t')
        ++p;
    // The minus sign is refused here, so even "-0" is no unsigned number.
    if (!*p || (isUnsigned && *p == '-'))
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = strtoll(p, &end, 10);
    // No digits at all, or a value beyond long long.
    if (end == p || errno == ERANGE)
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    // Anything left after the trailing blanks refuses the whole text: " 42 " gives 42, "42x"
    // fails.
    if (*end)
        return false;
    out = v;
    return true;
}

// Shared by the int, UINT and long versions; lo and hi are the accepted range, and a lo of 0 also
// marks the type as unsigned. For UINT, 4294967295 is accepted and 4294967296 fails. A missing
// control leaves value untouched.
template <typename T>
void TextNumber(CDataExchange* dx, int id, T& value, const char* format, const char* kind, long long lo, long long hi)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate) {
        long long v = 0;
        if (!ParseLong(ControlText(control), lo == 0, v) || v < lo || v > hi) {
            g_parseError(control, kind);
            // Fail throws, so value keeps its old content after a bad entry.
            dx->Fail();
        }
        value = (T)v;
    } else {
        CString text;
        text.Format(format, value);
        ::SetWindowTextA(control, text);
    }
}

}  // namespace

void FwSetDdxParseErrorHandler(FwDdxParseErrorHandler handler)
{
    // Null restores the default, so the pointer can be called without a test.
    g_parseError = handler ? handler : DefaultParseError;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

HWND CDataExchange::PrepareCtrl(int id)
{
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    // Recorded even when the control does not exist.
    m_idLastControl = (UINT)id;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id)
{
    HWND control = PrepareCtrl(id);
    // Must follow PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail()
{
    // Focus moves only when saving; a failed load just throws.
    if (m_bSaveAndValidate && m_idLastControl) {
        HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, (int)m_idLastControl);
        if (control) {
            ::SetFocus(control);
            if (m_bEditLastControl)
                ::SendMessageA(control, EM_SETSEL, 0, -1);
        }
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = ControlText(control);
    else
        ::SetWindowTextA(control, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    TextNumber(dx, id, value, "%d", "int", INT32_MIN, INT32_MAX);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value)
{
    TextNumber(dx, id, value, "%u", "unsigned", 0, UINT32_MAX);
}

void DDX_Text(CDataExchange* dx, int id, long& value)
{
    // The range is that of 32 bits, the size of long on Windows.
    TextNumber(dx, id, value, "%ld", "long", INT32_MIN, INT32_MAX);
}

void DDX_Check(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // A value outside 0 to 2 is loaded as unchecked.
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageA(control, BM_GETCHECK, 0, 0);
    else
        ::SendMessageA(control, BM_SETCHECK, (value >= 0 && value <= 2) ? value : 0, 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // Stays -1 if no button is checked. The value < 0 test below relies on this start and lets the
    // first checked button win.
    if (dx->m_bSaveAndValidate)
        value = -1;
    int index = 0;
    // The group runs from the first button to the next one with WS_GROUP.
    for (HWND h = control; h; h = ::GetWindow(h, GW_HWNDNEXT), ++index) {
        // The first button usually carries WS_GROUP itself, so it must not end the loop.
        if (h != control && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_GROUP))
            break;
        // Other controls inside the group, such as labels, must not receive check messages.
        if (!(::SendMessageA(h, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (dx->m_bSaveAndValidate) {
            if (::SendMessageA(h, BM_GETCHECK, 0, 0) == BST_CHECKED && value < 0)
                value = index;
        } else {
            ::SendMessageA(h, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    // CB_ERR is -1, so "no selection" passes through unchanged in both directions.
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageA(control, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(control, CB_SETCURSEL, (WPARAM)value, 0);
}

void DDX_LBIndex(CDataExchange* dx, int id, int& value)
{
    HWND control = dx->PrepareCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = (int)::SendMessageA(control, LB_GETCURSEL, 0, 0);
    else
        ::SendMessageA(control, LB_SETCURSEL, (WPARAM)value, 0);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // Later exchanges find the control already attached and leave it alone. This return also
    // leaves the last recorded control unchanged.
    if (control.m_hWnd)
        return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd || !control.SubclassWindow(hwnd))
        dx->Fail();
}

// Works on the control recorded last, so it must directly follow the DDX_Text call for the same
// value. With maxChars 10, a text of 10 characters passes and one of 11 fails.
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars)
{
    HWND control = dx->m_idLastControl ? ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, (int)dx->m_idLastControl) : nullptr;
    if (dx->m_bSaveAndValidate) {
        if (value.GetLength() > maxChars)
            dx->Fail();
    } else if (control && dx->m_bEditLastControl) {
        ::SendMessageA(control, EM_LIMITTEXT, (WPARAM)maxChars, 0);
    }
}
