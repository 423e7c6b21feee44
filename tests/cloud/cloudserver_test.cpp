// The online-store client against the real test server (tests/cloud/server),
// natively over libcurl and in the win build over WinHTTP under Wine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/language.h"
#include "base/md5.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "tests/cloud/cloud_server.h"
#include "tests/common/scratch_dir.h"

namespace {

// Drives CSqlBase through logins, queries, inserts and status requests against the test server,
// and checks both what the client reports and what the server stored or logged. The fixture names
// an account after the test; LogIn creates it, logs in and creates the table t3_test. Fault makes
// the server fail chosen requests of that account, and RowsOnServer reads its database without
// going through the client. The server object is shared by the whole suite, and the login address
// and cloud status are global, so SetUp puts them back before each test.
class FileHooks : public CSqlClientHooks {
public:
    int MessageBox(const CString& text, const CString&, UINT, int) override
    {
        boxes.push_back(text.GetString());
        // 2 is IDCANCEL, so a box is answered as cancelled.
        return 2;
    }
    CString GetLastReplyPath() override { return lastReply; }
    CString GetConnectionFilePath() override { return connectionFile; }
    std::vector<std::string> boxes;
    CString lastReply;
    CString connectionFile;
};

// The default for stamp lets a row go in without one, as row 'e' does in
// InsertRequestStoresEachRowItCan. The utf8 character set is what the HEX check on the stored
// umlauts relies on.
const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS t3_test (`id` int(11) NOT NULL AUTO_INCREMENT,"
    "`stamp` timestamp NOT NULL DEFAULT '0000-00-00 00:00:00',`name` varchar(200) DEFAULT '',"
    "PRIMARY KEY (`id`)) CHARACTER SET utf8 COLLATE utf8_unicode_ci;";

class CloudServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_ready = s_server.Load(why);
        s_why = why;
        if (!s_ready) return;
        SetHttpTrustedCaFile(s_server.Value("ca").c_str());
        // Accounts left by an earlier run have the same names as the ones about to be created. The
        // second prefix needs its own reset, because "ux_" does not begin with "u_".
        for (const char* prefix : {"u_", "ux_"}) s_server.Must("reset", {{"prefix", prefix}});
    }

    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        ResetSqlSenderState();
        hooks.lastReply = dir.Path("lastreply.txt");
        hooks.connectionFile = dir.Path("cloudconnection.txt");
        // The hooks and their file paths have to be in place before the first request, since the
        // client asks them where to keep its files and how to show a box.
        sql.SetHooks(&hooks);
        GetLoginUrl() = s_server.LoginUrl();
        GetCloudStatus().ClearAccountValues();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        user = std::string("u_") + info->name();
    }
    void TearDown() override
    {
        // A clock command without a time releases a clock the test may have pinned. It goes
        // through Control instead of Must because ResetAndPinnedClockStayWithTheirOwnAccounts has
        // already dropped its account by now.
        if (!account.empty()) s_server.Control("clock", {{"account", account}});
        ResetSqlSenderState();
    }

    // Creates the account on the server without logging in, with extra account values if given.
    // Returns the server's id, which the control commands and the request paths use in place of
    // the login name.
    std::string Create(std::vector<std::pair<std::string, std::string>> values = {})
    {
        values.push_back({"name", user});
        values.push_back({"password", "geheim"});
        return s_server.Must("create", values, "id");
    }
    void LogIn()
    {
        // Stored in the member before the login, so that TearDown, Fault and RowsOnServer have the
        // id.
        account = Create();
        ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim")))
            << sql.GetResultCode() << " system error " << sql.GetHttp().GetSystemError() << " stage "
            << sql.GetHttp().GetErrorStage();
        ASSERT_TRUE(sql.Execute("query", kCreateTable, reply)) << sql.GetServerError();
    }
    // Makes the server fail the next count requests of this account that carry the command cmd; -1
    // means every one until the fault is replaced or cleared. An empty kind, sent directly through
    // Must, clears it.
    void Fault(const char* kind, const char* cmd, const char* value = "", int count = 1)
    {
        s_server.Must("fault", {{"account", account}, {"kind", kind}, {"cmd", cmd}, {"value", value}, {"count", std::to_string(count)}});
    }
    // Asks over the control channel, so neither a pending fault nor the client's own retries and
    // escaping can affect what is read. Used with single-column queries, each returned string
    // being one row.
    std::vector<std::string> RowsOnServer(const char* query)
    {
        return CloudTestServer::All(s_server.Control("sql", {{"account", account}, {"sql", query}}), "row");
    }
    // A request is made of key==value lines, so a name has to pass through EscapeEquals before it
    // goes into the statement. now() is evaluated by the server, which is why a pinned clock shows
    // up in stamp.
    static CString Insert(const CString& name)
    {
        return "INSERT INTO t3_test (name,stamp) VALUES ('" + CSqlBase::EscapeEquals(name) + "',now())";
    }
    // Either code counts as a rejection of the certificate, whichever of the two the HTTP client
    // reports.
    static bool IsTlsRejection(DWORD error)
    {
        return error == HTTP_ERROR_SECURE_CHANNEL || error == HTTP_ERROR_SECURE_FAILURE;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;

    ScratchDir dir;
    FileHooks hooks;
    // Declared after hooks and so destroyed before it: the pointer given to SetHooks stays valid
    // for the client's whole life.
    CSqlBase sql;
    CSqlItemList reply;
    std::string user;
    std::string account;
};

