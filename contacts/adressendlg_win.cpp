/*
 * Shows the contacts of the current group and search text as gallery cards and carries out the
 * page's commands on the selected one. The constructor sets defaults and registers commands;
 * OnInitDialog then loads the stored settings, attaches both controls and fills the gallery, or
 * leaves the cards pending while the hidden frame is still starting up. Pending cards are taken
 * once, either by the frame's first-paint pair or by a posted command, whichever comes first.
 * Commands on a contact go through a short-lived CContactCards built on the gallery, m_Fields and
 * m_Labels, so those three must match what the cards were filled with.
 */
#include "contacts/adressendlg.h"

#include <algorithm>

#include "base/dpi.h"
#include "base/language.h"
#include "contacts/adress.h"
#include "contacts/cardprint.h"
#include "contacts/contactcards.h"
#include "contacts/contactselection.h"
#include "contacts/contactservices.h"
#include "contacts/gruppen.h"
#include "contacts/pagestate.h"
#include "contacts/photofolder.h"
#include "fw/image.h"
#include "fw/winapp.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar_logic.h"

namespace {

// The contact card, which runs the editor when the user asks for it.
BOOL RunContactDetails(CAdress& record, CWnd* parent)
{
    return record.ShowDetails(parent);
}

BOOL RunContactCall(CAdress& record)
{
    return record.Call(CString(), nullptr);
}

// COLORREF stores its bytes as blue, green, red; these greys have three equal bytes, so the order
// does not matter here.
const COLORREF kGalleryText = 0x282828;
const COLORREF kTabsFrame = 0xC8C8C8;
const COLORREF kTabsText = 0x5A5A5A;

}  // namespace

