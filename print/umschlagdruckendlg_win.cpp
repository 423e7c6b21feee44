/*
 * Shows the envelope layout in both feeding positions and turns a click into the choice.
 * OnInitDialog draws the medium's layout into the two document members and points the preview
 * controls at them; OnCommand stores m_nFeed and ends the dialog. m_bSingle must be set before the
 * dialog opens, as the title is chosen during initialisation.
 */
#include "print/umschlagdruckendlg.h"

#include "base/language.h"
#include "print/druckmedium.h"

namespace {

const UINT kIdsSingleEnvelopeTitle = 238;  // "<h1><blue>Wie wird der Umschlag ... eingelegt?"
const UINT kAlignCentreBottom = 9;

}  // namespace

CUmschlagDruckenDlg::CUmschlagDruckenDlg(const CDruckMedium& medium, CWnd* parent)
    : CNewDialog(IDD_UMSCHLAG_DRUCKEN, parent), m_Medium(medium)
{
}

BOOL CUmschlagDruckenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    if (m_bSingle) {
        ::SetDlgItemTextA(m_hWnd, IDC_ENVELOPE_TITLE, GetTranslatedString(kIdsSingleEnvelopeTitle));
        ::InvalidateRect(::GetDlgItem(m_hWnd, IDC_ENVELOPE_TITLE), nullptr, TRUE);
    }
    // References, so the loop works on the dialog's own members; the documents must last as long
    // as the controls that point to them.
    struct Preview {
        CNewDCPreview& control;
        UINT id;
        CPrintDocument& document;
        bool rotated;
    };
    const Preview previews[] = {
        {m_PreviewLying, IDC_ENVELOPE_LYING, m_DocLying, false},
        {m_PreviewStanding, IDC_ENVELOPE_STANDING, m_DocStanding, true},
    };
    for (const Preview& p : previews) {
        p.document.Reset();
        m_Medium.DrawLayout(&p.document, p.rotated);
        // A control that cannot be subclassed is skipped, and the other preview is still set up.
        if (!p.control.SubclassDlgItem(p.id, this))
            continue;
        // SWP_FRAMECHANGED makes Windows recalculate the frame, without which the added scroll bar
        // style may not take effect.
        p.control.ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
        p.control.m_clrBackground = m_crSurroundBack;
        p.control.m_pDocument = &p.document;
        p.control.m_nAlign = kAlignCentreBottom;
        p.control.Invalidate();
    }
    return TRUE;
}

BOOL CUmschlagDruckenDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_ENVELOPE_LYING:
        case IDC_ENVELOPE_NORMAL_LINK:
            // Stored before the dialog ends, for the caller to read. EndDialog is called directly
            // because OnOK does nothing here.
            m_nFeed = 1;
            EndDialog(IDOK);
            return TRUE;
        case IDC_ENVELOPE_STANDING:
        case IDC_ENVELOPE_STANDING_LINK:
            m_nFeed = 0;
            EndDialog(IDOK);
            return TRUE;
        default:
            break;
        }
    }
    return CNewDialog::OnCommand(wParam, lParam);
}
