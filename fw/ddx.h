#pragma once
// Dialog data exchange. DoDataExchange calls DDX_ routines that either load
// a member into a control (m_bSaveAndValidate FALSE) or save the control's
// state into the member. A routine that cannot take the control's value
// calls Fail: the control gets the focus (an edit its text selected) and
// UpdateData returns FALSE.

#include "fw/wnd.h"

// Thrown by CDataExchange::Fail, caught by UpdateData.
class CUserException {
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    UINT m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;

    // The control's window, remembered for Fail; null when the dialog has
    // no such control.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    [[noreturn]] void Fail();
};

// Called when a number cannot be read from a control (the default beeps);
// kind is "int", "unsigned" or "long". The exchange fails afterwards.
typedef void (*FwDdxParseErrorHandler)(HWND control, const char* kind);
void FwSetDdxParseErrorHandler(FwDdxParseErrorHandler handler);

void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, long& value);
// Check box or three-state button: 0, 1 or 2.
void DDX_Check(CDataExchange* dx, int id, int& value);
// Radio group starting at id: the index of the checked button, -1 none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
// Combo box selection index, -1 none.
void DDX_CBIndex(CDataExchange* dx, int id, int& value);
// List box selection index, -1 none.
void DDX_LBIndex(CDataExchange* dx, int id, int& value);
// Subclasses the control into the object on the first load.
void DDX_Control(CDataExchange* dx, int id, CWnd& control);
// Limits an edit's length (load) and refuses a longer text (save).
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
