// The online file folder: paths, the outside-file index, and fetch, upload,
// delete and the changed list against the test server.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/language.h"
#include "base/md5.h"
#include "base/syshelpers.h"
#include "cloud/cloudfiles.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "store/sqltable.h"
#include "tests/cloud/cloud_server.h"
#include "tests/store/fake_storeservices.h"

namespace {

// Takes the place of the client's message boxes: it records the text and answers 1 at once, so no
// test waits for a user. Both paths lie in the data folder, whose files TearDown deletes.
class BoxHooks : public CSqlClientHooks {
public:
    int MessageBox(const CString& text, const CString&, UINT, int) override
    {
        boxes.push_back(text.GetString());
        return 1;
    }
    CString GetLastReplyPath() override { return GetDataPath("lastreply.txt"); }
    CString GetConnectionFilePath() override { return GetDataPath("cloudconnection.txt"); }
    std::vector<std::string> boxes;
};

// A failed ASSERT leaves this helper only; the calling test goes on and fails at its later checks.
void WriteBytes(const CString& path, const std::string& bytes)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite)) << path.GetString();
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
}

std::string ReadBytes(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return "<none>";
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// Lists the exact path instead of a pattern, so the map holds one entry at most. A missing file
// gives a default stamp.
CTimeStamp Modified(const CString& path)
{
    std::map<CString, CFileListInfo> one;
    ListFilesWithInfo(path, one);
    return one.empty() ? CTimeStamp() : one.begin()->second.modified;
}

CTimeStamp Stamp(const char* text)
{
    CTimeStamp stamp;
    stamp.Parse(text);
    return stamp;
}

// A program folder of its own with the pictures folder "bilder" and the
// groups file in the index.
class FolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fw::GetCurrentDir();
        dir_ = home_ + "\\t_cloud_files";
        fw::CreateDir(dir_);
        fw::SetCurrentDir(dir_);
        ResetProgramFoldersForTest();
        // GetBasePath follows the current directory, so the folders can be created only after the
        // switch and the reset above.
        for (const char* sub : {"bilder", "daten", "aussen"}) fw::CreateDir(GetBasePath(sub));
        GetFilesFolderName() = "bilder";
        // The index is global. Emptied and filled with one file, it has "gruppen.txt" at place 0,
        // and the next new name gets place 1.
        GetCloudFileIndex().RemoveAll();
        GetCloudFileIndex().Add(GetDataPath("gruppen.txt"));
        GetSqlBase().SetHooks(&hooks_);
    }
    void TearDown() override
    {
        // The client holds a pointer to a member of this fixture, so it must be taken back before
        // the fixture is destroyed.
        GetSqlBase().SetHooks(nullptr);
        GetCloudFileIndex().RemoveAll();
        GetFilesFolderName() = "files";
        // Removing a folder needs it empty, so its files are deleted first. The loop does not go
        // into subfolders: a test that creates some has to remove them itself.
        for (const char* sub : {"bilder", "daten", "aussen"}) {
            std::vector<DirEntry> entries;
            const CString folder = GetBasePath(sub);
            ListDirectory(folder + "\\*.*", entries);
            for (const DirEntry& e : entries) DeleteFileQuiet(folder + "\\" + e.name);
            fw::RemoveDir(folder);
        }
        fw::SetCurrentDir(home_);
        ResetProgramFoldersForTest();
        fw::RemoveDir(dir_);
    }
    CString home_;
    CString dir_;
    BoxHooks hooks_;
};

TEST(CloudFileName, PlainNamesOnly)
{
    // Windows drops a trailing dot or space, so such a name would reach another file, and it takes
    // a device name for the device even with an extension, as in "nul.jpg". "console.jpg" must
    // pass: the whole part before the dot counts, not its beginning.
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"anna.jpg", true},
        {"Müller 2.png", true},
        {"gruppen.txt", true},
        {"", false},
        {"..", false},
        {".", false},
        {"a\\b.jpg", false},
        {"../b.jpg", false},
        {"c:b.jpg", false},
        {"a*.jpg", false},
        {"a?.jpg", false},
        {"a\".jpg", false},
        {"a<b>.jpg", false},
        {"a|b.jpg", false},
        {"a\tb.jpg", false},
        {"foto.", false},
        {"foto.jpg ", false},
        {"CON", false},
        {"nul.jpg", false},
        {"com1.txt", false},
        {"lpt9", false},
        {"console.jpg", true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.plain, IsPlainCloudFileName(c.name) != FALSE) << c.name;
}

