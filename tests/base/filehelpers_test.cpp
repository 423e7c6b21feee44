/*
 * Checks the file helpers against real files and the free-name search against a simulated folder.
 * The fixture gives each of its tests a folder named after that test; Touch fills it, the helper
 * under test reads or changes it, and the destructor empties and removes it. Wildcard matching and
 * PickFreeFileName run without the fixture, as neither needs a file on disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/filehelpers.h"
#include "fw/file.h"
#include "fw/osenv.h"

namespace {

// A folder below the working directory, removed with its files.
class FileHelpersTest : public ::testing::Test {
protected:
    // The folder name comes from the running test, so the fixture can only be built while gtest
    // has a current test.
    FileHelpersTest()
    {
        m_dir = fw::GetCurrentDir() + "\\base_files_" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fw::CreateDir(m_dir);
    }
    // Clears one level only: a subfolder is removed without being emptied first, so tests should
    // put nothing inside one. The files have to go before m_dir itself.
    ~FileHelpersTest() override
    {
        std::vector<DirEntry> entries;
        ListDirectory(m_dir + "\\*.*", entries);
        for (const DirEntry& e : entries) {
            if (e.directory) {
                fw::RemoveDir(m_dir + "\\" + e.name);
            } else {
                CFile::Remove(m_dir + "\\" + e.name);
            }
        }
        fw::RemoveDir(m_dir);
    }
    // Creates or truncates the file and returns its full path. The length comes from strlen, so
    // content ends at its first null byte.
    CString Touch(const char* name, const char* content = "x")
    {
        CString path = m_dir + "\\" + name;
        CFile f;
        EXPECT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        f.Write(content, static_cast<UINT>(strlen(content)));
        f.Close();
        return path;
    }
    CString m_dir;
};

TEST(WildcardTest, WindowsRules)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "README", true},
        {"*.jpg", "Bild.JPG", true},
        {"*.jpg", "Bild.jpeg", false},
        {"b?ld*", "Bild2.jpg", true},
        {"*a*b", "xaxxb", true},
        {"*a*b", "xaxxbc", false},
        {"*", "", true},
        {"?", "", false},
        {"\xC4*", "\xE4rger", true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.match, MatchWildcard(c.pattern, c.name)) << c.pattern << " " << c.name;
}

TEST_F(FileHelpersTest, ExistsAndDeleteQuietly)
{
    CString path = Touch("a.txt");
    EXPECT_TRUE(FileExists(path));
    EXPECT_TRUE(FileExists(m_dir));
    EXPECT_TRUE(DeleteFileQuiet(path));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(DeleteFileQuiet(path));
}

TEST_F(FileHelpersTest, ListsFilesNotFolders)
{
    Touch("a.txt", "12345");
    Touch("b.TXT");
    Touch("c.dat");
    fw::CreateDir(m_dir + "\\sub.txt");
    CStringArray names;
    names.Add("kept");
    // The result is 1 although two files match, so it is not a count. "kept" must survive, because
    // ListFiles appends to the array.
    EXPECT_EQ(1, ListFiles(m_dir + "\\*.txt", names));
    std::vector<std::string> got;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) got.push_back(std::string(names[i]));
    // Sorting starts behind "kept", which must stay first; the order in which a folder lists its
    // files is not relied on.
    std::sort(got.begin() + 1, got.end());
    EXPECT_EQ((std::vector<std::string>{"kept", "a.txt", "b.TXT"}), got);

    std::map<CString, CFileListInfo> files;
    // Unlike the array above, the map is replaced: "stale" has to vanish, leaving the three files
    // without the folder sub.txt.
    files["stale"] = CFileListInfo();
    EXPECT_EQ(1, ListFilesWithInfo(m_dir + "\\*.*", files));
    EXPECT_EQ(3u, files.size());
    // Checked before the lookups below, since operator[] would insert an empty entry for a missing
    // name.
    ASSERT_TRUE(files.count("a.txt"));
    EXPECT_EQ(5u, files["a.txt"].size);
    EXPECT_GE(files["a.txt"].modified.m_nYear, 2024);
    EXPECT_TRUE(files["a.txt"].modified.IsValid());

    names.RemoveAll();
    ListFiles(m_dir + "\\missing\\*.*", names);
    EXPECT_EQ(0, names.GetSize());
}

TEST_F(FileHelpersTest, UniqueNames)
{
    Touch("Bild.jpg");
    Touch("BILD2.JPG");
    // Numbering starts at 2 and ignores case: Bild.jpg is taken, BILD2.JPG blocks 2, so 3 is the
    // first free number.
    EXPECT_EQ("Bild3.jpg", std::string(MakeUniqueFileName(m_dir, "Bild.jpg")));
    EXPECT_EQ("Neu.jpg", std::string(MakeUniqueFileName(m_dir + "\\", "Neu.jpg")));
    // A name without an extension gets .tmp. A leading dot or a final one does not count as
    // starting an extension.
    EXPECT_EQ("Notiz.tmp", std::string(MakeUniqueFileName(m_dir, "Notiz")));
    EXPECT_EQ(".profile.tmp", std::string(MakeUniqueFileName(m_dir, ".profile")));
    EXPECT_EQ("x..tmp", std::string(MakeUniqueFileName(m_dir, "x.")));
    // A folder of that name is taken too.
    fw::CreateDir(m_dir + "\\Ordner.tmp");
    EXPECT_EQ("Ordner2.tmp", std::string(MakeUniqueFileName(m_dir, "Ordner")));

    EXPECT_EQ(std::string(m_dir + "\\Bild3.jpg"), std::string(MakeUniquePath(m_dir + "\\Bild.jpg")));
    // Without a folder part the path comes back unchanged, although m_dir holds a Bild.jpg.
    EXPECT_EQ("Bild.jpg", std::string(MakeUniquePath("Bild.jpg")));
    EXPECT_EQ(std::string(m_dir + "\\"), std::string(MakeUniquePath(m_dir + "\\")));
}

TEST(PickFreeFileNameTest, NoFreeNameIsAFailure)
{
    int asked = 0;
    CString last;
    CString picked = PickFreeFileName("x.t", [&](const CString& candidate) {
        ++asked;
        last = candidate;
        return true;
    });
    EXPECT_EQ("", std::string(picked));
    // The plain name is asked first, then the numbers 2 to 99998: 1 + 99997 = 99998 questions.
    EXPECT_EQ(99998, asked);
    EXPECT_EQ("x99998.t", std::string(last));
    // The callback returns true for a taken name. Here only the very last candidate is free, and
    // it must still be found.
    EXPECT_EQ("x99998.t", std::string(PickFreeFileName("x.t", [](const CString& c) { return c != "x99998.t"; })));
}

}  // namespace
