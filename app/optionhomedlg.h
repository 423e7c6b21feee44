#pragma once
// COptionHomeDlg: "Home anpassen" - the home page's background, the
// command bar's colour, the group tiles shown and the switch that turns
// the home page off. OK stores the rows and settings itself; the caller
// reads m_bTilesChanged, m_bToolbarChanged and m_Values.homeDisabled.

#include "app/homectrl.h"
#include "app/homeoptions.h"
#include "ui/dialogs/newdialog.h"

class CNewListCtrl2;

enum : UINT {
    IDD_HOME_OPTIONS = 246,
    IDC_HOME_PREVIEW = 1015,
    IDC_HOME_BG_KIND = 1139,
    IDC_HOME_BAR_COLOR = 1140,
    IDC_HOME_DISABLED = 1221,
    IDC_HOME_GROUPS = 1007,
    IDC_HOME_PICK_PICTURE = 1014,
    IDC_HOME_PICTURE_LABEL = 1204,
    IDC_HOME_OFF_TEXT = 1004,
    IDC_HOME_HEAD_BACKGROUND = 1002,
    IDC_HOME_HEAD_BAR = 1027,
    IDC_HOME_HEAD_GROUPS = 1026,
    IDS_HOME_BG_FIRST = 1182,
    IDS_BAR_COLOR_FIRST = 1308,
    IDS_JPG_FILES = 217,
    IDS_HOME_OFF_ASK = 220,
    IDS_HOME_PICK_PICTURE = 221,
    IDS_HOME_GROUP_COLUMN = 29603,
};

class COptionHomeDlg : public CNewDialog {
public:
    explicit COptionHomeDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    CHomeCtrl m_Preview;
    int m_nMarks[HOME_MARK_COUNT] = {};
    CHomeOptionValues m_Values;
    BOOL m_bTilesChanged = FALSE;
    BOOL m_bToolbarChanged = FALSE;

protected:
    CNewListCtrl2* Groups();
    void FillCombo(UINT id, UINT firstString, int count);
    void FillGroups();
    void UpdateControls();
    void UpdatePreview();
    void OnKindChanged();
    void OnPickPicture();
    void OnDisabledClicked();

    DECLARE_MESSAGE_MAP()
};
