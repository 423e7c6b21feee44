/*
 * Edits the home page's background, bar colour, group tiles and off switch, with a live preview.
 * The constructor reads the stored values into m_Values, which the controls are filled from. A
 * change of the background kind or the off switch is first pulled into m_Values, and
 * UpdateControls and UpdatePreview then work from there. Nothing is stored before OnOK, which
 * writes the values and after them the group marks.
 */
#include "app/optionhomedlg.h"

#include <commctrl.h>

#include "base/folders.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "contacts/gruppen.h"
#include "fw/ddx.h"
#include "ui/controls/newcheckbox.h"
#include "ui/controls/htmltextctrl.h"
#include "ui/dialogs/unibox.h"
#include "ui/lists/newlistctrl2.h"

namespace {

const COLORREF kHeadingColor = 0x828282;

void Show(HWND dialog, UINT id, bool visible)
{
    if (HWND control = ::GetDlgItem(dialog, id))
        ::ShowWindow(control, visible ? SW_SHOW : SW_HIDE);
}

void Enable(HWND dialog, UINT id, bool enabled)
{
    if (HWND control = ::GetDlgItem(dialog, id))
        ::EnableWindow(control, enabled ? TRUE : FALSE);
}

// Returns the choice's own index, not its row, since the two can differ. FillCombo stores i * 256
// + 255, so index 3 is kept as 1023, and 1023 >> 8 gives 3 again. Without a selection the result
// is -1.
int ComboIndexOf(HWND combo)
{
    const int selected = (int)::SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (selected < 0)
        return -1;
    return (int)(((DWORD)::SendMessageA(combo, CB_GETITEMDATA, selected, 0)) >> 8);
}

// An index that no row carries clears the selection; ComboIndexOf then gives -1 and DoDataExchange
// keeps the stored value.
void SelectComboIndex(HWND combo, int index)
{
    const int count = (int)::SendMessageA(combo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        if ((int)(((DWORD)::SendMessageA(combo, CB_GETITEMDATA, i, 0)) >> 8) == index) {
            ::SendMessageA(combo, CB_SETCURSEL, i, 0);
            return;
        }
    }
    ::SendMessageA(combo, CB_SETCURSEL, (WPARAM)-1, 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(COptionHomeDlg, CNewDialog)
    ON_CBN_SELCHANGE(IDC_HOME_BG_KIND, OnKindChanged)
    ON_BN_CLICKED(IDC_HOME_PICK_PICTURE, OnPickPicture)
    ON_BN_CLICKED(IDC_HOME_DISABLED, OnDisabledClicked)
END_MESSAGE_MAP()

COptionHomeDlg::COptionHomeDlg(CWnd* parent)
    : CNewDialog(IDD_HOME_OPTIONS, parent), m_Values(ReadHomeOptionValues())
{
}

// Gives null when the control is missing or of another class, so callers must test the result.
CNewListCtrl2* COptionHomeDlg::Groups()
{
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_HOME_GROUPS)));
}

BOOL COptionHomeDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    for (UINT id : {(UINT)IDC_HOME_HEAD_BACKGROUND, (UINT)IDC_HOME_HEAD_GROUPS}) {
        if (auto* head = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, id)))) {
            // Grey while the home page is on, the kit's paler grey while it is off.
            head->m_clrBlue = kHeadingColor;
            head->m_clrBlueDisabled = head->m_clrGray;
        }
    }
    if (m_Preview.SubclassDlgItem(IDC_HOME_PREVIEW, this)) {
        m_Preview.m_nFrameMode = 1;
        m_Preview.m_nClockMarginX = 3;
        m_Preview.m_nClockMarginY = 4;
    }
    // The combos must be filled before UpdateData(FALSE), which looks for the rows to select, and
    // the marks read before FillGroups, which ticks the boxes from them.
    FillCombo(IDC_HOME_BG_KIND, IDS_HOME_BG_FIRST, HOME_BG_KIND_COUNT);
    FillCombo(IDC_HOME_BAR_COLOR, IDS_BAR_COLOR_FIRST, 6);
    ReadHomeGroupMarks(m_nMarks);
    FillGroups();
    UpdateControls();
    UpdatePreview();
    UpdateData(FALSE);
    return TRUE;
}

