#pragma once
// CStammOptionDlg: the basic settings dialog - the captions of the three
// extra contact fields, the start password and the page shown at start.
// The caller fills the members, runs it modally and stores them on OK
// (RunBasicSettings does both).

#include "fw/cstring.h"
#include "ui/dialogs/newdialog.h"

class CStammOptionDlg : public CNewDialog {
public:
    explicit CStammOptionDlg(CWnd* parent);

    CString m_strCaption1;
    CString m_strCaption2;
    CString m_strCaption3;
    CString m_strPassword;  // the placeholder while a password is stored
    CString m_strRepetition;
    int m_nStartPage = -1;  // "StartAtView": -1 the last page shown
    BOOL m_bPasswordStored = FALSE;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

private:
    void FillStartPages();
};

// The dialog on the current settings; on OK they are stored. TRUE after OK.
BOOL RunBasicSettings(CWnd* parent);
