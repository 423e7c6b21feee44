/*
 * Runs the contact commands of the list page and keeps its rows in step with the store. Each row
 * carries its contact's record id as item data; a command takes the id from the selected row,
 * reads the contact afresh, acts on it and rewrites the row if something changed. The base class
 * does this through virtual row methods, which CListenDlg implements on its list control. Columns
 * must be built before rows are filled, and rows filled before they are counted. The sort column
 * is saved as a contact column, because list column numbers shift with the chosen options.
 */
#include "contacts/listendlg.h"

#include <algorithm>

#include "base/language.h"
#include "base/platformhelpers.h"
#include "base/textconv.h"
#include "contacts/adress.h"
#include "contacts/adressendlg.h"
#include "contacts/adressops.h"
#include "contacts/contactos.h"
#include "contacts/contactservices.h"
#include "contacts/gruppen.h"
#include "contacts/pagestate.h"
#include "fw/gdi.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"
#include "ui/core/theme.h"
#include "ui/lists/newlistctrl3.h"

namespace {

// 1 + 48 + 256 = 305; the second button, Cancel, is the default, so a hasty Enter deletes nothing.
const UINT kDeleteQuestionStyle = MB_OKCANCEL | MB_ICONWARNING | MB_DEFBUTTON2;  // 305
// The pattern appears twice, once to be read and once to be applied: "CSV-Datei (*.csv)|*.csv||".
CString FileFilter(UINT nameId, const char* pattern)
{
    CString filter;
    filter.Format("%s (%s)|%s||", GetTranslatedString(nameId).GetString(), pattern, pattern);
    return filter;
}

}  // namespace

// ---- CListenBasicDlg

BEGIN_MESSAGE_MAP(CListenBasicDlg, CBasicDlg)
    ON_COMMAND(ID_DELETE_CONTACT, OnDeleteSelected)
    ON_COMMAND(ID_NEW_CONTACT, OnNewContact)
    ON_COMMAND(ID_PASTE_CONTACT, OnPasteContact)
    ON_COMMAND(ID_SHOW_DETAILS, OnShowDetails)
    ON_COMMAND(ID_COPY_CONTACT, OnCopyContact)
    ON_COMMAND(ID_CALL_CONTACT, OnCall)
    ON_COMMAND(ID_ADD_APPOINTMENT, OnAppointment)
    ON_COMMAND(ID_WORD_PROCESSOR, OnWordProcessor)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_DELETE_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_COPY_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_SHOW_DETAILS, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_CALL_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_ADD_APPOINTMENT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_WORD_PROCESSOR, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(CMD_EDIT_MENU, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_NEW_CONTACT, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_PASTE_CONTACT, OnUpdateAlways)
END_MESSAGE_MAP()

CListenBasicDlg::CListenBasicDlg(UINT templateId, CWnd* parent) : CBasicDlg(templateId, parent) {}

void CListenBasicDlg::Refresh()
{
    // The fill comes first, because the count text is made from the rows then in the list.
    FillList();
    UpdateCountText();
}

bool CListenBasicDlg::HasSelection()
{
    return m_hWnd && GetFirstSelectedRow() >= 0;
}

// The contact comes from the store, not from the cells of the row. The row index is written only
// on success, so a caller's start value of -1 survives every failure.
BOOL CListenBasicDlg::ReadSelected(CAdress& record, int* row)
{
    if (!m_hWnd)
        return FALSE;
    const int selected = GetFirstSelectedRow();
    if (selected < 0)
        return FALSE;
    const DWORD id = GetRowRecordId(selected);
    if (id == 0 || !record.Read(id))
        return FALSE;
    if (row)
        *row = selected;
    return TRUE;
}

void CListenBasicDlg::EditSelected()
{
    CAdress record;
    int row = -1;
    // The order of the tests matters: no editor opens for a contact that could not be read, and
    // the row is left alone when the editor returns false.
    if (ReadSelected(record, &row) && record.Edit(this, 0))
        ShowContactRow(row, record);
}

void CListenBasicDlg::OnDeleteSelected()
{
    // The ids are gathered once, before the question, so the number the user confirms and the
    // contacts deleted come from the same selection.
    const std::vector<DWORD> ids = GetSelectedIds();
    if (ids.empty())
        return;
    const int n = static_cast<int>(ids.size());
    CString question;
    FormatTranslatedString(question, IDS_LIST_DELETE_QUESTION, n);
    if (GetContactOs().ShowMessage(question, kDeleteQuestionStyle) != IDOK)
        return;
    // Large selections, from LIST_REFILL_FROM on, and any failure refill the list instead of
    // removing single rows. After a failure this is needed: result.deleted may hold ids whose
    // final write did not succeed, and only the store tells which contacts remain.
    const CListDeleteResult result = DeleteContactList(ids);
    // Rows go only for what the store really deleted, after the batch.
    RemoveContactRows(result.deleted, n >= LIST_REFILL_FROM || !result.ok);
    // RemoveContactRows does not touch the count text, unlike AddContactRow, so it is renewed
    // here.
    UpdateCountText();
    if (!result.ok)
        ShowLastCloudError();
}

