// Property sheets: the modal loop driven by posted keys, page data exchange.
#include <gtest/gtest.h>

#include "fw/ddx.h"
#include "fw/propsheet.h"
#include "tests/fw/dlgtemplate.h"

namespace {

// A page with one edit field, bound to m_name, that counts the notifications it receives. The
// tests read the counters and m_name after the sheet has closed.
class NamePage : public CPropertyPage {
public:
    NamePage(const DLGTEMPLATE* t, bool refuseLeave) : CPropertyPage(0), m_refuse(refuseLeave)
    {
        // With this flag the page is built from the template in memory that pResource points to,
        // instead of a resource looked up by id. The template has to outlive the sheet; the
        // fixture holds it.
        m_psp.dwFlags |= PSP_DLGINDIRECT;
        m_psp.pResource = t;
    }
    CString m_name = "start";
    CString m_typed;
    bool m_refuse;
    int m_applied = 0, m_reset = 0, m_activated = 0;
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, 2001, m_name); }
    BOOL OnSetActive() override
    {
        ++m_activated;
        // Stands in for the user's typing: only the control changes, and m_name keeps its old
        // value until the data exchange saves it.
        if (!m_typed.IsEmpty())
            SetDlgItemText(2001, m_typed);
        HWND edit = ::GetDlgItem(m_hWnd, 2001);
        ::SetFocus(edit);
        return TRUE;
    }
    BOOL OnKillActive() override { return m_refuse ? FALSE : CPropertyPage::OnKillActive(); }
    BOOL OnApply() override
    {
        ++m_applied;
        return TRUE;
    }
    void OnReset() override { ++m_reset; }
};

class SheetTest : public ::testing::Test {
protected:
    SheetTest() : t("Name", WS_CHILD | WS_CAPTION | DS_CONTROL, 150, 60)
    {
        t.Add("EDIT", "", 2001, WS_TABSTOP | WS_BORDER, 5, 5, 100, 12);
    }
    void SetUp() override
    {
        // Registers the tab control class that a property sheet is built on.
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        RECT r = {0, 0, 200, 200};
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    }
    DialogTemplateBuilder t;
    CWnd owner;
};

// Presses one key in the page's edit field as soon as the sheet is up, which lets DoModal finish
// without a user.
class KeySheet : public CPropertySheet {
public:
    KeySheet(CWnd* owner, UINT key) : CPropertySheet("Sheet", owner), m_key(key) {}
    UINT m_key;
    bool m_ownerDisabled = false;
    BOOL OnInitDialog() override
    {
        // Has to be noted while the sheet is showing, since the owner is enabled again by the time
        // DoModal returns.
        m_ownerDisabled = !::IsWindowEnabled(::GetWindow(m_hWnd, GW_OWNER));
        // The edit field is a child of the page, not of the sheet, so the page window is fetched
        // first. The keys are then posted, not sent, so they wait in the queue for the modal loop
        // and pass through its dialog key handling.
        HWND page = (HWND)::SendMessageA(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0);
        HWND edit = ::GetDlgItem(page, 2001);
        ::SetFocus(edit);
        ::PostMessageA(edit, WM_KEYDOWN, m_key, 1);
        ::PostMessageA(edit, WM_KEYUP, m_key, 0xC0000001);
        return TRUE;
    }
};

TEST_F(SheetTest, EnterAppliesThePages)
{
    NamePage page(t.Get(), false);
    page.m_typed = "typed";
    KeySheet sheet(&owner, VK_RETURN);
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(sheet.m_ownerDisabled);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(page.m_activated, 1);
    EXPECT_EQ(page.m_applied, 1);
    EXPECT_STREQ(page.m_name, "typed");
    // Both objects outlive their windows, and their handles are cleared once the sheet is gone.
    EXPECT_EQ(page.m_hWnd, nullptr);
    EXPECT_EQ(sheet.m_hWnd, nullptr);
}

TEST_F(SheetTest, EscapeResetsWithoutSaving)
{
    NamePage page(t.Get(), false);
    page.m_typed = "typed";
    KeySheet sheet(&owner, VK_ESCAPE);
    sheet.AddPage(&page);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(page.m_reset, 1);
    EXPECT_EQ(page.m_applied, 0);
    // The text put into the control is dropped, because cancelling never saves it to the member.
    EXPECT_STREQ(page.m_name, "start");
}

TEST_F(SheetTest, NoPagesNoSheet)
{
    CPropertySheet sheet("empty", &owner);
    // Without pages DoModal returns -1 at once, and the owner must not be left disabled.
    EXPECT_EQ(sheet.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

}  // namespace
