/*
 * Runs the contact editor and the group edit as modal property sheets. Values go from the record
 * into page members, from there into the controls by data exchange, and back to the record only
 * after OK. While the sheet runs, leaving the "Adresse" page triggers the number, duplicate and
 * birth-year questions, each of which can keep the page open. That page also shares one walk over
 * the store between the number proposal and its city and country lists. The "Gruppen" page holds
 * its ticks as group states, which both sheets fill before the run and read after it.
 */
#include "contacts/editorpages.h"

#include <algorithm>
#include <vector>

#include "base/folders.h"
#include "base/basetexts.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "base/xfont.h"
#include "contacts/adress.h"
#include "contacts/adressops.h"
#include "contacts/contactos.h"
#include "contacts/contactprint.h"
#include "contacts/gruppen.h"
#include "fw/ddx.h"
#include "store/stammdaten.h"
#include "store/vardata2.h"
#include "ui/controls/buttons.h"
#include "ui/controls/newcheckbox.h"
#include "ui/dialogs/kitddx.h"
#include "ui/dialogs/pickers.h"
#include "ui/dialogs/propsheetx.h"
#include "ui/lists/newlistctrl5.h"

namespace {

const UINT kQuestionYesNo = MB_YESNO | MB_ICONQUESTION;                      // 36
// The second button, No, is the default here, so pressing Enter does not choose Yes.
const UINT kQuestionNoDefault = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2;  // 292
const UINT kWarningOk = MB_ICONWARNING;
const UINT kSalutationFirstId = 1072;
const UINT kCountryFirstId = 2296;
const int kCountryCount = 19;
const UINT kSymbolStrip32 = 138;
const UINT kGroupColumnId = 131;  // "Kontaktgruppen"

// Kit check boxes answer DDX_NewCheck; a plain one is a button state.
void ExchangeCheck(CDataExchange* dx, int id, int& value)
{
    HWND control = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
    if (control && ::SendMessageA(control, WM_USER + 106, 0, 0) == 1) {
        DDX_NewCheck(dx, id, value);
        return;
    }
    DDX_Check(dx, id, value);
}

// The limit holds for typing only: a longer text set by the program stays whole. A missing control
// is skipped.
void LimitEdit(CWnd* page, int id, int field)
{
    HWND control = ::GetDlgItem(page->m_hWnd, id);
    if (!control)
        return;
    // A combo box limits its edit with its own message.
    char className[16] = "";
    ::GetClassNameA(control, className, sizeof className);
    const WPARAM limit = static_cast<WPARAM>(GetEditLimit(field, CVarData2::IsOnline()));
    ::SendMessageA(control, lstrcmpiA(className, "ComboBox") == 0 ? CB_LIMITTEXT : EM_LIMITTEXT, limit, 0);
}

int Ask(const CString& text, UINT style)
{
    return GetContactOs().ShowMessage(text, style);
}

// Both corners are mapped as two points in one call. A missing control gives an all-zero
// rectangle.
RECT ClientRectOf(CWnd* parent, int id)
{
    RECT r = {};
    HWND control = ::GetDlgItem(parent->m_hWnd, id);
    if (control) {
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, parent->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
    }
    return r;
}

// Left edge, size and z-order stay; top is in the parent's client coordinates, as ClientRectOf
// returns them.
void MoveTop(CWnd* parent, int id, int top)
{
    HWND control = ::GetDlgItem(parent->m_hWnd, id);
    if (!control)
        return;
    const RECT r = ClientRectOf(parent, id);
    ::SetWindowPos(control, nullptr, r.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

// The sheet of one editor run: the kit's sheet with the caption "Adresse".
class CContactSheet : public CNewPropertySheet {
public:
    CContactSheet(CWnd* parent, UINT startPage) : CNewPropertySheet(IDS_ADRESS_SHEET_CAPTION, parent, startPage) {}
    enum : UINT {
        IDS_ADRESS_SHEET_CAPTION = 136
    };
};

}  // namespace

// CAdressNamePage

BEGIN_MESSAGE_MAP(CAdressNamePage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_NAME_SHOW_LINE2, OnShowLine2)
    ON_BN_CLICKED(IDC_NAME_HIDE_LINE2, OnHideLine2)
    ON_EN_KILLFOCUS(IDC_NAME_NAME, OnNameKillFocus)
    ON_CBN_SELCHANGE(IDC_NAME_SALUTATION, OnSalutationChange)
    ON_EN_KILLFOCUS(IDC_NAME_BIRTHDAY, OnBirthdayKillFocus)
END_MESSAGE_MAP()

CAdressNamePage::CAdressNamePage() : CBgPropertyPage(IDD_ADRESS_NAME) {}

// Serves both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes them out. Handlers that change a member must write it out themselves, or the next read
// overwrites it with the control's old text.
void CAdressNamePage::DoDataExchange(CDataExchange* dx)
{
    CBgPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_NAME_NUMBER, m_strNumber);
    DDX_Text(dx, IDC_NAME_COMPANY, m_strCompany);
    DDX_Text(dx, IDC_NAME_COMPANY2, m_strCompany2);
    DDX_CBIndex(dx, IDC_NAME_SALUTATION, m_nSalutation);
    DDX_Text(dx, IDC_NAME_NAME, m_strName);
    DDX_Text(dx, IDC_NAME_STREET, m_strStreet);
    DDX_Text(dx, IDC_NAME_CITY, m_strCity);
    DDX_Text(dx, IDC_NAME_COUNTRY, m_strCountry);
    DDX_DateEdit(dx, IDC_NAME_BIRTHDAY, m_Birthday);
    ExchangeCheck(dx, IDC_NAME_HOME, m_bHome);
}

BOOL CAdressNamePage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    // Taken before a number is proposed below, so that a proposed number counts as changed and is
    // checked when the page is left.
    m_strNumberAtOpening = m_strNumber;
    // The distance between two rows, measured while the controls still stand as the dialog
    // template placed them. ShowLine2 moves the name row, so measuring later could give 0.
    m_nRowStep = ClientRectOf(this, IDC_NAME_NAME).top - ClientRectOf(this, IDC_NAME_COMPANY2).top;

