/*
 * Declares two dialogs for a group table. The edit dialog holds one slot's name and symbol in
 * public members, which the caller fills before DoModal and takes back after OK. The groups dialog
 * lists the named slots, changes the table directly and notes in m_bChanged that something
 * changed.
 */
#pragma once
// The group edit dialog (template 136) and the groups dialog (template 148).

#include "contacts/gruppen.h"
#include "ui/dialogs/newdialog.h"

class CImagelistButton;
class CNewListCtrl2;

enum : UINT {
    IDD_GROUP_EDIT = 136,
    IDD_GROUPS = 148,
    IDC_GROUP_NAME = 1003,
    IDC_GROUP_SYMBOL = 1011,
    IDC_GROUP_CHOOSE_SYMBOL = 1014,
    IDC_GROUP_LIST = 1007,
    IDC_GROUP_NEW = 1008,
    IDC_GROUP_EDIT = 1009,
    IDC_GROUP_DELETE = 1150,
    IDS_GROUP_DELETE = 134,
    IDS_GROUP_COLUMN = 29602,
};

class CGruppeEditDlg : public CNewDialog {
public:
    explicit CGruppeEditDlg(CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    int m_nSymbol = -1;
    CString m_strName;

protected:
    void OnChooseSymbol();
    CImagelistButton* SymbolButton();

    DECLARE_MESSAGE_MAP()
};

class CGruppenDlg : public CNewDialog {
public:
    CGruppenDlg(CGruppen& groups, CWnd* parent);

    BOOL OnInitDialog() override;

    // A reference, so the table must outlive the dialog.
    CGruppen& m_Groups;
    int m_bChanged = 0;

protected:
    CNewListCtrl2* List();
    int SelectedRow();
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnListDoubleClick(NMHDR* nmhdr, LRESULT* result);

    DECLARE_MESSAGE_MAP()
};
