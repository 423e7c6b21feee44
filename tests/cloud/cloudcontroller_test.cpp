// The cloud controller: the account in "data.ini", the cache load with its
// crash marker and the cache files at shut-down, over the in-memory store.

#include <gtest/gtest.h>

#include <string>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/md5.h"
#include "cloud/cloudcontroller.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "tests/common/sqlmemory.h"
#include "store/sqltable.h"

namespace {

// Gives an empty string for a file that cannot be opened as well as for an empty one, so a check
// that some text is absent also passes when the file is missing.
std::string ReadAll(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return std::string();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// The controller and the table registry are global, so SetUp gives each test its own folder, one
// table and blank account values, and TearDown takes folder and table away again. The server is a
// member and starts anew with each test.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fw::GetCurrentDir();
        dir_ = home_ + "\\t_cloud_controller";
        fw::CreateDir(dir_);
        fw::CreateDir(dir_ + "\\daten");
        fw::SetCurrentDir(dir_);
        // The folders are reset after every change of the current directory, so that GetDataPath
        // and the cache paths point into the test folder.
        ResetProgramFoldersForTest();

        GetSqlTableRegistry().Clear();
        CSqlTable def;
        def.SetName("t3_k");
        def.AddColumn("id", 0, 0, "");
        def.AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
        def.AddColumn("name", 1, 40, "");
        GetSqlTableRegistry().Add(def);
        // Taken from the registry after Add, because the load works on the registered table and
        // not on the local definition.
        table_ = GetSqlTableRegistry().Find("t3_k");
        server_.SetLoggedIn(TRUE);

        CCloudController& c = GetCloudController();
        c.m_strIniPath.Empty();
        c.m_strUser.Empty();
        c.m_strPasswordHash.Empty();
        c.m_nUse = 0;
        c.m_bCachesLoaded = 0;
    }
    void TearDown() override
    {
        // The paths come from the table and the controller, so the files go before the registry is
        // cleared. The directory is left before it is removed, since Windows does not remove a
        // process's current directory, and "daten" goes before its parent.
        DeleteFileQuiet(table_->GetCachePath());
        DeleteFileQuiet(GetCloudController().GetCrashMarkerPath());
        DeleteFileQuiet(GetDataPath("data.ini"));
        GetSqlTableRegistry().Clear();
        fw::SetCurrentDir(home_);
        ResetProgramFoldersForTest();
        fw::RemoveDir(dir_ + "\\daten");
        fw::RemoveDir(dir_);
    }
    // Puts the row on the server only; table_ sees it after a load.
    void Add(const char* name)
    {
        CSqlItem row;
        row.SetText("name", name);
        server_.Put("t3_k", row);
    }
    // The status as the server would report it now.
    void PublishStatus()
    {
        // A snapshot of row count, id sum and newest stamp. A later Add does not change it, so a
        // test has to publish again after adding rows.
        auto status = std::make_unique<CSqlTable>();
        CSqlItemList& rows = server_.Rows("t3_k");
        status->m_nStatusRows = rows.GetSize();
        status->m_nStatusIdSum = rows.GetIds().GetSum64();
        for (int i = 0; i < rows.GetSize(); ++i) {
            if (rows.GetAt(i)->GetStamp() > status->m_StatusNewest) status->m_StatusNewest = rows.GetAt(i)->GetStamp();
        }
        server_.m_Status["t3_k"] = std::move(status);
    }
    // Runs the load on the test's own thread, so it has ended when the host comes back and its
    // flags can be read without waiting. m_bRunning is set here because no dialog starts the
    // worker.
    CCloudWorkerHost RunCacheLoad()
    {
        CCloudWorkerHost host;
        host.m_bRunning = 1;
        CacheLoadThread(host);
        return host;
    }

    CString home_;
    CString dir_;
    CMemorySqlServer server_;
    CSqlTable* table_ = nullptr;
};

TEST_F(ControllerTest, AccountKeepsOnlyTheProtectedDigest)
{
    CCloudController& c = GetCloudController();
    c.SetAccount("anna", "geheim", 1);
    ASSERT_TRUE(c.SaveAccount());
    const std::string ini = ReadAll(GetDataPath("data.ini"));
    EXPECT_EQ(ini.find("geheim"), std::string::npos);
    EXPECT_EQ(ini.find(GetMD5Hex("geheim").GetString()), std::string::npos);
    EXPECT_EQ(ini.find("anna"), std::string::npos);
    // Shows that the file was really written; without it the three searches above would also pass
    // on a missing file.
    EXPECT_NE(ini.find("usecloud=1"), std::string::npos);

    // Emptied in memory so that the values checked below can only come from the file.
    c.m_strUser.Empty();
    c.m_strPasswordHash.Empty();
    c.m_nUse = 0;
    ASSERT_TRUE(c.LoadAccount());
    EXPECT_EQ(c.GetUser(), "anna");
    EXPECT_EQ(c.GetPasswordHash(), GetMD5Hex("geheim"));
    EXPECT_EQ(c.m_nUse, 1);

    // An untouched password field keeps the digest; another account name
    // without a password has none.
    c.SetAccount("anna", "", 0);
    EXPECT_EQ(c.GetPasswordHash(), GetMD5Hex("geheim"));
    c.SetAccount("bert", "", 1);
    EXPECT_TRUE(c.GetPasswordHash().IsEmpty());
}