CloudTestServer CloudServerTest::s_server;
bool CloudServerTest::s_ready = false;
std::string CloudServerTest::s_why;

TEST_F(CloudServerTest, LoginFillsTheAccountValues)
{
    account = Create({{"paket", "L"}, {"ende", "2030-06-30"}, {"maxdb", "2048"}, {"maxfiles", "4096"}, {"maxcount", "77"}, {"drivegroup", "g1"}});
    ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim")))
        << sql.GetResultCode() << " system error " << sql.GetHttp().GetSystemError() << " stage "
        << sql.GetHttp().GetErrorStage();
    EXPECT_FALSE(sql.IsOffline());
    EXPECT_STREQ(account.c_str(), sql.GetAccountId());
    const CCloudStatus& status = GetCloudStatus();
    EXPECT_EQ(3, status.m_nPackage);
    // The two sizes are set in units of 1024 bytes: 2048 becomes 2097152. The file count below is
    // taken over unscaled.
    EXPECT_EQ(2048u * 1024, status.m_nMaxDbSize);
    EXPECT_EQ(4096u * 1024, status.m_nMaxFileSize);
    EXPECT_EQ(77, status.m_nMaxFileCount);
    EXPECT_EQ(30, status.m_BookedUntil.GetDay());
    EXPECT_STREQ("g1", status.m_strDriveGroup);
    EXPECT_FALSE(status.m_bLocked);
    EXPECT_EQ(0, status.m_nMinVersion);

    CSqlItem row;
    // TestLogin hands the account row to the caller; the session's own account id must still be
    // there afterwards.
    EXPECT_TRUE(sql.TestLogin(user.c_str(), GetMD5Hex("geheim"), row));
    EXPECT_STREQ(account.c_str(), row.GetText("id"));
    EXPECT_STREQ(account.c_str(), sql.GetAccountId());
}

TEST_F(CloudServerTest, WrongPasswordAndUnknownUserFailWithTheirCodes)
{
    account = Create();
    ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim")));  // leaves a stored login reply
    sql.Reset();
    // The server is reachable and refuses, so the client must not fall back to the stored reply.
    // Only an unreachable server leads to the offline login.
    EXPECT_FALSE(sql.Login(user.c_str(), GetMD5Hex("falsch")));
    EXPECT_EQ(SQL_WRONG_PASSWORD, sql.GetResultCode());
    EXPECT_FALSE(sql.IsLoggedIn());
    EXPECT_TRUE(sql.GetAccountId().IsEmpty());
    sql.Reset();
    EXPECT_FALSE(sql.Login("nobody_here", GetMD5Hex("geheim")));
    EXPECT_EQ(SQL_UNKNOWN_USER, sql.GetResultCode());
    CSqlItem row;
    EXPECT_FALSE(sql.TestLogin(user.c_str(), GetMD5Hex("falsch"), row));
    // A failed TestLogin leaves the caller's row without fields.
    EXPECT_EQ(0, row.GetFieldCount());
}

