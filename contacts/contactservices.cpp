/*
 * Gives access to the one services object the contacts use and defines what each call does by
 * default. The defaults return empty, null, zero or FALSE, or do nothing, so callers can ask
 * without first checking that services are set.
 */
#include "contacts/contactservices.h"

namespace {

IContactServices* g_pServices = nullptr;

}  // namespace

CString IContactServices::GetKixCode(const CString&, const CString&) { return CString(); }
CContactPrinter* IContactServices::GetContactPrinter() { return nullptr; }
const CCardPrintService* IContactServices::GetCardPrintService() { return nullptr; }
BOOL IContactServices::CanPrintLabel() { return FALSE; }
BOOL IContactServices::PrintLabel(CAdress&, CWnd*, BOOL) { return FALSE; }
BOOL IContactServices::CanPrintList() { return FALSE; }
BOOL IContactServices::PrintList(CNewListCtrl3&, const CString&) { return FALSE; }
CPhotoFolder* IContactServices::GetPhotoFolder() { return nullptr; }
void IContactServices::FetchGroupFile(const CString&) {}
void IContactServices::UploadGroupFile(const CString&) {}
int IContactServices::GetCloudResult() { return 0; }
CString IContactServices::GetCloudErrorText() { return CString(); }
void IContactServices::RunHintDialog(const CMyDWordArray&, int&) {}
void IContactServices::RunOfferDialog(ContactOffer) {}

// Stores the pointer without taking ownership.
void SetContactServices(IContactServices* services)
{
    g_pServices = services;
}

IContactServices& GetContactServices()
{
    // The interface has no pure virtual calls, so it can serve as its own default object. The
    // choice is made on each call, so a reference kept by a caller does not follow a later
    // SetContactServices.
    static IContactServices s_Defaults;
    return g_pServices ? *g_pServices : s_Defaults;
}
