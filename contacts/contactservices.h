#pragma once
// What the contacts reach of the parts of the program beside them: the
// barcode, printing, the online store and the shell's dialogs. The
// application fills it once at start; each call's default is what the
// contacts do without that part (no code, printing not available, the
// local photo folder, no online error, no dialog).

#include "contacts/contactos.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CAdress;
class CContactPrinter;
class CNewListCtrl3;
class CPhotoFolder;
class CWnd;
struct CCardPrintService;

class IContactServices {
public:
    virtual ~IContactServices() = default;

    // The KIX code of a street and a postcode-and-city text; empty: none.
    virtual CString GetKixCode(const CString& street, const CString& city);

    // The memo and card printouts; null: not available.
    virtual CContactPrinter* GetContactPrinter();
    // The contacts page's card printouts; null: not available.
    virtual const CCardPrintService* GetCardPrintService();
    // A single label or envelope on the current print medium: from a page
    // (sheet labels go to the preview) or at once (the card).
    virtual BOOL CanPrintLabel();
    virtual BOOL PrintLabel(CAdress& record, CWnd* parent, BOOL atOnce);
    // The list page's printout, laid out and shown in the preview.
    virtual BOOL CanPrintList();
    virtual BOOL PrintList(CNewListCtrl3& list, const CString& title);

    // The online store's photo folder; null: the local stand-in.
    virtual CPhotoFolder* GetPhotoFolder();
    // The group file in the online file folder (called only while the
    // online store is in use).
    virtual void FetchGroupFile(const CString& fileName);
    virtual void UploadGroupFile(const CString& fileName);
    // The online store's last result code and error text (with title).
    virtual int GetCloudResult();
    virtual CString GetCloudErrorText();

    // The shell's notice and offer dialogs.
    virtual void RunHintDialog(const CMyDWordArray& ids, int& stopShowing);
    virtual void RunOfferDialog(ContactOffer offer);
};

// Null restores the defaults; the services must outlive their use.
void SetContactServices(IContactServices* services);
IContactServices& GetContactServices();
