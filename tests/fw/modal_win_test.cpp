// Modal loops: a box or dialog asked for inside a modal dialog, without an
// owner of its own or with the disabled main window as parent, belongs to
// that dialog, and the dialog is enabled and active again afterwards; the
// loops are counted, and a message waiting for them is posted after the last.
#include <gtest/gtest.h>

#include <functional>

#include "fw/dialog.h"
#include "fw/modal.h"
#include "fw/msgbox.h"
#include "fw/winapp.h"
#include "tests/common/foreground_win.h"
#include "tests/fw/dlgtemplate.h"

namespace {

DialogTemplateBuilder MakeTemplate(const char* title)
{
    DialogTemplateBuilder t(title, WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 80);
    t.Add("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 60, 50, 14);
    return t;
}

// Runs `inside` once its loop is up, then ends with the answer 7.
class OuterDlg : public CDialog {
public:
    std::function<void(OuterDlg&)> inside;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP) {
            inside(*this);
            EndDialog(7);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

// Notes its owner, then ends with OK once it has been up.
class InnerDlg : public CDialog {
public:
    HWND owner = nullptr;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        owner = ::GetWindow(m_hWnd, GW_OWNER);
        PostMessage(WM_COMMAND, IDOK);
        return TRUE;
    }
};

HWND g_box = nullptr;
HWND g_boxOwner = nullptr;

BOOL CALLBACK FindBox(HWND wnd, LPARAM)
{
    char title[64] = "";
    ::GetWindowTextA(wnd, title, sizeof title);
    if (::IsWindowVisible(wnd) && lstrcmpA(title, "fwmodalbox") == 0) {
        g_box = wnd;
        return FALSE;
    }
    return TRUE;
}

// Notes the system box's owner and answers it with OK once it is up.
void CALLBACK AnswerBox(HWND, UINT, UINT_PTR timer, DWORD)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), FindBox, 0);
    if (g_box) {
        ::KillTimer(nullptr, timer);
        g_boxOwner = ::GetWindow(g_box, GW_OWNER);
        ::PostMessageA(g_box, WM_COMMAND, IDOK, 0);
    }
}

enum class InnerKind {
    SystemBox,
    DialogWithoutParent,
    DialogOfTheDisabledMainWindow
};

class ModalOwnerTest : public ::testing::TestWithParam<InnerKind> {
protected:
    void SetUp() override
    {
        RECT r = {0, 0, 300, 200};
        ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
        app.m_pMainWnd = &main;
    }
    void TearDown() override
    {
        app.m_pMainWnd = nullptr;
        main.DestroyWindow();
    }
    CWinApp app{"fwmodaltest"};
    CWnd main;
};

TEST_P(ModalOwnerTest, BelongsToTheDialogThatAskedWhichIsActiveAgainAfterwards)
{
    DialogTemplateBuilder outerTemplate = MakeTemplate("outer");
    DialogTemplateBuilder innerTemplate = MakeTemplate("inner");
    OuterDlg outer;
    outer.InitModalIndirect(outerTemplate.Get(), &main);
    HWND innerOwner = nullptr;
    bool enabledAfter = false, activeAfter = false, mainActive = false, otherProgramInFront = false;
    int depthInside = 0;
    outer.inside = [&](OuterDlg& dialog) {
        depthInside = FwModalDepth();
        switch (GetParam()) {
        case InnerKind::SystemBox: {
            g_box = g_boxOwner = nullptr;
            const UINT_PTR timer = ::SetTimer(nullptr, 0, 20, AnswerBox);
            EXPECT_EQ(FwMessageBox(nullptr, "text", "fwmodalbox", MB_OK), IDOK);
            ::KillTimer(nullptr, timer);
            innerOwner = g_boxOwner;
            break;
        }
        case InnerKind::DialogWithoutParent:
        case InnerKind::DialogOfTheDisabledMainWindow: {
            InnerDlg inner;
            inner.InitModalIndirect(innerTemplate.Get(),
                                    GetParam() == InnerKind::DialogWithoutParent ? nullptr : &main);
            EXPECT_EQ(inner.DoModal(), IDOK);
            innerOwner = inner.owner;
            break;
        }
        }
        enabledAfter = dialog.IsWindowEnabled() != FALSE;
        // Tests run side by side on one display: when the box goes, the X
        // focus may pass to another program's window, which then takes the
        // foreground a moment later, and nothing of ours is active. Wait for
        // one of the two states; the main window active is the fault.
        const DWORD start = ::GetTickCount();
        for (;;) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            const HWND active = ::GetActiveWindow();
            activeAfter = active == dialog.m_hWnd;
            mainActive = active == main.m_hWnd;
            otherProgramInFront = foreground::OtherProgramInFront();
            if (activeAfter || mainActive || otherProgramInFront || ::GetTickCount() - start > 10000)
                break;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
    };
    EXPECT_EQ(outer.DoModal(), 7);
    EXPECT_EQ(depthInside, 1) << "the outer dialog's loop is counted";
    EXPECT_EQ(FwModalDepth(), 0);
    EXPECT_NE(innerOwner, nullptr);
    EXPECT_NE(innerOwner, main.m_hWnd) << "not the disabled main window";
    EXPECT_TRUE(enabledAfter) << "the dialog that asked takes clicks again";
    EXPECT_FALSE(mainActive) << "the disabled main window is not activated above the dialog";
    EXPECT_TRUE(activeAfter || otherProgramInFront) << "and is active, above the main window";
    EXPECT_TRUE(main.IsWindowEnabled()) << "the main window after the outer dialog";
}

INSTANTIATE_TEST_SUITE_P(Inner, ModalOwnerTest,
                         ::testing::Values(InnerKind::SystemBox, InnerKind::DialogWithoutParent,
                                           InnerKind::DialogOfTheDisabledMainWindow));

TEST(ModalLoop, AMessageWaitingForTheLoopsIsPostedAfterTheLast)
{
    CWinApp app("fwmodaltest");
    RECT r = {0, 0, 100, 100};
    CWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, r, nullptr, 0));
    MSG msg;
    {
        CModalLoop outer;
        {
            CModalLoop inner;
            EXPECT_EQ(FwModalDepth(), 2);
            FwPostWhenModalEnds(target.m_hWnd, WM_APP + 1, 1, 0);
        }
        FwPostWhenModalEnds(target.m_hWnd, WM_APP + 1, 2, 0);
        EXPECT_FALSE(::PeekMessageA(&msg, target.m_hWnd, WM_APP + 1, WM_APP + 1, PM_NOREMOVE))
            << "nothing while a loop runs";
    }
    ASSERT_TRUE(::PeekMessageA(&msg, target.m_hWnd, WM_APP + 1, WM_APP + 1, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 2u) << "the later request replaced the earlier";
    EXPECT_FALSE(::PeekMessageA(&msg, target.m_hWnd, WM_APP + 1, WM_APP + 1, PM_REMOVE)) << "posted once";
    FwPostWhenModalEnds(target.m_hWnd, WM_APP + 1, 3, 0);
    EXPECT_TRUE(::PeekMessageA(&msg, target.m_hWnd, WM_APP + 1, WM_APP + 1, PM_REMOVE)) << "at once without loops";
    target.DestroyWindow();
}

}  // namespace