// CMD_SELECT_PENDING and CMD_TAKE_PENDING_CARDS are commands the page posts to itself in
// OnInitDialog, so they need their entries here like the menu commands.
BEGIN_MESSAGE_MAP(CAdressenDlg, CBasicDlg)
    ON_COMMAND(ID_NEW_CONTACT, OnNewContact)
    ON_COMMAND(ID_EDIT_CONTACT, OnEditContact)
    ON_COMMAND(ID_DELETE_CONTACT, OnDeleteContact)
    ON_COMMAND(ID_PASTE_CONTACT, OnPasteContact)
    ON_COMMAND(ID_COPY_CONTACT, OnCopyContact)
    ON_COMMAND(ID_SHOW_DETAILS, OnShowDetails)
    ON_COMMAND(ID_PRINT_NORMAL, OnPrint)
    ON_COMMAND(ID_PRINT_REGISTER, OnPrintIndex)
    ON_COMMAND(ID_CUSTOMIZE_VIEW, OnCustomizeView)
    ON_COMMAND(ID_CALL_CONTACT, OnCall)
    ON_COMMAND(ID_ADD_APPOINTMENT, OnAppointment)
    ON_COMMAND(ID_WORD_PROCESSOR, OnWordProcessor)
    ON_COMMAND(ID_PRINT_LABEL, OnPrintLabel)
    ON_COMMAND(CMD_FONT_NORMAL, OnFontNormal)
    ON_COMMAND(CMD_FONT_BIGGER, OnFontBigger)
    ON_COMMAND(CMD_SELECT_PENDING, OnSelectPending)
    ON_COMMAND(CMD_TAKE_PENDING_CARDS, TakePendingCards)
    ON_BN_DOUBLECLICKED(IDC_CARD_GALLERY, OnCardDoubleClick)
    ON_BN_CLICKED(IDC_INDEX_TABS, OnIndexTab)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_DELETE_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_COPY_CONTACT, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_SHOW_DETAILS, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_CALL_CONTACT, OnUpdateNeedsCall)
    ON_UPDATE_COMMAND_UI(ID_WORD_PROCESSOR, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(CMD_EDIT_MENU, OnUpdateNeedsSelection)
    ON_UPDATE_COMMAND_UI(ID_PASTE_CONTACT, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(ID_PRINT_LABEL, OnUpdatePrintLabel)
    ON_UPDATE_COMMAND_UI(ID_PRINT_NORMAL, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(ID_PRINT_REGISTER, OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(CMD_FONT_NORMAL, OnUpdateFontNormal)
    ON_UPDATE_COMMAND_UI(CMD_FONT_BIGGER, OnUpdateFontBigger)
    ON_UPDATE_COMMAND_UI(ID_OUTPUT_MENU, OnUpdateAlways)
END_MESSAGE_MAP()

CAdressenDlg::CAdressenDlg() : CBasicDlg(IDD_CONTACTS_PAGE)
{
    m_nMenuId = PAGE_NO_MENU;
    m_Fields = CCtrlFields();
    // Stands in until OnInitDialog reads the stored card fields into the same object.
    m_Fields.m_nColumns = GetDefaultCardColumns();
    AddContactCommands();
    AddCommand(ID_SEARCH, 0, 0);
    AddGroupAndOutputCommands(ID_OUTPUT_MENU);
    CStammDaten settings;
    // Reduced to 0 or 1 because SetBiggerFont compares this value with its argument as plain
    // integers.
    m_bBiggerFont = settings.GetSchriftGroesser() ? 1 : 0;
}

BOOL CAdressenDlg::OnInitDialog()
{
    CBasicDlg::OnInitDialog();
    SetToolbarDropDown(ID_OUTPUT_MENU, IDM_OUTPUT_CONTACTS);
    m_Labels = CCardLabels::Load();
    SetToolbarDropDown(ID_OPTIONS_MENU, IDM_OPTIONS_CONTACTS);
    CStammDaten settings;
    // Read before the gallery is attached, since its photo and column settings are copied from
    // m_Fields below.
    settings.GetCtrlFields(m_Fields);
    m_nPrintMedium = settings.GetPrintMedium();

    if (m_Gallery.SubclassDlgItem(IDC_CARD_GALLERY, this)) {
        // The frame makes room for the bar here; later the bar's range
        // shows and hides it.
        m_Gallery.ModifyStyle(0, WS_HSCROLL, SWP_FRAMECHANGED);
        m_Gallery.m_bShowPhotos = m_Fields.m_bPhoto;
        m_Gallery.m_bSymbolMinimum = 1;
        // A stored column count of 0 still gives one column. OnCustomizeView applies the same
        // lower limit, so its comparison with this value holds.
        m_Gallery.m_nVisibleColumns = std::max(1, m_Fields.m_nColumns);
        m_Gallery.m_nContextMenu = IDM_CARD_CONTEXT;
        m_Gallery.LoadSymbolImages();
        m_Gallery.m_bFlat = 1;
        m_Gallery.m_Commands = {ID_DELETE_CONTACT, ID_EDIT_CONTACT, ID_NEW_CONTACT, ID_COPY_CONTACT,
                                ID_PASTE_CONTACT};
        m_Gallery.m_crText = kGalleryText;
        const double factor = GetGalleryDpiFactor(GetScreenLogPixelsY());
        m_Gallery.SetCardFont(GalleryFontSizeForFactor(factor), m_bBiggerFont);
    }
    if (m_Register.SubclassDlgItem(IDC_INDEX_TABS, this)) {
        m_Register.m_crBack = m_crPage;
        m_Register.m_crFrame = kTabsFrame;
        m_Register.m_crText = kTabsText;
        m_Register.m_bFlat = 1;
    }
    // Taken over and then emptied, so that the next page does not inherit the search. This has to
    // come before ShowCards, because FillCards filters by m_strSearch.
    m_strSearch = PendingSearchText();
    PendingSearchText().Empty();
    // Waiting pays off only while a prefill exists and the top-level window is still hidden; in a
    // visible frame the cards are filled at once.
    if (HasGalleryPrefill() && !::IsWindowVisible(::GetAncestor(m_hWnd, GA_ROOT))) {
        // The start-up's prefill reads on while the frame shows; the frame
        // hands the cards over before its first paint (PrepareFirstPaint),
        // the posted command before a paint from the message loop.
        m_bCardsPending = TRUE;
        // If PrepareFirstPaint or FinishFirstPaint takes the cards first, the flag is already
        // cleared and this command does nothing.
        PostMessage(WM_COMMAND, CMD_TAKE_PENDING_CARDS);
    } else {
        ShowCards();
    }
    // A contact another page made (the home page's new contact) is selected.
    if (const DWORD made = TakePendingContactSelection())
        PendingContactId() = made;
    // Posted after CMD_TAKE_PENDING_CARDS to the same window, so pending cards are in the gallery
    // before the search for the contact's card begins.
    if (PendingContactId() != 0)
        PostMessage(WM_COMMAND, CMD_SELECT_PENDING);
    return TRUE;
}

void CAdressenDlg::ShowCards()
{
    FillCards();
    // The scroll bar is there from the first paint: showing it later would
    // reflow the columns under a chosen scroll position.
    m_Gallery.UpdateScrollBar();
}

void CAdressenDlg::PrepareFirstPaint()
{
    // With no cards waiting there is nothing to hold back, and TakePendingCards returns at once.
    // Without a gallery window there is nothing to switch off, so waiting cards are taken straight
    // away.
    if (!m_bCardsPending || !m_Gallery.m_hWnd) {
        TakePendingCards();
        return;
    }
    // Records that drawing was switched off, so that FinishFirstPaint switches it on again exactly
    // once, even when the posted command took the cards in between.
    m_bGalleryHeld = TRUE;
    m_Gallery.SendMessage(WM_SETREDRAW, FALSE);
}

void CAdressenDlg::FinishFirstPaint()
{
    if (!m_bGalleryHeld)
        return;
    m_bGalleryHeld = FALSE;
    // Showing the bar while the gallery draws nothing paints no frame yet.
    TakePendingCards();
    // Switching drawing on does not repaint what was missed. The redraw that follows includes
    // RDW_FRAME because the scroll bar lies outside the client area, and RDW_UPDATENOW paints
    // before the call returns.
    m_Gallery.SendMessage(WM_SETREDRAW, TRUE);
    ::RedrawWindow(m_Gallery.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
}

void CAdressenDlg::TakePendingCards()
{
    if (!m_bCardsPending)
        return;
    // Cleared before the filling starts, so that a second call on the way finds nothing left to
    // take.
    m_bCardsPending = FALSE;
    ShowCards();
    m_Gallery.Repaint();
}

// The common way to fill the gallery, also for Refresh and OnCustomizeView. The group filter is
// asked for on each call, while the search text is the page's own copy.
void CAdressenDlg::FillCards()
{
    // The start-up's first page takes the cards read while the frame was made
    // and shown.
    if (!TakeGalleryPrefill(m_Gallery, m_Fields, m_Labels, GetGroupFilter(), m_strSearch))
        FillGallery(m_Gallery, m_Fields, m_Labels, GetGroupFilter(), m_strSearch);
}

int CAdressenDlg::AddOrUpdateCard(const CAdress& record, int index)
{
    // The :: is needed because the member of the same name hides the free function inside the
    // class.
    return ::AddOrUpdateCard(m_Gallery, record, m_Fields, m_Labels, index);
}

void CAdressenDlg::Refresh()
{
    // A refresh ends the search: the gallery goes back to all contacts of the group filter.
    m_strSearch.Empty();
    FillCards();
    m_Gallery.ApplySettings(FALSE);
}

bool CAdressenDlg::HasSelection() const
{
    return m_Gallery.GetCard(m_Gallery.m_nSelected) != nullptr;
}

// Shared end of the new and paste commands, which differ only in how the record gets its first
// values. The scroll bar is updated before the repaint, so the cards are painted in their final
// layout.
void CAdressenDlg::AddNewContact(CAdress& record)
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    cards.AddContact(record, GetGroupFilter());
    m_Gallery.UpdateScrollBar();
    m_Gallery.Repaint();
}

void CAdressenDlg::OnNewContact()
{
    CAdress record;
    record.Reset();
    AddNewContact(record);
}

void CAdressenDlg::OnPasteContact()
{
    CAdress record;
    record.Reset();
    // Text that gives no address adds nothing; PasteFromClipboard has already told the user why.
    if (record.PasteFromClipboard())
        AddNewContact(record);
}

// ChangeSelected finds the record and runs the function passed to it. This command passes the
// editor, and OnShowDetails passes the card dialog, from which the editor can be reached.
void CAdressenDlg::OnEditContact()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    cards.ChangeSelected(RunContactEditor);
    m_Gallery.ApplySettings(FALSE);
}

void CAdressenDlg::OnShowDetails()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    cards.ChangeSelected(RunContactDetails);
    m_Gallery.ApplySettings(FALSE);
}

void CAdressenDlg::OnDeleteContact()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    if (cards.DeleteSelected())
        m_Gallery.ApplySettings(FALSE);
}

// Like the call, appointment and word processor commands, this works on a record read for the
// purpose, not on the card's texts, and does nothing when ReadSelected fails.
void CAdressenDlg::OnCopyContact()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    CAdress record;
    if (cards.ReadSelected(record))
        record.CopyToClipboard();
}

