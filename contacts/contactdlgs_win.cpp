/*
 * Runs two modal option dialogs, one for the fields of the contact cards and one for the columns
 * and name order of the contact list. Each Run function copies the caller's settings into dialog
 * members, shows the dialog and copies them back only after OK, so any other outcome leaves the
 * caller's data as it was. Between members and controls the values travel through DoDataExchange,
 * which UpdateData drives in both directions. The card column count and the list's ticks do not
 * fit that exchange directly, so OnInitDialog and OnOK convert them.
 */
#include "contacts/contactdlgs.h"

#include "base/language.h"
#include "fw/ddx.h"
#include "store/stammdaten.h"
#include "ui/controls/newcheckbox.h"
#include "ui/lists/newlistctrl2.h"

namespace {

// Kit check boxes answer DDX_NewCheck; a plain one (no mark-up engine) is
// exchanged as a button state.
void ExchangeCheck(CDataExchange* dx, int id, int& value)
{
    HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    // The control is asked at run time which kind it is. A window that does not know the message
    // returns 0 from its default handling and so falls through to DDX_Check, as does an id without
    // a window.
    if (control && ::SendMessageA(control, WM_USER + 106, 0, 0) == 1) {
        DDX_NewCheck(dx, id, value);
        return;
    }
    DDX_Check(dx, id, value);
}

}  // namespace

BOOL RunCtrlFieldsDialog(CCtrlFields& fields, CWnd* parent)
{
    // The dialog works on its own copies. A field added to CCtrlFields needs a line in both
    // blocks, before and after DoModal, or the user's choice is lost.
    CAdressFieldsDlg dialog(parent);
    dialog.m_bNumber = fields.m_bNumber;
    dialog.m_bCountry = fields.m_bCountry;
    dialog.m_bPhoto = fields.m_bPhoto;
    dialog.m_bPhone = fields.m_bPhone;
    dialog.m_bEmail = fields.m_bEmail;
    dialog.m_bInternet = fields.m_bInternet;
    dialog.m_bBirthday = fields.m_bBirthday;
    dialog.m_nColumns = fields.m_nColumns;
    dialog.m_bFax = fields.m_bFax;
    dialog.m_bExtraFields = fields.m_bExtraFields;
    dialog.m_bSalutation = fields.m_bSalutation;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    fields.m_bNumber = dialog.m_bNumber;
    fields.m_bCountry = dialog.m_bCountry;
    fields.m_bPhoto = dialog.m_bPhoto;
    fields.m_bPhone = dialog.m_bPhone;
    fields.m_bEmail = dialog.m_bEmail;
    fields.m_bInternet = dialog.m_bInternet;
    fields.m_bBirthday = dialog.m_bBirthday;
    fields.m_nColumns = dialog.m_nColumns;
    fields.m_bFax = dialog.m_bFax;
    fields.m_bExtraFields = dialog.m_bExtraFields;
    fields.m_bSalutation = dialog.m_bSalutation;
    return TRUE;
}

BOOL RunListOptionsDialog(CListOptions& options, CWnd* parent)
{
    CListenOptionDlg dialog(parent);
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i)
        dialog.m_nFields[i] = options.m_nFields[i];
    dialog.m_nNameOrder = options.m_bNameOrder;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i)
        options.m_nFields[i] = dialog.m_nFields[i];
    // Carries the order number as SetOrder stored it: 0 for the IDC_LIST_FIRST_LAST box, 1 for
    // IDC_LIST_LAST_FIRST.
    options.m_bNameOrder = dialog.m_nNameOrder;
    return TRUE;
}

// CAdressFieldsDlg

CAdressFieldsDlg::CAdressFieldsDlg(CWnd* parent) : CNewDialog(IDD_ADRESS_FIELDS, parent) {}

void CAdressFieldsDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    ExchangeCheck(dx, IDC_FIELDS_NUMBER, m_bNumber);
    ExchangeCheck(dx, IDC_FIELDS_COUNTRY, m_bCountry);
    ExchangeCheck(dx, IDC_FIELDS_PHOTO, m_bPhoto);
    ExchangeCheck(dx, IDC_FIELDS_PHONE, m_bPhone);
    ExchangeCheck(dx, IDC_FIELDS_EMAIL, m_bEmail);
    ExchangeCheck(dx, IDC_FIELDS_INTERNET, m_bInternet);
    ExchangeCheck(dx, IDC_FIELDS_BIRTHDAY, m_bBirthday);
    // Exchanges the position in the combo box, not the column count; OnInitDialog and OnOK convert
    // between them by an offset of 2.
    DDX_CBIndex(dx, IDC_FIELDS_COLUMNS, m_nColumnIndex);
    ExchangeCheck(dx, IDC_FIELDS_FAX, m_bFax);
    ExchangeCheck(dx, IDC_FIELDS_EXTRA, m_bExtraFields);
    ExchangeCheck(dx, IDC_FIELDS_SALUTATION, m_bSalutation);
}