TEST_F(FolderTest, PathsAndIndex)
{
    // An empty name gives the folder itself, without a closing backslash.
    EXPECT_EQ(std::string(GetBaseFolder() + "bilder"), std::string(GetFilesPath("")));
    EXPECT_EQ(std::string(GetBaseFolder() + "bilder\\anna.jpg"), std::string(GetFilesPath("anna.jpg")));

    CCloudFileIndex& index = GetCloudFileIndex();
    // A path that ends in a backslash has no file name to index, so it is refused with -1, like
    // the empty path.
    EXPECT_EQ(-1, index.Add(GetBasePath("aussen\\")));
    EXPECT_EQ(-1, index.Add(""));
    const int first = index.Add(GetBasePath("aussen\\Liste.txt"));
    EXPECT_EQ(1, first);
    // A known name (ignoring case) takes the new path and keeps its place.
    EXPECT_EQ(first, index.Add(GetDataPath("LISTE.TXT")));
    EXPECT_EQ(2, index.GetCount());
    EXPECT_EQ(std::string(GetDataPath("LISTE.TXT")), std::string(index.GetPath(first)));
    // The name keeps its first spelling although the path now ends in "LISTE.TXT".
    EXPECT_EQ("Liste.txt", std::string(index.GetName(first)));
    // Places outside the list, above or below, give an empty text instead of failing.
    EXPECT_TRUE(index.GetName(5).IsEmpty());
    EXPECT_TRUE(index.GetPath(-1).IsEmpty());
    // The index is asked first, ignoring case, and gives the file's own path; a name it does not
    // know falls to the files folder.
    EXPECT_EQ(std::string(GetDataPath("gruppen.txt")), std::string(GetCloudFilePath("Gruppen.TXT")));
    EXPECT_EQ(std::string(GetFilesPath("anna.jpg")), std::string(GetCloudFilePath("anna.jpg")));
}

TEST_F(FolderTest, SetAsideMovesIndexedFilesAway)
{
    const CString groups = GetDataPath("gruppen.txt");
    WriteBytes(groups, "neu");
    // An older set-aside copy is already there, so the move has to replace it: "neu" must win over
    // "alt".
    WriteBytes(groups + ".offline", "alt");
    // Indexed but not on disk: it must neither disturb the others nor leave an empty ".offline"
    // file.
    GetCloudFileIndex().Add(GetBasePath("aussen\\fehlt.txt"));
    GetCloudFileIndex().SetAsideLocalCopies();
    EXPECT_FALSE(FileExists(groups));
    EXPECT_EQ("neu", ReadBytes(groups + ".offline"));
    EXPECT_FALSE(FileExists(GetBasePath("aussen\\fehlt.txt.offline")));
}

// Without the online store every call works on the local copy alone.
TEST_F(FolderTest, OfflineActsLocally)
{
    // The connection is global, so this also makes sure that no login is left over from another
    // test.
    ASSERT_FALSE(GetSqlBase().IsLoggedIn());
    // Offline there is nothing to fetch from, and even a file missing locally counts as success.
    EXPECT_TRUE(FetchCloudFile("fehlt.jpg"));
    const CString outside = GetBasePath("aussen\\anna.jpg");
    WriteBytes(outside, "bild");
    EXPECT_TRUE(UploadCloudFile(outside));
    EXPECT_EQ("bild", ReadBytes(GetFilesPath("anna.jpg")));
    EXPECT_TRUE(FileExists(outside));
    // Uploading what already lies at its target copies nothing.
    EXPECT_TRUE(UploadCloudFile(GetFilesPath("anna.jpg")));
    EXPECT_TRUE(DeleteCloudFile("anna.jpg"));
    EXPECT_FALSE(FileExists(GetFilesPath("anna.jpg")));
    // A name that is not plain touches nothing outside the folder.
    WriteBytes(GetBasePath("daten\\x.jpg"), "x");
    // Seen from "bilder" this path leads to the file just written in "daten", so the file's
    // survival shows that the name was refused before anything was deleted.
    EXPECT_FALSE(DeleteCloudFile("..\\daten\\x.jpg"));
    EXPECT_TRUE(FileExists(GetBasePath("daten\\x.jpg")));
    // Unlike the calls above, this one reports failure when not logged in.
    EXPECT_FALSE(RemoveAllCloudFiles());
    // Starts with an entry to show that the list is emptied even when there is nothing to ask.
    std::vector<CString> changed{"x"};
    EXPECT_TRUE(ListChangedCloudFiles(changed));
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(hooks_.boxes.empty());
}

