/*
 * Runs the page where contacts are checked and their addresses printed as sheet labels, envelopes
 * or Dymo labels. The constructor loads the medium and sort column, OnInitDialog attaches the
 * controls, and FillRows reads the contacts into the list's store with the record id as row key.
 * Printing collects the checked ids in shown order, gathers their addresses and fills global print
 * documents before the preview is shown. Medium number and loaded layout belong together, so a
 * switch reloads the layout before redrawing. OnDestroy keeps sort column and checks for the next
 * visit.
 */
#include "app/etikettendlg.h"

#include <algorithm>

#include "app/appglobals.h"
#include "app/printhooks.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/adressops.h"
#include "contacts/contactcards.h"
#include "contacts/contactos.h"
#include "contacts/gruppen.h"
#include "print/druckendlg.h"
#include "print/einzeletikettdlg.h"
#include "print/umschlagdruckendlg.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/core/theme.h"

namespace {

const UINT kIdsPrintLabels = 150;         // "Etiketten drucken"
// Six consecutive ids, 1088 to 1093, one per column; their order has to match the texts array in
// SetContactRow, or titles and cells drift apart.
const UINT kIdsColumnFirst = 1088;        // "Nummer" .. "Land"
const UINT kIdsMediumFirst = 1228;        // "Etiketten (A4 Bogen)", "Briefumschläge", "Etiketten (Dymo-Endlos)"
const UINT kIdsSettingsTitle = 223;       // "<h1>Etiketten einstellen"
const UINT kIdsSheetSettings = 224;       // "Grösse und Anzahl wählen..."
const UINT kIdsPrintTitle = 225;          // "<h1>Etiketten drucken"
const UINT kIdsPrintNow = 226;            // "Jetzt Etiketten drucken..."
const UINT kIdsEnvelopeTitle = 227;       // "<h1>Umschlag wählen"
const UINT kIdsEnvelopeSettings = 228;    // "Umschlagsgrösse einstellen..."
const UINT kIdsEnvelopePrintTitle = 229;  // "<h1>Umschläge drucken"
const UINT kIdsEnvelopePrintNow = 230;    // "Umschläge jetzt bedrucken..."
const UINT kIdsDymoSettings = 233;        // "Etikettengrösse einstellen..."
const UINT kIdsLabelSettings = 234;       // "Etiketten einstellen"
const UINT kIdsEnvelopeSetting = 235;     // "Umschlag einstellen"
const UINT kIdsEnvelopePrint = 240;       // "Einen Umschlag drucken"
const UINT kIdsLabelPrint = 241;          // "Einzeletikett drucken"
const int kColumnCount = 6;
const COLORREF kPreviewFrame = 0xA0A0A0;

// Keeps a medium number within 0 to 2, so that -1 gives 0 and 7 gives 2. UpdateTexts adds the
// result to a string id, and a value outside the range would pick an unrelated string.
int ClampMedium(int medium)
{
    return medium < 0 ? 0 : (medium > 2 ? 2 : medium);
}

void SetMediumCommandImages(int medium)
{
    const int image = medium == CDruckMedium::kEnvelope ? CMD_IMAGE_LABEL_SHEET : CMD_IMAGE_LABEL;
    SetCommandImage(ID_PRINT_LABEL, image);
    SetCommandImage(ID_LABEL_SETTINGS, image);
}

void SetControlText(CWnd* page, UINT id, const CString& text)
{
    HWND item = ::GetDlgItem(page->m_hWnd, id);
    if (!item)
        return;
    ::SetWindowTextA(item, text);
    ::InvalidateRect(item, nullptr, TRUE);
}

CString LinkText(UINT id)
{
    return "<link>" + GetTranslatedString(id) + "</link>";
}

}  // namespace