void CAdressenDlg::OnCall()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    CAdress record;
    if (cards.ReadSelected(record))
        RunContactCall(record);
}

void CAdressenDlg::OnAppointment()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    CAdress record;
    if (cards.ReadSelected(record))
        record.InsertAppointment();
}

void CAdressenDlg::OnWordProcessor()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    CAdress record;
    if (cards.ReadSelected(record))
        record.OpenInWordProcessor();
}

void CAdressenDlg::OnPrintLabel()
{
    CContactCards cards{m_Gallery, m_Fields, m_Labels, this};
    CAdress record;
    IContactServices& services = GetContactServices();
    // The service is asked first, so that no record is read when labels cannot be printed.
    if (services.CanPrintLabel() && cards.ReadSelected(record))
        services.PrintLabel(record, this, FALSE);
}

void CAdressenDlg::PrintCards(int kind)
{
    const CCardPrintService* service = GetContactServices().GetCardPrintService();
    // OnUpdatePrint disables the print commands under the same condition; the test is repeated
    // here because a command can arrive without that update.
    if (!service || !service->show)
        return;
    CStammDaten settings;
    CCardPrintSettings print;
    print.title = MakeGroupCaption(GetGroupFilter());
    settings.GetPrintMargins(print.margins);
    print.columns = settings.GetPrintColumn();
    // Photos follow what the gallery shows now, while margins and columns come from the stored
    // settings.
    print.showPhotos = m_Gallery.m_bShowPhotos;
    CCardPrintout portrait;
    CCardPrintout landscape;
    // Both orientations are laid out in advance, 0 into portrait and 1 into landscape, because
    // show receives the two printouts together.
    for (int orientation = 0; orientation < 2; ++orientation) {
        print.orientation = orientation;
        CCardPrintout& out = orientation == 0 ? portrait : landscape;
        if (kind == CARD_PRINTOUT_INDEX)
            PrintIndex(m_Gallery, print, service->measure, out);
        else
            PrintGallery(m_Gallery, print, service->measure, out);
    }
    service->show(kind, portrait, landscape, kind == CARD_PRINTOUT_INDEX ? CString() : print.title);
}

