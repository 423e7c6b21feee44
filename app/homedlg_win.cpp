/*
 * The page turns menu commands and canvas notifications into changes to the stored contact and
 * home-item records, and then changes the tile array to match. Storage comes first, so a cancelled
 * editor or a failed write leaves the tiles as they were. Commands that act on a tile look it up
 * through Selected(), because the selection is an index into an array whose entries are removed
 * and added again. LoadTiles rebuilds the whole array from storage, and the other paths replace
 * single tiles.
 */
#include "app/homedlg.h"

#include "app/appglobals.h"
#include "app/hometiles.h"
#include "app/mainframe.h"
#include "app/optionhomedlg.h"
#include "app/tabuloapp.h"
#include "base/folders.h"
#include "base/timestamp.h"
#include "contacts/adress.h"
#include "contacts/contactselection.h"
#include "contacts/gruppen.h"
#include "contacts/homedata.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "store/stammdaten.h"
#include "ui/cmdbar/metrobar_logic.h"

namespace {

// The command is posted, not sent, so the handler that asked for it finishes before the main
// window acts on it.
void PostToMainWindow(UINT command)
{
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, command);
}

}  // namespace

BEGIN_MESSAGE_MAP(CHomeDlg, CMainChildDlg)
    ON_COMMAND(ID_SHOW_DETAILS, OnShowDetails)
    ON_COMMAND(ID_EDIT_CONTACT, OnEdit)
    ON_COMMAND(ID_HOME_REMOVE, OnRemove)
    ON_COMMAND(ID_COPY_CONTACT, OnCopy)
    ON_COMMAND(ID_PASTE_CONTACT, OnPaste)
    ON_COMMAND(ID_NEW_CONTACT, OnNewContact)
    ON_COMMAND(ID_HOME_SHOW_GROUP, OnShowGroup)
    ON_COMMAND(ID_CUSTOMIZE_HOME, OnCustomize)
    ON_UPDATE_COMMAND_UI(ID_SHOW_DETAILS, OnUpdateTileCommand)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CONTACT, OnUpdateTileCommand)
    ON_UPDATE_COMMAND_UI(ID_HOME_REMOVE, OnUpdateTileCommand)
    ON_UPDATE_COMMAND_UI(ID_COPY_CONTACT, OnUpdateCopy)
    ON_UPDATE_COMMAND_UI(ID_PASTE_CONTACT, OnUpdatePaste)
    // LRESULT OnCanvasNotify(WPARAM, LPARAM)
    ON_MESSAGE(WM_HOME_NOTIFY, OnCanvasNotify)
    // void OnTimer(UINT_PTR)
    ON_WM_TIMER()
    // void OnDestroy()
    ON_WM_DESTROY()
    // void OnSize(UINT, int, int)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CHomeDlg::CHomeDlg()
    : CMainChildDlg(IDD_HOME_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    AddCommand(ID_BACK, 0, 1);
    AddCommand(0, 0, 0);
    AddCommand(ID_VIEW_KONTAKTE, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_VIEW_LISTE, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_VIEW_ETIKETTEN, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_NEW_CONTACT, 0, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_PASTE_CONTACT, METRO_NO_IMAGE, 0);
    AddCommand(0, 0, 0);
    AddCommand(ID_SEARCH, 0, 0);
    AddCommand(0, METRO_KIND_RIGHT, 0);
    AddOptionsAndAboutCommands();
}

// The order matters: FitCanvas needs the subclassed canvas, and LoadTiles measures the canvas to
// see which cells are usable, so it must run after the canvas has its size.
BOOL CHomeDlg::OnInitDialog()
{
    CMainChildDlg::OnInitDialog();
    SetToolbarDropDown(ID_HOME_EDIT_MENU, IDM_HOME_EDIT);
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_HOME_OPTIONS);
    if (m_Canvas.SubclassDlgItem(IDC_HOME_CANVAS, this))
        m_Canvas.m_nMenuId = IDM_HOME_TILE;
    // The canvas follows the page itself, not the proportional layout.
    m_nLayoutCount = 0;
    FitCanvas();
    ApplyBackground();
    LoadTiles();
    // The clock shows minutes, so a 30-second period leaves it at most about half a minute late:
    // ticks at 12:00:50 and 12:01:20 show 12:01 twenty seconds after it began.
    m_nTimer = SetTimer(HOME_CLOCK_TIMER, 30000);
    return TRUE;
}