    HWND salutation = ::GetDlgItem(m_hWnd, IDC_NAME_SALUTATION);
    ::SendMessageA(salutation, CB_RESETCONTENT, 0, 0);
    const int fieldHeight = (int)::SendMessageA(salutation, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    // The position in the list is the salutation's value, because DDX_CBIndex exchanges the index.
    // The order of the six texts must therefore stay as it is.
    for (int i = 0; i < 6; ++i) {
        const CString word = GetTranslatedString(kSalutationFirstId + i);
        const int item = (int)::SendMessageA(salutation, CB_ADDSTRING, 0, (LPARAM)word.GetString());
        ::SendMessageA(salutation, CB_SETITEMDATA, item, i * 256 + 255);
        if (fieldHeight > 0)
            ::SendMessageA(salutation, CB_SETITEMHEIGHT, item, fieldHeight);
    }

    // The handle stays null when the control is missing, hence the tests of m_hWnd wherever the
    // two boxes are used.
    m_CityCombo.SubclassDlgItem(IDC_NAME_CITY, this);
    m_CountryCombo.SubclassDlgItem(IDC_NAME_COUNTRY, this);
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 90, GetUIFontName());  // tenths of a point
    // The edge plus one and a quarter text heights: an edge of 2 and a text height of 16 give 2 +
    // 16 * 5 / 4 = 22.
    const int comboHeight = ::GetSystemMetrics(SM_CYEDGE) + tm.tmHeight * 5 / 4;
    for (CAutoComboBox* combo : {&m_CityCombo, &m_CountryCombo}) {
        if (combo->m_hWnd)
            ::SendMessageA(combo->m_hWnd, CB_SETITEMHEIGHT, (WPARAM)-1, comboHeight);
    }
    if (m_CountryCombo.m_hWnd) {
        // The fixed countries are entered at once; those found in the store join them in
        // FillStoreLists.
        for (int i = 0; i < kCountryCount; ++i)
            m_CountryCombo.AddUniqueString(GetTranslatedString(kCountryFirstId + i));
    }

    // A new contact's number needs the walk over the store now; the lists
    // of its cities and countries wait until one of them is needed.
    if (m_bNewRecord) {
        ScanContactsForEditor(m_Scan, TRUE);
        m_bScanned = 1;
        // A number the record already brings is kept. Otherwise, with 17 as the largest number in
        // the store, "18" is proposed.
        if (m_strNumber.IsEmpty())
            m_strNumber.Format("%d", m_Scan.nextNumber);
    }
    for (CAutoComboBox* combo : {&m_CityCombo, &m_CountryCombo}) {
        // The callback holds this page's pointer; the boxes are members of the page, so they do
        // not outlive it.
        if (combo->m_hWnd)
            combo->SetDeferredFill([this] { FillStoreLists(); });
    }

