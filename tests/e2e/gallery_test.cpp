// The control gallery in a program of its own: converted controls take real
// clicks and keys (also inside a group frame), the help pane follows the
// focus and collapses, and OK ends the dialog.
#include "tools/e2e/driver.h"
#include <gtest/gtest.h>

#include <functional>

namespace {

enum {
    IDC_REPORT = 30907,
    IDC_TWO_STATE = 30902,
    IDC_THREE_STATE = 30903,
    IDC_IN_FRAME = 30921,
    IDC_PUSH = 30930,
    IDC_NAME = 1044,
    IDC_HELP_PANE = 49321,
};

RECT ClientOf(HWND wnd)
{
    RECT r = {};
    GetClientRect(wnd, &r);
    return r;
}

int WidthOf(HWND wnd)
{
    RECT r = {};
    GetWindowRect(wnd, &r);
    return r.right - r.left;
}

// Input through SendInput and posted characters may still be on their way
// when a sent message returns, so results are polled (5 s where a test
// names no wait).
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

#define EXPECT_TEXT_SOON(wnd, text) \
    EXPECT_TRUE(WaitFor([&] { return e2e::GetText(wnd) == (text); })) \
        << "got \"" << e2e::GetText(wnd) << "\" instead of \"" << (text) << "\""

TEST(Gallery, ControlsTakeClicksKeysAndFocus)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.StartExe("gallery", e2e::SiblingPath("kitgallery.exe")));
    HWND dlg = prog.WaitForWindow(nullptr, "Steuerelemente");
    ASSERT_NE(dlg, nullptr) << "no gallery window";
    HWND report = e2e::WaitForControl(dlg, IDC_REPORT);
    ASSERT_NE(report, nullptr);
    ASSERT_TRUE(e2e::Sync(dlg));
    EXPECT_EQ(e2e::GetText(report), "Zustand 0 2 1, Klicks 0");
    ASSERT_TRUE(e2e::Screenshot(dlg, e2e::OutPath("gallery.png")));
    EXPECT_GT(e2e::CountColours(dlg), 8);

    ASSERT_TRUE(e2e::BringToFront(dlg));
    struct Step {
        int id;
        bool mouse;  // a real click at the box, else BM_CLICK
        const char* report;
    } steps[] = {
        {IDC_TWO_STATE, true, "Zustand 1 2 1, Klicks 0"},
        {IDC_IN_FRAME, true, "Zustand 1 2 0, Klicks 0"},
        {IDC_THREE_STATE, false, "Zustand 1 0 0, Klicks 0"},
        {IDC_THREE_STATE, true, "Zustand 1 1 0, Klicks 0"},
        {IDC_PUSH, false, "Zustand 1 1 0, Klicks 1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.id);
        HWND control = GetDlgItem(dlg, s.id);
        ASSERT_NE(control, nullptr);
        if (s.mouse) {
            e2e::SendClick(control, 4, ClientOf(control).bottom / 2);
        } else {
            e2e::ClickButton(control);
        }
        EXPECT_TEXT_SOON(report, s.report);
    }

    // Focus on the name edit fills the help pane; typing reaches the edit.
    HWND name = GetDlgItem(dlg, IDC_NAME);
    HWND pane = GetDlgItem(dlg, IDC_HELP_PANE);
    e2e::SendClick(name, 5, 5);
    EXPECT_TEXT_SOON(pane, "Name");
    e2e::PostChars(name, "M\xFCller");
    EXPECT_TEXT_SOON(name, "M\xFCller");
    ASSERT_TRUE(e2e::SettledScreenshot(dlg, e2e::OutPath("gallery_used.png")));

    // The toggle icon collapses the pane and narrows the dialog, and back.
    const int wide = WidthOf(dlg);
    const RECT paneRect = ClientOf(pane);
    e2e::SendClick(pane, paneRect.right - 8, 8);
    EXPECT_TRUE(WaitFor([&] { return WidthOf(dlg) < wide; }));
    // The controls repaint when the queue runs empty.
    ASSERT_TRUE(e2e::SettledScreenshot(dlg, e2e::OutPath("gallery_collapsed.png")));
    e2e::SendClick(pane, 8, 8);
    EXPECT_TRUE(WaitFor([&] { return WidthOf(dlg) == wide; }));

    e2e::ClickButton(GetDlgItem(dlg, IDOK));
    DWORD code = 1;
    EXPECT_TRUE(prog.WaitForExit(e2e::kPatienceMs, &code));
    EXPECT_EQ(code, 0u);
}

}  // namespace