void CListenBasicDlg::OnNewContact()
{
    CAdress record;
    record.Reset();
    // Edit stores the record (an insert for a new one) and reports failures.
    if (record.Edit(this, 0) && record.GetRecordId() != 0)
        AddContactRow(record);
}

void CListenBasicDlg::OnPasteContact()
{
    CAdress record;
    record.Reset();
    // Each step runs only if the one before succeeded: without a usable clipboard no editor opens,
    // and without a record id no row is added, since later commands find the contact by that id.
    if (record.PasteFromClipboard() && record.Edit(this, 0) && record.GetRecordId() != 0)
        AddContactRow(record);
}

void CListenBasicDlg::OnShowDetails()
{
    CAdress record;
    int row = -1;
    if (!ReadSelected(record, &row))
        return;
    // The id is still in the record, so the same object can be read again below; if that fails,
    // the row keeps its old text.
    const BOOL changed = record.ShowDetails(this);
    // The card may have run the editor: the row shows what is stored now.
    if (changed && record.Read(record.GetRecordId()))
        ShowContactRow(row, record);
}

void CListenBasicDlg::OnCopyContact()
{
    CAdress record;
    if (ReadSelected(record))
        record.CopyToClipboard();
}

void CListenBasicDlg::OnCall()
{
    CAdress record;
    if (!ReadSelected(record))
        return;
    record.Call(CString(), this);
}

void CListenBasicDlg::OnAppointment()
{
    CAdress record;
    if (ReadSelected(record))
        record.InsertAppointment();
}

void CListenBasicDlg::OnWordProcessor()
{
    CAdress record;
    if (ReadSelected(record))
        record.OpenInWordProcessor();
}

void CListenBasicDlg::OnUpdateNeedsSelection(CCmdUI* ui)
{
    // Only asks whether a row is selected and reads nothing from the store; whether the contact
    // can be read is settled by ReadSelected when the command runs.
    ui->Enable(HasSelection());
}

void CListenBasicDlg::OnUpdateAlways(CCmdUI* ui)
{
    ui->Enable(TRUE);
}

// ---- CListenDlg

BEGIN_MESSAGE_MAP(CListenDlg, CListenBasicDlg)
    ON_COMMAND(ID_EDIT_CONTACT, OnEditContact)
    ON_COMMAND(ID_PRINT_LABEL, OnPrintLabel)
    ON_COMMAND(ID_LIST_OPTIONS, OnListOptions)
    ON_COMMAND(ID_PRINT_NORMAL, OnPrint)
    ON_COMMAND(ID_EXPORT_CSV, OnExportCsv)
    ON_COMMAND(ID_EXPORT_HTML, OnExportHtml)
    ON_NOTIFY(NM_DBLCLK, IDC_CONTACT_LIST, OnDoubleClick)
    ON_WM_DESTROY()
    ON_UPDATE_COMMAND_UI(ID_PRINT_LABEL, OnUpdatePrintLabel)
    ON_UPDATE_COMMAND_UI(ID_PRINT_NORMAL, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_MENU, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_CSV, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_EXPORT_HTML, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(ID_LIST_OPTIONS, OnUpdateAlways)
END_MESSAGE_MAP()

CListenDlg::CListenDlg() : CListenBasicDlg(IDD_LIST_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    AddContactCommands();
    AddCommand(ID_SEARCH, 0, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_LIST_OPTIONS, METRO_NO_IMAGE, 0);
    AddGroupAndOutputCommands(ID_OUTPUT_MENU);
}

BOOL CListenDlg::OnInitDialog()
{
    CListenBasicDlg::OnInitDialog();
    SetToolbarDropDown(ID_OUTPUT_MENU, IDM_OUTPUT_LIST);
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_OPTIONS_LIST);
    m_crPage = GetThemeColor(THEME_PAGE_BACK);
    CStammDaten settings;
    m_nPrintMedium = settings.GetPrintMedium();
    // The options must be loaded before BuildColumns further down, which derives the columns from
    // m_Options.
    settings.GetListOptions(m_Options, FALSE);
    if (CNewListCtrl3* list = GetList()) {
        // Contact data is shown as it is: a name such as "<b>x" is no mark-up.
        list->SetCellMarkup(FALSE);
        list->m_pMenuOwner = this;
        list->m_nContextMenu = IDM_LIST_CONTEXT;
        list->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        // The present style is kept and the two flags are added, so styles the list set for itself
        // survive.
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        // These are the command ids of the message maps, so a command the list sends with them
        // ends in the same handler as the one from the toolbar.
        list->m_nDeleteCommand = ID_DELETE_CONTACT;
        list->m_nEnterCommand = ID_EDIT_CONTACT;
        list->m_nCopyCommand = ID_COPY_CONTACT;
        list->m_nPasteCommand = ID_PASTE_CONTACT;
        list->m_keyCommands.SetAt(VK_INSERT, ID_NEW_CONTACT);
    }
    BuildColumns();
    FillList();
    UpdateCountText();
    return TRUE;
}

