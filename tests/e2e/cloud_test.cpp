// The online store under Wine, against the test server (tests/cloud/server),
// as a user works with it: the account opened on the online-store page, the
// local contacts and photos moved online at the next start, a second program
// folder with the same account that sees every contact and photo, a contact
// added there and seen here after a refresh, a cache load that crashed
// followed by a full load, and the way back to local storage, where a
// connection cut during the transfer leaves the local data as they were and
// a repeat finishes it.
#include "tools/e2e/driver.h"
#include "tools/e2e/remotelist.h"

#include "base/date.h"
#include "base/platformhelpers.h"
#include "base/syshelpers.h"
#include "cloud/cloudcontroller.h"
#include "contacts/adress.h"
#include "store/unistammdaten.h"
#include "store/varbase.h"
#include "tests/cloud/cloud_server.h"

#include <commctrl.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

const WORD kViewContacts = 32772;
const WORD kViewList = 32812;
const WORD kViewCloud = 32917;
const WORD kNewContact = 32786;
const WORD kCloudConnect = 53335;   // the online-store page's account command
const WORD kCloudTransfer = 53341;  // its transfer command
const int kContactsPage = 1004;
const int kList = 1007;
const int kBoxText = 49158;   // the kit message box's text view
const int kBoxFirst = 49159;  // its buttons: Yes/OK, No/Cancel
const int kBoxSecond = 49160;
const int kCloudStatus = 49361;  // the online-store page when connected
const int kConnectNow = 49370;   // ... and when not
const int kAccountUse = 49341;   // the account dialog
const int kAccountUser = 49342;
const int kAccountPassword = 49343;
const int kTransferProgress = 49175;  // the transfer dialog
const int kToLocal = 20481;           // the choice dialog's two links
const int kToCloud = 20482;
const int kName = 1003;  // the contact editor's name
const char kPassword[] = "Sch\xFCssel 7";

bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs = e2e::kPatienceMs)
{
    return e2e::WaitFor(done, timeoutMs);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::string Pattern(size_t size, int seed)
{
    std::string s(size, '\0');
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return s;
}

// A screenshot once the window has handled what was sent to it and shows
// its picture.
void Shot(HWND wnd, const std::string& name)
{
    // Two programs share the screen: the one shot comes to the front.
    e2e::BringToFront(wnd);
    if (e2e::Sync(wnd, e2e::kPatienceMs) && e2e::Sync(wnd, e2e::kPatienceMs) && e2e::WaitForPaint(wnd))
        e2e::Screenshot(wnd, e2e::OutPath(name));
}

// A visible top-level window of the process, other than the main window,
// with descendants of both ids (second 0: any).
struct FindWith {
    DWORD pid;
    int control;
    int second;
    HWND found;
};

BOOL CALLBACK FindTopWith(HWND wnd, LPARAM param)
{
    FindWith* find = reinterpret_cast<FindWith*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    if (pid != find->pid || !IsWindowVisible(wnd) || e2e::ClassOf(wnd) == "Tabulon3Frame" ||
        !e2e::WaitForControl(wnd, find->control, 0) || (find->second && !e2e::WaitForControl(wnd, find->second, 0)))
        return TRUE;
    find->found = wnd;
    return FALSE;
}

HWND WaitForWindowWith(const e2e::Program& prog, int control, DWORD timeoutMs = 30000, int second = 0)
{
    HWND found = nullptr;
    WaitFor([&] {
        FindWith find = {prog.ProcessId(), control, second, nullptr};
        EnumWindows(FindTopWith, reinterpret_cast<LPARAM>(&find));
        found = find.found;
        return found != nullptr || !prog.IsRunning();
    },
            timeoutMs);
    return found;
}

// The next message box: its text must hold expected; answered with the
// given button; a screenshot when named.
std::string AnswerBox(const e2e::Program& prog, const std::string& expected, int button = kBoxFirst,
                      const std::string& shot = "", DWORD timeoutMs = 60000)
{
    HWND box = WaitForWindowWith(prog, kBoxText, timeoutMs, kBoxFirst);
    if (!box) {
        ADD_FAILURE() << "no message box: " << expected;
        return std::string();
    }
    const std::string text = e2e::GetText(GetDlgItem(box, kBoxText));
    EXPECT_NE(text.find(expected), std::string::npos) << text;
    if (!shot.empty())
        Shot(box, shot);
    e2e::ClickButton(GetDlgItem(box, button));
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }));
    return text;
}

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names) {
        if (n.find(name) != std::string::npos)
            return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        out += n + "; ";
    return out;
}