BEGIN_MESSAGE_MAP(CEtikettenDlg, CListenBasicDlg)
    ON_COMMAND(ID_PRINT_NORMAL, OnPrint)
    ON_BN_CLICKED(IDC_LABELS_PRINT, OnPrint)
    ON_COMMAND(ID_LABEL_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_LABELS_SETTINGS, OnSettings)
    ON_BN_CLICKED(IDC_LABELS_PREVIEW, OnSettings)
    ON_BN_CLICKED(IDC_LABELS_MEDIUM, OnMediumLink)
    ON_COMMAND(ID_PRINT_LABEL, OnPrintLabel)
    ON_COMMAND(CMD_CHECK_SELECTED, OnCheckSelected)
    ON_COMMAND(CMD_UNCHECK_SELECTED, OnUncheckSelected)
    ON_COMMAND(CMD_CHECK_ALL, OnCheckAll)
    ON_COMMAND(CMD_UNCHECK_ALL, OnUncheckAll)
    ON_COMMAND(ID_EDIT_CONTACT, OnEditContact)
    ON_NOTIFY(NM_DBLCLK, IDC_LABELS_LIST, OnListDblClk)
    ON_NOTIFY(LVN_KEYDOWN, IDC_LABELS_LIST, OnListKeyDown)
    ON_MESSAGE(WM_LIST6_CONTEXTMENU, OnListContextMenu)
    // void OnDestroy()
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(ID_PRINT_NORMAL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_LABEL_SETTINGS, OnUpdateSettings)
    ON_UPDATE_COMMAND_UI(ID_PRINT_LABEL, OnUpdatePrintLabel)
    ON_UPDATE_COMMAND_UI(CMD_CHECK_SELECTED, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(CMD_UNCHECK_SELECTED, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(CMD_CHECK_ALL, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CMD_UNCHECK_ALL, OnUpdateAlways)
END_MESSAGE_MAP()

CEtikettenDlg::CEtikettenDlg() : CListenBasicDlg(IDD_LABELS_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    // The page makes its list itself: an owner-data list with check boxes.
    m_bConvertLists = FALSE;
    AddContactCommands();
    AddCommand(ID_LABEL_SETTINGS, METRO_NO_IMAGE, 0);
    AddGroupAndOutputCommands(ID_PRINT_NORMAL);
    CStammDaten settings;
    // Number, global copy and loaded layout are set together, since OnPrint goes by the layout's
    // type while the texts and the menu's check mark go by the number.
    m_nMedium = settings.GetPrintMedium();
    g_nPrintMedium = m_nMedium;
    LoadPrintMedium(settings, m_nMedium, m_Medium);
    // The stored sort column is read for the first page of the run; later pages take over the
    // shared value, which ApplySortColumn keeps up to date.
    if (!LabelsListSortLoaded()) {
        LabelsListSortColumn() = settings.GetListSort();
        LabelsListSortLoaded() = true;
    }
}

BOOL CEtikettenDlg::OnInitDialog()
{
    CListenBasicDlg::OnInitDialog();
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_LABELS_OPTIONS);
    if (m_Preview.SubclassDlgItem(IDC_LABELS_PREVIEW, this)) {
        m_Preview.ModifyStyle(0, WS_VSCROLL);
        m_Preview.m_pDocument = &m_PreviewDoc;
        m_Preview.m_nPage = 0;
    }
    UpdateTexts();
    RedrawMediumPreview();
    // Check boxes before the list is attached: it takes them from the style.
    ::SendDlgItemMessageA(m_hWnd, IDC_LABELS_LIST, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES,
                          LVS_EX_CHECKBOXES);
    if (m_List.Attach(IDC_LABELS_LIST, this)) {
        m_List.m_nContextMenu = kList6ParentMenu;
        m_List.m_nCopyCommand = ID_COPY_CONTACT;
        m_List.m_nPasteCommand = ID_PASTE_CONTACT;
        m_List.m_bOnPage = 1;
        // Delete and Enter are taken before the dialog manager turns Enter
        // into the default button.
        m_List.m_keyCommands.SetAt(VK_DELETE, ID_DELETE_CONTACT);
        m_List.m_keyCommands.SetAt(VK_RETURN, ID_EDIT_CONTACT);
        m_List.SetColumns(kColumnCount);
        for (int i = 0; i < kColumnCount; ++i)
            m_List.DefineColumn(i, GetTranslatedString(kIdsColumnFirst + (UINT)i), LVCFMT_LEFT, 0, 80);
    }
    FillList();
    return TRUE;
}

// Writes a contact into a store row and returns that row, or -1 when no row could be added. A
// negative row asks for a new, unchecked one; the state of an existing row is not written here.
// The argument is a store row and not a shown position, as the two can differ once the list is
// sorted.
int CEtikettenDlg::SetContactRow(const CAdress& contact, int row)
{
    const CString texts[kColumnCount] = {
        contact.GetField(FIELD_NUMBER),
        contact.GetField(FIELD_COMPANY),
        contact.GetNameLastFirst(),
        contact.GetColumnText(COLUMN_STREET, FALSE),
        contact.GetColumnText(COLUMN_CITY, FALSE),
        contact.GetColumnText(COLUMN_COUNTRY, FALSE),
    };
    if (row < 0) {
        row = m_List.AddRow(texts[0], contact.GetListSymbol(), List6WithCheck(0, 0));
        if (row < 0)
            return -1;
    } else {
        m_List.SetCellText(row, 0, texts[0]);
        m_List.m_store.SetRowImage(row, contact.GetListSymbol());
    }
    for (int i = 1; i < kColumnCount; ++i)
        m_List.SetCellText(row, i, texts[i]);
    // The record id as key is the link from a row back to its contact; GetRowId, FindRow and the
    // collected checks rest on it.
    m_List.m_store.SetRowKey(row, contact.GetRecordId());
    return row;
}

// An empty remembered set stands for all contacts checked, as on the first visit. A set such as
// {12, 40} checks these two rows and leaves the others unchecked.
void CEtikettenDlg::FillList()
{
    const std::vector<DWORD>& remembered = RememberedLabelChecks();
    const CLabelIdSet checked(remembered);
    FillRows(checked, checked.IsEmpty());
}

// Rebuilds the list: clear, add the contacts that pass the group filter, set their checks, then
// sort and size the columns. With all set, the ids in checked do not matter. Checks that should
// survive have to be collected beforehand, since clearing the rows drops them.
void CEtikettenDlg::FillRows(const CLabelIdSet& checked, bool all)
{
    if (!m_List.m_hWnd)
        return;
    m_List.ClearRows();
    const int filter = GetGroupFilter();
    int longest[kColumnCount] = {0};
    CAdress record;
    while (record.ReadNext()) {
        if (!IsInLabelsGroup(record, filter))
            continue;
        const int row = SetContactRow(record, -1);
        if (row < 0)
            continue;
        if (all || checked.Contains(record.GetRecordId()))
            m_List.m_store.SetState(row, List6WithCheck(m_List.m_store.GetState(row), 1));
        for (int i = 0; i < kColumnCount; ++i)
            longest[i] = std::max(longest[i], m_List.m_store.GetText(row, i).GetLength());
    }
    m_List.m_nSortColumn = LabelsListSortColumn();
    if (m_List.m_nSortColumn >= 0)
        m_List.SortByColumn(m_List.m_nSortColumn);
    // Widths by the longest text of each column and its title.
    const int charWidth = g_nList6AverageCharWidth > 0 ? g_nList6AverageCharWidth : 7;
    for (int i = 0; i < kColumnCount; ++i) {
        const int title = GetTranslatedString(kIdsColumnFirst + (UINT)i).GetLength();
        const int chars = std::max(longest[i], title) + 2;
        // With 7 pixels per character, a longest text of 4 and a title of 6 give (6 + 2) * 7 = 56,
        // and 96 in the first column, which also holds the check box and symbol. A text of 60
        // would give 434 and is cut to 400.
        m_List.SetColumnWidth(i, std::min(chars * charWidth + (i == 0 ? 40 : 0), 400));
    }
    RedrawList();
}

void CEtikettenDlg::RedrawList()
{
    m_List.UpdateItemCount();
    m_List.Invalidate();
}

// Turns a shown position into the record id by way of the store row behind it. Sorting can move
// positions, so using one directly as a store row could name the wrong contact.
DWORD CEtikettenDlg::GetRowId(int position) const
{
    return static_cast<DWORD>(m_List.m_store.GetRowKey(m_List.m_store.RowAt(position)));
}

// Gives a shown position for the list calls, not a store row; -1 when the contact is not shown,
// for example because of the group filter.
int CEtikettenDlg::FindRow(DWORD id) const
{
    const int count = m_List.m_store.GetShownCount();
    for (int p = 0; p < count; ++p) {
        if (GetRowId(p) == id)
            return p;
    }
    return -1;
}

// Walks the shown positions, so the ids and with them the printed addresses follow the current
// sort order. Rows with id 0 are left out.
std::vector<DWORD> CEtikettenDlg::GetCheckedIds() const
{
    std::vector<DWORD> ids;
    const int count = m_List.m_store.GetShownCount();
    ids.reserve(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p) {
        const DWORD id = GetRowId(p);
        if (id != 0 && m_List.GetCheck(p))
            ids.push_back(id);
    }
    return ids;
}

std::vector<int> CEtikettenDlg::GetSelectedRows() const
{
    std::vector<int> rows;
    if (!m_List.m_hWnd)
        return rows;
    for (int p = m_List.GetNextItem(-1, LVNI_SELECTED); p >= 0; p = m_List.GetNextItem(p, LVNI_SELECTED))
        rows.push_back(p);
    return rows;
}

std::vector<DWORD> CEtikettenDlg::GetSelectedIds()
{
    std::vector<DWORD> ids;
    for (int p : GetSelectedRows()) {
        if (const DWORD id = GetRowId(p))
            ids.push_back(id);
    }
    return ids;
}

int CEtikettenDlg::GetFirstSelectedRow()
{
    return m_List.m_hWnd ? m_List.GetNextItem(-1, LVNI_SELECTED) : -1;
}

DWORD CEtikettenDlg::GetRowRecordId(int row)
{
    return GetRowId(row);
}

// Takes a shown position: the store row behind it gets the new texts, while the redraw is asked
// for by position. The list is not sorted again here, so an edited contact stays where it was.
void CEtikettenDlg::ShowContactRow(int row, const CAdress& record)
{
    SetContactRow(record, m_List.m_store.RowAt(row));
    m_List.RedrawItems(row, row);
}

// A new contact starts checked and becomes the sole selection. SetContactRow returns a store row,
// so the shown position is looked up by id afterwards.
void CEtikettenDlg::AddContactRow(const CAdress& record)
{
    const int row = SetContactRow(record, -1);
    if (row < 0)
        return;
    m_List.m_store.SetState(row, List6WithCheck(m_List.m_store.GetState(row), 1));
    RedrawList();
    const int position = FindRow(record.GetRecordId());
    if (position >= 0) {
        m_List.SetItemState(-1, 0, LVIS_SELECTED);
        m_List.SetItemState(position, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.EnsureVisible(position, FALSE);
    }
}

void CEtikettenDlg::RemoveContactRows(const std::vector<DWORD>& deleted, bool)
{
    // The list keeps no rows apart from its store: always filled again,
    // with the checks the remaining rows had.
    const CLabelIdSet gone(deleted);
    std::vector<DWORD> keep;
    for (const CLabelRowCheck& row : GetRowChecks()) {
        if (row.checked && !gone.Contains(row.id))
            keep.push_back(row.id);
    }
    // Passing false matters when no check is left: through FillList the empty set would count as
    // all checked and turn every remaining row on.
    FillRows(CLabelIdSet(std::move(keep)), false);
}

std::vector<CLabelRowCheck> CEtikettenDlg::GetRowChecks() const
{
    std::vector<CLabelRowCheck> rows;
    const int count = m_List.m_store.GetShownCount();
    rows.reserve(static_cast<size_t>(count));
    for (int p = 0; p < count; ++p)
        rows.push_back({GetRowId(p), m_List.GetCheck(p) != 0});
    return rows;
}

void CEtikettenDlg::UpdateTexts()
{
    const int medium = ClampMedium(m_nMedium);
    SetControlText(this, IDC_LABELS_MEDIUM, "<h1>" + LinkText(kIdsMediumFirst + (UINT)medium));
    const bool envelope = medium == CDruckMedium::kEnvelope;
    SetControlText(this, IDC_LABELS_SETTINGS_TITLE, GetTranslatedString(envelope ? kIdsEnvelopeTitle : kIdsSettingsTitle));
    const UINT settings =
        envelope ? kIdsEnvelopeSettings : (medium == CDruckMedium::kDymo ? kIdsDymoSettings : kIdsSheetSettings);
    SetControlText(this, IDC_LABELS_SETTINGS, LinkText(settings));
    SetControlText(this, IDC_LABELS_PRINT_TITLE, GetTranslatedString(envelope ? kIdsEnvelopePrintTitle : kIdsPrintTitle));
    SetControlText(this, IDC_LABELS_PRINT, LinkText(envelope ? kIdsEnvelopePrintNow : kIdsPrintNow));
}

void CEtikettenDlg::RedrawMediumPreview()
{
    m_PreviewDoc.Reset();
    m_Medium.DrawLayout(&m_PreviewDoc, false);
    m_PreviewDoc.m_clrFrame = kPreviewFrame;
    if (m_Preview.m_hWnd)
        m_Preview.Invalidate();
}

// The data comes before the display: UpdateTexts reads m_nMedium and RedrawMediumPreview draws
// from m_Medium, so redrawing before the load would show the previous medium's layout. The choice
// is stored at once and not just when the page is left.
void CEtikettenDlg::SwitchMedium(int medium)
{
    m_nMedium = ClampMedium(medium);
    g_nPrintMedium = m_nMedium;
    CStammDaten settings;
    CString value;
    value.Format("%d", m_nMedium);
    settings.SetGlobal("PrintMedium", value);
    LoadPrintMedium(settings, m_nMedium, m_Medium);
    SetMediumCommandImages(m_nMedium);
    UpdateTexts();
    RedrawMediumPreview();
}

void CEtikettenDlg::DrawBackground(CDC* dc, RECT clip)
{
    CBasicDlg::DrawBackground(dc, clip);
    if (!m_List.m_hWnd || !m_Preview.m_hWnd)
        return;
    RECT list = {}, preview = {}, client = {};
    m_List.GetWindowRect(&list);
    m_Preview.GetWindowRect(&preview);
    ScreenToClient(&list);
    ScreenToClient(&preview);
    GetClientRect(&client);
    // The window rectangles came in screen coordinates, hence the conversion above. A list ending
    // at 500 and a preview starting at 520 put the line at x = 510.
    const int x = (list.right + preview.left) / 2;
    dc->FillSolidRect(x, client.top, 1, client.bottom - client.top, GetThemeColor(THEME_PANEL_LINE));
}

// ---- printing

void CEtikettenDlg::OnPrint()
{
    switch (m_Medium.m_nType) {
    case CDruckMedium::kEnvelope:
        PrintEnvelopes();
        break;
    case CDruckMedium::kDymo:
        PrintDymoLabels();
        break;
    default:
        PrintSheetLabels();
        break;
    }
}

// Prints the checked contacts on a sheet, with a detour for exactly one: that contact is selected
// and handed to OnPrintLabel. Otherwise a dialog comes first, and after OK the addresses go into
// the cells from g_nLabelStart on.
void CEtikettenDlg::PrintSheetLabels()
{
    ResetPrintDocuments();
    const int columns = m_Medium.m_nLayout[CDruckMedium::layoutColumns];
    const int rows = m_Medium.m_nLayout[CDruckMedium::layoutRows];
    if (columns < 1 || rows < 1)
        return;
    m_Medium.DrawLayout(&g_PrintDocPortrait, false);
    const std::vector<DWORD> ids = GetCheckedIds();
    if (ids.size() == 1) {
        const int row = FindRow(ids[0]);
        if (row >= 0) {
            // OnPrintLabel works on the selected contact and not on the checks, so the checked row
            // has to be selected before the command is posted.
            m_List.SetItemState(-1, 0, LVIS_SELECTED);
            m_List.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            m_List.EnsureVisible(row, FALSE);
        }
        PostMessage(WM_COMMAND, ID_PRINT_LABEL, 0);
        return;
    }
    g_nLabelStart = 0;
    CEinzelEtikettDlg dialog(m_Medium, this);
    dialog.m_bMultiLabel = true;
    dialog.m_bCountShown = false;
    if (dialog.DoModal() != IDOK)
        return;
    // FillSheetLabelPrintout resets the documents again, so the bare layout drawn above does not
    // get into the printout.
    FillSheetLabelPrintout(m_Medium, g_nLabelStart, GatherLabelAddresses(ids, m_Medium));
    ShowPrintPreview();
}

void CEtikettenDlg::PrintEnvelopes()
{
    CUmschlagDruckenDlg dialog(m_Medium, this);
    if (dialog.DoModal() != IDOK)
        return;
    const bool normal = dialog.m_nFeed == 1;
    FillEnvelopePrintout(m_Medium, normal, GatherLabelAddresses(GetCheckedIds(), m_Medium));
    ShowPrintPreview();
}

void CEtikettenDlg::PrintDymoLabels()
{
    FillDymoPrintout(m_Medium, GatherLabelAddresses(GetCheckedIds(), m_Medium));
    ShowPrintPreview();
}

// The layout is loaded anew, so editing starts from the stored values. Saving and redrawing follow
// a confirmed edit; after a cancelled one this method stores nothing.
void CEtikettenDlg::OnSettings()
{
    CStammDaten settings;
    LoadPrintMedium(settings, m_nMedium, m_Medium);
    if (!m_Medium.EditSettings(this))
        return;
    SavePrintMedium(settings, m_nMedium, m_Medium);
    RedrawMediumPreview();
}

void CEtikettenDlg::OnMediumLink()
{
    CMetroMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    for (int i = 0; i < 3; ++i) {
        const UINT flags = MF_STRING | (i == m_nMedium ? MF_CHECKED : 0);
        menu.AppendMenu(flags, CMD_LABELS_MEDIUM_FIRST + (UINT)i, GetTranslatedString(kIdsMediumFirst + (UINT)i));
    }
    RECT link = {};
    ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LABELS_MEDIUM), &link);
    menu.MakeOwnerDraw(&menu, 1);
    menu.SetFontSize(100);
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    // Points at a menu on the stack while it is open; the previous pointer has to be put back
    // before the method returns, or it would outlive the menu.
    ActiveOwnerDrawMenu = &menu;
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, which
    // the range check below drops. The third entry gives CMD_LABELS_MEDIUM_FIRST + 2 and so medium
    // 2.
    const UINT chosen = (UINT)::TrackPopupMenu(menu.m_hMenu, TPM_LEFTALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD,
                                               link.left, link.bottom, 0, m_hWnd, nullptr);
    ActiveOwnerDrawMenu = previous;
    if (chosen >= CMD_LABELS_MEDIUM_FIRST && chosen < CMD_LABELS_MEDIUM_FIRST + 3)
        SwitchMedium((int)(chosen - CMD_LABELS_MEDIUM_FIRST));
}

