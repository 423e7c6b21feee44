/*
 * Checks how the program's folders are derived from the current directory, how paths are split,
 * and which names count as plain file names. The folder functions keep what they first read in
 * state shared by the whole process, so the fixture resets that state around each test and
 * restores the current directory. The split and name tests work on strings alone and need no
 * fixture.
 */
#include "base/folders.h"

#include <gtest/gtest.h>

#include <string>

#include "fw/osenv.h"

namespace {

#ifdef _WIN32
const char kRoot[] = "C:\\";
#else
const char kRoot[] = "/";
#endif

// Each test starts with no folder cached and leaves the process where it was.
class ProgramFolders : public ::testing::Test {
protected:
    // The current directory is saved first, as both test folders are created below it and TearDown
    // has to return to it.
    void SetUp() override
    {
        saved_ = fw::GetCurrentDir().GetString();
        ResetProgramFoldersForTest();
        fw::CreateDir((saved_ + "/prog").c_str());
        fw::CreateDir((saved_ + "/other").c_str());
    }

    // The process leaves the test folder before it is removed, because Windows does not remove a
    // directory that is in use as the current one. The final reset keeps a cached test folder from
    // reaching later tests.
    void TearDown() override
    {
        fw::SetCurrentDir(saved_.c_str());
        fw::RemoveDir((saved_ + "/prog").c_str());
        fw::RemoveDir((saved_ + "/other").c_str());
        ResetProgramFoldersForTest();
    }

    // Returns the directory as the system reports it, not the string put together here, so
    // expectations use the same spelling and separators as the code under test.
    std::string EnterDir(const std::string& name)
    {
        EXPECT_TRUE(fw::SetCurrentDir((saved_ + "/" + name).c_str()));
        return fw::GetCurrentDir().GetString();
    }

    std::string saved_;
};

TEST_F(ProgramFolders, PathsBelowTheStartFolder)
{
    std::string base = EnterDir("prog") + "\\";
    // The paths are computed while the table is built, after EnterDir. With an empty name the data
    // and backup folders end in a backslash, but the tmp folder does not.
    struct Case {
        CString path;
        std::string expected;
    } cases[] = {
        {GetBaseFolder(), base},
        {GetProgramFolder(), base},
        {GetBasePath("Kixbrg__.ttf"), base + "Kixbrg__.ttf"},
        {GetProgramPath("lang_tabulo3_de.ini"), base + "lang_tabulo3_de.ini"},
        {GetDataPath("kontakte3.vdt"), base + "daten\\kontakte3.vdt"},
        {GetDataPath(""), base + "daten\\"},
        {GetPicturePath("foto.jpg"), base + "bilder\\foto.jpg"},
        {GetTmpPath("out.pdf"), base + "tmp\\out.pdf"},
        {GetTmpPath(""), base + "tmp"},
        {GetBackupPath("autobackup.bk4"), base + "backup\\autobackup.bk4"},
        {GetBackupPath(""), base + "backup\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.path.GetString());
}

TEST_F(ProgramFolders, RootFolderGetsNoDoubledSeparator)
{
    // The root already ends in a separator, so the base folder must not gain a second one: "C:\"
    // gives "C:\daten\...", not "C:\\daten\...".
    ASSERT_TRUE(fw::SetCurrentDir(kRoot));
    EXPECT_EQ(std::string(kRoot) + "daten\\kontakte3.vdt", GetDataPath("kontakte3.vdt").GetString());
    EXPECT_EQ(std::string(kRoot) + "lang.ini", GetProgramPath("lang.ini").GetString());
}

TEST_F(ProgramFolders, FixedByTheFirstCall)
{
    std::string base = EnterDir("prog") + "\\";
    // This call alone fixes the base folder; the result is not needed.
    GetDataPath("kontakte3.vdt");
    EnterDir("other");
    EXPECT_EQ(base + "daten\\kontakte3.vdt", GetDataPath("kontakte3.vdt").GetString());
    // The program folder is filled later, still from the first folder.
    EXPECT_EQ(base, GetProgramFolder().GetString());
    EXPECT_EQ(base + "w.csv", GetProgramPath("w.csv").GetString());
}

TEST_F(ProgramFolders, ResetReadsTheCurrentDirectoryAgain)
{
    EnterDir("prog");
    // Both folders are filled from "prog" first. Otherwise the checks below would pass even if the
    // reset missed one of them.
    GetBaseFolder();
    GetProgramFolder();
    std::string other = EnterDir("other") + "\\";
    ResetProgramFoldersForTest();
    EXPECT_EQ(other, GetBaseFolder().GetString());
    EXPECT_EQ(other, GetProgramFolder().GetString());
}

// Directory and name add up to the path when a separator stands before the name. The directory
// keeps its separator, and the last slash of either kind wins.
TEST(PathSplit, SplitAtTheLastSeparator)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a\\", "b.txt"},
        {"C:b.txt", "C:", "b.txt"},
        {"a/b\\c", "a/b\\", "c"},
        {"a\\b/c", "a\\b/", "c"},
        // A colon counts only when there is no slash of either kind.
        {"C:\\x\\a:b", "C:\\x\\", "a:b"},
        {"/tmp/x\\daten\\k.vdt", "/tmp/x\\daten\\", "k.vdt"},
        {"\\\\server\\share\\f", "\\\\server\\share\\", "f"},
        // No separator, or one at the end: the whole path for both.
        {"C:\\a\\", "C:\\a\\", "C:\\a\\"},
        {"C:", "C:", "C:"},
        {"b.txt", "b.txt", "b.txt"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.directory, GetDirectoryFromPath(c.path).GetString()) << c.path;
        EXPECT_STREQ(c.name, GetFileNameFromPath(c.path).GetString()) << c.path;
    }
}

// An empty path stays empty, since a lone backslash would mean the root. A forward slash at the
// end is accepted, but the character added is a backslash.
TEST(PathSplit, AddTrailingBackslash)
{
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"C:/x/", "C:/x/"},
        {"C:\\x\\", "C:\\x\\"},
        {"C:\\x", "C:\\x\\"},
        {"/tmp/x", "/tmp/x\\"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.expected, AddTrailingBackslash(c.path).GetString()) << c.path;
}

// Device names count only as a whole: "console.txt" merely begins with CON, and COM0 and LPT10 lie
// outside the numbers 1 to 9.
TEST(PlainFileName, AcceptsNamesThatStayInTheirFolder)
{
    for (const char* name : {"kontakte3.vdt", "Foto M\xFCller.jpg", "a..b", ".hidden", "x.",
                             "console.txt", "COM0", "LPT10", "nul_", "a b"})
        EXPECT_TRUE(IsPlainFileName(name)) << name;
}

// Names made only of dots and blanks are refused. Device names are compared without case on the
// part before the first dot, with blanks at its end ignored, so "prn.tar.gz" and "AUX .txt" are
// both devices.
TEST(PlainFileName, RefusesPathsReservedCharactersAndDevices)
{
    for (const char* name : {"", ".", "..", "...", " ", ". .",
                             "a\\b", "a/b", "C:x", "..\\x", "../x", "x\\..",
                             "a<b", "a>b", "a\"b", "a|b", "a?b", "a*b", "a\tb", "\x1F", "x\x01",
                             "CON", "con", "nul.txt", "Lpt1", "COM9.log", "AUX .txt", "prn.tar.gz"})
        EXPECT_FALSE(IsPlainFileName(name)) << name;
    // The explicit length keeps the null byte inside the string; without it the text would end
    // after "a", which is an acceptable name.
    EXPECT_FALSE(IsPlainFileName(CString("a\0b", 3)));
}

}  // namespace