TEST_F(CloudServerTest, BlockedAccountAndOldProgramVersionAreReported)
{
    account = Create({{"sperren", "1"}, {"minversion", "5"}});
    // A blocked account can still log in, and the block and the minimum version arrive with the
    // login. Only the query after it is turned down.
    ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim")));
    EXPECT_TRUE(GetCloudStatus().m_bLocked);
    EXPECT_EQ(5, GetCloudStatus().m_nMinVersion);
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(SQL_DB_CONNECT_FAILED, sql.GetResultCode());
}

TEST_F(CloudServerTest, ServerLogsTheRequestBytesAsFramed)
{
    LogIn();
    // Drops the requests that LogIn made, the login itself and the CREATE TABLE, so that exactly
    // one body is left to compare.
    s_server.Must("clearlog", {});
    ASSERT_TRUE(sql.Execute("query", "SELECT id FROM t3_test WHERE name='x'", reply));
    std::vector<std::string> bodies = CloudTestServer::All(s_server.Control("log", {{"account", account}}), "body");
    ASSERT_EQ(1u, bodies.size());
    // The user field holds the account id, not the login name, and the password goes out as its
    // MD5 hex. The lines are parted by a single \n with none after the last; FrameBody adds the
    // rest.
    CString body = "user==" + CString(account.c_str()) + "\npw==" + GetMD5Hex("geheim") +
                   "\nver==2\ncmd==query\nsql==SELECT id FROM t3_test WHERE name='x'";
    EXPECT_EQ(std::string(CSqlBase::FrameBody(body)), bodies[0]);
}

// The request line and headers of a store request as the server reads them:
// what the platform's client sends must not change under the program.
TEST_F(CloudServerTest, ServerSeesTheRequestHeadAsSent)
{
    LogIn();
    s_server.Must("clearlog", {});
    ASSERT_TRUE(sql.Execute("query", "SELECT 1", reply));
    std::vector<std::string> heads = CloudTestServer::All(s_server.Control("log", {{"account", account}}), "head");
    ASSERT_EQ(1u, heads.size());
    const std::string host = "127.0.0.1:" + std::to_string(s_server.Port("port"));
    // Content-Length counts the framed body, so the expected value is taken after FrameBody and
    // not from the bare text.
    const std::string length = std::to_string(
        CSqlBase::FrameBody("user==" + CString(account.c_str()) + "\npw==" + GetMD5Hex("geheim") +
                            "\nver==2\ncmd==query\nsql==SELECT 1")
            .GetLength());
    const std::string path = "/sqlphp/a" + account + "/sqlphp.php";
#ifdef _WIN32
    // The comparison covers the whole head, and WinHTTP and libcurl differ in header order and in
    // the headers they send besides the program's own. Each platform therefore needs its own
    // string.
    const std::string want = "POST " + path + " HTTP/1.1\nUser-Agent: KorHttp/100\nHost: " + host +
                             "\nContent-Length: " + length +
                             "\nConnection: Keep-Alive\nPragma: no-cache\nCache-Control: no-cache"
                             "\nContent-type: text/html charset=utf-8";
#else
    const std::string want = "POST " + path + " HTTP/1.1\nHost: " + host +
                             "\nUser-Agent: KorHttp/100\nAccept: */*\nContent-type: text/html charset=utf-8"
                             "\nContent-Length: " +
                             length;
#endif
    EXPECT_EQ(want, heads[0]);
}