    const struct {
        int id;
        int field;
    } kLimits[] = {
        {IDC_NAME_NUMBER, FIELD_NUMBER},
        {IDC_NAME_COMPANY, FIELD_COMPANY},
        {IDC_NAME_COMPANY2, FIELD_COMPANY2},
        {IDC_NAME_NAME, FIELD_NAME},
        {IDC_NAME_STREET, FIELD_STREET},
        {IDC_NAME_CITY, FIELD_CITY},
        {IDC_NAME_COUNTRY, FIELD_COUNTRY},
    };
    for (const auto& l : kLimits)
        LimitEdit(this, l.id, l.field);

    if (CStammDaten().GetHomeDisabled())
        ShowItem(this, IDC_NAME_HOME, FALSE);
    // Starts with the second company line hidden when it has no text, the later rows moved up into
    // its place.
    ShowLine2(!m_strCompany2.IsEmpty());
    // Needed after the steps above: the salutation list was emptied and refilled, and the number
    // may have just been proposed.
    UpdateData(FALSE);
    if (m_bNewRecord) {
        // Posted: the sheet gives its first control the focus after the
        // pages are made, and a focus set here would be lost.
        if (HWND company = ::GetDlgItem(m_hWnd, IDC_NAME_COMPANY))
            PostMessage(WM_NEXTDLGCTL, (WPARAM)company, TRUE);
        // FALSE tells the dialog manager not to set the focus itself.
        return FALSE;
    }
    return TRUE;
}

void CAdressNamePage::FillStoreLists()
{
    if (m_bListsFilled)
        return;
    // Set before the work, so a call that arrives while the lists are being filled returns at
    // once.
    m_bListsFilled = 1;
    if (!m_bScanned) {
        // An existing contact reaches this without a walk and needs no next number. For a new
        // contact the walk made at opening is used.
        ScanContactsForEditor(m_Scan, FALSE);
        m_bScanned = 1;
    }
    // Repeats dropped before the lists see them, filled with the lists'
    // drawing off.
    RemoveRepeatsNoCase(m_Scan.cities);
    RemoveRepeatsNoCase(m_Scan.countries);
    const struct {
        CAutoComboBox& combo;
        CMyStringArray& texts;
    } kLists[] = {{m_CityCombo, m_Scan.cities}, {m_CountryCombo, m_Scan.countries}};
    for (const auto& list : kLists) {
        if (!list.combo.m_hWnd)
            continue;
        ::SendMessageA(list.combo.m_hWnd, WM_SETREDRAW, FALSE, 0);
        ::SendMessageA(list.combo.m_hWnd, CB_INITSTORAGE, (WPARAM)list.texts.GetSize(), 32 * list.texts.GetSize());
        // Entered through AddUniqueString because the boxes may already hold texts, such as the
        // fixed countries.
        for (int i = 0; i < list.texts.GetSize(); ++i)
            list.combo.AddUniqueString(list.texts[i]);
        ::SendMessageA(list.combo.m_hWnd, WM_SETREDRAW, TRUE, 0);
        // The box now holds the texts; the array's copies are no longer needed, as m_bListsFilled
        // stops a second fill.
        list.texts.RemoveAll();
    }
}

