// CDruckMedium's dialog calls, the font box, the label design dialog, the
// sheet options and the catalogue of standard sheets.
#include "print/mediumdlgs.h"

#include <commctrl.h>

#include <cstdlib>

#include "base/language.h"
#include "base/xfont.h"
#include "fw/ddx.h"
#include "print/mediumdlgs_common.h"
#include "store/adressfields.h"
#include "store/stammdaten.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/controls/newcheckbox.h"
#include "ui/core/kitmessages.h"
#include "ui/dialogs/kitddx.h"
#include "ui/lists/newlistctrl2.h"

namespace {

const UINT kIdsLabelSize = 151;             // "Etikettengrösse: %d x %d mm"
const UINT kIdsManual = 1252;               // "Manuell einstellen..."
const UINT kIdsFirstCatalogueTitle = 1284;  // "Marke", "Artikel", "Anzahl", "Grösse"
const COLORREF kTitleColor = 0x505050;
const COLORREF kPreviewBack = 0xFAFAFA;
const COLORREF kSeparatorColor = 0xDFDFDF;

const UINT kSheetEdits[] = {IDC_MEDIUM_COLUMNS, IDC_MEDIUM_ROWS, IDC_MEDIUM_BOX0,
                            IDC_MEDIUM_BOX1, IDC_MEDIUM_BOX2, IDC_MEDIUM_BOX3};

MediumMenuHook g_menuHook = nullptr;

int CALLBACK AddFontFamily(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM box)
{
    reinterpret_cast<CAutoFontBox*>(box)->AddFace(font->lfFaceName);
    return 1;
}

CNewListCtrl2* ListOf(CWnd* dialog)
{
    return dynamic_cast<CNewListCtrl2*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->m_hWnd, IDC_MEDIUM_LIST)));
}

}  // namespace

// ---- shared helpers -------------------------------------------------------

void SetMediumMenuHook(MediumMenuHook hook)
{
    g_menuHook = hook;
}

namespace mediumdlg {

bool ShowLinkMenu(CMyPopupMenu& menu, CWnd* owner, UINT linkId, int& chosen)
{
    RECT r = {};
    ::GetWindowRect(::GetDlgItem(owner->m_hWnd, linkId), &r);
    if (g_menuHook)
        return g_menuHook(menu, owner, r.left, r.bottom, chosen);
    return menu.Show(chosen, owner, TPM_LEFTALIGN | TPM_TOPALIGN, 0xFFFF, 9, r.left, r.bottom);
}

void SetText(CWnd* dialog, UINT id, const CString& text)
{
    HWND item = ::GetDlgItem(dialog->m_hWnd, id);
    if (!item)
        return;
    ::SetWindowTextA(item, text);
    ::InvalidateRect(item, nullptr, TRUE);
}

void Show(CWnd* dialog, UINT id, bool visible)
{
    if (HWND item = ::GetDlgItem(dialog->m_hWnd, id))
        ::ShowWindow(item, visible ? SW_SHOW : SW_HIDE);
}

void Enable(CWnd* dialog, UINT id, bool enabled)
{
    if (HWND item = ::GetDlgItem(dialog->m_hWnd, id))
        ::EnableWindow(item, enabled ? TRUE : FALSE);
}

bool SetupPreview(CNewDCPreview& preview, UINT id, CWnd* dialog, CPrintDocument& document, COLORREF back)
{
    if (!preview.m_hWnd && !preview.SubclassDlgItem(id, dialog))
        return false;
    preview.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
    preview.m_clrBackground = back;
    preview.m_pDocument = &document;
    return true;
}

void Repaint(CWnd& control)
{
    if (control.m_hWnd)
        control.Invalidate();
}

void ColorTitle(CWnd* dialog, UINT id, COLORREF text, COLORREF back)
{
    if (auto* title = dynamic_cast<CHtmlTextCtrl*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->m_hWnd, id)))) {
        title->m_clrText = text;
        if (back != CLR_INVALID)
            title->m_clrBack = back;
        title->Invalidate();
    }
}

