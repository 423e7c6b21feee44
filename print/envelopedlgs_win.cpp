// The Dymo label options, the envelope options and the envelope format.
#include "print/mediumdlgs.h"

#include "base/language.h"
#include "print/mediumdlgs_common.h"
#include "ui/cmdbar/metromenu.h"
#include "ui/dialogs/kitddx.h"

using namespace mediumdlg;

namespace {

const UINT kIdsUnitMm = 231;
// DoDataExchange code aside, only OnTypeLink uses this id: it adds the type number 0 to 3, so type
// 2 fetches string 1254. The strings must keep the order of the subtypes.
const UINT kIdsManual = 1252;         // then "Dymo 99010", "Dymo 99012", "Dymo 99014"
// Three consecutive strings, added to the combo in this order. The list index is the address
// position, so the order must match kAddressLeft to kAddressManual.
const UINT kIdsFirstPosition = 1244;  // "Adresse links drucken" .. "Position manuell festlegen"
const COLORREF kHintColor = 0x646464;

const UINT kSixEdits[] = {IDC_MEDIUM_WIDTH, IDC_MEDIUM_HEIGHT, IDC_MEDIUM_BOX0,
                          IDC_MEDIUM_BOX1, IDC_MEDIUM_BOX2, IDC_MEDIUM_BOX3};
const UINT kDymoTexts[] = {1238, 1239, 1246, 1247, 1248, 1249};
// The order matters: DoDataExchange pairs entry i with m_nLayout[i], so the width edit belongs to
// slot 2 and the height edit to slot 3.
const UINT kBoxEdits[] = {IDC_MEDIUM_BOX0, IDC_MEDIUM_BOX1, IDC_MEDIUM_WIDTH, IDC_MEDIUM_HEIGHT};
// What ShowPositionFields shows for a manual position and hides otherwise: the box edits together
// with the picture, the hint and the texts around them.
const UINT kPositionFields[] = {IDC_MEDIUM_POSITION_PICTURE, IDC_MEDIUM_HINT, 1236, 1237, 1238, 1239,
                                IDC_MEDIUM_BOX0, IDC_MEDIUM_BOX1, IDC_MEDIUM_WIDTH, IDC_MEDIUM_HEIGHT};

}  // namespace

// ---- CDymoOptionDlg -------------------------------------------------------

CDymoOptionDlg::CDymoOptionDlg(CDruckMedium& medium, CWnd* parent)
    : CMediumOptionDlg(IDD_DYMO_OPTION, medium, parent, kSixEdits, sizeof kSixEdits / sizeof kSixEdits[0])
{
}

// Clamp runs before the link, the preview and the final UpdateData(FALSE), so all three show the
// same clamped layout.
BOOL CDymoOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    SetupPreview(m_Preview, IDC_MEDIUM_PREVIEW, this, m_Document, m_crSurroundBack);
    m_Medium.Clamp();
    UpdateTypeLink();
    EnableEdits();
    DrawPreview();
    UpdateData(FALSE);
    return TRUE;
}

// The loop relies on two runs of four: the control ids from IDC_MEDIUM_BOX0 and the layout slots
// from layoutLeft. After a save the medium is clamped, but the edits keep the typed text until the
// next UpdateData(FALSE).
void CDymoOptionDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    int* n = m_Medium.m_nLayout;
    const CString unit = GetTranslatedString(kIdsUnitMm);
    DDX_IntUnit(dx, IDC_MEDIUM_WIDTH, n[CDruckMedium::layoutColumns], unit);
    DDX_IntUnit(dx, IDC_MEDIUM_HEIGHT, n[CDruckMedium::layoutRows], unit);
    for (int i = 0; i < 4; ++i)
        DDX_IntUnit(dx, int(IDC_MEDIUM_BOX0 + UINT(i)), n[CDruckMedium::layoutLeft + i], unit);
    if (dx->m_bSaveAndValidate)
        m_Medium.Clamp();
}

void CDymoOptionDlg::UpdateTypeLink()
{
    SetText(this, IDC_MEDIUM_DYMO_TYPE, FormatDymoTypeLink(m_Medium));
}

// Only the manual type leaves size and margins open to typing. For the other types ApplyDymoType
// sets the medium and the edits merely show it, so this must run after each change of type.
void CDymoOptionDlg::EnableEdits()
{
    const bool manual = m_Medium.m_nSubType == CDruckMedium::kDymoManual;
    for (UINT id : kSixEdits)
        Enable(this, id, manual);
    for (UINT id : kDymoTexts)
        Enable(this, id, manual);
}

