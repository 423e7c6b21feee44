// The toolbar bar: docked by the frame at its top, buttons by command with
// separators, button states from the update handlers, tooltips answered for
// both request kinds and copied within the request's own buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fw/cmdui.h"
#include "fw/frame.h"
#include "fw/toolbar.h"
#include "fw/winapp.h"
#include "res/resource.h"

#include <commctrl.h>

namespace {

class ToolApp : public CWinApp {
public:
    ToolApp() : CWinApp("fwtoolbartest") {}
};

class ToolFrame : public CFrameWnd {
public:
    void On601() {}
    void On602() {}
    void OnUpdate602(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdate601(CCmdUI* ui) { ui->SetCheck(1); }
    DECLARE_MESSAGE_MAP()
};

// 603 is on the bar but has no entry here, which makes it the button without a handler in the
// state test.
BEGIN_MESSAGE_MAP(ToolFrame, CFrameWnd)
    ON_COMMAND(601, On601)
    ON_COMMAND(602, On602)
    ON_UPDATE_COMMAND_UI(601, OnUpdate601)
    ON_UPDATE_COMMAND_UI(602, OnUpdate602)
END_MESSAGE_MAP()

class TipBar : public CToolBar {
public:
    // Answers for 601 alone. FALSE leaves text untouched and means that there is no tip for the
    // command.
    BOOL GetToolTipText(UINT command, CString& text) override
    {
        if (command != 601)
            return FALSE;
        text = m_tip;
        return TRUE;
    }
    CString m_tip = "Neu";
};

struct ToolBarFixture : ::testing::Test {
    ToolApp app;
    ToolFrame* frame = nullptr;
    CWnd pane;
    TipBar bar;

    void SetUp() override
    {
        // Registers the toolbar and tooltip window classes, which has to happen before the bar is
        // created.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
        InitCommonControlsEx(&icc);
        frame = new ToolFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        ::SetMenu(frame->m_hWnd, nullptr);
        frame->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
        RECT r = {0, 0, 10, 10};
        // The pane stands for the view: its identifier is the one the frame's layout gives the
        // space left over by the bars.
        ASSERT_TRUE(pane.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE, r, frame, AFX_IDW_PANE_FIRST));
        ASSERT_TRUE(bar.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
        // An identifier of 0 makes a separator, which takes an index like a button: 601 is at 0,
        // the separator at 1, 602 at 2 and 603 at 3.
        const UINT ids[] = {601, 0, 602, 603};
        ASSERT_TRUE(bar.SetButtons(ids, 4));
        bar.SetSizes(SIZE{40, 30}, SIZE{24, 24});
        // The layout runs last, once bar and pane exist and the button size is set, because the
        // bar's height depends on it.
        frame->RecalcLayout();
    }
    void TearDown() override
    {
        bar.DestroyWindow();
        // This also runs after a failed assertion in SetUp, when the frame may not exist or may
        // have no window.
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
    }
    // Maps the window's screen rectangle into the frame's client area. The rectangle is passed as
    // its two corner points, hence the count of 2.
    RECT RectInFrame(HWND wnd)
    {
        RECT r;
        ::GetWindowRect(wnd, &r);
        ::MapWindowPoints(nullptr, frame->m_hWnd, (POINT*)&r, 2);
        return r;
    }
};

TEST_F(ToolBarFixture, DockedAtTheTopAboveThePane)
{
    EXPECT_EQ(bar.GetDlgCtrlID(), static_cast<int>(AFX_IDW_TOOLBAR));
    RECT client;
    frame->GetClientRect(&client);
    const RECT t = RectInFrame(bar.m_hWnd), p = RectInFrame(pane.m_hWnd);
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.right - t.left, client.right);
    RECT button = {};
    ASSERT_TRUE(bar.GetItemRect(0, &button));
    EXPECT_GE(t.bottom - t.top, button.bottom);
    // The pane begins exactly where the bar ends, with neither a gap nor an overlap.
    EXPECT_EQ(p.top, t.bottom);
}

TEST_F(ToolBarFixture, ButtonsByCommandWithSeparators)
{
    EXPECT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(bar.CommandToIndex(602), 2);
    EXPECT_EQ(bar.CommandToIndex(999), -1);
    EXPECT_EQ(bar.GetItemID(3), 603u);
    EXPECT_TRUE(bar.GetButtonStyle(1) & BTNS_SEP);
    TBBUTTON b = {};
    bar.SendMessage(TB_GETBUTTON, 3, (LPARAM)&b);
    // 603 is at index 3 but has image 2, since the separator before it uses no image.
    EXPECT_EQ(b.iBitmap, 2) << "images count buttons only";
    ASSERT_TRUE(bar.SetButtonStyle(2, BTNS_DROPDOWN));
    EXPECT_TRUE(bar.GetButtonStyle(2) & BTNS_DROPDOWN);
    ASSERT_TRUE(bar.SetButtonText(0, "Neu"));
    char text[32] = "";
    // The control looks the text up by command identifier, while SetButtonText above takes the
    // index.
    bar.SendMessage(TB_GETBUTTONTEXTA, 601, (LPARAM)text);
    EXPECT_STREQ(text, "Neu");
}

TEST_F(ToolBarFixture, StatesFollowTheUpdateHandlers)
{
    // TRUE disables buttons whose command has no handler, such as 603. The handler of 601 only
    // sets the check, so that button stays enabled.
    bar.OnUpdateCmdUI(frame, TRUE);
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, 601));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, 602));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, 603)) << "no handler";
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, 601));
}