// Positions are worked out from the second company line, which itself never moves, so repeated
// calls do not let the rows drift. With that line at 100 and a step of 24, the name row stands at
// 124 when it is shown and at 100 when hidden, the street at 148 or 124, and so on. Hiding the
// line does not clear its text.
void CAdressNamePage::ShowLine2(BOOL show)
{
    const int line2Top = ClientRectOf(this, IDC_NAME_COMPANY2).top;
    int y = show ? line2Top + m_nRowStep : line2Top;
    // Same order as the label ids from IDC_NAME_LABEL_FIRST on; the loop pairs label and control
    // by index.
    const int controls[5] = {IDC_NAME_NAME, IDC_NAME_STREET, IDC_NAME_CITY, IDC_NAME_COUNTRY, IDC_NAME_BIRTHDAY};
    for (int i = 0; i < 5; ++i) {
        MoveTop(this, IDC_NAME_LABEL_FIRST + i, y + 2);
        MoveTop(this, controls[i], y);
        // The salutation box shares the name's row and has no label in the sequence.
        if (controls[i] == IDC_NAME_NAME)
            MoveTop(this, IDC_NAME_SALUTATION, y);
        y += m_nRowStep;
    }
    ShowItem(this, IDC_NAME_SHOW_LINE2, !show);
    ShowItem(this, IDC_NAME_HIDE_LINE2, show);
    ShowItem(this, IDC_NAME_COMPANY2, show);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CAdressNamePage::OnShowLine2()
{
    ShowLine2(TRUE);
}

void CAdressNamePage::OnHideLine2()
{
    ShowLine2(FALSE);
}

// m_strName still holds the name from the last exchange, so it must be copied before UpdateData
// replaces it. The same exchange brings in the current salutation, on which the guess depends.
void CAdressNamePage::OnNameKillFocus()
{
    const CString before = m_strName;
    if (!UpdateData(TRUE))
        return;
    const int guess = GuessSalutation(m_nSalutation, before, m_strName, m_bSalutationByHand);
    if (guess < 0)
        return;
    m_nSalutation = guess;
    UpdateData(FALSE);
}

// Windows sends this notification for the user's choice, not for a selection set by the program,
// so a guess written by OnNameKillFocus does not count as made by hand. Once the flag is set, no
// more guesses are made in this run.
void CAdressNamePage::OnSalutationChange()
{
    UpdateData(TRUE);
    m_bSalutationByHand = 1;
}

// Reading and writing back shows the date as it was understood. The focus has already moved on at
// this point; it is noted first and given back, as the exchange may move it.
void CAdressNamePage::OnBirthdayKillFocus()
{
    HWND focus = ::GetFocus();
    if (UpdateData(TRUE))
        UpdateData(FALSE);
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
}

BOOL CAdressNamePage::CheckNumberAndDuplicate()
{
    // With the number empty or as at opening there is no walk, and so no search for a duplicate
    // either.
    if (m_strNumber.IsEmpty() || m_strNumber == m_strNumberAtOpening)
        return TRUE;
    // Only a new contact is searched for, and only until a candidate is known or the question has
    // been asked.
    const BOOL searchDuplicate = m_bNewRecord && m_bAskDuplicate && m_dwDuplicate == 0;
    const CNumberCheck check =
        CheckContactNumber(m_strNumber, m_dwRecordId, m_bNewRecord, searchDuplicate, m_strCompany, m_strName);
    // Kept before the number question, so a candidate already found survives when the user
    // declines and the page stays open. OnKillActive asks about it later.
    if (searchDuplicate)
        m_dwDuplicate = check.candidateId;
    if (check.used) {
        // Any answer but Yes keeps the page and puts the focus on the number. Yes takes the next
        // free one, which becomes the page's value and is shown at once.
        if (Ask(MakeNumberUsedMessage(check.nextNumber), kQuestionYesNo) != IDYES) {
            if (HWND number = ::GetDlgItem(m_hWnd, IDC_NAME_NUMBER))
                ::SetFocus(number);
            return FALSE;
        }
        m_strNumber.Format("%d", check.nextNumber);
        UpdateData(FALSE);
    }
    return TRUE;
}

// The order matters: the exchange first, since the checks read the members, then the number, the
// duplicate and the birth year. The sheet calls this on a change of page and also on OK while this
// page is active.
BOOL CAdressNamePage::OnKillActive()
{
    if (!UpdateData(TRUE))
        return FALSE;
    if (!CheckNumberAndDuplicate())
        return FALSE;
    if (m_dwDuplicate && m_bAskDuplicate) {
        // Cleared before the question, so it comes once per run at most. A candidate that can't be
        // read is passed over silently.
        m_bAskDuplicate = 0;
        CAdress candidate;
        if (candidate.Read(m_dwDuplicate) && Ask(MakeDuplicateMessage(candidate), kQuestionYesNo) != IDYES) {
            // Cancel once this notification is over: the editor ends unsaved.
            if (m_pSheet && m_pSheet->m_hWnd)
                ::PostMessageA(m_pSheet->m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            return FALSE;
        }
    }
    if (m_bAskBirthYear) {
        CDate today;
        today.SetToday();
        if (IsBirthDateInYear(m_Birthday, today)) {
            // Cleared only when the question is really asked, so a date entered on a later visit
            // to the page can still raise it. Yes returns to the date, No lets the page go.
            m_bAskBirthYear = 0;
            if (Ask(GetTranslatedString(IDS_BIRTH_YEAR), kQuestionNoDefault) == IDYES) {
                if (HWND date = ::GetDlgItem(m_hWnd, IDC_NAME_BIRTHDAY))
                    ::SetFocus(date);
                return FALSE;
            }
        }
    }
    return CBgPropertyPage::OnKillActive();
}

// CAdressKontaktPage

CAdressKontaktPage::CAdressKontaktPage() : CBgPropertyPage(IDD_ADRESS_KONTAKT) {}

void CAdressKontaktPage::DoDataExchange(CDataExchange* dx)
{
    CBgPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_KONTAKT_PHONE, m_strPhone);
    DDX_Text(dx, IDC_KONTAKT_MOBILE, m_strMobile);
    DDX_Text(dx, IDC_KONTAKT_FAX, m_strFax);
    DDX_Text(dx, IDC_KONTAKT_EMAIL, m_strEmail);
    DDX_Text(dx, IDC_KONTAKT_WEB, m_strWeb);
    DDX_Text(dx, IDC_KONTAKT_OFFICE, m_strOffice);
    DDX_Text(dx, IDC_KONTAKT_EXTRA1, m_strExtra1);
    DDX_Text(dx, IDC_KONTAKT_EXTRA2, m_strExtra2);
    DDX_Text(dx, IDC_KONTAKT_EXTRA3, m_strExtra3);
}

BOOL CAdressKontaktPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    CStammDaten settings;
    // The captions of the three extra fields come from the settings. Their label ids are
    // consecutive, while the ids of the edits are not, which is why those are listed singly.
    for (int i = 0; i < 3; ++i)
        SetDlgItemText(IDC_KONTAKT_CAPTION_FIRST + i, settings.GetZusatzCaption(i));
    const struct {
        int id;
        int field;
    } kLimits[] = {
        {IDC_KONTAKT_PHONE, FIELD_PHONE},
        {IDC_KONTAKT_OFFICE, FIELD_OFFICE},
        {IDC_KONTAKT_MOBILE, FIELD_MOBILE},
        {IDC_KONTAKT_FAX, FIELD_FAX},
        {IDC_KONTAKT_EMAIL, FIELD_EMAIL},
        {IDC_KONTAKT_WEB, FIELD_WEB},
        {IDC_KONTAKT_EXTRA1, FIELD_EXTRA1},
        {IDC_KONTAKT_EXTRA2, FIELD_EXTRA2},
        {IDC_KONTAKT_EXTRA3, FIELD_EXTRA3},
    };
    for (const auto& l : kLimits)
        LimitEdit(this, l.id, l.field);
    return TRUE;
}

