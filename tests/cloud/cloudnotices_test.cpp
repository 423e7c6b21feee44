// The account notices and the storage warning after start-up.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/language.h"
#include "base/md5.h"
#include "base/syshelpers.h"
#include "cloud/cloudcontroller.h"
#include "cloud/cloudnotices.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "store/sqltable.h"
#include "store/unistammdaten.h"
#include "tests/cloud/cloud_server.h"
#include "tests/cloud/fake_cloudservices.h"

namespace {

// Runs the account notices and the storage warning against an account on the test server, with
// message boxes, opened pages and per-computer settings held in memory. The fixture creates one
// account per test and logs in through the global GetSqlBase(). A test then writes the account
// values it needs straight into the global GetCloudStatus(), calls the function under test, and
// reads back the recorded boxes and the settings. Since login and status are global, TearDown
// clears them for the next test.
class MemorySettings : public CUniStammdaten {
public:
    CString GetPerComputer(const CString& key, const CString& defaultValue) override
    {
        // Looks the key up with find, so that reading a missing setting does not create an empty
        // entry for it.
        auto it = values.find(key.GetString());
        return it == values.end() ? defaultValue : CString(it->second.c_str());
    }
    BOOL SetPerComputer(const CString& key, const CString& value) override
    {
        values[key.GetString()] = value.GetString();
        return TRUE;
    }
    std::map<std::string, std::string> values;
};

class AnsweringUi : public CCloudControllerUi {
public:
    int ShowMessage(CWnd*, const CString& text, UINT style) override
    {
        messages.push_back(text.GetString());
        styles.push_back(style);
        return answer;
    }
    BOOL OpenWebPage(const CString& address) override
    {
        opened.push_back(address.GetString());
        return TRUE;
    }
    // 7 is IDNO, so a notice is declined unless a test sets 6 (IDYES), the answer that opens the
    // customer page.
    int answer = 7;
    std::vector<std::string> messages;
    std::vector<UINT> styles;
    std::vector<std::string> opened;
};

// The arguments run day, month, year: Day(9, 4, 2026) is 9 April, 30 days after 10 March.
CDate Day(int d, int m, int y)
{
    CDate date;
    date.SetOrClear(d, m, y);
    return date;
}

class NoticeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        // A failed load is only recorded here; SetUp reports the reason for each test through
        // s_why.
        s_ready = s_server.Load(why);
        s_why = why;
        // The server's certificate comes from its own CA, so this has to be set before the first
        // login.
        if (s_ready) SetHttpTrustedCaFile(s_server.Value("ca").c_str());
    }
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(s_ready) << s_why;
        ResetSqlSenderState();
        GetLoginUrl() = s_server.LoginUrl();
        services_.ui = &ui_;
        // The "n_" prefix keeps these accounts out of the "u_" and "ux_" resets of the server
        // tests, which may run at the same time.
        const std::string name = std::string("n_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        s_server.Must("create", {{"name", name}, {"password", "geheim"}}, "id");
        ASSERT_TRUE(GetSqlBase().Login(name.c_str(), GetMD5Hex("geheim")));
    }
    void TearDown() override
    {
        GetSqlBase().Reset();
        GetCloudStatus().ClearAccountValues();
        GetCloudStatus().Clear();
        ResetSqlSenderState();
    }
    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    AnsweringUi ui_;
    FakeCloudServices services_;
    MemorySettings settings_;
};

CloudTestServer NoticeTest::s_server;
bool NoticeTest::s_ready = false;
std::string NoticeTest::s_why;