TEST_F(ToolBarFixture, TooltipsAnsweredForBothRequestKinds)
{
    // Longer than the 80 characters of szText, so the copy has to stop at 79 and add the
    // terminator. The first character is outside ASCII to show the conversion in the wide request.
    bar.m_tip = std::string(200, 'x').c_str();
    bar.m_tip.SetAt(0, '\xE4');
    NMTTDISPINFOA a = {};
    a.hdr = {nullptr, 601, static_cast<UINT>(TTN_GETDISPINFOA)};
    // This value and lParam are markers: answering may fill in the text but has to leave the other
    // fields alone.
    a.uFlags = 0x5A5A;
    a.lParam = 0x1234;
    bar.SendMessage(WM_NOTIFY, 0, (LPARAM)&a);
    // The answer points into the request itself, so it does not depend on the CString living on.
    EXPECT_EQ(a.lpszText, a.szText);
    EXPECT_EQ(strlen(a.szText), 79u);
    EXPECT_EQ(static_cast<unsigned char>(a.szText[0]), 0xE4);
    EXPECT_EQ(a.uFlags, 0x5A5Au);
    EXPECT_EQ(a.lParam, 0x1234);

    NMTTDISPINFOW w = {};
    w.hdr = {nullptr, 601, static_cast<UINT>(TTN_GETDISPINFOW)};
    w.uFlags = 0x5A5A;
    w.lParam = 0x1234;
    bar.SendMessage(WM_NOTIFY, 0, (LPARAM)&w);
    EXPECT_EQ(w.lpszText, w.szText);
    EXPECT_EQ(lstrlenW(w.szText), 79);
    EXPECT_EQ(w.szText[0], 0xE4);  // converted from the ANSI code page
    EXPECT_EQ(w.szText[1], L'x');
    EXPECT_EQ(w.uFlags, 0x5A5Au);
    EXPECT_EQ(w.lParam, 0x1234);

    // A button without a tip and a bar without CBRS_TOOLTIPS leave the
    // request to the control.
    NMTTDISPINFOA none = {};
    none.hdr = {nullptr, 602, static_cast<UINT>(TTN_GETDISPINFOA)};
    // The request was zeroed, so an empty szText afterwards shows that nothing was written.
    bar.SendMessage(WM_NOTIFY, 0, (LPARAM)&none);
    EXPECT_EQ(none.szText[0], 0);
    bar.SetBarStyle(bar.GetBarStyle() & ~CBRS_TOOLTIPS);
    NMTTDISPINFOA off = {};
    off.hdr = {nullptr, 601, static_cast<UINT>(TTN_GETDISPINFOA)};
    bar.SendMessage(WM_NOTIFY, 0, (LPARAM)&off);
    EXPECT_EQ(off.szText[0], 0);
}

TEST(ToolTipText, ShortTextsWholeOtherNotificationsRefused)
{
    NMTTDISPINFOW w = {};
    w.hdr.code = TTN_GETDISPINFOW;
    ASSERT_TRUE(FwSetToolTipText(&w.hdr, "Drucken"));
    EXPECT_EQ(std::wstring(w.szText), L"Drucken");
    // A null text still counts as answered and gives an empty tip.
    ASSERT_TRUE(FwSetToolTipText(&w.hdr, nullptr));
    EXPECT_EQ(w.szText[0], 0);
    NMHDR other = {};
    other.code = NM_CLICK;
    // The structure behind a header is known from its code alone. Any other code has to be
    // refused, because there would be no text buffer to write to.
    EXPECT_FALSE(FwSetToolTipText(&other, "x"));
    EXPECT_FALSE(FwSetToolTipText(nullptr, "x"));
}

}  // namespace
