// The program's internet update under Wine, against the test server
// (tests/cloud/server, with installers signed at test time): the check at
// start-up and from the update settings tile, the download with its
// progress, a download cancelled half way, refused installers and the start
// of a trusted one, which ends the program.
#include "tools/e2e/driver.h"
#include "tools/e2e/programdata.h"

#include "base/date.h"
#include "tests/cloud/cloud_server.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

namespace {

const WORD kOptionen = 32775;
const int kTiles = 1005;
const int kUpdateTile = 8;    // the settings page's ninth tile
const int kBoxText = 49158;   // the kit message box's text view
const int kBoxFirst = 49159;  // its first button (Yes or OK)
const int kProgress = 49175;  // the download dialog's progress bar
const int kCheckNow = 49360;  // "Jetzt pruefen..." of the update settings
const char kPublisher[] = "Tabulon3 Test Publisher";

// The wait of these tests where they name none.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return (char)tolower(c); });
    return s;
}

std::string ReadAll(const std::string& path)
{
    std::string text;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return text;
    char buffer[1024];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0)
        text.append(buffer, n);
    std::fclose(f);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The private download folders in the user's temporary folder (the program
// runs as the same user in the same prefix).
std::set<std::string> DownloadFolders()
{
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(MAX_PATH, temp);
    std::set<std::string> found;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA((std::string(temp) + "tabulo-*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return found;
    do {
        found.insert(std::string(temp) + data.cFileName + "\\");
    } while (FindNextFileA(h, &data));
    FindClose(h);
    return found;
}

CString DayFromToday(int days)
{
    CDate date;
    date.SetToday();
    date.AddDays(days);
    return date.FormatDMY();
}

CString StoredCheckDate(const e2e::Program& prog)
{
    CUniStammdaten settings = e2e::SettingsOf(prog);
    CDate date = settings.GetGlobalDate("updatecheck", CDate());
    return date.IsEmpty() ? CString() : date.FormatDMY();
}

// What the download dialog's progress bar showed until the dialog closed.
struct ProgressSeen {
    bool found = false;
    int range = -1;
    int maxPos = 0;
    bool cancelled = false;
};

ProgressSeen WatchDownload(const e2e::Program& prog, bool cancelWhenStarted)
{
    ProgressSeen seen;
    HWND dlg = prog.WaitForWindow(nullptr, "Download", e2e::kPatienceMs);
    if (!dlg)
        return seen;
    seen.found = true;
    HWND bar = GetDlgItem(dlg, kProgress);
    while (IsWindow(dlg) && IsWindowVisible(dlg)) {
        DWORD_PTR pos = 0, range = 0;
        SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 1000, &pos);
        SendMessageTimeoutA(bar, PBM_GETRANGE, FALSE, 0, SMTO_ABORTIFHUNG, 1000, &range);
        seen.range = std::max(seen.range, static_cast<int>(range));
        seen.maxPos = std::max(seen.maxPos, static_cast<int>(pos));
        if (cancelWhenStarted && pos > 0 && !seen.cancelled) {
            seen.cancelled = true;
            PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(dlg, IDCANCEL));
        }
        Sleep(20);
    }
    return seen;
}

// The next message box: its text, answered with its first button (Yes or
// OK); empty when none came.
std::string AnswerBox(const e2e::Program& prog, DWORD timeoutMs = 30000)
{
    HWND box = prog.WaitForWindow(nullptr, "Hinweis", timeoutMs);
    if (!box)
        return std::string();
    HWND text = e2e::WaitForControl(box, kBoxText);
    const std::string shown = text ? e2e::GetText(text) : std::string("(no text)");
    e2e::ClickButton(GetDlgItem(box, kBoxFirst));
    WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); });
    return shown;
}

