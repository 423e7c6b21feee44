// Failures injected into the OS file layer reach the caller and leave the
// file as the OS left it.
#include "fw/osfile.h"

#include <gtest/gtest.h>

#include <string>

#include "fw/file.h"
#include "fw/stdiofile.h"
#include "tests/common/scratch_dir.h"

namespace {

// Writes only the first half of each request and claims success.
struct ShortWrite : fw::OsFileSystem {
    DWORD Write(fw::OsHandle h, const void* buffer, DWORD count, DWORD* done) override
    {
        return fw::OsFileSystem::Write(h, buffer, count / 2, done);
    }
    // Positioned writes go through their own virtual call, so they need the same halving here.
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* buffer, DWORD count, DWORD* done) override
    {
        return fw::OsFileSystem::WriteAt(h, at, buffer, count / 2, done);
    }
};

// Lets the first `allowed` bytes through, then reports a full disk.
struct FullDisk : fw::OsFileSystem {
    explicit FullDisk(DWORD allowed) : room(allowed) {}
    DWORD Write(fw::OsHandle h, const void* buffer, DWORD count, DWORD* done) override
    {
        DWORD n = count < room ? count : room;
        DWORD err = fw::OsFileSystem::Write(h, buffer, n, done);
        // Reduced by what was really written, which is at most n and so at most room; the unsigned
        // value cannot wrap.
        room -= *done;
        // A real error wins; otherwise a request that was cut short reports the full disk,
        // although its first bytes are in the file.
        return err ? err : *done < count ? fw::kOsErrDiskFull
                                         : 0;
    }
    DWORD room;
};

// Another process holds every lock.
struct LockedElsewhere : fw::OsFileSystem {
    DWORD Lock(fw::OsHandle, ULONGLONG, ULONGLONG) override { return fw::kOsErrLockViolation; }
};

// Fails on demand: a nonzero openError or readError is returned in place of the real call, and
// zero lets it through. Rename has no switch and fails every time.
struct FailingCalls : fw::OsFileSystem {
    DWORD Open(const char* path, const fw::OsOpenMode& mode, fw::OsHandle* h) override
    {
        // Counted before the error check, so refused opens count too.
        ++opens;
        if (openError) return openError;
        return fw::OsFileSystem::Open(path, mode, h);
    }
    DWORD Read(fw::OsHandle h, void* buffer, DWORD count, DWORD* done) override
    {
        if (readError) {
            *done = 0;
            return readError;
        }
        return fw::OsFileSystem::Read(h, buffer, count, done);
    }
    DWORD Rename(const char*, const char*) override { return fw::kOsErrAccessDenied; }
    int opens = 0;
    DWORD openError = 0;
    DWORD readError = 0;
};

class OsFileFaultTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(path, "original")); }

    ScratchDir dir;
    // Initialised from dir, so dir has to stay declared above it.
    CString path = dir.Path("store.vdt");
};

TEST_F(OsFileFaultTest, ShortWriteIsAFailure)
{
    ShortWrite fs;
    // The order of these locals matters: they are destroyed in reverse, so the file goes first,
    // then the override ends, and the file system object both refer to goes last.
    fw::ScopedOsFileSystem use(&fs);
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
    // Four of the eight bytes arrive and the layer reports no error; CFile has to compare the
    // counts itself and turn the shortfall into a disk-full failure.
    EXPECT_FALSE(f.Write("12345678", 8));
    EXPECT_EQ(f.GetLastCause(), CFileException::diskFull);
    EXPECT_EQ(f.GetLastOsError(), fw::kOsErrDiskFull);
    EXPECT_EQ(f.GetPosition(), 4u);  // what did reach the file
    f.Close();
    EXPECT_EQ(ReadFileBytes(path), "1234inal");
}

TEST_F(OsFileFaultTest, ShortPositionedWriteIsAFailure)
{
    ShortWrite fs;
    fw::ScopedOsFileSystem use(&fs);
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
    // Half of six bytes lands at offset 2: "or", then "123", then the untouched "nal".
    EXPECT_FALSE(f.WriteAt(2, "123456", 6));
    EXPECT_EQ(f.GetLastCause(), CFileException::diskFull);
    f.Close();
    EXPECT_EQ(ReadFileBytes(path), "or123nal");
}

TEST_F(OsFileFaultTest, FullDiskIsAFailureAndLaterWritesFailToo)
{
    // Three bytes of room: "ab" leaves one, "cd" gets only its "c" through, and "e" finds none.
    FullDisk fs(3);
    fw::ScopedOsFileSystem use(&fs);
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
    f.SeekToEnd();
    EXPECT_TRUE(f.Write("ab", 2));
    EXPECT_FALSE(f.Write("cd", 2));
    EXPECT_EQ(f.GetLastCause(), CFileException::diskFull);
    EXPECT_FALSE(f.Write("e", 1));
    // Close succeeds even after failed writes; the buffered file in the next test differs, since
    // its close still has text to write.
    EXPECT_TRUE(f.Close());
    EXPECT_EQ(ReadFileBytes(path), "originalabc");
}