// The list page shown afresh (from the contacts page), until it names every
// one of want; its names.
std::vector<std::string> ListNames(const e2e::Program& prog, HWND main, const std::vector<std::string>& want,
                                   DWORD timeoutMs = 60000)
{
    std::vector<std::string> names;
    WaitFor([&] {
        // Each page replaces the other.
        e2e::PostCommand(main, kViewContacts);
        if (!WaitFor([&] { return e2e::WaitForControl(main, kContactsPage, 0) && !e2e::WaitForControl(main, kList, 0); },
                     15000))
            return false;
        e2e::PostCommand(main, kViewList);
        HWND list = nullptr;
        if (!WaitFor([&] {
                list = e2e::WaitForControl(main, kList, 0);
                return list && !e2e::WaitForControl(main, kContactsPage, 0);
            },
                     e2e::kPatienceMs) ||
            !e2e::Sync(main, e2e::kPatienceMs))
            return false;
        names = e2e::RemoteList(list, prog.ProcessId()).Rows(4);
        for (const std::string& w : want) {
            if (!Has(names, w))
                return false;
        }
        return true;
    },
            timeoutMs);
    return names;
}

// A contact of the block file of a prepared program folder.
class CFolderAdress : public CAdress {
public:
    explicit CFolderAdress(CVarBase& store) : m_store(store) {}
    CVarBase& GetStore() override { return m_store; }
    CVarBase& m_store;
};

const char* const kNames[] = {"Adler, Anna", "Berg, Bruno", "Conrad, Clara"};
// How the list shows them.
const char* const kShown[] = {"Anna Adler", "Bruno Berg", "Clara Conrad"};
const char* const kPhotos[] = {"anna.jpg", "", "clara.png"};

std::vector<std::string> LocalNames(const std::string& folder)
{
    CVarBase store((folder + "\\daten\\kontakte3.vdt").c_str());
    std::vector<std::string> names;
    CFolderAdress contact(store);
    while (contact.ReadNext())
        names.push_back(contact.feld[3].GetString());
    store.Close();
    return names;
}

class CloudStore : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_ready = s_server.Load(s_why); }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%lu", static_cast<unsigned long>(GetTickCount()));
        user_ = std::string("e2e_") + suffix;
        account_ = s_server.Must("create", {{"name", user_}, {"password", kPassword}}, "id");
    }

    std::string Sql(const std::string& sql) { return s_server.Must("sql", {{"account", account_}, {"sql", sql}}, "row"); }

    // A fresh program folder pointed at the test server, with the update
    // check not due.
    bool Prepare(e2e::Program& prog, const std::string& name)
    {
        if (!prog.Prepare(name))
            return false;
        CUniStammdaten settings;
        settings.m_strPath = (prog.Folder() + "\\daten\\data.ini").c_str();
        CString host;
        host.Format("127.0.0.1:%d", s_server.Port("port"));
        CString base;
        base.Format("https://127.0.0.1:%d/", s_server.Port("port"));
        CDate later;
        later.SetToday();
        later.AddDays(5);
        return settings.SetGlobal("cloudhost", host) && settings.SetGlobal("MakerBaseUrl", base) &&
               settings.SetGlobalDate("updatecheck", later);
    }

    // Three local contacts, two with photos in the photos folder.
    void AddLocalContacts(const e2e::Program& prog)
    {
        CVarBase store((prog.Folder() + "\\daten\\kontakte3.vdt").c_str());
        for (int i = 0; i < 3; ++i) {
            CFolderAdress contact(store);
            contact.Reset();
            contact.feld[3] = kNames[i];
            contact.feld[4] = "Lindenweg 4";
            contact.feld[FIELD_PHOTO] = kPhotos[i];
            EXPECT_TRUE(store.WriteNewRecord(contact, TRUE));
            if (*kPhotos[i])
                WriteFile(prog.Folder() + "\\bilder\\" + kPhotos[i], Pattern(30000 + i * 1000, i));
        }
        store.Close();
    }

    // The connection's cache load, when it shows, runs to its end; then the
    // main window, shown.
    HWND WaitForConnectedMain(e2e::Program& prog, const std::string& shot = "")
    {
        HWND main = nullptr;
        bool shown = shot.empty();
        WaitFor([&] {
            if (HWND transfer = WaitForWindowWith(prog, kTransferProgress, 0)) {
                if (!shown && e2e::WaitForPaint(transfer, 4, 2000))
                    shown = e2e::Screenshot(transfer, e2e::OutPath(shot));
                return false;
            }
            main = prog.WaitForWindow("Tabulon3Frame", nullptr, 0);
            return main != nullptr || !prog.IsRunning();
        },
                180000);
        return main;
    }

    // The online-store page's state.
    bool ShowCloudPage(HWND main, int control)
    {
        e2e::PostCommand(main, kViewCloud);
        HWND shown = e2e::WaitForControl(main, control, 20000);
        return shown && WaitFor([&] { return IsWindowVisible(shown) != FALSE; }) && e2e::Sync(main, 15000) &&
               e2e::Sync(main, 15000);
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    std::string user_;
    std::string account_;
};

