// The update check and the downloads: reply reading and version rules, and
// the requests against the test server (natively over libcurl, in the win
// build over WinHTTP under Wine).

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "cloud/httpget.h"
#include "cloud/update.h"
#include "tests/cloud/cloud_server.h"

namespace {

// Without a scheme the address counts as plain HTTP, and without a port it gets 443 or 80 by
// scheme. The prefix gets a slash at both ends, so "/sub" becomes "/sub/" and a relative path can
// be appended directly. Port 0, a port above 65535, a user part, blanks and line breaks make the
// whole address invalid.
TEST(UpdateAddress, BaseAddressGivesSchemeHostPortAndPrefix)
{
    struct Case {
        const char* base;
        BOOL ok;
        BOOL secure;
        const char* host;
        int port;
        const char* prefix;
    } cases[] = {
        {"https://www.brevanto.de/", TRUE, TRUE, "www.brevanto.de", 443, "/"},
        {"http://www.brevanto.de", TRUE, FALSE, "www.brevanto.de", 80, "/"},
        {"HTTPS://localhost:18446/sub", TRUE, TRUE, "localhost", 18446, "/sub/"},
        {"localhost:8080/", TRUE, FALSE, "localhost", 8080, "/"},
        {"https://", FALSE},
        {"https://host:0/", FALSE},
        {"https://host:70000/", FALSE},
        {"https://host:80x/", FALSE},
        {"https://ho st/", FALSE},
        {"https://user@host/", FALSE},
        {"https://host/\r\nX: y", FALSE},
    };
    for (const Case& c : cases) {
        HttpTarget t;
        EXPECT_EQ(c.ok, ParseHttpBase(c.base, t)) << c.base;
        // Refused cases name no expected parts: their text pointers are null and must not be
        // compared.
        if (!c.ok) continue;
        EXPECT_EQ(c.secure, t.secure) << c.base;
        EXPECT_STREQ(c.host, t.host) << c.base;
        EXPECT_EQ(c.port, t.port) << c.base;
        EXPECT_STREQ(c.prefix, t.prefix) << c.base;
    }
}

// Reading starts behind the body tag and stops at its end, so "version=999" after it is ignored; a
// reply without tags is read whole. Keys match in any case. A version that is missing, not a
// number or too large for an int gives -1, an unusable size gives 0.
TEST(UpdateReply, LinesAreReadInsideTheBody)
{
    struct Case {
        const char* reply;
        int version;
        int size;
    } cases[] = {
        {"version=315\nsize=1200\n", 315, 1200},
        {"VERSION=315\r\nSize=7\r\n", 315, 7},
        {"<html><body bgcolor=\"#fff\">version=316\nsize=3</body>version=999", 316, 3},
        {"<html><body>\nsize\nversion=317\n</body>", 317, 0},
        {"<html><body>nothing here</body></html>", -1, 0},
        {"version=abc\nsize=-5", -1, 0},
        {"version=99999999999999\nsize=2", -1, 2},
        {"<body", -1, 0},
    };
    for (const Case& c : cases) {
        // Both start at 0, so the -1 in the cases without a version has to come from the function.
        int version = 0, size = 0;
        ReadUpdateReply(c.reply, version, size);
        EXPECT_EQ(c.version, version) << c.reply;
        EXPECT_EQ(c.size, size) << c.reply;
    }
}

// Keys without a meaning here, such as "other", are passed over, and a value runs to the end of
// its line, so the address keeps its colon and slashes.
TEST(UpdateReply, DownloadDescriptionTakesItsKeys)
{
    CDownloadInfo info;
    ReadDownloadInfo("<body>\nname=Scrivano\nurl=https://x/\nfile=scrivano.exe\nsize=900\nversion=120\nother=1\n</body>",
                     info);
    EXPECT_STREQ("Scrivano", info.m_strName);
    EXPECT_STREQ("https://x/", info.m_strUrl);
    EXPECT_STREQ("scrivano.exe", info.m_strFile);
    EXPECT_EQ(900, info.m_nSize);
    EXPECT_EQ(120, info.m_nVersion);
}

// In these cases the hundreds tell the generation: 314 to 399 is an ordinary update, 400 starts a
// new one. A newest version of -1, which stands for none read, counts as up to date, so a failed
// check never offers an update.
TEST(UpdateRules, NewerVersionsOfTheSameGenerationOnly)
{
    struct Case {
        int installed, newest;
        UpdateVerdict verdict;
    } cases[] = {
        {314, 314, UPDATE_CURRENT},
        {314, 200, UPDATE_CURRENT},
        {314, -1, UPDATE_CURRENT},
        {314, 315, UPDATE_AVAILABLE},
        {314, 399, UPDATE_AVAILABLE},
        {314, 400, UPDATE_NEW_GENERATION},
        {314, 512, UPDATE_NEW_GENERATION},
    };
    for (const Case& c : cases) EXPECT_EQ(c.verdict, JudgeUpdate(c.installed, c.newest)) << c.newest;
}

// The name comes from a server reply and is used to build a local path, so it must not contain a
// folder, a drive or a leading dot, and it has to end in ".exe" in any case. "con.exe" is refused
// because Windows reserves that name for a device, whatever its extension.
TEST(UpdateRules, OnlyPlainExeNamesAreDownloaded)
{
    struct Case {
        const char* name;
        BOOL ok;
    } cases[] = {
        {"tabuloe3.exe", TRUE},
        {"Setup_V3-1.EXE", TRUE},
        {"a.b.exe", TRUE},
        {".exe", FALSE},
        {".hidden.exe", FALSE},
        {"setup.msi", FALSE},
        {"setup.exe.txt", FALSE},
        {"..\\tabulo3.exe", FALSE},
        {"../tabulo3.exe", FALSE},
        {"C:setup.exe", FALSE},
        {"set up.exe", FALSE},
        {"setup\xe4.exe", FALSE},
        {"con.exe", FALSE},
        {"", FALSE},
    };
    for (const Case& c : cases) EXPECT_EQ(c.ok, IsPlainExeName(c.name)) << c.name;
}

bool Exists(const CString& path)
{
    struct stat st;
#ifdef _WIN32
    return stat(path.GetString(), &st) == 0;
#else
    return stat(path.GetString(), &st) == 0;
#endif
}

// Returns -1 for a missing file, which keeps it apart from an empty one.
long long SizeOf(const CString& path)
{
    struct stat st;
    return stat(path.GetString(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// Records what a download reports and can cancel it from inside the report, which makes the moment
// of cancelling depend on the amount received and not on a timer.
class Progress : public DownloadProgress {
public:
    void SetRange(int kb) override { range = kb; }
    void SetPos(int kb) override
    {
        last = kb;
        ++steps;
        // Inactive while `cancelAt` is negative. The flag is the one the download was given, so
        // setting it here is seen by the transfer that is running.
        if (cancelAt >= 0 && kb >= cancelAt && cancel) cancel->store(1);
    }
    int range = -1, last = -1, steps = 0, cancelAt = -1;
    std::atomic<int>* cancel = nullptr;
};

// Runs the client against the test server, which is loaded once for the suite and shared by its
// tests. Because its settings outlast a test, they are reset on both sides of each one, and every
// test gets a download folder of its own.
class UpdateServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_ready = s_server.Load(why);
        // The reason is kept because a failed load is reported later, by the assertion in SetUp.
        s_why = why;
        // Makes the test server's own certificate authority known, without which the HTTPS
        // requests that should succeed would be refused.
        if (s_ready) SetHttpTrustedCaFile(s_server.Value("ca").c_str());
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        // An empty set of values clears what an earlier test set, such as an error status or a
        // delay.
        s_server.Must("updateinfo", {});
        ASSERT_TRUE(CreatePrivateDownloadFolder(folder));
    }
    void TearDown() override
    {
        // `file` stays empty in tests that download nothing; the folder is removed all the same.
        RemoveDownload(file, folder);
        s_server.Must("updateinfo", {});
    }
    // Scheme and port are chosen separately, which lets a test send HTTPS to the port of a plain
    // server.
    static CString Base(const char* portName, bool https = true)
    {
        CString base;
        base.Format("%s://127.0.0.1:%d/", https ? "https" : "http", s_server.Port(portName));
        return base;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    CString folder;
    CString file;
};

CloudTestServer UpdateServerTest::s_server;
bool UpdateServerTest::s_ready = false;
std::string UpdateServerTest::s_why;

TEST_F(UpdateServerTest, UpdateRequestOverHttpsAndPlainHttp)
{
    s_server.Must("updateinfo", {{"version", "316"}, {"size", "345"}});
    // The log gathers requests over all tests, so it is emptied for the count of one below to
    // hold.
    s_server.Must("cleargetlog", {});
    int newest = 0, size = 0;
    ASSERT_TRUE(RequestUpdateInfo(Base("port"), 3, 314, newest, size));
    EXPECT_EQ(316, newest);
    EXPECT_EQ(345, size);
    std::vector<std::string> log = CloudTestServer::All(s_server.Control("getlog", {}), "get");
    ASSERT_EQ(1u, log.size());
    // The second and third arguments travel as "q" and "lv".
    EXPECT_EQ("/checkupdate.php?q=3&lv=314", log[0]);
    ASSERT_TRUE(RequestUpdateInfo(Base("update_port", false), 3, 314, newest, size));
    EXPECT_EQ(316, newest);
}

// The request line and headers of a GET as the server reads them.
TEST_F(UpdateServerTest, ServerSeesTheGetHeadAsSent)
{
    s_server.Must("updateinfo", {{"version", "316"}, {"size", "345"}});
    s_server.Must("cleargetlog", {});
    int newest = 0, size = 0;
    ASSERT_TRUE(RequestUpdateInfo(Base("port"), 3, 314, newest, size));
    std::vector<std::string> heads = CloudTestServer::All(s_server.Control("getlog", {}), "gethead");
    ASSERT_EQ(1u, heads.size());
    // The port belongs in the Host header because it is not the scheme's default.
    const std::string host = "127.0.0.1:" + std::to_string(s_server.Port("port"));
#ifdef _WIN32
    // WinHTTP and libcurl send their headers in a different order, and libcurl adds an Accept
    // line, so each build compares with its own exact text.
    const std::string want = "GET /checkupdate.php?q=3&lv=314 HTTP/1.1\nUser-Agent: brevanto/1.0\nHost: " + host +
                             "\nConnection: Keep-Alive\nPragma: no-cache\nCache-Control: no-cache";
#else
    const std::string want = "GET /checkupdate.php?q=3&lv=314 HTTP/1.1\nHost: " + host +
                             "\nUser-Agent: brevanto/1.0\nAccept: */*\nCache-Control: no-cache\nPragma: no-cache";
#endif
    EXPECT_EQ(want, heads[0]);
}

// Each kind of failure has to end in FALSE: an error status, a certificate that is not trusted, a
// closed port and a server that does not speak TLS.
TEST_F(UpdateServerTest, FailedRequestsGiveNoVersion)
{
    int newest = 0, size = 0;
    for (const char* status : {"404", "500"}) {
        s_server.Must("updateinfo", {{"status", status}});
        EXPECT_FALSE(RequestUpdateInfo(Base("port"), 3, 314, newest, size)) << status;
        // A failed request overwrites the version with -1, so a caller cannot mistake an old value
        // for an answer.
        EXPECT_EQ(-1, newest);
    }
    // Clears the status 500 first; otherwise the following requests would fail for that reason and
    // prove nothing about the connection.
    s_server.Must("updateinfo", {});
    EXPECT_FALSE(RequestUpdateInfo(Base("untrusted_port"), 3, 314, newest, size));
    EXPECT_FALSE(RequestUpdateInfo(Base("refused_port"), 3, 314, newest, size));
    // HTTPS asked for, a plain server answers: no fallback to plain text.
    EXPECT_FALSE(RequestUpdateInfo(Base("update_port"), 3, 314, newest, size));
}

// An unknown product is not a failure: the request succeeds and the file name is empty, so a
// caller has to check both.
TEST_F(UpdateServerTest, DownloadDescriptionOfKnownAndUnknownProducts)
{
    s_server.Must("product", {{"id", "25"}, {"name", "Scrivano"}, {"file", "scrivano.exe"}, {"size", "50"}, {"version", "210"}, {"url", "https://example/"}});
    CDownloadInfo info;
    ASSERT_TRUE(GetDownloadInfo(Base("port"), 25, info));
    EXPECT_EQ(25, info.m_nProduct);
    EXPECT_STREQ("Scrivano", info.m_strName);
    EXPECT_STREQ("scrivano.exe", info.m_strFile);
    EXPECT_EQ(50, info.m_nSize);
    // Reuses the filled `info`, which shows that the values of product 25 do not remain in it.
    ASSERT_TRUE(GetDownloadInfo(Base("port"), 77, info));
    EXPECT_TRUE(info.m_strFile.IsEmpty());
    s_server.Must("updateinfo", {{"status", "503"}});
    EXPECT_FALSE(GetDownloadInfo(Base("port"), 25, info));
}

TEST_F(UpdateServerTest, DownloadWritesTheWholeFileWithProgress)
{
    file = JoinDownloadPath(folder, "gen-40.exe");
    Progress progress;
    // The size of 40 is given in KB and becomes the range of the progress, whose positions count
    // in KB as well. The file on disk has 40 * 1024 = 40960 bytes.
    ASSERT_TRUE(HttpDownloadFile(Base("port"), "download/gen-40.exe", file, &progress, 40, nullptr));
    EXPECT_EQ(40 * 1024, SizeOf(file));
    EXPECT_EQ(40, progress.range);
    EXPECT_EQ(40, progress.last);
    // At least two reports, so progress is shown during the transfer and not just at its end.
    EXPECT_GE(progress.steps, 2);
}

// Whatever ends a download early, no partial program may be left that could be started later.
TEST_F(UpdateServerTest, FailedOrCancelledDownloadLeavesNoFile)
{
    file = JoinDownloadPath(folder, "gen-400.exe");
    EXPECT_FALSE(HttpDownloadFile(Base("port"), "download/missing.exe", file, nullptr, 1, nullptr));
    EXPECT_FALSE(Exists(file));
    EXPECT_FALSE(HttpDownloadFile(Base("untrusted_port"), "download/gen-400.exe", file, nullptr, 1, nullptr));
    EXPECT_FALSE(Exists(file));

    // Slows the server down: 400 KB in pieces of 16 with a delay of 30 ms each take well over half
    // a second, so the cancel after the first 16 KB comes long before the end.
    s_server.Must("updateinfo", {{"chunk_kb", "16"}, {"delay_ms", "30"}});
    std::atomic<int> cancel(0);
    Progress progress;
    progress.cancel = &cancel;
    progress.cancelAt = 16;
    EXPECT_FALSE(HttpDownloadFile(Base("port"), "download/gen-400.exe", file, &progress, 400, &cancel));
    EXPECT_GT(progress.last, 0);
    // Below 400, so the transfer really stopped on the way and did not just report failure after
    // finishing.
    EXPECT_LT(progress.last, 400);
    EXPECT_FALSE(Exists(file));
}

TEST_F(UpdateServerTest, DownloadNeverOverwritesAFile)
{
    file = JoinDownloadPath(folder, "gen-4.exe");
    // Created under the path held in `file`, so TearDown removes it along with the folder.
    FILE* f = std::fopen(file.GetString(), "wb");
    ASSERT_TRUE(f);
    std::fputs("program", f);
    std::fclose(f);
    EXPECT_FALSE(HttpDownloadFile(Base("port"), "download/gen-4.exe", file, nullptr, 4, nullptr));
    // Still the 7 bytes of "program": the refused download has neither replaced the file nor
    // deleted it while cleaning up.
    EXPECT_EQ(7, SizeOf(file));
}

TEST_F(UpdateServerTest, PrivateFoldersAreFreshEachTime)
{
    CString other;
    ASSERT_TRUE(CreatePrivateDownloadFolder(other));
    EXPECT_STRNE(folder, other);
    // The folder path ends in a separator, which is cut off before asking the file system for it.
    EXPECT_TRUE(Exists(other.Left(other.GetLength() - 1)));
    // TearDown knows just the fixture's own folder, so this second one is removed here; with no
    // file name, the folder alone goes.
    RemoveDownload("", other);
    EXPECT_FALSE(Exists(other.Left(other.GetLength() - 1)));
}

}  // namespace