class ProgramUpdate : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = s_server.Load(s_why); }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        s_server.Must("updateinfo", {});
        s_server.Must("cleargetlog", {});
        before_ = DownloadFolders();
    }

    void TearDown() override
    {
        for (const std::string& folder : NewFolders()) {
            WIN32_FIND_DATAA data;
            HANDLE h = FindFirstFileA((folder + "*").c_str(), &data);
            if (h != INVALID_HANDLE_VALUE) {
                do {
                    DeleteFileA((folder + data.cFileName).c_str());
                } while (FindNextFileA(h, &data));
                FindClose(h);
            }
            RemoveDirectoryA(folder.c_str());
        }
    }

    std::set<std::string> NewFolders() const
    {
        std::set<std::string> out;
        for (const std::string& f : DownloadFolders())
            if (!before_.count(f))
                out.insert(f);
        return out;
    }

    // The program pointed at the test server and its publisher; more
    // settings from set.
    HWND Start(e2e::Program& prog, const std::string& name, const std::function<void(CUniStammdaten&)>& set = {})
    {
        return prog.StartMain(name, [&](const std::string&) {
            CUniStammdaten settings = e2e::SettingsOf(prog);
            CString base;
            base.Format("https://127.0.0.1:%d/", s_server.Port("port"));
            settings.SetGlobal("MakerBaseUrl", base);
            settings.SetGlobal("UpdatePublisher", kPublisher);
            if (set)
                set(settings);
        });
    }

    static std::vector<std::string> Requests()
    {
        return CloudTestServer::All(s_server.Control("getlog", {}), "get");
    }
    static int CountRequests(const char* prefix)
    {
        int n = 0;
        for (const std::string& get : Requests())
            if (get.rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    // The installer stand-in's record of its start (BVUpdate, the working
    // folder), from the one new download folder; empty when not started.
    std::string StartedRecord() const
    {
        std::string record;
        WaitFor(
            [&] {
                for (const std::string& folder : NewFolders()) {
                    record = ReadAll(folder + "tabuloe3.exe.started");
                    if (record.find('\n') != std::string::npos)
                        return true;
                }
                return false;
            },
            30000);
        return record;
    }

    // The update settings tile, then "Jetzt pruefen...": the check runs.
    bool CheckNow(HWND main)
    {
        HWND tiles = e2e::WaitForControl(main, kTiles, e2e::kPatienceMs);
        if (!tiles)
            return false;
        e2e::PostKey(tiles, VK_HOME);
        for (int k = 0; k < kUpdateTile; ++k)
            e2e::PostKey(tiles, VK_DOWN);
        e2e::PostKey(tiles, VK_RETURN);
        HWND dlg = UpdateSettingsWindow(main);
        if (!dlg)
            return false;
        HWND now = e2e::WaitForControl(dlg, kCheckNow);
        if (!now)
            return false;
        PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(kCheckNow, BN_CLICKED), (LPARAM)now);
        return true;
    }

    // The program's update settings dialog, once it shows.
    HWND UpdateSettingsWindow(HWND main) const
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(main, &pid);
        HWND found = nullptr;
        WaitFor(
            [&] {
                HWND w = FindWindowA(nullptr, "Internetupdate");
                DWORD owner = 0;
                if (w)
                    GetWindowThreadProcessId(w, &owner);
                found = (w && owner == pid && IsWindowVisible(w)) ? w : nullptr;
                return found != nullptr;
            },
            15000);
        return found;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    std::set<std::string> before_;
};

CloudTestServer ProgramUpdate::s_server;
bool ProgramUpdate::s_ready = false;
std::string ProgramUpdate::s_why;

void ExpectStartedFromProgram(const std::string& record, const e2e::Program& prog)
{
    // BVUpdate names the program folder, which is also the working folder.
    ASSERT_FALSE(record.empty()) << "the installer was not started";
    const size_t eol = record.find('\n');
    EXPECT_EQ(Lower(record.substr(0, eol)), Lower(prog.Folder() + "\\")) << record;
    EXPECT_EQ(Lower(record.substr(eol + 1, record.find('\n', eol + 1) - eol - 1)), Lower(prog.Folder())) << record;
}

TEST_F(ProgramUpdate, OfferedAtStartUpIsDownloadedWithProgressAndStarted)
{
    s_server.Must("updateinfo", {{"version", "315"}, {"size", "120"}, {"chunk_kb", "8"}, {"delay_ms", "60"}});
    e2e::Program prog;
    ASSERT_NE(Start(prog, "update_startup"), nullptr);
    const std::string question = AnswerBox(prog);
    EXPECT_NE(question.find("Neue Programmversion gefunden"), std::string::npos) << question;
    const ProgressSeen seen = WatchDownload(prog, false);
    ASSERT_TRUE(seen.found) << "no download dialog";
    EXPECT_EQ(seen.range, 120);
    EXPECT_GT(seen.maxPos, 0);
    ExpectStartedFromProgram(StartedRecord(), prog);
    // An update being installed ends the program.
    EXPECT_TRUE(prog.WaitForExit(30000, nullptr));
    EXPECT_EQ(StoredCheckDate(prog), DayFromToday(3));
    const std::vector<std::string> gets = Requests();
    EXPECT_NE(std::find(gets.begin(), gets.end(), "/checkupdate.php?q=3&lv=314"), gets.end());
}

