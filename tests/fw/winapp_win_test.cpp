// The application object: the idle update of command state, the message
// loop ending with the main window, the registry profile; worker threads.
#include <gtest/gtest.h>

#include "fw/cmdui.h"
#include "fw/ctrls.h"
#include "fw/gdi.h"
#include "fw/thread.h"
#include "fw/threadstate.h"
#include "fw/winapp.h"

#include <vector>

namespace {

int g_updates = 0;
bool g_goEnabledAtEnd = true;

class IdleFrame : public CWnd {
public:
    bool m_enable = false;
    void OnUpdateGo(CCmdUI* ui)
    {
        ++g_updates;
        ui->Enable(m_enable);
    }
    LRESULT OnIdleUpdate(WPARAM, LPARAM)
    {
        UpdateDialogControls(this, FALSE);
        return 0;
    }
    void OnTimer(UINT_PTR)
    {
        g_goEnabledAtEnd = ::IsWindowEnabled(::GetDlgItem(m_hWnd, 300)) != FALSE;
        DestroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(IdleFrame, CWnd)
    ON_UPDATE_COMMAND_UI(300, OnUpdateGo)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdate)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("fwtestapp") {}
    IdleFrame* m_frame = nullptr;
    int m_exits = 0;
    BOOL InitInstance() override
    {
        m_frame = new IdleFrame;
        m_frame->m_bAutoDelete = true;
        RECT r = {0, 0, 200, 100};
        if (!m_frame->CreateEx(0, nullptr, "frame", WS_POPUP | WS_VISIBLE, r, nullptr, 0))
            return FALSE;
        CButton* go = new CButton;
        go->m_bAutoDelete = true;
        RECT br = {0, 0, 50, 20};
        go->Create("go", WS_VISIBLE, br, m_frame, 300);
        m_pMainWnd = m_frame;
        return TRUE;
    }
    int ExitInstance() override
    {
        ++m_exits;
        return CWinApp::ExitInstance();
    }
};

TEST(WinApp, IdleUpdatesThenTheLoopEndsWithTheMainWindow)
{
    TestApp app;
    ASSERT_TRUE(app.InitInstance());
    HWND go = ::GetDlgItem(app.m_frame->m_hWnd, 300);
    EXPECT_TRUE(::IsWindowEnabled(go));
    // One idle pass disables the button; a timer then closes the frame.
    app.m_frame->SetTimer(1, 50);
    int code = app.Run();
    EXPECT_GT(g_updates, 0);
    EXPECT_FALSE(g_goEnabledAtEnd);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.m_exits, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    EXPECT_FALSE(::IsWindow(go));
}

TEST(WinApp, ProfileInRegistry)
{
    TestApp app;
    app.SetRegistryKey("fwtest");
    EXPECT_EQ(app.GetProfileInt("Settings", "Missing", 17), 17u);
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Language", 2));
    EXPECT_EQ(app.GetProfileInt("Settings", "Language", 0), 2u);
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Negative", -5));
    EXPECT_EQ((int)app.GetProfileInt("Settings", "Negative", 0), -5);
    EXPECT_TRUE(app.WriteProfileString("Settings", "Name", "K\xF6ln"));
    EXPECT_STREQ(app.GetProfileString("Settings", "Name"), "K\xF6ln");
    EXPECT_STREQ(app.GetProfileString("Settings", "Nope", "dflt"), "dflt");
    // A text value is no integer.
    EXPECT_EQ(app.GetProfileInt("Settings", "Name", 9), 9u);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\fwtest");
}

TEST(WorkerThread, RunsWaitsAndReportsItsCode)
{
    CWorkerThread t;
    volatile LONG started = 0;
    HANDLE go = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ASSERT_TRUE(t.Start([&] { ::InterlockedExchange(&started, 1); ::WaitForSingleObject(go, INFINITE); return 7u; }));
    EXPECT_FALSE(t.Start([] { return 1u; }));  // one at a time
    EXPECT_FALSE(t.Wait(10));
    ::SetEvent(go);
    EXPECT_TRUE(t.Wait());
    EXPECT_EQ(t.GetExitCode(), 7u);
    EXPECT_FALSE(t.IsRunning());
    ASSERT_TRUE(t.Start([] { return 8u; }));
    EXPECT_TRUE(t.Wait());
    EXPECT_EQ(t.GetExitCode(), 8u);
    ::CloseHandle(go);
}

// A worker's own framework state (the borrowed wrappers of FromHandle) is
// freed as its work returns, in plain code: a thread_local object's
// destructor, run by the runtime at the thread's end, broke the heap of a
// program whose worker borrowed a DC (it crashed as it ended).
std::vector<int> g_freed;

template <int N>
struct Probe {
    ~Probe() { g_freed.push_back(N); }
};

TEST(WorkerThread, ItsThreadStateIsFreedWhenTheWorkReturns)
{
    g_freed.clear();
    CWorkerThread worker;
    ASSERT_TRUE(worker.Start([] {
        FwThreadState<Probe<1>>();
        FwThreadState<Probe<2>>();
        FwThreadState<Probe<1>>();  // made once per thread
        CMemoryDC dc(nullptr, nullptr);
        return CDC::FromHandle(dc) != nullptr ? 1u : 0u;
    }));
    ASSERT_TRUE(worker.Wait(10000));
    EXPECT_EQ(worker.GetExitCode(), 1u);
    // The latest made first; the DC table went the same way.
    EXPECT_EQ(g_freed, (std::vector<int>{2, 1}));

    // A second work on the same object starts with fresh state.
    g_freed.clear();
    ASSERT_TRUE(worker.Start([] {
        FwThreadState<Probe<1>>();
        return 0u;
    }));
    ASSERT_TRUE(worker.Wait(10000));
    EXPECT_EQ(g_freed, (std::vector<int>{1}));
}

}  // namespace
