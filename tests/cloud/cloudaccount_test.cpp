// The account test of the account dialog against the test server, the
// password field's placeholder and the customer page's address.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/date.h"
#include "base/language.h"
#include "base/md5.h"
#include "base/syshelpers.h"
#include "cloud/cloudaccount.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "store/sqltable.h"
#include "tests/cloud/cloud_server.h"
#include "tests/cloud/fake_cloudservices.h"

namespace {

// Stands in for the user: it keeps each message and address for the test to look at, and gives the
// prepared answer without opening a window or a browser.
class RecordingUi : public CCloudControllerUi {
public:
    int ShowMessage(CWnd*, const CString& text, UINT) override
    {
        messages.push_back(text.GetString());
        return answer;
    }
    BOOL OpenWebPage(const CString& address) override
    {
        opened.push_back(address.GetString());
        return TRUE;
    }
    // 7 is IDNO in Windows, so a question is declined unless a test sets 6, IDYES.
    int answer = 7;
    std::vector<std::string> messages;
    std::vector<std::string> opened;
};

TEST(CloudPasswordField, PlaceholderKeepsTheStoredDigest)
{
    // The dialog shows a fixed placeholder for a stored password. When the user leaves it
    // untouched, the way back has to return the stored digest and not the digest of the
    // placeholder.
    const CString stored = GetMD5Hex("geheim");
    EXPECT_EQ(std::string(kCloudPasswordPlaceholder), std::string(CloudPasswordField(stored)));
    EXPECT_TRUE(CloudPasswordField(CString()).IsEmpty());
    // The field never holds the digest itself.
    EXPECT_EQ(std::string::npos, std::string(CloudPasswordField(stored)).find(stored.GetString()));
    EXPECT_EQ(std::string(stored), std::string(CloudPasswordDigest(kCloudPasswordPlaceholder, stored)));
    // Other text is a new password and gets hashed. A cleared field gives an empty digest, so a
    // password can be removed.
    EXPECT_EQ(std::string(GetMD5Hex("neu")), std::string(CloudPasswordDigest("neu", stored)));
    EXPECT_TRUE(CloudPasswordDigest("", stored).IsEmpty());
}

TEST(CloudCustomerPage, AddressHoldsNoPasswordDigest)
{
    // The name is escaped byte by byte from its single-byte encoding: 0xFC becomes %fc, a space
    // %20 and the ampersand %26. Unescaped, the ampersand would end the clouduser value early.
    EXPECT_EQ("https://www.brevanto.de/mynimbora.php?clouduser=M%fcller%20%26%20Co&nimpage=2",
              std::string(FormatCloudCustomerPage("https://www.brevanto.de/", "M\xfcller & Co", 2)));
    // A base address without a closing slash gets one; the address above already had it and got no
    // second.
    EXPECT_EQ("http://x/mynimbora.php?clouduser=a&nimpage=3", std::string(FormatCloudCustomerPage("http://x", "a", 3)));
}

// Runs the account check against the shared test server. The login address, the maker's address
// and the sender state are global, so they are set before each test, and what a test leaves in the
// account values is cleared after it.
class AccountTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        // The state file is read once for the suite. The reason for a failure is kept so that
        // SetUp can show it in every test.
        s_ready = s_server.Load(why);
        s_why = why;
        // The test server has its own certificate authority, which must be trusted before the
        // first HTTPS request.
        if (s_ready) SetHttpTrustedCaFile(s_server.Value("ca").c_str());
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so nothing is sent without a
        // server.
        ASSERT_TRUE(s_ready) << s_why;
        ResetSqlSenderState();
        GetLoginUrl() = s_server.LoginUrl();
        services_.ui = &ui_;
        GetCloudController().m_strMakerAddress = "https://maker.test";
    }
    void TearDown() override
    {
        GetCloudController().m_strMakerAddress.Empty();
        GetSqlBase().Reset();
        GetCloudStatus().ClearAccountValues();
        ResetSqlSenderState();
    }
    std::string Create(const char* suffix, std::vector<std::pair<std::string, std::string>> values)
    {
        // The a_ prefix keeps these accounts apart from those of other test programs on the same
        // server. The full name is returned because the login needs it.
        const std::string name = std::string("a_") + suffix;
        values.push_back({"name", name});
        values.push_back({"password", "geheim"});
        s_server.Must("create", values, "id");
        return name;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    // Declared before services_, which points to it, and therefore destroyed after it.
    RecordingUi ui_;
    FakeCloudServices services_;
};

CloudTestServer AccountTest::s_server;
bool AccountTest::s_ready = false;
std::string AccountTest::s_why;

