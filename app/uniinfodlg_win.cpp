/*
 * Fills the about box once as it opens and paints the maker's logo behind its controls.
 * OnInitDialog composes the title, version and address texts, then SetPicture loads the configured
 * picture and hands it to the picture control. The logo is no control: DrawBackground has
 * BuildLogo make it on the first paint and draws it above the link. A click on the link ends in
 * OpenMakerWebAddress, which needs no dialog.
 */
#include "app/uniinfodlg.h"

#include "app/makerweb.h"
#include "base/appconfig.h"
#include "base/dpi.h"
#include "base/language.h"
#include "base/platformhelpers.h"
#include "fw/resources.h"
#include "res/resource.h"

#include <algorithm>

namespace {

const COLORREF kMaskColour = RGB(128, 0, 128);
const UINT IDS_TITLE = 57344;

SIZE BitmapSize(const CBitmap& bitmap)
{
    BITMAP info = {};
    if (!bitmap.GetSafeHandle() || !bitmap.GetBitmap(&info))
        return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

}  // namespace

BEGIN_MESSAGE_MAP(CUniInfoDlg, CNewDialog)
    ON_COMMAND(IDC_ABOUT_LINK, OnWebLink)
END_MESSAGE_MAP()

CUniInfoDlg::CUniInfoDlg(CWnd* parent) : CNewDialog(IDD_ABOUT, parent) {}

CUniInfoDlg::~CUniInfoDlg() = default;

BOOL CUniInfoDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();

    CString title;
    LoadTranslatedString(title, IDS_TITLE);
    CString versionFormat = "Version %s";
    LoadTranslatedString(versionFormat, IDS_VERSION_LINE);
    CString versionLine;
    // The translated line serves as the format, so it must hold one %s for the version text.
    versionLine.Format(versionFormat, FormatVersionText(FwLoadString(GetUniAppConfig().m_nVersionString)).GetString());
    const CString address = GetMakerWebAddress();

    CString link;
    link.Format("<link>%s</link>", address.GetString());
    SetDlgItemText(IDC_ABOUT_LINK, link);

    CString text;
    text.Format("<h1>%s</h1><br>%s<br>%s", title.GetString(), versionLine.GetString(), address.GetString());
    SetDlgItemText(IDC_ABOUT_TEXT, text);
    BrandDlgItemText(IDC_ABOUT_SITE_TEXT, this);

    SetPicture();
    return TRUE;
}

void CUniInfoDlg::SetPicture()
{
    // With id 0 no picture is configured, and the control keeps what it already shows.
    const UINT id = GetUniAppConfig().m_nAboutBitmap;
    HWND control = ::GetDlgItem(m_hWnd, IDC_ABOUT_PICTURE);
    if (id == 0 || !control || !m_Picture.LoadBitmap(id))
        return;
    const SIZE size = BitmapSize(m_Picture);
    const SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
    if (scaled.cx != size.cx)
        m_Picture.Resize(kMaskColour, scaled.cx, scaled.cy);
    // The control hands back the picture it showed before but does not own the new one, so
    // m_Picture must live as long as the control shows it.
    HBITMAP previous = (HBITMAP)::SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)(HBITMAP)m_Picture);
    if (previous && previous != (HBITMAP)m_Picture) {
        // The kit may have scaled a template picture into the control; the
        // old picture is ours to delete either way.
        auto owned = std::find_if(m_ScaledBitmaps.begin(), m_ScaledBitmaps.end(),
                                  [previous](const CBitmap& b) { return (HBITMAP)b == previous; });
        if (owned != m_ScaledBitmaps.end())
            m_ScaledBitmaps.erase(owned);
        else
            CBitmap().Attach(previous);  // deleted with the temporary
    }
}

void CUniInfoDlg::BuildLogo()
{
    // Set before loading, so a failed load is not repeated on every paint.
    m_bLogoTried = TRUE;
    CNewBitmapX logo;
    if (!logo.LoadBitmap(IDB_MAKER_LOGO))
        return;
    const SIZE size = BitmapSize(logo);
    SIZE scaled = ScaleSizeForDpi(size.cx, size.cy);
    // Before enlarging, the mask colour becomes the dialog's back colour, so the larger logo
    // blends in by colour rather than by the mask. A smaller scaled size is ignored and the logo
    // keeps its own.
    if (scaled.cx > size.cx) {
        logo.ReplaceColor(kMaskColour, m_crSurroundBack);
        logo.Resize(m_crSurroundBack, scaled.cx, scaled.cy);
    } else {
        scaled = size;
    }
    if (!m_Logo.Create(scaled.cx, scaled.cy, ILC_COLOR24 | ILC_MASK, 1, 0))
        return;
    m_Logo.Add(&logo, kMaskColour);
    m_szLogo = scaled;
}

void CUniInfoDlg::DrawBackground(CDC* dc, RECT clip)
{
    CNewDialog::DrawBackground(dc, clip);
    if (!m_bLogoTried)
        BuildLogo();
    HWND link = ::GetDlgItem(m_hWnd, IDC_ABOUT_LINK);
    if (!link || !m_Logo.GetSafeHandle())
        return;
    // The window rectangle is in screen coordinates, while the drawing needs the dialog's client
    // coordinates.
    RECT r;
    ::GetWindowRect(link, &r);
    ::MapWindowPoints(nullptr, m_hWnd, (POINT*)&r, 2);
    // With the link's top at 120 and a logo 50 high, the logo starts at 70; with the top at 30 the
    // result of -20 is raised to 0.
    const POINT at = {r.left - 2, std::max(0L, (long)(r.top - m_szLogo.cy))};
    m_Logo.Draw(dc, 0, at, ILD_TRANSPARENT);
}

void CUniInfoDlg::OnWebLink()
{
    OpenMakerWebAddress();
}

void BrandDlgItemText(UINT id, CWnd* dialog)
{
    if (!dialog || !::GetDlgItem(dialog->m_hWnd, id))
        return;
    CString text;
    dialog->GetDlgItemText(id, text);
    dialog->SetDlgItemText(id, BrandText(text));
}

BOOL OpenMakerWebAddress()
{
    const CString address = GetMakerWebAddress();
    // The check comes first, so an address it refuses never reaches the shell.
    return IsOpenableWebAddress(address) && ShellOpen(address);
}
