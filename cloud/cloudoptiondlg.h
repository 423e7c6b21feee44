#pragma once
// CUniCloudOptionDlg: the online store's settings page (page kind 7). While
// connected it shows the account's status panel, the storage charts of the
// database and the files, and the option list (connect or disconnect,
// clear the cache, transfer data, delete all online data); while not it
// shows the service's description and "Jetzt verbinden...". Every change
// of the active storage made here ends in a restart of the program.
//
// CUniCloudDatenDlg: the transfer choice of the page (online to local or
// local to online).

#include "ui/controls/new3dctrl.h"
#include "ui/dialogs/newdialog.h"
#include "ui/lists/optionctrl.h"
#include "ui/lists/reportctrl.h"
#include "ui/pages/mainchilddlg.h"

enum : UINT {
    IDD_CLOUD_OPTIONS = 24683,
    IDD_CLOUD_DATEN = 24686,
    IDC_CLOUD_HEAD_STATUS = 49170,
    IDC_CLOUD_HEAD_SETTINGS = 49171,
    IDC_CLOUD_OPTIONS = 49182,
    IDC_CLOUD_STATUS = 49361,
    IDC_CLOUD_CHART_DB = 49364,
    IDC_CLOUD_CHART_FILES = 49365,
    IDC_CLOUD_TEXT_DB = 49366,
    IDC_CLOUD_TEXT_FILES = 49367,
    IDC_CLOUD_DESCRIPTION = 49368,
    IDC_CLOUD_CONNECT_TEXT = 49369,
    IDC_CLOUD_CONNECT_NOW = 49370,
    IDC_CLOUD_CONNECT_FRAME = 46001,
    IDC_CLOUD_TO_LOCAL = 20481,
    IDC_CLOUD_TO_CLOUD = 20482,
    ID_CLOUD_CONNECT = 53335,
    ID_CLOUD_CLEAR_CACHE = 53337,
    ID_CLOUD_DELETE_ALL = 53339,
    ID_CLOUD_TRANSFER = 53341,
};

class CUniCloudOptionDlg : public CMainChildDlg {
public:
    explicit CUniCloudOptionDlg(CWnd* parent = nullptr);

    CNewReportCtrl m_Status;
    CNew3DCtrl m_DbChart;
    CNew3DCtrl m_FileChart;
    int m_bConnected = 0;
    COptionCtrl m_Options;

    BOOL OnInitDialog() override;
    void DrawBackground(CDC* dc, RECT clip) override;
    // The list of the settings commands (the mark-up's own, or m_Options).
    COptionCtrl* OptionList();
    void FillOptionList();
    void FillStatus();
    void UpdateLayout();

    void OnConnect();
    void OnClearCache();
    void OnDeleteAll();
    void OnTransfer();
    void OnConnectNow();
    void OnDescriptionLink();
    void OnStatusLink();

    DECLARE_MESSAGE_MAP()

protected:
    void Restart();
};

class CUniCloudDatenDlg : public CNewDialog {
public:
    explicit CUniCloudDatenDlg(CWnd* parent);

    void OnCloudToLocal();
    void OnLocalToCloud();

    DECLARE_MESSAGE_MAP()
};