TEST_F(OsFileFaultTest, BufferedTextReportsTheFailureAtCloseOrFlush)
{
    // No room at all, yet opening and truncating still work because only Write is limited.
    FullDisk fs(0);
    fw::ScopedOsFileSystem use(&fs);
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(f.WriteString("short line\n"));  // still in the buffer
        // The file ends up closed even though the call fails, so the caller cannot retry and must
        // take the result as the last word on the data.
        EXPECT_FALSE(f.Close());
        EXPECT_EQ(f.GetLastCause(), CFileException::diskFull);
        EXPECT_FALSE(f.IsOpen());
    }
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        EXPECT_TRUE(f.WriteString("x"));
        EXPECT_FALSE(f.Flush());
        EXPECT_EQ(f.GetLastOsError(), fw::kOsErrDiskFull);
    }
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        const std::string big(200000, 'b');  // larger than the buffer: fails at once
        EXPECT_FALSE(f.WriteString(big.c_str()));
        EXPECT_EQ(f.GetLastCause(), CFileException::diskFull);
    }
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        std::string line(1000, 'l');
        line += '\n';
        bool failed = false;
        // Up to 100 lines of 1001 bytes, 100100 in all, which has to exceed the buffer for a
        // failure to show up before Close.
        for (int i = 0; i < 100 && !failed; ++i) failed = !f.WriteString(line.c_str());
        EXPECT_TRUE(failed);  // the write that fills the buffer reports it
    }
}

TEST_F(OsFileFaultTest, LockHeldElsewhere)
{
    LockedElsewhere fs;
    fw::ScopedOsFileSystem use(&fs);
    CFile f;
    // Opening succeeds because only Lock is overridden; the violation appears at LockRange.
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    EXPECT_FALSE(f.LockRange(0, 1));
    EXPECT_EQ(f.GetLastCause(), CFileException::lockViolation);
}

TEST_F(OsFileFaultTest, OpenReadAndRenameErrors)
{
    FailingCalls fs;
    fw::ScopedOsFileSystem use(&fs);

    fs.openError = fw::kOsErrSharingViolation;
    CFile f;
    CFileException e;
    EXPECT_FALSE(f.Open(path, CFile::modeRead, &e));
    EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
    EXPECT_EQ(e.m_lOsError, static_cast<LONG>(fw::kOsErrSharingViolation));

    fs.openError = 0;
    fs.readError = fw::kOsErrIo;
    CStdioFile text;
    ASSERT_TRUE(text.Open(path, CFile::modeRead));
    CString line;
    // ReadString also returns false at the end of a file, so the stored cause is what tells a read
    // error from a normal end.
    EXPECT_FALSE(text.ReadString(line));
    EXPECT_EQ(text.GetLastCause(), CFileException::hardIO);  // not the end of the file
    fs.readError = 0;
    // The failed read consumed nothing and is not sticky: the retry returns the whole line and
    // clears the stored error.
    EXPECT_TRUE(text.ReadString(line));
    EXPECT_STREQ(line, "original");
    EXPECT_EQ(text.GetLastOsError(), 0u);

    EXPECT_FALSE(CFile::Rename(path, dir.Path("new.vdt"), &e));
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_TRUE(fw::FileExists(path));
}

TEST_F(OsFileFaultTest, FilesKeepTheFileSystemTheyWereOpenedWith)
{
    CFile before;
    // The same file is open through several objects at once in this test, so each open has to
    // share it fully.
    ASSERT_TRUE(before.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    FailingCalls counting;
    {
        fw::ScopedOsFileSystem use(&counting);
        EXPECT_EQ(&fw::CurrentOsFileSystem(), &counting);
        CFile during;
        ASSERT_TRUE(during.Open(path, CFile::modeRead | CFile::shareDenyNone));
        EXPECT_EQ(counting.opens, 1);
        // Set after the open, so it reaches only files bound to this file system: the read through
        // "during" fails while "before" still reads its byte.
        counting.readError = fw::kOsErrIo;
        char c;
        EXPECT_EQ(during.Read(&c, 1), 0u);
        EXPECT_EQ(before.Read(&c, 1), 1u);  // still on the real file system
    }
    EXPECT_EQ(&fw::CurrentOsFileSystem(), &fw::RealOsFileSystem());
    CFile after;
    ASSERT_TRUE(after.Open(path, CFile::modeRead | CFile::shareDenyNone));
    // Still 1: once the scope has ended, new opens bypass the counting object.
    EXPECT_EQ(counting.opens, 1);
}

}  // namespace
