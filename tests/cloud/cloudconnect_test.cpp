// The controller's connection against the real test server: the login error
// loop, the minimum version, the table check and the cache load.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/md5.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudstatus.h"
#include "cloud/cloudtransfer.h"
#include "cloud/sqlbase.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "store/sqloption.h"
#include "store/sqltable.h"
#include "store/varbase.h"
#include "store/vardata2.h"
#include "tests/cloud/cloud_server.h"
#include "tests/cloud/fake_cloudservices.h"
#include "tests/store/fake_storeservices.h"

namespace {

// Keeps the SQL client from opening a message box, which would block the run: the text is noted
// and 2, IDCANCEL, returned. Its files go to the test's data folder, where TearDown deletes them
// by name.
class QuietHooks : public CSqlClientHooks {
public:
    int MessageBox(const CString& text, const CString&, UINT, int) override
    {
        boxes.push_back(text.GetString());
        return 2;
    }
    CString GetLastReplyPath() override { return GetDataPath("lastreply.txt"); }
    CString GetConnectionFilePath() override { return GetDataPath("cloudconnection.txt"); }
    std::vector<std::string> boxes;
};

// Answers the login error with the right password once, or cancels.
class ScriptedUi : public CCloudControllerUi {
public:
    // Digest and use come back through the references; 1 is OK and makes the controller go on with
    // them, 2 is cancel. Switching off is looked at first and so wins over a password.
    int ShowLoginError(CWnd*, const CString&, CString&, CString& hash, int& use) override
    {
        ++loginErrors;
        if (switchOff) {
            use = 0;
            return 1;
        }
        if (fixedPassword.empty()) return 2;
        hash = GetMD5Hex(fixedPassword.c_str());
        // The password is given out once. If the server refuses it too, the next call cancels, so
        // the login loop ends.
        fixedPassword.clear();
        return 1;
    }
    int ShowMessage(CWnd*, const CString& text, UINT) override
    {
        messages.push_back(text.GetString());
        return 2;
    }
    int loginErrors = 0;
    bool switchOff = false;
    std::string fixedPassword;
    std::vector<std::string> messages;
};

// The smallest record type that can be transferred: the base class's own fields and one text. The
// table is t3_leute, which the SQL in the tests addresses by name.
class Person : public CVarData2 {
public:
    Person() : CVarData2(11, "t3_leute") {}
    void Reset() override
    {
        // The base class clears its own part; fields added here have to be cleared here, or a
        // reused object would keep the last name.
        CVarData2::Reset();
        m_strName.Empty();
    }
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        ex.ExchangeString("name", m_strName, 40);
    }
    CString m_strName;
};