TEST_F(CloudServerTest, EveryServerNumberGivesItsCodeAndText)
{
    LogIn();
    // Each pair is the server's number and the client's code for it. A number the client does not
    // know, such as 777, gives 0, as 506 does.
    const int numbers[][2] = {{501, 4}, {502, 5}, {503, 6}, {504, 7}, {505, 14}, {506, 0}, {507, 8}, {508, 10}, {509, 11}, {510, 12}, {511, 13}, {777, 0}};
    for (const auto& n : numbers) {
        Fault("result", "query", std::to_string(n[0]).c_str(), 2);  // 0 and 10 are asked twice
        EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply)) << n[0];
        EXPECT_EQ(n[1], sql.GetResultCode()) << n[0];
        // The code's text, then the server's own.
        CString text = sql.GetErrorText(TRUE);
        if (n[1] < 2) {
            EXPECT_TRUE(text.IsEmpty()) << n[0];
        } else {
            // The text ids follow the code: 501 gives code 4 and so text 29976. Position 0 means
            // the translated text comes first, with the server's own message after the line
            // breaks.
            EXPECT_EQ(0, text.Find(GetTranslatedString(29972 + n[1]))) << n[0];
            EXPECT_NE(-1, text.Find("<br><br>fault")) << n[0];
        }
        // A code that is asked only once leaves one of the two faults pending, which would
        // otherwise hit the request for the next number.
        s_server.Must("fault", {{"account", account}, {"kind", ""}});
    }
    // The refusals have not ended the session: the next request works without a new login and sets
    // the code back to SQL_OK.
    EXPECT_TRUE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(SQL_OK, sql.GetResultCode());
}

TEST_F(CloudServerTest, QuotesBackslashesAndUmlautsRoundTrip)
{
    LogIn();
    // The literal is split after \xdf because a hex escape takes in every hex digit that follows,
    // and the "e" would become part of it. The umlauts are single bytes here and UTF-8 on the
    // server: FC is stored as C3 BC.
    const CString name = "O'Neil \"Q\" a\\b M\xfcller Stra\xdf"
                         "e x=y\ttab\r\nzeile &#61;";
    ASSERT_TRUE(sql.Execute("insert", Insert(name), reply)) << sql.GetServerError();
    ASSERT_EQ(1, reply.GetSize());
    CString id = reply.GetAt(0)->GetText("id");
    EXPECT_NE(0, reply.GetAt(0)->GetLong("id"));
    ASSERT_TRUE(sql.Execute("query", "SELECT * FROM t3_test WHERE id='" + id + "' LIMIT 1", reply));
    ASSERT_EQ(1, reply.GetSize());
    // "&#61;" is the protocol's "=": it comes back as "=".
    EXPECT_STREQ("O'Neil \"Q\" a\\b M\xfcller Stra\xdf"
                 "e x=y\ttab\r\nzeile =",
                 reply.GetAt(0)->GetText("name"));
    // Stored as text, not as the client's escapes.
    std::vector<std::string> hex = RowsOnServer("SELECT HEX(name) FROM t3_test");
    ASSERT_EQ(1u, hex.size());
    EXPECT_NE(std::string::npos, hex[0].find("4DC3BC6C6C6572"));  // "Müller" in UTF-8
    // A key condition gets EscapeString only.
    ASSERT_TRUE(sql.Execute("query", "SELECT id FROM t3_test WHERE name LIKE '" + EscapeString("O'Neil") + "%'", reply));
    EXPECT_EQ(1, reply.GetSize());
}