// The layout is in millimetres, the preview in tenths. Right and bottom are margins counted from
// the far edge: a width of 89 with a right margin of 5 puts the right side of the area at (89 - 5)
// * 10 = 840.
void CDymoOptionDlg::DrawPreview()
{
    const int* n = m_Medium.m_nLayout;
    const int width = n[CDruckMedium::layoutColumns];
    const int height = n[CDruckMedium::layoutRows];
    const RECT area = {n[CDruckMedium::layoutLeft] * 10, n[CDruckMedium::layoutTop] * 10,
                       (width - n[CDruckMedium::layoutRight]) * 10, (height - n[CDruckMedium::layoutBottom]) * 10};
    ShowSampleLabel(m_Preview, m_Document, m_Medium, false, RECT{0, 0, width * 10, height * 10}, area);
}

// Works from m_Medium as it stands; the edits are neither read nor rewritten here.
void CDymoOptionDlg::OnFieldsChanged()
{
    UpdateTypeLink();
    DrawPreview();
}

bool CDymoOptionDlg::OnClicked(UINT id)
{
    switch (id) {
    case IDC_MEDIUM_DYMO_TYPE:
        OnTypeLink();
        return true;
    case IDC_MEDIUM_PREVIEW:
    case IDC_MEDIUM_DESIGN:
        OnDesign();
        return true;
    default:
        return false;
    }
}

// Typed values are read first, because UpdateData(FALSE) below overwrites the edits from m_Medium.
// If the menu is dismissed, the type stays as it was and nothing is redrawn.
void CDymoOptionDlg::OnTypeLink()
{
    UpdateData(TRUE);
    CMyPopupMenu menu;
    for (int type = 0; type <= 3; ++type)
        menu.AddItem(GetTranslatedString(kIdsManual + UINT(type)), UINT(type));
    int chosen = m_Medium.m_nSubType;
    // The menu offers 0 to 3 and starts from the current type. The range test keeps any other
    // number away from ApplyDymoType.
    if (!ShowLinkMenu(menu, this, IDC_MEDIUM_DYMO_TYPE, chosen) || chosen < 0 || chosen > 3)
        return;
    // The medium has to change first, since the four refreshes below all take their state from it.
    ApplyDymoType(m_Medium, chosen);
    UpdateData(FALSE);
    UpdateTypeLink();
    EnableEdits();
    DrawPreview();
}

// Reading the edits first makes the design open at the size just typed. The size goes over in
// tenths of a millimetre, so a width of 89 is passed as 890.
void CDymoOptionDlg::OnDesign()
{
    UpdateData(TRUE);
    if (!m_Medium.EditDesign(this, m_Medium.m_nLayout[CDruckMedium::layoutColumns] * 10,
                             m_Medium.m_nLayout[CDruckMedium::layoutRows] * 10))
        return;
    UpdateData(FALSE);
    DrawPreview();
}

// ---- CUmschlagOptionDlg ---------------------------------------------------

CUmschlagOptionDlg::CUmschlagOptionDlg(CDruckMedium& medium, CWnd* parent)
    : CMediumOptionDlg(IDD_UMSCHLAG_OPTION, medium, parent, kBoxEdits, sizeof kBoxEdits / sizeof kBoxEdits[0])
{
}

// The order counts: the position is derived from the clamped layout, and the combo must hold its
// strings before UpdateData(FALSE) can select the entry for m_nPosition. ShowPositionFields then
// depends on that position too.
BOOL CUmschlagOptionDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    m_Medium.Clamp();
    m_nPosition = GetAddressPosition(m_Medium);
    if (HWND combo = ::GetDlgItem(m_hWnd, IDC_MEDIUM_SIZE_COMBO)) {
        // FromHandlePermanent gives null if no lasting window object is attached to the combo, and
        // the cast then gives null as well, so a plain combo is left alone.
        if (auto* kit = dynamic_cast<CBitmapCombo*>(CWnd::FromHandlePermanent(combo)))
            kit->m_ImageList.DeleteImageList();
        // Item -1 means the selection field. Its height is given to each list row below, so that
        // the rows match the closed combo.
        const int fieldHeight = (int)::SendMessageA(combo, CB_GETITEMHEIGHT, (WPARAM)-1, 0);
        for (int i = 0; i < 3; ++i) {
            const int at = (int)::SendMessageA(combo, CB_ADDSTRING, 0,
                                               (LPARAM)GetTranslatedString(kIdsFirstPosition + UINT(i)).GetString());
            // CB_ADDSTRING answers with a negative number on failure; without a row there is
            // nothing to attach data or a height to.
            if (at < 0)
                continue;
            ::SendMessageA(combo, CB_SETITEMDATA, at, i * 256 + 255);
            ::SendMessageA(combo, CB_SETITEMHEIGHT, at, fieldHeight);
        }
    }
    ColorTitle(this, IDC_MEDIUM_HINT, kHintColor, CLR_INVALID);
    SetupPreview(m_EnvelopePreview, IDC_MEDIUM_PREVIEW, this, m_EnvelopeDocument, m_crSurroundBack);
    SetupPreview(m_AddressPreview, IDC_MEDIUM_PREVIEW2, this, m_AddressDocument, m_crSurroundBack);
    UpdateData(FALSE);
    ShowPositionFields();
    UpdateEnvelopePreview();
    UpdateAddressPreview();
    return TRUE;
}

