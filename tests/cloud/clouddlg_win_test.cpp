// The transfer dialog under Wine: the worker runs in its own thread, its
// texts and progress reach the dialog, and its flags (failed, cancelled by
// the user) become the dialog's result.

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <thread>
#include <vector>

#include "base/fileerror.h"
#include "base/md5.h"
#include "cloud/cloudaccount.h"
#include "cloud/clouddlg.h"
#include "cloud/sqlbase.h"
#include "tests/base/fake_baseservices.h"
#include "tests/ui/modal_driver.h"

namespace {

const char kCaption[] = "Brevanto-Cloud";

std::thread::id g_workerThread;

int QuickWorker(CCloudWorkerHost& host)
{
    g_workerThread = std::this_thread::get_id();
    host.SetDescription("Beschreibung");
    host.SetProgressRange(0, 3);
    for (int i = 1; i <= 3; ++i) {
        host.SetProgressPos(i);
        host.SetStatus("Schritt");
    }
    host.Finish();
    return 0;
}

int FailingWorker(CCloudWorkerHost& host)
{
    host.m_bFailed = 1;
    host.Finish();
    return 0;
}

// Runs until it is told to stop (bounded, so a lost cancel fails the test).
int WaitingWorker(CCloudWorkerHost& host)
{
    host.SetDescription("wartet");
    host.SetProgressRange(0, 10);
    host.SetProgressPos(4);
    for (const DWORD start = ::GetTickCount(); !host.ShouldStop() && ::GetTickCount() - start < 3 * ModalDriver::kPatienceMs;)
        ::Sleep(10);
    host.Finish();
    return 0;
}

int g_boxAnswer = 0;

// Asks the SQL client's question of a lost connection, as a worker does when
// a request fails.
int AskingWorker(CCloudWorkerHost& host)
{
    CSqlClientHooks hooks;
    g_boxAnswer = hooks.MessageBox("<h1>Keine Verbindung</h1>", "Nochmal versuchen|Abbrechen",
                                   MB_OKCANCEL | MB_ICONEXCLAMATION, 0);
    host.Finish();
    return 0;
}

// Meets a file error, as the store does when a file cannot be written.
int FileErrorWorker(CCloudWorkerHost& host)
{
    g_workerThread = std::this_thread::get_id();
    ::SetLastError(ERROR_PATH_NOT_FOUND);
    ShowFileError("X:\\fehlt\\kontakte3.vdt");
    ::SetLastError(ERROR_ACCESS_DENIED);
    ShowFileError("X:\\fehlt\\bilder");
    host.Finish();
    return 0;
}

std::string ItemText(HWND dialog, int id)
{
    char text[256] = {};
    ::GetDlgItemTextA(dialog, id, text, sizeof(text));
    return text;
}

TEST(CloudTransferDlg, WorkerRunsInItsOwnThreadAndItsFlagsGiveTheResult)
{
    CCloudDialogsUi ui;
    g_workerThread = std::thread::id();
    EXPECT_TRUE(ui.RunWorker(nullptr, QuickWorker));
    EXPECT_NE(std::thread::id(), g_workerThread);
    EXPECT_NE(std::this_thread::get_id(), g_workerThread);
    EXPECT_FALSE(ui.RunWorker(nullptr, FailingWorker));
}

TEST(CloudTransferDlg, CancelStopsTheWorkerAndShowsItsProgress)
{
    CCloudDialogsUi ui;
    std::string description;
    int position = -1;
    ModalDriver driver(
        kCaption, [&](HWND dialog) {
            for (const DWORD start = ::GetTickCount(); ::GetTickCount() - start < ModalDriver::kPatienceMs;) {
                description = ItemText(dialog, IDC_CLOUD_TRANSFER_TEXT);
                position = static_cast<int>(
                    ::SendMessageA(::GetDlgItem(dialog, IDC_CLOUD_TRANSFER_PROGRESS), PBM_GETPOS, 0, 0));
                if (description.find("wartet") != std::string::npos && position == 4) break;
                ::Sleep(50);
            }
            ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        },
        2 * ModalDriver::kPatienceMs);
    EXPECT_FALSE(ui.RunWorker(nullptr, WaitingWorker));
    driver.Join();
    EXPECT_TRUE(driver.Found());
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_NE(std::string::npos, description.find("wartet"));
    EXPECT_EQ(4, position);
}

// The account dialog never shows the stored digest: its password field holds
// the placeholder, an untouched field keeps the digest and a typed password
// replaces it. With the store switched off the account fields are disabled
// and OK needs no test login.
TEST(CloudAccountDlg, PasswordPlaceholderAndDisabledFields)
{
    CCloudDialogsUi ui;
    const CString stored = GetMD5Hex("geheim");
    const struct {
        const char* typed;  // nullptr: the field is left alone
        CString expect;
    } cases[] = {{nullptr, stored}, {"neu", GetMD5Hex("neu")}};
    for (const auto& c : cases) {
        std::string shown;
        bool nameEnabled = true;
        ModalDriver driver(kCaption, [&](HWND dialog) {
            shown = ItemText(dialog, IDC_CLOUD_PASSWORD_EDIT);
            nameEnabled = ::IsWindowEnabled(::GetDlgItem(dialog, IDC_CLOUD_USER)) != FALSE;
            if (c.typed) ::SetDlgItemTextA(dialog, IDC_CLOUD_PASSWORD_EDIT, c.typed);
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        CString user = "anna";
        CString hash = stored;
        int use = 0;
        EXPECT_TRUE(ui.ShowAccountDialog(nullptr, user, hash, use));
        driver.Join();
        EXPECT_TRUE(driver.Found());
        EXPECT_EQ(std::string(kCloudPasswordPlaceholder), shown);
        EXPECT_EQ(std::string::npos, shown.find(stored.GetString()));
        EXPECT_FALSE(nameEnabled);
        EXPECT_EQ(std::string(c.expect), std::string(hash)) << (c.typed ? c.typed : "untouched");
        EXPECT_EQ("anna", std::string(user));
        EXPECT_EQ(0, use);
    }
}

}  // namespace

namespace {

// A worker's message box is shown by the dialog's own (UI) thread, where the
// driver looks for it, and its answer reaches the worker.
TEST(CloudTransferDlg, AWorkersMessageBoxIsShownByTheUiThread)
{
    CCloudDialogsUi ui;
    g_boxAnswer = 0;
    ModalDriver driver(
        "Hinweis", [](HWND box) {
            ::PostMessageA(box, WM_COMMAND, 49160, 0);  // the second button, "Abbrechen"
        },
        20000);
    EXPECT_TRUE(ui.RunWorker(nullptr, AskingWorker));
    driver.Join();
    EXPECT_TRUE(driver.Found()) << "no box on the UI thread";
    EXPECT_FALSE(driver.TimedOut());
    EXPECT_EQ(IDCANCEL, g_boxAnswer);
}

// A file error of the worker is shown once it ended, by the dialog's own
// thread: the first one, which the later ones follow from.
TEST(CloudTransferDlg, AWorkersFileErrorIsShownByTheUiThreadAfterTheWorker)
{
    CCloudDialogsUi ui;
    g_workerThread = std::thread::id();
    FakeBaseServices shown;
    EXPECT_TRUE(ui.RunWorker(nullptr, FileErrorWorker));
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_NE(shown.boxes[0].thread, g_workerThread);
    EXPECT_EQ(shown.boxes[0].thread, std::this_thread::get_id());
    EXPECT_NE(shown.boxes[0].text.find("kontakte3.vdt"), std::string::npos) << shown.boxes[0].text;
}

}  // namespace
