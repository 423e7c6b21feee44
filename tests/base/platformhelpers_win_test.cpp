/*
 * Runs the Windows helpers against the real registry, clipboard and window system, but with the
 * file dialogs replaced by a fake. FakeDialog records what it is given in g_call, changes the
 * current folder and fills in a path; a test resets g_call first, calls a browse helper and then
 * compares. Fixtures create the registry keys and install the fake, and their destructors undo
 * both. The last test adds a main window and a modal dialog to see which window owns the picker.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/folders.h"
#include "base/platformhelpers.h"
#include "fw/dialog.h"
#include "fw/modal.h"
#include "fw/osenv.h"
#include "fw/winapp.h"
#include "tests/common/clipboard_lock_win.h"
#include "tests/fw/dlgtemplate.h"

namespace {

const char kTestKey[] = "Software\\TabuloBaseTest";

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest()
    {
        HKEY key = nullptr;
        EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TabuloBaseTest\\Inner", 0, nullptr, 0,
                                                 KEY_ALL_ACCESS, nullptr, &key, nullptr));
        // sizeof counts the terminator, which REG_SZ data should include.
        const char value[] = "Wert \xE4";
        RegSetValueExA(key, "Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof value);
        std::string big(5000, 'x');
        RegSetValueExA(key, "Big", 0, REG_SZ, reinterpret_cast<const BYTE*>(big.c_str()),
                       static_cast<DWORD>(big.size() + 1));
        RegCloseKey(key);
    }
    ~RegistryTest() override
    {
        // RegDeleteKey refuses a key that still has subkeys, so Inner goes first.
        RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TabuloBaseTest\\Inner");
        RegDeleteKeyA(HKEY_CURRENT_USER, kTestKey);
    }
};

TEST_F(RegistryTest, ReadsValuesBelowAKeyPath)
{
    EXPECT_EQ("Wert \xE4", std::string(ReadRegistryString("HKEY_CURRENT_USER/Software/TabuloBaseTest/Inner", "Name")));
    // Empty parts are skipped, the root name ignores case.
    EXPECT_EQ("Wert \xE4", std::string(ReadRegistryString("hkey_current_user/Software//TabuloBaseTest/Inner/", "Name")));
    EXPECT_EQ("", std::string(ReadRegistryString("HKEY_CURRENT_USER/Software/Missing/Inner", "Name")));
    EXPECT_EQ("", std::string(ReadRegistryString("HKEY_CURRENT_USER/Software/TabuloBaseTest/Inner", "None")));
    EXPECT_EQ("", std::string(ReadRegistryString("HKEY_CURRENT_USER", "Name")));
    // Other roots read the machine hive.
    EXPECT_EQ("", std::string(ReadRegistryString("HKCU/Software/TabuloBaseTest/Inner", "Name")));
    // A value longer than the buffer gives no text rather than a cut one.
    EXPECT_EQ("", std::string(ReadRegistryString("HKEY_CURRENT_USER/Software/TabuloBaseTest/Inner", "Big")));
}

TEST(PlatformWinTest, VersionAndComputerName)
{
    int code = GetWindowsVersion();
    EXPECT_TRUE(code == 4 || code == 5 || code == 6 || code == 7 || code == 8 || code == 10) << code;
    CString name = GetLocalComputerName();
    EXPECT_FALSE(name.IsEmpty());
    EXPECT_LE(name.GetLength(), 15);
}

TEST(PlatformWinTest, ClipboardTakesTheText)
{
    // The clipboard is shared by the whole session; the lock is held until the test returns, which
    // keeps out other tests that take the same lock.
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    ASSERT_TRUE(CopyTextToClipboard("Kopie \xFC"));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE data = GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, data);
    // Copied before CloseClipboard, since the handle belongs to the clipboard and may not be used
    // once it is closed.
    std::string text(static_cast<const char*>(GlobalLock(data)));
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ("Kopie \xFC", text);
}

TEST(PlatformWinTest, ShellRefusesForeignTargets)
{
    EXPECT_FALSE(ShellOpen("C:\\windows\\system32\\notepad.exe"));
    EXPECT_FALSE(ShellOpen("file:///C:/windows/system32/notepad.exe"));
    EXPECT_FALSE(ShellOpen(GetTmpPath("") + "\\..\\evil.bat"));
}

// The dialogs are replaced by a function that checks what it is given,
// moves the current folder as the real dialogs do, and answers.
struct DialogCall {
    std::string filter;
    std::string initial;
    std::string defExt;
    DWORD flags = 0;
    HWND owner = nullptr;
    int modalDepth = 0;
    bool accept = true;
};
// A global, since FakeDialog is passed as a plain function and the browse helper fills the
// structure it receives.
DialogCall g_call;

BOOL WINAPI FakeDialog(LPOPENFILENAMEA ofn)
{
    g_call.filter.assign(ofn->lpstrFilter, 26);
    g_call.initial = ofn->lpstrFile;
    g_call.defExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "<none>";
    g_call.flags = ofn->Flags;
    g_call.owner = ofn->hwndOwner;
    g_call.modalDepth = FwModalDepth();
    SetCurrentDirectoryA("C:\\");
    if (!g_call.accept) return FALSE;
    lstrcpynA(ofn->lpstrFile, "C:\\Daten\\Export Liste.csv", ofn->nMaxFile);
    if (ofn->lpstrFileTitle) lstrcpynA(ofn->lpstrFileTitle, "Export Liste.csv", ofn->nMaxFileTitle);
    return TRUE;
}

class FileDialogTest : public ::testing::Test {
protected:
    // The folder is noted before the fake goes in, so the destructor can return there even if a
    // check fails.
    FileDialogTest() : m_cwd(fw::GetCurrentDir()) { SetFileDialogFunctionsForTest(FakeDialog, FakeDialog); }
    ~FileDialogTest() override
    {
        SetFileDialogFunctionsForTest(nullptr, nullptr);
        fw::SetCurrentDir(m_cwd);
    }
    CString m_cwd;
};

TEST_F(FileDialogTest, OpenPassesFilterAndRestoresTheFolder)
{
    g_call = DialogCall();
    CString name = "vorschlag.csv", path = "unchanged";
    EXPECT_TRUE(BrowseForOpenFile("CSV-Dateien|*.csv|Alle|*.*||", name, path));
    // 26 bytes run to the end of the last pattern: 11 + 1 + 5 + 1 + 4 + 1 + 3. Both strings need
    // an explicit length because of the NULs between the parts.
    EXPECT_EQ(std::string("CSV-Dateien\0*.csv\0Alle\0*.*\0", 26), g_call.filter);
    EXPECT_EQ("vorschlag.csv", g_call.initial);
    EXPECT_EQ("<none>", g_call.defExt);
    EXPECT_EQ(static_cast<DWORD>(OFN_EXPLORER | OFN_FILEMUSTEXIST), g_call.flags);
    EXPECT_EQ("Export Liste.csv", std::string(name));
    EXPECT_EQ("C:\\Daten\\Export Liste.csv", std::string(path));
    // The fake moved to the root of C:, so equality here means the helper went back before the
    // fixture does.
    EXPECT_EQ(std::string(m_cwd), std::string(fw::GetCurrentDir()));
}

TEST_F(FileDialogTest, SaveStripsDotsAndCancelKeepsArguments)
{
    g_call = DialogCall();
    CString name = "liste", path = "unchanged";
    EXPECT_TRUE(BrowseForSaveFile("CSV-Dateien|*.csv|Alle|*.*||", ".csv", name, path));
    EXPECT_EQ("csv", g_call.defExt);
    EXPECT_EQ(static_cast<DWORD>(OFN_EXPLORER | OFN_OVERWRITEPROMPT), g_call.flags);

    g_call.accept = false;
    name = "liste";
    path = "unchanged";
    EXPECT_FALSE(BrowseForSaveFile("CSV-Dateien|*.csv|Alle|*.*||", "", name, path));
    EXPECT_EQ("<none>", g_call.defExt);
    // Both were given fresh values before the cancelled call, so equality shows that it changed
    // neither.
    EXPECT_EQ("liste", std::string(name));
    EXPECT_EQ("unchanged", std::string(path));
    EXPECT_EQ(std::string(m_cwd), std::string(fw::GetCurrentDir()));
}

// A picker opened from a modal dialog belongs to it: the picker disables
// its owner, so the dialog takes no click while the picker is open.
class PickerAskingDlg : public CDialog {
public:
    bool save = false;
    HWND asking = nullptr;
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // Posted, not sent, so the picker opens from the dialog's running modal loop, after
        // OnInitDialog has returned.
        PostMessage(WM_APP);
        return TRUE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_APP) return CDialog::WindowProc(message, wParam, lParam);
        CString name, path;
        // Kept apart from m_hWnd because the window is gone by the time DoModal returns and the
        // test compares owners.
        asking = m_hWnd;
        if (save)
            BrowseForSaveFile("CSV-Dateien|*.csv||", "csv", name, path);
        else
            BrowseForOpenFile("CSV-Dateien|*.csv||", name, path);
        EndDialog(IDOK);
        return 0;
    }
};

TEST_F(FileDialogTest, APickerBelongsToTheDialogThatOpenedItAndIsModalToIt)
{
    CWinApp app("basepickertest");
    RECT r = {0, 0, 300, 200};
    CWnd main;
    ASSERT_TRUE(main.CreateEx(0, nullptr, "main", WS_POPUP | WS_VISIBLE, r, nullptr, 0));
    // The main window is what a picker falls back to when no dialog is open, as the last check
    // shows.
    app.m_pMainWnd = &main;
    DialogTemplateBuilder t("asking", WS_POPUP | WS_CAPTION | WS_VISIBLE, 160, 80);
    t.Add("BUTTON", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 60, 50, 14);
    for (bool save : {false, true}) {
        g_call = DialogCall();
        PickerAskingDlg dialog;
        dialog.save = save;
        dialog.InitModalIndirect(t.Get(), &main);
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_NE(g_call.owner, nullptr) << save;
        EXPECT_NE(g_call.owner, main.m_hWnd) << save << ": not the main window behind the dialog";
        EXPECT_EQ(g_call.owner, dialog.asking) << save << ": the asking dialog";
        // One level comes from DoModal and one from the picker, so a browse helper must raise the
        // depth while its dialog runs.
        EXPECT_EQ(g_call.modalDepth, 2) << save << ": the dialog's loop and the picker's";
    }
    g_call = DialogCall();
    CString name, path;
    BrowseForOpenFile("CSV-Dateien|*.csv||", name, path);
    EXPECT_EQ(g_call.owner, main.m_hWnd) << "from a page: the main window";
    // Cleared first so that the app doesn't keep a pointer to a window about to be destroyed.
    app.m_pMainWnd = nullptr;
    main.DestroyWindow();
}

}  // namespace
