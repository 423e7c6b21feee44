// The update and the offers' downloads as a user meets them under Wine: the
// question, the download dialog with its progress, the signature check and
// the start of the installer, against the test server with installers
// signed at test time (tests/cloud/server/sign.sh).

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/appconfig.h"
#include "base/folders.h"
#include "cloud/cloudcontroller.h"
#include "cloud/update.h"
#include "cloud/updateflow.h"
#include "tests/cloud/cloud_server.h"
#include "tests/cloud/fake_cloudservices.h"
#include "store/stammdaten.h"
#include "tests/common/scratch_dir.h"
#include "tests/ui/modal_driver.h"

namespace {

// Whether the file is there, waited for.
bool WaitForFile(const std::string& path)
{
    // The elapsed time is an unsigned difference, so it stays right even when the tick count wraps
    // to zero during the wait.
    const DWORD start = GetTickCount();
    while (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The deadline is tested only after a failed look, so a file that is already there
        // succeeds without any wait.
        if (GetTickCount() - start > ModalDriver::kPatienceMs)
            return false;
        Sleep(20);
    }
    return true;
}

const char kBox[] = "Hinweis";
const char kDownload[] = "Download";

// The services take the base address as a plain function, which cannot capture the fixture. The
// address therefore sits in this global, and SetUp fills it in once the server's port is known.
CString g_base;
CString TestBase() { return g_base; }

// The private download folders in the user's temporary folder.
std::set<std::string> DownloadFolders()
{
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    std::set<std::string> found;
    WIN32_FIND_DATAA data;
    // GetTempPathA returns the path with its closing backslash, so the pattern is appended
    // directly.
    HANDLE h = FindFirstFileA((std::string(temp) + "tabulo-*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return found;
    do {
        // Each entry ends in a backslash, so callers can append a file name or a wildcard as it
        // is.
        found.insert(std::string(temp) + data.cFileName + "\\");
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return found;
}

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened gives the same empty text as an empty one; the caller treats
    // both as "not started".
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
}

// Reads the download dialog's progress until it closes.
struct ProgressSeen {
    // Stays -1 when the bar was never polled, which keeps that case apart from a real range of 0.
    int range = -1;
    int maxPos = 0;
    bool cancelled = false;
};
// The returned step keeps a reference to seen, so seen must be declared before the driver that
// runs the step and be read only after that driver's Join.
ModalDriver::Step WatchProgress(ProgressSeen& seen, bool cancelWhenStarted)
{
    return [&seen, cancelWhenStarted](HWND dlg) {
        HWND bar = ::GetDlgItem(dlg, 49175);
        while (::IsWindow(dlg) && ::IsWindowVisible(dlg)) {
            // Both values start at 0 for every poll. A message that times out because the dialog
            // is just closing then cannot lower the maxima below.
            DWORD_PTR pos = 0, range = 0;
            ::SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &pos);
            ::SendMessageTimeoutA(bar, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 1000, &range);
            // With FALSE as its first parameter, PBM_GETRANGE returns the upper limit of the bar,
            // not the lower one.
            seen.range = std::max(seen.range, static_cast<int>(range));
            seen.maxPos = std::max(seen.maxPos, static_cast<int>(pos));
            // Cancel waits for a position above 0, so it falls into a running download, and the
            // flag keeps it from being pressed again on the next poll.
            if (cancelWhenStarted && pos > 0 && !seen.cancelled) {
                seen.cancelled = true;
                HWND cancel = ::GetDlgItem(dlg, IDCANCEL);
                ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)cancel);
            }
            ::Sleep(20);
        }
    };
}

