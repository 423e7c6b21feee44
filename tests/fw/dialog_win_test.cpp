// Dialogs: the modal loop driven by posted keys, data exchange, modeless
// creation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/ctrls.h"
#include "fw/ddx.h"
#include "fw/dialog.h"
#include "tests/fw/dlgtemplate.h"

namespace {

// Numbered from 1001 to stay clear of IDOK (1) and IDCANCEL (2), which the template's two buttons
// use.
enum {
    IDC_NAME = 1001,
    IDC_COUNT = 1002,
    IDC_CHECK = 1003,
    IDC_COMBO = 1004
};

// Returns the builder and not the template pointer, because the template's bytes live in the
// builder. A caller has to keep the builder alive for as long as it uses Get().
DialogTemplateBuilder MakeTemplate(DWORD style)
{
    DialogTemplateBuilder t("Test", style, 200, 100);
    // The order of the Add calls is the tab order. The check box is a BS_AUTO3STATE one so that it
    // can hold the value 2, and the combo's height of 60 includes its dropped list.
    t.Add("EDIT", "", IDC_NAME, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12)
        .Add("EDIT", "", IDC_COUNT, WS_TABSTOP | WS_BORDER, 5, 20, 100, 12)
        .Add("BUTTON", "c", IDC_CHECK, WS_TABSTOP | BS_AUTO3STATE, 5, 35, 100, 12)
        .Add("COMBOBOX", "", IDC_COMBO, WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 5, 50, 100, 60)
        .Add("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 120, 5, 50, 14)
        .Add("BUTTON", "Cancel", IDCANCEL, WS_TABSTOP, 120, 25, 50, 14);
    return t;
}

// Records the keys that reach it before the dialog manager sees them.
class KeyEdit : public CEdit {
public:
    std::vector<UINT> m_keys;
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_KEYDOWN)
            m_keys.push_back((UINT)msg->wParam);
        // FALSE passes the message on. TRUE would mark it as handled, and Enter would not get to
        // the dialog manager to become IDOK.
        return FALSE;
    }
};

// DoModal blocks the test until the dialog ends, so this dialog drives itself: the test fills in
// the members first, OnInitDialog acts on them, and the test reads the results afterwards.
class TestDlg : public CDialog {
public:
    CString m_name = "start";
    int m_count = 3;
    // 2 is the indeterminate state, which a two-state check box could not hold.
    int m_check = 2;
    // An index into the strings that OnInitDialog adds, so 1 selects "one".
    int m_combo = 1;
    // Keys posted to the name edit once the dialog is up.
    std::vector<UINT> m_keysToPost;
    CString m_textToType;
    HWND m_owner = nullptr;
    // Starts as true so that a check that did not run makes the test's EXPECT_FALSE fail.
    bool m_ownerEnabledInside = true;
    int m_initCalls = 0;
    KeyEdit m_edit;

    // Runs in both directions: dx says whether members go to the controls or come back.
    // DDX_Control ties m_edit to the control, and without it KeyEdit would see no keys.
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_Control(dx, IDC_NAME, m_edit);
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Text(dx, IDC_COUNT, m_count);
        DDX_Check(dx, IDC_CHECK, m_check);
        DDX_CBIndex(dx, IDC_COMBO, m_combo);
    }

    BOOL OnInitDialog() override
    {
        ++m_initCalls;
        // The strings go in before the base call, which loads the members into the controls. Index
        // 1 cannot be selected in a list that is still empty.
        SendDlgItemMessageA(m_hWnd, IDC_COMBO, CB_ADDSTRING, 0, (LPARAM) "zero");
        SendDlgItemMessageA(m_hWnd, IDC_COMBO, CB_ADDSTRING, 0, (LPARAM) "one");
        CDialog::OnInitDialog();
        if (m_owner)
            m_ownerEnabledInside = ::IsWindowEnabled(m_owner) != FALSE;
        HWND edit = ::GetDlgItem(m_hWnd, IDC_NAME);
        ::SetFocus(edit);
        // Set after the load, so it replaces the text from m_name in the control while the member
        // keeps its old value until a save.
        if (!m_textToType.IsEmpty())
            ::SetWindowTextA(edit, m_textToType);
        // Posted and not sent: the keys wait in the thread's queue until the modal loop fetches
        // them, and so pass PreTranslateMessage and the dialog manager. A sent message would go
        // straight to the edit's window procedure.
        for (UINT key : m_keysToPost) {
            ::PostMessageA(edit, WM_KEYDOWN, key, 1);
            ::PostMessageA(edit, WM_KEYUP, key, 0xC0000001);
        }
        // FALSE says that the focus has been set here, so the dialog manager does not set it
        // again.
        return FALSE;
    }
};

class DialogTest : public ::testing::Test {
protected:
    // Gives each test a visible, enabled owner, so that the disabling and enabling around a modal
    // dialog can be observed.
    void SetUp() override
    {
        RECT r = {0, 0, 200, 200};
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    }
    CWnd owner;
};