std::string ReadAll(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return std::string("<none>");
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    // With no bytes there is nothing to read, and the call is skipped.
    if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// Runs the workers on this thread and cancels after a number of items.
class CancellingUi : public ScriptedUi {
public:
    class Host : public CCloudWorkerHost {
    public:
        void OnItem() override
        {
            // Fires once, when the count reaches zero: with 1 at the first item. A start value of
            // 0 goes negative at once and does not cancel.
            if (--left == 0) m_bCancel = 1;
        }
        int left = 0;
    };
    BOOL RunWorker(CWnd*, CloudWorker worker) override
    {
        // The worker gets a host that lives for this call alone. That works because it runs to its
        // end on this thread, which also makes the cancel fall on the same item in every run.
        Host host;
        host.left = cancelAfter;
        host.m_bRunning = 1;
        worker(host);
        return !host.m_bFailed && !host.m_bCancel;
    }
    int cancelAfter = 0;
};

// Gives each test its own account, folder and table list, because the controller, the SQL
// connection and the registry are shared by the whole process. TearDown takes this apart again
// while the hooks and the user interface objects still exist.
class ConnectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_ready = s_server.Load(why);
        s_why = why;
        if (s_ready) SetHttpTrustedCaFile(s_server.Value("ca").c_str());
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        // Noted before the directory changes, so that TearDown can go back.
        home_ = fw::GetCurrentDir();
        dir_ = home_ + "\\t_cloud_connect";
        fw::CreateDir(dir_);
        fw::CreateDir(dir_ + "\\daten");
        fw::SetCurrentDir(dir_);
        // Has to follow the change of directory, so that the data paths lead into the test's
        // folder; TearDown keeps the same order on the way back.
        ResetProgramFoldersForTest();
        ResetSqlSenderState();
        GetSqlBase().SetHooks(&hooks_);
        store_.connection = &GetSqlBase();
        GetLoginUrl() = s_server.LoginUrl();
        GetCloudStatus().ClearAccountValues();
        GetOptionTableName() = "t3_option";

        // Tables of an earlier test would otherwise be checked and created on this account too.
        GetSqlTableRegistry().Clear();
        CSqlTable def;
        def.SetName("t3_k");
        def.AddColumn("id", 0, 0, "");
        def.AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
        def.AddColumn("name", 1, 40, "");
        GetSqlTableRegistry().Add(def);

        // The name of the running test makes the account unique, and the c_ prefix sets it apart
        // from other test programs.
        user_ = std::string("c_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        cloud_.ui = &ui_;
        CCloudController& c = GetCloudController();
        c.m_strIniPath.Empty();
        // This is not the password Create gives the account. The first login therefore fails on
        // purpose, unless a test sets the right one.
        c.SetAccount(user_.c_str(), "geheim", 1);
        // Cleared so that a set flag later shows that this test's Connect loaded the caches.
        c.m_bCachesLoaded = 0;
    }
    void TearDown() override
    {
        CCloudController& c = GetCloudController();
        // The cache paths come from the tables, so the files have to go before the registry is
        // cleared.
        std::vector<CSqlTable*> tables;
        GetSqlTableRegistry().GetTables(tables);
        for (CSqlTable* t : tables) DeleteFileQuiet(t->GetCachePath());
        cloud_.ui = nullptr;
        c.ResetTables();
        c.m_nUse = 0;
        GetSqlTableRegistry().Clear();
        // The hooks are a member of the fixture, and the global connection would otherwise keep a
        // pointer to them after the test.
        GetSqlBase().SetHooks(nullptr);
        store_.connection = nullptr;
        GetOptionTableName() = "";
        for (const char* name : {"data.ini", "lastreply.txt", "cloudconnection.txt"}) DeleteFileQuiet(GetDataPath(name));
        DeleteFileQuiet(c.GetCrashMarkerPath());
        // Windows does not delete a file that is open in the usual way, so the record file is
        // closed before it is removed.
        GetVarBase().Close();
        GetVarBase().CloseIdleFile();
        DeleteFileQuiet(GetVarBase().GetPath());
        // A directory in use as the current one cannot be removed on Windows. The process leaves
        // it first, then the inner folder goes before the outer one.
        fw::SetCurrentDir(home_);
        ResetProgramFoldersForTest();
        fw::RemoveDir(dir_ + "\\daten");
        fw::RemoveDir(dir_);
        ResetSqlSenderState();
    }
    // Creates the account with the password "richtig" and returns its id, which the control
    // server's sql command takes as account.
    std::string Create(std::vector<std::pair<std::string, std::string>> values = {})
    {
        values.push_back({"name", user_});
        values.push_back({"password", "richtig"});
        return s_server.Must("create", values, "id");
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    CString home_;
    CString dir_;
    QuietHooks hooks_;
    ScriptedUi ui_;
    std::string user_;
    FakeStoreServices store_;
    FakeCloudServices cloud_;
};

CloudTestServer ConnectTest::s_server;
bool ConnectTest::s_ready = false;
std::string ConnectTest::s_why;

TEST_F(ConnectTest, LoginErrorLoopThenTablesAndCacheLoad)
{
    const std::string account = Create();
    // The first login uses the wrong password from SetUp; the error dialog then supplies this one
    // and the second attempt succeeds. That is why exactly one login error is expected.
    ui_.fixedPassword = "richtig";
    CCloudController& c = GetCloudController();
    ASSERT_TRUE(c.Connect(nullptr)) << GetSqlBase().GetResultCode() << " " << GetSqlBase().GetServerError();
    EXPECT_EQ(ui_.loginErrors, 1);
    EXPECT_TRUE(c.m_bCachesLoaded);
    EXPECT_TRUE(GetSqlBase().IsEstablished());
    // The changed account was saved.
    c.m_strPasswordHash.Empty();
    // The digest was emptied in memory, so the right value can only come from what Connect saved.
    c.LoadAccount();
    EXPECT_EQ(c.GetPasswordHash(), GetMD5Hex("richtig"));
    // The tables exist on the server now, the options table included.
    const auto tables = CloudTestServer::All(s_server.Control("sql", {{"account", account}, {"sql", "SHOW TABLES"}}), "row");
    // The names are joined into one string, so the order in which the server lists the tables does
    // not matter.
    std::string all;
    for (const auto& t : tables) all += t + ";";
    EXPECT_NE(all.find("t3_k"), std::string::npos) << all;
    EXPECT_NE(all.find("t3_option"), std::string::npos) << all;
    CSqlItem row;
    row.SetText("name", "Anna");
    // The insert needs the table that Connect created, and gives the cache a row before it is
    // saved.
    ASSERT_TRUE(GetSqlTableRegistry().Find("t3_k")->Insert(row));
    EXPECT_TRUE(c.SaveCaches());
    EXPECT_TRUE(FileExists(GetSqlTableRegistry().Find("t3_k")->GetCachePath()));
}

TEST_F(ConnectTest, CancelOrSwitchOffInTheErrorDialog)
{
    Create();
    CCloudController& c = GetCloudController();
    // With no password prepared the dialog cancels at once: Connect fails after one error and
    // loads nothing.
    EXPECT_FALSE(c.Connect(nullptr));
    EXPECT_EQ(ui_.loginErrors, 1);
    EXPECT_FALSE(c.m_bCachesLoaded);

    ui_.switchOff = true;
    // Switching the cloud off counts as success, since the program can go on with local data. No
    // caches are loaded, because there is no connection.
    EXPECT_TRUE(c.Connect(nullptr));
    EXPECT_EQ(c.m_nUse, 0);
    EXPECT_FALSE(c.m_bCachesLoaded);
}

TEST_F(ConnectTest, ProgramTooOldForTheAccount)
{
    // The minimum version is an integer with two decimal places, 315 for 3.15, and the message has
    // to show the second form.
    Create({{"minversion", "315"}});
    CCloudController& c = GetCloudController();
    // The right password, so that the version check is reached and not the login dialog.
    c.SetAccount(user_.c_str(), "richtig", 1);
    EXPECT_FALSE(c.Connect(nullptr));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].find("3.15"), std::string::npos) << ui_.messages[0];
    EXPECT_FALSE(c.m_bCachesLoaded);
}