void CEtikettenDlg::OnPrintLabel()
{
    CAdress record;
    if (!ReadSelected(record))
        return;
    // Sheet labels go to the preview, envelope and Dymo print at once;
    // changed settings are stored there.
    PrintLabelOfContact(record, this);
    // m_Medium is a copy and does not see such changes until it is loaded again; the preview is
    // drawn from it.
    CStammDaten settings;
    LoadPrintMedium(settings, m_nMedium, m_Medium);
    RedrawMediumPreview();
}

// ---- checks

void CEtikettenDlg::SetChecks(const std::vector<int>& rows, int state)
{
    for (int p : rows)
        m_List.SetCheck(p, state);
    m_List.Invalidate();
}

void CEtikettenDlg::SetAllChecks(int state)
{
    const int count = m_List.m_store.GetShownCount();
    for (int row = 0; row < count; ++row)
        m_List.m_store.SetState(row, List6WithCheck(m_List.m_store.GetState(row), state));
    m_List.Invalidate();
}

void CEtikettenDlg::OnCheckSelected()
{
    SetChecks(GetSelectedRows(), 1);
}

void CEtikettenDlg::OnUncheckSelected()
{
    SetChecks(GetSelectedRows(), 0);
}

// With two or more rows selected the command narrows to them: 3 of 50 selected checks these 3 and
// leaves the other 47 alone. With one or none selected, the whole list is checked.
void CEtikettenDlg::OnCheckAll()
{
    if (m_List.GetSelectedCount() > 1)
        PostMessage(WM_COMMAND, CMD_CHECK_SELECTED, 0);
    else
        SetAllChecks(1);
}