// CAdressMemoPage

BEGIN_MESSAGE_MAP(CAdressMemoPage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_MEMO_PRINT, OnPrint)
END_MESSAGE_MAP()

CAdressMemoPage::CAdressMemoPage() : CBgPropertyPage(IDD_ADRESS_MEMO) {}

void CAdressMemoPage::DoDataExchange(CDataExchange* dx)
{
    CBgPropertyPage::DoDataExchange(dx);
    // The id 1029 also belongs to the phone edit of the "Kontakt" page. They don't clash, since a
    // control is looked up within its own page's window.
    DDX_Text(dx, IDC_MEMO_TEXT, m_strMemo);
}

BOOL CAdressMemoPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    // Locally this limit is what the other fields leave at their full widths, not a column width;
    // the first call works it out.
    LimitEdit(this, IDC_MEMO_TEXT, FIELD_MEMO);
    EnableItem(this, IDC_MEMO_PRINT, IsContactPrintingAvailable());
    return TRUE;
}

void CAdressMemoPage::OnPrint()
{
    // Brings in the text as it stands in the edit, so changes not yet saved are printed too.
    if (!UpdateData(TRUE))
        return;
    PrintContactMemo(m_strMemo, this);
}

// CAdressGruppenPage

BEGIN_MESSAGE_MAP(CAdressGruppenPage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_GRUPPEN_CHANGE, OnChangeGroups)
END_MESSAGE_MAP()

CAdressGruppenPage::CAdressGruppenPage() : CBgPropertyPage(IDD_ADRESS_GRUPPEN) {}

namespace {

// FromHandlePermanent finds only windows already attached to an object and creates none. The
// result is null when the control is missing, unattached or of another class, so callers test it.
CNewListCtrl5* GroupList(CWnd* page)
{
    return dynamic_cast<CNewListCtrl5*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, IDC_GRUPPEN_LIST)));
}

}  // namespace