void DDX_Count(CDataExchange* dx, int id, int& value)
{
    HWND edit = dx->PrepareEditCtrl(id);
    if (!edit)
        return;
    if (dx->m_bSaveAndValidate) {
        char text[64] = "";
        ::GetWindowTextA(edit, text, sizeof text);
        const long number = std::strtol(text, nullptr, 10);
        value = number > 0x7FFFFFFF ? 0x7FFFFFFF : number < -0x7FFFFFFF ? -0x7FFFFFFF
                                                                        : int(number);
        return;
    }
    CString text;
    text.Format("%d", value);
    ::SetWindowTextA(edit, text);
}

bool IsEditLeft(WPARAM wParam, const UINT* ids, size_t count)
{
    if (HIWORD(wParam) != EN_KILLFOCUS)
        return false;
    for (size_t i = 0; i < count; ++i)
        if (LOWORD(wParam) == ids[i])
            return true;
    return false;
}

}  // namespace mediumdlg

using namespace mediumdlg;

// ---- CMediumOptionDlg -----------------------------------------------------

CMediumOptionDlg::CMediumOptionDlg(UINT templateId, CDruckMedium& medium, CWnd* parent, const UINT* edits,
                                   size_t editCount)
    : CNewDialog(templateId, parent), m_Medium(medium), m_pEdits(edits), m_nEdits(editCount)
{
}

BOOL CMediumOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (IsEditLeft(wParam, m_pEdits, m_nEdits)) {
        UpdateData(TRUE);
        UpdateData(FALSE);
        OnFieldsChanged();
        return TRUE;
    }
    if (HIWORD(wParam) == BN_CLICKED && OnClicked(LOWORD(wParam)))
        return TRUE;
    return CNewDialog::OnCommand(wParam, lParam);
}

void CMediumOptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

// ---- CDruckMedium ---------------------------------------------------------

// The dialogs work on a copy: Cancel leaves this medium as it was, even
// after edits that the dialog took over when they lost the focus.
bool CDruckMedium::EditSettings(CWnd* parent)
{
    CDruckMedium copy = *this;
    INT_PTR result = IDCANCEL;
    switch (m_nType) {
    case kSheetLabels: {
        CEtikettenOptionDlg dlg(copy, parent);
        result = dlg.DoModal();
        break;
    }
    case kEnvelope: {
        CUmschlagOptionDlg dlg(copy, parent);
        result = dlg.DoModal();
        break;
    }
    case kDymo: {
        CDymoOptionDlg dlg(copy, parent);
        result = dlg.DoModal();
        break;
    }
    default:
        return false;
    }
    if (result != IDOK)
        return false;
    copy.Clamp();
    *this = copy;
    return true;
}

bool CDruckMedium::EditDesign(CWnd* parent, int width, int height)
{
    CEtikettDesignDlg dlg(parent);
    dlg.m_Design.CopyFrom(*this);
    dlg.m_Design.width = width;
    dlg.m_Design.height = height;
    if (dlg.DoModal() != IDOK)
        return false;
    dlg.m_Design.CopyTo(*this);
    Clamp();
    return true;
}

bool CDruckMedium::SelectStandardSheet(int makerId, CWnd* parent)
{
    CSelectEtikettenDlg dlg(makerId, parent);
    dlg.m_nSheet = GetStandardSheet(m_nSubType) ? m_nSubType : 0;
    if (dlg.DoModal() != IDOK || !GetStandardSheet(dlg.m_nSheet))
        return false;
    m_nSubType = dlg.m_nSheet;
    m_nLayout[layoutLeft] = dlg.m_Result.left;
    m_nLayout[layoutTop] = dlg.m_Result.top;
    m_nLayout[layoutRight] = dlg.m_Result.right;
    m_nLayout[layoutBottom] = dlg.m_Result.bottom;
    m_nLayout[layoutColumns] = dlg.m_Result.columns;
    m_nLayout[layoutRows] = dlg.m_Result.rows;
    return true;
}

// ---- CAutoFontBox ---------------------------------------------------------

