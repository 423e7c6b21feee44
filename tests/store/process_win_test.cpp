// Several processes on one store file under Windows: the test program starts
// itself again, running only StoreChild.DISABLED_Run, which takes its orders
// from the environment and answers with its exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/common/child_test.h"
#include "tests/store/store_fixture.h"

namespace {

// The child is a fresh program and shares no memory with the test, so its orders travel in this
// environment variable. StartChild adds the test's process id as the last field, DISABLED_Run
// splits the fields again, and the code returned by RunWriter or RunHolder comes back as the exit
// code, where 0 means success.
const char kOrdersVar[] = "STORE_CHILD_ORDERS";
// Differs from 0 and from RunHolder's 20 to 23, so a failed comparison shows which side gave the
// code.
const DWORD kChildFailed = 40;


// Both sides must build the same name: the test passes its own id, the child the id from its
// orders. With id 1234, "held" gives "store_child_1234_held", so test programs running at once do
// not share events.
std::string EventName(const char* what, DWORD parentPid)
{
    return "store_child_" + std::to_string(parentPid) + "_" + what;
}

// orders: "write|path|writer|count" or "hold|path|bytes".
HANDLE StartChild(const CString& orders)
{
    CString full;
    // For a test with process id 1234, "hold|path|768" becomes "hold|path|768|1234".
    full.Format("%s|%lu", orders.GetString(), static_cast<unsigned long>(GetCurrentProcessId()));
    return childtest::Start("StoreChild.DISABLED_Run", kOrdersVar, full.GetString());
}

DWORD WaitForExit(HANDLE process) { return childtest::WaitForExit(process, 120000, kChildFailed); }

class StoreProcessWinTest : public StoreTest {};

TEST_F(StoreProcessWinTest, TwoWritersAtOnceLoseNothingAndShareNoBlock)
{
    const int kCount = 60;
    HANDLE children[2];
    for (int w = 0; w < 2; ++w) {
        CString orders;
        orders.Format("write|%s|%d|%d", path.GetString(), w + 1, kCount);
        children[w] = StartChild(orders);
        ASSERT_TRUE(children[w] != nullptr);
    }
    // Waiting starts only after both children are started; waiting inside the loop above would run
    // the writers one after the other.
    for (HANDLE h : children) EXPECT_EQ(WaitForExit(h), 0u);

    ExpectBothWritersIntact(kCount);
}

TEST_F(StoreProcessWinTest, TwoBatchedWritersAtOnceLoseNothingAndShareNoBlock)
{
    const int kCount = 60;
    HANDLE children[2];
    for (int w = 0; w < 2; ++w) {
        CString orders;
        orders.Format("batch|%s|%d|%d", path.GetString(), w + 1, kCount);
        children[w] = StartChild(orders);
        ASSERT_TRUE(children[w] != nullptr);
    }
    for (HANDLE h : children) EXPECT_EQ(WaitForExit(h), 0u);

    ExpectBothWritersIntact(kCount);
    // Two writers with 60 records each use up the ids 1 to 120, so the next one is 121; a higher
    // value would mean an id was lost.
    EXPECT_EQ(store().GetNextId(), 2u * kCount + 1);
}

TEST_F(StoreProcessWinTest, LockHeldByAnotherProcessFailsAfterTheTimeOutWithoutAMessage)
{
    TestContact a;
    Fill(a, 1);
    ASSERT_TRUE(a.Insert());
    const DWORD pid = GetCurrentProcessId();
    // Both events must exist before the child starts, since RunHolder only opens them and returns
    // 21 if one is missing. They are manual-reset and start unsignalled.
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, EventName("held", pid).c_str());
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, EventName("release", pid).c_str());
    ASSERT_TRUE(held && release);
    CString orders;
    orders.Format("hold|%s|%d", path.GetString(), 3 * 256);
    HANDLE child = StartChild(orders);
    ASSERT_TRUE(child != nullptr);
    // The process handle is signalled when the child ends, so a child that fails early ends this
    // wait at once with WAIT_OBJECT_0 + 1 instead of using up the 60 seconds.
    HANDLE waitFor[2] = {held, child};
    ASSERT_EQ(WaitForMultipleObjects(2, waitFor, FALSE, 60000), WAIT_OBJECT_0) << "child ended early";

    const DWORD start = m_clock.m_now;
    TestContact b;
    Fill(b, 2);
    EXPECT_FALSE(b.Insert());
    EXPECT_GT(m_clock.m_now - start, 4999u);
    TestContact back;
    EXPECT_FALSE(back.Read(a.m_dwId));
    EXPECT_EQ(FileErrorBoxes(), 0);

    SetEvent(release);
    // The child must be gone before the read and the insert below, which succeed only once its
    // lock and its running change are gone.
    EXPECT_EQ(WaitForExit(child), 0u);
    EXPECT_TRUE(back.Read(a.m_dwId));
    EXPECT_TRUE(b.Insert());
    CloseHandle(held);
    CloseHandle(release);
}

DWORD RunWriter(const CString& path, int writer, int count, int batch)
{
    GetVarBase().SetPath(path);
    return static_cast<DWORD>(WriteAndRewriteContacts(writer, count, batch));
}

// A writer in the middle of a change: the blocks' lock and its journal
// slot marked running.
DWORD RunHolder(const CString& path, ULONGLONG bytes, DWORD parentPid)
{
    // The file object has to live until the end of the function, so that the lock covers the whole
    // wait for the release event.
    CFile f;
    if (!f.Open(path, CFile::modeReadWrite | CFile::shareDenyNone) || !f.LockRange(0, bytes)) return 20;
    RunningChange change;
    if (!change.Begin(path)) return 23;
    HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName("held", parentPid).c_str());
    HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, EventName("release", parentPid).c_str());
    if (!held || !release) return 21;
    // Signalled only after the range is locked and the change has begun, so the test's insert and
    // read meet both.
    SetEvent(held);
    // The limit keeps the child from waiting forever when the test ends without setting the event.
    if (WaitForSingleObject(release, 60000) != WAIT_OBJECT_0) return 22;
    change.End();
    return 0;
}

// Runs only in the child process.
TEST(StoreChild, DISABLED_Run)
{
    char orders[2 * MAX_PATH];
    DWORD n = GetEnvironmentVariableA(kOrdersVar, orders, sizeof orders);
    // The call returns 0 for a missing variable and the needed size for a buffer that is too
    // small, so both cases skip here.
    if (n == 0 || n >= sizeof orders) GTEST_SKIP() << "started without orders";
    CString text(orders);
    int start = 0;
    // Each Tokenize call moves start on, so the fields must be taken in the order they were
    // written, each in its own statement.
    const CString kind = text.Tokenize("|", start);
    const CString path = text.Tokenize("|", start);
    if (kind == "write" || kind == "batch") {
        const int writer = std::atoi(text.Tokenize("|", start));
        const int count = std::atoi(text.Tokenize("|", start));
        // Ending the process here makes the writer's result the exit code, in place of the one the
        // test framework would return.
        ExitProcess(RunWriter(path, writer, count, kind == "batch" ? 7 : 1));
    }
    const ULONGLONG bytes = std::strtoull(text.Tokenize("|", start), nullptr, 10);
    const DWORD parentPid = std::strtoul(text.Tokenize("|", start), nullptr, 10);
    ExitProcess(RunHolder(path, bytes, parentPid));
}

}  // namespace
