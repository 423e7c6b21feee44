#pragma once
// CBasicDlg: the base of the pages that show contacts of the current group
// filter (contacts, list, labels). It carries the group button of the
// command bar: its caption (the filtered group's name or "Alle Kontakte")
// and its drop-down, the group picker; a pick changes the program-wide
// group filter and asks the page to fill itself again (Refresh).

#include "ui/pages/mainchilddlg.h"

enum : UINT {
    CMD_GROUP_BUTTON = 32885,
    CMD_EDIT_MENU = 32891,
    IDM_EDIT_CONTACT_MENU = 242,
};

class CBasicDlg : public CMainChildDlg {
public:
    explicit CBasicDlg(UINT templateId, CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnToolbarDropDown(int x, int y, CWnd* target, CMetroBarItem* item) override;
    // The page's contents after the group filter changed.
    virtual void Refresh() {}

    void OnUpdateGroupButton(CCmdUI* ui);

    // Empty: built again from the filter at the next update.
    CString m_strGroupCaption;

protected:
    // The toolbar's first part the contact pages share: the page switches,
    // New, Paste and the Edit drop-down, each followed by a separator.
    void AddContactCommands();
    // The right part: the group drop-down, a separator, the output command
    // (with its label), options and about.
    void AddGroupAndOutputCommands(UINT output);

    DECLARE_MESSAGE_MAP()
};