// The rows of one insert request: a run into the same columns goes in at
// once, and a row that cannot be stored (a taken id, a refused statement)
// gets id 0 while its neighbours keep theirs, in the request's order.
TEST_F(CloudServerTest, InsertRequestStoresEachRowItCan)
{
    LogIn();
    // The rows mix what can break a run: a change of columns, a fixed id, an id already taken, a
    // second statement, and a ";" that is only part of a quoted value.
    const struct {
        const char* sql;
        bool stored;
    } rows[] = {
        {"INSERT INTO t3_test (name,stamp) VALUES ('a',now())", true},
        {"INSERT INTO t3_test (name,stamp) VALUES ('b',now())", true},
        {"INSERT INTO t3_test (id,name,stamp) VALUES ('900','c',now())", true},
        {"INSERT INTO t3_test (id,name,stamp) VALUES ('900','taken',now())", false},
        {"INSERT INTO t3_test (id,name,stamp) VALUES ('901','d',now())", true},
        {"INSERT INTO t3_test (name,stamp) VALUES ('two',now()); DELETE FROM t3_test", false},
        {"INSERT INTO t3_test (name) VALUES ('e')", true},
        {"INSERT INTO t3_test (name,stamp) VALUES ('f;g',now())", true},
        {"INSERT INTO t3_test (name,stamp) VALUES ('h',now())", true},
    };
    std::vector<CString> statements;
    for (const auto& r : rows) statements.push_back(r.sql);
    // One failed row makes the whole call return false, yet the reply still has an item for every
    // statement. The caller has to look at the ids to see which rows went in: here seven of nine.
    ASSERT_FALSE(sql.ExecuteMany("insert", statements, reply));  // some rows failed
    EXPECT_EQ(SQL_QUERY_FAILED, sql.GetResultCode());
    ASSERT_EQ(static_cast<int>(statements.size()), reply.GetSize());
    std::vector<std::string> want;
    for (size_t i = 0; i < statements.size(); ++i) {
        const CSqlItem& got = *reply.GetAt(static_cast<int>(i));
        // An id of 0 marks a row that was not stored, and such a row has no stamp either.
        EXPECT_EQ(rows[i].stored, got.GetLong("id") != 0) << rows[i].sql;
        EXPECT_EQ(rows[i].stored, !got.GetText("stamp").IsEmpty()) << rows[i].sql;
        if (rows[i].stored) want.push_back(std::to_string(got.GetLong("id")));
    }
    // want holds only the ids of stored rows. 'a' and 'b' come first, so index 2 is 'c' with 900;
    // the refused 'taken' is left out, and index 3 is 'd' with 901.
    EXPECT_EQ("900", want[2]);
    EXPECT_EQ("901", want[3]);
    std::vector<std::string> names;
    // Reading each name back by the id reported for it shows that the ids belong to their own
    // statements and were not shifted by the two failed rows.
    for (const std::string& id : want) {
        const auto found = RowsOnServer(("SELECT name FROM t3_test WHERE id=" + id).c_str());
        names.push_back(found.empty() ? "" : found[0]);
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d", "e", "f;g", "h"}), names);
    // Equal counts mean that no row was stored without being reported, and that the DELETE behind
    // 'two' did not run.
    EXPECT_EQ(want.size(), RowsOnServer("SELECT id FROM t3_test").size());
}

TEST_F(CloudServerTest, UnsafeSqlModeIsRefused)
{
    LogIn();
    // In this mode MySQL takes a backslash as an ordinary character, so an escaped quote would end
    // the string early.
    EXPECT_FALSE(sql.Execute("query", "SET SESSION sql_mode='NO_BACKSLASH_ESCAPES'", reply));
    EXPECT_EQ(SQL_QUERY_FAILED, sql.GetResultCode());
    // Naming sql_mode in a SELECT is turned down as well, not just a SET statement.
    EXPECT_FALSE(sql.Execute("query", "SELECT @@sql_mode:=1", reply));
    // A backslash right before a quote is the value that depends on the mode; it has to come back
    // unchanged.
    ASSERT_TRUE(sql.Execute("insert", Insert("a\\'b"), reply));
    ASSERT_TRUE(sql.Execute("query", "SELECT name FROM t3_test", reply));
    EXPECT_STREQ("a\\'b", reply.GetAt(0)->GetText("name"));
}

// Like the real server, one statement per "sql" line: a second statement
// after a ";" is refused whole and changes nothing.
TEST_F(CloudServerTest, OneStatementPerSqlLine)
{
    LogIn();
    ASSERT_TRUE(sql.Execute("insert", Insert("bleibt"), reply)) << sql.GetServerError();
    const struct {
        const char* cmd;
        const char* text;
    } cases[] = {
        {"query", "SELECT id FROM t3_test; DELETE FROM t3_test"},
        {"query", "SELECT id FROM t3_test;DROP TABLE t3_test;"},
        {"update", "UPDATE t3_test SET name='x' WHERE id=1 LIMIT 1; DELETE FROM t3_test"},
        {"insert", "INSERT INTO t3_test (name,stamp) VALUES ('neu',now()); DELETE FROM t3_test"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(sql.Execute(c.cmd, c.text, reply)) << c.text;
        EXPECT_EQ(SQL_QUERY_FAILED, sql.GetResultCode()) << c.text;
    }
    // The one row left, with its name unchanged, shows that the part before the ";" did not run
    // either: there is no 'neu' and no row renamed to 'x'.
    EXPECT_EQ(std::vector<std::string>{"bleibt"}, RowsOnServer("SELECT name FROM t3_test"));
    // A ";" inside quotes or at the end of the line is no second statement.
    ASSERT_TRUE(sql.Execute("insert", Insert("a;b"), reply)) << sql.GetServerError();
    ASSERT_TRUE(sql.Execute("query", "SELECT name FROM t3_test WHERE name='a;b';", reply)) << sql.GetServerError();
    EXPECT_EQ(1, reply.GetSize());
}

TEST_F(CloudServerTest, InsertWhoseReplyIsLostAfterCommitLeavesOneRow)
{
    LogIn();
    // The server commits the row and then drops the connection, so the client cannot tell whether
    // the insert went in.
    Fault("drop_after", "insert");
    EXPECT_FALSE(sql.Execute("insert", Insert("once"), reply));
    EXPECT_EQ(SQL_TRANSFER_ERROR, sql.GetResultCode());
    // Had the client sent the insert again on its own, the count would be 2, because the fault
    // covers a single request.
    EXPECT_EQ(std::vector<std::string>{"1"}, RowsOnServer("SELECT COUNT(*) FROM t3_test WHERE name='once'"));
    // The table's count check then finds the stored row; the next insert works.
    ASSERT_TRUE(sql.Execute("insert", Insert("next"), reply));
    EXPECT_EQ(std::vector<std::string>{"2"}, RowsOnServer("SELECT COUNT(*) FROM t3_test"));
}

TEST_F(CloudServerTest, CutReplyToAnInsertIsNotSentAgain)
{
    LogIn();
    // The server has stored the row and only its reply arrives incomplete. The call fails, but a
    // repeat would store the row twice.
    Fault("cut", "insert");
    EXPECT_FALSE(sql.Execute("insert", Insert("cut"), reply));
    EXPECT_EQ(std::vector<std::string>{"1"}, RowsOnServer("SELECT COUNT(*) FROM t3_test"));
}

TEST_F(CloudServerTest, InsertDroppedBeforeCommitFailsWithoutRow)
{
    LogIn();
    Fault("drop_before", "insert");
    EXPECT_FALSE(sql.Execute("insert", Insert("never"), reply));
    // The fault is used up by the first request, so a second attempt would have got through and
    // stored the row. A count of 0 therefore also shows that the insert was not repeated.
    EXPECT_EQ(std::vector<std::string>{"0"}, RowsOnServer("SELECT COUNT(*) FROM t3_test"));
}

TEST_F(CloudServerTest, QueriesAreTriedASecondTimeAfterATransportFailure)
{
    LogIn();
    ASSERT_TRUE(sql.Execute("insert", Insert("r"), reply));
    const char* kinds[] = {"drop_before", "drop_after", "cut", "http", "delay"};
    for (const char* kind : kinds) {
        // The fault covers one request, so a second attempt gets through. For "http" the value is
        // the status the server answers with.
        Fault(kind, "query", "500");
        EXPECT_TRUE(sql.Execute("query", "SELECT * FROM t3_test", reply)) << kind;
        // Exactly one row: nothing from a failed first attempt, such as a cut reply, is left in
        // the list beside the rows of the second.
        EXPECT_EQ(1, reply.GetSize()) << kind;
    }
    // The error page of the failed attempt is kept.
    EXPECT_NE(std::string::npos, ReadFileBytes(hooks.lastReply).find("Fehler 500"));
    // Failing every time while quiet: false, code left at 0, no box.
    Fault("drop_before", "query", "", -1);
    EXPECT_FALSE(sql.Execute("query", "SELECT * FROM t3_test", reply));
    EXPECT_EQ(SQL_OTHER_ERROR, sql.GetResultCode());
    EXPECT_TRUE(hooks.boxes.empty());
}

TEST_F(CloudServerTest, ConnectionBoxAfterTwoFailuresWhenNotQuiet)
{
    LogIn();
    // The other tests leave the client quiet, in which case a failure shows no box.
    sql.SetQuiet(FALSE);
    // Two failures cover the first attempt and its repeat; with one, the query would succeed and
    // no box would appear.
    Fault("http", "query", "503", 2);
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    ASSERT_EQ(1u, hooks.boxes.size());
    EXPECT_EQ(std::string(GetTranslatedString(29226)), hooks.boxes[0]);
    // With the box shown the code is SQL_NO_CONNECTION, while the same kind of failure in quiet
    // mode leaves SQL_OTHER_ERROR.
    EXPECT_EQ(SQL_NO_CONNECTION, sql.GetResultCode());
}

TEST_F(CloudServerTest, CertificateOfAnotherHostOrAnUntrustedCaIsRefused)
{
    // The account is only created, not logged in, so this test has no earlier login reply that an
    // offline login could use in place of the refused one.
    account = Create();
    const char* ports[] = {"wronghost_port", "untrusted_port"};
    for (const char* port : ports) {
        // Clears the session of the previous round, so that IsLoggedIn speaks for this attempt
        // alone.
        sql.Reset();
        GetLoginUrl() = s_server.Url(port, "/sqlphp/sqlphplogin.php");
        EXPECT_FALSE(sql.Login(user.c_str(), GetMD5Hex("geheim"))) << port;
        EXPECT_FALSE(sql.IsLoggedIn()) << port;
        EXPECT_TRUE(IsTlsRejection(sql.GetHttp().GetSystemError())) << port << " " << sql.GetHttp().GetSystemError();
    }
    // Refused connection: no TLS involved.
    sql.Reset();
    GetLoginUrl() = s_server.Url("refused_port", "/sqlphp/sqlphplogin.php");
    EXPECT_FALSE(sql.Login(user.c_str(), GetMD5Hex("geheim")));
    EXPECT_FALSE(IsTlsRejection(sql.GetHttp().GetSystemError()));
    EXPECT_NE(0u, sql.GetHttp().GetSystemError());
}

TEST_F(CloudServerTest, OfflineLoginFromTheStoredReplyWhenTheServerIsUnreachable)
{
    account = Create();
    // This login leaves the stored reply that the offline login below depends on.
    ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim")));
    sql.Reset();
    GetLoginUrl() = "https://127.0.0.1:" + CString(std::to_string(s_server.Port("refused_port")).c_str()) +
                    "/sqlphp/sqlphplogin.php";
    // Succeeds with the same name and password although nothing answers at that port. IsOffline is
    // what tells it from a real login, and the account id comes from the stored reply.
    ASSERT_TRUE(sql.Login(user.c_str(), GetMD5Hex("geheim")));
    EXPECT_TRUE(sql.IsOffline());
    EXPECT_STREQ(account.c_str(), sql.GetAccountId());
}

TEST_F(CloudServerTest, RowsFromAnotherComputerPinnedClockAndStatus)
{
    LogIn();
    // From here on now() gives this fixed time for the account, so the stamps below can be
    // compared exactly.
    s_server.Must("clock", {{"account", account}, {"time", "2021-02-03 04:05:06"}});
    // Written over the control channel, past the client, as a row from another computer would be.
    s_server.Must("sql", {{"account", account}, {"sql", "INSERT INTO t3_test (name,stamp) VALUES ('fremd',now())"}});
    ASSERT_TRUE(sql.Execute("insert", Insert("hier"), reply));
    EXPECT_STREQ("2021-02-03 04:05:06", reply.GetAt(0)->GetText("stamp"));
    // The server time that comes with a reply follows the pinned clock too, not just the stamp
    // column.
    EXPECT_EQ(2021, reply.GetServerTime().m_nYear);
    ASSERT_TRUE(sql.Execute("query", "SELECT name,stamp FROM t3_test ORDER BY id", reply));
    // Both rows come back, the foreign one first because it has the lower id.
    ASSERT_EQ(2, reply.GetSize());
    EXPECT_STREQ("fremd", reply.GetAt(0)->GetText("name"));
    EXPECT_STREQ("2021-02-03 04:05:06", reply.GetAt(0)->GetText("stamp"));

    // The status has one item per table, with its row count, times and column description. "files"
    // is in the list although the test did not create it.
    ASSERT_TRUE(sql.GetStatus(reply));
    ASSERT_EQ(2, reply.GetSize());  // "files" first, by name
    EXPECT_STREQ("files", reply.GetAt(0)->GetText("name"));
    const CSqlItem& table = *reply.GetAt(1);
    EXPECT_STREQ("t3_test", table.GetText("name"));
    EXPECT_EQ(2, table.GetInt("rows"));
    EXPECT_STREQ("2021-02-03 04:05:06", table.GetText("time"));
    EXPECT_STREQ("2021-02-03 04:05:06", table.GetText("maxstamp"));
    EXPECT_NE(-1, table.GetText("desc").Find("Field:name,Type:varchar(200)"));
}

// Test programs share the server and run at once: a reset drops only the
// accounts of its prefix, and a pinned clock is one account's.
TEST_F(CloudServerTest, ResetAndPinnedClockStayWithTheirOwnAccounts)
{
    LogIn();
    s_server.Must("clock", {{"account", account}, {"time", "2021-02-03 04:05:06"}});
    // The name begins with "ux_", so the later reset of "u_" does not match it, even though the
    // test's own "u_" name follows.
    const std::string other = s_server.Must("create", {{"name", "ux_" + user}, {"password", "geheim"}}, "id");
    // LogIn sets up only the fixture's account, so the second one needs its table created here.
    s_server.Must("sql", {{"account", other}, {"sql", kCreateTable}});
    s_server.Must("sql", {{"account", other}, {"sql", "INSERT INTO t3_test (name,stamp) VALUES ('x',now())"}});
    const std::vector<std::string> years =
        CloudTestServer::All(s_server.Control("sql", {{"account", other}, {"sql", "SELECT YEAR(stamp) FROM t3_test"}}), "row");
    ASSERT_EQ(years.size(), 1u);
    // The second account's now() still runs on the real time, although the first one's clock
    // stands in 2021.
    EXPECT_NE(years[0], "2021");

    // Clearing the faults of an account serves as a probe: the server answers ok with 1 only if it
    // knows the id. Control is used because a missing account is an expected answer here, and a
    // reply without "ok" counts as missing.
    const auto exists = [](const std::string& id) {
        for (const auto& kv : s_server.Control("fault", {{"account", id}, {"kind", ""}})) {
            if (kv.first == "ok") return kv.second == "1";
        }
        return false;
    };
    // Drops the fixture's own account too, so the client is not used after this point.
    s_server.Must("reset", {{"prefix", "u_"}});
    EXPECT_FALSE(exists(account));
    EXPECT_TRUE(exists(other));
    // Besides proving that the prefix matches, this removes the second account, which TearDown
    // does not know about.
    s_server.Must("reset", {{"prefix", "ux_"}});
    EXPECT_FALSE(exists(other));
}

}  // namespace