TEST(ControllerVersion, MinimumVersionText)
{
    // The last two digits are the minor part: 315 gives 3 and 15, 99 gives 0 and 99. 1002 gives 10
    // and 2, which must be padded to "10.02".
    const struct {
        int version;
        const char* text;
    } cases[] = {{315, "T 3.15"}, {99, "T 0.99"}, {1002, "T 10.02"}};
    for (const auto& c : cases) EXPECT_EQ(CCloudController::FormatVersionTitle("T", c.version), c.text) << c.version;
}

TEST_F(ControllerTest, CacheLoadStartsFromTheCacheFile)
{
    Add("Anna");
    Add("Bert");
    PublishStatus();
    CCloudWorkerHost first = RunCacheLoad();
    EXPECT_FALSE(first.m_bFailed);
    EXPECT_EQ(table_->GetRowCount(), 2);
    EXPECT_TRUE(FileExists(table_->GetCachePath()));
    EXPECT_FALSE(FileExists(GetCloudController().GetCrashMarkerPath()));

    // From the cache: at most an incremental refresh, never a full select.
    table_->ClearRows();
    // Forgets the first load's full select, so that the loop below sees the second load's
    // conditions alone.
    server_.m_Conditions.clear();
    CCloudWorkerHost second = RunCacheLoad();
    EXPECT_FALSE(second.m_bFailed);
    EXPECT_EQ(table_->GetRowCount(), 2);
    // rfind with position 0 matches at the start of the text only. The loop also passes when the
    // load sent no select at all.
    for (const std::string& condition : server_.m_Conditions) EXPECT_EQ(condition.rfind("stamp >", 0), 0u) << condition;

    // A row from another computer: the cache is brought up to date.
    Add("Carla");
    PublishStatus();
    table_->ClearRows();
    CCloudWorkerHost third = RunCacheLoad();
    EXPECT_FALSE(third.m_bFailed);
    EXPECT_EQ(table_->GetRowCount(), 3);
}

TEST_F(ControllerTest, CrashMarkerMakesEveryTableLoadInFull)
{
    Add("Anna");
    PublishStatus();
    RunCacheLoad();
    ASSERT_TRUE(FileExists(table_->GetCachePath()));

    // The previous load ended by a crash: the marker is still there.
    CFile marker;
    // The marker is created empty: its existence alone counts.
    ASSERT_TRUE(marker.Open(GetCloudController().GetCrashMarkerPath(), CFile::modeCreate | CFile::modeWrite));
    marker.Close();
    table_->ClearRows();
    server_.m_nRequests = 0;
    server_.m_Conditions.clear();
    CCloudWorkerHost host = RunCacheLoad();
    EXPECT_FALSE(host.m_bFailed);
    EXPECT_GT(server_.m_nRequests, 0);
    // Stops the test here if nothing was recorded, because the next check reads element 0.
    ASSERT_FALSE(server_.m_Conditions.empty());
    // The cache file exists, yet the first select has no stamp limit: the marker kept the load
    // from building on the cache.
    EXPECT_EQ(server_.m_Conditions[0].find("stamp >"), std::string::npos) << server_.m_Conditions[0];
    EXPECT_EQ(table_->GetRowCount(), 1);
    EXPECT_FALSE(FileExists(GetCloudController().GetCrashMarkerPath()));
}

TEST_F(ControllerTest, CacheLoadFailures)
{
    Add("Anna");
    PublishStatus();
    server_.m_bFail = TRUE;
    CCloudWorkerHost failed = RunCacheLoad();
    EXPECT_TRUE(failed.m_bFailed);
    EXPECT_FALSE(failed.m_bRunning);
    EXPECT_FALSE(FileExists(table_->GetCachePath()));
    // A load that fails in an orderly way removes its marker too, so the next start does not take
    // it for a crash.
    EXPECT_FALSE(FileExists(GetCloudController().GetCrashMarkerPath()));

    server_.m_bFail = FALSE;
    server_.SetLoggedIn(FALSE);
    CCloudWorkerHost offline = RunCacheLoad();
    EXPECT_TRUE(offline.m_bFailed);
    // The counter was not reset in between: both loads together sent one request.
    EXPECT_EQ(server_.m_nRequests, 1);
}

TEST_F(ControllerTest, SaveCachesOnlyAfterAConnection)
{
    Add("Anna");
    PublishStatus();
    // Fills the table without the cache load, so m_bCachesLoaded is still 0 and no cache file
    // exists yet.
    ASSERT_TRUE(table_->LoadAll());
    CCloudController& c = GetCloudController();
    c.m_nUse = 1;
    // Skipping the save counts as success; only the missing file shows that nothing was written.
    EXPECT_TRUE(c.SaveCaches());
    EXPECT_FALSE(FileExists(table_->GetCachePath()));
    c.m_bCachesLoaded = 1;
    EXPECT_TRUE(c.SaveCaches());
    EXPECT_TRUE(FileExists(table_->GetCachePath()));
}

TEST_F(ControllerTest, StoreOffConnectsAtOnce)
{
    CCloudController& c = GetCloudController();
    c.m_nUse = 0;
    EXPECT_TRUE(c.Connect(nullptr));
    // The flag stays 0, so with the store off SaveCaches has nothing to write either.
    EXPECT_FALSE(c.m_bCachesLoaded);
}

}  // namespace
