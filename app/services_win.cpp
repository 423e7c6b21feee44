/*
 * Connects the lower layers to the program's windows, printing, backup and cloud code.
 * InstallLayerServices creates one object per layer and registers its address; the layers then
 * call back through the interfaces. Most overrides just forward to a function elsewhere, while the
 * frame-related ones look up the main window on each call and so keep no pointer to it.
 */
#include "app/services_win.h"

#include "app/adresslabel.h"
#include "app/backuphooks.h"
#include "app/cloudbackupside.h"
#include "app/mainchildframe.h"
#include "app/mainframe.h"
#include "app/noticedlgs.h"
#include "app/optionhooks.h"
#include "app/printhooks.h"
#include "app/updatehooks.h"
#include "contacts/contactdlgs.h"
#include "fw/winapp.h"
#include "print/mapimail.h"
#include "res/resource.h"
#include "ui/cmdbar/metrobar.h"
#include "ui/dialogs/unibox.h"

CMetroBarPage* CWinUiServices::GetCurrentBarPage()
{
    // The cast gives null when there is no main window or it is of another type; that and a frame
    // without a host both yield no page.
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame || !frame->m_pHost)
        return nullptr;
    return frame->m_pHost->m_pPage;
}

// A plain context menu of a page's list: the page host draws its items
// while it is tracked (begin) and gets its previous menu back afterwards.
CMenu* CWinUiServices::SwapFrameMenu(CWnd*, CMenu* menu, BOOL begin)
{
    CMainFrame* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
    if (!frame || !frame->m_pHost)
        return nullptr;
    CMainChildFrame* host = frame->m_pHost;
    // The caller has to keep the returned menu and pass it back with begin FALSE, as the host
    // remembers just one.
    CMenu* previous = host->m_pCurrentMenu;
    host->m_pCurrentMenu = menu;
    // Restoring skips this step: the items are made owner-drawn at the start of tracking, and menu
    // may be null when there was no previous one.
    if (begin && menu)
        host->MakeOwnerDrawMenu(menu, FALSE);
    return previous;
}

bool CWinUiServices::SendMail(const CString& address)
{
    return SendMailTo(address);
}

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
    // At once prints every medium directly; otherwise sheet labels go to the preview.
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

BOOL CWinStoreServices::EditCtrlFields(CCtrlFields& fields, CWnd* parent)
{
    return RunCtrlFieldsDialog(fields, parent);
}

BOOL CWinStoreServices::EditListOptions(CListOptions& options, CWnd* parent)
{
    return RunListOptionsDialog(options, parent);
}

CBackupCloud& CWinBackupServices::GetBackupCloud()
{
    return GetControllerBackupCloud();
}

// The update service is made once here, and GetUpdateService hands out a reference to this member
// for the object's whole life.
CWinCloudServices::CWinCloudServices() : m_Update(MakeUpdateService()) {}

void InstallLayerServices()
{
    // The setters receive bare addresses, so the objects are static and outlive this function. A
    // repeated call would register the same objects again, not new ones.
    static CKitBaseServices s_Base;
    SetBaseServices(&s_Base);
    static CWinStoreServices s_Store;
    SetStoreServices(&s_Store);
    static CWinUiServices s_Ui;
    SetUiServices(&s_Ui);
    static CWinContactServices s_Contacts;
    SetContactServices(&s_Contacts);
    static CWinBackupServices s_Backup;
    SetBackupServices(&s_Backup);
    static CWinCloudServices s_Cloud;
    SetCloudServices(&s_Cloud);
    InstallBackupTiles();
    InstallUpdateHooks();
    // The print options tile is installed here directly; without this entry GetOptionTileHandler
    // returns null for it.
    SetOptionTileHandler(ID_PRINT_OPTIONS, &RunPrintOptionsTile);
}