// Runs each case against one test server shared by the suite, with fake services pointing at it.
// SetUp puts the server and the services into a known state and notes the download folders already
// present; NewFolders and TearDown work on the difference, so folders from elsewhere are neither
// counted nor deleted.
class UpdateFlowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        // The outcome is only stored here. SetUp asserts it for every test, so each one fails with
        // the reason instead of running without a server.
        s_ready = s_server.Load(why);
        s_why = why;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        g_base.Format("https://127.0.0.1:%d/", s_server.Port("port"));
        services_.update.baseUrl = &TestBase;
        services_.update.program = 3;
        // The cases choose their server versions around this number: 315 is offered as an update,
        // 314 counts as current and 400 is announced as a new product.
        services_.update.installed = 314;
        services_.update.publisher = "Tabulon3 Test Publisher";
        s_server.Must("updateinfo", {});
        // The log belongs to the shared server, so without this Downloaded() would also see the
        // requests of earlier tests.
        s_server.Must("cleargetlog", {});
        before = DownloadFolders();
    }
    void TearDown() override
    {
        for (const std::string& folder : DownloadFolders()) {
            if (before.count(folder)) continue;
            WIN32_FIND_DATAA data;
            HANDLE h = FindFirstFileA((folder + "*").c_str(), &data);
            if (h != INVALID_HANDLE_VALUE) {
                // RemoveDirectoryA removes only empty folders, so the files go first. The search
                // also yields "." and "..", for which DeleteFileA merely fails.
                do {
                    DeleteFileA((folder + data.cFileName).c_str());
                } while (FindNextFileA(h, &data));
                FindClose(h);
            }
            RemoveDirectoryA(folder.c_str());
        }
    }
    std::set<std::string> NewFolders()
    {
        std::set<std::string> out;
        for (const std::string& f : DownloadFolders())
            if (!before.count(f)) out.insert(f);
        return out;
    }
    bool Downloaded()
    {
        // Only paths that begin with "/download/" count, so the question for the newest version
        // does not pass for a download.
        for (const std::string& get : CloudTestServer::All(s_server.Control("getlog", {}), "get"))
            if (get.rfind("/download/", 0) == 0) return true;
        return false;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    std::set<std::string> before;
    FakeCloudServices services_;
};

CloudTestServer UpdateFlowTest::s_server;
bool UpdateFlowTest::s_ready = false;
std::string UpdateFlowTest::s_why;

TEST_F(UpdateFlowTest, OfferedUpdateIsDownloadedWithProgressAndStarted)
{
    // The reply comes in delayed pieces so that the 20 ms polls can catch the bar moving. The size
    // of 120 returns below as the expected range.
    s_server.Must("updateinfo", {{"version", "315"}, {"size", "120"}, {"chunk_kb", "8"}, {"delay_ms", "60"}});
    std::string question;
    // Both drivers must exist before CheckForUpdates, which does not return until the dialogs they
    // answer are closed.
    ModalDriver ask(kBox, [&](HWND box) {
        question = ModalDriver::Text(::GetDlgItem(box, 49158));
        ModalDriver::PressKey(box, VK_RETURN);
    });
    ProgressSeen seen;
    ModalDriver download(kDownload, WatchProgress(seen, false));
    EXPECT_TRUE(CheckForUpdates("tabuloe3.exe", nullptr));
    // The steps write question and seen through references; both are read only after the joins.
    ask.Join();
    download.Join();
    EXPECT_NE(std::string::npos, question.find("Neue Programmversion gefunden")) << question;
    ASSERT_TRUE(download.Found());
    EXPECT_EQ(120, seen.range);
    EXPECT_GT(seen.maxPos, 0);
    std::set<std::string> folders = NewFolders();
    ASSERT_EQ(1u, folders.size());
    const std::string marker = *folders.begin() + "tabuloe3.exe.started";
    // The stand-in's marker appears complete.
    WaitForFile(marker);
    std::string started = ReadAll(marker);
    // Without the carriage returns the lines can be compared using a bare "\n".
    started.erase(std::remove(started.begin(), started.end(), '\r'), started.end());
    ASSERT_FALSE(started.empty()) << "the installer was not started";
    // BVUpdate names the program folder, which is also the working folder.
    std::string folder = GetProgramFolder().GetString();
    EXPECT_EQ(0u, started.find(folder + "\n")) << started;
    // The working folder is reported without the closing backslash that GetProgramFolder supplies,
    // so "C:\x\" is looked for as "C:\x".
    std::string work = folder.substr(0, folder.size() - 1);
    // The leading "\n" demands a later line; the program folder on the first line cannot satisfy
    // this check.
    EXPECT_NE(std::string::npos, started.find("\n" + work)) << started;
}