void CEtikettenDlg::OnUncheckAll()
{
    if (m_List.GetSelectedCount() > 1)
        PostMessage(WM_COMMAND, CMD_UNCHECK_SELECTED, 0);
    else
        SetAllChecks(0);
}

// ---- contact commands

void CEtikettenDlg::OnEditContact()
{
    EditSelected();
}

// ---- list notifications

void CEtikettenDlg::OnListDblClk(NMHDR*, LRESULT* result)
{
    *result = 0;
    OnShowDetails();
}

// Space toggles the checks of the selected rows; Delete, Enter, copy and
// paste are the list's key commands.
void CEtikettenDlg::OnListKeyDown(NMHDR* header, LRESULT* result)
{
    *result = 0;
    const NMLVKEYDOWN* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
    if (key->wVKey != VK_SPACE)
        return;
    // Each row flips for itself, so a mixed selection stays mixed with its checks swapped.
    for (int p : GetSelectedRows())
        m_List.ToggleCheck(p);
    m_List.Invalidate();
}

LRESULT CEtikettenDlg::OnListContextMenu(WPARAM, LPARAM lParam)
{
    CMetroMenu menu;
    if (!menu.LoadMenu(IDM_LABELS_CONTEXT))
        return 0;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return 0;
    menu.MakeOwnerDraw(popup, 1);
    menu.SetFontSize(90);
    menu.UpdateCommandUI(this);
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &menu;
    // The casts to short keep the sign: on a screen left of the main one, the word 0xFFF6 means
    // -10 and not 65526. Without TPM_RETURNCMD the choice arrives as a WM_COMMAND.
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, (short)LOWORD(lParam), (short)HIWORD(lParam), this);
    ActiveOwnerDrawMenu = previous;
    return 0;
}