// Slots 0 to 3 of the layout hold the address box here, with 2 and 3 as its width and height. The
// size of the envelope itself is in layoutColumns and layoutRows and has no edits in this dialog.
void CUmschlagOptionDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, IDC_MEDIUM_SIZE_COMBO, m_nPosition);
    const CString unit = GetTranslatedString(kIdsUnitMm);
    for (int i = 0; i < 4; ++i)
        DDX_IntUnit(dx, int(kBoxEdits[i]), m_Medium.m_nLayout[i], unit);
    if (dx->m_bSaveAndValidate) {
        // A combo without a selection reports -1. Any index outside the known positions becomes
        // manual, which leaves the box as it is instead of applying a position.
        if (m_nPosition < kAddressLeft || m_nPosition > kAddressManual)
            m_nPosition = kAddressManual;
        m_Medium.Clamp();
    }
}

void CUmschlagOptionDlg::ShowPositionFields()
{
    for (UINT id : kPositionFields)
        Show(this, id, m_nPosition == kAddressManual);
}

// The link text is renewed together with the drawing, so a caller that changes the envelope needs
// no separate step for it.
void CUmschlagOptionDlg::UpdateEnvelopePreview()
{
    m_EnvelopeDocument.Reset();
    m_Medium.DrawLayout(&m_EnvelopeDocument, false);
    Repaint(m_EnvelopePreview);
    SetText(this, IDC_MEDIUM_ENVELOPE_LINK, FormatEnvelopeLink(m_Medium));
}

// Shows the address box by itself, moved to the origin, with the whole page as the drawing area: a
// box of 80 x 40 mm becomes a page of 800 x 400.
void CUmschlagOptionDlg::UpdateAddressPreview()
{
    const RECT page = {0, 0, m_Medium.m_nLayout[2] * 10, m_Medium.m_nLayout[3] * 10};
    ShowSampleLabel(m_AddressPreview, m_AddressDocument, m_Medium, true, page, page);
}

// Windows sends CBN_SELCHANGE for a choice by the user, not when a program sets the selection, so
// the UpdateData(FALSE) calls in this class do not come back here.
BOOL CUmschlagOptionDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_MEDIUM_SIZE_COMBO && HIWORD(wParam) == CBN_SELCHANGE) {
        OnPositionChanged();
        return TRUE;
    }
    return CMediumOptionDlg::OnCommand(wParam, lParam);
}

void CUmschlagOptionDlg::OnFieldsChanged()
{
    UpdateEnvelopePreview();
    UpdateAddressPreview();
}

// A click on the envelope preview opens the choice of envelope; only the design button leads to
// the design.
bool CUmschlagOptionDlg::OnClicked(UINT id)
{
    switch (id) {
    case IDC_MEDIUM_ENVELOPE_LINK:
    case IDC_MEDIUM_PREVIEW:
        OnChooseEnvelope();
        return true;
    case IDC_MEDIUM_DESIGN:
        OnDesign();
        return true;
    default:
        return false;
    }
}

// UpdateData(TRUE) fetches the new m_nPosition, on which all else here depends. Switching to
// manual changes no numbers: the fields appear with the box of the previous position as a starting
// point.
void CUmschlagOptionDlg::OnPositionChanged()
{
    UpdateData(TRUE);
    ShowPositionFields();
    if (m_nPosition == kAddressManual)
        return;
    ApplyAddressPosition(m_Medium, m_nPosition);
    UpdateData(FALSE);
    UpdateEnvelopePreview();
    UpdateAddressPreview();
}

// The chooser starts from the current format and size. After OK the address position is passed on
// with the new envelope, and fields, link and both previews are refreshed; after a cancel only the
// values read from the edits remain.
void CUmschlagOptionDlg::OnChooseEnvelope()
{
    UpdateData(TRUE);
    CUmschlagWaehlenDlg dlg(this);
    dlg.m_nFormat = m_Medium.m_nSubType;
    dlg.m_nWidth = m_Medium.m_nLayout[CDruckMedium::layoutColumns];
    dlg.m_nHeight = m_Medium.m_nLayout[CDruckMedium::layoutRows];
    if (dlg.DoModal() != IDOK)
        return;
    ApplyEnvelopeFormat(m_Medium, dlg.m_nFormat, dlg.m_nWidth, dlg.m_nHeight, m_nPosition);
    UpdateData(FALSE);
    UpdateEnvelopePreview();
    UpdateAddressPreview();
}

