#pragma once
// COptionDlg: the settings page (page kind 1), a single tile list whose
// twelve tiles open the program's option dialogs and data tools. Each
// tile's link sends its command to the page; the page hands the commands
// for other pages and the language choice on to the main window. Tiles of
// features another part of the program brings run that part's handler
// (app/optionhooks.h), or show a short notice while it is not installed.

#include "ui/pages/mainchilddlg.h"
#include "res/resource.h"
#include "ui/lists/optionctrl.h"

// The tile list with a keyboard: Up and Down (Home, End) move a focus
// frame from tile to tile, Enter or Space sends the focused tile's
// command.
class CSettingsTileList : public COptionCtrl {
public:
    int m_nFocus = 0;

    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    int GetTileCount() const;

protected:
    void MoveFocus(int to);
    void ScrollToFocus();
    UINT OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTALLKEYS; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd*) { Invalidate(FALSE); }
    void OnKillFocus(CWnd*) { Invalidate(FALSE); }

    DECLARE_MESSAGE_MAP()
};

class COptionDlg : public CMainChildDlg {
public:
    COptionDlg();

    BOOL OnInitDialog() override;

    CSettingsTileList m_Tiles;

protected:
    void FillTiles();
    // The installed handler of a command's tile, or the notice; -1 when
    // there is none.
    int RunTileHandler(UINT command);
    void OnBasicSettingsTile();
    void OnPrintOptionsTile();
    void OnGroupsTile();
    void OnCardFieldsTile();
    void OnHomeTile();
    void OnBackupOrRestoreTile();
    void OnBackup();
    void OnRestore();
    void OnImportTile();
    void OnTakeOverTile();
    void OnUpdateTile();
    void OnLanguageTile();
    void OnCloudTile();
    void OnManualTile();

    DECLARE_MESSAGE_MAP()
};