// ---- leaving

void CEtikettenDlg::ApplySortColumn()
{
    if (m_List.m_nSortColumn == LabelsListSortColumn())
        return;
    LabelsListSortColumn() = m_List.m_nSortColumn;
    CStammDaten().SetListSort(m_List.m_nSortColumn);
}

// Everything is read from the list before the base class handles the message, while the rows are
// still there. The checks go through RememberLabelChecks, whose empty result makes the next
// FillList check everything.
void CEtikettenDlg::OnDestroy()
{
    CStammDaten settings;
    if (settings.GetPrintMedium() != m_nMedium) {
        CString value;
        value.Format("%d", ClampMedium(m_nMedium));
        settings.SetGlobal("PrintMedium", value);
    }
    if (m_List.m_hWnd) {
        ApplySortColumn();
        RememberedLabelChecks() = RememberLabelChecks(GetRowChecks());
    }
    CListenBasicDlg::OnDestroy();
}

// ---- command states

void CEtikettenDlg::OnUpdateSettings(CCmdUI* ui)
{
    ui->Enable(TRUE);
    SetCmdUIText(ui, GetTranslatedString(m_nMedium == CDruckMedium::kEnvelope ? kIdsEnvelopeSetting : kIdsLabelSettings));
}

void CEtikettenDlg::OnUpdatePrintLabel(CCmdUI* ui)
{
    // The window test comes first, so that the count is not asked of a list without a window.
    ui->Enable(m_List.m_hWnd && m_List.GetSelectedCount() > 0);
    SetCmdUIText(ui, GetTranslatedString(m_nMedium == CDruckMedium::kEnvelope ? kIdsEnvelopePrint : kIdsLabelPrint));
}