TEST_F(ConnectTest, FullTransfersBothWaysAndACancelChangesNothingLocally)
{
    const std::string account = Create();
    CCloudController& c = GetCloudController();
    c.SetAccount(user_.c_str(), "richtig", 1);
    Person schema;
    // Registered before Connect, whose table check then creates t3_leute on the server.
    schema.RegisterTable();
    ASSERT_TRUE(c.Connect(nullptr)) << GetSqlBase().GetResultCode();

    // Local data while the store was off: records and settings.
    store_.connection = nullptr;
    // Without a connection the records go to the local file, as they would with the cloud switched
    // off.
    for (const char* name : {"Anna", "Bert", "Carla"}) {
        Person p;
        p.m_strName = name;
        ASSERT_TRUE(p.GetStore().WriteNewRecord(p, TRUE));
    }
    GetVarBase().CloseIdleFile();
    {
        CFile ini;
        // The settings are written as raw text to control the spelling. The value a=b holds an
        // equals sign, so a line must be split at the first one. UseCloud belongs to this computer
        // and must not go online, which the count of 0 below confirms.
        ASSERT_TRUE(ini.Open(GetDataPath("data.ini"), CFile::modeCreate | CFile::modeWrite));
        const std::string text = "[GLOBAL]\r\nfarbe=3\r\nUseCloud=1\r\nformel=a=b\r\n";
        ini.Write(text.data(), static_cast<UINT>(text.size()));
        ini.Close();
    }
    store_.connection = &GetSqlBase();

    Person proto;
    // The prototypes tell the transfer which record types to move. The list is emptied by each
    // run, so it is filled again before the next; the objects stay with the test.
    c.m_Prototypes = {&proto};
    ASSERT_TRUE(RunLocalToCloud(nullptr));
    // Ordered by id, the names also show that the records kept their sequence.
    EXPECT_EQ(s_server.Must("sql", {{"account", account}, {"sql", "SELECT GROUP_CONCAT(name ORDER BY id) FROM t3_leute"}}, "row"),
              "Anna,Bert,Carla");
    EXPECT_EQ(s_server.Must("sql", {{"account", account}, {"sql", "SELECT value FROM t3_option WHERE name='formel'"}}, "row"),
              "a=b");
    EXPECT_EQ(s_server.Must("sql", {{"account", account}, {"sql", "SELECT COUNT(*) FROM t3_option WHERE name='usecloud'"}}, "row"),
              "0");
    EXPECT_TRUE(c.m_Prototypes.empty());

    // Online to local, cancelled after the first row: nothing local changes.
    GetVarBase().CloseIdleFile();
    // Both files are copied byte for byte before the cancelled run. The record file is closed
    // first, so that the copy shows its finished state.
    const std::string records = ReadAll(GetVarBase().GetPath());
    const std::string settings = ReadAll(GetDataPath("data.ini"));
    CancellingUi cancelling;
    // The first item cancels, so the transfer has begun but is not complete.
    cancelling.cancelAfter = 1;
    cloud_.ui = &cancelling;
    c.m_Prototypes = {&proto};
    EXPECT_FALSE(RunCloudToLocal(nullptr));
    GetVarBase().CloseIdleFile();
    EXPECT_EQ(ReadAll(GetVarBase().GetPath()), records);
    EXPECT_EQ(ReadAll(GetDataPath("data.ini")), settings);
    // No unfinished .new file may stay behind after the cancel.
    EXPECT_FALSE(FileExists(GetVarBase().GetPath() + ".new"));

    // A row from another computer, then the whole transfer.
    s_server.Must("sql", {{"account", account}, {"sql", "INSERT INTO t3_leute (name) VALUES ('Dora')"}});
    cloud_.ui = &ui_;
    c.m_Prototypes = {&proto};
    ASSERT_TRUE(RunCloudToLocal(nullptr));
    // Back to local data, so that the names read below come from the file and not from the server.
    store_.connection = nullptr;
    std::vector<std::string> names;
    Person read;
    while (read.ReadNextLocal()) names.push_back(read.m_strName.GetString());
    // Each name appears once: the transfer replaces the local records instead of adding to them.
    EXPECT_EQ(names, (std::vector<std::string>{"Anna", "Bert", "Carla", "Dora"}));
    // Four records take the ids 1 to 4, and the next new one must not collide with them.
    EXPECT_EQ(GetVarBase().GetNextId(), 5u);
    const std::string ini = ReadAll(GetDataPath("data.ini"));
    EXPECT_NE(ini.find("formel=a=b"), std::string::npos) << ini;
    // The switch was not among the online settings, yet it has to survive the replacement of the
    // file. It comes back in lower case, and the old spelling must not remain beside it as a
    // second entry.
    EXPECT_NE(ini.find("usecloud=1"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("UseCloud"), std::string::npos) << ini;
}

}  // namespace