TEST_F(NoticeTest, RemindersByTimeLeftAndLastReminder)
{
    const CDate today = Day(10, 3, 2026);
    const struct {
        CDate end;
        const char* last;  // stored reminder, "" for none
        int result;
        int text;  // 0: no notice
        // Win32 box flags: 0x44 is yes/no with the information icon, 0x34 yes/no with the
        // exclamation icon.
        UINT style;
        int number;  // months or days in the text
    } cases[] = {
        {Day(20, 6, 2026), "18.02.2026", 0, 29183, 0x44, 3},   // 3 months 10 days, reminded 20 days ago
        {Day(20, 6, 2026), "01.03.2026", 0, 0, 0, 0},          // reminded 9 days ago
        {Day(20, 8, 2026), "", 0, 0, 0, 0},                    // more than 3 months
        {Day(9, 4, 2026), "03.03.2026", 0, 29184, 0x44, 30},   // 30 days, 7 days after the last
        {Day(9, 4, 2026), "05.03.2026", 0, 0, 0, 0},           // within 7 days
        {Day(25, 3, 2026), "07.03.2026", 0, 29184, 0x34, 15},  // every 3 days, exclamation
        {Day(25, 3, 2026), "08.03.2026", 0, 0, 0, 0},
        {Day(15, 3, 2026), "09.03.2026", 0, 29184, 0x34, 5},  // daily
        {Day(10, 3, 2026), "10.03.2026", 0, 0, 0, 0},
        {Day(10, 3, 2026), "", 0, 29184, 0x34, 0},            // ends today: 0 days
        {Day(15, 3, 2026), "20.03.2026", 0, 29184, 0x34, 5},  // reminder after today (clock set back)
        {Day(9, 3, 2026), "10.03.2026", 1, 29144, 0x44, 0},   // ended yesterday
        {CDate(), "", 1, 29144, 0x44, 0},                     // no end date
    };
    for (const auto& c : cases) {
        const std::string label = c.end.FormatDMY().GetString() + std::string(" last ") + c.last;
        // A shown reminder stores today's date, so without this the next case would start from the
        // reminder of the one before.
        settings_.values.clear();
        if (*c.last) settings_.values["AbgelaufenHinweis"] = c.last;
        ui_.messages.clear();
        ui_.styles.clear();
        // Overwrites the end date that the login in SetUp stored.
        GetCloudStatus().m_BookedUntil = c.end;
        EXPECT_EQ(c.result, ShowCloudAccountNotices(today, settings_)) << label;
        if (!c.text) {
            EXPECT_TRUE(ui_.messages.empty()) << label;
            // For a case without a stored reminder the lookup creates an empty entry, which equals
            // the "" in c.last.
            EXPECT_EQ(std::string(c.last), settings_.values["AbgelaufenHinweis"]) << label;
            continue;
        }
        ASSERT_EQ(1u, ui_.messages.size()) << label;
        CString expect;
        // The two texts take their arguments in opposite order: 29183 the date first, 29184 the
        // number first.
        if (c.text == 29183)
            FormatTranslatedString(expect, 29183, c.end.Format().GetString(), c.number);
        else if (c.text == 29184)
            FormatTranslatedString(expect, 29184, c.number, c.end.Format().GetString());
        else
            expect = GetTranslatedString(c.text);
        EXPECT_EQ(std::string(expect), ui_.messages[0]) << label;
        EXPECT_EQ(c.style, ui_.styles[0]) << label;
        // The stored date is what keeps a reminder from coming twice on one day, as in the case
        // ending 10.03. with a last reminder on 10.03.
        if (c.result == 0) {
            EXPECT_EQ("10.03.2026", settings_.values["AbgelaufenHinweis"]) << label;
        }
    }
    EXPECT_TRUE(ui_.opened.empty());
}

TEST_F(NoticeTest, LockedAndYesOpensTheCustomerPage)
{
    GetCloudStatus().m_bLocked = TRUE;
    EXPECT_EQ(1, ShowCloudAccountNotices(Day(10, 3, 2026), settings_));
    ASSERT_EQ(1u, ui_.messages.size());
    EXPECT_EQ(std::string(GetTranslatedString(29145)), ui_.messages[0]);
    // With the lock gone, the second call gets to the reminder for an end date 10 days ahead.
    GetCloudStatus().m_bLocked = FALSE;
    GetCloudStatus().m_BookedUntil = Day(20, 3, 2026);
    ui_.answer = 6;
    EXPECT_EQ(0, ShowCloudAccountNotices(Day(10, 3, 2026), settings_));
    ASSERT_EQ(1u, ui_.opened.size());
    EXPECT_NE(std::string::npos, ui_.opened[0].find("nimpage=2"));
    EXPECT_EQ(std::string::npos, ui_.opened[0].find("cloudpwh"));
}

TEST_F(NoticeTest, StorageWarningOncePerTenPercent)
{
    CCloudStatus& status = GetCloudStatus();
    // With a maximum of 100 the used size is also the percentage.
    status.m_nMaxDbSize = 100;
    const struct {
        ULONGLONG used;
        bool warned;
        // The stored value is the next ten percent step, at which the following warning is due: 50
        // stores 60, so 55 stays silent and 60 warns again. The steps build on each other, because
        // settings_ is not cleared between them.
        const char* threshold;
    } steps[] = {{49, false, ""}, {50, true, "60"}, {55, false, "60"}, {60, true, "70"}, {100, true, "110"}, {100, false, "110"}};
    for (const auto& s : steps) {
        ui_.messages.clear();
        status.m_nTotalDbSize = s.used;
        EXPECT_EQ(s.warned, ShowCloudQuotaWarning(settings_) != FALSE) << s.used;
        EXPECT_EQ(std::string(s.threshold), settings_.values["DriveUpgradeMessage"]) << s.used;
        if (s.warned) {
            CString expect = GetTranslatedString(29190);
            expect.Replace("[PROZ]", FormatPercent(static_cast<int>(s.used)));
            ASSERT_EQ(1u, ui_.messages.size());
            EXPECT_EQ(std::string(expect), ui_.messages[0]);
        }
    }
}

}  // namespace
