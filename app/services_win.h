#pragma once
// The one place where the lower layers get what they call up: their
// services, filled at start.

#include "app/appservices.h"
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

// The backup services with the online store's side.
class CWinBackupServices : public CAppBackupServices {
public:
    CBackupCloud& GetBackupCloud() override;
};

// Fills every layer's services and the settings page's tiles.
void InstallLayerServices();
