// A second process holds "gruppen.txt" open without sharing it while this
// one loads and saves its groups: the load fails and keeps the table, the
// save is refused and the other process's file stays as it was. The test
// program starts itself again, running only GroupFileChild.DISABLED_Hold.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "contacts/gruppen.h"
#include "tests/common/child_test.h"
#include "tests/contacts/contacts_fixture.h"

namespace {

// Environment variable that carries the file's path and the parent's process id to the child.
const char kOrdersVar[] = "GROUP_CHILD_ORDERS";

// The parent's process id is part of the name, so two test runs at the same time do not signal
// each other's child. For parent 1234 the first event is "group_child_1234_ready".
std::string EventName(const char* what, DWORD parentPid)
{
    return "group_child_" + std::to_string(parentPid) + "_" + what;
}

// Both events must exist before this call: the child only opens them by name and fails if they are
// not there.
HANDLE StartHolder(const CString& path)
{
    CString orders;
    orders.Format("%s|%lu", path.GetString(), static_cast<unsigned long>(GetCurrentProcessId()));
    return childtest::Start("GroupFileChild.DISABLED_Hold", kOrdersVar, orders.GetString());
}

TEST(GroupFileChild, DISABLED_Hold)
{
    const char* orders = std::getenv(kOrdersVar);
    ASSERT_NE(orders, nullptr);
    const std::string text = orders;
    // The last bar is the separator, because only digits follow it; with parent 1234 the orders
    // end in "|1234".
    const size_t bar = text.rfind('|');
    const std::string path = text.substr(0, bar);
    const DWORD parent = static_cast<DWORD>(std::strtoul(text.c_str() + bar + 1, nullptr, 10));
    // Share mode 0 makes each further open of the file fail until this handle is closed.
    // OPEN_EXISTING makes a wrong path fail here instead of creating a new file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName("ready", parent).c_str());
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, EventName("release", parent).c_str());
    ASSERT_TRUE(ready && release);
    // Set only after the file is held, so the parent never tests against a file that is still
    // free.
    SetEvent(ready);
    // The limit of 60 seconds lets the child end, and free the file, even if the parent dies
    // before it sets the event.
    WaitForSingleObject(release, 60000);
    CloseHandle(file);
}

class GroupFileProcessTest : public ::testing::Test {
protected:
    GroupFileProcessTest()
    {
        groups.m_strFolder = dir.Dir() + "\\";
        file = dir.Path("gruppen.txt");
        dir.Path("gruppen.txt.new");
        dir.Path("gruppen.txt.old");
    }
    ScratchDir dir;
    CKundengruppen groups;
    CString file;
};

TEST_F(GroupFileProcessTest, GroupsHeldByAnotherProcessAreNeitherReadNorWrittenOver)
{
    std::string text;
    for (int i = 0; i < GROUP_COUNT; ++i)
        text += i == 0 ? "Familie;1\r\n" : (i == 1 ? "Verein;3\r\n" : ";-1\r\n");
    ASSERT_TRUE(WriteFileBytes(file, text));
    ASSERT_TRUE(groups.Load());
    // Exists in memory only; if it is still there after the failed load, the table was neither
    // cleared nor partly filled.
    groups.SetName(4, "Vor dem Sperren");

    const DWORD me = GetCurrentProcessId();
    // Manual-reset and unset at first: once set, an event stays set, so it does not matter whether
    // the other side is already waiting.
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, EventName("ready", me).c_str());
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, EventName("release", me).c_str());
    HANDLE child = StartHolder(file);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);

    // Held: the load fails and keeps what the table holds; nothing is saved.
    EXPECT_FALSE(groups.Load());
    EXPECT_EQ(groups.GetName(0), "Familie");
    EXPECT_EQ(groups.GetName(4), "Vor dem Sperren");
    EXPECT_FALSE(groups.Save());

    SetEvent(release);
    // Waits for the child's end and not just for the release, since the file is free only after
    // the child has closed its handle.
    EXPECT_EQ(WaitForSingleObject(child, 60000), WAIT_OBJECT_0);
    // Starts as a failure, so the check below cannot pass if the exit code is not delivered.
    DWORD code = 1;
    GetExitCodeProcess(child, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(child);
    CloseHandle(ready);
    CloseHandle(release);

    EXPECT_EQ(ReadFileBytes(file), text);
    EXPECT_FALSE(fw::FileExists(file + ".new"));

    // Free again: the file is read afresh and saving works.
    ASSERT_TRUE(groups.Load());
    // The file's line for slot 4 is ";-1", so a real load drops the name that was only in memory.
    EXPECT_EQ(groups.GetName(4), "");
    groups.SetName(4, "Nachher");
    EXPECT_TRUE(groups.Save());
    // A second table shows that the name came from the file and not from the memory of the first.
    CKundengruppen back;
    back.m_strFolder = groups.m_strFolder;
    ASSERT_TRUE(back.Load());
    EXPECT_EQ(back.GetName(4), "Nachher");
    EXPECT_EQ(back.GetName(1), "Verein");
}

// No load fails here, unlike in the test above, so the save is refused by the held file alone.
// That is also why the save after the release works without loading again.
TEST_F(GroupFileProcessTest, SavingWhileTheOtherProcessHoldsTheFileKeepsItsContents)
{
    std::string text;
    for (int i = 0; i < GROUP_COUNT; ++i)
        text += i == 0 ? "Familie;1\r\n" : ";-1\r\n";
    ASSERT_TRUE(WriteFileBytes(file, text));
    ASSERT_TRUE(groups.Load());
    groups.SetName(0, "Neu");

    const DWORD me = GetCurrentProcessId();
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, EventName("ready", me).c_str());
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, EventName("release", me).c_str());
    HANDLE child = StartHolder(file);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(WaitForSingleObject(ready, 60000), WAIT_OBJECT_0);
    EXPECT_FALSE(groups.Save());
    SetEvent(release);
    EXPECT_EQ(WaitForSingleObject(child, 60000), WAIT_OBJECT_0);
    CloseHandle(child);
    CloseHandle(ready);
    CloseHandle(release);

    EXPECT_EQ(ReadFileBytes(file), text);
    EXPECT_FALSE(fw::FileExists(file + ".new"));
    EXPECT_TRUE(groups.Save());
    EXPECT_NE(ReadFileBytes(file), text);
}

}  // namespace
