/*
 * Lets the user edit margins, list font size and gallery columns on a copy of the stored print
 * options. RunPrintOptionsDialog loads the copy, runs the dialog and stores it after OK. Inside
 * the dialog the combo lists are filled first, then DoDataExchange moves the values between
 * m_Options and the controls in both directions. Leaving a margin edit runs that exchange both
 * ways.
 */
#include "print/druckenoptiondlg.h"

#include "base/language.h"
#include "fw/array.h"
#include "store/stammdaten.h"
#include "ui/controls/combos.h"
#include "ui/dialogs/kitddx.h"

namespace {

const UINT kIdsUnitMm = 231;   // "mm"
const UINT kIdsColumns = 190;  // "%d Spalten"
const UINT kMarginIds[] = {IDC_MARGIN_LEFT, IDC_MARGIN_TOP, IDC_MARGIN_RIGHT, IDC_MARGIN_BOTTOM};

// Empties the list (and a kit list's images) and fills it with texts and
// item data, every item as high as the selection field.
void FillCombo(CWnd* dialog, UINT id, const CStringArray& texts, const CDWordArray& data)
{
    HWND combo = ::GetDlgItem(dialog->m_hWnd, id);
    if (!combo)
        return;
    // A kit combo keeps images of its own, which resetting the list through a message would not
    // remove.
    if (CBitmapCombo* kit = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(combo)))
        kit->m_ImageList.DeleteImageList();
    ::SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
    for (INT_PTR i = 0; i < texts.GetSize(); ++i) {
        const int at = (int)::SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM)texts[i].GetString());
        // A negative result is an error code and no index; that entry is left out and the rest
        // still follow. The returned index is used below instead of i, because a sorted list may
        // insert elsewhere.
        if (at < 0)
            continue;
        ::SendMessageA(combo, CB_SETITEMDATA, at, data[i]);
        ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
    }
}

}  // namespace

CDruckenOptionDlg::CDruckenOptionDlg(CWnd* parent) : CNewDialog(IDD_DRUCKEN_OPTIONS, parent) {}

BOOL CDruckenOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The lists must be filled before UpdateData, which selects the entries matching the options.
    FillChoices();
    UpdateData(FALSE);
    return TRUE;
}

void CDruckenOptionDlg::FillChoices()
{
    CStringArray texts;
    CDWordArray data;
    for (int size : kListFontSizeChoices) {
        CString text;
        text.Format("%d", size);
        texts.Add(text);
        // All font sizes carry the same item data, so the entry's text tells them apart, and
        // DoDataExchange uses the number exchange for this list.
        data.Add(255);
    }
    FillCombo(this, IDC_LIST_FONT_SIZE, texts, data);
    texts.RemoveAll();
    data.RemoveAll();
    for (int columns = kGalleryColumnsFirst; columns <= kGalleryColumnsLast; ++columns) {
        CString text;
        FormatTranslatedString(text, kIdsColumns, columns);
        texts.Add(text);
        // The column count lies above the low byte: 3 columns give 3 * 256 + 255 = 1023.
        data.Add((DWORD)columns * 256 + 255);
    }
    FillCombo(this, IDC_GALLERY_COLUMNS, texts, data);
}

void CDruckenOptionDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    const CString unit = GetTranslatedString(kIdsUnitMm);
    DDX_LongUnit(dx, IDC_MARGIN_LEFT, m_Options.m_nLeft, unit);
    DDX_LongUnit(dx, IDC_MARGIN_TOP, m_Options.m_nTop, unit);
    DDX_LongUnit(dx, IDC_MARGIN_RIGHT, m_Options.m_nRight, unit);
    DDX_LongUnit(dx, IDC_MARGIN_BOTTOM, m_Options.m_nBottom, unit);
    DDX_CBNumber(dx, IDC_LIST_FONT_SIZE, m_Options.m_nListFontSize);
    DDX_CBItemData(dx, IDC_GALLERY_COLUMNS, m_Options.m_nGalleryColumns);
}

BOOL CDruckenOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == EN_KILLFOCUS) {
        for (UINT id : kMarginIds) {
            if (LOWORD(wParam) == id) {
                OnMarginKillFocus();
                return TRUE;
            }
        }
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

void CDruckenOptionDlg::OnMarginKillFocus()
{
    // The focus is noted before the exchange, which may move it. If the exchange fails, the method
    // ends without writing the values back or restoring the focus.
    HWND focus = ::GetFocus();
    if (!UpdateData(TRUE))
        return;
    UpdateData(FALSE);
    if (focus && ::IsWindow(focus))
        ::SetFocus(focus);
}

BOOL RunPrintOptionsDialog(CWnd* parent)
{
    // One settings object serves loading and storing. Cancel stores nothing, since the dialog
    // changes only its own copy; FALSE therefore means either Cancel or a failed store.
    CStammDaten settings;
    CDruckenOptionDlg dialog(parent);
    LoadPrintOptions(settings, dialog.m_Options);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    return SavePrintOptions(settings, dialog.m_Options) ? TRUE : FALSE;
}