BOOL CAdressGruppenPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    if (CNewListCtrl5* list = GroupList(this)) {
        list->SetColumnCount(1);
        list->DefineColumn(0, GetTranslatedString(kGroupColumnId), LVCFMT_LEFT, 0);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
        list->ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
        list->SetIconImages(kSymbolStrip32, 16, 16);
        // The count is above 0 only in the group edit. The contact editor fills the states with
        // SetFromFlags, which leaves it at 0.
        list->m_bCheckByData = m_States.m_nRecordCount > 0 ? 1 : 0;
    }
    FillList();
    return TRUE;
}

// Rebuilds the rows from m_States, so checks not yet read into it are lost; call ReadChecks first
// once the list is in use.
void CAdressGruppenPage::FillList()
{
    CNewListCtrl5* list = GroupList(this);
    if (!list)
        return;
    list->DeleteAllItems();
    CKundengruppen& groups = CKundengruppen::GetInstance();
    std::vector<std::pair<CString, int>> named;
    for (int i = 0; i < GROUP_COUNT; ++i) {
        if (!groups.GetName(i).IsEmpty())
            named.push_back({groups.GetName(i), i});
    }
    // Sorted without regard to case; names that differ only in case keep their group order.
    std::stable_sort(named.begin(), named.end(),
                     [](const std::pair<CString, int>& a, const std::pair<CString, int>& b) {
                         return a.first.CompareNoCase(b.first) < 0;
                     });
    for (const auto& entry : named) {
        const int symbol = groups.GetSymbol(entry.second);
        const int row = list->AddItem(entry.first, symbol >= 0 ? symbol : list->GetBlankImage());
        // The row no longer tells the group after sorting. With group 0 "Verein" and group 3
        // "Arbeit", row 0 carries 3 and row 1 carries 0.
        list->SetItemData(row, static_cast<DWORD_PTR>(entry.second));
        list->SetCheck(row, m_States.m_nStates[entry.second]);
    }
    list->AutoSizeColumns(0);
}

void CAdressGruppenPage::ReadChecks()
{
    CNewListCtrl5* list = GroupList(this);
    if (!list)
        return;
    // Cleared first, because the loop below only stores checks above 0. Without a list the states
    // stay untouched.
    for (int& state : m_States.m_nStates)
        state = 0;
    for (int row = 0; row < list->GetItemCount(); ++row) {
        const DWORD_PTR group = list->GetItemData(row);
        const int state = list->GetCheck(row);
        // The range test comes before the index is used; the unsigned compare also turns away a
        // negative value.
        if (group < static_cast<DWORD_PTR>(GROUP_COUNT) && state > 0)
            m_States.m_nStates[group] = state;
    }
}

BOOL CAdressGruppenPage::OnKillActive()
{
    ReadChecks();
    return CBgPropertyPage::OnKillActive();
}

// Reads the checks again at OK, so the states are current when the sheet's caller takes them.
BOOL CAdressGruppenPage::OnApply()
{
    ReadChecks();
    return CBgPropertyPage::OnApply();
}

void CAdressGruppenPage::OnChangeGroups()
{
    // The ticks must be saved into the states before FillList deletes the rows, or changes made on
    // this page would vanish after the dialog.
    ReadChecks();
    CKundengruppen& groups = CKundengruppen::GetInstance();
    groups.Load();
    // Only a confirmed dialog saves the groups and rebuilds the list.
    if (groups.RunGroupsDlg(this)) {
        groups.Save();
        FillList();
    }
}

// CAdressFotoPage

BEGIN_MESSAGE_MAP(CAdressFotoPage, CBgPropertyPage)
    ON_BN_CLICKED(IDC_FOTO_BROWSE, OnBrowse)
    ON_BN_CLICKED(IDC_FOTO_REMOVE, OnRemovePhoto)
    ON_BN_CLICKED(IDC_FOTO_CHOOSE_SYMBOL, OnChooseSymbol)
    ON_BN_CLICKED(IDC_FOTO_REMOVE_SYMBOL, OnRemoveSymbol)
END_MESSAGE_MAP()

CAdressFotoPage::CAdressFotoPage() : CBgPropertyPage(IDD_ADRESS_FOTO) {}

namespace {

// Null under the same conditions as GroupList, so both users test it.
CImagelistButton* SymbolButton(CWnd* page)
{
    return dynamic_cast<CImagelistButton*>(CWnd::FromHandlePermanent(::GetDlgItem(page->m_hWnd, IDC_FOTO_SYMBOL)));
}

}  // namespace

