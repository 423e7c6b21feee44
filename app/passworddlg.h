#pragma once
// CPasswordDlg: the prompt for the start password. A wrong entry shows
// message 177 and the prompt stays for another try; it ends with IDOK only
// after the stored password was given (in any letter case), else with
// IDCANCEL (Cancel, Escape or the close button).

#include "fw/cstring.h"
#include "ui/dialogs/newdialog.h"

class CMainFrame;

class CPasswordDlg : public CNewDialog {
public:
    explicit CPasswordDlg(CWnd* parent);
    ~CPasswordDlg() override;

    CString m_strPassword;  // the entry, emptied again once checked

    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
};

// The start-up step before the first page: without a stored start password
// TRUE at once. Otherwise the settings page is shown behind the prompt, so
// no contact data is visible, and TRUE only once the prompt ends with OK.
BOOL AskStartPassword(CMainFrame* frame);