// A size message can arrive before OnInitDialog has subclassed the canvas, hence the check for a
// window. The client rectangle starts at 0,0, so its right and bottom serve as width and height.
void CHomeDlg::FitCanvas()
{
    if (!m_Canvas.m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    m_Canvas.SetWindowPos(nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CHomeDlg::OnSize(UINT type, int cx, int cy)
{
    CMainChildDlg::OnSize(type, cx, cy);
    FitCanvas();
}

// The file stays empty unless the kind is the own picture and the stored name is a plain file
// name; only then is it joined to the picture folder. With a name that is not plain, the canvas
// gets bitmap id 0, no file and the default white.
void CHomeDlg::ApplyBackground()
{
    CStammDaten settings;
    const int kind = settings.GetHomeBgTyp();
    const CHomeBackground bg = GetHomeBackground(kind);
    CString file;
    if (bg.pictureFile) {
        const CString name = settings.GetHomeBgFile();
        if (IsPlainFileName(name))
            file = GetPicturePath(name);
    }
    m_Canvas.SetBackground(bg.bitmapId, file, bg.color);
    m_Canvas.Redraw();
}

// A failed group load does not stop the rebuild; it is passed on to LoadHomeTiles as a flag.
// Without a canvas window the client rectangle stays empty, so no cell counts as usable for new
// tiles.
void CHomeDlg::LoadTiles()
{
    CKundengruppen& groups = CKundengruppen::GetInstance();
    const bool loaded = groups.Load() != FALSE;
    int columns = 0, rows = 0;
    m_Canvas.GetGridSize(columns, rows);
    RECT client = {0, 0, 0, 0};
    if (m_Canvas.m_hWnd)
        m_Canvas.GetClientRect(&client);
    const CHomeGrid grid = m_Canvas.GetGrid();
    int usableColumns = 0, usableRows = 0;
    HomeUsableCells(grid, client, usableColumns, usableRows);
    // The selection is an index into the array about to be refilled, so it is dropped before the
    // reload and not restored.
    m_Canvas.m_nSelection = -1;
    m_Canvas.ClearPhotoCache();
    LoadHomeTiles(m_Canvas.m_Tiles, groups, loaded, grid, usableColumns, usableRows);
    m_Canvas.Redraw();
}

int CHomeDlg::AddItemTile(const CHomeData& row)
{
    return m_Canvas.m_Tiles.Add(MakeItemTile(row, CKundengruppen::GetInstance()));
}

int CHomeDlg::AddContactTile(const CAdress& contact)
{
    return m_Canvas.m_Tiles.Add(MakeContactTile(contact));
}

// The stored selection is checked against the present array, so callers get either an index they
// may use at once or -1.
int CHomeDlg::Selected()
{
    const int index = m_Canvas.m_nSelection;
    return m_Canvas.m_Tiles.IsValidIndex(index) ? index : -1;
}

bool CHomeDlg::SelectedIsContact()
{
    const int index = Selected();
    return index >= 0 && m_Canvas.m_Tiles[index].isContact;
}

// The contact was stored by the editor; its tile is made again from it.
void CHomeDlg::ReplaceContactTile(int index, const CAdress& contact)
{
    // Removing the tile shifts the ones behind it, so the old index is dead from here on and the
    // new tile goes through Add. A contact whose home mark was cleared in the editor simply loses
    // its tile, and nothing stays selected.
    m_Canvas.m_Tiles.RemoveAt(index);
    m_Canvas.m_nSelection = -1;
    if (contact.home) {
        const int added = AddContactTile(contact);
        if (added >= 0 && m_Canvas.PlaceNewTiles())
            StoreNewTilePlaces(m_Canvas.m_Tiles);
        m_Canvas.m_nSelection = added;
    }
    m_Canvas.Redraw();
}

// A group tile has no card, so the command is passed on as the show-group command. For a contact
// the record is read afresh by its id, since the tile carries only what is needed for drawing.
void CHomeDlg::OnShowDetails()
{
    const int index = Selected();
    if (index < 0)
        return;
    if (!SelectedIsContact()) {
        PostMessage(WM_COMMAND, ID_HOME_SHOW_GROUP);
        return;
    }
    CAdress contact;
    if (!contact.Read(m_Canvas.m_Tiles[index].recordId))
        return;
    // The card dialog, and the editor from it; the editor stores.
    if (contact.ShowDetails(this))
        ReplaceContactTile(index, contact);
}

void CHomeDlg::OnEdit()
{
    const int index = Selected();
    if (index < 0)
        return;
    // The tile is copied so that its record id does not depend on the array while an editor is
    // open.
    const CTileItem tile = m_Canvas.m_Tiles[index];
    if (tile.isContact) {
        CAdress contact;
        if (contact.Read(tile.recordId) && contact.Edit(this, 0))
            ReplaceContactTile(index, contact);
        return;
    }
    CHomeData row;
    // The all-contacts tile has a negative group and therefore no group entry to edit, so the
    // command ends here for it.
    if (!row.Read(tile.recordId) || row.gruppe < 0 || row.gruppe >= GROUP_COUNT)
        return;
    CKundengruppen& groups = CKundengruppen::GetInstance();
    if (!groups.Load() || !groups.EditEntry((UINT)row.gruppe, this) || !groups.Save())
        return;
    // The edit changed the group and not the home-item row, so the tile is made again from the row
    // as read, without a call to PlaceNewTiles.
    m_Canvas.m_Tiles.RemoveAt(index);
    m_Canvas.m_nSelection = AddItemTile(row);
    m_Canvas.Redraw();
}

// Removing a contact tile keeps the contact and only clears its home mark, whereas a group tile's
// row is deleted. The tile leaves the canvas only after the record was written.
void CHomeDlg::OnRemove()
{
    const int index = Selected();
    if (index < 0)
        return;
    const CTileItem tile = m_Canvas.m_Tiles[index];
    if (tile.isContact) {
        CAdress contact;
        if (!contact.Read(tile.recordId))
            return;
        contact.home = 0;
        // One negative coordinate is enough to count as unplaced, so a contact marked for home
        // again later is given a free cell.
        contact.posx = -1;
        contact.posy = 0;
        if (!contact.Update())
            return;
    } else {
        CHomeData row;
        if (!row.Read(tile.recordId) || !row.Delete())
            return;
    }
    m_Canvas.m_Tiles.RemoveAt(index);
    m_Canvas.m_nSelection = -1;
    m_Canvas.Redraw();
}

void CHomeDlg::OnCopy()
{
    // This check also proves that Selected() is not -1, which the array access below relies on.
    if (!SelectedIsContact())
        return;
    CAdress contact;
    if (contact.Read(m_Canvas.m_Tiles[Selected()].recordId))
        contact.CopyToClipboard();
}

void CHomeDlg::OnPaste()
{
    CAdress contact;
    if (!contact.PasteFromClipboard())
        return;
    // The mark is set after pasting, so it overrides whatever the clipboard data said; the user
    // can still clear it in the editor.
    contact.home = 1;
    AddNewContact(contact);
}

void CHomeDlg::OnNewContact()
{
    CAdress contact;
    contact.home = 1;
    AddNewContact(contact);
}

// The editor stores the new contact; a tile is added only for a contact
// that was stored.
void CHomeDlg::AddNewContact(CAdress& contact)
{
    if (!contact.Edit(this, 0) || contact.GetRecordId() == 0)
        return;
    // If the user cleared the home mark, the new contact has no tile here, so the contacts page is
    // shown instead. The pending selection and the all-groups filter are set before the command is
    // posted, so they are in place when that page opens.
    if (!contact.home) {
        SetPendingContactSelection(contact.GetRecordId());
        SetGroupFilter(GROUP_FILTER_ALL);
        PostToMainWindow(ID_VIEW_KONTAKTE);
        return;
    }
    const int index = AddContactTile(contact);
    if (index < 0)
        return;
    if (m_Canvas.PlaceNewTiles())
        StoreNewTilePlaces(m_Canvas.m_Tiles);
    m_Canvas.m_nSelection = index;
    m_Canvas.Redraw();
}

void CHomeDlg::OnShowGroup()
{
    const int index = Selected();
    if (index < 0)
        return;
    // For a contact the field holds a salutation, not a group, so contact tiles lead to all
    // contacts. A group outside -1..99 leaves the current filter alone, but the page still
    // changes.
    const int group = m_Canvas.m_Tiles[index].isContact ? GROUP_FILTER_ALL : m_Canvas.m_Tiles[index].groupOrSalutation;
    if (group >= -1 && group <= 99)
        SetGroupFilter(group);
    PostToMainWindow(ID_VIEW_KONTAKTE);
}

void CHomeDlg::OnCustomize()
{
    BOOL tilesChanged = FALSE, homeChanged = FALSE;
    if (!RunHomeOptions(this, tilesChanged, homeChanged))
        return;
    // RunHomeOptions has already updated this switch, so it holds the new choice here.
    if (g_nHomeDisabled) {
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd())) {
            frame->ShowPage(VIEW_KONTAKTE, FALSE);
            // The switch away from home recorded it; it goes as well.
            frame->RemoveHomeFromHistory();
        }
        return;
    }
    // Neither result tells whether the background changed, so it is applied after every OK. The
    // tiles are reloaded only when needed, since that drops the selection.
    ApplyBackground();
    if (tilesChanged)
        LoadTiles();
}

void CHomeDlg::OnUpdateTileCommand(CCmdUI* ui)
{
    ui->Enable(Selected() >= 0);
}

void CHomeDlg::OnUpdateCopy(CCmdUI* ui)
{
    ui->Enable(SelectedIsContact());
}

void CHomeDlg::OnUpdatePaste(CCmdUI* ui)
{
    // This tests only for text; whether the text is a contact is found out by PasteFromClipboard
    // when the command runs.
    ui->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

// Indexes from the canvas are checked before use. A moved tile is stored at once, while the other
// kinds are posted as commands so that this notification returns before a dialog opens.
LRESULT CHomeDlg::OnCanvasNotify(WPARAM kind, LPARAM index)
{
    switch (kind) {
    case HOME_NOTIFY_MOVED:
        if (m_Canvas.m_Tiles.IsValidIndex((int)index))
            StoreTilePlace(m_Canvas.m_Tiles[(int)index]);
        break;
    case HOME_NOTIFY_OPTIONS:
        PostMessage(WM_COMMAND, ID_CUSTOMIZE_HOME);
        break;
    case HOME_NOTIFY_DOUBLE_CLICK:
        // The index only decides which command is posted; the command itself acts on Selected(),
        // so the canvas must have that tile selected by then.
        if (m_Canvas.m_Tiles.IsValidIndex((int)index))
            PostMessage(WM_COMMAND, m_Canvas.m_Tiles[(int)index].isContact ? (UINT)ID_SHOW_DETAILS : (UINT)ID_HOME_SHOW_GROUP);
        break;
    default:
        break;
    }
    return 0;
}

void CHomeDlg::OnTimer(UINT_PTR id)
{
    if (id != HOME_CLOCK_TIMER)
        return;
    CTimeOfDay now;
    now.SetNow();
    // The shown hour starts at -1, so the first tick repaints; later ticks within the same minute
    // do nothing.
    if (now.m_nHour == m_nShownHour && now.m_nMinute == m_nShownMinute)
        return;
    if (now.m_nHour >= 0 && now.m_nHour <= 23 && now.m_nMinute >= 0 && now.m_nMinute <= 59) {
        m_nShownHour = now.m_nHour;
        m_nShownMinute = now.m_nMinute;
    }
    Invalidate(FALSE);
    m_Canvas.Redraw();
}

void CHomeDlg::OnDestroy()
{
    // SetTimer returns 0 on failure, in which case there is no timer to stop.
    if (m_nTimer)
        KillTimer(m_nTimer);
    m_nTimer = 0;
    Default();
}

BOOL RunHomeOptions(CWnd* parent, BOOL& tilesChanged, BOOL& homeChanged)
{
    tilesChanged = homeChanged = FALSE;
    COptionHomeDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (dialog.m_bToolbarChanged)
        ReapplyColorScheme();
    // The comparison must come before the assignment below. Both sides are reduced to on or off,
    // so a change from 1 to 2 would not count.
    homeChanged = (dialog.m_Values.homeDisabled != 0) != (g_nHomeDisabled != 0);
    g_nHomeDisabled = dialog.m_Values.homeDisabled;
    if (g_nHomeDisabled) {
        if (CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->RemoveHomeFromHistory();
    }
    tilesChanged = dialog.m_bTilesChanged;
    return TRUE;
}