void CAutoFontBox::SetItemHeightFromFont()
{
    TEXTMETRICA tm = {};
    GetFontTextMetrics(&tm, 90, GetUIFontName());
    m_nFontItemHeight = ::GetSystemMetrics(SM_CYEDGE) + 4 * tm.tmHeight / 3;
    m_nItemHeight = m_nFontItemHeight;
    if (m_hWnd)
        ::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, (WPARAM)-1, m_nFontItemHeight);
}

BOOL CAutoFontBox::AddFace(const char* face)
{
    if (!m_hWnd || !face || !*face || face[0] == '@')
        return FALSE;
    if (::SendMessageA(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)face) != CB_ERR)
        return FALSE;
    const int at = (int)::SendMessageA(m_hWnd, CB_ADDSTRING, 0, (LPARAM)face);
    if (at < 0)
        return FALSE;
    ::SendMessageA(m_hWnd, CB_SETITEMDATA, at, 255);
    ::SendMessageA(m_hWnd, CB_SETITEMHEIGHT, at, m_nFontItemHeight);
    return TRUE;
}

void CAutoFontBox::FillFonts()
{
    m_ImageList.DeleteImageList();
    if (!m_hWnd)
        return;
    ::SendMessageA(m_hWnd, CB_RESETCONTENT, 0, 0);
    HDC screen = ::GetDC(nullptr);
    ::EnumFontFamiliesA(screen, nullptr, &AddFontFamily, reinterpret_cast<LPARAM>(this));
    ::ReleaseDC(nullptr, screen);
}

void CAutoFontBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CBitmapCombo::DrawItem(dis);
}

void CAutoFontBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = UINT(m_nFontItemHeight);
}

// ---- CEtikettDesignDlg ----------------------------------------------------

CEtikettDesignDlg::CEtikettDesignDlg(CWnd* parent) : CNewDialog(IDD_ETIKETT_DESIGN, parent)
{
}

BOOL CEtikettDesignDlg::OnInitDialog()
{
    // Taken before the mark-up engine, which would make it a plain combo.
    m_FontBox.SubclassDlgItem(IDC_MEDIUM_FONT_FACE, this);
    CNewDialog::OnInitDialog();
    for (UINT id : {IDC_MEDIUM_PREVIEW_TITLE, IDC_MEDIUM_SIZE_LINE, IDC_MEDIUM_FACE_TITLE,
                    IDC_MEDIUM_FONT_SIZE_TITLE})
        ColorTitle(this, id, kTitleColor, kPreviewBack);
    m_FontBox.SetItemHeightFromFont();
    m_FontBox.FillFonts();

    if (SetupPreview(m_Preview, IDC_MEDIUM_PREVIEW, this, m_Document, kPreviewBack))
        Repaint(m_Preview);

    if (CNewListCtrl2* list = ListOf(this)) {
        FlattenListBorder(list);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
        list->SetColumnCount(1);
        list->DefineColumn(0, "Feld", LVCFMT_LEFT, 0);
        CStammDaten settings;
        for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
            const CString name = GetAdressColumnCaption(settings, i);
            const int row = list->AddItem(name, -1);
            if (row < 0)
                continue;
            list->SetItemData(row, (DWORD_PTR)i);
            ListView_SetCheckState(list->m_hWnd, row, m_Design.fields[i] ? TRUE : FALSE);
        }
        list->AutoSizeColumns(0);
    }

    for (UINT id : {IDC_MEDIUM_SIZE_COMBO, IDC_MEDIUM_FONT_SIZE}) {
        HWND combo = ::GetDlgItem(m_hWnd, id);
        if (!combo)
            continue;
        const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
        for (int size : kLabelFontSizes) {
            CString text;
            text.Format("%d", size);
            const int at = (int)::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)text.GetString());
            if (at < 0)
                continue;
            ::SendMessageA(combo, CB_SETITEMDATA, at, 255);
            ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
        }
    }

    CString size;
    FormatTranslatedString(size, kIdsLabelSize, m_Design.width / 10, m_Design.height / 10);
    SetText(this, IDC_MEDIUM_SIZE_LINE, size);

    UpdateData(FALSE);
    EnableSender();
    DrawPreview();
    return TRUE;
}

void CEtikettDesignDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_NewCheck(dx, IDC_MEDIUM_PRINT_SENDER, m_Design.printSender);
    DDX_NewCheck(dx, IDC_MEDIUM_CAPITALS, m_Design.capitals);
    DDX_Text(dx, IDC_MEDIUM_SENDER, m_Design.sender);
    DDX_CBNumber(dx, IDC_MEDIUM_SIZE_COMBO, m_Design.senderFontSize);
    DDX_CBNumber(dx, IDC_MEDIUM_FONT_SIZE, m_Design.fontSize);
    HWND face = dx->PrepareCtrl(IDC_MEDIUM_FONT_FACE);
    if (!face)
        return;
    if (dx->m_bSaveAndValidate) {
        const int at = (int)::SendMessageA(face, CB_GETCURSEL, 0, 0);
        const int length = at < 0 ? -1 : (int)::SendMessageA(face, CB_GETLBTEXTLEN, at, 0);
        if (length > 0 && length < LF_FACESIZE) {
            char text[LF_FACESIZE] = "";
            ::SendMessageA(face, CB_GETLBTEXT, at, (LPARAM)text);
            m_Design.face = text;
        }
        return;
    }
    const int at = (int)::SendMessageA(face, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)m_Design.face.GetString());
    ::SendMessageA(face, CB_SETCURSEL, at, 0);
}

void CEtikettDesignDlg::EnableSender()
{
    const bool on = m_Design.printSender != 0;
    for (UINT id : {IDC_MEDIUM_SENDER, IDC_MEDIUM_SIZE_COMBO, IDC_MEDIUM_SENDER_SIZE_TEXT})
        Enable(this, id, on);
}

void CEtikettDesignDlg::ReadFields()
{
    CNewListCtrl2* list = ListOf(this);
    if (!list)
        return;
    const int rows = list->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        const DWORD_PTR i = list->GetItemData(row);
        if (i < DWORD_PTR(ADRESS_COLUMN_COUNT))
            m_Design.fields[i] = ListView_GetCheckState(list->m_hWnd, row) ? 1 : 0;
    }
}

void CEtikettDesignDlg::DrawPreview()
{
    const RECT page = {0, 0, m_Design.width, m_Design.height};
    ShowSampleLabel(m_Preview, m_Document, m_Design, true, page, page);
}

BOOL CEtikettDesignDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // A kit check box takes the click itself and then posts its own notice
    // (no control window) with the new state.
    if ((id == IDC_MEDIUM_PRINT_SENDER || id == IDC_MEDIUM_CAPITALS) && code == BN_CLICKED && lParam &&
        ::SendMessageA(reinterpret_cast<HWND>(lParam), WM_KIT_CHECKBOX_QUERY, 0, 0))
        return CNewDialog::OnCommand(wParam, lParam);
    if (id == IDC_MEDIUM_PRINT_SENDER && code == BN_CLICKED) {
        UpdateData(TRUE);
        EnableSender();
        DrawPreview();
        return TRUE;
    }
    const bool changed = (id == IDC_MEDIUM_SENDER && code == EN_KILLFOCUS) ||
                         (id == IDC_MEDIUM_CAPITALS && code == BN_CLICKED) ||
                         ((id == IDC_MEDIUM_SIZE_COMBO || id == IDC_MEDIUM_FONT_SIZE || id == IDC_MEDIUM_FONT_FACE) &&
                          code == CBN_SELCHANGE);
    if (changed) {
        UpdateData(TRUE);
        DrawPreview();
        return TRUE;
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

LRESULT CEtikettDesignDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LIST_ITEMSTATE && m_bInitialized) {
        ReadFields();
        DrawPreview();
        return 0;
    }
    return CNewDialog::WindowProc(message, wParam, lParam);
}

void CEtikettDesignDlg::DrawBackground(CDC* dc, RECT clip)
{
    CNewDialog::DrawBackground(dc, clip);
    HWND separator = ::GetDlgItem(m_hWnd, IDC_MEDIUM_SEPARATOR);
    if (!separator)
        return;
    RECT r = ChildRect(this, separator);
    RECT client;
    GetClientRect(&client);
    RECT area = {r.left, client.top, client.right, IsRectEmpty(&m_rcBottom) ? client.bottom : m_rcBottom.top};
    if (!IsRectEmpty(&clip) && !::IntersectRect(&area, &area, &clip))
        return;
    dc->FillSolidRect(&area, kPreviewBack);
    RECT line = {r.left, area.top, r.left + 1, area.bottom};
    dc->FillSolidRect(&line, kSeparatorColor);
}