namespace {

// A transfer without a complete prototype list fails at once: nothing online
// is removed and nothing local is written.
TEST_F(ConnectTest, TransferWithoutPrototypesFailsBeforeRemovingAnything)
{
    const std::string account = Create();
    CCloudController& c = GetCloudController();
    c.SetAccount(user_.c_str(), "richtig", 1);
    Person schema;
    schema.RegisterTable();
    ASSERT_TRUE(c.Connect(nullptr)) << GetSqlBase().GetResultCode();
    // This row exists online and nowhere else, so a transfer that cleared the table too early
    // would lose it for good.
    s_server.Must("sql", {{"account", account}, {"sql", "INSERT INTO t3_leute (name) VALUES ('Dora')"}});

    Person proto;
    // An empty list, a null alone, and a null after a valid entry. The last shows that the whole
    // list is checked before the first table is touched.
    const std::vector<std::vector<CVarData2*>> lists = {{}, {nullptr}, {&proto, nullptr}};
    for (const auto& list : lists) {
        // The sizes 0, 1 and 2 name the failing list in the output.
        SCOPED_TRACE(list.size());
        c.m_Prototypes = list;
        EXPECT_FALSE(RunLocalToCloud(nullptr));
        // Set again, because a run that fails empties the list too.
        c.m_Prototypes = list;
        EXPECT_FALSE(RunCloudToLocal(nullptr));
        EXPECT_TRUE(c.m_Prototypes.empty());
    }
    EXPECT_EQ(s_server.Must("sql", {{"account", account}, {"sql", "SELECT GROUP_CONCAT(name) FROM t3_leute"}}, "row"),
              "Dora");
    GetVarBase().CloseIdleFile();
    // This test writes no local records, so a record file could only come from a transfer that
    // started in spite of the bad list.
    EXPECT_FALSE(FileExists(GetVarBase().GetPath()));
    EXPECT_FALSE(FileExists(GetDataPath("data.ini") + ".new"));
}

}  // namespace