BOOL CAdressFotoPage::OnInitDialog()
{
    CBgPropertyPage::OnInitDialog();
    if (m_PhotoBox.SubclassDlgItem(IDC_FOTO_PHOTO, this)) {
        m_PhotoBox.m_crBackground = m_crBack;
        m_PhotoBox.m_bFramed = TRUE;
    }
    if (CImagelistButton* button = SymbolButton(this)) {
        button->SetImageSize(48);
        button->SetBitmap(IDB_SYMBOLS_48);
    }
    ShowSymbol();
    UpdatePhoto();
    return TRUE;
}

// Brings the page in line with m_strPhotoPath; call it after each change of the path. Either the
// photo or one of the two placeholders is visible, the placeholder chosen by the program's
// language.
void CAdressFotoPage::UpdatePhoto()
{
    const BOOL hasPath = !m_strPhotoPath.IsEmpty();
    if (m_PhotoBox.m_hWnd) {
        if (hasPath)
            m_PhotoBox.SetImageFile(m_strPhotoPath);
        else
            m_PhotoBox.SetImageFile("");
        m_PhotoBox.Invalidate();
    }
    ShowItem(this, IDC_FOTO_PHOTO, hasPath);
    const BOOL english = GetLanguageIndex() == 2;
    ShowItem(this, IDC_FOTO_PLACEHOLDER, !hasPath && !english);
    ShowItem(this, IDC_FOTO_PLACEHOLDER_EN, !hasPath && english);
    EnableItem(this, IDC_FOTO_REMOVE, hasPath);
}

void CAdressFotoPage::ShowSymbol()
{
    if (CImagelistButton* button = SymbolButton(this))
        button->SetImage(m_nSymbol);
    // Symbols count from 0 and -1 means none, so 0 must still enable the button.
    EnableItem(this, IDC_FOTO_REMOVE_SYMBOL, m_nSymbol >= 0);
}

void CAdressFotoPage::OnBrowse()
{
    CString filter;
    // Pairs of description and pattern separated by bars, with a double bar closing the list.
    filter.Format("%s (*.jpg;*.gif)|*.jpg;*.gif|%s (*.*)|*.*||", GetTranslatedString(IDS_PHOTO_FILES).GetString(),
                  GetTranslatedString(IDS_ALL_FILES).GetString());
    CString name, path;
    // Cancelling leaves the old photo in place. Only the full path is used afterwards.
    if (!BrowseForOpenFile(filter, name, path))
        return;
    m_strPhotoPath = path;
    UpdatePhoto();
}

void CAdressFotoPage::OnRemovePhoto()
{
    m_strPhotoPath.Empty();
    UpdatePhoto();
}

void CAdressFotoPage::OnChooseSymbol()
{
    // The dialog works on a copy, so a cancelled choice leaves the member as it was.
    int symbol = m_nSymbol;
    if (!ChooseSymbol(symbol, this))
        return;
    m_nSymbol = symbol;
    ShowSymbol();
}

void CAdressFotoPage::OnRemoveSymbol()
{
    m_nSymbol = -1;
    ShowSymbol();
}

// The sheets