// An online-store account that needs a newer program runs the update
// without its question; without an update file name nothing is asked for.
TEST_F(UpdateFlowTest, AccountDemandRunsTheUpdateWithoutAsking)
{
    s_server.Must("updateinfo", {{"version", "315"}, {"size", "120"}, {"chunk_kb", "8"}, {"delay_ms", "20"}});
    // This is a reference into the program-wide configuration, so the old value is kept and put
    // back for the tests that follow.
    CString& updateFile = GetUniAppConfig().m_strUpdateFile;
    const CString kept = updateFile;
    CCloudControllerUi ui;
    updateFile.Empty();
    EXPECT_FALSE(ui.RunAutoUpdate(nullptr));
    // The log was emptied in SetUp, so an empty log proves that not even the version was asked
    // for.
    EXPECT_TRUE(CloudTestServer::All(s_server.Control("getlog", {}), "get").empty());

    updateFile = "tabuloe3.exe";
    // This driver should find nothing, hence the short limit of 4000. Should a box appear after
    // all, Enter closes it and the test fails instead of hanging.
    ModalDriver box(
        kBox, [](HWND wnd) { ModalDriver::PressKey(wnd, VK_RETURN); }, 4000);
    ModalDriver download(kDownload, [](HWND) {});
    EXPECT_TRUE(ui.RunAutoUpdate(nullptr));
    // Restored before the assertions, since a failing ASSERT leaves the test at once.
    updateFile = kept;
    download.Join();
    box.Join();
    EXPECT_FALSE(box.Found()) << "no question, no refusal";
    std::set<std::string> folders = NewFolders();
    ASSERT_EQ(1u, folders.size());
    const std::string marker = *folders.begin() + "tabuloe3.exe.started";
    WaitForFile(marker);
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(marker.c_str())) << "the installer was not started";
}

TEST_F(UpdateFlowTest, CancelMidDownloadLeavesNoFile)
{
    // Larger and slower than in the first test, which leaves time for the cancel to arrive before
    // the last piece.
    s_server.Must("updateinfo", {{"version", "315"}, {"size", "400"}, {"chunk_kb", "8"}, {"delay_ms", "80"}});
    ModalDriver ask(kBox, [&](HWND box) { ModalDriver::PressKey(box, VK_RETURN); });
    ProgressSeen seen;
    ModalDriver download(kDownload, WatchProgress(seen, true));
    EXPECT_FALSE(CheckForUpdates("gen-400.exe", nullptr));
    ask.Join();
    download.Join();
    EXPECT_TRUE(seen.cancelled);
    EXPECT_LT(seen.maxPos, 400);
    // The private folder itself must be gone, not just the partial file in it.
    EXPECT_TRUE(NewFolders().empty());
}

TEST_F(UpdateFlowTest, CheckTellsWhyNothingIsOffered)
{
    // 314 equals the installed version and 400 is a new product. 315 would be offered, but status
    // 500 makes the query fail.
    struct Case {
        const char* version;
        const char* status;
        const char* heading;
    } cases[] = {
        {"314", "200", "Ihre Programmversion ist aktuell"},
        {"400", "200", "Neues Produkt vorhanden"},
        {"315", "500", "Keine Verbindung zum Internet"},
    };
    for (const Case& c : cases) {
        s_server.Must("updateinfo", {{"version", c.version}, {"status", c.status}});
        std::string text;
        ModalDriver box(kBox, [&](HWND wnd) {
            text = ModalDriver::Text(::GetDlgItem(wnd, 49158));
            ModalDriver::PressKey(wnd, VK_RETURN);
        });
        EXPECT_FALSE(CheckForUpdates("tabuloe3.exe", nullptr)) << c.version;
        box.Join();
        EXPECT_NE(std::string::npos, text.find(c.heading)) << c.version << ": " << text;
        // The silent check says nothing and downloads nothing either.
        EXPECT_FALSE(AutoUpdate("tabuloe3.exe", nullptr, FALSE)) << c.version;
    }
    // Covers all three versions, each with the asking and the silent check.
    EXPECT_FALSE(Downloaded());
}

TEST_F(UpdateFlowTest, RefusedInstallersAreDeletedWithAMessage)
{
    for (const char* file : {"unsigned.exe", "tampered.exe", "rogue.exe", "otherpub.exe"}) {
        s_server.Must("product", {{"id", "25"}, {"name", "Scrivano"}, {"file", file}, {"size", "100"}});
        CDownloadInfo info;
        ASSERT_TRUE(GetDownloadInfo(g_base, 25, info));
        // The download dialog closes by itself, too quickly to be watched.
        std::string text;
        // The box comes only after download and signature check, so this driver gets a longer
        // limit.
        ModalDriver box(
            kBox, [&](HWND wnd) {
                text = ModalDriver::Text(::GetDlgItem(wnd, 49158));
                ModalDriver::PressKey(wnd, VK_RETURN);
            },
            30000);
        EXPECT_FALSE(info.DownloadAndRun(nullptr)) << file;
        box.Join();
        EXPECT_NE(std::string::npos, text.find("Installation nicht gestartet")) << file << ": " << text;
        // Checked in every round, so a folder left behind is blamed on the right installer.
        EXPECT_TRUE(NewFolders().empty()) << file;
    }
}

