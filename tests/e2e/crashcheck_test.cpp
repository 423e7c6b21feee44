// No crash passes unseen: every program the driver runs is checked when its
// run ends, and a crash fails the test that ran it. The check itself is
// tried on Wine's report texts and on real processes that end the way a
// crashed program does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/e2e/driver.h"

namespace {

// Installed for the whole test program before any test runs.
[[maybe_unused]] const bool g_crashCheckInstalled = [] {
    e2e::SetCrashReporter([](const std::string& report) { ADD_FAILURE() << report; });
    return true;
}();

TEST(CrashCheck, FindsWinesReportsAndExceptionExitCodes)
{
    struct Case {
        const char* output;
        bool exited;
        DWORD code;
        const char* found;  // the start of the report, "" for none
    };
    const std::vector<Case> cases = {
        {"wine: Unhandled page fault on read access to 0000000000000010 at address 000000014001C2A3 "
         "(thread 0130), starting debugger...\n",
         false, 0, "Unhandled page fault on read access to 0000000000000010"},
        {"Unhandled exception: page fault on read access to 0x00000010 in 64-bit code\n", true, 0,
         "Unhandled exception: page fault"},
        {"wine: Unhandled stack overflow at address 0000000140001000\n", true, 0, "Unhandled stack overflow"},
        {"", true, 0xC0000005, "ended with exception code 0xC0000005"},
        {"", true, 0xC0000409, "ended with exception code 0xC0000409"},
        {"fixme:ole:CoInitializeSecurity stub\n", true, 0, ""},
        {"", true, 255, ""},
        {"", false, 0xC0000005, ""},  // still running: no exit code yet
    };
    for (const Case& c : cases) {
        const std::string sign = e2e::FindCrashSign(c.output, c.exited, c.code);
        if (!*c.found)
            EXPECT_EQ(sign, "") << c.output << c.code;
        else
            EXPECT_EQ(sign.rfind(c.found, 0), 0u) << sign;
    }
}

// A process that ends with an access violation's code, and one that prints
// Wine's crash report, reach the reporter once each.
TEST(CrashCheck, ARunThatEndsLikeACrashIsReported)
{
    std::vector<std::string> reports;
    e2e::SetCrashReporter([&](const std::string& report) { reports.push_back(report); });
    const std::string cmd = "C:\\windows\\system32\\cmd.exe";
    {
        e2e::Program program;
        ASSERT_TRUE(program.StartExe("crashcheck-code", cmd, "/c exit -1073741819"));
        DWORD code = 0;
        ASSERT_TRUE(program.WaitForExit(30000, &code));
        EXPECT_EQ(code, 0xC0000005u);
    }
    {
        e2e::Program program;
        ASSERT_TRUE(program.StartExe("crashcheck-text", cmd, "/c echo wine: Unhandled page fault on read access 1>&2"));
        ASSERT_TRUE(program.WaitForExit(30000, nullptr));
    }
    {
        e2e::Program program;
        ASSERT_TRUE(program.StartExe("crashcheck-clean", cmd, "/c echo fertig"));
        ASSERT_TRUE(program.WaitForExit(30000, nullptr));
    }
    e2e::SetCrashReporter([](const std::string& report) { ADD_FAILURE() << report; });
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0].find("0xC0000005"), std::string::npos) << reports[0];
    EXPECT_NE(reports[1].find("Unhandled page fault"), std::string::npos) << reports[1];
}

}  // namespace
