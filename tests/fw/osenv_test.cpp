/*
 * Runs the operating system helpers for paths, directories, file details and error texts against
 * real files in a scratch directory. Tests that touch the disk build their own tree, query it, and
 * check that a failed call leaves things as they were. Many paths are joined with backslashes on
 * purpose, so the same expectations also cover separator mapping where the system uses forward
 * slashes.
 */
#include "fw/osenv.h"

#include <gtest/gtest.h>

#include "fw/file.h"
#include "tests/common/scratch_dir.h"

namespace {

TEST(OsEnv, NativePathMapsBackslashesOnlyNatively)
{
#ifdef _WIN32
    EXPECT_STREQ(fw::NativePath("C:\\x\\daten\\a.vdt"), "C:\\x\\daten\\a.vdt");
#else
    EXPECT_STREQ(fw::NativePath("/tmp/x\\daten\\a.vdt"), "/tmp/x/daten/a.vdt");
    EXPECT_STREQ(fw::NativePath("rel\\a"), "rel/a");
#endif
    EXPECT_STREQ(fw::NativePath(""), "");
}

TEST(OsEnv, CurrentDirectoryRoundTrip)
{
    ScratchDir dir;
    // The current directory belongs to the whole process, so it is kept here and put back before
    // the test ends.
    const CString before = fw::GetCurrentDir();
    ASSERT_FALSE(before.IsEmpty());
    // Built from the scratch directory, so it still names the file after the current directory has
    // changed back.
    const CString file = dir.Path("here.txt");
    ASSERT_TRUE(fw::SetCurrentDir(dir.Dir()));
    EXPECT_TRUE(WriteFileBytes("here.txt", "x"));  // relative to the new directory
    EXPECT_TRUE(fw::SetCurrentDir(before));
    EXPECT_EQ(fw::GetCurrentDir(), before);
    EXPECT_TRUE(fw::FileExists(file));
    const char last = before[before.GetLength() - 1];
    // Only a root such as "C:\" or "/" may end in a separator, hence the exemption for up to three
    // characters.
    EXPECT_TRUE(before.GetLength() <= 3 || (last != '\\' && last != '/'));
    EXPECT_FALSE(fw::SetCurrentDir(dir.Dir() + "\\none"));
    EXPECT_EQ(fw::GetCurrentDir(), before);
}

TEST(OsEnv, DirectoriesAndExistence)
{
    ScratchDir dir;
    const CString sub = dir.Path("sub");
    const CString file = dir.Path("f.txt");
    const CString inSub = dir.Dir() + "\\sub\\g.txt";
    EXPECT_TRUE(fw::CreateDir(sub));
    EXPECT_FALSE(fw::CreateDir(sub));  // exists
    // Only the last level is created; the missing parent "no" makes the call fail.
    EXPECT_FALSE(fw::CreateDir(dir.Dir() + "\\no\\deeper"));
    // Read directly after the failing call, before another system call can replace the error.
    EXPECT_NE(fw::GetLastOsError(), 0u);
    ASSERT_TRUE(WriteFileBytes(file, "f"));
    ASSERT_TRUE(WriteFileBytes(inSub, "g"));

    const struct {
        CString path;
        BOOL path_, file_, dir_;
    } cases[] = {
        {sub, TRUE, FALSE, TRUE},
        {file, TRUE, TRUE, FALSE},
        {inSub, TRUE, TRUE, FALSE},
        {dir.Dir() + "\\none", FALSE, FALSE, FALSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fw::PathExists(c.path), c.path_) << c.path.GetString();
        EXPECT_EQ(fw::FileExists(c.path), c.file_) << c.path.GetString();
        EXPECT_EQ(fw::DirExists(c.path), c.dir_) << c.path.GetString();
    }

    // Removal is not recursive: the file inside has to go first, then the same call succeeds.
    EXPECT_FALSE(fw::RemoveDir(sub));  // not empty
    EXPECT_TRUE(CFile::Remove(inSub));
    EXPECT_TRUE(fw::RemoveDir(sub));
    EXPECT_FALSE(fw::DirExists(sub));
}

TEST(OsEnv, FileInfo)
{
    ScratchDir dir;
    const CString file = dir.Path("info.txt");
    ASSERT_TRUE(WriteFileBytes(file, "123"));
    fw::OsFileInfo info;
    ASSERT_TRUE(fw::GetFileInfo(file, &info));
    EXPECT_EQ(info.size, 3u);
    EXPECT_FALSE(info.directory);
    EXPECT_GT(info.modified, 1500000000);
    ASSERT_TRUE(fw::GetFileInfo(dir.Dir(), &info));
    EXPECT_TRUE(info.directory);
    EXPECT_FALSE(fw::GetFileInfo(dir.Dir() + "\\none", &info));
}

TEST(OsEnv, ErrorTexts)
{
    const CString notFound = fw::GetOsErrorText(fw::kOsErrNotFound);
    const CString denied = fw::GetOsErrorText(fw::kOsErrAccessDenied);
    EXPECT_FALSE(notFound.IsEmpty());
    EXPECT_NE(notFound, denied);
    EXPECT_NE(notFound.Right(1), "\n");
    EXPECT_NE(notFound.Right(1), "\r");
    // A code without a known message still yields some text, so callers can show the result
    // unchecked.
    EXPECT_FALSE(fw::GetOsErrorText(0x7ffffff0).IsEmpty());
}

}  // namespace
