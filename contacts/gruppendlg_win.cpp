/*
 * Lets the user edit the group table and pick a group from a menu. EditGroups loads the file, runs
 * the list dialog on the table and saves if something changed; the list dialog in turn calls
 * EditEntry, which runs the edit dialog on copies of one slot. List rows and menu items are sorted
 * by name, so each carries its slot number along, and the slot is taken from there and not from
 * the position.
 */
#include "contacts/gruppendlg.h"

#include "base/dpi.h"
#include "base/language.h"
#include "fw/ddx.h"
#include "ui/controls/buttons.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/lists/newlistctrl2.h"
#include "ui/dialogs/pickers.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT kSymbolStrip48 = 139;
const UINT kSymbolStrip32 = 138;
const UINT kAllContactsId = 152;
// The second button, Cancel, is the default, so pressing Enter at once deletes nothing.
const UINT kDeleteStyle = MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2;
const UINT kLoadFailedId = 29600;
const UINT kSaveFailedId = 29601;

// A row's image: the group's symbol, or for a group without one the list's
// blank image, so its name starts where the others' do.
int RowImage(CNewListCtrl2& list, int symbol)
{
    return symbol >= 0 ? symbol : list.GetBlankImage();
}

}  // namespace

// CGruppeEditDlg

BEGIN_MESSAGE_MAP(CGruppeEditDlg, CNewDialog)
    ON_BN_CLICKED(IDC_GROUP_CHOOSE_SYMBOL, OnChooseSymbol)
END_MESSAGE_MAP()

CGruppeEditDlg::CGruppeEditDlg(CWnd* parent) : CNewDialog(IDD_GROUP_EDIT, parent) {}

void CGruppeEditDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_GROUP_NAME, m_strName);
}

CImagelistButton* CGruppeEditDlg::SymbolButton()
{
    // FromHandlePermanent finds only windows already attached to a C++ object, and the cast yields
    // null for another class, so callers test the result.
    return dynamic_cast<CImagelistButton*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_GROUP_SYMBOL)));
}

BOOL CGruppeEditDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CImagelistButton* button = SymbolButton()) {
        const SIZE size = ScaleSizeForDpi(32, 32);
        button->SetImageSize(size.cx);
        button->SetBitmap(kSymbolStrip48);
        button->SetImage(m_nSymbol);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CGruppeEditDlg::OnChooseSymbol()
{
    // The picker works on a copy, so m_nSymbol keeps its value when the choice is cancelled.
    int symbol = m_nSymbol;
    if (!ChooseSymbol(symbol, this))
        return;
    m_nSymbol = ClampGroupSymbol(symbol);
    if (CImagelistButton* button = SymbolButton())
        button->SetImage(m_nSymbol);
}

// CGruppenDlg

BEGIN_MESSAGE_MAP(CGruppenDlg, CNewDialog)
    ON_BN_CLICKED(IDC_GROUP_NEW, OnNew)
    ON_BN_CLICKED(IDC_GROUP_EDIT, OnEdit)
    ON_BN_CLICKED(IDC_GROUP_DELETE, OnDelete)
    ON_NOTIFY(NM_DBLCLK, IDC_GROUP_LIST, OnListDoubleClick)
END_MESSAGE_MAP()

CGruppenDlg::CGruppenDlg(CGruppen& groups, CWnd* parent) : CNewDialog(IDD_GROUPS, parent), m_Groups(groups) {}

CNewListCtrl2* CGruppenDlg::List()
{
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_GROUP_LIST)));
}

BOOL CGruppenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    CNewListCtrl2* list = List();
    if (!list)
        return TRUE;
    list->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES);
    list->SetColumnCount(1);
    list->DefineColumn(0, GetTranslatedString(IDS_GROUP_COLUMN), LVCFMT_LEFT, 0);
    for (int i = 0; i < GROUP_COUNT; ++i) {
        if (m_Groups.GetName(i).IsEmpty())
            continue;
        const int row = list->AddItem(m_Groups.GetName(i), RowImage(*list, m_Groups.GetSymbol(i)));
        // Sorting separates row from slot; OnEdit and OnDelete get the slot back from this item
        // data.
        list->SetItemData(row, static_cast<DWORD_PTR>(i));
    }
    list->SortByColumn(0);
    list->AutoSizeColumns(0);
    return TRUE;
}

int CGruppenDlg::SelectedRow()
{
    CNewListCtrl2* list = List();
    int position = -1;
    return list ? list->GetNextSelected(&position) : -1;
}