// ---- CEtikettenOptionDlg --------------------------------------------------

CEtikettenOptionDlg::CEtikettenOptionDlg(CDruckMedium& medium, CWnd* parent)
    : CMediumOptionDlg(IDD_ETIKETTEN_OPTION, medium, parent, kSheetEdits, sizeof kSheetEdits / sizeof kSheetEdits[0])
{
}

BOOL CEtikettenOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (m_SheetPreview.SubclassDlgItem(IDC_MEDIUM_PREVIEW, this)) {
        m_SheetPreview.m_bSelectable = FALSE;
        m_SheetPreview.m_nSelected = -1;
    }
    SetupPreview(m_LabelPreview, IDC_MEDIUM_PREVIEW2, this, m_Document, m_crSurroundBack);
    m_Medium.Clamp();
    UpdateSheetTitle();
    ShowSheet();
    DrawLabelPreview();
    UpdateData(FALSE);
    return TRUE;
}

void CEtikettenOptionDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    int* n = m_Medium.m_nLayout;
    DDX_Count(dx, IDC_MEDIUM_COLUMNS, n[CDruckMedium::layoutColumns]);
    DDX_Count(dx, IDC_MEDIUM_ROWS, n[CDruckMedium::layoutRows]);
    const CString unit = GetTranslatedString(231);
    for (int i = 0; i < 4; ++i)
        DDX_IntUnit(dx, int(IDC_MEDIUM_BOX0 + UINT(i)), n[CDruckMedium::layoutLeft + i], unit);
    if (dx->m_bSaveAndValidate)
        m_Medium.Clamp();
}

void CEtikettenOptionDlg::ShowSheet()
{
    for (int i = 0; i < 4; ++i)
        m_SheetPreview.m_nMargins[i] = m_Medium.m_nLayout[CDruckMedium::layoutLeft + i];
    m_SheetPreview.m_nColumns = m_Medium.m_nLayout[CDruckMedium::layoutColumns];
    m_SheetPreview.m_nRows = m_Medium.m_nLayout[CDruckMedium::layoutRows];
    Repaint(m_SheetPreview);
}

void CEtikettenOptionDlg::UpdateSheetTitle()
{
    SetText(this, IDC_MEDIUM_SHEET_TITLE, FormatSheetTitle(m_Medium.m_nSubType));
}

void CEtikettenOptionDlg::DrawLabelPreview()
{
    const SIZE cell = GetSheetCellSize(m_Medium);
    const RECT page = {0, 0, cell.cx, cell.cy};
    ShowSampleLabel(m_LabelPreview, m_Document, m_Medium, true, page, page);
}

void CEtikettenOptionDlg::OnFieldsChanged()
{
    ShowSheet();
    DrawLabelPreview();
}

bool CEtikettenOptionDlg::OnClicked(UINT id)
{
    switch (id) {
    case IDC_MEDIUM_SHEET_TITLE:
        OnTitleLink();
        return true;
    case IDC_MEDIUM_DESIGN:
        OnDesign();
        return true;
    default:
        return false;
    }
}

void CEtikettenOptionDlg::OnTitleLink()
{
    UpdateData(TRUE);
    CMyPopupMenu menu;
    menu.AddItem(GetTranslatedString(kIdsManual), 0);
    menu.AddItem(GetTranslatedString(IDS_MAKER_AVERY), IDS_MAKER_AVERY);
    menu.AddItem(GetTranslatedString(IDS_MAKER_HERMA), IDS_MAKER_HERMA);
    int chosen = -1;
    if (!ShowLinkMenu(menu, this, IDC_MEDIUM_SHEET_TITLE, chosen))
        return;
    if (chosen == 0) {
        m_Medium.m_nSubType = 0;
    } else if (chosen == IDS_MAKER_AVERY || chosen == IDS_MAKER_HERMA) {
        if (!m_Medium.SelectStandardSheet(chosen, this))
            return;
    } else {
        return;
    }
    m_Medium.Clamp();
    UpdateData(FALSE);
    UpdateSheetTitle();
    ShowSheet();
    DrawLabelPreview();
}