// Gives null before the window exists, when the control has no permanent wrapper object, or when
// that object is of another class. Callers therefore test the result each time.
CNewListCtrl3* CListenDlg::GetList()
{
    if (!m_hWnd)
        return nullptr;
    return dynamic_cast<CNewListCtrl3*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CONTACT_LIST)));
}

// Sets m_Columns, the map from list column to contact column, and leaves the list empty, so
// FillList has to follow.
void CListenDlg::BuildColumns()
{
    AdressColumnFlags fields;
    EffectiveListFields(m_Options.m_nFields, fields);
    m_Columns = ListColumnsOfFields(fields);
    CStammDaten settings;
    // The saved sort is a contact column: with columns {0, 2, 5} a saved 2 becomes list column 1,
    // and a saved 3, which is not shown, falls back to list column 0.
    m_nSortColumn = ListColumnOfContactColumn(m_Columns, LoadListPageSort(settings));
    CNewListCtrl3* list = GetList();
    if (!list)
        return;
    // Rows go before the columns change, as their cells belong to the old layout.
    list->DeleteAllItems();
    list->SetColumnCount(static_cast<int>(m_Columns.size()));
    for (size_t i = 0; i < m_Columns.size(); ++i)
        list->DefineColumn(static_cast<int>(i), GetAdressColumnCaption(settings, m_Columns[i]), LVCFMT_LEFT,
                           ListSortKindOf(m_Columns[i]));
    list->m_nSortColumn = m_nSortColumn;
}

std::vector<DWORD> CListenDlg::GetSelectedIds()
{
    std::vector<DWORD> ids;
    CNewListCtrl3* list = GetList();
    if (!list)
        return ids;
    // The position is the cursor of the walk: it starts at -1, before the first row, and is handed
    // back to each following call.
    int position = -1;
    for (int row = list->GetNextSelected(&position); row >= 0; row = list->GetNextSelected(&position))
        ids.push_back(static_cast<DWORD>(list->GetItemData(row)));
    return ids;
}