BOOL RunContactEditorSheet(CAdress& record, ContactSheetValues& values, int startPage, CWnd* parent)
{
    // The sheet receives pointers to these pages. They are declared before it and so are destroyed
    // after it.
    CAdressNamePage name;
    CAdressKontaktPage contact;
    CAdressGruppenPage groups;
    CAdressFotoPage photo;
    CAdressMemoPage memo;

    name.m_dwRecordId = record.GetRecordId();
    // A record id of 0 marks a contact that is not stored yet; it switches on the number proposal
    // and the duplicate search.
    name.m_bNewRecord = record.GetRecordId() == 0;
    name.m_strNumber = record.feld[FIELD_NUMBER];
    name.m_strCompany = record.feld[FIELD_COMPANY];
    name.m_strCompany2 = record.feld[FIELD_COMPANY2];
    name.m_nSalutation = record.GetAnrede();
    name.m_strName = record.feld[FIELD_NAME];
    name.m_strStreet = record.feld[FIELD_STREET];
    name.m_strCity = record.feld[FIELD_CITY];
    name.m_strCountry = record.feld[FIELD_COUNTRY];
    name.m_Birthday = record.gebdat;
    name.m_bHome = record.home;
    contact.m_strPhone = record.feld[FIELD_PHONE];
    contact.m_strOffice = record.feld[FIELD_OFFICE];
    contact.m_strMobile = record.feld[FIELD_MOBILE];
    contact.m_strFax = record.feld[FIELD_FAX];
    contact.m_strEmail = record.feld[FIELD_EMAIL];
    contact.m_strWeb = record.feld[FIELD_WEB];
    contact.m_strExtra1 = record.feld[FIELD_EXTRA1];
    contact.m_strExtra2 = record.feld[FIELD_EXTRA2];
    contact.m_strExtra3 = record.feld[FIELD_EXTRA3];
    // Gives states of 0 and 1 only, since a single contact has no mixed group.
    groups.m_States.SetFromFlags(record.gruppen);
    photo.m_strPhotoPath = values.photoPath;
    photo.m_nSymbol = values.symbol;
    memo.m_strMemo = record.feld[FIELD_MEMO];

    const int pages = 5;
    // A start page outside 0 to 4 falls back to the first: 7 and -1 both open "Adresse".
    CContactSheet sheet(parent, static_cast<UINT>(startPage >= 0 && startPage < pages ? startPage : 0));
    // The order must match the EDITOR_PAGE values, by which callers choose the start page.
    sheet.AddPage(&name);
    sheet.AddPage(&contact);
    sheet.AddPage(&groups);
    sheet.AddPage(&photo);
    sheet.AddPage(&memo);
    // Everything but OK leaves here, before the record or the values have been touched.
    if (sheet.DoModal() != IDOK)
        return FALSE;

    record.feld[FIELD_NUMBER] = name.m_strNumber;
    record.feld[FIELD_COMPANY] = name.m_strCompany;
    record.feld[FIELD_COMPANY2] = name.m_strCompany2;
    // The combo box reports -1 when nothing is selected, so the index is clamped before it goes
    // into the record.
    record.anrede = ClampAnrede(name.m_nSalutation);
    record.feld[FIELD_NAME] = name.m_strName;
    record.feld[FIELD_STREET] = name.m_strStreet;
    record.feld[FIELD_CITY] = name.m_strCity;
    record.feld[FIELD_COUNTRY] = name.m_strCountry;
    record.gebdat = name.m_Birthday;
    record.home = name.m_bHome ? 1 : 0;
    record.feld[FIELD_PHONE] = contact.m_strPhone;
    record.feld[FIELD_OFFICE] = contact.m_strOffice;
    record.feld[FIELD_MOBILE] = contact.m_strMobile;
    record.feld[FIELD_FAX] = contact.m_strFax;
    record.feld[FIELD_EMAIL] = contact.m_strEmail;
    record.feld[FIELD_WEB] = contact.m_strWeb;
    record.feld[FIELD_EXTRA1] = contact.m_strExtra1;
    record.feld[FIELD_EXTRA2] = contact.m_strExtra2;
    record.feld[FIELD_EXTRA3] = contact.m_strExtra3;
    // Only state 1 makes the contact a member; any other state is stored as 0.
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        record.gruppen[i] = groups.m_States.m_nStates[i] == 1 ? 1 : 0;
    values.photoPath = photo.m_strPhotoPath;
    values.symbol = photo.m_nSymbol;
    record.feld[FIELD_MEMO] = memo.m_strMemo;
    return TRUE;
}

// states is read before the run and overwritten only after OK; it must hold ADRESS_GROUP_COUNT
// entries. A group still mixed comes back as 2, which the caller has to read as no change.
BOOL RunGroupEditSheet(int count, int* states, CWnd* parent)
{
    CAdressGruppenPage page;
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        page.m_States.m_nStates[i] = states[i];
    // Set directly instead of through AddRecord, as the caller passes states already merged. A
    // count above 0 also selects the list's check mode in OnInitDialog.
    page.m_States.m_nRecordCount = count;
    // The title outlives the sheet's run.
    CString title;
    FormatTranslatedString(title, IDS_GROUP_EDIT_TITLE, count);
    // Without this flag the tab would show the dialog template's caption and ignore pszTitle. Both
    // must be set before AddPage takes the page.
    page.m_psp.dwFlags |= PSP_USETITLE;
    page.m_psp.pszTitle = title.GetString();
    CContactSheet sheet(parent, 0);
    sheet.AddPage(&page);
    if (sheet.DoModal() != IDOK)
        return FALSE;
    for (int i = 0; i < ADRESS_GROUP_COUNT; ++i)
        states[i] = page.m_States.m_nStates[i];
    return TRUE;
}
