// Byte-range locks between processes on Windows: the test program starts
// itself again, running only FileLockChild.DISABLED_Probe, which takes its
// orders from the environment and answers with its exit code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fw/file.h"
#include "tests/common/child_test.h"
#include "tests/common/scratch_dir.h"

namespace {

// Tests locks across processes by giving a child its orders in this environment variable and
// reading the result from its exit code. StartProbe packs the orders and launches the child, and
// DISABLED_Probe unpacks them, tries the lock and exits. A plain probe ends at once and so drops
// its lock. A holding probe signals one named event when it has the lock and then waits on another
// until the parent lets it go.
const char kProbeVar[] = "FW_LOCK_PROBE";

// Child exit codes; none is 0, which a child that never probed returns.
const DWORD kLocked = 10;
const DWORD kLockViolation = 11;
const DWORD kOtherError = 12;
const DWORD kTimedOut = 13;

// The parent's process id in the name keeps two test runs on one machine from sharing events.
std::string EventName(const char* what, DWORD parentPid)
{
    return "fw_lock_probe_" + std::to_string(parentPid) + "_" + what;
}

// Starts the probe with "path|position|count|hold"; hold=1 keeps the lock
// until the parent sets the release event.
HANDLE StartProbe(const CString& path, ULONGLONG position, ULONGLONG count, bool hold)
{
    CString orders;
    // The fifth field is the parent's process id: the child needs it to rebuild the event names,
    // since its own id would give different ones.
    orders.Format("%s|%llu|%llu|%d|%lu", path.GetString(), position, count, hold ? 1 : 0,
                  static_cast<unsigned long>(GetCurrentProcessId()));
    return childtest::Start("FileLockChild.DISABLED_Probe", kProbeVar, orders.GetString());
}

DWORD WaitForExit(HANDLE process) { return childtest::WaitForExit(process, 60000, kOtherError); }

DWORD Probe(const CString& path, ULONGLONG position, ULONGLONG count)
{
    HANDLE process = StartProbe(path, position, count, false);
    return process ? WaitForExit(process) : kOtherError;
}

class FileLockProcessWinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(path, std::string(64, 'x'))); }

    ScratchDir dir;
    CString path = dir.Path("shared.vdt");
};

TEST_F(FileLockProcessWinTest, ChildCannotLockWhatTheParentHolds)
{
    CFile parent;
    // modeNoInherit keeps this handle out of the child, which must reach the file through an open
    // of its own.
    ASSERT_TRUE(parent.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeNoInherit));
    ASSERT_TRUE(parent.LockRange(8, 8));
    EXPECT_EQ(Probe(path, 8, 8), kLockViolation);
    EXPECT_EQ(Probe(path, 12, 100), kLockViolation);
    EXPECT_EQ(Probe(path, 0, 8), kLocked);
    EXPECT_EQ(Probe(path, 16, 8), kLocked);
    ASSERT_TRUE(parent.UnlockRange(8, 8));
    EXPECT_EQ(Probe(path, 8, 8), kLocked);
}

TEST_F(FileLockProcessWinTest, ParentCannotLockWhatTheChildHolds)
{
    const DWORD pid = GetCurrentProcessId();
    // Both events must exist before the child starts, because it only opens them by name and gives
    // up if either is absent. They are manual-reset and begin unsignalled.
    HANDLE held = CreateEventA(nullptr, TRUE, FALSE, EventName("held", pid).c_str());
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, EventName("release", pid).c_str());
    ASSERT_TRUE(held && release);
    HANDLE child = StartProbe(path, 0, 4, true);
    ASSERT_TRUE(child != nullptr);
    // Waiting on the process too means a child that dies early ends the wait at once, with
    // WAIT_OBJECT_0 + 1, instead of using up the full minute.
    HANDLE waitFor[2] = {held, child};
    ASSERT_EQ(WaitForMultipleObjects(2, waitFor, FALSE, 60000), WAIT_OBJECT_0) << "probe ended early";

    CFile parent;
    ASSERT_TRUE(parent.Open(path, CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeNoInherit));
    EXPECT_FALSE(parent.LockRange(2, 1));
    EXPECT_EQ(parent.GetLastCause(), CFileException::lockViolation);
    EXPECT_TRUE(parent.LockRange(4, 4));

    SetEvent(release);
    // The child holds 0..3 until it exits, so the lock below may be tried only after this wait.
    EXPECT_EQ(WaitForExit(child), kLocked);
    EXPECT_TRUE(parent.LockRange(0, 4));  // the child's exit dropped its lock
    CloseHandle(held);
    CloseHandle(release);
}

// Runs only in the child process.
TEST(FileLockChild, DISABLED_Probe)
{
    char orders[2 * MAX_PATH];
    DWORD n = GetEnvironmentVariableA(kProbeVar, orders, sizeof orders);
    // A length of 0 means the variable is not set, as when someone runs the disabled tests by
    // hand; a length of at least the buffer size means the orders did not fit.
    if (n == 0 || n >= sizeof orders) GTEST_SKIP() << "started without orders";
    CString text(orders);
    // Each Tokenize call moves start past one field, so these reads must keep the order in which
    // StartProbe wrote the fields. A Windows file name cannot contain the separator.
    int start = 0;
    const CString path = text.Tokenize("|", start);
    const ULONGLONG position = std::strtoull(text.Tokenize("|", start), nullptr, 10);
    const ULONGLONG count = std::strtoull(text.Tokenize("|", start), nullptr, 10);
    const bool hold = text.Tokenize("|", start) == "1";
    const DWORD parentPid = std::strtoul(text.Tokenize("|", start), nullptr, 10);

    CFile f;
    if (!f.Open(path, CFile::modeReadWrite | CFile::shareDenyNone)) ExitProcess(kOtherError);
    if (!f.LockRange(position, count)) {
        // ExitProcess does not return to the test framework, so the code the parent sees is the
        // probe's own and not a pass or fail result.
        ExitProcess(f.GetLastCause() == CFileException::lockViolation ? kLockViolation : kOtherError);
    }
    if (hold) {
        HANDLE held = OpenEventA(EVENT_MODIFY_STATE, FALSE, EventName("held", parentPid).c_str());
        HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, EventName("release", parentPid).c_str());
        if (!held || !release) ExitProcess(kOtherError);
        // Signalled only once the lock is held and both events are open, so the parent never tests
        // against a lock that is still to come.
        SetEvent(held);
        if (WaitForSingleObject(release, 60000) != WAIT_OBJECT_0) ExitProcess(kTimedOut);
    }
    ExitProcess(kLocked);
}

}  // namespace