CloudTestServer CloudStore::s_server;
bool CloudStore::s_ready = false;
std::string CloudStore::s_why;

TEST_F(CloudStore, AccountOpenedDataMovedOnlineSharedWithASecondFolderAndMovedBack)
{
    // A: a local program with contacts opens the account on its online-store
    // page; the program starts again.
    e2e::Program a;
    ASSERT_TRUE(Prepare(a, "cloud_a"));
    AddLocalContacts(a);
    ASSERT_TRUE(a.Launch());
    HWND main = a.WaitForWindow("Tabulon3Frame", nullptr, 60000);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(e2e::WaitForControl(main, kContactsPage, 30000), nullptr);
    ASSERT_TRUE(ShowCloudPage(main, kConnectNow));
    Shot(main, "cloud_offline_page.png");
    e2e::PostCommand(GetParent(e2e::WaitForControl(main, kConnectNow)), kCloudConnect);
    HWND account = WaitForWindowWith(a, kAccountUse);
    ASSERT_NE(account, nullptr) << "no account dialog";
    e2e::ClickButton(GetDlgItem(account, kAccountUse));
    ASSERT_TRUE(WaitFor([&] { return IsWindowEnabled(GetDlgItem(account, kAccountUser)) != FALSE; }));
    e2e::SetText(GetDlgItem(account, kAccountUser), user_);
    e2e::SetText(GetDlgItem(account, kAccountPassword), kPassword);
    Shot(account, "cloud_account.png");
    e2e::ClickButton(GetDlgItem(account, IDOK));
    AnswerBox(a, "neu gestartet");
    ASSERT_TRUE(a.FollowRestart(60000)) << "no restart after the account was opened";
    {
        CUniStammdaten settings;
        settings.m_strPath = (a.Folder() + "\\daten\\data.ini").c_str();
        EXPECT_EQ(settings.GetGlobal("usecloud", ""), CString("1"));
        const std::string ini = e2e::ReadBytes(a.Folder() + "\\daten\\data.ini");
        EXPECT_EQ(ini.find(kPassword), std::string::npos) << "the password is never stored as typed";
    }

    // The empty account: the offer to move the local data online. The
    // connection is cut after the server handled a batch: the failure is
    // said, and the repeat from the online-store page replaces what arrived
    // (no row twice), then the program starts again on the online data.
    main = WaitForConnectedMain(a, "cloud_cacheload.png");
    ASSERT_NE(main, nullptr);
    s_server.Must("fault", {{"account", account_}, {"kind", "drop_after"}, {"cmd", "insert"}, {"after", "1"}});
    AnswerBox(a, "lokalen Daten ins Nimbora", kBoxFirst, "cloud_first_upload.png");
    AnswerBox(a, "Daten\xFC"
                 "bertragung ist ein Fehler",
              kBoxFirst, "cloud_upload_cut.png");
    s_server.Must("fault", {{"account", account_}, {"kind", ""}});
    // The cut reply's rows may be stored; never only some of a batch.
    const std::string stored = Sql("SELECT COUNT(*) FROM t3_adressen");
    EXPECT_TRUE(stored == "0" || stored == "3") << stored;
    ASSERT_TRUE(ShowCloudPage(main, kCloudStatus));
    e2e::PostCommand(GetParent(e2e::WaitForControl(main, kCloudStatus)), kCloudTransfer);
    HWND upload = WaitForWindowWith(a, kToCloud);
    ASSERT_NE(upload, nullptr) << "no transfer choice";
    PostMessageA(upload, WM_COMMAND, kToCloud, 0);
    AnswerBox(a, "Daten ins Nimbora");
    AnswerBox(a, "neu gestartet");
    ASSERT_TRUE(a.FollowRestart(120000)) << "no restart after the upload";
    EXPECT_EQ(Sql("SELECT GROUP_CONCAT(feld4 ORDER BY feld4 SEPARATOR '|') FROM t3_adressen"),
              "Adler, Anna|Berg, Bruno|Conrad, Clara");
    EXPECT_EQ(Sql("SELECT GROUP_CONCAT(name ORDER BY name SEPARATOR '|') FROM files"), "anna.jpg|clara.png");
    main = WaitForConnectedMain(a);
    ASSERT_NE(main, nullptr);
    std::vector<std::string> names = ListNames(a, main, {kShown[0], kShown[1], kShown[2]});
    EXPECT_TRUE(Has(names, kShown[0]) && Has(names, kShown[1]) && Has(names, kShown[2])) << Joined(names);
    ASSERT_TRUE(ShowCloudPage(main, kCloudStatus));
    Shot(main, "cloud_online_page.png");

    // B: another program folder with the same account sees every contact
    // and photo, and adds a contact.
    e2e::Program b;
    ASSERT_TRUE(Prepare(b, "cloud_b"));
    {
        CCloudController& controller = GetCloudController();
        controller.SetAccount(user_.c_str(), kPassword, 1);
        ASSERT_TRUE(controller.SaveAccountTo((b.Folder() + "\\daten\\data.ini").c_str()));
    }
    ASSERT_TRUE(b.Launch());
    HWND mainB = WaitForConnectedMain(b, "cloud_b_cacheload.png");
    ASSERT_NE(mainB, nullptr);
    names = ListNames(b, mainB, {kShown[0], kShown[1], kShown[2]});
    EXPECT_TRUE(Has(names, kShown[0]) && Has(names, kShown[1]) && Has(names, kShown[2])) << Joined(names);
    Shot(mainB, "cloud_b_list.png");
    for (int i : {0, 2}) {
        const std::string photo = b.Folder() + "\\bilder\\" + kPhotos[i];
        EXPECT_TRUE(e2e::ReadBytes(photo) == Pattern(30000 + i * 1000, i)) << photo << " is not the uploaded photo";
    }
    e2e::PostCommand(mainB, kViewContacts);
    ASSERT_NE(e2e::WaitForControl(mainB, kContactsPage, 15000), nullptr);
    e2e::PostCommand(mainB, kNewContact);
    HWND sheet = WaitForWindowWith(b, kName);
    ASSERT_NE(sheet, nullptr) << "no contact editor";
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(page, nullptr);
    e2e::SetText(GetDlgItem(page, kName), "Dietz, Dora");
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }, e2e::kPatienceMs));
    ASSERT_TRUE(WaitFor([&] { return Sql("SELECT COUNT(*) FROM t3_adressen WHERE feld4 LIKE '%Dietz%'") == "1"; }));

    // A sees it after its next refresh.
    names = ListNames(a, main, {"Dietz"}, 120000);
    EXPECT_TRUE(Has(names, "Dietz")) << Joined(names);
    Shot(main, "cloud_a_refreshed.png");

    // B ends cleanly, with its caches written; the next cache load crashes
    // (its marker stays behind) while a row changes online without a new
    // stamp, which no refresh can see: the next start loads in full.
    ASSERT_TRUE(b.CloseCleanly(mainB, 30000));
    Sql("UPDATE t3_adressen SET feld4='Berg, Bruno Benno', stamp=stamp WHERE feld4='Berg, Bruno'");
    const std::string marker = b.Folder() + "\\daten\\" +
                               MakeIdentifier(GetLocalComputerName()).GetString() + "_loadcache.txt";
    WriteFile(marker, "loading cache files...");
    ASSERT_TRUE(b.Launch());
    mainB = WaitForConnectedMain(b);
    ASSERT_NE(mainB, nullptr);
    names = ListNames(b, mainB, {"Benno"}, 30000);
    EXPECT_TRUE(Has(names, "Benno")) << Joined(names);
    EXPECT_FALSE(e2e::ReadBytes(marker).size()) << "the marker goes when the load ends";
    EXPECT_TRUE(b.CloseCleanly(mainB, 30000));

    // Back to local on A: a connection cut during the transfer leaves the
    // local data as they were; the repeat finishes it, and the program
    // starts again working locally with every contact.
    const std::string localBefore = e2e::ReadBytes(a.Folder() + "\\daten\\kontakte3.vdt");
    ASSERT_TRUE(ShowCloudPage(main, kCloudStatus));
    e2e::PostCommand(GetParent(e2e::WaitForControl(main, kCloudStatus)), kCloudTransfer);
    HWND choice = WaitForWindowWith(a, kToLocal);
    ASSERT_NE(choice, nullptr) << "no transfer choice";
    Shot(choice, "cloud_choice.png");
    s_server.Must("fault", {{"account", account_}, {"kind", "drop_after"}, {"cmd", "query"}, {"count", "2"}});
    PostMessageA(choice, WM_COMMAND, kToLocal, 0);
    AnswerBox(a, "lokale Festplatte");
    AnswerBox(a, "Keine Verbindung", kBoxSecond, "cloud_connection_lost.png");
    ASSERT_TRUE(WaitFor([&] { return !WaitForWindowWith(a, kTransferProgress, 0); }, 60000));
    EXPECT_EQ(e2e::ReadBytes(a.Folder() + "\\daten\\kontakte3.vdt"), localBefore) << "a failed transfer changes nothing";
    s_server.Must("fault", {{"account", account_}, {"kind", ""}});
    ASSERT_TRUE(IsWindow(choice)) << "the choice stays open after a failed transfer";
    PostMessageA(choice, WM_COMMAND, kToLocal, 0);
    AnswerBox(a, "lokale Festplatte");
    AnswerBox(a, "zuk\xFCnftig lokal arbeiten", kBoxFirst, "cloud_work_locally.png", 120000);
    AnswerBox(a, "neu gestartet");
    ASSERT_TRUE(a.FollowRestart(60000)) << "no restart after moving back";
    names = LocalNames(a.Folder());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names.size(), 4u) << Joined(names);
    EXPECT_TRUE(Has(names, "Adler, Anna") && Has(names, "Berg, Bruno Benno") && Has(names, "Conrad, Clara") &&
                Has(names, "Dietz"))
        << Joined(names);
    {
        CUniStammdaten settings;
        settings.m_strPath = (a.Folder() + "\\daten\\data.ini").c_str();
        EXPECT_EQ(settings.GetGlobal("usecloud", ""), CString("0"));
    }
    main = a.WaitForWindow("Tabulon3Frame", nullptr, 60000);
    ASSERT_NE(main, nullptr);
    names = ListNames(a, main, {"Dietz", "Benno"});
    EXPECT_TRUE(Has(names, "Dietz") && Has(names, "Benno")) << Joined(names);
    ASSERT_TRUE(ShowCloudPage(main, kConnectNow)) << "working locally again";
    Shot(main, "cloud_local_again.png");
    EXPECT_TRUE(a.CloseCleanly(main, 30000));
}


