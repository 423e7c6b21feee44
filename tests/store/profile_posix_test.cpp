// The emulation never replaces a file it could not read whole.
#include <gtest/gtest.h>

#include <string>

#include "fw/osenv.h"
#include "store/profile.h"
#include "tests/common/scratch_dir.h"

namespace {

TEST(ProfileEmulationTest, UnreadableFilesAreNotOverwritten)
{
    ScratchDir dir;
    // The explicit length keeps the bytes after the NUL, where a plain literal would end. In the
    // second text 0xC3 opens a two-byte sequence that the following CR cannot continue.
    const std::string contents[] = {
        std::string("[S]\r\nk=1\r\n\0x=2\r\n", 17),  // a NUL byte
        "\xEF\xBB\xBF[S]\r\nk=\xC3\r\n",             // broken UTF-8 after the mark
    };
    int i = 0;
    for (const std::string& bytes : contents) {
        CString name;
        name.Format("bad%d.ini", i++);
        const CString path = dir.Path(name);
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        EXPECT_FALSE(PrivateProfileWriteString("S", "n", "2", path)) << i;
        // A refused write must leave the old bytes as they were and no ".tmp~" file beside them.
        EXPECT_EQ(bytes, ReadFileBytes(path)) << i;
        EXPECT_FALSE(fw::FileExists(path + ".tmp~"));
    }
    // A folder in the file's place cannot be read as a file either; the write must fail and leave
    // it standing.
    const CString folder = dir.Dir() + "\\folder.ini";
    ASSERT_TRUE(fw::CreateDir(folder));
    EXPECT_FALSE(PrivateProfileWriteString("S", "n", "2", folder));
    EXPECT_TRUE(fw::DirExists(folder));
    fw::RemoveDir(folder);
}

TEST(ProfileEmulationTest, WriteLeavesNoTemporaryFile)
{
    ScratchDir dir;
    const CString path = dir.Path("data.ini");
    ASSERT_TRUE(PrivateProfileWriteString("S", "k", "1", path));
    // The second write replaces an existing file, so the check below covers both creating and
    // replacing.
    ASSERT_TRUE(PrivateProfileWriteString("S", "k", "2", path));
    EXPECT_EQ("[S]\r\nk=2\r\n", ReadFileBytes(path));
    EXPECT_FALSE(fw::FileExists(path + ".tmp~"));
}

}  // namespace
