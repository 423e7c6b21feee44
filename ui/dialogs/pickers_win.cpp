/*
 * Runs the two pickers as modal dialogs around a copy of the caller's values. Each Choose function
 * fills a dialog object, runs it and takes the answer over only after IDOK. Both dialogs let
 * CNewDialog finish its set-up first and fill their lists afterwards. The symbol picker identifies
 * a symbol by its row, whereas the language picker reads item data, because languages that are not
 * offered shift the rows.
 */
#include "ui/dialogs/pickers.h"

#include "base/appconfig.h"
#include "base/basetexts.h"
#include "base/date.h"
#include "base/dpi.h"
#include "base/language.h"
#include "base/stringtable.h"
#include "fw/ddx.h"
#include "fw/resources.h"
#include "ui/controls/combos.h"
#include "ui/dialogs/kitddx.h"
#include "ui/core/theme.h"
#include "ui/dialogs/unibox.h"

namespace {

// Width of a bitmap resource in pixels; 0 when it cannot be read.
int GetBitmapWidth(UINT id)
{
    // Loaded in the resource's own size, because GetSymbolCount divides by 32 unscaled pixels.
    CBitmap bitmap;
    if (!bitmap.Attach(::LoadImageA(FwGetResourceHandle(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                    LR_CREATEDIBSECTION)))
        return 0;
    BITMAP info = {};
    return bitmap.GetBitmap(&info) ? info.bmWidth : 0;
}

// Gives null when the control is missing or no CBitmapCombo is attached to it. The fill methods
// then skip the picture set-up and still fill the combo by messages.
CBitmapCombo* KitCombo(CWnd* dialog, UINT id)
{
    return dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(::GetDlgItem(dialog->m_hWnd, id)));
}

}  // namespace

// --- symbol picker

BEGIN_MESSAGE_MAP(CUniSymbolWaehlenDlg, CNewDialog)
    ON_COMMAND(IDC_SYMBOL_NONE, OnNoSymbol)
END_MESSAGE_MAP()

CUniSymbolWaehlenDlg::CUniSymbolWaehlenDlg(CWnd* parent)
    : CNewDialog(IDD_SYMBOL_PICKER, parent), m_nBitmapId(GetThemeBitmap(THEME_BMP_LARGE_SYMBOLS))
{
    // The list view stays for the dialog's own list.
    m_bConvertLists = FALSE;
}

BOOL CUniSymbolWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    m_List.SubclassDlgItem(IDC_SYMBOL_LIST, this);
    m_List.InitListStyle();
    m_List.ModifyStyle(WS_BORDER, 0, SWP_FRAMECHANGED);
    const SIZE icon = ScaleSizeForDpi(32, 32);
    m_List.SetIconImages(m_nBitmapId, icon.cx, icon.cy);

    // An unreadable strip has width 0, which GetSymbolCount turns into 1, so the list still gets
    // one row.
    m_nCount = GetSymbolCount(GetBitmapWidth(m_nBitmapId));
    for (int i = 0; i < m_nCount; ++i) {
        CString text;
        FormatTranslatedString(text, IDS_SYMBOL_ITEM, i + 1);
        // Row, image and symbol number are all the same 0-based i, which lets OnOK take the row as
        // the answer. Only the caption counts from 1.
        m_List.InsertItem(i, text, i);
    }

    if (CWnd* none = GetDlgItem(IDC_SYMBOL_NONE))
        none->ShowWindow(m_bOfferNone ? SW_SHOW : SW_HIDE);

    // Skips -1 and also an index beyond the present strip; the list then opens without a
    // preselected symbol.
    if (m_nSymbol >= 0 && m_nSymbol < m_List.GetItemCount()) {
        if (IsOutsidePage(m_nSymbol, m_List.GetTopIndex(), m_List.GetCountPerPage()))
            m_List.EnsureVisible(m_nSymbol, FALSE);
        // Item -1 addresses all rows, so no other row stays selected beside the one set next.
        m_List.SetItemState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
        m_List.SetItemState(m_nSymbol, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    return TRUE;
}

void CUniSymbolWaehlenDlg::OnOK()
{
    const int chosen = m_List.GetNextItem(-1, LVNI_SELECTED);
    // Without a selection the dialog shows a message and stays open, so a plain OK cannot return
    // -1.
    if (chosen < 0) {
        UniMessageBoxId(IDS_SYMBOL_NONE_CHOSEN, 0x40);
        return;
    }
    m_nSymbol = chosen;
    EndDialog(IDOK);
}

// Leaves with IDOK on purpose: ChooseSymbol then writes the -1 back, while Cancel keeps the old
// index.
void CUniSymbolWaehlenDlg::OnNoSymbol()
{
    m_nSymbol = -1;
    EndDialog(IDOK);
}

bool ChooseSymbol(int& index, CWnd* parent)
{
    CUniSymbolWaehlenDlg dialog(parent);
    dialog.m_nSymbol = index;
    if (dialog.DoModal() != IDOK)
        return false;
    index = dialog.m_nSymbol;
    return true;
}

// --- language picker

CUniSpracheWaehlenDlg::CUniSpracheWaehlenDlg(CWnd* parent) : CNewDialog(IDD_LANGUAGE_PICKER, parent)
{
    m_crPanelBack = 0xFFFFFF;
}

BOOL CUniSpracheWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    // Has to follow the base call. The translation looks up the whole text, so a heading changed
    // earlier would no longer be found.
    if (GetThemeStyle(THEME_STYLE_LOOK) > 0) {
        for (UINT id : {IDC_LANGUAGE_HEADING, IDC_DATEFORMAT_HEADING}) {
            CString text;
            GetDlgItemText(id, text);
            text.Replace("<big>", "<h1>");
            text.Replace("</big>", "</h1>");
            SetDlgItemText(id, text);
        }
    }
    FillLanguages();
    FillDateFormats();
    // The transfer made by the base ran before the combos were filled, so the selections are set
    // again here.
    UpdateData(FALSE);
    return TRUE;
}

