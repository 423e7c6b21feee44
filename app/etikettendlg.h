#pragma once
// CEtikettenDlg: the labels page (page kind 4). The contacts of the group
// filter in a list with check boxes, a small preview of the current print
// medium (sheet labels, envelope or Dymo label) and links that switch the
// medium, open its settings and print the checked contacts: sheet labels
// and envelopes after their dialog, Dymo labels at once, all into the
// application's print documents and on to the print preview page. The
// checks are remembered by record id while the program runs.

#include <vector>

#include "app/etikettenlogic.h"
#include "contacts/listendlg.h"
#include "print/druckmedium.h"
#include "print/newdcpreview.h"
#include "print/printdoc.h"
#include "ui/lists/newlistctrl6.h"

class CAdress;

enum : UINT {
    IDD_LABELS_PAGE = 181,
    IDC_LABELS_MEDIUM = 1002,
    IDC_LABELS_TITLE = 1003,
    IDC_LABELS_SETTINGS_TITLE = 1004,
    IDC_LABELS_PRINT_TITLE = 1006,
    IDC_LABELS_LIST = 1007,
    IDC_LABELS_PREVIEW = 1015,
    IDC_LABELS_PRINT = 1140,
    IDC_LABELS_SETTINGS = 1148,
    IDC_LABELS_HINT = 1223,
    IDM_LABELS_CONTEXT = 185,
    IDM_LABELS_OPTIONS = 241,
    CMD_CHECK_SELECTED = 32839,
    CMD_UNCHECK_SELECTED = 32840,
    CMD_CHECK_ALL = 32841,
    CMD_UNCHECK_ALL = 32842,
    // The medium switch's menu items (own range).
    CMD_LABELS_MEDIUM_FIRST = 45000,
};

class CEtikettenDlg : public CListenBasicDlg {
public:
    CEtikettenDlg();

    BOOL OnInitDialog() override;
    void DrawBackground(CDC* dc, RECT clip) override;

    // All rows again from the store, checked by the remembered list.
    void FillList() override;
    // Appends a row (row -1) or rewrites one; returns the row's position.
    int SetContactRow(const CAdress& contact, int row);
    void UpdateTexts();
    void RedrawMediumPreview();
    // The medium of the page: stored as "PrintMedium" and loaded.
    void SwitchMedium(int medium);

    // The record ids of the checked rows, in list order.
    std::vector<DWORD> GetCheckedIds() const;
    // Positions of the selected rows.
    std::vector<int> GetSelectedRows() const;
    DWORD GetRowId(int position) const;
    int FindRow(DWORD id) const;

    void PrintSheetLabels();
    void PrintEnvelopes();
    void PrintDymoLabels();

    CNewListCtrl6 m_List;
    CNewDCPreview m_Preview;
    CPrintDocument m_PreviewDoc;
    CDruckMedium m_Medium;
    int m_nMedium = 0;

protected:
    std::vector<DWORD> GetSelectedIds() override;
    int GetFirstSelectedRow() override;
    DWORD GetRowRecordId(int row) override;
    void ShowContactRow(int row, const CAdress& record) override;
    void AddContactRow(const CAdress& record) override;
    // The rows left keep their checks through the refill.
    void RemoveContactRows(const std::vector<DWORD>& deleted, bool refill) override;

    void OnPrint();
    void OnSettings();
    void OnMediumLink();
    void OnPrintLabel();
    void OnCheckSelected();
    void OnUncheckSelected();
    void OnCheckAll();
    void OnUncheckAll();
    void OnEditContact();
    void OnListDblClk(NMHDR* header, LRESULT* result);
    void OnListKeyDown(NMHDR* header, LRESULT* result);
    LRESULT OnListContextMenu(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    void OnUpdateSettings(CCmdUI* ui);
    void OnUpdatePrintLabel(CCmdUI* ui);

    // The rows: all from the store under the group filter, checked by the
    // set (all when all is set).
    void FillRows(const CLabelIdSet& checked, bool all);
    std::vector<CLabelRowCheck> GetRowChecks() const;
    void SetChecks(const std::vector<int>& rows, int state);
    void SetAllChecks(int state);
    void RedrawList();
    void ApplySortColumn();

    DECLARE_MESSAGE_MAP()
};