void CAdressenDlg::OnPrint()
{
    PrintCards(CARD_PRINTOUT_GALLERY);
}

void CAdressenDlg::OnPrintIndex()
{
    PrintCards(CARD_PRINTOUT_INDEX);
}

void CAdressenDlg::OnCustomizeView()
{
    CStammDaten settings;
    // Read again so that the dialog starts from the stored values. When it is cancelled, neither
    // the settings nor the gallery is touched.
    settings.GetCtrlFields(m_Fields);
    if (!m_Fields.Edit(this))
        return;
    settings.SetCtrlFields(m_Fields);
    // Must be compared before the gallery gets the new count two lines down. With one visible
    // column and a stored count of 0 the limit gives 1, so nothing counts as changed.
    const bool columnsChanged = m_Gallery.m_nVisibleColumns != std::max(1, m_Fields.m_nColumns);
    m_Gallery.m_bShowPhotos = m_Fields.m_bPhoto;
    m_Gallery.m_nVisibleColumns = std::max(1, m_Fields.m_nColumns);
    m_Gallery.m_bNeedMetrics = 1;
    // The chosen fields decide what the cards say, so they are filled again and not just laid out
    // anew.
    FillCards();
    m_Gallery.ApplySettings(columnsChanged);
}

void CAdressenDlg::SetBiggerFont(int on)
{
    if (m_bBiggerFont == on)
        return;
    m_bBiggerFont = on;
    CStammDaten settings;
    settings.SetPerComputerInt("SchriftGroesser", on);
    // The base size stays as the screen resolution set it; only the bigger flag changes.
    m_Gallery.SetCardFont(m_Gallery.m_nFontSize, on);
    if (m_Gallery.m_hWnd)
        m_Gallery.ApplySettings(TRUE);
}

