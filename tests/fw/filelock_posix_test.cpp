// Byte-range locks between processes, natively: the child is a fork that
// opens the file itself.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "fw/file.h"
#include "tests/common/scratch_dir.h"

namespace {

// Child exit codes.
const int kLocked = 0;
const int kLockViolation = 1;
const int kOtherError = 2;

// Returns -1 when the wait fails or the child is ended by a signal, so neither can pass for one of
// the exit codes 0 to 2.
int ExitCodeOf(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The child leaves through _exit, which skips exit handlers and does not flush stdio buffers
// copied from the parent a second time.
int RunInChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    return pid < 0 ? -1 : ExitCodeOf(pid);
}

// The lock lives only as long as f, so a kLocked answer leaves nothing behind that could disturb
// the next probe.
int TryLock(const char* path, ULONGLONG position, ULONGLONG count)
{
    CFile f;
    if (!f.Open(path, CFile::modeReadWrite | CFile::shareDenyNone)) return kOtherError;
    if (f.LockRange(position, count)) return kLocked;
    return f.GetLastCause() == CFileException::lockViolation ? kLockViolation : kOtherError;
}

class FileLockProcessTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(path, std::string(64, 'x'))); }

    ScratchDir dir;
    CString path = dir.Path("shared.vdt");
};

TEST_F(FileLockProcessTest, ChildCannotLockWhatTheParentHolds)
{
    CFile parent;
    ASSERT_TRUE(parent.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(parent.LockRange(8, 8));
    const CString p = path;
    EXPECT_EQ(RunInChild([&] { return TryLock(p, 8, 8); }), kLockViolation);
    // Bytes 12..111 run far past the 64-byte file; the overlap with the parent's 8..15 is just
    // 12..15, and that is enough to refuse.
    EXPECT_EQ(RunInChild([&] { return TryLock(p, 12, 100); }), kLockViolation);
    EXPECT_EQ(RunInChild([&] { return TryLock(p, 0, 8); }), kLocked);
    // Byte 16 is the first one after the held range, as byte 7 is the last one before it in the
    // line above.
    EXPECT_EQ(RunInChild([&] { return TryLock(p, 16, 8); }), kLocked);
    ASSERT_TRUE(parent.UnlockRange(8, 8));
    EXPECT_EQ(RunInChild([&] { return TryLock(p, 8, 8); }), kLocked);
}

TEST_F(FileLockProcessTest, ParentCannotLockWhatTheChildHolds)
{
    int held[2], release[2];
    ASSERT_EQ(pipe(held), 0);
    ASSERT_EQ(pipe(release), 0);
    const CString p = path;
    pid_t pid = fork();
    if (pid == 0) {
        CFile f;
        // A child that fails still sends a byte, 'E', because the parent sits in a blocking read
        // until something arrives.
        char state = f.Open(p, CFile::modeReadWrite | CFile::shareDenyNone) && f.LockRange(0, 4) ? 'L' : 'E';
        if (write(held[1], &state, 1) != 1) _exit(kOtherError);
        char go;
        if (read(release[0], &go, 1) != 1) _exit(kOtherError);
        _exit(kLocked);  // exiting drops the lock
    }
    ASSERT_GT(pid, 0);
    char state = 0;
    ASSERT_EQ(read(held[0], &state, 1), 1);
    EXPECT_EQ(state, 'L');

    CFile parent;
    ASSERT_TRUE(parent.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    EXPECT_FALSE(parent.LockRange(2, 1));
    EXPECT_EQ(parent.GetLastCause(), CFileException::lockViolation);
    // Bytes 4..7 touch the child's 0..3 without sharing a byte, so both processes hold a lock in
    // the file at once.
    EXPECT_TRUE(parent.LockRange(4, 4));

    ASSERT_EQ(write(release[1], "g", 1), 1);
    // The wait has to come before the next lock: the child keeps 0..3 until it has exited, not
    // merely until it reads the go byte.
    EXPECT_EQ(ExitCodeOf(pid), kLocked);
    EXPECT_TRUE(parent.LockRange(0, 4));
    for (int fd : {held[0], held[1], release[0], release[1]}) close(fd);
}

}  // namespace
