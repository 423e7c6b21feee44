#pragma once
// The list page (page kind 3): the contacts of the group filter as one
// sortable report list of the columns the list options choose, with the
// contact commands, the list options, printing and the CSV and HTML
// export. CListenBasicDlg carries what it shares with the labels page: the
// contact commands on the selected row and the deletion of the selected
// contacts, over rows each page keeps in its own list.

#include <vector>

#include "contacts/basicdlg.h"
#include "contacts/listenpage.h"
#include "store/stammdaten.h"

class CAdress;
class CNewListCtrl3;

enum : UINT {
    IDD_LIST_PAGE = 169,
    IDC_CONTACT_LIST = 1007,
    IDC_LIST_COUNT = 1266,
    IDM_OUTPUT_LIST = 176,
    IDM_LIST_CONTEXT = 187,
    IDM_OPTIONS_LIST = 241,
    IDS_LIST_CSV_FILTER = 44500,   // "CSV-Datei"
    IDS_LIST_HTML_FILTER = 44501,  // "Htmldokumente"
    IDS_LIST_EXPORT_FAILED = 44502,
};

class CListenBasicDlg : public CBasicDlg {
public:
    explicit CListenBasicDlg(UINT templateId, CWnd* parent = nullptr);

    void Refresh() override;
    virtual void FillList() {}
    virtual void UpdateCountText() {}

protected:
    // The page's rows, whichever list shows them. A row is the page's own
    // index of it (an item of the list page, a shown position of the
    // labels page).
    // Record ids of the selected rows, in list order.
    virtual std::vector<DWORD> GetSelectedIds() = 0;
    // The first selected row, -1 for none.
    virtual int GetFirstSelectedRow() = 0;
    virtual DWORD GetRowRecordId(int row) = 0;
    // Rewrites a row with the contact.
    virtual void ShowContactRow(int row, const CAdress& record) = 0;
    // A contact just stored (new or pasted): its row added, selected and
    // shown.
    virtual void AddContactRow(const CAdress& record) = 0;
    // After a deletion the rows of the deleted ids go; with refill the
    // list is filled again instead.
    virtual void RemoveContactRows(const std::vector<DWORD>& deleted, bool refill) = 0;

    bool HasSelection();
    // The first selected row's contact; FALSE without one, for record id 0
    // or when it cannot be read.
    BOOL ReadSelected(CAdress& record, int* row = nullptr);
    // The contact editor on the first selected row; on OK the row shows
    // the stored contact.
    void EditSelected();

    void OnDeleteSelected();
    void OnNewContact();
    void OnPasteContact();
    void OnShowDetails();
    void OnCopyContact();
    void OnCall();
    void OnAppointment();
    void OnWordProcessor();
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);

    DECLARE_MESSAGE_MAP()
};

class CListenDlg : public CListenBasicDlg {
public:
    CListenDlg();

    BOOL OnInitDialog() override;
    void DrawBackground(CDC* dc, RECT clip) override;
    void FillList() override;
    void UpdateCountText() override;

    CListOptions m_Options;
    int m_nSortColumn = 0;       // list column
    std::vector<int> m_Columns;  // contact column of each list column

protected:
    // The page's list, once the dialog mark-up made it.
    CNewListCtrl3* GetList();
    std::vector<DWORD> GetSelectedIds() override;
    int GetFirstSelectedRow() override;
    DWORD GetRowRecordId(int row) override;
    void ShowContactRow(int row, const CAdress& record) override;
    void AddContactRow(const CAdress& record) override;
    void RemoveContactRows(const std::vector<DWORD>& deleted, bool refill) override;
    void BuildColumns();

    void OnEditContact();
    void OnPrintLabel();
    void OnListOptions();
    void OnPrint();
    void OnExportCsv();
    void OnExportHtml();
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnDestroy();
    void OnUpdatePrintLabel(CCmdUI* ui);
    void OnUpdatePrint(CCmdUI* ui);

    int m_nPrintMedium = 0;
    COLORREF m_crPage = 0xFFFFFF;

    DECLARE_MESSAGE_MAP()
};
