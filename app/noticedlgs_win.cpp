/*
 * Shows the notice dialog and the two product offers, and builds their texts and page addresses.
 * RunPasteHint and RunProductOffer are the entry points; each makes its dialog on the stack and
 * runs it modally. The offers share COfferDlg and differ in template, page and product number.
 * Both the link and the failure text take the maker's address from makerweb.
 */
#include "app/noticedlgs.h"

#include <shellapi.h>

#include "app/makerweb.h"
#include "app/optionhooks.h"
#include "base/language.h"
#include "contacts/contactos.h"
#include "fw/ddx.h"
#include "ui/controls/newcheckbox.h"
#include "fw/winapp.h"
#include "ui/dialogs/unibox.h"

namespace {

const UINT IDS_MORE_INFORMATION_AT = 25532;  // "Weitere Informationen finden Sie unter"

CWnd* OwnerWindow()
{
    // The active window becomes the owner, so a notice raised from another dialog stands above it;
    // the main window steps in when there is none.
    CWnd* active = CWnd::FromHandle(::GetActiveWindow());
    return active ? active : AfxGetMainWnd();
}

// The host part of an address ("https://www.x.de/" -> "www.x.de").
CString HostOf(const CString& address)
{
    CString host = address;
    // An address without "://" is read from its first character.
    const int scheme = host.Find("://");
    if (scheme >= 0)
        host = host.Mid(scheme + 3);
    const int slash = host.Find('/');
    return slash >= 0 ? host.Left(slash) : host;
}

}  // namespace

void RunPasteHint(const CMyDWordArray& ids, int& stopShowing)
{
    HinweisDlg dialog(OwnerWindow());
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        dialog.m_Ids.Add(ids[i]);
    // The caller's value sets the box at the start and is read back whatever DoModal returns.
    dialog.m_bStopShowing = stopShowing;
    dialog.DoModal();
    stopShowing = dialog.m_bStopShowing;
}

void RunProductOffer(ContactOffer offer)
{
    // Any offer other than OFFER_CALENDAR gets the word processor's dialog.
    if (offer == OFFER_CALENDAR) {
        CVestrum2WerbungDlg dialog(OwnerWindow());
        dialog.DoModal();
    } else {
        CWerbungTextDlg dialog(OwnerWindow());
        dialog.DoModal();
    }
}

CString JoinNoticeTexts(const CMyDWordArray& ids)
{
    CString joined;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        const CString text = GetTranslatedString((UINT)ids[i]);
        if (text.IsEmpty())
            continue;
        // The blank goes in just before a further text, so "A", "" and "B" give "A B" with no
        // double blank.
        if (!joined.IsEmpty())
            joined += " ";
        joined += text;
    }
    return joined;
}

HinweisDlg::HinweisDlg(CWnd* parent) : CNewDialog(IDD_NOTICE, parent) {}

BOOL HinweisDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // m_Ids and m_bStopShowing are read here, so both must be set before DoModal.
    SetDlgItemText(IDC_NOTICE_TEXT, JoinNoticeTexts(m_Ids));
    UpdateData(FALSE);
    return TRUE;
}

void HinweisDlg::DoDataExchange(CDataExchange* dx)
{
    CNewDialog::DoDataExchange(dx);
    DDX_NewCheck(dx, IDC_NOTICE_STOP, m_bStopShowing);
}

CString MakeOfferPageAddress(const CString& makerAddress, const char* page)
{
    CString address = makerAddress;
    // Slashes at the end are dropped so that exactly one stands before the page: "x.de//" and
    // "a.php" give "x.de/a.php".
    while (!address.IsEmpty() && address[address.GetLength() - 1] == '/')
        address = address.Left(address.GetLength() - 1);
    CString formatted;
    formatted.Format("%s/%s", address.GetString(), page);
    return formatted;
}

BEGIN_MESSAGE_MAP(COfferDlg, CNewDialog)
    ON_COMMAND(IDC_OFFER_LINK, OnLink)
    ON_BN_CLICKED(IDC_OFFER_DOWNLOAD, OnDownload)
END_MESSAGE_MAP()

COfferDlg::COfferDlg(UINT templateId, const char* page, int product, CWnd* parent)
    : CNewDialog(templateId, parent), m_strPage(page), m_nProduct(product)
{
}

BOOL COfferDlg::OnInitDialog()
{
    CNewDialog::OnInitDialog();
    // The link shows the maker's address without the page; OnLink adds the page when it is
    // clicked.
    const CString link = GetTranslatedString(IDS_MORE_INFORMATION_AT) + " <link>" + GetMakerWebAddress() + "</link>";
    SetDlgItemText(IDC_OFFER_LINK, link);
    return TRUE;
}

void COfferDlg::OnLink()
{
    const CString address = MakeOfferPageAddress(GetMakerWebAddress(), m_strPage);
    // The prefix is a setting, and the shell would also start a program or open a file, so
    // anything but a web address does nothing.
    if (IsOpenableWebAddress(address))
        ::ShellExecuteA(m_hWnd, "open", address, nullptr, nullptr, SW_SHOWMAXIMIZED);
}

void COfferDlg::OnDownload()
{
    ProductDownloadHandler download = GetProductDownloadHandler();
    // The message below appears both when no handler is installed and when the handler reports
    // failure.
    if (download && download(m_nProduct, this))
        return;
    CString text = GetTranslatedString(IDS_DOWNLOAD_FAILED);
    // Replace, unlike Format, leaves other percent signs in the translated text alone.
    text.Replace("%s", HostOf(GetMakerWebAddress()));
    UniMessageBox(text, MB_ICONINFORMATION);
}

CVestrum2WerbungDlg::CVestrum2WerbungDlg(CWnd* parent)
    : COfferDlg(IDD_OFFER_CALENDAR, "vestrum.php", OFFER_PRODUCT_CALENDAR, parent)
{
}

CWerbungTextDlg::CWerbungTextDlg(CWnd* parent)
    : COfferDlg(IDD_OFFER_WORD_PROCESSOR, "scrivano.php", OFFER_PRODUCT_WORD_PROCESSOR, parent)
{
}