BOOL CAdressFieldsDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    HWND combo = ::GetDlgItem(m_hWnd, IDC_FIELDS_COLUMNS);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // The entries must go in ascending from 2, because the position alone stands for the count: 4
    // columns are entry 2.
    for (int columns = 2; columns <= 6; ++columns) {
        CString text;
        FormatTranslatedString(text, IDS_CARD_COLUMNS, columns);
        ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text.GetString());
    }
    // A count outside 2..6 selects nothing; OK then keeps it.
    m_nColumnIndex = m_nColumns - 2;
    // Needed after the combo box is filled, since an index can only be selected once its entry
    // exists.
    UpdateData(FALSE);
    return TRUE;
}

void CAdressFieldsDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Without a selection the combo box reports -1, so m_nColumns keeps the value it came with.
    // Entry 2 gives 4 columns.
    if (m_nColumnIndex >= 0)
        m_nColumns = m_nColumnIndex + 2;
    EndDialog(IDOK);
}

// CListenOptionDlg

BEGIN_MESSAGE_MAP(CListenOptionDlg, CNewDialog)
    ON_BN_CLICKED(IDC_LIST_FIRST_LAST, OnFirstLast)
    ON_BN_CLICKED(IDC_LIST_LAST_FIRST, OnLastFirst)
END_MESSAGE_MAP()

CListenOptionDlg::CListenOptionDlg(CWnd* parent) : CNewDialog(IDD_LIST_OPTIONS, parent) {}

CNewListCtrl2* CListenOptionDlg::List()
{
    // Null when the control is missing, is not bound to a permanent window object or is of another
    // class; both callers then skip the list and m_nFields stays unchanged.
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_LIST_FIELDS)));
}

void CListenOptionDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    ExchangeCheck(dx, IDC_LIST_FIRST_LAST, m_bFirstLast);
    ExchangeCheck(dx, IDC_LIST_LAST_FIRST, m_bLastFirst);
}

BOOL CListenOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CNewListCtrl2* list = List()) {
        list->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        // The check box style comes before the rows, because SetCheck below needs the boxes to be
        // there.
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES);
        list->SetColumnCount(1);
        list->DefineColumn(0, "", LVCFMT_LEFT, 0);
        CStammDaten settings;
        for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
            const int row = list->AddItem(GetAdressColumnCaption(settings, i), -1);
            // Each row remembers its column index, so OnOK can store the tick in the right field
            // without relying on the row's position.
            list->SetItemData(row, static_cast<DWORD_PTR>(i));
            list->SetCheck(row, m_nFields[i] != 0);
        }
        list->AutoSizeColumns(0);
    }
    SetOrder(m_nNameOrder);
    return TRUE;
}

// Makes the two check boxes act like a pair of radio buttons: both flags are derived from order
// and written to the controls together. A value other than 0 or 1 ticks neither box and is handed
// back as it came unless the user clicks one.
void CListenOptionDlg::SetOrder(int order)
{
    m_nNameOrder = order;
    m_bFirstLast = order == 0;
    m_bLastFirst = order == 1;
    UpdateData(FALSE);
}

void CListenOptionDlg::OnFirstLast()
{
    UpdateData(TRUE);
    // Clicking the box that is already ticked would clear it; setting the order again puts the
    // tick back, so one choice remains.
    SetOrder(0);
}

void CListenOptionDlg::OnLastFirst()
{
    UpdateData(TRUE);
    SetOrder(1);
}

void CListenOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (CNewListCtrl2* list = List()) {
        // Ticks are read only here, at OK. The item data is used as the array index, so it must
        // stay within 0 to ADRESS_COLUMN_COUNT - 1, as OnInitDialog assigns it.
        for (int row = 0; row < list->GetItemCount() && row < ADRESS_COLUMN_COUNT; ++row)
            m_nFields[list->GetItemData(row)] = list->GetCheck(row) ? 1 : 0;
    }
    EndDialog(IDOK);
}