void CGruppenDlg::OnNew()
{
    const int slot = m_Groups.FindFreeEntry();
    // The slot is -1 when all 100 have names. A cancelled edit leaves the slot free, as EditEntry
    // writes only after OK.
    if (slot < 0 || !m_Groups.EditEntry(slot, this))
        return;
    if (m_Groups.GetName(slot).IsEmpty()) {
        // No name, no group: the slot stays free.
        m_Groups.SetSymbol(slot, -1);
        return;
    }
    m_bChanged = 1;
    if (CNewListCtrl2* list = List()) {
        const int row = list->AddItem(m_Groups.GetName(slot), RowImage(*list, m_Groups.GetSymbol(slot)));
        list->SetItemData(row, static_cast<DWORD_PTR>(slot));
    }
}

void CGruppenDlg::OnEdit()
{
    const int row = SelectedRow();
    CNewListCtrl2* list = List();
    if (row < 0 || !list)
        return;
    const UINT slot = static_cast<UINT>(list->GetItemData(row));
    if (!m_Groups.EditEntry(slot, this))
        return;
    // Set before the name is checked, because emptying a name also changes the table and has to be
    // saved.
    m_bChanged = 1;
    if (m_Groups.GetName(slot).IsEmpty()) {
        // A group without a name is a free slot: it goes like a deleted one.
        m_Groups.DeleteEntry(slot);
        list->DeleteItem(row);
        return;
    }
    list->SetCellText(row, 0, m_Groups.GetName(slot));
    // Only the image is in the mask, so SetItem leaves the row's text and its slot number alone.
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = RowImage(*list, m_Groups.GetSymbol(slot));
    list->SetItem(&item);
}

void CGruppenDlg::OnDelete()
{
    const int row = SelectedRow();
    CNewListCtrl2* list = List();
    if (row < 0 || !list)
        return;
    if (UniMessageBoxId(IDS_GROUP_DELETE, kDeleteStyle) != IDOK)
        return;
    // The slot must be read before the row is deleted, since afterwards the same row number stands
    // for another group or none.
    m_Groups.DeleteEntry(static_cast<UINT>(list->GetItemData(row)));
    list->DeleteItem(row);
    m_bChanged = 1;
}

void CGruppenDlg::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnEdit();
}

// The group table's dialogs

BOOL CGruppen::EditEntry(UINT index, CWnd* parent)
{
    if (index >= GROUP_COUNT)
        return FALSE;
    CGruppeEditDlg dialog(parent);
    dialog.m_nSymbol = m_nSymbols[index];
    dialog.m_strName = m_strNames[index];
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_nSymbols[index] = dialog.m_nSymbol;
    m_strNames[index] = dialog.m_strName;
    return TRUE;
}

BOOL CGruppen::RunGroupsDlg(CWnd* parent)
{
    CGruppenDlg dialog(*this, parent);
    dialog.DoModal();
    // The dialog's handlers have already changed the table, so closing it in whatever way undoes
    // nothing and the flag alone counts.
    return dialog.m_bChanged != 0;
}

BOOL CKundengruppen::EditGroups(CWnd* parent)
{
    // Loading first makes the edits start from the file's present content; changes in memory that
    // were not saved are replaced.
    if (!Load()) {
        UniMessageBoxId(kLoadFailedId, MB_ICONWARNING);
        return FALSE;
    }
    if (!RunGroupsDlg(parent))
        return FALSE;
    if (!Save())
        UniMessageBoxId(kSaveFailedId, MB_ICONWARNING);
    // TRUE even after a failed save, because the groups in memory have changed and the caller has
    // to show them.
    return TRUE;
}

BOOL PickGroupFromMenu(UINT firstStringId, CWnd* parent, UINT alignFlags, int x, int y, int& group)
{
    CKundengruppen& groups = CKundengruppen::GetInstance();
    CMyPopupMenu menu;
    // Item numbers and images are shifted by one so that 0 can mean all contacts and no symbol.
    // Slot 4 with symbol 6 becomes item 5 with image 7, and choosing item 5 gives group 4 again; a
    // group of -1 preselects item 0.
    menu.AddItem(GroupMenuText(GetTranslatedString(firstStringId ? firstStringId : kAllContactsId)), 0, 0);
    CStringDWordArray named;
    for (int i = 0; i < GROUP_COUNT; ++i) {
        if (!groups.GetName(i).IsEmpty())
            named.Add(groups.GetName(i), static_cast<DWORD>(i));
    }
    named.SortByText();
    for (int i = 0; i < named.GetSize(); ++i) {
        const UINT slot = named.GetValue(i);
        menu.AddItem(GroupMenuText(named.GetText(i)), slot + 1, static_cast<UINT>(groups.GetSymbol(slot) + 1));
    }
    int chosen = group + 1;
    if (!menu.Show(chosen, parent, alignFlags, kSymbolStrip32, 9, x, y))
        return FALSE;
    group = chosen - 1;
    return TRUE;
}
