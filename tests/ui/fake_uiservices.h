#pragma once
// Ui services for a test, installed while the object lives: the bar's page,
// the frame's part in a plain context menu and the mail hand-over as set,
// the defaults otherwise.

#include <functional>

#include "ui/core/uiservices.h"

class FakeUiServices : public IUiServices {
public:
    FakeUiServices() { SetUiServices(this); }
    ~FakeUiServices() override { SetUiServices(nullptr); }
    FakeUiServices(const FakeUiServices&) = delete;
    FakeUiServices& operator=(const FakeUiServices&) = delete;

    CMetroBarPage* GetCurrentBarPage() override { return page ? page() : nullptr; }
    bool HasFrameMenu() override { return static_cast<bool>(frameMenu); }
    CMenu* SwapFrameMenu(CWnd* wnd, CMenu* menu, BOOL begin) override
    {
        return frameMenu ? frameMenu(wnd, menu, begin) : nullptr;
    }
    bool SendMail(const CString& address) override { return mail ? mail(address) : false; }

    std::function<CMetroBarPage*()> page;
    std::function<CMenu*(CWnd*, CMenu*, BOOL)> frameMenu;
    std::function<bool(const CString&)> mail;
};
