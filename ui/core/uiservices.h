#pragma once
// What the kit's windows reach of the program around them: the page the
// command bar serves, the frame's part in a page list's context menu and
// the mail hand-over of mail links. The application fills it once at
// start; the defaults: no page, no frame part, no mail.

#include "fw/cstring.h"

class CMenu;
class CMetroBarPage;
class CWnd;

class IUiServices {
public:
    virtual ~IUiServices() = default;

    // The page the command bar serves; null: none.
    virtual CMetroBarPage* GetCurrentBarPage();
    // The frame takes part in the owner drawing of a page list's plain
    // context menu: begin makes menu the frame's current owner-drawn menu
    // and returns the one it had; end (begin FALSE) sets back menu.
    virtual bool HasFrameMenu();
    virtual CMenu* SwapFrameMenu(CWnd* wnd, CMenu* menu, BOOL begin);
    // Hands a mail address over; false when refused or not available.
    virtual bool SendMail(const CString& address);
};

// Null restores the defaults; the services must outlive their use.
void SetUiServices(IUiServices* services);
IUiServices& GetUiServices();
