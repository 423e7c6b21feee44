// Byte-range locks between two handles of one process.
#include <gtest/gtest.h>

#include "fw/file.h"
#include "tests/common/scratch_dir.h"

namespace {

// Locks ranges through one handle and probes them through a second handle on the same file, both
// opened in SetUp. Both share everything, so a refusal comes from a range lock and not from the
// open. The tests cover overlap, release by unlock and by close, repeated locks on one handle, and
// unlocks that must match a locked range exactly. A probe that succeeds is itself a lock, so the
// loops that probe ranges meant to be free undo it before going on.
class FileLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WriteFileBytes(path, std::string(100, 'x')));
        ASSERT_TRUE(holder.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        ASSERT_TRUE(other.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    }

    ScratchDir dir;
    CString path = dir.Path("locked.vdt");
    CFile holder;
    CFile other;
};

TEST_F(FileLockTest, OverlappingRangesFailDisjointOnesSucceed)
{
    ASSERT_TRUE(holder.LockRange(10, 10));  // bytes 10..19
    // The near misses sit at the edges: 5+6 covers 5..10 and shares only byte 10, 19+5 shares only
    // byte 19, while 0+10 ends at 9 and 20+5 begins at 20.
    const struct {
        ULONGLONG position, count;
        bool locks;
    } cases[] = {
        {10, 10, false}, {15, 1, false}, {5, 6, false}, {19, 5, false}, {0, 100, false}, {0, 10, true}, {20, 5, true}, {1000, 10, true},  // past the end of the file
    };
    for (const auto& c : cases) {
        BOOL locked = other.LockRange(c.position, c.count);
        EXPECT_EQ(locked != FALSE, c.locks) << c.position << "+" << c.count;
        if (locked) {
            EXPECT_TRUE(other.UnlockRange(c.position, c.count));
        } else {
            EXPECT_EQ(other.GetLastCause(), CFileException::lockViolation);
            EXPECT_EQ(other.GetLastOsError(), fw::kOsErrLockViolation);
        }
    }
}

TEST_F(FileLockTest, UnlockAndCloseReleaseTheRange)
{
    ASSERT_TRUE(holder.LockRange(40, 8));
    EXPECT_FALSE(other.LockRange(40, 8));
    EXPECT_TRUE(holder.UnlockRange(40, 8));
    EXPECT_TRUE(other.LockRange(40, 8));
    // The other handle now owns 40..47, so the former holder is refused at byte 44 inside it.
    EXPECT_FALSE(holder.LockRange(44, 1));  // now the other way round
    other.Close();
    EXPECT_TRUE(holder.LockRange(44, 1));
}

TEST_F(FileLockTest, SameHandleCannotLockARangeTwice)
{
    ASSERT_TRUE(holder.LockRange(2, 4));
    EXPECT_FALSE(holder.LockRange(3, 1));
    EXPECT_EQ(holder.GetLastCause(), CFileException::lockViolation);
    // A range that encloses the handle's own 2..5 is refused just like one that lies inside it.
    EXPECT_FALSE(holder.LockRange(0, 10));
    EXPECT_TRUE(holder.LockRange(6, 1));  // adjacent is fine
    EXPECT_TRUE(holder.UnlockRange(2, 4));
    EXPECT_TRUE(holder.LockRange(3, 1));
}

TEST_F(FileLockTest, UnlockMustNameALockedRange)
{
    ASSERT_TRUE(holder.LockRange(10, 10));
    // The two ranges touch, 10..19 and 20..24, yet stay separate locks: unlocking 10+15 names
    // exactly their union and still fails.
    ASSERT_TRUE(holder.LockRange(20, 5));
    const struct {
        const char* what;
        ULONGLONG position, count;
    } wrong[] = {
        {"never locked", 50, 1},
        {"part of a range", 10, 5},
        {"inside a range", 12, 2},
        {"two ranges at once", 10, 15},
    };
    for (const auto& c : wrong) {
        EXPECT_FALSE(holder.UnlockRange(c.position, c.count)) << c.what;
        EXPECT_EQ(holder.GetLastCause(), CFileException::lockViolation) << c.what;
    }
    EXPECT_FALSE(other.UnlockRange(10, 10));  // not the other handle's lock
    EXPECT_FALSE(other.LockRange(10, 1));     // and the failed unlocks released nothing
    EXPECT_FALSE(other.LockRange(24, 1));
    EXPECT_TRUE(holder.UnlockRange(10, 10));
    EXPECT_TRUE(other.LockRange(10, 1));
    EXPECT_FALSE(other.LockRange(24, 1));      // the adjacent range is still held
    EXPECT_FALSE(holder.UnlockRange(10, 10));  // already unlocked
}

// Several ranges released at once: each named one, and none that lies
// between them.
TEST_F(FileLockTest, UnlockRangesReleasesTheNamedRangesOnly)
{
    const ULONGLONG named[2][2] = {{0, 10}, {50, 10}};
    // The second pass also locks 20..29, between the two named ranges. Both passes lock the same
    // ranges, so the first must leave everything free.
    for (bool between : {false, true}) {
        SCOPED_TRACE(between);
        ASSERT_TRUE(holder.LockRange(0, 10));
        ASSERT_TRUE(holder.LockRange(50, 10));
        ASSERT_TRUE(!between || holder.LockRange(20, 10));
        EXPECT_TRUE(holder.UnlockRanges(named, 2));
        // The probes are the first and last byte of each named range, plus byte 25 in the gap,
        // which is refused only on the second pass.
        for (ULONGLONG at : {0, 9, 25, 50, 59}) {
            const bool held = between && at == 25;
            EXPECT_EQ(other.LockRange(at, 1) == FALSE, held) << at;
            EXPECT_TRUE(held || other.UnlockRange(at, 1));
        }
        EXPECT_TRUE(!between || holder.UnlockRange(20, 10));
        EXPECT_FALSE(holder.UnlockRanges(named, 2));  // held no more
        EXPECT_EQ(holder.GetLastCause(), CFileException::lockViolation);
    }
}

TEST_F(FileLockTest, LocksOfReadOnlyHandlesExcludeEachOther)
{
    // The fixture's read-write handles are closed first, so the read-only pair is all that the
    // test has open on the file.
    holder.Close();
    other.Close();
    CFile a, b;
    ASSERT_TRUE(a.Open(path, CFile::modeRead | CFile::shareDenyNone));
    ASSERT_TRUE(b.Open(path, CFile::modeRead | CFile::shareDenyNone));
    EXPECT_TRUE(a.LockRange(0, 4));
    EXPECT_FALSE(b.LockRange(0, 4));
    EXPECT_EQ(b.GetLastCause(), CFileException::lockViolation);
}

TEST_F(FileLockTest, ManyRecordLocksSideBySide)
{
    // The record store locks one range per record.
    for (ULONGLONG record = 0; record < 50; ++record) {
        // Odd records go to holder and even ones to other, so each range has neighbours locked by
        // the opposite handle.
        CFile& owner = record % 2 ? holder : other;
        ASSERT_TRUE(owner.LockRange(record * 64, 64)) << record;
    }
    for (ULONGLONG record = 0; record < 50; ++record) {
        CFile& stranger = record % 2 ? other : holder;
        // The probe lands inside the record, not on its edge: record 3 covers 192..255 and is
        // tried at byte 202.
        EXPECT_FALSE(stranger.LockRange(record * 64 + 10, 1)) << record;
    }
}

}  // namespace
