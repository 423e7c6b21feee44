// Online tables, the record store and file transfers against the real test
// server (tests/cloud/server).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/md5.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "store/vardata2.h"
#include "store/vardata2cache.h"
#include "tests/cloud/cloud_server.h"
#include "tests/common/scratch_dir.h"
#include "tests/store/fake_storeservices.h"

namespace {

// Each CSqlBase under test gets its own hooks object, so the two simulated programs keep separate
// reply and connection files. Message boxes are answered at once with 2 and their text is kept, so
// no test waits for a user.
class TableHooks : public CSqlClientHooks {
public:
    int MessageBox(const CString& text, const CString&, UINT, int) override
    {
        boxes.push_back(text.GetString());
        return 2;
    }
    CString GetLastReplyPath() override { return lastReply; }
    CString GetConnectionFilePath() override { return connectionFile; }
    std::vector<std::string> boxes;
    CString lastReply;
    CString connectionFile;
};

class Person : public CVarData2 {
public:
    Person() : CVarData2(11, "t3_leute") {}
    void Reset() override
    {
        // One Person object is reused for many inserts in the batch test, so its own fields have
        // to be cleared along with those of the base class.
        CVarData2::Reset();
        m_strName.Empty();
        m_nAlter = 0;
    }
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        // The width of 40 takes part in the tests: a longer name is cut to it before it is sent.
        ex.ExchangeString("name", m_strName, 40);
        ex.ExchangeInt("jahre", m_nAlter);
    }
    CString m_strName;
    int m_nAlter = 0;
};

std::string ReadAll(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return std::string("<none>");
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// modeCreate empties an existing file first, so a short text leaves no tail of a longer one. A
// failed ASSERT leaves only this helper; the calling test goes on.
void WriteAll(const CString& path, const std::string& bytes)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    if (!bytes.empty()) {
        ASSERT_TRUE(file.Write(bytes.data(), static_cast<UINT>(bytes.size())));
    }
    file.Close();
}

// Gives the same bytes on each run for a given size, from a linear congruential generator with a
// fixed start value. Bits 16 to 23 are taken because the lowest bits of such a generator repeat
// after a few steps.
std::string Pattern(size_t size)
{
    std::string bytes(size, '\0');
    DWORD x = 12345;
    for (char& c : bytes) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
    }
    return bytes;
}

class CloudTablesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        // The server is loaded once for the suite. The reason of a failure is kept, so that SetUp
        // can show it in each test that then fails.
        s_ready = s_server.Load(why);
        s_why = why;
        if (s_ready) SetHttpTrustedCaFile(s_server.Value("ca").c_str());
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        const CString data = GetBaseFolder() + "daten";
        if (!fw::DirExists(data)) fw::CreateDir(data);
        // The sender state, the cloud status and the table registry belong to the process and not
        // to the fixture. Without these resets a test would start with what the one before it left
        // behind.
        ResetSqlSenderState();
        for (int i = 0; i < 2; ++i) {
            hooks[i].lastReply = dir.Path(i ? "lastreply2.txt" : "lastreply.txt");
            hooks[i].connectionFile = dir.Path(i ? "cloudconnection2.txt" : "cloudconnection.txt");
            sql[i].SetHooks(&hooks[i]);
        }
        GetLoginUrl() = s_server.LoginUrl();
        GetCloudStatus().ClearAccountValues();
        GetSqlTableRegistry().Clear();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The account name comes from the test name, for example t_QuotaRepliesGiveTheirCodes, so
        // no two tests of this fixture work on the same account.
        user = std::string("t_") + info->name();
    }
    void TearDown() override
    {
        // The account is still empty when Start was not reached or could not create one; then
        // there is no server clock to deal with.
        if (!account.empty()) s_server.Control("clock", {{"account", account}});
        for (CSqlTable* t : {&table[0], &table[1]}) DeleteFileQuiet(t->GetCachePath());
        DeleteFileQuiet(GetSqlTableRegistry().Find("t3_leute")->GetCachePath());
        GetSqlTableRegistry().Clear();
        store.connection = nullptr;
        GetCloudStatus().ClearAccountValues();
        ResetSqlSenderState();
    }

    // Must run first in a test. It creates the account with the limits passed in, logs both
    // clients in as the same user and describes the same table to both, but creates it on the
    // server just once, through sql[0]. Instance 0 is the active one afterwards.
    void Start(std::vector<std::pair<std::string, std::string>> values = {})
    {
        values.push_back({"name", user});
        values.push_back({"password", "geheim"});
        account = s_server.Must("create", values, "id");
        for (int i = 0; i < 2; ++i) {
            // The server got the plain password when the account was created; the client logs in
            // with its MD5 in hex.
            ASSERT_TRUE(sql[i].Login(user.c_str(), GetMD5Hex("geheim"))) << sql[i].GetResultCode();
            table[i].SetName("t3_test");
            table[i].AddColumn("id", 0, 0, "");
            table[i].AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
            // The schema test relies on this width of 20: it has to survive a local definition
            // that asks for 5.
            table[i].AddColumn("name", 1, 20, "");
        }
        Use(0);
        ASSERT_TRUE(sql[0].CreateTable(table[0])) << sql[0].GetServerError();
    }
    // Which program instance talks now.
    void Use(int i) { store.connection = &sql[i]; }
    // Keeps the order of the rows, so a comparison with a list checks the order as well as the
    // content.
    std::vector<std::string> Names(const CSqlTable& t)
    {
        std::vector<std::string> names;
        for (int i = 0; i < t.GetRowCount(); ++i) names.push_back(t.GetRows().GetAt(i)->GetText("name").GetString());
        return names;
    }
    // The row has no id yet. Insert writes the one given by the server back into the row it was
    // handed.
    CSqlItem Row(const char* name)
    {
        CSqlItem row;
        row.SetText("name", name);
        row.SetText("stamp", "0000-00-00 00:00:00");  // the server sets now()
        return row;
    }
    void ServerSql(const char* statement) { s_server.Must("sql", {{"account", account}, {"sql", statement}}); }
    // Counts the logged request bodies of this account that contain the text. The log grows from
    // Start on, so a test that wants the requests of one step sends clearlog right before it.
    int Requests(const char* text)
    {
        int n = 0;
        for (const std::string& body : CloudTestServer::All(s_server.Control("log", {{"account", account}}), "body")) {
            if (body.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;

    // Members are destroyed in reverse order: the sql objects go before the hooks whose addresses
    // they were given, and the scratch folder goes last.
    ScratchDir dir;
    TableHooks hooks[2];
    CSqlBase sql[2];
    FakeStoreServices store;
    CSqlTable table[2];
    std::string user;
    std::string account;
};

CloudTestServer CloudTablesTest::s_server;
bool CloudTablesTest::s_ready = false;
std::string CloudTablesTest::s_why;

// Both instances load the table while it is still empty, so whatever they see of each other later
// must have come through Refresh. Insert, update and delete each cross over once.
TEST_F(CloudTablesTest, TwoInstancesSeeEachOthersChangesAfterARefresh)
{
    Start();
    for (int i = 0; i < 2; ++i) {
        Use(i);
        ASSERT_TRUE(table[i].LoadAll());
    }
    Use(0);
    // Both kinds of quotes, a backslash and an equals sign have to survive the SQL text, the
    // request and the reply unchanged.
    CSqlItem row = Row("Anna \"A\" O'Neil \\ =");
    ASSERT_TRUE(table[0].Insert(row));
    const DWORD id = static_cast<DWORD>(row.GetLong("id"));
    ASSERT_NE(id, 0u);
    Use(1);
    EXPECT_TRUE(table[1].Refresh(TRUE, FALSE));
    ASSERT_EQ(Names(table[1]), (std::vector<std::string>{"Anna \"A\" O'Neil \\ ="}));
    CSqlItem changed;
    // The change is made on a copy, so the row held by the table stays as it was until Update has
    // succeeded.
    changed.Copy(*table[1].GetRows().GetAt(0));
    changed.SetText("name", "Berta");
    ASSERT_TRUE(table[1].Update(changed));
    Use(0);
    // The change may carry the same second as the insert: the overlap of
    // one second brings it.
    EXPECT_TRUE(table[0].Refresh(TRUE, FALSE));
    EXPECT_EQ(Names(table[0]), (std::vector<std::string>{"Berta"}));
    ASSERT_TRUE(table[0].Delete(id));
    Use(1);
    // A deleted row cannot turn up in a query for newer stamps, yet Refresh has to notice that it
    // is gone.
    EXPECT_TRUE(table[1].Refresh(TRUE, FALSE));
    EXPECT_EQ(table[1].GetRowCount(), 0);
}

TEST_F(CloudTablesTest, SecondStartWithCurrentCachesMakesNoTableQuery)
{
    Start();
    // The clock is set by hand so that the rows are stamped 10:00:00 and loaded at 10:00:05, well
    // outside the overlap of one second. With the real clock both could fall into the same second.
    s_server.Must("clock", {{"account", account}, {"time", "2024-05-01 10:00:00"}});
    for (const char* n : {"a", "b", "c"}) {
        CSqlItem row = Row(n);
        ASSERT_TRUE(table[0].Insert(row));
    }
    s_server.Must("clock", {{"account", account}, {"time", "2024-05-01 10:00:05"}});
    ASSERT_TRUE(table[0].LoadAll());
    ASSERT_TRUE(table[0].SaveCache());

    // Cleared after the work of the first instance, so the count below covers just the second
    // start.
    s_server.Must("clearlog", {});
    Use(1);
    ASSERT_TRUE(LoadCloudStatus());
    // Both tables have the same name and so the same cache file: instance 1 reads what instance 0
    // has just saved.
    ASSERT_TRUE(table[1].LoadCache());
    EXPECT_EQ(Names(table[1]), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(table[1].NeedsRefresh());
    EXPECT_EQ(Requests("SELECT * FROM t3_test"), 0);

    // Another computer's change makes the cache stale.
    ServerSql("UPDATE t3_test SET name='b2',stamp=now() WHERE name='b'");
    // NeedsRefresh judges by the cloud status in memory, so the change shows only once the status
    // has been fetched again.
    ASSERT_TRUE(LoadCloudStatus());
    EXPECT_TRUE(table[1].NeedsRefresh());
}

TEST_F(CloudTablesTest, RefreshWithoutChangesIsOneRequest)
{
    Start();
    s_server.Must("clock", {{"account", account}, {"time", "2024-05-01 10:00:00"}});
    for (const char* n : {"a", "b"}) {
        CSqlItem row = Row(n);
        ASSERT_TRUE(table[0].Insert(row));
    }
    s_server.Must("clock", {{"account", account}, {"time", "2024-05-01 10:00:05"}});
    ASSERT_TRUE(table[0].LoadAll());
    s_server.Must("clock", {{"account", account}, {"time", "2024-05-01 10:00:40"}});
    s_server.Must("clearlog", {});
    EXPECT_FALSE(table[0].Refresh(FALSE, FALSE));
    const auto bodies = CloudTestServer::All(s_server.Control("log", {{"account", account}}), "body");
    ASSERT_EQ(bodies.size(), 1u);
    // The limit is the server time of the load less one second, 10:00:05 - 1 s = 10:00:04. It is
    // neither the stamp of the rows (10:00:00) nor the time of this request (10:00:40).
    EXPECT_NE(bodies[0].find("stamp > '2024-05-01 10:00:04'"), std::string::npos) << bodies[0];
    EXPECT_EQ(Names(table[0]), (std::vector<std::string>{"a", "b"}));
}

TEST_F(CloudTablesTest, ChangeFromAnotherComputerDuringPagingIsNotLost)
{
    Start();
    s_server.Must("clock", {{"account", account}, {"time", "2024-05-01 10:00:00"}});
    for (const char* n : {"a", "b", "c", "d", "e"}) {
        CSqlItem row = Row(n);
        ASSERT_TRUE(table[0].Insert(row));
    }
    ASSERT_TRUE(LoadCloudStatus());
    const int at = GetCloudStatus().FindTable("t3_test");
    ASSERT_GE(at, 0);
    // Set after LoadCloudStatus, which supplies the entry. With two rows a page the five rows need
    // three pages (2, 2, 1), so there is a gap after the first one for the change to fall into.
    GetCloudStatus().m_Tables[static_cast<size_t>(at)].m_nPageSize = 2;
    // After the first page: row "a" changes at 10:00:05 on another
    // computer, the later pages are served at 10:00:10.
    s_server.Must("fault", {{"account", account}, {"kind", "change"}, {"cmd", "query"}, {"after", "1"}, {"value", "2024-05-01 10:00:05;UPDATE t3_test SET name='a2',stamp=now() WHERE name='a';"
                                                                                                                  "2024-05-01 10:00:10"}});
    ASSERT_TRUE(table[0].LoadAll());
    EXPECT_EQ(table[0].GetRowCount(), 5);
    // The stamp comes from the first page, 10:00:00 less one second. Taken from the last page it
    // would be 10:00:09, and the change made at 10:00:05 would never be asked for again.
    EXPECT_EQ(table[0].m_NewestStamp.Format(), "2024-05-01 09:59:59");
    EXPECT_TRUE(table[0].Refresh(FALSE, FALSE));
    EXPECT_EQ(table[0].GetRows().GetAt(0)->GetText("name"), "a2");
}

TEST_F(CloudTablesTest, RecordsAndBatchesGoOnline)
{
    Start();
    Person schema;
    // Puts the table into the registry, where the next line looks it up to create it on the
    // server.
    schema.RegisterTable();
    ASSERT_TRUE(sql[0].CreateTable(*GetSqlTableRegistry().Find("t3_leute")));
    Person p;
    // This name has 51 characters. The 40th is the blank after "der", so the comparison below also
    // shows that a trailing blank is kept.
    p.m_strName = "Zoe mit einem viel zu langen Namen, der nicht passt";
    p.m_nAlter = 33;
    ASSERT_TRUE(p.Insert());
    ASSERT_NE(p.m_dwId, 0u);
    Person back;
    ASSERT_TRUE(back.Read(p.m_dwId));
    EXPECT_EQ(back.m_strName, p.m_strName.Left(40));  // cut locally as on the server
    EXPECT_EQ(back.m_nAlter, 33);
    EXPECT_EQ(GetSqlTableRegistry().Find("t3_leute")->GetCutValueCount(), 1);
    back.m_nAlter = 34;
    ASSERT_TRUE(back.Update());

    s_server.Must("clearlog", {});
    CVarData2Cache cache;
    Person many;
    for (int i = 0; i < 600; ++i) {
        many.Reset();
        many.m_strName.Format("Nr %d", i);
        ASSERT_TRUE(many.InsertBatched(cache));
    }
    // Sends what the last full batch left over; without it those records would stay in the cache.
    // Two insert requests carry the 600 records, and the ids of both are collected in
    // m_ReturnedIds in one list.
    ASSERT_TRUE(cache.Flush(many));
    EXPECT_EQ(Requests("cmd==insert"), 2);
    ASSERT_EQ(cache.m_ReturnedIds.GetSize(), 600);
    EXPECT_NE(cache.m_ReturnedIds[599], 0u);
    // 600 batched records and the one inserted singly before. The list of names is queried only
    // when the comparison fails, since gtest evaluates the message only then.
    EXPECT_EQ(s_server.Must("sql", {{"account", account}, {"sql", "SELECT COUNT(*) FROM t3_leute"}}, "row"), "601")
        << s_server.Must("sql", {{"account", account}, {"sql", "SELECT GROUP_CONCAT(name) FROM t3_leute"}}, "row");
    int seen = 0;
    Person it;
    while (it.ReadNext()) {
        // StopReading makes the next ReadNext return false, so the loop ends at 10 although 601
        // records exist.
        if (++seen == 10) it.StopReading();
    }
    EXPECT_EQ(seen, 10);
    EXPECT_EQ(many.GetCount(), 601);
    ASSERT_TRUE(back.Delete());
    EXPECT_EQ(many.GetCount(), 600);
}

TEST_F(CloudTablesTest, CacheCutAtAnyByteReloadsFromTheServer)
{
    Start();
    for (const char* n : {"x", "y"}) {
        CSqlItem row = Row(n);
        ASSERT_TRUE(table[0].Insert(row));
    }
    ASSERT_TRUE(table[0].SaveCache());
    const std::string good = ReadAll(table[0].GetCachePath());
    // Starts with an empty file and never reaches the full length, so each cache written here is
    // incomplete. Steps of 7 keep the number of reloads down while the cuts still fall at varying
    // places within the fields.
    for (size_t cut = 0; cut < good.size(); cut += 7) {
        WriteAll(table[1].GetCachePath(), good.substr(0, cut));
        Use(1);
        // Puts the table back into the state before loading; otherwise EnsureLoaded could be
        // content with the rows of the previous round.
        table[1].m_bLazy = TRUE;
        table[1].ClearRows();
        ASSERT_TRUE(table[1].EnsureLoaded());
        EXPECT_EQ(Names(table[1]), (std::vector<std::string>{"x", "y"})) << cut;
    }
}

TEST_F(CloudTablesTest, SchemaAlignmentKeepsColumnsThatHoldData)
{
    Start();
    ServerSql("ALTER TABLE t3_test ADD COLUMN alt VARCHAR(30) NOT NULL DEFAULT '', "
              "ADD COLUMN leer VARCHAR(30) NOT NULL DEFAULT ''");
    // Only alt receives a value; leer stays empty in every row. This difference decides which of
    // the two may be dropped.
    ServerSql("INSERT INTO t3_test (name, alt) VALUES ('Langer Name hier drin', 'wichtig')");
    CSqlTable local;
    local.SetName("t3_test");
    local.AddColumn("id", 0, 0, "");
    local.AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
    local.AddColumn("name", 1, 5, "");
    local.AddColumn("neu", 1, 10, "x");
    Uni::StringArray add, drop, change;
    ASSERT_TRUE(sql[0].CompareSchema(local, add, drop, change));
    // The comparison looks at definitions only: neu is missing on the server, alt and leer are
    // missing locally, and the width of name differs. AlterTable then weighs the data: leer goes,
    // alt stays, and name keeps its 20 instead of shrinking to 5.
    ASSERT_EQ(add.GetSize(), 1);
    ASSERT_EQ(drop.GetSize(), 2);
    ASSERT_EQ(change.GetSize(), 1);
    ASSERT_TRUE(sql[0].AlterTable(local, add, drop, change)) << sql[0].GetServerError();
    CSqlTable server;
    server.SetName("t3_test");
    ASSERT_TRUE(sql[0].DescribeTable(server));
    EXPECT_GE(server.FindColumn("alt"), 0);
    EXPECT_LT(server.FindColumn("leer"), 0);
    EXPECT_GE(server.FindColumn("neu"), 0);
    EXPECT_EQ(server.m_Columns[static_cast<size_t>(server.FindColumn("name"))].m_nWidth, 20);
}

TEST_F(CloudTablesTest, FilesUpDownAtTheSizeLimitAndOneOver)
{
    // The account limit is set high so that the size limit of the client is met first.
    Start({{"maxfiles", "100000"}});
    const std::string photo = Pattern(5 * 1024 * 1024);
    const CString path = dir.Path("foto.jpg");
    WriteAll(path, photo);
    CTimeStamp stamp;
    ASSERT_TRUE(sql[0].UploadFile(path, stamp)) << sql[0].GetResultCode() << sql[0].GetServerError();
    EXPECT_FALSE(stamp.IsEmpty());
    WriteAll(path, "alt");
    ASSERT_TRUE(sql[0].DownloadFile(path, stamp));
    // Compared with == inside EXPECT_TRUE, so a failure does not print megabytes of binary data.
    EXPECT_TRUE(ReadAll(path) == photo);

    // 0xC00000 is 12582912 bytes, exactly 12 MiB, and still goes through; one byte more is
    // refused.
    WriteAll(path, Pattern(0xC00000));
    ASSERT_TRUE(sql[0].UploadFile(path, stamp)) << sql[0].GetResultCode();
    s_server.Must("clearlog", {});
    WriteAll(path, Pattern(0xC00001));
    EXPECT_FALSE(sql[0].UploadFile(path, stamp));
    EXPECT_EQ(sql[0].GetResultCode(), SQL_FILE_TOO_BIG);
    WriteAll(path, "");
    EXPECT_FALSE(sql[0].UploadFile(path, stamp));
    EXPECT_EQ(sql[0].GetResultCode(), SQL_DOWNLOAD_FAILED);
    // Neither the oversized nor the empty file led to an upload request, so both were refused
    // before anything was sent.
    EXPECT_EQ(Requests("cmd==upload"), 0);

    CSqlItemList list;
    ASSERT_TRUE(sql[0].ListFiles(list));
    // The same name was uploaded twice, and the second upload replaced the first.
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list.GetAt(0)->GetText("name"), "foto.jpg");
    ASSERT_TRUE(sql[0].RemoveFile(path));
    ASSERT_TRUE(sql[0].ListFiles(list));
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_FALSE(sql[0].DownloadFile(path, stamp));
    EXPECT_EQ(sql[0].GetResultCode(), SQL_DOWNLOAD_FAILED);
}

TEST_F(CloudTablesTest, QuotaRepliesGiveTheirCodes)
{
    Start({{"maxfiles", "1"}, {"maxcount", "1"}});
    const CString small = dir.Path("klein.txt");
    WriteAll(small, std::string(500, 'k'));
    CTimeStamp stamp;
    ASSERT_TRUE(sql[0].UploadFile(small, stamp));
    const CString other = dir.Path("zwei.txt");
    WriteAll(other, "2");
    // Refused for the count alone: with 500 bytes stored, this single byte would still fit.
    EXPECT_FALSE(sql[0].UploadFile(other, stamp));
    EXPECT_EQ(sql[0].GetResultCode(), SQL_TOO_MANY_FILES);
    WriteAll(small, std::string(2000, 'k'));
    EXPECT_FALSE(sql[0].UploadFile(small, stamp));  // replaces, but too big
    EXPECT_EQ(sql[0].GetResultCode(), SQL_STORAGE_FULL);

    // The database limit is lowered only now, because Start needs room to create the table.
    s_server.Must("update", {{"account", account}, {"maxdb", "1"}});
    CSqlItem row = Row("voll");
    EXPECT_FALSE(table[0].Insert(row));
    EXPECT_EQ(sql[0].GetResultCode(), SQL_STORAGE_FULL);
    // A refused insert must leave no row in the local table either, or the two sides would differ.
    EXPECT_EQ(table[0].GetRowCount(), 0);
}

TEST_F(CloudTablesTest, HostileDownloadSizeFailsAndKeepsTheLocalFile)
{
    Start();
    const CString path = dir.Path("bild.png");
    WriteAll(path, Pattern(3000));
    CTimeStamp stamp;
    ASSERT_TRUE(sql[0].UploadFile(path, stamp));
    WriteAll(path, "lokal");
    // The stored file has 3000 bytes. The false sizes are too small, zero, far beyond 32 bits,
    // negative and short by a single byte.
    for (const char* size : {"1", "0", "99999999999999", "-5", "2999"}) {
        s_server.Must("fault", {{"account", account}, {"kind", "filesize"}, {"cmd", "filesize"}, {"value", size}});
        EXPECT_FALSE(sql[0].DownloadFile(path, stamp)) << size;
        EXPECT_EQ(sql[0].GetResultCode(), SQL_DOWNLOAD_FAILED) << size;
        EXPECT_EQ(ReadAll(path), "lokal") << size;
    }
    // No fault is set before this call and the download works, which shows that the failures came
    // from the size and not from the file.
    ASSERT_TRUE(sql[0].DownloadFile(path, stamp));
    EXPECT_EQ(ReadAll(path).size(), 3000u);
}

}  // namespace