void CEtikettenOptionDlg::OnDesign()
{
    UpdateData(TRUE);
    const SIZE cell = GetSheetCellSize(m_Medium);
    if (!m_Medium.EditDesign(this, cell.cx, cell.cy))
        return;
    UpdateData(FALSE);
    DrawLabelPreview();
}

// ---- CSelectEtikettenDlg --------------------------------------------------

CSelectEtikettenDlg::CSelectEtikettenDlg(int makerId, CWnd* parent)
    : CNewDialog(IDD_SELECT_ETIKETTEN, parent), m_nMaker(makerId)
{
}

BOOL CSelectEtikettenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (CNewListCtrl2* list = ListOf(this)) {
        FlattenListBorder(list);
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        list->SetColumnCount(4);
        for (int c = 0; c < 4; ++c)
            list->DefineColumn(c, GetTranslatedString(kIdsFirstCatalogueTitle + UINT(c)),
                               c == 1 || c == 2 ? LVCFMT_CENTER : LVCFMT_LEFT, 0);
        int numbers[kStandardSheetCount];
        const int count = ListMakerSheets(m_nMaker, numbers);
        const CString maker = GetTranslatedString(UINT(m_nMaker));
        for (int k = 0; k < count; ++k) {
            const CStandardSheet& sheet = *GetStandardSheet(numbers[k]);
            const int row = list->AddItem(maker, -1);
            if (row < 0)
                continue;
            list->SetCellText(row, 1, FormatSheetArticle(sheet));
            list->SetCellText(row, 2, FormatSheetCount(sheet));
            list->SetCellText(row, 3, FormatSheetSize(sheet));
            list->SetItemData(row, (DWORD_PTR)numbers[k]);
        }
        static const char* const kSamples[] = {"Avery / Zweckform ", "XXXXXXX", "Anzahla", nullptr};
        list->SizeColumnsToTexts(3, kSamples);
        list->SortByColumn(1);
    }
    if (m_nSheet > 0)
        PostMessage(WM_COMMAND, IDC_MEDIUM_SHOW_SHEET, 0);
    UpdateOkButton();
    return TRUE;
}

int CSelectEtikettenDlg::GetSelectedSheet()
{
    CNewListCtrl2* list = ListOf(this);
    if (!list)
        return 0;
    const int row = ListView_GetNextItem(list->m_hWnd, -1, LVNI_SELECTED);
    return row < 0 ? 0 : int(list->GetItemData(row));
}

void CSelectEtikettenDlg::UpdateOkButton()
{
    Enable(this, IDOK, GetSelectedSheet() != 0);
}

void CSelectEtikettenDlg::ShowPresetSheet()
{
    CNewListCtrl2* list = ListOf(this);
    if (!list)
        return;
    const int rows = list->GetItemCount();
    for (int row = 0; row < rows; ++row) {
        if (int(list->GetItemData(row)) == m_nSheet) {
            list->SelectAndShow(row);
            break;
        }
    }
    UpdateOkButton();
}

BOOL CSelectEtikettenDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_MEDIUM_SHOW_SHEET) {
        ShowPresetSheet();
        return TRUE;
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

BOOL CSelectEtikettenDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header && header->idFrom == IDC_MEDIUM_LIST && header->code == NM_DBLCLK) {
        PostMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    return CNewDialog::OnNotify(wParam, lParam, result);
}

LRESULT CSelectEtikettenDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LIST_SELECTION) {
        UpdateOkButton();
        return 0;
    }
    return CNewDialog::WindowProc(message, wParam, lParam);
}

void CSelectEtikettenDlg::OnOK()
{
    const int sheet = GetSelectedSheet();
    if (!ComputeSheetMargins(sheet, m_Result))
        return;
    m_nSheet = sheet;
    EndDialog(IDOK);
}