// An account whose booking has ended is not worked with: after its notice
// the program offers to move the online data to the local store; No ends
// the program with the store still on, Yes moves the data and starts again
// working locally.
TEST_F(CloudStore, EndedBookingEndsTheProgramOrMovesTheDataLocal)
{
    e2e::Program prog;
    ASSERT_TRUE(Prepare(prog, "cloud_ended"));
    const std::string ini = prog.Folder() + "\\daten\\data.ini";
    {
        CCloudController& controller = GetCloudController();
        controller.SetAccount(user_.c_str(), kPassword, 1);
        ASSERT_TRUE(controller.SaveAccountTo(ini.c_str()));
    }
    // A first start creates the online tables; then a contact arrives from
    // elsewhere and the booking ends.
    ASSERT_TRUE(prog.Launch());
    HWND main = WaitForConnectedMain(prog);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(prog.CloseCleanly(main, 30000));
    Sql("INSERT INTO t3_adressen (feld4, count) VALUES ('Ernst, Emil', 18)");
    s_server.Must("update", {{"account", account_}, {"ende", "2020-01-31"}});

    ASSERT_TRUE(prog.Launch());
    AnswerBox(prog, "abgelaufen", kBoxSecond, "cloud_ended.png");
    AnswerBox(prog, "lokal weiterarbeiten", kBoxSecond);
    DWORD code = 1;
    EXPECT_TRUE(prog.WaitForExit(60000, &code)) << "No ends the program";
    EXPECT_EQ(code, 0u);
    auto useCloud = [&] {
        CUniStammdaten settings;
        settings.m_strPath = ini.c_str();
        return std::string(settings.GetGlobal("usecloud", "").GetString());
    };
    EXPECT_EQ(useCloud(), "1");

    ASSERT_TRUE(prog.Launch());
    AnswerBox(prog, "abgelaufen", kBoxSecond);
    AnswerBox(prog, "lokal weiterarbeiten", kBoxFirst, "cloud_ended_offer.png");
    ASSERT_TRUE(prog.FollowRestart(120000)) << "no restart after the move";
    EXPECT_EQ(useCloud(), "0");
    EXPECT_EQ(Joined(LocalNames(prog.Folder())), "Ernst, Emil; ");
    main = prog.WaitForWindow("Tabulon3Frame", nullptr, 60000);
    ASSERT_NE(main, nullptr);
    ASSERT_TRUE(ShowCloudPage(main, kConnectNow)) << "working locally";
    EXPECT_TRUE(prog.CloseCleanly(main, 30000));
}

}  // namespace
