/*
 * Drives CSqlBase through a scripted transport, so logins, data requests, retries and message
 * boxes run without a network and without real waiting. A test queues replies or failures in the
 * FakeLog, calls the client, then compares the recorded bodies, the collected boxes and the result
 * code. Clock, box answers and file paths come from TestHooks, so time passes when a test adds to
 * `now`. The sender keeps state outside the client object, which the fixture resets before and
 * after a test. A data request needs LogIn first, as it otherwise ends before reaching the
 * transport.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/language.h"
#include "base/md5.h"
#include "base/scramble.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "tests/cloud/fake_transport.h"
#include "tests/common/scratch_dir.h"

namespace {

// One message box the client asked for, kept as plain strings so that it can be compared after the
// call has returned.
struct Box {
    std::string text;
    std::string captions;
    UINT style;
    int seconds;
};

class TestHooks : public CSqlClientHooks {
public:
    // Time stands still between a test's own additions, so the 15-second windows are crossed
    // exactly where a test wants it.
    DWORD GetTickCount() override { return now; }
    int MessageBox(const CString& text, const CString& captions, UINT style, int seconds) override
    {
        // Recorded before the answer is chosen, so a box without a queued answer is counted too.
        boxes.push_back({text.GetString(), captions.GetString(), style, seconds});
        // With no answer queued the box returns 2, the answer after which the client gives up; 1
        // makes it try again. An unexpected box therefore ends the retries instead of prolonging
        // them.
        if (answers.empty()) return 2;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    BOOL SaveCaches() override
    {
        ++saves;
        return TRUE;
    }
    CString GetLastReplyPath() override { return lastReply; }
    CString GetConnectionFilePath() override { return connectionFile; }

    DWORD now = 100000;
    std::vector<Box> boxes;
    std::vector<int> answers;
    int saves = 0;
    CString lastReply;
    CString connectionFile;
};

// Fields of an item line are separated by tabs, with ":=" between name and value. The data address
// has the same host as the login address set in the fixture, which an offline login also depends
// on.
const char* kLoginOk =
    "result==1\nitem==id:=42\tdburl:=https://store.example/sqlphp/a42/sqlphp.php\tmaxdb:=100\tmaxfiles:=2\t"
    "maxcount:=10\tende:=2030-01-31\tsperren:=0\tpid:=3\tpaket:=m\nnow==2020-01-02 03:04:05";

class SqlBaseTest : public ::testing::Test {
protected:
    // The client takes ownership of the transport, while the transport keeps the address of `log`,
    // which the test goes on reading and filling.
    SqlBaseTest() : sql(std::unique_ptr<HttpTransport>(new FakeTransport(&log)))
    {
        // The sender's last state and waiting time are not part of `sql`; without this reset, a
        // test that ends in a failure would change the boxes and codes of the next one.
        ResetSqlSenderState();
        hooks.lastReply = dir.Path("lastreply.txt");
        hooks.connectionFile = dir.Path("cloudconnection.txt");
        sql.SetHooks(&hooks);
        GetLoginUrl() = "https://store.example/sqlphp/sqlphplogin.php";
    }
    ~SqlBaseTest() override { ResetSqlSenderState(); }

    // Takes the client through a successful login and then drops the recorded login body, so a
    // test's counts and indices start at its first own request. A failed ASSERT in here leaves
    // only this helper; the test itself runs on.
    void LogIn()
    {
        log.Reply(kLoginOk);
        ASSERT_TRUE(sql.Login("anna", GetMD5Hex("geheim")));
        log.bodies.clear();
    }
    // Compares the whole body: a ping has neither a count line nor user and password lines.
    static bool IsPing(const std::string& body) { return body == "cmd==ping\n"; }

    ScratchDir dir;
    // `log` and `hooks` stand before `sql` because members are destroyed in reverse order: the
    // client holds their addresses and has to go first.
    FakeLog log;
    TestHooks hooks;
    CSqlBase sql;
    CSqlItemList reply;
};

// The count includes its own line: "count==" is 7 characters, the zero-padded number 10 and the
// line feed 1, so a body of 100 is announced as 118.
TEST_F(SqlBaseTest, FramesBodyWithItsTotalLength)
{
    CString body('a', 100);
    CString framed = CSqlBase::FrameBody(body);
    EXPECT_EQ(118, framed.GetLength());
    EXPECT_STREQ("count==0000000118\n", framed.Left(18));
    // The equals sign becomes an entity, backslash and quote get a backslash in front, and byte
    // 0xE4 is written as the four characters \xe4.
    EXPECT_STREQ("a&#61;b\\\\\\'\\xe4", CSqlBase::EscapeEquals("a=b\\'\xe4"));
}

TEST_F(SqlBaseTest, DataRequestBeforeLoginSendsNothing)
{
    // No reply is queued here: both calls have to stop at the login check.
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(SQL_NOT_LOGGED_IN, sql.GetResultCode());
    EXPECT_FALSE(sql.GetStatus(reply));
    EXPECT_EQ(SQL_NOT_LOGGED_IN, sql.GetResultCode());
    EXPECT_TRUE(log.bodies.empty());
}

TEST_F(SqlBaseTest, LoginSendsEscapedFieldsAndFillsAccountValues)
{
    log.Reply(kLoginOk);
    ASSERT_TRUE(sql.Login("a=nna", GetMD5Hex("geheim")));
    ASSERT_EQ(1u, log.bodies.size());
    // The expected body is framed by the client's own FrameBody, so this checks the fields, their
    // order and the escaping, while the count line has its own test above.
    EXPECT_EQ(std::string(CSqlBase::FrameBody(
                  "user==a&#61;nna\npw==" + GetMD5Hex("geheim") + "\nver==2\nminversion==0\ncmd==login")),
              log.bodies[0]);
    EXPECT_TRUE(sql.IsLoggedIn());
    EXPECT_FALSE(sql.IsOffline());
    EXPECT_STREQ("42", sql.GetAccountId());
    EXPECT_STREQ("https://store.example/sqlphp/a42/sqlphp.php", sql.GetDataAddress());
    const CCloudStatus& status = GetCloudStatus();
    // The reply gives these limits in units of 1024: maxdb 100 becomes 102400 and maxfiles 2
    // becomes 2048. The file count is taken as it stands.
    EXPECT_EQ(100u * 1024, status.m_nMaxDbSize);
    EXPECT_EQ(2u * 1024, status.m_nMaxFileSize);
    EXPECT_EQ(10, status.m_nMaxFileCount);
    EXPECT_EQ(2030, status.m_BookedUntil.GetYear());
    EXPECT_EQ(2, status.m_nPackage);  // "m" among Basic, S, M, L
    EXPECT_FALSE(status.m_bLocked);
    // The reply has no such field, so the value stays 0.
    EXPECT_EQ(0, status.m_nMinVersion);
    // A second login while logged in sends nothing.
    EXPECT_TRUE(sql.Login("x", "y"));
    EXPECT_EQ(1u, log.bodies.size());
    // The stored reply does not hold the password or its hash.
    CSqlItem stored;
    ASSERT_TRUE(stored.ReadKeyValueFile(hooks.connectionFile));
    EXPECT_STREQ("a=nna", stored.GetText("user"));
    Uni::StringArray names;
    stored.GetFieldNames(names);
    // Goes through the names found in the file instead of a fixed list, so a field added to the
    // stored reply later is checked as well.
    for (int i = 0; i < names.GetSize(); ++i) {
        EXPECT_EQ(-1, stored.GetText(names.GetAt(i)).Find(GetMD5Hex("geheim"))) << names.GetAt(i);
    }
}

// A line is split at its first "==", so "names==a==b" gives a field called "a==b". Names and
// values pair up by position: an empty name drops its value (id,,x with 1,2,3 gives id=1 and x=3),
// and a name without a value stays unset. "filedata" takes the whole rest of the text, so a
// "result==4" behind it leaves the code at 1.
TEST_F(SqlBaseTest, ParsesReplies)
{
    struct Case {
        const char* text;
        int code;
        int rows;
        const char* firstRow;  // "name=value|..." of row 0
    } cases[] = {
        {"result==1\nnames==id,name\ndata==7\tx", 1, 1, "id=7|name=x"},
        {"names==id\ndata==1", 0, 1, "id=1"},
        {"result==506", 0, 0, ""},
        {"result==511", 13, 0, ""},
        {"RESULT==501\nErrorMsg==bad", 4, 0, ""},
        {"result==1\nitem==a:=1\tb:=x&#61;y\nitem==a:=2", 1, 2, "a=1|b=x=y"},
        {"result==1\nids==1,2,3", 1, 1, "ids=1,2,3"},
        {"result==1\nnames==id\ndata==1\t2", 0, 0, ""},  // more values than names
        {"result==1\nNAMES==id\nDATA==1", 1, 0, ""},     // names and data compare exactly
        {"result==1\nnames==id\ndata==5\nfiledata==QUJD\nresult==4\nnames==x", 1, 1, "filedata=QUJD\nresult==4\nnames==x|id=5"},
        {"result==1\nfiledata==QUJD", 1, 1, "filedata=QUJD"},
        {"junk\n==x\nresult==508", 10, 0, ""},
        {"result==1\nnames==id,name,memo\ndata==8\ta&#61;\\n\n", 1, 1, "id=8|name=a=\n"},
        {"result==1\nnames==id,,x\ndata==1\t2\t3\ndata==", 1, 2, "id=1|x=3"},
        {"result==1\nnames==id\ndata==\ndata==2", 1, 2, "id="},
        {"result==1\ndata==1\nfiledata==names", 1, 1, "filedata=names"},  // "names" only in the file
        {"result==1\n\n\nnames==a==b\ndata==x==y", 1, 1, "a==b=x==y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, sql.ParseReply(c.text, reply)) << c.text;
        EXPECT_EQ(c.rows, reply.GetSize()) << c.text;
        Uni::StringArray names;
        // Cases with no rows read row 0 too and expect an empty dump, so GetAt(0) on an empty list
        // has to give an item without fields.
        reply.GetAt(0)->GetFieldNames(names);
        std::string dump;
        // The dump follows the item's own field order, not the reply's: "filedata" comes before
        // "id" although its line arrives later.
        for (int i = 0; i < names.GetSize(); ++i) {
            if (i) dump += "|";
            dump += std::string(names.GetAt(i)) + "=" + std::string(reply.GetAt(0)->GetText(names.GetAt(i)));
        }
        EXPECT_EQ(c.firstRow, dump) << c.text;
    }
    sql.ParseReply("result==501\nerrormsg==kaputt\nnow==2020-05-06 07:08:09", reply);
    EXPECT_STREQ("kaputt", sql.GetServerError());
    EXPECT_EQ(2020, reply.GetServerTime().m_nYear);
    EXPECT_EQ(9, reply.GetServerTime().m_nSecond);
}

// Covers both steps from a server number to a message: the number becomes a client code, and the
// code picks the translated text.
TEST_F(SqlBaseTest, EveryServerNumberHasItsCodeAndText)
{
    // Pairs of server number and client code. The codes do not simply count up (505 gives 14), and
    // 506 shares code 0 with numbers the client does not know, such as 999.
    const int numbers[][2] = {{1, 1}, {501, 4}, {502, 5}, {503, 6}, {504, 7}, {505, 14}, {506, 0}, {507, 8}, {508, 10}, {509, 11}, {510, 12}, {511, 13}, {0, 0}, {999, 0}};
    for (const auto& n : numbers) EXPECT_EQ(n[1], CSqlBase::MapServerNumber(n[0])) << n[0];
    for (int code = 0; code <= 14; ++code) {
        sql.SetResultCode(code);
        // The text number is 29972 plus the code, so code 2 reads text 29974. Codes 0 and 1 have
        // no text.
        CString expect = code < 2 ? CString() : GetTranslatedString(29972 + code);
        EXPECT_STREQ(expect, sql.GetErrorText(TRUE)) << code;
        if (code >= 2) {
            // Without this, a missing translation would pass, because both sides of the comparison
            // would be empty.
            EXPECT_FALSE(expect.IsEmpty()) << code;
        }
    }
    sql.SetResultCode(2);
    EXPECT_EQ("<h1><red>" + GetTranslatedString(29142) + "</red></h1><br><br>" + GetTranslatedString(29974),
              sql.GetErrorText(FALSE));
    sql.ParseReply("result==504\nerrormsg=<b>x</b>", reply);
    sql.ParseReply("result==504\nerrormsg==<b>x</b>", reply);
    CString text = sql.GetErrorText(FALSE);
    EXPECT_EQ(-1, text.Find("<b>x</b>"));  // the server's text is escaped
    EXPECT_NE(-1, text.Find("<br><br>"));
}

// The ping and its one silent repeat fail, the box is answered with 2, and the insert itself never
// leaves the client. That keeps an insert off a connection already known to be down.
TEST_F(SqlBaseTest, InsertPingsFirstAndIsNotSentWhenThePingFailsTwice)
{
    LogIn();
    // Quiet is the starting state, in which no box appears; a test about boxes has to switch it
    // off first.
    sql.SetQuiet(FALSE);
    sql.SetEstablished(TRUE);
    log.Fail(6);
    log.Fail(6);
    hooks.answers = {2};
    EXPECT_FALSE(sql.Execute("insert", "INSERT INTO t (a) VALUES ('1')", reply));
    ASSERT_EQ(2u, log.bodies.size());
    EXPECT_TRUE(IsPing(log.bodies[0]));
    EXPECT_TRUE(IsPing(log.bodies[1]));
    // Two failed attempts give one box, since the first failure is repeated without asking.
    ASSERT_EQ(1u, hooks.boxes.size());
    EXPECT_EQ(std::string(GetTranslatedString(29226)), hooks.boxes[0].text);
    EXPECT_EQ(std::string(GetTranslatedString(29238)), hooks.boxes[0].captions);
    EXPECT_EQ(60, hooks.boxes[0].seconds);
    EXPECT_EQ(SQL_NO_CONNECTION, sql.GetResultCode());
    EXPECT_EQ(2, GetSqlLastState());
    // Giving up has the caches saved once.
    EXPECT_EQ(1, hooks.saves);
    // Within 15 s of giving up: fails at once, no box, code left at 0.
    hooks.now += 1000;
    log.Fail(6);
    log.Fail(6);
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(SQL_OTHER_ERROR, sql.GetResultCode());
    EXPECT_EQ(1u, hooks.boxes.size());
}

// Four failures give three boxes: attempts 1 and 2 lead to the first, attempt 3 to the second,
// attempt 4 to the third, and attempt 5 gets the reply. The answer 1 after each box asks for the
// next attempt.
TEST_F(SqlBaseTest, BoxAnswersItselfAfter60ThenAfter180SecondsThenWaits)
{
    LogIn();
    sql.SetQuiet(FALSE);
    for (int i = 0; i < 4; ++i) log.Fail(6);
    log.Reply("result==1\nnames==id\ndata==3");
    hooks.answers = {1, 1, 1};
    EXPECT_TRUE(sql.Execute("query", "SELECT id FROM t", reply));
    ASSERT_EQ(3u, hooks.boxes.size());
    EXPECT_EQ(60, hooks.boxes[0].seconds);
    EXPECT_EQ(180, hooks.boxes[1].seconds);
    // 0 seconds means that the box has no time limit and stays until it is answered.
    EXPECT_EQ(0, hooks.boxes[2].seconds);
    // The style tells the two kinds of box apart: 0x31 for a lost connection, 0x40 for an error
    // the server reported.
    EXPECT_EQ(0x31u, hooks.boxes[0].style);
    EXPECT_EQ(1, reply.GetSize());
}

// An HTTP status of 500 or 502 counts as a failed attempt although a body arrived. Quiet mode
// gives up after the second one.
TEST_F(SqlBaseTest, QuietFailureClosesAfterTwoAttemptsWithoutBox)
{
    LogIn();
    log.Reply("<html>Fehler</html>", 500);
    log.Reply("<html>Fehler 2</html>", 502);
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(2u, log.bodies.size());
    EXPECT_TRUE(hooks.boxes.empty());
    EXPECT_EQ(SQL_OTHER_ERROR, sql.GetResultCode());
    // The file holds the latest failed reply alone, with a line break added; the first page has
    // been replaced.
    EXPECT_EQ("<html>Fehler 2</html>\r\n", ReadFileBytes(hooks.lastReply));
}

// The transfer itself worked here, so this is not treated as a lost connection: one identical
// repeat, then failure, and no box even with quiet off.
TEST_F(SqlBaseTest, ReplyWithoutResultIsSentOnceMoreThenFailsWithoutBox)
{
    LogIn();
    sql.SetQuiet(FALSE);
    log.Reply("nothing");
    log.Reply("nothing");
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(2u, log.bodies.size());
    EXPECT_EQ(log.bodies[0], log.bodies[1]);
    EXPECT_TRUE(hooks.boxes.empty());
}

// The second call comes 5 seconds after the first and stays silent. The third comes 15001 ms after
// the second and 20001 ms after the first, so the window is over whichever of the two it is
// measured from.
TEST_F(SqlBaseTest, SameErrorShowsOneBoxUntil15SecondsPassed)
{
    LogIn();
    sql.SetQuiet(FALSE);
    for (int i = 0; i < 3; ++i) log.Reply("result==501\nerrormsg==x");
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    hooks.now += 5000;
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(1u, hooks.boxes.size());
    EXPECT_EQ(0x40u, hooks.boxes[0].style);
    hooks.now += 15001;
    EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply));
    EXPECT_EQ(2u, hooks.boxes.size());
    EXPECT_EQ(SQL_QUERY_FAILED, sql.GetResultCode());
}

// Once the body has gone out, the server may have stored the row even if the reply is lost or
// unusable, and a repeat could store it twice. The call therefore fails after one ping and one
// insert.
TEST_F(SqlBaseTest, InsertWhoseBodyWentOutIsNeverSentAgain)
{
    LogIn();
    struct Case {
        const char* what;
        FakeStep step;
    } cases[] = {
        {"reply lost", {0, "", 8}},
        {"reply cut", {200, "", 10}},
        {"server error page", {500, "<html>500</html>", 0}},
        {"no result line", {200, "names==id,stamp\ndata==9\tx", 0}},
    };
    for (const Case& c : cases) {
        // The checks below use fixed positions, 0 for the ping and 1 for the insert, so both
        // records start empty for each case.
        log.bodies.clear();
        log.fresh.clear();
        log.Reply("result==1");  // the ping
        log.script.push_back(c.step);
        log.Reply("result==1\nnames==id,stamp\ndata==10\t2020-01-01 00:00:00");  // must stay unused
        EXPECT_FALSE(sql.Execute("insert", "INSERT INTO t (a) VALUES ('1')", reply)) << c.what;
        ASSERT_EQ(2u, log.bodies.size()) << c.what;
        EXPECT_TRUE(IsPing(log.bodies[0]));
        // The insert is recorded with its `fresh` mark set, the ping before it without.
        EXPECT_TRUE(log.fresh[1]) << c.what;
        EXPECT_FALSE(log.fresh[0]) << c.what;
        EXPECT_NE(SQL_OK, sql.GetResultCode()) << c.what;
        // Removes the success reply left over, which the next case's ping would otherwise consume.
        log.script.clear();
    }
}

// Two situations in which a repeat cannot store a row twice by accident of a lost reply: the ping
// failed before the insert was sent, or the server itself answered 508. The four bodies are ping,
// ping, insert, insert.
TEST_F(SqlBaseTest, InsertMayRepeatOnTransferErrorAndOnALostPing)
{
    LogIn();
    log.Fail(8);  // ping lost: the insert was never sent
    log.Reply("result==1");
    log.Reply("result==508");
    log.Reply("result==1\nnames==id,stamp\ndata==10\t2020-01-01 00:00:00");
    EXPECT_TRUE(sql.Execute("insert", "INSERT INTO t (a) VALUES ('1')", reply));
    ASSERT_EQ(4u, log.bodies.size());
    EXPECT_TRUE(IsPing(log.bodies[0]));
    EXPECT_TRUE(IsPing(log.bodies[1]));
    EXPECT_FALSE(IsPing(log.bodies[3]));  // the repeat sends no ping
    EXPECT_STREQ("10", reply.GetAt(0)->GetText("id"));
}

// LogIn leaves the stored reply on disk and Reset ends the login but keeps that file. With
// connections refused, the next Login has nothing but the file to go by.
TEST_F(SqlBaseTest, OfflineLoginUsesTheStoredReplyOnlyWhenItIsIntact)
{
    LogIn();
    const CString hash = GetMD5Hex("geheim");
    sql.Reset();
    log.refuseConnect = true;
    ASSERT_TRUE(sql.Login("anna", hash));
    EXPECT_TRUE(sql.IsOffline());
    EXPECT_STREQ("42", sql.GetAccountId());

    sql.Reset();
    EXPECT_FALSE(sql.Login("anna", GetMD5Hex("other")));  // the MAC is keyed with the hash
    sql.Reset();
    // The right hash is not enough: the stored user name has to match too.
    EXPECT_FALSE(sql.Login("bert", hash));

    // An edited data address fails the MAC; a file made with a right MAC
    // still needs the login server's host.
    CSqlItem row;
    ASSERT_TRUE(row.ReadKeyValueFile(hooks.connectionFile));
    // The row keeps its old "mac", which no longer fits the changed address.
    row.SetText("dburl", "https://evil.example/steal.php");
    row.WriteKeyValueFile(hooks.connectionFile);
    sql.Reset();
    EXPECT_FALSE(sql.Login("anna", hash));
    // Now the MAC fits again, so this refusal comes from the host alone: it differs from
    // store.example in the login address.
    row.SetText("mac", CSqlBase::ComputeConnectionMac(row, hash));
    row.WriteKeyValueFile(hooks.connectionFile);
    sql.Reset();
    EXPECT_FALSE(sql.Login("anna", hash));
    EXPECT_FALSE(sql.IsLoggedIn());
}

// The stored reply and the hash would fit each other here, so an offline login would succeed. A
// refusal by the server has to win over it.
TEST_F(SqlBaseTest, WrongPasswordNeverFallsBackToTheStoredReply)
{
    LogIn();
    sql.Reset();
    log.Reply("result==503");
    EXPECT_FALSE(sql.Login("anna", GetMD5Hex("geheim")));
    EXPECT_EQ(SQL_WRONG_PASSWORD, sql.GetResultCode());
    EXPECT_FALSE(sql.IsLoggedIn());
}

// The account id goes into every later request body unescaped: a reply
// whose id is not 1-20 digits is refused, so no line of it ever reaches a
// request (an escaped line feed would add its own "sql==" line).
TEST_F(SqlBaseTest, LoginRefusesAnAccountIdThatIsNotDigits)
{
    // The ids are written as they travel: "\\n" is a backslash and an "n", which the reply parser
    // turns into a line feed, and "&#61;" becomes "=". The check has to look at the value after
    // that step. 20 digits pass, 21 do not.
    const struct {
        const char* id;
        bool accepted;
    } cases[] = {
        {"42\\nsql==DROP TABLE t3_adressen", false},
        {"42\\n", false},
        {"4 2", false},
        {"-42", false},
        {"42&#61;1", false},
        {"123456789012345678901", false},
        {"12345678901234567890", true},
        {"7", true},
    };
    for (const auto& c : cases) {
        sql.Reset();
        // Removes the file an earlier accepted case may have stored, so that the check for a
        // missing file speaks for this case alone.
        DeleteFileQuiet(hooks.connectionFile);
        log.bodies.clear();
        log.Reply(std::string("result==1\nitem==id:=") + c.id + "\tdburl:=https://store.example/sqlphp/a42/sqlphp.php");
        EXPECT_EQ(c.accepted, sql.Login("anna", GetMD5Hex("geheim")) != FALSE) << c.id;
        EXPECT_EQ(c.accepted, sql.IsLoggedIn() != FALSE) << c.id;
        if (c.accepted) continue;
        EXPECT_EQ(SQL_TRANSFER_ERROR, sql.GetResultCode()) << c.id;
        EXPECT_FALSE(sql.GetErrorText(TRUE).IsEmpty()) << c.id;
        EXPECT_STREQ("", sql.GetAccountId()) << c.id;
        EXPECT_FALSE(sql.Execute("query", "SELECT 1", reply)) << c.id;
        EXPECT_EQ(SQL_NOT_LOGGED_IN, sql.GetResultCode()) << c.id;
        EXPECT_EQ(1u, log.bodies.size()) << c.id;                // the login alone
        EXPECT_FALSE(FileExists(hooks.connectionFile)) << c.id;  // nothing stored for an offline login
    }
}

// A name starts with a letter or underscore, goes on with letters, digits or underscores, and has
// 1 to 64 characters. Both functions get the same inputs because they have to agree.
TEST_F(SqlBaseTest, NamesForSqlFollowAStrictPattern)
{
    // The same answers for a CString and for a field name's plain text.
    for (const char* good : {"t3_adressen", "_x", "A1", "id", "z9_"}) {
        EXPECT_TRUE(CSqlBase::IsValidName(good)) << good;
        EXPECT_TRUE(IsValidSqlName(good)) << good;
    }
    for (const char* bad : {"", "1a", "a b", "a;DROP", "a`", "t.x", "\xe4", "a-b", "a\n"}) {
        EXPECT_FALSE(CSqlBase::IsValidName(bad)) << bad;
        EXPECT_FALSE(IsValidSqlName(bad)) << bad;
    }
    // The cast picks the overload for plain text; a null pointer counts as an invalid name.
    EXPECT_FALSE(IsValidSqlName(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(CSqlBase::IsValidName(CString('a', 64)));
    EXPECT_FALSE(CSqlBase::IsValidName(CString('a', 65)));
    EXPECT_TRUE(IsValidSqlName(CString('a', 64).GetString()));
    EXPECT_FALSE(IsValidSqlName(CString('a', 65).GetString()));
    // A CString goes by its whole length: a NUL inside fails it.
    CString cut("a");
    cut.AppendChar('\0');
    cut += "b";
    EXPECT_FALSE(CSqlBase::IsValidName(cut));
}

}  // namespace

namespace {

TEST(SqlProtocolFile, AppendsOneLinePerCall)
{
    // Calls append to a file in the working directory, so a file left by an aborted run would add
    // lines to the comparison.
    CFile::Remove("sqlprot.txt");
    CSqlBase::WriteProtocol("t3_adressen: 2 rows missing");
    CSqlBase::WriteProtocol("second");
    std::string text = ReadFileBytes("sqlprot.txt");
    CFile::Remove("sqlprot.txt");
    // Either line ending is accepted, as it depends on how the platform writes text files.
    EXPECT_TRUE(text == "t3_adressen: 2 rows missing\nsecond\n" || text == "t3_adressen: 2 rows missing\r\nsecond\r\n")
        << text;
}

}  // namespace
