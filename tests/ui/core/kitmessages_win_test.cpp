// A transparent control's repaint request reaches its parent while the
// rectangle is still valid.
#include <gtest/gtest.h>

#include "fw/wnd.h"
#include "ui/core/kitmessages.h"

namespace {

class Parent : public CWnd {
public:
    RECT m_got = {-1, -1, -1, -1};
    LRESULT OnRepaint(WPARAM, LPARAM lp)
    {
        m_got = *(const RECT*)lp;
        return 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_MESSAGE(WM_KIT_REPAINT_RECT, OnRepaint)
END_MESSAGE_MAP()

TEST(KitMessages, RepaintRequestIsSentInParentCoordinates)
{
    Parent parent;
    RECT pr = {0, 0, 200, 100};
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP | WS_VISIBLE, pr, nullptr, 0));
    CWnd child;
    RECT cr = {30, 20, 80, 40};
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, cr, &parent, 9));
    EXPECT_EQ(AskParentToRepaint(&child), 5);
    // Handled before the call returned: nothing was left in the queue.
    EXPECT_EQ(parent.m_got.left, 30);
    EXPECT_EQ(parent.m_got.top, 20);
    EXPECT_EQ(parent.m_got.right, 80);
    EXPECT_EQ(parent.m_got.bottom, 40);
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, parent.m_hWnd, WM_KIT_REPAINT_RECT, WM_KIT_REPAINT_RECT, PM_NOREMOVE));
}

}  // namespace