int CListenDlg::GetFirstSelectedRow()
{
    CNewListCtrl3* list = GetList();
    return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

DWORD CListenDlg::GetRowRecordId(int row)
{
    CNewListCtrl3* list = GetList();
    return list ? static_cast<DWORD>(list->GetItemData(row)) : 0;
}

void CListenDlg::ShowContactRow(int row, const CAdress& record)
{
    CNewListCtrl3* list = GetList();
    if (!list)
        return;
    std::vector<CString> cells;
    GetListCells(record, m_Columns, m_Options.m_bNameOrder, cells);
    for (size_t i = 0; i < cells.size(); ++i)
        list->SetCellText(row, static_cast<int>(i), cells[i]);
    // With only LVIF_IMAGE in the mask, SetItem changes the symbol and leaves the text just
    // written alone.
    LVITEMA item = {};
    item.mask = LVIF_IMAGE;
    item.iItem = row;
    item.iImage = record.GetListSymbol();
    list->SetItem(&item);
    // For a row made by AddContactRow this is where the id is attached; without it the selection
    // commands and the search in RemoveContactRows would miss the row.
    list->SetItemData(row, static_cast<DWORD_PTR>(record.GetRecordId()));
}

void CListenDlg::AddContactRow(const CAdress& record)
{
    CNewListCtrl3* list = GetList();
    if (!list)
        return;
    // The text can stay empty here, because ShowContactRow writes all cells, the first included.
    const int row = list->AddItem("", record.GetListSymbol());
    if (row >= 0) {
        ShowContactRow(row, record);
        list->SelectAndShow(row);
    }
    UpdateCountText();
}

void CListenDlg::RemoveContactRows(const std::vector<DWORD>& deleted, bool refill)
{
    CNewListCtrl3* list = GetList();
    if (!list)
        return;
    if (refill) {
        FillList();
        return;
    }
    list->SetRedraw(FALSE);
    for (DWORD id : deleted) {
        // Each row is searched anew by its item data, since every deletion shifts the indexes of
        // the rows below. An id without a row gives -1 and is passed over.
        LVFINDINFOA find = {};
        find.flags = LVFI_PARAM;
        find.lParam = static_cast<LPARAM>(id);
        const int row = static_cast<int>(list->SendMessage(LVM_FINDITEMA, static_cast<WPARAM>(-1), (LPARAM)&find));
        if (row >= 0)
            list->DeleteItem(row);
    }
    list->SetRedraw(TRUE);
    // Turning redraw on again does not repaint what changed meanwhile, so the list is invalidated
    // as well.
    list->Invalidate();
}

void CListenDlg::FillList()
{
    CNewListCtrl3* list = GetList();
    if (!list)
        return;
    list->SetRedraw(FALSE);
    list->DeleteAllItems();
    // Read once, so that all contacts of this fill are tested against the same group.
    const int group = GetGroupFilter();
    CAdress contact;
    std::vector<CString> cells;
    while (contact.ReadNext()) {
        if (!IsInGroupFilter(contact, group))
            continue;
        GetListCells(contact, m_Columns, m_Options.m_bNameOrder, cells);
        // The first cell goes in with the new row, which is why the loop below starts at 1; with
        // no columns the row gets an empty text.
        const int row = list->AddItem(cells.empty() ? "" : cells[0].GetString(), contact.GetListSymbol());
        if (row < 0)
            continue;
        for (size_t i = 1; i < cells.size(); ++i)
            list->SetCellText(row, static_cast<int>(i), cells[i]);
        list->SetItemData(row, static_cast<DWORD_PTR>(contact.GetRecordId()));
    }
    list->AutoSizeColumns(-1);
    // A header click moved the list's sort column; the refill keeps it.
    m_nSortColumn = list->m_nSortColumn;
    // Sorting waits until all rows are in, so it runs once per fill.
    list->SortByColumn(m_nSortColumn);
    list->SetRedraw(TRUE);
    list->Invalidate();
}

void CListenDlg::UpdateCountText()
{
    CNewListCtrl3* list = GetList();
    const int rows = list ? list->GetItemCount() : 0;
    // The group's name is the user's text: it never forms mark-up.
    const CString text = EscapeMarkupText(MakeListCountText(rows, GetGroupFilter()));
    if (HWND count = ::GetDlgItem(m_hWnd, IDC_LIST_COUNT)) {
        ::SetWindowTextA(count, text);
        ::InvalidateRect(count, nullptr, TRUE);
    }
}

void CListenDlg::DrawBackground(CDC* dc, RECT)
{
    RECT client;
    GetClientRect(&client);
    // The list's area is cut out of the fill to avoid flicker. The hole is 5 pixels smaller on
    // each side than the list, so the background still reaches under its edge: a list from 10 to
    // 110 leaves a hole from 15 to 105. If the list is too small for that, the rectangle counts as
    // empty and nothing is cut out.
    RECT hole = {0, 0, 0, 0};
    if (HWND list = ::GetDlgItem(m_hWnd, IDC_CONTACT_LIST)) {
        ::GetWindowRect(list, &hole);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&hole, 2);
        ::InflateRect(&hole, -5, -5);
    }
    const int saved = dc->SaveDC();
    if (!::IsRectEmpty(&hole))
        dc->ExcludeClipRect(hole.left, hole.top, hole.right, hole.bottom);
    dc->FillSolidRect(&client, m_crPage);
    // Lifts the exclusion again, so that it does not clip the line drawn below.
    dc->RestoreDC(saved);
    if (HWND count = ::GetDlgItem(m_hWnd, IDC_LIST_COUNT)) {
        RECT r;
        ::GetWindowRect(count, &r);
        ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
        // A line one pixel high, starting two pixels above the count text and as wide as it.
        dc->FillSolidRect(r.left, r.top - 2, r.right - r.left, 1, m_crLine);
    }
}

void CListenDlg::OnEditContact()
{
    const std::vector<DWORD> ids = GetSelectedIds();
    // Two or more contacts can only have their groups edited together; one goes to the contact
    // editor, and none is turned away by EditSelected.
    if (ids.size() >= 2) {
        CMyDWordArray many;
        for (DWORD id : ids)
            many.Add(id);
        if (EditGroupsOfContacts(many, this)) {
            // Changed groups can move contacts out of the filter, so the whole list is filled
            // again instead of rewriting rows.
            FillList();
            UpdateCountText();
        }
        return;
    }
    EditSelected();
}

