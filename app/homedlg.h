#pragma once
// CHomeDlg: the home page (page kind 6). One tile canvas fills the page:
// the background, the clock, the options button, a tile per chosen group
// (and for all contacts) and a tile per contact marked for home. The page
// runs the contact commands on the selected tile, keeps the stored tile
// places in step with the canvas and opens the home options.

#include "app/homectrl.h"
#include "ui/pages/mainchilddlg.h"

class CAdress;

enum : UINT {
    IDD_HOME_PAGE = 231,
    IDC_HOME_CANVAS = 1197,
    IDM_HOME_EDIT = 242,
    IDM_HOME_TILE = 244,
    IDM_HOME_OPTIONS = 245,
    ID_HOME_EDIT_MENU = 32891,
    ID_HOME_REMOVE = 32899,
    ID_HOME_SHOW_GROUP = 32897,
    HOME_CLOCK_TIMER = 101,
};

class CHomeDlg : public CMainChildDlg {
public:
    CHomeDlg();

    BOOL OnInitDialog() override;

    CHomeCtrl m_Canvas;

    void ApplyBackground();
    void LoadTiles();
    int AddItemTile(const class CHomeData& row);
    int AddContactTile(const CAdress& contact);
    void AddNewContact(CAdress& contact);

protected:
    int Selected();
    bool SelectedIsContact();
    void ReplaceContactTile(int index, const CAdress& contact);
    void FitCanvas();

    void OnShowDetails();
    void OnEdit();
    void OnRemove();
    void OnCopy();
    void OnPaste();
    void OnNewContact();
    void OnShowGroup();
    void OnCustomize();
    void OnUpdateTileCommand(CCmdUI* ui);
    void OnUpdateCopy(CCmdUI* ui);
    void OnUpdatePaste(CCmdUI* ui);
    LRESULT OnCanvasNotify(WPARAM kind, LPARAM index);
    void OnTimer(UINT_PTR id);
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);

    int m_nShownHour = -1;
    int m_nShownMinute = 0;
    UINT_PTR m_nTimer = 0;

    DECLARE_MESSAGE_MAP()
};

// The home options dialog run from a page, with its results applied as the
// home and settings pages do: the colour scheme again when the bar colour
// changed, the program-wide home switch, the home entries taken out of the
// back history when it is off. changedTiles and homeOffNow tell the caller
// what else to do. FALSE when the dialog was cancelled.
BOOL RunHomeOptions(CWnd* parent, BOOL& changedTiles, BOOL& homeChanged);
