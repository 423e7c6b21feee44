#pragma once
// The shell's small dialogs the contacts use: the notice HinweisDlg
// (template 282) with a "do not show again" box, and the two offers of the
// maker's other programs shown when a hand-over finds its program missing
// (CVestrum2WerbungDlg, template 180; CWerbungTextDlg, template 220).

#include "base/arrays.h"
#include "contacts/contactos.h"
#include "fw/cstring.h"
#include "ui/dialogs/newdialog.h"

enum : UINT {
    IDD_NOTICE = 282,
    IDC_NOTICE_TEXT = 1029,
    IDC_NOTICE_STOP = 1286,
    IDD_OFFER_CALENDAR = 180,
    IDD_OFFER_WORD_PROCESSOR = 220,
    IDC_OFFER_LINK = 1270,
    IDC_OFFER_DOWNLOAD = 1272,
    IDS_DOWNLOAD_FAILED = 255,
    OFFER_PRODUCT_CALENDAR = 5,
    OFFER_PRODUCT_WORD_PROCESSOR = 25,
};

class HinweisDlg : public CNewDialog {
public:
    explicit HinweisDlg(CWnd* parent);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CMyDWordArray m_Ids;
    int m_bStopShowing = 0;
};

// The texts of the ids, translated, empty ones left out, joined by a blank.
CString JoinNoticeTexts(const CMyDWordArray& ids);

// Both offers: the link opens the program's page on the maker's site, the
// download button fetches and runs its installer; only "Schliessen" closes.
class COfferDlg : public CNewDialog {
public:
    COfferDlg(UINT templateId, const char* page, int product, CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    void OnLink();
    void OnDownload();

    CString m_strPage;
    int m_nProduct;

    DECLARE_MESSAGE_MAP()
};

class CVestrum2WerbungDlg : public COfferDlg {
public:
    explicit CVestrum2WerbungDlg(CWnd* parent);
};

class CWerbungTextDlg : public COfferDlg {
public:
    explicit CWerbungTextDlg(CWnd* parent);
};

// "%s/<page>" with the maker's address for the current language.
CString MakeOfferPageAddress(const CString& makerAddress, const char* page);

// The dialogs the contact operations ask for: the paste hint with the
// notices of ids, and the offer of another product.
void RunPasteHint(const CMyDWordArray& ids, int& stopShowing);
void RunProductOffer(ContactOffer offer);
