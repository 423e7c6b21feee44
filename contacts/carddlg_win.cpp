/*
 * Fills and runs the contact card and the dial dialog. The card builds m_Card once in
 * OnInitDialog; the contact tab, clicks on numbers and the card's printout then draw on it, while
 * ShowTab keeps m_nTab and m_nEditorPage in step with what is visible. Handlers that lead to
 * editing close with IDOK and leave the page in m_nEditorPage; copying, the appointment and the
 * word processor close with IDCANCEL. The dial dialog pairs its combo entries by index with the
 * numbers to dial.
 */
#include "contacts/carddlg.h"

#include <algorithm>
#include <vector>

#include "base/basetexts.h"
#include "base/dpi.h"
#include "base/language.h"
#include "base/xfont.h"
#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "contacts/contactprint.h"
#include "contacts/contactservices.h"
#include "contacts/gruppen.h"
#include "contacts/photofolder.h"
#include "fw/ddx.h"
#include "store/stammdaten.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/controls/htmlctrl.h"
#include "ui/controls/tabctrls.h"
#include "ui/controls/textctrls.h"
#include "ui/core/theme.h"
#include "ui/lists/newlistctrl5.h"

namespace {

const UINT kSymbolStrip32 = 138;
const COLORREF kTabText = RGB(60, 60, 60);
const COLORREF kTabLine = RGB(120, 160, 210);
const COLORREF kSeparator = RGB(223, 223, 223);
const int kEnvelopeMedium = 1;

// FromHandlePermanent finds only a window that already has its C++ object, and the cast drops one
// of another class. The result can therefore be null and is checked before use.
CNewHtmlCtrl* HtmlOf(CWnd* dialog, int id)
{
    return dynamic_cast<CNewHtmlCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->m_hWnd, id)));
}

void ShowItem(CWnd* parent, int id, BOOL show)
{
    if (HWND control = ::GetDlgItem(parent->m_hWnd, id))
        ::ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

void EnableItem(CWnd* parent, int id, BOOL enable)
{
    if (HWND control = ::GetDlgItem(parent->m_hWnd, id))
        ::EnableWindow(control, enable);
}

RECT ClientRectOf(CWnd* parent, int id)
{
    RECT r = {};
    if (HWND control = ::GetDlgItem(parent->m_hWnd, id)) {
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

void SetHtmlText(CNewHtmlCtrl* html, const CString& text)
{
    if (!html)
        return;
    html->SetWindowText(text);
    html->m_bLaidOut = FALSE;
    html->Invalidate();
}

// The photo from the pictures folder into the box; FALSE without one.
BOOL LoadPhoto(CImageControl& box, const CAdress& contact)
{
    // Needs the box already subclassed: without m_hWnd it answers FALSE, as for a contact without
    // a photo. TRUE means that a photo name was handed on, not that an image was drawn.
    const CString name = contact.GetPhotoName();
    if (name.IsEmpty() || !box.m_hWnd)
        return FALSE;
    box.SetImageFile(GetPhotoPathForReading(name));
    return TRUE;
}

}  // namespace

// CAdressShowDlg

BEGIN_MESSAGE_MAP(CAdressShowDlg, CNewDialog)
    ON_BN_CLICKED(IDC_CARD_TABS, OnTabClicked)
    ON_BN_CLICKED(IDC_CARD_TEXT, OnTextClicked)
    ON_BN_DOUBLECLICKED(IDC_CARD_TEXT, OnTextDoubleClicked)
    ON_BN_DOUBLECLICKED(IDC_CARD_PHOTO, OnPhotoDoubleClicked)
    ON_CONTROL(STN_DBLCLK, IDC_CARD_PLACEHOLDER, OnPhotoDoubleClicked)
    ON_CONTROL(STN_DBLCLK, IDC_CARD_PLACEHOLDER_EN, OnPhotoDoubleClicked)
    ON_NOTIFY(NM_DBLCLK, IDC_CARD_GROUPS, OnGroupsDoubleClick)
    ON_BN_CLICKED(IDC_CARD_EDIT, OnEditMenu)
    ON_BN_CLICKED(IDC_CARD_PRINT, OnPrint)
    ON_COMMAND(ID_CARD_EDIT, OnEdit)
    ON_COMMAND(ID_CARD_COPY, OnCopy)
    ON_COMMAND(ID_CARD_PRINT, OnPrint)
    ON_COMMAND(ID_CARD_CALL, OnCall)
    ON_COMMAND(ID_CARD_APPOINTMENT, OnAppointment)
    ON_COMMAND(ID_CARD_WORD_PROCESSOR, OnWordProcessor)
    ON_COMMAND(ID_CARD_LABEL, OnLabel)
END_MESSAGE_MAP()

CAdressShowDlg::CAdressShowDlg(CAdress& contact, CWnd* parent)
    : CNewDialog(IDD_ADRESS_SHOW, parent), m_Contact(contact)
{
}

// Sets up the controls first, then fills them. The order at the end matters: m_Card must be built
// before its text is set, the text must be in the control before GrowForText measures it, and
// ShowTab comes last because it settles which of the filled controls are visible.
BOOL CAdressShowDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CMyTabCtrl* tabs = dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_TABS)))) {
        tabs->m_nFontSize = ReduceFontSizeForDpi(110, 100);
        tabs->m_UnselectedText = kTabText;
        tabs->m_Background = m_crPanelBack;
        tabs->m_bLayoutNeeded = TRUE;
        tabs->Invalidate();
    }
    if (CLineCtrl* line = dynamic_cast<CLineCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_LINE)))) {
        line->m_crLine = kTabLine;
        line->m_nWidth = 4;
    }
    if (m_PhotoBox.SubclassDlgItem(IDC_CARD_PHOTO, this)) {
        m_PhotoBox.m_crBackground = m_crPanelBack;
        m_PhotoBox.m_bFramed = TRUE;
        m_PhotoBox.m_nAlignment = 1;
    }
    // Without a photo the box gives way to one of two placeholders, chosen by language: index 2
    // shows the English one, any other index the other.
    if (!LoadPhoto(m_PhotoBox, m_Contact)) {
        ShowItem(this, IDC_CARD_PHOTO, FALSE);
        const BOOL english = GetLanguageIndex() == 2;
        ShowItem(this, IDC_CARD_PLACEHOLDER, !english);
        ShowItem(this, IDC_CARD_PLACEHOLDER_EN, english);
    }
    if (CNewHtmlCtrl* html = HtmlOf(this, IDC_CARD_TEXT)) {
        GetPointFontLogFont(&html->m_logFont, 100, GetUIFontName());
        html->m_clrBack = m_crPanelBack;
    }

    CStammDaten settings;
    CString captions[3];
    for (int i = 0; i < 3; ++i)
        captions[i] = settings.GetZusatzCaption(i);
    BuildCardText(m_Contact, captions, m_Card);
    SetDlgItemText(IDC_CARD_HEADING, m_Card.heading);
    SetHtmlText(HtmlOf(this, IDC_CARD_TEXT), m_Card.text);
    GrowForText();
    FillGroups();
    ShowTab(CARD_TAB_CONTACT);
    return TRUE;
}

