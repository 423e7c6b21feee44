/*
 * Runs the basic settings dialog between a load and a save of the settings. RunBasicSettings
 * copies the loaded values into the dialog's members, DoDataExchange moves them to the controls
 * and back, and OnOK lets the dialog close once the password pair is accepted. The start page
 * travels as a list position on the way in and as the chosen entry's item data on the way out.
 */
#include "app/stammoptiondlg.h"

#include "app/basicsettings.h"
#include "base/language.h"
#include "fw/ddx.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/controls/combos.h"
#include "ui/dialogs/unibox.h"

CStammOptionDlg::CStammOptionDlg(CWnd* parent) : CNewDialog(IDD_STAMM_OPTIONS, parent) {}

BOOL CStammOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The list is filled before UpdateData, because the exchange selects an entry and CB_SETCURSEL
    // fails on an empty list.
    FillStartPages();
    UpdateData(FALSE);
    return TRUE;
}

void CStammOptionDlg::FillStartPages()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_START_PAGE);
    if (!combo)
        return;
    // The lookup gives null when no CBitmapCombo object is attached to the window; a plain combo
    // box then simply has no image list to drop.
    if (CBitmapCombo* kit = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(combo)))
        kit->m_ImageList.DeleteImageList();
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // With -1, CB_GETITEMHEIGHT returns the height of the selection field, which each entry below
    // is given too.
    const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    for (int i = 0; i < START_PAGE_CHOICES; ++i) {
        CString text;
        LoadTranslatedString(text, StartPageChoiceText(i));
        const int at = (int)::SendMessageA(combo, CB_INSERTSTRING, (WPARAM)i, (LPARAM)text.GetString());
        // CB_INSERTSTRING returns a negative value on failure; there is then no entry to attach
        // data or a height to.
        if (at < 0)
            continue;
        ::SendMessageA(combo, CB_SETITEMDATA, at, StartPageItemData(i));
        ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
    }
}

void CStammOptionDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_ZUSATZ1, m_strCaption1);
    DDX_Text(dx, IDC_ZUSATZ2, m_strCaption2);
    DDX_Text(dx, IDC_ZUSATZ3, m_strCaption3);
    DDX_Text(dx, IDC_PASSWORD, m_strPassword);
    DDX_Text(dx, IDC_PASSWORD_REPEAT, m_strRepetition);
    HWND combo = dx->PrepareCtrl(IDC_START_PAGE);
    if (!combo)
        return;
    // Filling the controls turns the page into a list position; for example, m_nStartPage -1
    // selects the entry for the last page shown.
    if (!dx->m_bSaveAndValidate) {
        ::SendMessageA(combo, CB_SETCURSEL, (WPARAM)FindStartPageChoice(m_nStartPage), 0);
    } else {
        // CB_GETCURSEL gives -1 without a selection. Data is then 0, so the separate flag tells
        // StartPageOfChoice that this 0 was not read from an entry.
        const int selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
        const DWORD data = selected >= 0 ? (DWORD)::SendMessageA(combo, CB_GETITEMDATA, selected, 0) : 0;
        m_nStartPage = StartPageOfChoice(selected >= 0, data);
    }
}

void CStammOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The stored flag is part of the decision because the password field then starts with a
    // placeholder instead of the real password. On a mismatch the dialog stays open with its
    // entries, and the password field is selected for retyping.
    if (DecidePasswordEdit(m_bPasswordStored, m_strPassword, m_strRepetition) == PASSWORD_MISMATCH) {
        UniMessageBoxId(IDS_PASSWORDS_DIFFER, MB_OK | MB_ICONINFORMATION);
        HWND field = ::GetDlgItem(m_hWnd, IDC_PASSWORD);
        if (field) {
            ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)field, 1);
            ::SendMessageA(field, EM_SETSEL, 0, -1);
        }
        return;
    }
    EndDialog(IDOK);
}

BOOL RunBasicSettings(CWnd* parent)
{
    CStammDaten settings;
    CBasicSettings values;
    LoadBasicSettings(settings, values);
    CStammOptionDlg dialog(parent);
    dialog.m_strCaption1 = values.m_strCaption[0];
    dialog.m_strCaption2 = values.m_strCaption[1];
    dialog.m_strCaption3 = values.m_strCaption[2];
    dialog.m_bPasswordStored = values.m_bPasswordStored;
    dialog.m_strPassword = values.m_strPassword;
    dialog.m_strRepetition = values.m_strRepetition;
    dialog.m_nStartPage = values.m_nStartPage;
    // Anything but OK leaves before the values are copied back, so the stored settings stay as
    // they were.
    if (dialog.DoModal() != IDOK)
        return FALSE;
    values.m_strCaption[0] = dialog.m_strCaption1;
    values.m_strCaption[1] = dialog.m_strCaption2;
    values.m_strCaption[2] = dialog.m_strCaption3;
    // Password and repetition go back as typed, and m_bPasswordStored keeps its loaded value, so
    // saving can again tell an edit from an untouched placeholder.
    values.m_strPassword = dialog.m_strPassword;
    values.m_strRepetition = dialog.m_strRepetition;
    values.m_nStartPage = dialog.m_nStartPage;
    return SaveBasicSettings(settings, values);
}
