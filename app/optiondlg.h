#pragma once
// COptionDlg: the settings page (page kind 1), a single tile list whose
// tiles open the program's option dialogs and tools. Each tile's link sends
// its command to the page; the page hands the commands for other pages and
// the language choice on to the main window.

#include "ui/pages/mainchilddlg.h"
#include "res/resource.h"
#include "ui/lists/optionctrl.h"

class COptionDlg : public CMainChildDlg {
public:
    COptionDlg();

    BOOL OnInitDialog() override;

    COptionCtrl m_Tiles;

protected:
    void FillTiles();
    void OnBasicSettingsTile();
    void OnLanguageTile();
    void OnCloudTile();
    void OnManualTile();
    void OnBackupTile();
    void OnBackupNow();
    void OnRestore();
    void OnTakeOverTile();

    DECLARE_MESSAGE_MAP()
};
