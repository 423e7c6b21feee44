#pragma once
// COptionDlg: the settings page (page kind 1), a single tile list whose
// tiles open the program's option dialogs and tools. Each tile's link sends
// its command to the page; the page hands the commands for other pages and
// the language choice on to the main window.

#include "app/mainchilddlg.h"
#include "ui/optionctrl.h"

enum : UINT {
    IDD_OPTIONS_PAGE = 142,
    IDC_OPTIONS_TILES = 1005,
    IDB_OPTIONS_TILES = 142,
    IDM_OPTIONS_PAGE = 276,
    ID_OPTIONS_LANGUAGE = 32913,
    ID_OPTIONS_CLOUD = 32877,
    ID_OPTIONS_MANUAL = 32924,
};

class COptionDlg : public CMainChildDlg {
public:
    COptionDlg();

    BOOL OnInitDialog() override;

    COptionCtrl m_Tiles;

protected:
    void FillTiles();
    void OnLanguageTile();
    void OnCloudTile();
    void OnManualTile();

    DECLARE_MESSAGE_MAP()
};
