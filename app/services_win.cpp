#include "app/services_win.h"

#include "app/adresslabel.h"
#include "app/backuphooks.h"
#include "app/cloudbackupside.h"
#include "app/noticedlgs.h"
#include "app/optionhooks.h"
#include "app/printhooks.h"
#include "app/updatehooks.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudfiles.h"
#include "res/resource.h"

CContactPrinter* CWinContactServices::GetContactPrinter()
{
    return &GetDirectContactPrinter();
}

const CCardPrintService* CWinContactServices::GetCardPrintService()
{
    return &GetPreviewCardPrintService();
}

BOOL CWinContactServices::PrintLabel(CAdress& record, CWnd* parent, BOOL atOnce)
{
    return atOnce ? PrintLabelFromCard(record, parent) : PrintLabelOfContact(record, parent);
}

BOOL CWinContactServices::PrintList(CNewListCtrl3& list, const CString& title)
{
    return PrintContactList(list, title);
}

void CWinContactServices::RunHintDialog(const CMyDWordArray& ids, int& stopShowing)
{
    RunPasteHint(ids, stopShowing);
}

void CWinContactServices::RunOfferDialog(ContactOffer offer)
{
    RunProductOffer(offer);
}

CBackupCloud& CWinBackupServices::GetBackupCloud()
{
    return GetControllerBackupCloud();
}

void InstallLayerServices()
{
    static CWinContactServices s_Contacts;
    SetContactServices(&s_Contacts);
    static CWinBackupServices s_Backup;
    SetBackupServices(&s_Backup);
    InstallBackupTiles();
    static CCloudFolderSync s_FileSync;
    GetCloudController().SetFileSync(&s_FileSync);
    InstallUpdateHooks();
    SetOptionTileHandler(ID_PRINT_OPTIONS, &RunPrintOptionsTile);
}