// Enlarges the dialog when the contact text is taller than its control; it never shrinks it. With
// a control 200 high, a text of 230 and margins of 5 and 5, needed is 240 and grow 40: text and
// group list become 40 higher, the buttons move down by 40 and the window grows by 40. The memo is
// not measured and gets the same area.
void CAdressShowDlg::GrowForText()
{
    CNewHtmlCtrl* html = HtmlOf(this, IDC_CARD_TEXT);
    if (!html)
        return;
    const RECT r = ClientRectOf(this, IDC_CARD_TEXT);
    const int needed = html->GetTextHeight() + html->m_rcMargins[1] + html->m_rcMargins[3];
    const int grow = needed - (r.bottom - r.top);
    if (grow <= 0)
        return;
    for (int id : {static_cast<int>(IDC_CARD_TEXT), static_cast<int>(IDC_CARD_GROUPS)}) {
        const RECT c = ClientRectOf(this, id);
        if (HWND control = ::GetDlgItem(m_hWnd, id))
            ::SetWindowPos(control, nullptr, 0, 0, r.right - r.left, c.bottom - c.top + grow,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (int id : {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), static_cast<int>(IDC_CARD_PRINT), static_cast<int>(IDC_CARD_EDIT)}) {
        const RECT c = ClientRectOf(this, id);
        if (HWND control = ::GetDlgItem(m_hWnd, id))
            ::SetWindowPos(control, nullptr, c.left, c.top + grow, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, window.right - window.left, window.bottom - window.top + grow,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Lists the groups the contact belongs to, sorted by name without regard to case; the stable sort
// keeps groups of equal name in index order. After sorting, the row no longer tells the group, so
// each row carries its group index as item data.
void CAdressShowDlg::FillGroups()
{
    CNewListCtrl5* list =
        dynamic_cast<CNewListCtrl5*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_GROUPS)));
    if (!list)
        return;
    list->SetColumnCount(1);
    list->DefineColumn(0, "", LVCFMT_LEFT, 0);
    list->ModifyStyle(WS_BORDER, LVS_SHOWSELALWAYS, SWP_FRAMECHANGED);
    list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    list->SetIconImages(kSymbolStrip32, 32, 32);
    CKundengruppen& groups = CKundengruppen::GetInstance();
    std::vector<std::pair<CString, int>> rows;
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i) {
        if (m_Contact.gruppen[i])
            rows.push_back({groups.GetName(i), i});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const std::pair<CString, int>& a, const std::pair<CString, int>& b) {
        return a.first.CompareNoCase(b.first) < 0;
    });
    for (const auto& row : rows) {
        // A group without a symbol gets the blank image: its name then
        // starts where the others' do.
        const int symbol = groups.GetSymbol(row.second);
        const int item = list->AddItem(row.first, symbol >= 0 ? symbol : list->GetBlankImage());
        list->SetItemData(item, static_cast<DWORD_PTR>(row.second));
    }
    list->AutoSizeColumns(0);
}