void CListenDlg::OnPrintLabel()
{
    CAdress record;
    IContactServices& services = GetContactServices();
    // The service is asked first, which spares reading the contact when no label can be printed.
    if (services.CanPrintLabel() && ReadSelected(record))
        services.PrintLabel(record, this, FALSE);
}

void CListenDlg::OnListOptions()
{
    CStammDaten settings;
    // Editing works on a separate copy, so a cancelled dialog leaves m_Options and the shown
    // columns as they were.
    CListOptions options;
    settings.GetListOptions(options, FALSE);
    if (!options.Edit(this))
        return;
    m_Options = options;
    SaveListOptions(settings, m_Options);
    // This order is required: BuildColumns reads the new m_Options and empties the list, FillList
    // needs the new columns, and the count needs the rows.
    BuildColumns();
    FillList();
    UpdateCountText();
}

void CListenDlg::OnPrint()
{
    CNewListCtrl3* list = GetList();
    IContactServices& services = GetContactServices();
    if (list && services.CanPrintList())
        services.PrintList(*list, MakeGroupCaption(GetGroupFilter()));
}

void CListenDlg::OnExportCsv()
{
    CNewListCtrl3* list = GetList();
    CString name = "kontakte.csv";
    CString path;
    // Leaving the file dialog without a choice ends the command silently.
    if (!list || !BrowseForSaveFile(FileFilter(IDS_LIST_CSV_FILTER, "*.csv"), CString(), name, path))
        return;
    if (!list->ExportCsv(path)) {
        CString text;
        // Only the message gets the escaped path, as its text may be read as mark-up; the export
        // itself works with the plain path.
        FormatTranslatedString(text, IDS_LIST_EXPORT_FAILED, EscapeMarkupText(path).GetString());
        GetContactOs().ShowMessage(text, MB_OK | MB_ICONWARNING);
        return;
    }
    CString text;
    FormatTranslatedString(text, IDS_CSV_EXPORTED, EscapeMarkupText(path).GetString());
    GetContactOs().ShowMessage(text, MB_ICONINFORMATION);
}

void CListenDlg::OnExportHtml()
{
    CNewListCtrl3* list = GetList();
    CString name = "kontakte.html";
    CString path;
    if (!list || !BrowseForSaveFile(FileFilter(IDS_LIST_HTML_FILTER, "*.html"), "html", name, path))
        return;
    if (!list->ExportHtml(path)) {
        CString text;
        FormatTranslatedString(text, IDS_LIST_EXPORT_FAILED, EscapeMarkupText(path).GetString());
        GetContactOs().ShowMessage(text, MB_OK | MB_ICONWARNING);
        return;
    }
    // Success shows no message; the exported page is opened in the program registered for it.
    GetContactOs().ShellExecuteFile("open", path, CString(), CString(), SW_SHOWMAXIMIZED);
}

void CListenDlg::OnDoubleClick(NMHDR*, LRESULT* result)
{
    // Posted instead of called, so the list finishes handling the click before the details open.
    // The command arrives at OnShowDetails, which does nothing if the double-click left no row
    // selected.
    PostMessage(WM_COMMAND, ID_SHOW_DETAILS);
    if (result)
        *result = 0;
}

void CListenDlg::OnDestroy()
{
    if (CNewListCtrl3* list = GetList()) {
        // Turned back into a contact column, so the setting stays valid when other columns are
        // chosen: with {0, 2, 5}, list column 1 is saved as 2. A column outside the map gives -1
        // and saves nothing.
        const int column = ContactColumnOfListColumn(m_Columns, list->m_nSortColumn);
        if (column >= 0) {
            CStammDaten settings;
            SaveListPageSort(settings, column);
        }
    }
    // The base class comes last; during WM_DESTROY the child windows still exist, so the list
    // could be asked for its sort column above.
    CListenBasicDlg::OnDestroy();
}

void CListenDlg::OnUpdatePrintLabel(CCmdUI* ui)
{
    ui->Enable(HasSelection() && GetContactServices().CanPrintLabel());
    // The medium was read in OnInitDialog; 1 selects the envelope caption, any other value the
    // label caption.
    SetCmdUIText(ui, GetTranslatedString(m_nPrintMedium == 1 ? IDS_ENVELOPE_PRINT : IDS_LABEL_PRINT));
}

void CListenDlg::OnUpdatePrint(CCmdUI* ui)
{
    ui->Enable(GetContactServices().CanPrintList());
}