void COptionHomeDlg::FillCombo(UINT id, UINT firstString, int count)
{
    HWND combo = ::GetDlgItem(m_hWnd, id);
    if (!combo)
        return;
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    // Asking for item -1 gives the height of the closed field, which each row then takes over.
    const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    for (int i = 0; i < count; ++i) {
        const CString text = GetTranslatedString(firstString + (UINT)i);
        // A sorted combo may insert the text elsewhere than at i, so the data goes to the returned
        // row.
        const int at = (int)::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text.GetString());
        if (at < 0)
            continue;
        ::SendMessageA(combo, CB_SETITEMDATA, at, (LPARAM)(i * 256 + 255));
        ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
    }
}

void COptionHomeDlg::FillGroups()
{
    CNewListCtrl2* list = Groups();
    if (!list)
        return;
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    list->SetSmallImages(137);
    list->SetColumnCount(1);
    list->DefineColumn(0, GetTranslatedString(IDS_HOME_GROUP_COLUMN), LVCFMT_LEFT, 0);
    CKundengruppen& groups = CKundengruppen::GetInstance();
    groups.Load();
    for (int i = 0; i < GROUP_COUNT; ++i) {
        // Groups without a name get no row. Row and group numbers therefore differ, and the item
        // data carries the group's number.
        if (groups.GetName((UINT)i).IsEmpty())
            continue;
        const int symbol = groups.GetSymbol((UINT)i);
        const int row = list->AddItem(groups.GetName((UINT)i), symbol >= 0 ? symbol : list->GetBlankImage());
        if (row < 0)
            continue;
        list->SetItemData(row, (DWORD_PTR)i);
        ListView_SetCheckState(list->m_hWnd, row, m_nMarks[i] ? TRUE : FALSE);
    }
    // The row for all groups is added after this sort, so the sort cannot carry it in among the
    // names.
    list->SortByColumn(0);
    // Without a picture, yet with the blank one, so its text starts where
    // the groups' texts do.
    const int all = list->AddItem(GetTranslatedString(152), list->GetBlankImage(), 0);
    if (all >= 0) {
        list->SetItemData(all, (DWORD_PTR)HOME_MARK_ALL);
        ListView_SetCheckState(list->m_hWnd, all, m_nMarks[HOME_MARK_ALL] ? TRUE : FALSE);
    }
    list->AutoSizeColumns(0);
}

void COptionHomeDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_NewCheck(dx, IDC_HOME_DISABLED, m_Values.homeDisabled);
    HWND kind = dx->PrepareCtrl(IDC_HOME_BG_KIND);
    HWND bar = dx->PrepareCtrl(IDC_HOME_BAR_COLOR);
    // If either combo is missing, just the check box is exchanged.
    if (!kind || !bar)
        return;
    if (!dx->m_bSaveAndValidate) {
        SelectComboIndex(kind, m_Values.backgroundKind);
        SelectComboIndex(bar, m_Values.toolbarColor);
        return;
    }
    const int chosenKind = ComboIndexOf(kind);
    const int chosenBar = ComboIndexOf(bar);
    // With nothing selected the earlier value stays, so an unknown stored value survives an OK.
    if (chosenKind >= 0)
        m_Values.backgroundKind = chosenKind;
    if (chosenBar >= 0)
        m_Values.toolbarColor = chosenBar;
}

void COptionHomeDlg::UpdateControls()
{
    // The bar colour is not in the list below, so it can still be chosen while the home page is
    // off. The group list and the off text take turns.
    const bool off = m_Values.homeDisabled != 0;
    Show(m_hWnd, IDC_HOME_PICK_PICTURE, m_Values.backgroundKind == HOME_BG_OWN_PICTURE);
    Show(m_hWnd, IDC_HOME_OFF_TEXT, off);
    Show(m_hWnd, IDC_HOME_GROUPS, !off);
    for (UINT id : {(UINT)IDC_HOME_HEAD_BACKGROUND, (UINT)IDC_HOME_HEAD_GROUPS, (UINT)IDC_HOME_PICK_PICTURE,
                    (UINT)IDC_HOME_BG_KIND, (UINT)IDC_HOME_PICTURE_LABEL, (UINT)IDC_HOME_PREVIEW})
        Enable(m_hWnd, id, !off);
}