// Swaps text and group list; the contact and memo tabs share one HTML control and only change its
// text. It also sets m_nEditorPage for a later OnEdit: memo 4, groups 2, contact 0. Print is off
// on the groups tab, for which OnPrint has no branch.
void CAdressShowDlg::ShowTab(int tab)
{
    m_nTab = tab;
    CNewHtmlCtrl* html = HtmlOf(this, IDC_CARD_TEXT);
    const BOOL groups = tab == CARD_TAB_GROUPS;
    if (tab == CARD_TAB_MEMO)
        SetHtmlText(html, MakeMemoMarkup(m_Contact.feld[FIELD_MEMO]));
    else if (tab == CARD_TAB_CONTACT)
        SetHtmlText(html, m_Card.text);
    ShowItem(this, IDC_CARD_TEXT, !groups);
    ShowItem(this, IDC_CARD_GROUPS, groups);
    ShowItem(this, IDC_CARD_PRINT, TRUE);
    EnableItem(this, IDC_CARD_PRINT, !groups && IsContactPrintingAvailable());
    m_nEditorPage = tab == CARD_TAB_MEMO ? 4 : groups ? 2
                                                      : 0;
}

void CAdressShowDlg::OnTabClicked()
{
    if (CMyTabCtrl* tabs = dynamic_cast<CMyTabCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, IDC_CARD_TABS))))
        ShowTab(std::clamp(tabs->GetCurSel(), 0, 2));
}

// The clicked button is looked up in m_Card, which describes the contact text only, hence the test
// of the tab. An empty number means there is nothing to dial.
void CAdressShowDlg::OnTextClicked()
{
    CNewHtmlCtrl* html = HtmlOf(this, IDC_CARD_TEXT);
    if (!html || m_nTab != CARD_TAB_CONTACT)
        return;
    const CString number = GetCardDialNumber(m_Card, html->m_nClickedButton);
    if (!number.IsEmpty())
        m_Contact.Call(number, this);
}

void CAdressShowDlg::OnTextDoubleClicked()
{
    m_nEditorPage = m_nTab == CARD_TAB_MEMO ? 4 : 0;
    EndDialog(IDOK);
}

// Serves the photo box and both placeholders, so a contact without a photo also leads to page 3,
// whatever page the tab had set.
void CAdressShowDlg::OnPhotoDoubleClicked()
{
    m_nEditorPage = 3;
    EndDialog(IDOK);
}

void CAdressShowDlg::OnGroupsDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    m_nEditorPage = 2;
    EndDialog(IDOK);
}

void CAdressShowDlg::OnEditMenu()
{
    const BOOL envelope = CStammDaten().GetPrintMedium() == kEnvelopeMedium;
    CMetroMenu menu;
    if (!menu.LoadMenu(envelope ? IDM_CARD_EDIT_ENVELOPE : IDM_CARD_EDIT))
        return;
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Printing arrives with the printing subsystem; until then these are off.
    const UINT printState = IsContactPrintingAvailable() && m_nTab != CARD_TAB_GROUPS ? MF_ENABLED : MF_GRAYED;
    ::EnableMenuItem(popup->m_hMenu, ID_CARD_PRINT, MF_BYCOMMAND | printState);
    ::EnableMenuItem(popup->m_hMenu, ID_CARD_LABEL, MF_BYCOMMAND | (GetContactServices().CanPrintLabel() ? MF_ENABLED : MF_GRAYED));
    // The popup opens upwards: TPM_BOTTOMALIGN puts its lower edge at the given point, 2 pixels
    // above the button. A button top of 300 gives 298 in client coordinates, which ClientToScreen
    // turns into the screen position TrackPopupMenu needs.
    const RECT button = ClientRectOf(this, IDC_CARD_EDIT);
    POINT at = {button.left, button.top - 2};
    ClientToScreen(&at);
    menu.MakeOwnerDraw(popup, 1);
    // The global pointer names this menu only while the popup is tracked. menu is a local object,
    // so the former value must be back before the function returns.
    CMetroMenu* previous = ActiveOwnerDrawMenu;
    ActiveOwnerDrawMenu = &menu;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_BOTTOMALIGN | TPM_LEFTBUTTON, at.x, at.y, this);
    ActiveOwnerDrawMenu = previous;
}