TEST_F(UpdateFlowTest, ServerFileNameMustBeAPlainExeName)
{
    // A path leading upwards, a wrong extension and an absolute path.
    for (const char* file : {"..\\tabulo3.exe", "setup.bat", "C:\\x.exe"}) {
        s_server.Must("product", {{"id", "5"}, {"name", "Vestrum"}, {"file", file}, {"size", "1"}});
        CDownloadInfo info;
        // The product query itself succeeds with such a name; the refusal comes from
        // DownloadAndRun.
        ASSERT_TRUE(GetDownloadInfo(g_base, 5, info));
        std::string text;
        ModalDriver box(kBox, [&](HWND wnd) {
            text = ModalDriver::Text(::GetDlgItem(wnd, 49158));
            ModalDriver::PressKey(wnd, VK_RETURN);
        });
        EXPECT_FALSE(info.DownloadAndRun(nullptr)) << file;
        box.Join();
        EXPECT_NE(std::string::npos, text.find("Download nicht m")) << file << ": " << text;
    }
    // The name is refused before anything is fetched or a folder is made.
    EXPECT_FALSE(Downloaded());
    EXPECT_TRUE(NewFolders().empty());
}

TEST_F(UpdateFlowTest, SettingsDialogStoresTheSwitchAndChecksAtOnce)
{
    ScratchDir dir;
    CStammDaten settings;
    // The settings live in the scratch directory, away from the user's own.
    settings.m_strPath = dir.Path("data.ini");
    const char kSettings[] = "Internetupdate";

    // Missing setting: ticked, so OK leaves it alone and one click unticks it.
    BOOL runSwitch = TRUE;
    ModalDriver keep(kSettings, [&](HWND dlg) { ::PostMessageA(dlg, WM_COMMAND, IDOK, 0); });
    EXPECT_EQ(0, ShowUpdateSettingsDialog(nullptr, runSwitch, "tabuloe3.exe", &settings));
    keep.Join();
    // The empty default comes back, so OK on an untouched switch has stored no value.
    EXPECT_STREQ("", settings.GetGlobal("AutoUpdateService", ""));
    EXPECT_TRUE(runSwitch);
    ModalDriver untick(kSettings, [&](HWND dlg) {
        ModalDriver::Sync(dlg);
        ::SendMessageA(::GetDlgItem(dlg, 49288), BM_CLICK, 0, 0);
        ModalDriver::Sync(dlg);
        ::PostMessageA(dlg, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(0, ShowUpdateSettingsDialog(nullptr, runSwitch, "tabuloe3.exe", &settings));
    untick.Join();
    EXPECT_STREQ("0", settings.GetGlobal("AutoUpdateService", ""));
    EXPECT_FALSE(runSwitch);

    // Cancel changes nothing.
    ModalDriver cancel(kSettings, [&](HWND dlg) {
        ModalDriver::Sync(dlg);
        ::SendMessageA(::GetDlgItem(dlg, 49288), BM_CLICK, 0, 0);
        ModalDriver::Sync(dlg);
        ::PostMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(0, ShowUpdateSettingsDialog(nullptr, runSwitch, "tabuloe3.exe", &settings));
    cancel.Join();
    // The switch stood at "0" and was clicked before Cancel; a dialog that stored it anyway would
    // have changed this value.
    EXPECT_STREQ("0", settings.GetGlobal("AutoUpdateService", ""));

    // "Jetzt pr\xfcfen..." ends the dialog and runs the check at once.
    s_server.Must("updateinfo", {{"version", "314"}});
    ModalDriver now(kSettings, [&](HWND dlg) {
        ModalDriver::Sync(dlg);
        ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(49360, BN_CLICKED), (LPARAM)::GetDlgItem(dlg, 49360));
    });
    std::string text;
    // The check runs inside ShowUpdateSettingsDialog, so the driver for its message must be
    // waiting beforehand.
    ModalDriver box(kBox, [&](HWND wnd) {
        text = ModalDriver::Text(::GetDlgItem(wnd, 49158));
        ModalDriver::PressKey(wnd, VK_RETURN);
    });
    EXPECT_EQ(0, ShowUpdateSettingsDialog(nullptr, runSwitch, "tabuloe3.exe", &settings));
    now.Join();
    box.Join();
    EXPECT_NE(std::string::npos, text.find("Ihre Programmversion ist aktuell")) << text;
    std::vector<std::string> log = CloudTestServer::All(s_server.Control("getlog", {}), "get");
    // One request in the whole test: the three earlier dialogs asked the server nothing, and this
    // check asked once.
    EXPECT_EQ(1u, log.size());
}

}  // namespace