void COptionHomeDlg::UpdatePreview()
{
    // A kind out of range gets the label of kind 1: -1 leads to string 1182 + 1 = 1183.
    const int kind = m_Values.backgroundKind;
    CString label;
    if (kind == HOME_BG_OWN_PICTURE)
        label = GetFileNameFromPath(m_Values.picturePath);
    else
        label = GetTranslatedString(IDS_HOME_BG_FIRST + (UINT)(kind >= 0 && kind < HOME_BG_KIND_COUNT ? kind : 1));
    if (HWND text = ::GetDlgItem(m_hWnd, IDC_HOME_PICTURE_LABEL)) {
        // The control keeps its mark-up kind; only its text changes.
        ::SetWindowTextA(text, label);
        ::InvalidateRect(text, nullptr, TRUE);
    }
    // The preview has no window if its control could not be subclassed.
    if (!m_Preview.m_hWnd)
        return;
    const CHomeBackground bg = GetHomeBackground(kind);
    // An own picture is passed by path with bitmap id 0 on white; the other kinds pass their
    // bitmap id and colour with an empty path.
    if (bg.pictureFile)
        m_Preview.SetBackground(0, m_Values.picturePath, 0xFFFFFF);
    else
        m_Preview.SetBackground(bg.bitmapId, CString(), bg.color);
    m_Preview.Redraw();
}

void COptionHomeDlg::OnKindChanged()
{
    // The new choice must reach m_Values first, because both updates read it from there and not
    // from the combo.
    UpdateData(TRUE);
    UpdateControls();
    UpdatePreview();
    // The button's click is posted, so the file dialog opens after the combo's notification has
    // returned. Cancelling it keeps the new kind and the old path; OnOK catches a path that is
    // still empty.
    if (m_Values.backgroundKind == HOME_BG_OWN_PICTURE)
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_HOME_PICK_PICTURE, BN_CLICKED),
                    (LPARAM)::GetDlgItem(m_hWnd, IDC_HOME_PICK_PICTURE));
}

void COptionHomeDlg::OnPickPicture()
{
    CString filter;
    filter.Format("%s (*.jpg)|*.jpg||", GetTranslatedString(IDS_JPG_FILES).GetString());
    CString name = "*.jpg";
    CString path;
    // Cancelling leaves the earlier picture in place.
    if (!BrowseForOpenFile(filter, name, path))
        return;
    m_Values.picturePath = path;
    UpdatePreview();
    UpdateControls();
}

void COptionHomeDlg::OnDisabledClicked()
{
    UpdateData(TRUE);
    UpdateControls();
}

void COptionHomeDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // Both checks come before anything is stored, so returning here just keeps the dialog open.
    if (m_Values.backgroundKind == HOME_BG_OWN_PICTURE && m_Values.picturePath.IsEmpty()) {
        UniMessageBoxId(IDS_HOME_PICK_PICTURE, MB_ICONINFORMATION);
        return;
    }
    if (m_Values.homeDisabled && UniMessageBoxId(IDS_HOME_OFF_ASK, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return;
    // The marks start at 0, so an unticked group and one without a row are both passed on as off.
    int wanted[HOME_MARK_COUNT] = {};
    if (CNewListCtrl2* list = Groups()) {
        const int count = list->GetItemCount();
        for (int i = 0; i < count; ++i) {
            if (!ListView_GetCheckState(list->m_hWnd, i))
                continue;
            // The mark comes from the item data, not the row, as sorting has moved the rows.
            // Values outside 0 to HOME_MARK_ALL are pulled to the nearer end before they index the
            // array.
            int mark = (int)list->GetItemData(i);
            mark = mark < 0 ? 0 : mark > HOME_MARK_ALL ? HOME_MARK_ALL
                                                       : mark;
            wanted[mark] = 1;
        }
    }
    // The picture first: a copy that fails keeps the dialog open with
    // nothing stored.
    if (!StoreHomeOptionValues(m_Values, m_bToolbarChanged))
        return;
    // The marks follow once the values are stored; m_bTilesChanged is filled for the caller to
    // read after the dialog closes.
    ApplyHomeGroupMarks(wanted, m_bTilesChanged);
    EndDialog(IDOK);
}