// Leaves m_nEditorPage as the current tab set it, so editing goes to the matching page.
void CAdressShowDlg::OnEdit()
{
    EndDialog(IDOK);
}

void CAdressShowDlg::OnCopy()
{
    m_Contact.CopyToClipboard();
    EndDialog(IDCANCEL);
}

void CAdressShowDlg::OnPrint()
{
    if (m_nTab == CARD_TAB_MEMO)
        PrintContactMemo(m_Contact.feld[FIELD_MEMO], this);
    else if (m_nTab == CARD_TAB_CONTACT)
        PrintContactCard(m_Card.printLines, this);
}

void CAdressShowDlg::OnCall()
{
    m_Contact.Call(CString(), this);
}

void CAdressShowDlg::OnAppointment()
{
    m_Contact.InsertAppointment();
    EndDialog(IDCANCEL);
}

void CAdressShowDlg::OnWordProcessor()
{
    m_Contact.OpenInWordProcessor();
    EndDialog(IDCANCEL);
}

// Asks CanPrintLabel again, although the menu grays the command by the same test. The card stays
// open afterwards.
void CAdressShowDlg::OnLabel()
{
    IContactServices& services = GetContactServices();
    if (services.CanPrintLabel())
        services.PrintLabel(m_Contact, this, TRUE);
}

// Draws one separator along the top edge and one above the buttons. The second mirrors the gap
// below the Cancel button: with a client bottom of 400 and the button from 360 to 388, the gap is
// 12 and the line lies at 348. The button's position is read at each draw, so the line follows the
// move made by GrowForText.
void CAdressShowDlg::DrawBackground(CDC* dc, RECT clip)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, m_crPanelBack);
    dc->FillSolidRect(client.left, client.top, client.right - client.left, 1, kSeparator);
    const RECT button = ClientRectOf(this, IDCANCEL);
    const int bandTop = button.top - (client.bottom - button.bottom);
    dc->FillSolidRect(client.left, bandTop, client.right - client.left, 1, kSeparator);
    (void)clip;
}

// CAnrufenDlg

CAnrufenDlg::CAnrufenDlg(CAdress& contact, CWnd* parent) : CNewDialog(IDD_ANRUFEN, parent), m_Contact(contact) {}

void CAnrufenDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, IDC_DIAL_NUMBERS, m_nSelection);
}

// The combo is filled before UpdateData(FALSE), because an index can be selected only once its
// entry exists. Without entries the selection is -1, which OnOK refuses. The combo must keep the
// order of m_Dial.entries, as its index also picks from m_Dial.numbers.
BOOL CAnrufenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (m_PhotoBox.SubclassDlgItem(IDC_DIAL_PHOTO, this)) {
        m_PhotoBox.m_crBackground = m_crPanelBack;
        m_PhotoBox.m_bFramed = TRUE;
    }
    if (!LoadPhoto(m_PhotoBox, m_Contact))
        ShowItem(this, IDC_DIAL_PHOTO, FALSE);
    BuildDialEntries(m_Contact, m_Dial);
    SetHtmlText(HtmlOf(this, IDC_DIAL_TEXT), m_Dial.addressText);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_DIAL_NUMBERS);
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    for (int i = 0; i < m_Dial.entries.GetSize(); ++i)
        ::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)m_Dial.entries[i].GetString());
    m_nSelection = m_Dial.entries.GetSize() ? FindPresetEntry(m_Dial, m_strPreset) : -1;
    UpdateData(FALSE);
    return TRUE;
}

// The index is checked against m_Dial.numbers, the array it is used on. Nothing here ends the
// dialog, so it stays open after the request.
void CAnrufenDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_nSelection < 0 || m_nSelection >= m_Dial.numbers.GetSize())
        return;
    const CString& number = m_Dial.numbers[m_nSelection];
    GetContactOs().RequestMakeCall(number, number, m_Dial.calledParty, CString());
}