// All tests of this suite share one server, and each makes its own account with Start, so rows,
// clock and faults are set per account.
class OnlineFolderTest : public FolderTest {
protected:
    // Runs once before the suite. A server that is not ready is only noted here; SetUp then fails
    // each test with the reason.
    static void SetUpTestSuite()
    {
        std::string why;
        s_ready = s_server.Load(why);
        s_why = why;
        if (s_ready) SetHttpTrustedCaFile(s_server.Value("ca").c_str());
    }
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, which is why it asks
        // whether an account exists.
        ASSERT_TRUE(s_ready) << s_why;
        FolderTest::SetUp();
        ResetSqlSenderState();
        store_.connection = &GetSqlBase();
        GetLoginUrl() = s_server.LoginUrl();
        GetCloudStatus().ClearAccountValues();
    }
    void TearDown() override
    {
        if (!account_.empty()) s_server.Control("clock", {{"account", account_}});
        // The connection is reset and detached from the store before the base class removes the
        // hooks and the folders.
        GetSqlBase().Reset();
        store_.connection = nullptr;
        GetCloudStatus().ClearAccountValues();
        ResetSqlSenderState();
        FolderTest::TearDown();
    }
    // Called at the start of each test. Extra values such as a count limit go into the new
    // account, which is named after the running test and so does not meet another test's. The
    // server is given the plain password, the login its MD5 digest.
    void Start(std::vector<std::pair<std::string, std::string>> values = {})
    {
        user_ = std::string("f_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        values.push_back({"name", user_});
        values.push_back({"password", "geheim"});
        account_ = s_server.Must("create", values, "id");
        ASSERT_TRUE(GetSqlBase().Login(user_.c_str(), GetMD5Hex("geheim"))) << GetSqlBase().GetResultCode();
    }
    void Clock(const char* time) { s_server.Must("clock", {{"account", account_}, {"time", time}}); }
    void Sql(const std::string& sql) { s_server.Must("sql", {{"account", account_}, {"sql", sql}}); }
    // Returns std::string instead of CString, so that a failed comparison prints readable paths.
    // skipped, if given, receives the number of rows left out for their names.
    std::vector<std::string> Changed(int* skipped = nullptr)
    {
        std::vector<CString> paths;
        EXPECT_TRUE(ListChangedCloudFiles(paths, skipped));
        std::vector<std::string> out;
        for (const CString& p : paths) out.push_back(p.GetString());
        return out;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    std::string user_;
    std::string account_;
    FakeStoreServices store_;
};

// The static members are only declared in the class and need these definitions.
CloudTestServer OnlineFolderTest::s_server;
bool OnlineFolderTest::s_ready = false;
std::string OnlineFolderTest::s_why;

TEST_F(OnlineFolderTest, UploadStampsCopyAndChangedListFollowsTimes)
{
    Start();
    Clock("2026-03-02 10:20:30");
    const CString outside = GetBasePath("aussen\\anna.jpg");
    WriteBytes(outside, "anna");
    ASSERT_TRUE(UploadCloudFile(outside)) << GetSqlBase().GetResultCode();
    const CString copy = GetFilesPath("anna.jpg");
    EXPECT_EQ("anna", ReadBytes(copy));
    // The upload gives the local copy the server's stamp, not the time of writing. That is why the
    // file does not show up as changed right after its own upload.
    EXPECT_TRUE(Modified(copy) == Stamp("2026-03-02 10:20:30")) << Modified(copy).Format().GetString();
    EXPECT_TRUE(Changed().empty());

    // One second older than the server stamp is outdated; missing is too.
    SetFileModifiedLocal(copy, Stamp("2026-03-02 10:20:29"));
    EXPECT_EQ(std::vector<std::string>{copy.GetString()}, Changed());
    DeleteFileQuiet(copy);
    EXPECT_EQ(std::vector<std::string>{copy.GetString()}, Changed());
    // The file is missing, so the fetch has to load it, and it sets the server's time again;
    // otherwise it would stay on the changed list.
    EXPECT_TRUE(FetchCloudFile("anna.jpg"));
    EXPECT_EQ("anna", ReadBytes(copy));
    EXPECT_TRUE(Modified(copy) == Stamp("2026-03-02 10:20:30"));
    EXPECT_TRUE(Changed().empty());

    // The server's name in another case is still the folder's file.
    Sql("UPDATE files SET name='ANNA.JPG'");
    EXPECT_TRUE(Changed().empty());
}

TEST_F(OnlineFolderTest, IndexedFileGoesToItsOwnPath)
{
    Start();
    const CString groups = GetDataPath("gruppen.txt");
    WriteBytes(groups, "Familie\r\n");
    ASSERT_TRUE(UploadCloudFile(groups));
    // An indexed file is uploaded from where it lies; no second copy may appear in the files
    // folder.
    EXPECT_FALSE(FileExists(GetFilesPath("gruppen.txt")));
    DeleteFileQuiet(groups);
    EXPECT_EQ(std::vector<std::string>{groups.GetString()}, Changed());
    EXPECT_TRUE(DownloadChangedCloudFiles());
    EXPECT_EQ("Familie\r\n", ReadBytes(groups));
    EXPECT_FALSE(FileExists(GetFilesPath("gruppen.txt")));
}

// Rows without a stamp are never listed; names that could leave the folder
// or mean a device are skipped and counted, and nothing is written for them.
TEST_F(OnlineFolderTest, ServerRowsWithoutStampOrPlainNameAreLeftOut)
{
    Start();
    WriteBytes(GetBasePath("aussen\\ok.jpg"), "ok");
    ASSERT_TRUE(UploadCloudFile(GetBasePath("aussen\\ok.jpg")));
    // Without its local copy "ok.jpg" is due for download, the one entry the list should have.
    DeleteFileQuiet(GetFilesPath("ok.jpg"));
    // The table holds one row here, so joining it with four names adds four rows. They take over
    // its valid stamp and stored file, which leaves the name as the only reason to skip them. The
    // four backslashes become two in the SQL text and one in the name.
    Sql("INSERT INTO files (name, prgid, size, tmpname, stamp) SELECT n, prgid, size, tmpname, stamp FROM files, "
        "(SELECT '..\\\\daten\\\\boese.jpg' AS n UNION SELECT 'con.jpg' UNION SELECT 'foto.' "
        "UNION SELECT 'a/b.jpg') AS bad");
    // The reverse case: a plain name with a zero stamp. The WHERE is needed now, because the table
    // already has five rows.
    Sql("INSERT INTO files (name, prgid, size, tmpname, stamp) SELECT 'ohnezeit.jpg', prgid, size, tmpname, "
        "'0000-00-00 00:00:00' FROM files WHERE name='ok.jpg'");
    int skipped = 0;
    EXPECT_EQ(std::vector<std::string>{GetFilesPath("ok.jpg").GetString()}, Changed(&skipped));
    // Only the four bad names are counted; the row without a stamp is left out silently.
    EXPECT_EQ(4, skipped);
    // The name is checked on a direct download too, not just when the list is built.
    EXPECT_FALSE(DownloadCloudFile(GetBasePath("daten\\con.jpg")));
    EXPECT_FALSE(FileExists(GetBasePath("daten\\boese.jpg")));
}

TEST_F(OnlineFolderTest, ListDownloadSkipsUndeliveredAndStopsOnOtherFailures)
{
    Start();
    for (const char* name : {"a.jpg", "b.jpg"}) {
        WriteBytes(GetBasePath(CString("aussen\\") + name), name);
        ASSERT_TRUE(UploadCloudFile(GetBasePath(CString("aussen\\") + name)));
        DeleteFileQuiet(GetFilesPath(name));
    }
    CCloudWorkerHost host;
    // "weg.jpg" was never uploaded. It stands in the middle, so that the arrival of "b.jpg" shows
    // that the list went on after it.
    const std::vector<CString> list{GetFilesPath("a.jpg"), GetFilesPath("weg.jpg"), GetFilesPath("b.jpg")};
    EXPECT_TRUE(DownloadCloudFileList(list, &host));
    EXPECT_EQ("a.jpg", ReadBytes(GetFilesPath("a.jpg")));
    EXPECT_EQ("b.jpg", ReadBytes(GetFilesPath("b.jpg")));

    // A failed query ends the list; what arrived before stays.
    DeleteFileQuiet(GetFilesPath("a.jpg"));
    DeleteFileQuiet(GetFilesPath("b.jpg"));
    // Lets the first download through and gives the later ones result 4, so "a.jpg" arrives and
    // "b.jpg" does not.
    s_server.Must("fault", {{"account", account_}, {"kind", "result"}, {"value", "4"}, {"cmd", "download"}, {"after", "1"}, {"count", "50"}});
    EXPECT_FALSE(DownloadCloudFileList({GetFilesPath("a.jpg"), GetFilesPath("b.jpg")}, nullptr));
    EXPECT_EQ("a.jpg", ReadBytes(GetFilesPath("a.jpg")));
    EXPECT_FALSE(FileExists(GetFilesPath("b.jpg")));
    s_server.Must("fault", {{"account", account_}, {"kind", ""}});
}

TEST_F(OnlineFolderTest, SizeAndCountLimitsShowTheirTexts)
{
    Start({{"maxcount", "2"}});
    const CString big = GetBasePath("aussen\\gross.bin");
    // 12 * 1024 * 1024 = 12582912 bytes is the limit itself and still goes through; one byte more
    // is refused.
    WriteBytes(big, std::string(12582912, 'x'));
    EXPECT_TRUE(UploadCloudFile(big)) << GetSqlBase().GetResultCode();
    WriteBytes(big, std::string(12582913, 'x'));
    EXPECT_FALSE(UploadCloudFile(big));
    ASSERT_EQ(1u, hooks_.boxes.size());
    CString expect = GetTranslatedString(29236);
    expect.Replace("[MB]", FormatMegabytes(12582912));
    EXPECT_EQ(std::string(expect), hooks_.boxes[0]);
    // The expected text is built with the same function as the shown one, so the number is checked
    // once more on its own.
    EXPECT_NE(std::string::npos, hooks_.boxes[0].find("12 MB"));
    // The local copy stays.
    EXPECT_EQ(12582913u, ReadBytes(GetFilesPath("gross.bin")).size());

    WriteBytes(GetBasePath("aussen\\zwei.jpg"), "2");
    // "gross.bin" is on the server from its first, accepted upload and counts as one file. This
    // one makes two, the limit, and "drei.jpg" would be the third.
    ASSERT_TRUE(UploadCloudFile(GetBasePath("aussen\\zwei.jpg")));
    WriteBytes(GetBasePath("aussen\\drei.jpg"), "3");
    EXPECT_FALSE(UploadCloudFile(GetBasePath("aussen\\drei.jpg")));
    ASSERT_EQ(2u, hooks_.boxes.size());
    CString count;
    FormatTranslatedString(count, 29237, 2);
    EXPECT_EQ(std::string(count), hooks_.boxes[1]);
    // The copy into the files folder comes before the server's answer, so a refused upload still
    // leaves the picture usable on this computer.
    EXPECT_TRUE(FileExists(GetFilesPath("drei.jpg")));
}

TEST_F(OnlineFolderTest, DeleteRemovesBothCopies)
{
    Start();
    WriteBytes(GetBasePath("aussen\\weg.jpg"), "w");
    ASSERT_TRUE(UploadCloudFile(GetBasePath("aussen\\weg.jpg")));
    EXPECT_TRUE(DeleteCloudFile("weg.jpg"));
    EXPECT_FALSE(FileExists(GetFilesPath("weg.jpg")));
    // The local file is gone, so a row left on the server would be listed here as missing.
    EXPECT_TRUE(Changed().empty());
    EXPECT_FALSE(DownloadCloudFile(GetFilesPath("weg.jpg")));
    EXPECT_EQ(SQL_DOWNLOAD_FAILED, GetSqlBase().GetResultCode());
    WriteBytes(GetBasePath("aussen\\x.jpg"), "x");
    ASSERT_TRUE(UploadCloudFile(GetBasePath("aussen\\x.jpg")));
    EXPECT_TRUE(RemoveAllCloudFiles());
    // With no local copy, any row that RemoveAllCloudFiles left behind would turn up in the
    // changed list.
    DeleteFileQuiet(GetFilesPath("x.jpg"));
    EXPECT_TRUE(Changed().empty());
}

// Another program folder with the same account: after an upload that a
// failure cut short and its repeat, the second folder gets every file,
// with its bytes and the server's times.
TEST_F(OnlineFolderTest, SecondProgramFolderGetsEveryFileAfterARepeatedUpload)
{
    Start();
    const char* const names[] = {"anna.jpg", "bert.png", "gruppen.txt"};
    // Written straight to their target paths, "gruppen.txt" in "daten" and the others in "bilder",
    // so the uploads have nothing to copy.
    for (const char* name : names) WriteBytes(GetCloudFilePath(name), std::string("bytes of ") + name);
    CCloudFolderSync sync;
    s_server.Must("fault", {{"account", account_}, {"kind", "result"}, {"value", "4"}, {"cmd", "upload"}, {"after", "1"}, {"count", "2"}});
    int failed = 0;
    for (const char* name : names) failed += sync.Upload(name) ? 0 : 1;
    // One file fails although the fault has a count of 2: the two bad replies do not cost two
    // files.
    EXPECT_EQ(1, failed);
    // All three are sent again, including those that went through before: a repeated upload must
    // succeed as well.
    for (const char* name : names) EXPECT_TRUE(sync.Upload(name)) << name;
    // Read after the repeat, because an upload sets the file's time to the server's stamp.
    std::map<std::string, CTimeStamp> times;
    for (const char* name : names) times[name] = Modified(GetCloudFilePath(name));

    const CString other = dir_ + "\\zweiter";
    fw::CreateDir(other);
    fw::SetCurrentDir(other);
    ResetProgramFoldersForTest();
    for (const char* sub : {"bilder", "daten"}) fw::CreateDir(GetBasePath(sub));
    // The index still holds the path in the first folder; left as it was, "gruppen.txt" would be
    // looked for and written there.
    GetCloudFileIndex().RemoveAll();
    GetCloudFileIndex().Add(GetDataPath("gruppen.txt"));
    std::vector<CString> paths;
    ASSERT_TRUE(sync.ListChanged(paths));
    // The new folder is empty, and a missing file counts as changed, so all three are listed.
    EXPECT_EQ(3u, paths.size());
    CCloudWorkerHost host;
    EXPECT_TRUE(sync.DownloadList(paths, host));
    for (const char* name : names) {
        const CString path = GetCloudFilePath(name);
        EXPECT_EQ(std::string("bytes of ") + name, ReadBytes(path)) << name;
        EXPECT_TRUE(Modified(path) == times[name]) << name;
        // Deleted at once, so that the subfolders are empty and can be removed below.
        DeleteFileQuiet(path);
    }
    // Has to happen before the switch back, while GetBasePath still points into the second folder.
    // Otherwise "zweiter" would stay and keep TearDown from removing the test folder.
    for (const char* sub : {"bilder", "daten"}) fw::RemoveDir(GetBasePath(sub));
    fw::SetCurrentDir(dir_);
    ResetProgramFoldersForTest();
    fw::RemoveDir(other);
    GetCloudFileIndex().RemoveAll();
    GetCloudFileIndex().Add(GetDataPath("gruppen.txt"));
}

}  // namespace