TEST_F(AccountTest, EachFailureShowsItsTextAndFocus)
{
    const std::string good = Create("gut", {});
    const std::string locked = Create("gesperrt", {{"sperren", "1"}});
    const CString right = GetMD5Hex("geheim");
    // With the cloud switched off (use 0) empty fields are accepted without a message. Switched
    // on, a missing name and a missing password share one text and differ in focus. A wrong
    // password and an unknown user get the same text, so the message does not tell which of them
    // was wrong.
    const struct {
        std::string user;
        CString hash;
        int use;
        bool ok;
        int text;  // 0: none
        int focus;
    } cases[] = {
        {"", CString(), 0, true, 0, CLOUD_FOCUS_NONE},
        {good, right, 1, true, 0, CLOUD_FOCUS_NONE},
        {"", right, 1, false, 29141, CLOUD_FOCUS_USER},
        {good, CString(), 1, false, 29141, CLOUD_FOCUS_PASSWORD},
        {good, GetMD5Hex("falsch"), 1, false, 29143, CLOUD_FOCUS_NONE},
        {"a_niemand", right, 1, false, 29143, CLOUD_FOCUS_NONE},
        {locked, right, 1, false, 29145, CLOUD_FOCUS_NONE},
    };
    for (const auto& c : cases) {
        ui_.messages.clear();
        int focus = -1;
        // The comparison with FALSE turns the BOOL into a bool, so any non-zero result counts as
        // success.
        EXPECT_EQ(c.ok, TestCloudAccount(nullptr, c.user.c_str(), c.hash, c.use, focus) != FALSE) << c.user;
        EXPECT_EQ(c.focus, focus) << c.user;
        if (c.text) {
            // Fatal, because the next line reads the first message.
            ASSERT_EQ(1u, ui_.messages.size()) << c.user;
            EXPECT_EQ(std::string(GetTranslatedString(c.text)), ui_.messages[0]) << c.user;
        } else {
            EXPECT_TRUE(ui_.messages.empty()) << c.user;
        }
    }
    EXPECT_TRUE(ui_.opened.empty());
}

TEST_F(AccountTest, ExpiredAccountOffersTheCustomerPageWithoutDigest)
{
    // The end date lies in the past, so name and password are right and the expiry alone decides.
    const std::string name = Create("abgelaufen", {{"ende", "2020-01-31"}});
    int focus = 0;
    ui_.answer = 7;
    EXPECT_FALSE(TestCloudAccount(nullptr, name.c_str(), GetMD5Hex("geheim"), 1, focus));
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ(std::string(GetTranslatedString(29144)), ui_.messages[0]);
    EXPECT_TRUE(ui_.opened.empty());
    // Saying yes opens the customer page, but the account test still fails: the answer does not
    // renew the account.
    ui_.answer = 6;
    EXPECT_FALSE(TestCloudAccount(nullptr, name.c_str(), GetMD5Hex("geheim"), 1, focus));
    ASSERT_EQ(1u, ui_.opened.size());
    EXPECT_EQ("https://maker.test/mynimbora.php?clouduser=a_abgelaufen&nimpage=2", ui_.opened[0]);
    EXPECT_EQ(std::string::npos, ui_.opened[0].find(GetMD5Hex("geheim").GetString()));
}

}  // namespace

namespace {

// Builds the panel's rows from the global account values. A tab separates the columns, and a
// <link> mark begins the text of the rows that can be clicked.
TEST(CloudStatusPanel, RowsChartsAndUse)
{
    CCloudStatus& status = GetCloudStatus();
    status.ClearAccountValues();
    status.m_nPackage = 2;
    // The date is passed in instead of being read from the clock, so the result does not depend on
    // the day of the run.
    CDate today;
    today.SetOrClear(15, 3, 2026);
    status.m_BookedUntil.SetOrClear(20, 7, 2026);
    CStringArray rows;
    MakeCloudStatusRows("anna", today, rows);
    ASSERT_EQ(7, rows.GetSize());
    EXPECT_EQ("Name:\tanna", std::string(rows[0]));
    EXPECT_EQ("Gr\xf6sse:\tNimbora M", std::string(rows[1]));
    EXPECT_EQ(std::string(" \t<link>") + GetTranslatedString(29173).GetString() + "\t ", std::string(rows[2]));
    EXPECT_EQ(" ", std::string(rows[3]));
    EXPECT_EQ("Status:\tVerbunden", std::string(rows[4]));
    CString booked;
    // From 15 March to 20 July is four whole months and five days; the text gets 4, the remaining
    // days being dropped.
    FormatTranslatedString(booked, 29171, 4);
    EXPECT_EQ(std::string("Gebucht bis:\t") + status.m_BookedUntil.Format().GetString() + "  " + booked.GetString(),
              std::string(rows[5]));
    EXPECT_EQ(std::string(" \t<link>") + GetTranslatedString(29172).GetString() + "\t ", std::string(rows[6]));

    // Booked until today itself, the row shows a different text, without a count.
    status.m_BookedUntil = today;
    MakeCloudStatusRows("anna", today, rows);
    EXPECT_NE(std::string::npos, std::string(rows[5]).find(GetTranslatedString(29170).GetString()));
    status.ClearAccountValues();

    // The share is a percentage: 50 of 200 gives 25. A maximum of 0 gives 0 instead of a division
    // by zero, and 300 of 200 stops at 100. The terabyte values would not fit into 32 bits.
    const struct {
        ULONGLONG used, maximum;
        int share;
    } shares[] = {{0, 0, 0}, {10, 0, 0}, {50, 200, 25}, {3000000000000ULL, 6000000000000ULL, 50}, {300, 200, 100}};
    for (const auto& s : shares) EXPECT_EQ(s.share, CloudChartShare(s.used, s.maximum)) << s.used << "/" << s.maximum;
    CString use;
    // The byte counts are 1 and 10 times 1024 * 1024.
    FormatTranslatedString(use, 29177, FormatMegabytes(1048576).GetString(), FormatMegabytes(10485760).GetString());
    EXPECT_EQ(std::string(use), std::string(FormatCloudUse(1048576, 10485760)));
}

}  // namespace
