// The mail hand-over against a missing library, a library without
// MAPISendMail and a stand-in MAPISendMail that records what it was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print/mapimail.h"

namespace {

struct Seen {
    int calls = 0;
    FLAGS flags = 0;
    std::string subject;
    std::vector<std::string> recipients;  // class:name:address
    std::vector<std::string> files;
    std::vector<ULONG> positions;
    ULONG answer = 0;
};
Seen g_seen;

ULONG WINAPI FakeSendMail(LHANDLE session, ULONG_PTR, lpMapiMessage m, FLAGS flags, ULONG)
{
    ++g_seen.calls;
    g_seen.flags = flags;
    // A null subject is recorded as "(null)", so it can be told from the empty one expected of
    // SendMailTo.
    g_seen.subject = m->lpszSubject ? m->lpszSubject : "(null)";
    for (ULONG i = 0; i < m->nRecipCount; ++i)
        g_seen.recipients.push_back(std::to_string(m->lpRecips[i].ulRecipClass) + ":" + m->lpRecips[i].lpszName +
                                    ":" + m->lpRecips[i].lpszAddress);
    for (ULONG i = 0; i < m->nFileCount; ++i) {
        g_seen.files.push_back(m->lpFiles[i].lpszPathName);
        g_seen.positions.push_back(m->lpFiles[i].nPosition);
    }
    // Any session other than 0 answers 99 instead of the prepared code, so the tests that expect
    // success also check that no session is passed.
    return session == 0 ? g_seen.answer : 99;
}

class MapiMailTest : public ::testing::Test {
protected:
    void SetUp() override { g_seen = Seen(); }
    void TearDown() override { SetMapiForTest(nullptr, nullptr); }
};

TEST_F(MapiMailTest, NoMailSystemGivesFalse)
{
    struct {
        const char* library;
        int code;
    } cases[] = {
        {"tabulo-no-such-mapi.dll", CMailResult::kNoLibrary},
        {"kernel32.dll", CMailResult::kNoFunction},
    };
    for (const auto& c : cases) {
        // kernel32.dll loads on any Windows but exports no MAPISendMail, which separates a failed
        // lookup from a failed load.
        SetMapiForTest(c.library, nullptr);
        CMailResult r;
        EXPECT_FALSE(r.SendMailWithFiles("a@b.de", "x", "y", "")) << c.library;
        EXPECT_EQ(r.m_nCode, c.code) << c.library;
        EXPECT_FALSE(SendMailTo("a@b.de")) << c.library;
    }
}

TEST_F(MapiMailTest, MessageHandedOverWithDialog)
{
    SetMapiForTest(nullptr, FakeSendMail);
    CMailResult r;
    EXPECT_TRUE(r.SendMailWithFiles("", std::string(300, 's').c_str(), "Body", "1.pdf;2.pdf;3;4;5;6"));
    EXPECT_EQ(r.m_nCode, CMailResult::kAccepted);
    EXPECT_EQ(g_seen.flags, (FLAGS)MAPI_DIALOG);
    EXPECT_EQ(g_seen.subject.size(), 255u);
    EXPECT_TRUE(g_seen.recipients.empty());
    EXPECT_EQ(g_seen.files, (std::vector<std::string>{"1.pdf", "2.pdf", "3", "4", "5"}));
    // All bits set is MAPI's value for an attachment without a position in the text.
    EXPECT_EQ(g_seen.positions, std::vector<ULONG>(5, 0xFFFFFFFF));

    g_seen = Seen();
    EXPECT_TRUE(SendMailTo("m@x.de"));
    EXPECT_EQ(g_seen.recipients, (std::vector<std::string>{"1:m@x.de:SMTP:m@x.de"}));
    EXPECT_EQ(g_seen.subject, "");
    EXPECT_TRUE(g_seen.files.empty());
}

TEST_F(MapiMailTest, ResultCodes)
{
    SetMapiForTest(nullptr, FakeSendMail);
    struct {
        ULONG answer;
        bool ok;
        int code;
    } cases[] = {
        {0, true, CMailResult::kAccepted},
        {MAPI_USER_ABORT, false, CMailResult::kUserAbort},
        {2, false, CMailResult::kFailed},
    };
    for (const auto& c : cases) {
        // Reset first, then set the answer: the other order would put it back to 0.
        g_seen = Seen();
        g_seen.answer = c.answer;
        CMailResult r;
        EXPECT_EQ(r.SendMailWithFiles("a@b.de", "s", "b", ""), c.ok) << c.answer;
        EXPECT_EQ(r.m_nCode, c.code) << c.answer;
        EXPECT_EQ(SendMailTo("a@b.de"), c.ok) << c.answer;
    }
}

}  // namespace
