#pragma once
// The one place where the lower layers get what they call up: their
// services, filled at start.

#include "app/appservices.h"
#include "app/mycloudtransfer.h"
#include "cloud/clouddlg.h"
#include "cloud/cloudfiles.h"
#include "cloud/cloudservices.h"
#include "ui/core/uiservices.h"

// The command bar's page, the page lists' menus and the mail hand-over of
// the main frame.
class CWinUiServices : public IUiServices {
public:
    CMetroBarPage* GetCurrentBarPage() override;
    bool HasFrameMenu() override { return true; }
    CMenu* SwapFrameMenu(CWnd* wnd, CMenu* menu, BOOL begin) override;
    bool SendMail(const CString& address) override;
};

// The contact services with the windows and the printing of the win build.
class CWinContactServices : public CAppContactServices {
public:
    CContactPrinter* GetContactPrinter() override;
    const CCardPrintService* GetCardPrintService() override;
    BOOL CanPrintLabel() override { return TRUE; }
    BOOL PrintLabel(CAdress& record, CWnd* parent, BOOL atOnce) override;
    BOOL CanPrintList() override { return TRUE; }
    BOOL PrintList(CNewListCtrl3& list, const CString& title) override;
    void RunHintDialog(const CMyDWordArray& ids, int& stopShowing) override;
    void RunOfferDialog(ContactOffer offer) override;
};

// The store services with the contacts' settings dialogs.
class CWinStoreServices : public CAppStoreServices {
public:
    BOOL EditCtrlFields(CCtrlFields& fields, CWnd* parent) override;
    BOOL EditListOptions(CListOptions& options, CWnd* parent) override;
};

// The backup services with the online store's side.
class CWinBackupServices : public CAppBackupServices {
public:
    CBackupCloud& GetBackupCloud() override;
};

// The online store's dialogs and file folder, the copy of the program's
// record tables and the internet update's service.
class CWinCloudServices : public ICloudServices {
public:
    CWinCloudServices();

    CCloudControllerUi& GetControllerUi() override { return m_Dialogs; }
    CCloudFileSync& GetFileSync() override { return m_Folder; }
    CCloudTransfer* GetTransfer() override { return &m_Transfer; }
    const UpdateService& GetUpdateService() override { return m_Update; }

private:
    CCloudDialogsUi m_Dialogs;
    CCloudFolderSync m_Folder;
    CMyCloudTransfer m_Transfer;
    UpdateService m_Update;
};

// Fills every layer's services and the settings page's tiles.
void InstallLayerServices();
