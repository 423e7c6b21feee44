/*
 * Checks the HTTP client against a scripted transport: how it splits an address, when it reuses a
 * session or connection, and what it reports after a failure. The tests keep the FakeLog, queue
 * replies in it and compare what arrived there with what the client returns. A second part checks
 * the encoding of text for URLs.
 */
#include <gtest/gtest.h>

#include "cloud/myhttp.h"
#include "tests/cloud/fake_transport.h"

namespace {

// The client takes ownership of the transport, while the log stays with the test. Declare the log
// before the client so that it is destroyed after it.
std::unique_ptr<HttpTransport> Fake(FakeLog* log) { return std::unique_ptr<HttpTransport>(new FakeTransport(log)); }

TEST(MyHttpConnect, SplitsHostPortAndPathWhateverTheScheme)
{
    struct Case {
        BOOL secure;
        const char* url;
        const char* host;
        WORD port;
        const char* path;
    } cases[] = {
        {TRUE, "https://h/dir/page.php", "h", 443, "dir/page.php"},
        {TRUE, "http://h/dir/page.php", "h", 443, "dir/page.php"},
        {FALSE, "https://h/dir/page.php", "h", 80, "dir/page.php"},
        {TRUE, "h:8080/x", "h", 8080, "x"},
        {TRUE, "h", "h", 443, ""},
    };
    for (const Case& c : cases) {
        FakeLog log;
        MyHttp http(Fake(&log));
        ASSERT_TRUE(http.Open(c.secure));
        ASSERT_TRUE(http.Connect(c.url)) << c.url;
        EXPECT_STREQ(c.host, http.GetHost()) << c.url;
        EXPECT_EQ(c.port, log.ports.back()) << c.url;
        EXPECT_STREQ(c.path, http.GetPath()) << c.url;
    }
}

TEST(MyHttpConnect, KeepFlagReusesSessionAndConnectionOfTheSameHost)
{
    FakeLog log;
    MyHttp http(Fake(&log));
    http.m_bKeep = TRUE;
    ASSERT_TRUE(http.Open(TRUE));
    ASSERT_TRUE(http.Open(TRUE));
    EXPECT_EQ(1, log.sessions);
    ASSERT_TRUE(http.Connect("https://h/a.php"));
    ASSERT_TRUE(http.Connect("https://h:9999/b.php"));  // another port of the same host: reused
    EXPECT_EQ(1, log.connects);
    EXPECT_STREQ("b.php", http.GetPath());
    ASSERT_TRUE(http.Connect("https://H/b.php"));  // hosts compare exactly
    EXPECT_EQ(2, log.connects);
    ASSERT_TRUE(http.Open(FALSE));  // another secure flag: a new session
    EXPECT_EQ(2, log.sessions);
    // A new session drops the connection of the old one, so Connect is needed again.
    EXPECT_FALSE(http.IsConnected());
}

TEST(MyHttpRequest, StatusErrorsAndStages)
{
    FakeLog log;
    MyHttp http(Fake(&log));
    CString reply;
    ASSERT_TRUE(http.Open(TRUE));
    // Without a connection the request ends at stage 2 and never reaches the transport, as the
    // empty list of bodies shows.
    EXPECT_FALSE(http.Request("x", reply));
    EXPECT_EQ(2, http.GetErrorStage());
    EXPECT_TRUE(log.bodies.empty());
    ASSERT_TRUE(http.Connect("h/p.php"));
    log.Reply("<html>not found</html>", 404);
    // A status of 404 makes the call fail, but the text of the reply is still handed over.
    EXPECT_FALSE(http.Request("", reply));
    EXPECT_EQ(404u, http.GetStatusCode());
    EXPECT_STREQ("<html>not found</html>", reply);
    EXPECT_EQ("/p.php", log.paths.back());
    EXPECT_EQ("", log.bodies.back());
    log.Fail(8);
    EXPECT_FALSE(http.Request("body", reply));
    EXPECT_EQ(8, http.GetErrorStage());
    EXPECT_EQ(HTTP_ERROR_CONNECTION, http.GetSystemError());
    log.Reply("ok");
    EXPECT_TRUE(http.Request("body", reply));
    EXPECT_EQ(8, http.GetErrorStage());  // only Open resets the stage
    ASSERT_TRUE(http.Open(FALSE));
    EXPECT_EQ(0, http.GetErrorStage());
}

TEST(UrlEncode, KeepsPlainBytesAndEncodesTheRest)
{
    EXPECT_STREQ("abcXYZ019./:_", UrlEncode("abcXYZ019./:_"));
    // Bytes are encoded one by one with lower-case hex digits, so \xe4 becomes %e4. The hyphen is
    // encoded too, although dot and underscore stay as they are.
    EXPECT_STREQ("%25%2d%20%e4%3d%26", UrlEncode("%- \xe4=&"));
}

}  // namespace
