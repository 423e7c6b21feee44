#pragma once
// CSuchenDlg: the search popup under the command bar's "Suchen" button. It
// edits the program-wide search popup text (SearchPopupText), offers to end
// a running search and, under a group filter, to search all contacts. A
// click outside it closes it: while the pointer is outside, the popup holds
// the mouse capture so that the next click anywhere reaches it.

#include "ui/dialogs/newdialog.h"

enum : UINT {
    IDD_SEARCH_POPUP = 261,
    IDC_SEARCH_TEXT = 1029,
    IDC_SEARCH_END = 1219,
    IDC_SEARCH_ALL_GROUPS = 1220,
    IDS_SEARCH_IN_GROUP = 219,
    SEARCH_POPUP_TIMER = 98,
    SEARCH_POPUP_PERIOD = 150,
};

class CSuchenDlg : public CNewDialog {
public:
    explicit CSuchenDlg(CWnd* parent);

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    int m_nX = 0;
    int m_nY = 0;
    ULONG_PTR m_nOldClassStyle = 0;
    UINT_PTR m_nTimer = 0;
    int m_bCaptured = 0;
    int m_bSearchActive = 0;
    int m_bEndSearch = 0;
    int m_bAllGroups = 0;

protected:
    void HideGroupNote();
    void UpdateSearchButton();
    bool IsInside(POINT screen) const;

    void OnTextChanged();
    void OnEndSearch();
    void OnAllGroups();
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
