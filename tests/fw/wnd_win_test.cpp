// Window objects: linking, subclassing, message maps, reflection and
// self-deletion, on real windows under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/cmdui.h"
#include "fw/ctrls.h"
#include "fw/wnd.h"

namespace {

// Shared by parents and children, so that one comparison checks both who was called and in which
// order. The WndTest fixture empties it; a test with several phases clears it between them.
std::vector<std::string> g_log;

RECT Rc(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

// A top-level host whose map logs what reaches it.
class HostWnd : public CWnd {
public:
    bool Make()
    {
        return CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, Rc(0, 0, 300, 200), nullptr, 0) != FALSE;
    }
    void OnClicked() { g_log.push_back("parent:clicked"); }
    // The result tells who answered last: 7 stands for the parent, 3 for the child in
    // ReflectButton.
    void OnNotifyFrom(NMHDR*, LRESULT* r)
    {
        g_log.push_back("parent:notify");
        *r = 7;
    }
    void OnCommandA() { g_log.push_back("parent:cmdA"); }
    void OnUpdateA(CCmdUI* ui) { ui->Enable(m_enableA); }
    bool m_enableA = true;
    int m_created = 0;
    // Reached only if the object is already linked to its window when WM_CREATE arrives.
    int OnCreate(LPCREATESTRUCT cs)
    {
        ++m_created;
        return CWnd::OnCreate(cs);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(HostWnd, CWnd)
    ON_WM_CREATE()
    ON_BN_CLICKED(101, OnClicked)
    ON_NOTIFY(NM_CLICK, 101, OnNotifyFrom)
    ON_COMMAND(5001, OnCommandA)
    ON_UPDATE_COMMAND_UI(5001, OnUpdateA)
END_MESSAGE_MAP()

// Consumes BN_CLICKED itself.
class ReflectButton : public CButton {
public:
    void OnClicked() { g_log.push_back("child:clicked"); }
    void OnClick(NMHDR*, LRESULT* r)
    {
        g_log.push_back("child:notify");
        *r = 3;
    }
    DECLARE_MESSAGE_MAP()
};

// The plain reflection macros end the message at the control, so the parent's handler for the same
// code does not run.
BEGIN_MESSAGE_MAP(ReflectButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
    ON_NOTIFY_REFLECT(NM_CLICK, OnClick)
END_MESSAGE_MAP()

// Looks at BN_CLICKED and NM_CLICK but lets the parent have them too.
class PassOnButton : public CButton {
public:
    BOOL OnClicked()
    {
        g_log.push_back("child:clicked");
        return FALSE;
    }
    BOOL OnClick(NMHDR*, LRESULT*)
    {
        g_log.push_back("child:notify");
        return FALSE;
    }
    DECLARE_MESSAGE_MAP()
};

// The _EX forms look at the handler's return value; FALSE lets the message go on to the parent.
BEGIN_MESSAGE_MAP(PassOnButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
END_MESSAGE_MAP()

class ColorStatic : public CStatic {
public:
    // A member, so that the brush handle returned from CtlColor stays valid while the caller
    // paints with it.
    CBrush m_brush{RGB(1, 2, 3)};
    bool m_answer = true;
    HBRUSH CtlColor(CDC* dc, UINT)
    {
        dc->SetTextColor(RGB(9, 9, 9));
        // A null brush means that the control has no answer, and the parent's handling goes on.
        return m_answer ? (HBRUSH)m_brush : nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ColorStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class DrawButton : public CButton {
public:
    int m_draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++m_draws;
        ::FillRect(dis->hDC, &dis->rcItem, (HBRUSH)::GetStockObject(BLACK_BRUSH));
    }
};

// A parent that draws its owner-drawn children itself.
class DrawingHost : public HostWnd {
public:
    int m_parentDraws = 0;
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { ++m_parentDraws; }
    DECLARE_MESSAGE_MAP()
};

// Chains to HostWnd, so the entries of the plain host stay in force and only WM_DRAWITEM is added.
BEGIN_MESSAGE_MAP(DrawingHost, HostWnd)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

// Logs its last messages and its destruction.
class SelfDeleting : public CWnd {
public:
    // Auto-deletion means that such an object has to come from new and that its pointer is dead
    // once the window is destroyed.
    SelfDeleting() { m_bAutoDelete = true; }
    // By now the window handle should have been cleared; "dtor:linked" in the log would show that
    // it was not.
    ~SelfDeleting() override { g_log.push_back(m_hWnd ? "dtor:linked" : "dtor"); }
    void OnDestroy()
    {
        g_log.push_back("destroy");
        CWnd::OnDestroy();
    }
    LRESULT WindowProc(UINT m, WPARAM w, LPARAM l) override
    {
        // Logged before the base call, because the object may be deleted in the course of this
        // message and must not be touched afterwards.
        if (m == WM_NCDESTROY)
            g_log.push_back("ncdestroy");
        return CWnd::WindowProc(m, w, l);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfDeleting, CWnd)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

// Adds to the edit control's own dialog code through Default().
class WantKeysEdit : public CEdit {
public:
    UINT OnGetDlgCode() { return CEdit::OnGetDlgCode() | DLGC_WANTALLKEYS; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(WantKeysEdit, CEdit)
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

class WndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        ASSERT_TRUE(host.Make());
    }
    HostWnd host;
};

TEST_F(WndTest, CreationLinksTheObjectBeforeWmCreate)
{
    EXPECT_EQ(host.m_created, 1);
    EXPECT_EQ(CWnd::FromHandlePermanent(host.m_hWnd), &host);
    // The window runs the framework's procedure directly.
    EXPECT_EQ((WNDPROC)GetWindowLongPtrA(host.m_hWnd, GWLP_WNDPROC), FwWndProc);
}

TEST_F(WndTest, FromHandleOfAForeignWindowIsBorrowed)
{
    // Created through the Windows API, so no object belongs to it and FromHandle has to supply a
    // temporary wrapper. The permanent lookup must not find that wrapper.
    HWND plain = CreateWindowExA(0, "STATIC", "x", WS_CHILD, 0, 0, 10, 10, host.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(plain, nullptr);
    CWnd* temp = CWnd::FromHandle(plain);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->m_hWnd, plain);
    EXPECT_EQ(CWnd::FromHandlePermanent(plain), nullptr);
    CWnd::DeleteTempMap();
    EXPECT_TRUE(IsWindow(plain));  // dropping the wrapper leaves the window alone
}

TEST_F(WndTest, ClickReflection)
{
    struct Case {
        const char* name;
        bool passOn;
        std::vector<std::string> expected;
    } cases[] = {
        {"consumed by the control", false, {"child:clicked"}},
        {"passed on to the parent", true, {"child:clicked", "parent:clicked"}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // A new control for each case, since the case ends by destroying it. Identifier 101 is the
        // one in the host's map.
        HWND btn = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, 50, 20,
                                   host.m_hWnd, (HMENU)101, nullptr, nullptr);
        ReflectButton consumer;
        PassOnButton passer;
        // The cast gives both branches the common type CButton; the two button classes have no
        // conversion to each other.
        CButton& obj = c.passOn ? static_cast<CButton&>(passer) : consumer;
        ASSERT_TRUE(obj.SubclassWindow(btn)) << c.name;
        // Sends the parent what a clicked button would send. The reflection starts from the
        // parent's window procedure.
        SendMessageA(host.m_hWnd, WM_COMMAND, MAKEWPARAM(101, BN_CLICKED), (LPARAM)btn);
        EXPECT_EQ(g_log, c.expected) << c.name;
        obj.DestroyWindow();
    }
}

TEST_F(WndTest, NotifyReflectionAndResult)
{
    HWND btn = CreateWindowExA(0, "BUTTON", "b", WS_CHILD | BS_PUSHBUTTON, 0, 0, 50, 20, host.m_hWnd, (HMENU)101,
                               nullptr, nullptr);
    NMHDR nm = {btn, 101, (UINT)NM_CLICK};
    {
        ReflectButton consumer;
        consumer.SubclassWindow(btn);
        EXPECT_EQ(SendMessageA(host.m_hWnd, WM_NOTIFY, 101, (LPARAM)&nm), 3);
        EXPECT_EQ(g_log, std::vector<std::string>({"child:notify"}));
        // Detaches the control before the object goes out of scope. The destructor would otherwise
        // destroy the window, which the next phases still need.
        consumer.UnsubclassWindow();
    }
    g_log.clear();
    {
        PassOnButton passer;
        passer.SubclassWindow(btn);
        // Both handlers ran, and the parent's 7 replaced the child's 3 because it came later.
        EXPECT_EQ(SendMessageA(host.m_hWnd, WM_NOTIFY, 101, (LPARAM)&nm), 7);
        EXPECT_EQ(g_log, std::vector<std::string>({"child:notify", "parent:notify"}));
        passer.UnsubclassWindow();
    }
    g_log.clear();
    // Without an object on the control the parent's map answers.
    EXPECT_EQ(SendMessageA(host.m_hWnd, WM_NOTIFY, 101, (LPARAM)&nm), 7);
    EXPECT_EQ(g_log, std::vector<std::string>({"parent:notify"}));
}

TEST_F(WndTest, CtlColorIsReflectedWhenTheControlAnswers)
{
    ColorStatic st;
    ASSERT_TRUE(st.Create("s", WS_VISIBLE, Rc(0, 0, 50, 20), &host, 102));
    // The DC takes the place of the one a static control would pass, and lets the test see the
    // text colour set by the handler.
    HDC dc = GetDC(host.m_hWnd);
    LRESULT r = SendMessageA(host.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)st.m_hWnd);
    EXPECT_EQ((HBRUSH)r, (HBRUSH)st.m_brush);
    EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
    // With no brush from the control, the parent's default has to supply one.
    st.m_answer = false;
    r = SendMessageA(host.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)dc, (LPARAM)st.m_hWnd);
    EXPECT_NE((HBRUSH)r, (HBRUSH)st.m_brush);  // the default handling answered
    ReleaseDC(host.m_hWnd, dc);
}

TEST(WndDrawItem, ReflectedUnlessTheParentDrawsItself)
{
    // Both hosts exist in each round but only one gets a window, so the unused DrawingHost keeps
    // its count at 0.
    for (bool parentDraws : {false, true}) {
        DrawingHost drawingHost;
        HostWnd plainHost;
        HostWnd& h = parentDraws ? static_cast<HostWnd&>(drawingHost) : plainHost;
        ASSERT_TRUE(h.Make());
        DrawButton btn;
        ASSERT_TRUE(btn.Create("d", WS_VISIBLE | BS_OWNERDRAW, Rc(0, 0, 40, 20), &h, 103));
        btn.Invalidate();
        // Paints at once, without a message loop, so the counters are final when they are
        // compared. They are tested against 0 because the number of paints is not fixed.
        btn.UpdateWindow();
        EXPECT_EQ(btn.m_draws > 0, !parentDraws);
        EXPECT_EQ(drawingHost.m_parentDraws > 0, parentDraws);
    }
}

TEST_F(WndTest, SelfDeletingControlGoesAfterNcDestroy)
{
    SelfDeleting* wnd = new SelfDeleting;
    ASSERT_TRUE(wnd->Create(nullptr, "", WS_VISIBLE, Rc(0, 0, 10, 10), &host, 104));
    // Copied first, because wnd is no longer valid after the window is destroyed. That is also why
    // the test does not delete it.
    HWND hwnd = wnd->m_hWnd;
    DestroyWindow(hwnd);
    EXPECT_EQ(g_log, std::vector<std::string>({"destroy", "ncdestroy", "dtor"}));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WndTest, ChildrenOfADestroyedParentDeleteThemselves)
{
    HostWnd* parent = new HostWnd;
    parent->m_bAutoDelete = true;
    ASSERT_TRUE(parent->CreateEx(0, nullptr, "p", WS_CHILD, Rc(0, 0, 50, 50), &host, 1));
    SelfDeleting* child = new SelfDeleting;
    ASSERT_TRUE(child->Create(nullptr, "", 0, Rc(0, 0, 10, 10), parent, 2));
    // Destroying the parent makes Windows destroy the child too, and each object deletes itself.
    // The log shows the child alone, since HostWnd logs nothing about its own end.
    parent->DestroyWindow();
    EXPECT_EQ(g_log, std::vector<std::string>({"destroy", "ncdestroy", "dtor"}));
}

TEST_F(WndTest, SubclassAndUnsubclassRestoreTheProcedure)
{
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, host.m_hWnd, (HMENU)105, nullptr, nullptr);
    // The procedure and the dialog code are taken before subclassing, to compare with during it
    // and after it.
    LONG_PTR original = GetWindowLongPtrA(edit, GWLP_WNDPROC);
    UINT plainCode = (UINT)SendMessageA(edit, WM_GETDLGCODE, 0, 0);
    WantKeysEdit obj;
    ASSERT_TRUE(obj.SubclassDlgItem(105, &host));
    // The refused object was never linked, so the end of this temporary leaves the edit control
    // and obj as they were.
    EXPECT_FALSE(WantKeysEdit().SubclassWindow(edit));  // one object per window
    UINT code = (UINT)SendMessageA(edit, WM_GETDLGCODE, 0, 0);
    EXPECT_EQ(code, plainCode | DLGC_WANTALLKEYS);  // Default() gave the edit's own answer
    EXPECT_EQ(obj.UnsubclassWindow(), edit);
    EXPECT_EQ(GetWindowLongPtrA(edit, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    EXPECT_EQ((UINT)SendMessageA(edit, WM_GETDLGCODE, 0, 0), plainCode);
}

int g_ncPaints = 0;

// As the class procedure it is the one the framework replaces when subclassing, so it counts just
// the messages that are forwarded to it.
LRESULT CALLBACK CountNcPaints(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCPAINT)
        ++g_ncPaints;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The default painting of the non-client area is left out only where there
// is none: a child without border, frame, edge or scroll bar.
TEST_F(WndTest, NonClientPaintingReachesTheWindowProcedureWhereThereIsSomethingToPaint)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = CountNcPaints;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "NcPaintCounter";
    RegisterClassA(&wc);
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
        bool painted;
    } cases[] = {
        {"plain child", WS_CHILD | WS_VISIBLE, 0, false},
        {"bordered child", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, true},
        {"child with a scroll bar", WS_CHILD | WS_VISIBLE | WS_HSCROLL, 0, true},
        {"child with a client edge", WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, true},
        {"pop-up", WS_POPUP | WS_VISIBLE, 0, true},
    };
    for (const auto& c : cases) {
        // Only child windows get the host as parent; the pop-up has none.
        HWND parent = c.style & WS_CHILD ? host.m_hWnd : nullptr;
        HWND hwnd = CreateWindowExA(c.exStyle, "NcPaintCounter", "", c.style, 0, 0, 60, 40, parent, nullptr, nullptr, nullptr);
        ASSERT_TRUE(hwnd) << c.name;
        CWnd wnd;
        ASSERT_TRUE(wnd.SubclassWindow(hwnd)) << c.name;
        // Reset here because creating a visible window may already have caused such messages.
        g_ncPaints = 0;
        // A wParam of 1 stands for the whole window instead of an update region.
        SendMessageA(hwnd, WM_NCPAINT, 1, 0);
        EXPECT_EQ(g_ncPaints, c.painted ? 1 : 0) << c.name;
        wnd.UnsubclassWindow();
        DestroyWindow(hwnd);
    }
}

TEST_F(WndTest, ObjectDestroyedBeforeItsWindowUnlinksFirst)
{
    HWND hwnd;
    {
        CWnd child;
        ASSERT_TRUE(child.Create(nullptr, "", 0, Rc(0, 0, 10, 10), &host, 106));
        // The handle is kept outside the scope, since the object's destructor destroys the window
        // and unlinks it.
        hwnd = child.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WndTest, CommandsWithoutAControlHonourTheirUpdateHandler)
{
    // An lParam of 0 marks a command from a menu or accelerator. The update handler is asked
    // before the command runs, so the second send, with m_enableA false, leaves no entry.
    SendMessageA(host.m_hWnd, WM_COMMAND, 5001, 0);
    host.m_enableA = false;
    SendMessageA(host.m_hWnd, WM_COMMAND, 5001, 0);
    EXPECT_EQ(g_log, std::vector<std::string>({"parent:cmdA"}));
}

TEST_F(WndTest, PostedCommandReachesTheMap)
{
    host.PostMessage(WM_COMMAND, 5001, 0);
    MSG msg;
    // Empties the queue and ends; GetMessage would block here once no message is left.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(g_log, std::vector<std::string>({"parent:cmdA"}));
}

TEST_F(WndTest, UpdateDialogControlsFollowsHandlers)
{
    CButton a, b;
    ASSERT_TRUE(a.Create("a", WS_VISIBLE, Rc(0, 0, 10, 10), &host, 5001));
    ASSERT_TRUE(b.Create("b", WS_VISIBLE, Rc(0, 20, 10, 30), &host, 5002));
    // TRUE disables controls without a handler, which hits b. The second call passes FALSE, so
    // there a is disabled by its handler's answer and not by that rule.
    host.UpdateDialogControls(&host, TRUE);
    EXPECT_TRUE(a.IsWindowEnabled());
    EXPECT_FALSE(b.IsWindowEnabled());  // no handler for 5002
    host.m_enableA = false;
    host.UpdateDialogControls(&host, FALSE);
    EXPECT_FALSE(a.IsWindowEnabled());
}

TEST(CmdUI, MenuItemsByPosition)
{
    HostWnd host;
    ASSERT_TRUE(host.Make());
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 5001, "a");
    menu.AppendMenu(MF_STRING, 5002, "b");
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        CCmdUI ui;
        ui.m_pMenu = &menu;
        // The item is addressed by its position, while m_nID selects the handler. Item 0 has one
        // for 5001 and stays enabled; 5002 has none and is greyed because DoUpdate gets TRUE.
        ui.m_nIndex = i;
        ui.m_nID = menu.GetMenuItemID(i);
        ui.DoUpdate(&host, TRUE);
    }
    EXPECT_FALSE(menu.GetMenuState(0, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);
}

}  // namespace
