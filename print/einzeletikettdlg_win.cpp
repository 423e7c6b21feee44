/*
 * Asks for the number of labels and the first label to use on a sheet. The medium is the caller's
 * object, so changes made through the settings link reach the caller directly. ShowGrid copies its
 * layout into the preview and must run again after each such change. The chosen position goes from
 * the preview into g_nLabelStart on OK and before the settings open, and CheckedLabelStart fits it
 * to the current sheet.
 */
#include "print/einzeletikettdlg.h"

#include <cstdlib>

#include "base/language.h"
#include "fw/ddx.h"
#include "print/druckmedium.h"

namespace {

const UINT kIdsLabel = 236;        // "Etikett"
const UINT kIdsLabels = 237;       // "Etiketten"
const UINT kIdsPrintLabels = 150;  // "Etiketten drucken"

}  // namespace

int g_nLabelStart = 0;

int CheckedLabelStart(const CDruckMedium& medium)
{
    // Multiplied in 64 bits so that large counts cannot overflow.
    const long long cells = static_cast<long long>(medium.m_nLayout[CDruckMedium::layoutColumns]) *
                            medium.m_nLayout[CDruckMedium::layoutRows];
    // Positions count from 0: a sheet of 3 x 8 has 24 labels, so 23 is the last valid start and 24
    // becomes 0. The global itself is corrected, not just the result.
    if (g_nLabelStart < 0 || g_nLabelStart >= cells)
        g_nLabelStart = 0;
    return g_nLabelStart;
}

CEinzelEtikettDlg::CEinzelEtikettDlg(CDruckMedium& medium, CWnd* parent)
    : CNewDialog(IDD_EINZEL_ETIKETT, parent), m_Medium(medium)
{
}

BOOL CEinzelEtikettDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (!m_bCountShown) {
        // The start text and the preview move up into the count's place.
        RECT countText = {};
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LABEL_COUNT_TEXT), &countText);
        RECT startText = {};
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_LABEL_START_TEXT), &startText);
        // Both rectangles are in screen coordinates, which is enough for a difference. It is taken
        // before either control moves.
        const int up = startText.top - countText.top;
        for (UINT id : {IDC_LABEL_START_TEXT, IDC_LABEL_PREVIEW}) {
            HWND item = ::GetDlgItem(m_hWnd, id);
            // Screen coordinates must become client coordinates of the dialog, because
            // SetWindowPos places a child relative to its parent.
            RECT r = {};
            ::GetWindowRect(item, &r);
            ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            ::SetWindowPos(item, nullptr, r.left, r.top - up, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LABEL_COUNT_TEXT), SW_HIDE);
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LABEL_COUNT), SW_HIDE);
    }
    m_Preview.SubclassDlgItem(IDC_LABEL_PREVIEW, this);
    m_Preview.FitToA4();
    m_Preview.m_bSelectable = TRUE;
    CheckedLabelStart(m_Medium);
    if (m_bMultiLabel) {
        ::SetDlgItemTextA(m_hWnd, IDC_LABEL_TITLE, "<h1><blue>" + GetTranslatedString(kIdsPrintLabels));
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_LABEL_TITLE), nullptr, TRUE);
    }
    if (m_bMultiLabel || !m_pEditSettings)
        ::ShowWindow(::GetDlgItem(m_hWnd, IDC_LABEL_SETTINGS), SW_HIDE);
    ShowGrid();
    UpdateData(FALSE);
    return TRUE;
}

void CEinzelEtikettDlg::ShowGrid()
{
    // Relies on the four margins standing next to each other in the layout, in the order left,
    // top, right, bottom.
    for (int i = 0; i < 4; ++i)
        m_Preview.m_nMargins[i] = m_Medium.m_nLayout[CDruckMedium::layoutLeft + i];
    m_Preview.m_nColumns = m_Medium.m_nLayout[CDruckMedium::layoutColumns];
    m_Preview.m_nRows = m_Medium.m_nLayout[CDruckMedium::layoutRows];
    m_Preview.m_nSelected = CheckedLabelStart(m_Medium);
    m_Preview.Invalidate();
}

// "3 Etiketten" in the edit; reading takes its leading number, and a text
// without one counts 0 (no labels), never a failure.
void CEinzelEtikettDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    if (!m_bCountShown)
        return;
    if (dx->m_bSaveAndValidate) {
        char text[64] = {};
        ::GetDlgItemTextA(m_hWnd, IDC_LABEL_COUNT, text, sizeof text);
        const long count = std::strtol(text, nullptr, 10);
        // Limits the number to what an int holds, with negative input counting as 0: "-2
        // Etiketten" gives 0.
        m_nCount = count > 0x7FFFFFFF ? 0x7FFFFFFF : count < 0 ? 0
                                                               : static_cast<int>(count);
        return;
    }
    CString text;
    // Only exactly 1 takes the singular; 0 gives "0 Etiketten".
    text.Format("%d %s", m_nCount, GetTranslatedString(m_nCount == 1 ? kIdsLabel : kIdsLabels).GetString());
    ::SetDlgItemTextA(m_hWnd, IDC_LABEL_COUNT, text);
}

BOOL CEinzelEtikettDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (id == IDC_LABEL_COUNT && code == EN_KILLFOCUS) {
        // Reading and writing back completes the text: a typed "5" becomes "5 Etiketten".
        UpdateData(TRUE);
        UpdateData(FALSE);
        return TRUE;
    }
    if (id == IDC_LABEL_PREVIEW && code == BN_DOUBLECLICKED) {
        // Posted, not called, so the preview finishes handling its double click before the dialog
        // closes.
        PostMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    if (id == IDC_LABEL_SETTINGS && code == BN_CLICKED) {
        OnSettings();
        return TRUE;
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

void CEinzelEtikettDlg::OnOK()
{
    // Cancel does not come through here, so a selection made since the last store is dropped.
    g_nLabelStart = m_Preview.m_nSelected;
    CNewDialog::OnOK();
}

void CEinzelEtikettDlg::OnSettings()
{
    // The selection is stored first because ShowGrid sets it again from the global. It survives if
    // it still fits the changed sheet: 20 on 3 x 8 becomes 0 on 2 x 7, which has 14 labels.
    g_nLabelStart = m_Preview.m_nSelected;
    if (!m_pEditSettings || !m_pEditSettings(m_Medium, this))
        return;
    m_bSettingsChanged = true;
    ShowGrid();
}