// The design covers the address box, not the envelope, hence the size from slots 2 and 3.
void CUmschlagOptionDlg::OnDesign()
{
    UpdateData(TRUE);
    if (!m_Medium.EditDesign(this, m_Medium.m_nLayout[2] * 10, m_Medium.m_nLayout[3] * 10))
        return;
    UpdateData(FALSE);
    UpdateAddressPreview();
}

// ---- CUmschlagWaehlenDlg --------------------------------------------------

CUmschlagWaehlenDlg::CUmschlagWaehlenDlg(CWnd* parent) : CNewDialog(IDD_UMSCHLAG_WAEHLEN, parent)
{
}

BOOL CUmschlagWaehlenDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    struct Picture {
        CNewDCPreview& control;
        UINT id;
        CPrintDocument& document;
        int format;
    };
    const Picture pictures[] = {
        {m_PreviewC6, IDC_MEDIUM_C6_PICTURE, m_DocumentC6, CDruckMedium::kEnvelopeC6},
        {m_PreviewDinLang, IDC_MEDIUM_DINLANG_PICTURE, m_DocumentDinLang, CDruckMedium::kEnvelopeDinLang},
    };
    // Each picture is drawn from a temporary medium with the address on the right, independent of
    // the caller's medium. The sample ends with each pass, but the document is a member and stays
    // for the preview.
    for (const Picture& p : pictures) {
        CDruckMedium sample;
        sample.SetMedium(CDruckMedium::kEnvelope);
        // These sizes repeat the ones OnCommand passes to Choose. Change both together, or the
        // picture no longer matches the envelope it selects.
        ApplyEnvelopeFormat(sample, p.format, p.format == CDruckMedium::kEnvelopeC6 ? 162 : 220,
                            p.format == CDruckMedium::kEnvelopeC6 ? 114 : 110, kAddressRight);
        p.document.Reset();
        sample.DrawLayout(&p.document, false);
        if (SetupPreview(p.control, p.id, this, p.document, m_crSurroundBack)) {
            p.control.m_nAlign = 9;
            Repaint(p.control);
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

// No range is enforced here; OnOK does that before it accepts a typed size.
void CUmschlagWaehlenDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    const CString unit = GetTranslatedString(kIdsUnitMm);
    DDX_IntUnit(dx, IDC_MEDIUM_WIDTH, m_nWidth, unit);
    DDX_IntUnit(dx, IDC_MEDIUM_HEIGHT, m_nHeight, unit);
}

// Ends the dialog directly rather than through OnOK, which would replace the chosen format with
// kEnvelopeUser.
void CUmschlagWaehlenDlg::Choose(int format, int width, int height)
{
    m_nFormat = format;
    m_nWidth = width;
    m_nHeight = height;
    UpdateData(FALSE);
    EndDialog(IDOK);
}

BOOL CUmschlagWaehlenDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // BN_CLICKED is 0, the same value as STN_CLICKED, so clicks on static controls that notify
    // their parent pass this test as well.
    if (HIWORD(wParam) == BN_CLICKED) {
        switch (LOWORD(wParam)) {
        case IDC_MEDIUM_C6_LINK:
        case IDC_MEDIUM_C6_PICTURE:
            Choose(CDruckMedium::kEnvelopeC6, 162, 114);
            return TRUE;
        case IDC_MEDIUM_DINLANG_LINK:
        case IDC_MEDIUM_DINLANG_PICTURE:
            Choose(CDruckMedium::kEnvelopeDinLang, 220, 110);
            return TRUE;
        default:
            break;
        }
    }
    return CNewDialog::OnCommand(wParam, lParam);
}

// A typed size must be a usable one: 1 to 1000 mm each way.
void CUmschlagWaehlenDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // A size out of range is corrected and shown, but not yet accepted: 1500 x 0 turns into 1000 x
    // 1, and the user has to press OK again.
    if (m_nWidth < 1 || m_nHeight < 1 || m_nWidth > 1000 || m_nHeight > 1000) {
        m_nWidth = m_nWidth < 1 ? 1 : m_nWidth > 1000 ? 1000
                                                      : m_nWidth;
        m_nHeight = m_nHeight < 1 ? 1 : m_nHeight > 1000 ? 1000
                                                         : m_nHeight;
        UpdateData(FALSE);
        return;
    }
    // Any size confirmed with OK counts as the user's own, even 162 x 114.
    m_nFormat = CDruckMedium::kEnvelopeUser;
    EndDialog(IDOK);
}
