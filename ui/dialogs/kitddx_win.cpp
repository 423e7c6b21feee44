/*
 * Moves values between dialog controls and variables, with m_bSaveAndValidate choosing the
 * direction. Edit controls are read into a bounded buffer and handed to the entry readers; combo
 * boxes are searched item by item when loading, and their selection goes through DDX_CBIndex both
 * ways. A missing control leaves the variable unchanged.
 */
#include "ui/dialogs/kitddx.h"

#include "base/fileerror.h"
#include "base/language.h"
#include "base/numparse.h"
#include "ui/dialogs/kitddx_logic.h"

namespace {

CString ItemText(HWND combo, int index)
{
    LRESULT n = ::SendMessageA(combo, CB_GETLBTEXTLEN, (WPARAM)index, 0);
    // Covers an empty text as well as CB_ERR, which is -1, for an index out of range.
    if (n <= 0)
        return CString();
    CString text;
    LRESULT got = ::SendMessageA(combo, CB_GETLBTEXT, (WPARAM)index, (LPARAM)text.GetBuffer((int)n + 1));
    text.ReleaseBuffer(got > 0 ? (int)got : 0);
    return text;
}

int ItemCount(HWND combo)
{
    LRESULT n = ::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    return n > 0 ? (int)n : 0;
}

int FindItemData(HWND combo, unsigned value)
{
    for (int i = 0, n = ItemCount(combo); i < n; ++i)
        if ((UINT)(DWORD_PTR)::SendMessageA(combo, CB_GETITEMDATA, (WPARAM)i, 0) / 256 == value)
            return i;
    return -1;
}

int FindNumber(HWND combo, int value)
{
    for (int i = 0, n = ItemCount(combo); i < n; ++i)
        if (ParseIntPrefix(ItemText(combo, i)) == value)
            return i;
    return -1;
}

CString EditText(HWND control, int bufferSize)
{
    CString text;
    int n = ::GetWindowTextA(control, text.GetBuffer(bufferSize), bufferSize);
    text.ReleaseBuffer(n > 0 ? n : 0);
    return text;
}

template <typename T>
void UnitNumber(CDataExchange* dx, int id, T& value, LPCSTR unit)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (dx->m_bSaveAndValidate)
        value = (T)ReadUnitNumber(EditText(control, 99));
    else
        ::SetWindowTextA(control, FormatUnitNumber((long)value, unit));
}

}  // namespace

void ShowInvalidDateMessage()
{
    CString text("Bitte geben Sie ein g\xFCltiges Datum ein.");
    TranslateAndReplace(text, "", "");
    ShowMessageText(text, MB_OK | MB_ICONEXCLAMATION);
}

void DDX_DateEdit(CDataExchange* dx, int id, CDate& date)
{
    HWND control = dx->PrepareEditCtrl(id);
    if (!control)
        return;
    if (!dx->m_bSaveAndValidate) {
        ::SetWindowTextA(control, date.Format());
        return;
    }
    // 64 with the terminating zero gives the 63 characters that ReadDateEntry uses. On an invalid
    // entry date is untouched, and the message comes before Fail ends the exchange.
    if (ReadDateEntry(EditText(control, 64), date) == DATE_ENTRY_INVALID) {
        ShowInvalidDateMessage();
        dx->Fail();
    }
}

void DDX_IntUnit(CDataExchange* dx, int id, int& value, LPCSTR unit)
{
    UnitNumber(dx, id, value, unit);
}

void DDX_LongUnit(CDataExchange* dx, int id, long& value, LPCSTR unit)
{
    UnitNumber(dx, id, value, unit);
}

int FindComboItemData(CComboBox* combo, unsigned value)
{
    return combo && combo->m_hWnd ? FindItemData(combo->m_hWnd, value) : -1;
}

int FindComboNumber(CComboBox* combo, int value)
{
    return combo && combo->m_hWnd ? FindNumber(combo->m_hWnd, value) : -1;
}

void DDX_CBItemData(CDataExchange* dx, int id, unsigned& value)
{
    HWND combo = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    // When loading, the index is found before DDX_CBIndex selects it; when saving, it starts at -1
    // and DDX_CBIndex fills it in.
    int index = (!dx->m_bSaveAndValidate && combo) ? FindItemData(combo, value) : -1;
    DDX_CBIndex(dx, id, index);
    if (dx->m_bSaveAndValidate && combo)
        value = index >= 0 ? (UINT)(DWORD_PTR)::SendMessageA(combo, CB_GETITEMDATA, (WPARAM)index, 0) / 256 : 0;
}

void DDX_CBNumber(CDataExchange* dx, int id, int& value)
{
    HWND combo = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    int index = (!dx->m_bSaveAndValidate && combo) ? FindNumber(combo, value) : -1;
    DDX_CBIndex(dx, id, index);
    // Without a selection the variable keeps its value, unlike DDX_CBItemData, which stores 0.
    if (dx->m_bSaveAndValidate && combo && index >= 0)
        value = ParseIntPrefix(ItemText(combo, index));
}