TEST_F(DialogTest, EnterRunsOkAndSavesTheData)
{
    DialogTemplateBuilder t = MakeTemplate(WS_POPUP | WS_CAPTION | DS_MODALFRAME);
    TestDlg dlg;
    dlg.InitModalIndirect(t.Get(), &owner);
    dlg.m_owner = owner.m_hWnd;
    dlg.m_textToType = "typed";
    dlg.m_keysToPost = {VK_RETURN};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_initCalls, 1);
    // The dialog started with "start" and the edit was given "typed", so this value can only have
    // come from the save on OK.
    EXPECT_STREQ(dlg.m_name, "typed");
    EXPECT_EQ(dlg.m_count, 3);
    EXPECT_EQ(dlg.m_check, 2);
    EXPECT_EQ(dlg.m_combo, 1);
    // The control saw the key before the dialog manager turned it into IDOK.
    EXPECT_EQ(dlg.m_edit.m_keys, std::vector<UINT>({VK_RETURN}));
    // The owner is already disabled when OnInitDialog runs, and is enabled again by the time
    // DoModal returns.
    EXPECT_FALSE(dlg.m_ownerEnabledInside);
    EXPECT_TRUE(owner.IsWindowEnabled());
    // Both the dialog and the attached edit let go of their handles, while the data members stay
    // readable.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_edit.m_hWnd, nullptr);
}

TEST_F(DialogTest, EscapeCancelsWithoutSaving)
{
    DialogTemplateBuilder t = MakeTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    TestDlg dlg;
    dlg.InitModalIndirect(t.Get(), &owner);
    dlg.m_textToType = "typed";
    dlg.m_keysToPost = {VK_ESCAPE};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The edit held "typed" when Escape arrived, so the old value shows that cancelling copies
    // nothing back.
    EXPECT_STREQ(dlg.m_name, "start");
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// A count that is no number keeps the dialog open: OK fails, Escape ends it.
class BadCountDlg : public TestDlg {
public:
    int m_okCalls = 0;
    // Spoils the count just before the save, so the base OnOK fails and returns with the window
    // still open. The focus is read at once, before further messages can move it, and the posted
    // Escape then lets DoModal return.
    void OnOK() override
    {
        ++m_okCalls;
        ::SetDlgItemTextA(m_hWnd, IDC_COUNT, "12x");
        TestDlg::OnOK();
        if (m_okCalls == 1)
            m_focusAfterFail = ::GetDlgCtrlID(::GetFocus());
        ::PostMessageA(::GetDlgItem(m_hWnd, IDC_NAME), WM_KEYDOWN, VK_ESCAPE, 1);
    }
    int m_focusAfterFail = 0;
};

// Enter calls OnOK once, "12x" is refused, the focus goes to the count edit, and Escape ends the
// loop with IDCANCEL. m_count keeps its 3.
TEST_F(DialogTest, FailedExchangeKeepsTheDialogAndFocusesTheControl)
{
    DialogTemplateBuilder t = MakeTemplate(WS_POPUP | WS_CAPTION | WS_VISIBLE);
    BadCountDlg dlg;
    dlg.InitModalIndirect(t.Get(), &owner);
    dlg.m_keysToPost = {VK_RETURN};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_okCalls, 1);
    EXPECT_EQ(dlg.m_focusAfterFail, IDC_COUNT);
    EXPECT_EQ(dlg.m_count, 3);
}

class EndsAtOnceDlg : public CDialog {
public:
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Ends the dialog before its modal loop has started, so the result has to be kept until
        // DoModal can return it.
        EndDialog(42);
        return TRUE;
    }
};

TEST_F(DialogTest, EndDialogInOnInitDialogSkipsTheLoop)
{
    DialogTemplateBuilder t = MakeTemplate(WS_POPUP);
    EndsAtOnceDlg dlg;
    dlg.InitModalIndirect(t.Get(), &owner);
    EXPECT_EQ(dlg.DoModal(), 42);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

// A failed creation gives -1, which differs from IDOK and IDCANCEL, and must not leave the owner
// disabled.
TEST_F(DialogTest, MissingTemplateFails)
{
    CDialog dlg(65000, &owner);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(DialogTest, ModelessChildDialogLoadsItsData)
{
    DialogTemplateBuilder t = MakeTemplate(WS_CHILD | WS_VISIBLE | DS_CONTROL);
    TestDlg dlg;
    // Differs from the default "start", so the text found in the control must come from the member
    // as it was at creation.
    dlg.m_name = "page";
    ASSERT_TRUE(dlg.CreateIndirect(t.Get(), &owner));
    EXPECT_FALSE(dlg.IsModal());
    EXPECT_EQ(::GetParent(dlg.m_hWnd), owner.m_hWnd);
    CString text;
    dlg.GetDlgItemText(IDC_NAME, text);
    EXPECT_STREQ(text, "page");
    EXPECT_TRUE(owner.IsWindowEnabled());
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

// The exchange needs no dialog: a plain window with a child of the given id, here 7, will do.
TEST(Ddx, NumbersAndTheirLimits)
{
    RECT r = {0, 0, 200, 200};
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, "h", WS_POPUP, r, nullptr, 0));
    CEdit edit;
    RECT er = {0, 0, 100, 20};
    ASSERT_TRUE(edit.Create(WS_VISIBLE, er, &host, 7));
    // Blanks around a number are accepted, while empty text and trailing letters are not.
    // 2147483647 is the largest int, and one more must be refused rather than wrap to a negative
    // value.
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},
        {" -17 ", true, -17},
        {"", false, 0},
        {"4x", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
    };
    for (const Case& c : cases) {
        edit.SetWindowText(c.text);
        int value = 0;
        // TRUE selects the direction from control to variable, the one that parses and can throw.
        CDataExchange dx(&host, TRUE);
        bool ok = true;
        try {
            DDX_Text(&dx, 7, value);
        } catch (const CUserException&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok) << c.text;
        // After a refusal the variable's content is left unchecked, so callers should not rely on
        // it.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    UINT u = 0;
    edit.SetWindowText("-1");
    CDataExchange dx(&host, TRUE);
    // The unsigned overload refuses a minus sign instead of wrapping -1 to 4294967295.
    EXPECT_THROW(DDX_Text(&dx, 7, u), CUserException);
}

}  // namespace