// Nothing to install, or no answer: no question, no download; only a check
// the service answered moves the next check's date on.
TEST_F(ProgramUpdate, StartUpCheckWithoutAnUpdateSaysNothing)
{
    struct Case {
        const char* version;
        const char* status;
        bool counts;
    } cases[] = {
        {"314", "200", true},
        {"400", "200", true},
        {"315", "500", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.status);
        s_server.Must("updateinfo", {{"version", c.version}, {"status", c.status}});
        s_server.Must("cleargetlog", {});
        e2e::Program prog;
        HWND main = Start(prog, "update_quiet");
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(WaitFor([] { return CountRequests("/checkupdate.php") > 0; }, e2e::kPatienceMs));
        ASSERT_TRUE(e2e::Sync(main, e2e::kPatienceMs));
        EXPECT_EQ(prog.WaitForWindow(nullptr, "Hinweis", 500), nullptr);
        EXPECT_TRUE(prog.CloseCleanly(main, e2e::kPatienceMs));
        EXPECT_EQ(StoredCheckDate(prog), c.counts ? DayFromToday(3) : CString());
        EXPECT_EQ(CountRequests("/download/"), 0);
    }
}

// By command, with the start-up check not due: a download cancelled half
// way and installers that fail the signature check leave no file behind.
TEST_F(ProgramUpdate, CheckByCommandLeavesNothingOfACancelledOrRefusedInstaller)
{
    e2e::Program prog;
    HWND main = Start(prog, "update_refused",
                      [](CUniStammdaten& s) { s.SetGlobal("updatecheck", DayFromToday(5)); });
    ASSERT_NE(main, nullptr);
    e2e::PostCommand(main, kOptionen);
    ASSERT_TRUE(e2e::Sync(main));
    EXPECT_EQ(CountRequests("/checkupdate.php"), 0) << "the start-up check was not due";

    s_server.Must("updateinfo", {{"version", "315"}, {"size", "400"}, {"serve", "gen-400.exe"}, {"chunk_kb", "8"}, {"delay_ms", "80"}});
    ASSERT_TRUE(CheckNow(main));
    EXPECT_NE(AnswerBox(prog).find("Neue Programmversion gefunden"), std::string::npos);
    const ProgressSeen seen = WatchDownload(prog, true);
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(seen.cancelled);
    EXPECT_LT(seen.maxPos, 400);
    // Cancelled by the user: no message, no file, no folder.
    EXPECT_EQ(prog.WaitForWindow(nullptr, "Hinweis", 1000), nullptr);
    EXPECT_TRUE(WaitFor([&] { return NewFolders().empty(); }));
    EXPECT_FALSE(e2e::Exists(prog.Folder() + "\\tabuloe3.exe"));

    for (const char* file : {"unsigned.exe", "tampered.exe", "rogue.exe", "otherpub.exe"}) {
        SCOPED_TRACE(file);
        s_server.Must("updateinfo", {{"version", "315"}, {"size", "120"}, {"serve", file}});
        ASSERT_TRUE(CheckNow(main));
        EXPECT_NE(AnswerBox(prog).find("Neue Programmversion gefunden"), std::string::npos);
        const std::string refusal = AnswerBox(prog);
        EXPECT_NE(refusal.find("Installation nicht gestartet"), std::string::npos) << refusal;
        EXPECT_TRUE(NewFolders().empty());
        EXPECT_FALSE(e2e::Exists(prog.Folder() + "\\tabuloe3.exe"));
    }
    EXPECT_EQ(CountRequests("/download/tabuloe3.exe"), 5);
    EXPECT_TRUE(prog.IsRunning());
    EXPECT_TRUE(prog.CloseCleanly(main, e2e::kPatienceMs));
}

TEST_F(ProgramUpdate, CheckByCommandStartsATrustedInstallerAndEnds)
{
    e2e::Program prog;
    HWND main = Start(prog, "update_command",
                      [](CUniStammdaten& s) { s.SetGlobal("updatecheck", DayFromToday(5)); });
    ASSERT_NE(main, nullptr);
    e2e::PostCommand(main, kOptionen);
    ASSERT_TRUE(e2e::Sync(main));
    s_server.Must("updateinfo", {{"version", "315"}, {"size", "120"}, {"chunk_kb", "8"}, {"delay_ms", "60"}});
    ASSERT_TRUE(CheckNow(main));
    EXPECT_NE(AnswerBox(prog).find("Neue Programmversion gefunden"), std::string::npos);
    const ProgressSeen seen = WatchDownload(prog, false);
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.range, 120);
    EXPECT_GT(seen.maxPos, 0);
    ExpectStartedFromProgram(StartedRecord(), prog);
    DWORD code = 1;
    EXPECT_TRUE(prog.WaitForExit(30000, &code)) << "the program ends for the installer";
    EXPECT_EQ(code, 0u);
}

}  // namespace