void CUniSpracheWaehlenDlg::FillLanguages()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_LANGUAGE_COMBO);
    if (!combo)
        return;
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    if (CBitmapCombo* kit = KitCombo(this, IDC_LANGUAGE_COMBO))
        kit->SetBitmap(IDB_LANGUAGE_FLAGS);
    // The index -1 asks for the height of the closed field; each line then gets the same height.
    const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    int listed[7];
    const int count = GetListedLanguages(m_bOffered, listed);
    for (int i = 0; i < count; ++i) {
        CString name;
        LoadStringResource(IDS_LANGUAGE_NAME_FIRST + listed[i], name);
        int at = (int)::SendMessageA(combo, CB_INSERTSTRING, (WPARAM)i, (LPARAM)name.GetString());
        if (at < 0)
            continue;
        ::SendMessageA(combo, CB_SETITEMDATA, at, LanguageItemData(listed[i]));
        ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
    }
}

void CUniSpracheWaehlenDlg::FillDateFormats()
{
    HWND combo = ::GetDlgItem(m_hWnd, IDC_DATEFORMAT_COMBO);
    if (!combo)
        return;
    if (CBitmapCombo* kit = KitCombo(this, IDC_DATEFORMAT_COMBO))
        kit->m_ImageList.DeleteImageList();
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    CDate today;
    today.SetToday();
    for (int i = 0; i < DATE_FORMAT_COUNT; ++i) {
        CString pattern;
        LoadStringResource(IDS_DATE_PATTERN_FIRST + i, pattern);
        CString line = MakeDateFormatLine(pattern, today.GetDay(), today.GetMonth(), today.GetYear());
        // The formats go in by number and without gaps, so DoDataExchange can use the line's
        // position as the format.
        int at = (int)::SendMessageA(combo, CB_INSERTSTRING, (WPARAM)i, (LPARAM)line.GetString());
        if (at < 0)
            continue;
        ::SendMessageA(combo, CB_SETITEMDATA, at, 255);
        ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
    }
}

void CUniSpracheWaehlenDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_LANGUAGE_COMBO);
    if (!dx->m_bSaveAndValidate) {
        unsigned language = (unsigned)m_nLanguage;
        DDX_CBItemData(dx, IDC_LANGUAGE_COMBO, language);
    } else {
        // Without a selection (the current language is not offered) the
        // language stays as it was instead of falling back to German.
        const bool shown = combo && ::SendMessageA(combo, CB_GETCURSEL, 0, 0) >= 0;
        unsigned language = 0;
        if (shown)
            DDX_CBItemData(dx, IDC_LANGUAGE_COMBO, language);
        // An answer outside 0 to 6 also leaves the language unchanged.
        m_nLanguage = ResolveChosenLanguage(m_nLanguage, shown, (int)language);
    }
    DDX_CBIndex(dx, IDC_DATEFORMAT_COMBO, m_nDateFormat);
}

bool ChooseLanguage(const CString& fileName, CWnd* parent)
{
    CLanguageTable& table = CLanguageTable::GetInstance();
    CUniSpracheWaehlenDlg dialog(parent);
    for (int i = 0; i < 7; ++i)
        dialog.m_bOffered[i] = table.m_bOffered[i];
    dialog.m_nLanguage = GetLanguageIndex();
    dialog.m_nDateFormat = GetDateFormatCode();
    if (dialog.DoModal() != IDOK)
        return false;
    int language = GetLanguageIndex();
    if (dialog.m_nLanguage >= 0 && dialog.m_nLanguage < LANGUAGE_COUNT)
        language = dialog.m_nLanguage;
    CAppProfile& profile = GetAppProfile();
    const CString section = GetAppProfileSection();
    profile.WriteProfileInt(section, "Language", language);
    profile.WriteProfileInt(section, "DateFormat", dialog.m_nDateFormat);
    // The call gets the file name but not the chosen language, so the profile has to be written
    // before it.
    InitLanguage(fileName);
    return true;
}
