#pragma once
// The list page (page kind 3): the contacts of the group filter as one
// sortable report list of the columns the list options choose, with the
// contact commands, the list options, printing and the CSV and HTML
// export. CListenBasicDlg carries what it shares with the labels page: the
// deletion of the selected contacts.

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
    IDS_LIST_CSV_FILTER = 44500,     // "CSV-Datei"
    IDS_LIST_HTML_FILTER = 44501,   // "Htmldokumente"
    IDS_LIST_EXPORT_FAILED = 44502,
};

// The list's printout: the application lays it out into its print
// documents and shows the preview. Unset: printing stays disabled.
typedef BOOL (*ListPrintHook)(CNewListCtrl3& list, const CString& title);
void SetListPrintHook(ListPrintHook hook);
ListPrintHook GetListPrintHook();

class CListenBasicDlg : public CBasicDlg {
public:
    explicit CListenBasicDlg(UINT templateId, CWnd* parent = nullptr);

    void Refresh() override;
    virtual void FillList() {}
    virtual void UpdateCountText() {}

protected:
    // The page's list, once the dialog mark-up made it.
    virtual CNewListCtrl3* GetList() = 0;
    // Record ids of the selected rows, in list order.
    std::vector<DWORD> GetSelectedIds();
    bool HasSelection();

    void OnDeleteSelected();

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
    int m_nSortColumn = 0;  // list column
    std::vector<int> m_Columns;  // contact column of each list column

protected:
    CNewListCtrl3* GetList() override;
    void BuildColumns();
    // The first selected row's contact; FALSE without one or when it
    // cannot be read.
    BOOL ReadSelected(CAdress& record, int* row = nullptr);
    int AddRow(const CAdress& record);
    void SetRow(int row, const CAdress& record);
    void AddStoredContact(CAdress& record);

    void OnNewContact();
    void OnPasteContact();
    void OnEditContact();
    void OnShowDetails();
    void OnCopyContact();
    void OnCall();
    void OnAppointment();
    void OnWordProcessor();
    void OnPrintLabel();
    void OnListOptions();
    void OnPrint();
    void OnExportCsv();
    void OnExportHtml();
    void OnDoubleClick(NMHDR* header, LRESULT* result);
    void OnDestroy();
    void OnUpdateNeedsSelection(CCmdUI* ui);
    void OnUpdatePrintLabel(CCmdUI* ui);
    void OnUpdatePrint(CCmdUI* ui);
    void OnUpdateAlways(CCmdUI* ui);

    int m_nPrintMedium = 0;
    COLORREF m_crPage = 0xFFFFFF;

    DECLARE_MESSAGE_MAP()
};