void CAdressenDlg::OnFontNormal()
{
    SetBiggerFont(0);
}

void CAdressenDlg::OnFontBigger()
{
    SetBiggerFont(1);
}

void CAdressenDlg::OnSelectPending()
{
    // When the card is not in the gallery, the pending id is kept, so a later CMD_SELECT_PENDING
    // can still use it.
    const int index = m_Gallery.FindCard(PendingContactId());
    if (PendingContactId() == 0 || index < 0)
        return;
    PendingContactId() = 0;
    m_Gallery.UpdateScrollBar();  // laid out with the bar it will have
    m_Gallery.SelectCard(index);
}

void CAdressenDlg::OnCardDoubleClick()
{
    // Posted, so that the gallery's double-click notification has returned before the details
    // dialog opens.
    PostMessage(WM_COMMAND, ID_SHOW_DETAILS);
}

void CAdressenDlg::OnIndexTab()
{
    // The tab under the mouse counts as the clicked one. A negative result means no tab, 0 goes to
    // the first card, and other values are letters to look up.
    const int letter = RegisterTabLetter(m_Register.m_nHover);
    if (letter < 0)
        return;
    m_Gallery.UpdateScrollBar();  // laid out with the bar it will have
    const int index = letter == 0 ? 0 : m_Gallery.FindLetter((char)letter);
    m_Gallery.SelectCard(index);
    // Moves the keyboard from the tabs to the selected card.
    m_Gallery.SetFocus();
}

void CAdressenDlg::OnUpdateNeedsSelection(CCmdUI* ui)
{
    ui->Enable(HasSelection());
}

void CAdressenDlg::OnUpdateNeedsCall(CCmdUI* ui)
{
    ui->Enable(HasSelection());
}

void CAdressenDlg::OnUpdatePaste(CCmdUI* ui)
{
    // Only tells that text is there; whether it holds an address is decided when it is pasted.
    ui->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

void CAdressenDlg::OnUpdatePrintLabel(CCmdUI* ui)
{
    ui->Enable(HasSelection() && GetContactServices().CanPrintLabel());
    // The caption depends on the print medium read in OnInitDialog: 1 gives the envelope text,
    // other values the label text.
    SetCmdUIText(ui, GetTranslatedString(m_nPrintMedium == 1 ? IDS_ENVELOPE_PRINT : IDS_LABEL_PRINT));
}

void CAdressenDlg::OnUpdatePrint(CCmdUI* ui)
{
    const CCardPrintService* service = GetContactServices().GetCardPrintService();
    ui->Enable(service && service->show);
}

void CAdressenDlg::OnUpdateFontNormal(CCmdUI* ui)
{
    ui->Enable(TRUE);
    // Normal and bigger are checked from the same flag in opposite ways, so exactly one of them
    // carries the mark.
    ui->SetCheck(m_bBiggerFont ? 0 : 1);
}

void CAdressenDlg::OnUpdateFontBigger(CCmdUI* ui)
{
    ui->Enable(TRUE);
    ui->SetCheck(m_bBiggerFont ? 1 : 0);
}

void CAdressenDlg::OnUpdateAlways(CCmdUI* ui)
{
    // The output menu can be opened without a selected contact.
    ui->Enable(TRUE);
}
