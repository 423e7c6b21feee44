/*
 * Checks the writing, checking and restoring of backup files, and the clean-up after a restore
 * that was cut short. The fixture's tests work on real files in a fresh program folder: they call
 * EnterProgram first, as it makes the folder and points the contact store into it. Expected and
 * hostile backups are put together byte by byte with Entry and HeaderBytes, and results are
 * compared through Snapshot, which maps the files in "daten" and "bilder" to their bytes. Failures
 * come from a file system that refuses chosen calls and is in force for one block.
 */
#include "backup/backupfile.h"
#include "backup/backupcloud.h"
#include "backup/backupstartup.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/fileerror.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/textconv.h"
#include "fw/osenv.h"
#include "fw/osfile.h"
#include "store/varbase.h"
#include "tests/backup/fake_backupservices.h"
#include "tests/base/fake_baseservices.h"
#include "tests/common/scratch_dir.h"

namespace {

// ListTestPhotos is a plain function and cannot carry state, so it hands out this list. SetUp
// empties it, so the photos of one test do not reach the next.
std::vector<std::string> g_photos;

void ListTestPhotos(CStringArray& names)
{
    for (const std::string& name : g_photos)
        names.Add(name.c_str());
}

// Low byte first, as in the backup file. A negative count passed in wraps to unsigned: -1 becomes
// FF FF FF FF.
std::string Int32(DWORD v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// The members do not stand in the order of the file: program and version come last here, so that a
// case can give name, size, count and folder and leave those two at the valid 3.
struct Header {
    std::string name;
    DWORD size;
    int count;
    int folder;
    int program = 3;
    int version = 3;
};

// Gives 100 bytes: program, version, 80 bytes of name, size, count and folder, the numbers with 4
// bytes each.
std::string HeaderBytes(const Header& h)
{
    std::string name = h.name;
    // Pads with zeros or cuts to 80. A name of 80 characters fills the field and so has no
    // terminator, which one hostile case needs.
    name.resize(80, '\0');
    return Int32(h.program) + Int32(h.version) + name + Int32(h.size) + Int32(h.count) + Int32(h.folder);
}

// The size comes from the bytes, but the count, the number of entries in the whole backup that
// each header repeats, is taken as given, so a test can also write a wrong one. Folder 0 is the
// data folder, 1 the picture folder.
std::string Entry(const std::string& name, const std::string& bytes, int count, int folder = 0)
{
    return HeaderBytes({name, static_cast<DWORD>(bytes.size()), count, folder}) + bytes;
}

// A program folder of its own per test, with "daten" and "bilder" below it.
class BackupFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fw::GetCurrentDir().GetString();
        services_.photos = ListTestPhotos;
        g_photos.clear();
    }
    // The store is closed and the folder left before the trees go, as Windows deletes neither the
    // current folder nor a file that is open without delete sharing.
    void TearDown() override
    {
        GetVarBase().Close();
        GetVarBase().SetPath("daten.vdt");
        fw::SetCurrentDir(home_.c_str());
        ResetProgramFoldersForTest();
        for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it)
            RemoveTree(*it);
    }

    // Enters a fresh program folder.
    void EnterProgram(const std::string& name)
    {
        // Goes back first, so that a test can enter several program folders in turn, side by side
        // below home_.
        fw::SetCurrentDir(home_.c_str());
        const std::string dir = home_ + "/" + Unique(name);
        RemoveTree(dir);
        ASSERT_TRUE(fw::CreateDir(dir.c_str()));
        dirs_.push_back(dir);
        ASSERT_TRUE(fw::SetCurrentDir(dir.c_str()));
        // Has to come after the change of folder and before the first GetDataPath, so that the
        // store gets its path in this folder and not in the one before.
        ResetProgramFoldersForTest();
        fw::CreateDir((dir + "/daten").c_str());
        fw::CreateDir((dir + "/bilder").c_str());
        GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
    }

    std::string Unique(const std::string& name)
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("b_") + info->name() + "_" + name;
    }

    static void RemoveTree(const std::string& dir)
    {
        // Not recursive: it knows these folders only, inner ones before outer ones and the program
        // folder itself, the empty entry, last. A test that makes another subfolder has to remove
        // it itself, or the program folder stays.
        for (const char* sub : {"/daten", "/bilder", "/bilder.new/eigen", "/bilder.new", "/bilder.old", "/backup", ""}) {
            std::vector<DirEntry> entries;
            const std::string folder = dir + sub;
            if (ListDirectory((folder + "/*").c_str(), entries))
                for (const DirEntry& e : entries)
                    if (!e.directory)
                        CFile::Remove((folder + "/" + e.name.GetString()).c_str());
            fw::RemoveDir(folder.c_str());
        }
    }

    // name -> bytes of every file in daten and bilder.
    static std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> files;
        for (const char* sub : {"daten", "bilder"}) {
            // A missing folder gives no entries. Folder entries are not filtered out, so a test
            // with a subfolder in "daten" or "bilder" removes it before it takes a snapshot.
            std::vector<DirEntry> entries;
            const CString folder = GetProgramPath(sub);
            ListDirectory(folder + "\\*", entries);
            for (const DirEntry& e : entries)
                files[std::string(sub) + "/" + e.name.GetString()] =
                    ReadFileBytes(folder + "\\" + e.name);
        }
        return files;
    }

    static void Put(const char* folder, const char* name, const std::string& bytes)
    {
        ASSERT_TRUE(WriteFileBytes(GetProgramPath(folder) + "\\" + name, bytes));
    }

    FakeBackupServices services_;
    FakeBaseServices boxes_;
    std::string home_;
    std::vector<std::string> dirs_;
};

std::string Pattern(size_t size, int seed)
{
    std::string s(size, '\0');
    // i * 131 alone repeats after 256 bytes; i >> 9 moves the values on by one every 512 bytes, so
    // parts that are swapped or written twice show up. With seed 1, byte 0 is 7 and byte 512 is 8.
    for (size_t i = 0; i < size; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 9)) & 0xFF);
    return s;
}

}  // namespace

TEST_F(BackupFolders, RoundTripIntoFreshFolderGivesBackEveryFileByteForByte)
{
    EnterProgram("source");
    std::string vdt = Int32(1) + Int32(7) + std::string(248, '\0') + Pattern(256 * 3, 1);
    Put("daten", "kontakte3.vdt", vdt);
    Put("daten", "gruppen.txt", "Familie\r\nFreunde\r\n");
    Put("daten", "data.ini", "[Settings]\r\nStartPage=2\r\n");
    Put("bilder", "anna.jpg", Pattern(2 * BACKUP_CHUNK + 1, 2));  // more than two chunks
    Put("bilder", "bob.png", Pattern(BACKUP_CHUNK, 3));           // exactly one chunk
    // The three photo sizes try the edges of copying in chunks: a last part of one byte, an end
    // exactly on a chunk, and nothing to copy at all.
    Put("bilder", "leer.jpg", "");
    g_photos = {"anna.jpg", "bob.png", "anna.jpg", "leer.jpg", "fehlt.jpg"};
    const auto before = Snapshot();

    CBackupList list;
    list.AddAllFiles();
    // Three data files and five photo names. The list holds the names as given, the doubled one
    // and the missing one too; Write drops what does not exist.
    EXPECT_EQ(list.GetSize(), 8);
    const CString backup = GetProgramPath("sicherung.bk4");
    ASSERT_TRUE(list.Write(backup, TRUE));
    EXPECT_EQ(list.GetSize(), 7) << "the missing photo is dropped from the list";

    std::vector<BackupEntry> entries;
    ASSERT_EQ(CheckBackupFile(backup, entries), backupReadOk);
    ASSERT_EQ(entries.size(), 7u);
    // The data files take 0 to 2 and the photos follow in the order given, so "anna.jpg" stands at
    // 3 and again at 5.
    EXPECT_EQ(entries[3].name, "anna.jpg");
    EXPECT_EQ(entries[3].folder, BACKUP_FOLDER_PICTURES);
    EXPECT_EQ(entries[5].name, "anna.jpg");

    const std::string bytes = ReadFileBytes(backup);
    EnterProgram("target");
    const CString copy = GetProgramPath("copy.bk4");
    ASSERT_TRUE(WriteFileBytes(copy, bytes));
    ASSERT_EQ(RestoreBackupFile(copy), backupReadOk);
    CFile::Remove(copy);
    EXPECT_EQ(Snapshot(), before) << "no temporary file stays behind either";
}

TEST_F(BackupFolders, WriterLaysOutHeadersAsStored)
{
    EnterProgram("layout");
    Put("daten", "kontakte3.vdt", "VDT");
    Put("daten", "data.ini", "");
    // 81 + 4 = 85 characters. The field holds 79 and a terminator, so the entry is named 79 times
    // x and loses its extension. That is still a name a restore accepts, so Write succeeds.
    const std::string longName = std::string(81, 'x') + ".jpg";
    g_photos = {"a.jpg", longName};
    Put("bilder", "a.jpg", "JPG!");
    Put("bilder", longName.c_str(), "LANG");

    CBackupList list;
    list.AddAllFiles();
    const CString backup = GetProgramPath("b.bk4");
    ASSERT_TRUE(list.Write(backup, TRUE));
    // "gruppen.txt" does not exist and is not counted, so each header says 4. The empty "data.ini"
    // does count and is a header alone.
    const std::string expected = Entry("kontakte3.vdt", "VDT", 4) + Entry("data.ini", "", 4) +
                                 Entry("a.jpg", "JPG!", 4, 1) + Entry(std::string(79, 'x'), "LANG", 4, 1);
    EXPECT_EQ(ReadFileBytes(backup), expected) << "a long name is cut to its field";
}

// A name the restore would refuse, or write as another file, is never left
// out unseen: the writer names it and fails, and writes the rest.
TEST_F(BackupFolders, NamesThatCannotBeRestoredAreRefusedAndTold)
{
    EnterProgram("refuse");
    Put("daten", "data.ini", "[S]");
    const std::string cutToADot = std::string(78, 'y') + ".jpeg";  // 79 characters end in "."
    const char* const names[] = {"../evil.jpg", "CON.jpg", "bild.jpg.", "bild.jpg ", cutToADot.c_str()};
    // The writer has to judge the name whether or not this call made the file. A valid name
    // without a file would just be dropped, and Write would still succeed.
    for (const char* name : names)
        WriteFileBytes(GetPicturePath(name), "X");  // where the system lets it exist
    for (const char* name : names) {
        boxes_.boxes.clear();
        CBackupList list;
        list.AddDataFile("data.ini");
        list.AddPictureFile(name);
        const CString backup = GetProgramPath("r.bk4");
        // FALSE does not mean that nothing was written: the rest, here "data.ini" with a count of
        // 1, is a complete backup.
        EXPECT_FALSE(list.Write(backup, TRUE)) << name;
        ASSERT_EQ(boxes_.boxes.size(), 1u) << name;
        EXPECT_NE(boxes_.boxes[0].text.find(GetPicturePath(name).GetString()), std::string::npos)
            << boxes_.boxes[0].text;
        EXPECT_EQ(ReadFileBytes(backup), Entry("data.ini", "[S]", 1)) << name;
    }
}

// A file that cannot be opened is skipped after the box naming it, and the
// headers count the entries the backup holds, so it restores whole. Sources
// are read without denying others to write.
TEST_F(BackupFolders, AnUnopenableFileIsSkippedToldAndNotCounted)
{
    EnterProgram("locked");
    Put("daten", "kontakte3.vdt", "VDT");
    Put("daten", "gruppen.txt", "G");
    Put("daten", "data.ini", "[S]");
    struct Refusing : fw::OsFileSystem {
        // One for each open for reading, the refused one included, which makes three below.
        std::vector<fw::OsOpenMode::Share> shares;
        DWORD Open(const char* path, const fw::OsOpenMode& mode, fw::OsHandle* handle) override
        {
            if (!mode.write) {
                shares.push_back(mode.share);
                if (std::string(path).find("gruppen.txt") != std::string::npos)
                    return fw::kOsErrAccessDenied;
            }
            return fw::OsFileSystem::Open(path, mode, handle);
        }
    } refusing;
    boxes_.boxes.clear();
    CBackupList list;
    list.AddAllFiles();
    const CString backup = GetProgramPath("l.bk4");
    {
        // Ends with the block, so the opens counted below are those of Write and not of the test's
        // own reading.
        fw::ScopedOsFileSystem use(&refusing);
        // Still TRUE: a file that cannot be opened is told and skipped, while a name that cannot
        // be restored makes Write fail.
        EXPECT_TRUE(list.Write(backup, TRUE));
    }
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_NE(boxes_.boxes[0].text.find(GetDataPath("gruppen.txt").GetString()), std::string::npos);
    EXPECT_EQ(ReadFileBytes(backup), Entry("kontakte3.vdt", "VDT", 2) + Entry("data.ini", "[S]", 2));
    ASSERT_EQ(refusing.shares.size(), 3u);
    for (fw::OsOpenMode::Share share : refusing.shares)
        EXPECT_EQ(share, fw::OsOpenMode::shareDenyNone);
    std::vector<BackupEntry> entries;
    EXPECT_EQ(CheckBackupFile(backup, entries), backupReadOk);
}

// The online data cannot be fetched: the automatic backup tells the
// client's error and writes nothing.
TEST_F(BackupFolders, AutomaticBackupShowsTheOnlineError)
{
    EnterProgram("online");
    Put("daten", "data.ini", "[S]");
    struct Offline : CBackupCloud {
        BOOL IsLoggedIn() override { return TRUE; }
        BOOL TransferCloudToLocal(CWnd*) override { return FALSE; }
        BOOL TransferLocalToCloud(CWnd*) override { return FALSE; }
        void ClearAllCaches() override {}
        void SaveAccount() override {}
        CString GetErrorText() override { return "Keine Antwort <Zeitablauf>"; }
    } offline;
    services_.cloud = &offline;
    boxes_.boxes.clear();
    const int result = RunAutoBackup(nullptr, "");
    // Cleared before the checks, since an ASSERT may leave the test and "offline" is a local
    // object.
    services_.cloud = nullptr;
    EXPECT_EQ(result, BACKUP_FAILED);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    // The text has to arrive escaped, or the word in angle brackets could be taken for a tag and
    // the user would not see it.
    EXPECT_EQ(boxes_.boxes[0].text, std::string(EscapeMarkupText("Keine Antwort <Zeitablauf>").GetString()));
    EXPECT_EQ(boxes_.boxes[0].style, 0x40u);
    EXPECT_FALSE(fw::FileExists(GetBackupPath("autobackup.bk4")));
}

TEST_F(BackupFolders, FailedWriteKeepsTheEarlierBackup)
{
    EnterProgram("keep");
    Put("daten", "data.ini", Pattern(50000, 4));
    CBackupList list;
    list.AddDataFile("data.ini");
    const CString backup = GetProgramPath("b.bk4");
    ASSERT_TRUE(list.Write(backup, TRUE));
    const std::string earlier = ReadFileBytes(backup);

    // Room for the header and part of the file.
    struct FullDisk : fw::OsFileSystem {
        // The header takes 100 bytes and leaves 900, too few for the 5000 bytes of the new
        // "data.ini". A write that does not fit is refused whole, with 0 bytes done.
        DWORD room = 1000;
        DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
        {
            if (n <= room) {
                room -= n;
                return fw::OsFileSystem::Write(h, p, n, done);
            }
            *done = 0;
            return fw::kOsErrDiskFull;
        }
    } fullDisk;
    // Written before the full disk is in place, as it would use up the room, and with other
    // content than before, so a backup that had been touched would differ from the earlier one.
    Put("daten", "data.ini", Pattern(5000, 6));
    {
        fw::ScopedOsFileSystem use(&fullDisk);
        EXPECT_FALSE(list.Write(backup, TRUE));
    }
    EXPECT_EQ(ReadFileBytes(backup), earlier);
    // The earlier backup can stay whole only if the new one is written elsewhere first; what was
    // written there has to go after a failure.
    EXPECT_FALSE(fw::FileExists(backup + ".tmp"));

    EXPECT_FALSE(list.Write(GetProgramPath("kein\\ordner\\b.bk4"), TRUE)) << "a target that cannot be created";
    EXPECT_FALSE(list.Write("", TRUE));
}

// Each case expects the result that names its fault, and no file may change. Where a case starts
// with the valid ok1, a restore that replaced files while still reading would already have changed
// "data.ini", so the snapshot shows that the whole backup is checked before a target is touched.
TEST_F(BackupFolders, HostileOrCutBackupsRestoreNothing)
{
    const std::string ok1 = Entry("data.ini", "[neu]", 2);
    struct Case {
        const char* what;
        std::string bytes;
        BackupReadResult result;
    };
    const std::string noNul(80, 'a');
    // Too few entries for the count read as a cut file (2 announced, 1 there), too many as a bad
    // count. The cut header has 60 of its 100 bytes; "size past the end" announces 1000 bytes and
    // brings 1. The last two rows set program to 4 and version to 2; in the last one the first
    // header is valid, so checking that one alone is not enough.
    const std::vector<Case> cases = {
        {"empty file", "", backupCut},
        {"cut header", ok1 + Entry("gruppen.txt", "G", 2).substr(0, 60), backupCut},
        {"size past the end", ok1 + HeaderBytes({"gruppen.txt", 1000, 2, 0}) + "G", backupCut},
        {"count larger than entries", ok1, backupCut},
        {"count smaller than entries", Entry("data.ini", "x", 1) + Entry("gruppen.txt", "G", 1), backupBadCount},
        {"count differs between headers", ok1 + Entry("gruppen.txt", "G", 3) + Entry("a", "", 3), backupBadCount},
        {"count zero with a second entry", Entry("data.ini", "x", 0) + Entry("gruppen.txt", "G", 0), backupBadCount},
        {"count negative", Entry("data.ini", "x", -1), backupBadCount},
        {"parent folder", ok1 + Entry("..", "x", 2), backupBadName},
        {"climbing name", ok1 + Entry("..\\data.ini", "x", 2), backupBadName},
        {"slash", ok1 + Entry("a/b.jpg", "x", 2, 1), backupBadName},
        {"drive", ok1 + Entry("C:x.jpg", "x", 2, 1), backupBadName},
        {"device", ok1 + Entry("CON", "x", 2), backupBadName},
        {"device with extension", ok1 + Entry("nul.jpg", "x", 2, 1), backupBadName},
        {"trailing dot", ok1 + Entry("data.ini.", "x", 2), backupBadName},
        {"trailing blank", ok1 + Entry("data.ini ", "x", 2), backupBadName},
        {"wildcard star", ok1 + Entry("*.jpg", "x", 2, 1), backupBadName},
        {"wildcard question", ok1 + Entry("a?.jpg", "x", 2, 1), backupBadName},
        {"empty name", ok1 + Entry("", "x", 2), backupBadName},
        {"name without terminator", ok1 + HeaderBytes({noNul, 0, 2, 0}), backupBadName},
        {"unknown folder", ok1 + Entry("x.jpg", "x", 2, 2), backupBadFolder},
        {"other program", HeaderBytes({"data.ini", 1, 1, 0, 4, 3}) + "x", backupWrongProgram},
        {"other version", ok1 + HeaderBytes({"gruppen.txt", 1, 2, 0, 3, 2}) + "x", backupWrongProgram},
    };
    EnterProgram("victim");
    Put("daten", "data.ini", "[alt]");
    Put("daten", "gruppen.txt", "Alt");
    Put("bilder", "x.jpg", "altes Bild");
    const auto before = Snapshot();
    const CString backup = GetProgramPath("hostile.bk4");
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteFileBytes(backup, c.bytes));
        EXPECT_EQ(RestoreBackupFile(backup), c.result) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
    CFile::Remove(backup);
    EXPECT_EQ(RestoreBackupFile(backup), backupCannotOpen);
}

TEST_F(BackupFolders, RestoreThatFailsWritingOverwritesNothing)
{
    EnterProgram("fullrestore");
    Put("daten", "data.ini", "[alt]");
    Put("daten", "gruppen.txt", "Alt");
    const auto before = Snapshot();
    const CString backup = GetProgramPath("r.bk4");
    ASSERT_TRUE(WriteFileBytes(backup, Entry("data.ini", "[neu]", 2) + Entry("gruppen.txt", Pattern(40000, 5), 2)));
    struct FullDisk : fw::OsFileSystem {
        int writes = 0;
        DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
        {
            // Lets the first write through, so the failure comes after the restore has begun to
            // write and not at its start.
            if (++writes < 2)
                return fw::OsFileSystem::Write(h, p, n, done);
            *done = 0;
            return fw::kOsErrDiskFull;
        }
    } fullDisk;
    {
        fw::ScopedOsFileSystem use(&fullDisk);
        EXPECT_EQ(RestoreBackupFile(backup), backupWriteFailed);
    }
    CFile::Remove(backup);
    EXPECT_EQ(Snapshot(), before) << "no target replaced, no temporary file left";
}

// What a restore killed between its steps leaves: staging files beside the
// targets, numbered when an earlier one was still there. They go at the next
// start and before the next restore; files that only end in ".new" stay.
TEST_F(BackupFolders, StagingFilesOfAnInterruptedRestoreAreRemoved)
{
    EnterProgram("leftovers");
    auto putLeftovers = [this] {
        Put("daten", "kontakte3.vdt.new", "halb");
        Put("daten", "kontakte3.vdt2.new", "");
        Put("daten", "gruppen.txt.NEW", "G");
        Put("bilder", "anna.jpg.new", "JP");
        Put("bilder", "anna.jpg17.new", "J");
    };
    Put("daten", "kontakte3.vdt", "VDT");
    Put("daten", "notiz.new", "bleibt");
    Put("bilder", "anna.jpg", "JPG");
    putLeftovers();
    // None of the leftovers has an ".old" file beside it, so they are deleted and not moved into
    // place, although "gruppen.txt" itself is missing. The ending counts in capitals too.
    RemoveRestoreLeftovers();
    const std::map<std::string, std::string> kept = {
        {"daten/kontakte3.vdt", "VDT"}, {"daten/notiz.new", "bleibt"}, {"bilder/anna.jpg", "JPG"}};
    EXPECT_EQ(Snapshot(), kept);

    putLeftovers();
    const CString backup = GetProgramPath("l.bk4");
    ASSERT_TRUE(WriteFileBytes(backup, Entry("kontakte3.vdt", "NEU", 2) + Entry("anna.jpg", "FOTO", 2, 1)));
    ASSERT_EQ(RestoreBackupFile(backup), backupReadOk);
    CFile::Remove(backup);
    const std::map<std::string, std::string> restored = {
        {"daten/kontakte3.vdt", "NEU"}, {"daten/notiz.new", "bleibt"}, {"bilder/anna.jpg", "FOTO"}};
    EXPECT_EQ(Snapshot(), restored);
}

TEST_F(BackupFolders, ACountOfZeroRestoresTheFirstEntry)
{
    EnterProgram("zero");
    Put("daten", "data.ini", "[alt]");
    const CString backup = GetProgramPath("z.bk4");
    // A count of 0 is taken as one entry; with a second entry behind it the backup is refused for
    // a bad count, as the hostile cases show.
    ASSERT_TRUE(WriteFileBytes(backup, Entry("data.ini", "[neu]", 0)));
    EXPECT_EQ(RestoreBackupFile(backup), backupReadOk);
    EXPECT_EQ(ReadFileBytes(GetDataPath("data.ini")), "[neu]");
    CFile::Remove(backup);
}

TEST_F(BackupFolders, DuplicateEntriesRestoreTheSameBytes)
{
    EnterProgram("dup");
    const CString backup = GetProgramPath("d.bk4");
    // Both entries go to one target. The later one wins, so "zwei" is left, and one file results.
    ASSERT_TRUE(WriteFileBytes(backup, Entry("p.jpg", "eins", 2, 1) + Entry("p.jpg", "zwei", 2, 1)));
    ASSERT_EQ(RestoreBackupFile(backup), backupReadOk);
    EXPECT_EQ(ReadFileBytes(GetPicturePath("p.jpg")), "zwei");
    CFile::Remove(backup);
    EXPECT_EQ(Snapshot().size(), 1u);
}

// Files and folders beside the targets whose names a staging file could
// take are left alone, in any case of letters, and the restore still writes
// its entries.
TEST_F(BackupFolders, StagingNamesAvoidWhatTheFoldersHold)
{
    struct Case {
        const char* what;
        const char* folder;  // "daten" or "bilder"
        const char* kept;    // a file beside the target
        const char* entry;
        bool keptIsFolder;
    };
    // The staging name of "gruppen" is "gruppen.new", then "gruppen2.new"; the rows put something
    // in the way of such names. In the last row C4 and E4 are the capital and the small form of
    // one letter in Latin-1, so the comparison has to fold more than ASCII.
    const Case cases[] = {
        {"a file of the name", "daten", "gruppen.new", "gruppen", false},
        {"the name in capitals", "daten", "GRUPPEN.NEW", "gruppen", false},
        {"the numbered name too", "daten", "gruppen2.new", "gruppen", false},
        {"a folder of the staging name", "bilder", "anna.jpg.new", "anna.jpg", true},
        {"letters beyond ASCII", "daten", "\xC4RGER.new", "\xE4rger", false},
    };
    for (const Case& c : cases) {
        EnterProgram(std::string("names") + std::to_string(&c - cases));
        const CString kept = GetProgramPath(c.folder) + "\\" + c.kept;
        if (c.keptIsFolder)
            ASSERT_TRUE(fw::CreateDir(kept)) << c.what;
        else
            Put(c.folder, c.kept, "bleibt");
        // With only "gruppen2.new" in the way the first name would be free, so this file blocks
        // that one and a further name has to be found.
        if (std::string(c.what) == "the numbered name too")
            Put(c.folder, "gruppen.new", "auch");
        const int folder = std::string(c.folder) == "bilder" ? BACKUP_FOLDER_PICTURES : BACKUP_FOLDER_DATA;
        const CString backup = GetProgramPath("n.bk4");
        // Two entries for one target need two staging files, so the restore also has to avoid the
        // names it took itself.
        ASSERT_TRUE(WriteFileBytes(backup, Entry(c.entry, "NEU", 2, folder) + Entry(c.entry, "NEUER", 2, folder)));
        ASSERT_EQ(RestoreBackupFile(backup), backupReadOk) << c.what;
        CFile::Remove(backup);
        EXPECT_EQ(ReadFileBytes(GetProgramPath(c.folder) + "\\" + c.entry), "NEUER") << c.what;
        if (c.keptIsFolder) {
            EXPECT_TRUE(fw::DirExists(kept)) << c.what;
            // Removed before the snapshot, which would count the folder as a file.
            fw::RemoveDir(kept);
        } else {
            EXPECT_EQ(ReadFileBytes(kept), "bleibt") << c.what;
        }
        const auto files = Snapshot();
        // The target and the kept file make 2; the numbered case has "gruppen.new" as well and
        // makes 3; the kept folder is gone by now and leaves 1.
        EXPECT_EQ(files.size(), c.keptIsFolder ? 1u : std::string(c.what) == "the numbered name too" ? 3u
                                                                                                     : 2u)
            << c.what << ": no staging file stays";
    }
}

// A replacement that fails part way puts back every file replaced so far
// and removes the new ones that had no file before.
TEST_F(BackupFolders, FailedReplacementPutsBackWhatWasThere)
{
    EnterProgram("rollback");
    Put("daten", "data.ini", "[alt]");
    Put("bilder", "a.jpg", "altes A");
    const auto before = Snapshot();
    const CString backup = GetProgramPath("r.bk4");
    // The entries need both kinds of undoing: "data.ini" and "a.jpg" replace a file that has to
    // come back, "neu.jpg" and "b.jpg" are new and have to go. "c.jpg", the last, is the one
    // refused. The "a.jpg" already in the picture folder also keeps the photos from arriving as
    // one folder.
    ASSERT_TRUE(WriteFileBytes(backup, Entry("data.ini", "[neu]", 5) + Entry("neu.jpg", "N", 5, 1) +
                                           Entry("a.jpg", "neues A", 5, 1) + Entry("b.jpg", "B", 5, 1) +
                                           Entry("c.jpg", "C", 5, 1)));
    struct RefusingC : fw::OsFileSystem {
        DWORD Rename(const char* from, const char* to) override
        {
            const std::string target = to;
            // The length is asked first, as size() - 5 would wrap round for a shorter string. Only
            // targets ending in "c.jpg" are refused, so the renames that undo the others go
            // through.
            if (target.size() >= 5 && target.compare(target.size() - 5, 5, "c.jpg") == 0)
                return fw::kOsErrAccessDenied;
            return fw::OsFileSystem::Rename(from, to);
        }
    } refusing;
    {
        fw::ScopedOsFileSystem use(&refusing);
        EXPECT_EQ(RestoreBackupFile(backup), backupWriteFailed);
    }
    CFile::Remove(backup);
    EXPECT_EQ(Snapshot(), before);
}

// Photos bound for a picture folder that holds nothing, or is not there,
// are gathered in a fresh folder beside it, which takes its place in one
// rename. When that rename is refused they move one by one; when a later
// step fails, the picture folder is empty again. No fresh folder stays.
TEST_F(BackupFolders, PhotosForAnEmptyPictureFolderArriveAsOneFolder)
{
    struct Case {
        const char* what;
        bool pictureFolder;       // "bilder" there before
        bool refuseFolderRename;  // the fresh folder cannot take its place
        bool refuseData;          // data.ini, after the photos, cannot
        bool photoBefore;         // the folder holds a photo: one by one
        int photoRenames;         // renames of the photos and their folder
    };
    // The counts include renames that are refused: 3 + 2 is the empty folder aside, the refused
    // fresh one, the empty one back, then two photos. In the row with the refused data file 2 is
    // the whole count, so the undoing empties the picture folder without another rename of it.
    const Case cases[] = {
        {"empty picture folder", true, false, false, false, 2},  // it aside, the fresh one in
        {"no picture folder", false, false, false, false, 1},
        {"folder rename refused", true, true, false, false, 3 + 2},  // aside and back, then a.jpg, b.jpg
        {"data file refused after the photos", true, false, true, false, 2},
        {"picture folder holding a photo", true, false, false, true, 5},  // a.jpg twice: aside, in place
    };
    for (const Case& c : cases) {
        EnterProgram(std::string("fresh") + std::to_string(&c - cases));
        Put("daten", "data.ini", "[alt]");
        if (!c.pictureFolder) {
            ASSERT_TRUE(fw::RemoveDir(GetProgramPath("bilder"))) << c.what;
        }
        if (c.photoBefore)
            Put("bilder", "alt.jpg", "ALT");
        const CString backup = GetProgramPath("f.bk4");
        // "a.jpg" comes twice, so the later entry has to win inside the fresh folder too.
        // "data.ini" comes last, so its refusal finds the photos already moved.
        ASSERT_TRUE(WriteFileBytes(backup, Entry("a.jpg", "A", 4, 1) + Entry("b.jpg", "B", 4, 1) +
                                               Entry("a.jpg", "A2", 4, 1) + Entry("data.ini", "[neu]", 4)));
        struct Counting : fw::OsFileSystem {
            const Case* c = nullptr;
            int photoRenames = 0;
            DWORD Rename(const char* from, const char* to) override
            {
                const std::string source = from, target = to;
                // True for a rename onto the picture folder itself, both the fresh one moving in
                // and the old one coming back; the rename that puts it aside is counted through
                // its source.
                const bool folder = target.size() >= 6 && target.compare(target.size() - 6, 6, "bilder") == 0;
                if (folder || source.find("bilder") != std::string::npos)
                    ++photoRenames;
                // Asks for "bilder.new" as the source too, so that putting "bilder.old" back is
                // not refused.
                if (folder && c->refuseFolderRename && source.find("bilder.new") != std::string::npos)
                    return fw::kOsErrAccessDenied;
                if (c->refuseData && target.find("data.ini") != std::string::npos)
                    return fw::kOsErrAccessDenied;
                return fw::OsFileSystem::Rename(from, to);
            }
        } counting;
        counting.c = &c;
        {
            fw::ScopedOsFileSystem use(&counting);
            EXPECT_EQ(RestoreBackupFile(backup), c.refuseData ? backupWriteFailed : backupReadOk) << c.what;
        }
        CFile::Remove(backup);
        EXPECT_EQ(counting.photoRenames, c.photoRenames) << c.what;
        std::map<std::string, std::string> restored = {
            {"daten/data.ini", "[neu]"}, {"bilder/a.jpg", "A2"}, {"bilder/b.jpg", "B"}};
        // Has no photo, as no row has both a photo before and a refused data file.
        const std::map<std::string, std::string> before = {{"daten/data.ini", "[alt]"}};
        if (c.photoBefore)
            restored["bilder/alt.jpg"] = "ALT";
        EXPECT_EQ(Snapshot(), c.refuseData ? before : restored) << c.what;
        EXPECT_TRUE(fw::DirExists(GetProgramPath("bilder"))) << c.what;
        EXPECT_FALSE(fw::PathExists(GetProgramPath("bilder.new"))) << c.what;
        EXPECT_FALSE(fw::PathExists(GetProgramPath("bilder.old"))) << c.what;
    }
}

// A fresh picture folder that an interrupted restore left goes at the next
// start, with its files, and so does the empty folder it had put aside; one
// holding a folder of its own stays, and the restore then takes the photos
// one by one.
TEST_F(BackupFolders, FreshPictureFolderOfAnInterruptedRestoreIsRemoved)
{
    EnterProgram("freshleft");
    const CString fresh = GetProgramPath("bilder.new");
    const CString aside = GetProgramPath("bilder.old");  // the empty folder it replaced
    // "bilder" exists here, made by EnterProgram, so the fresh folder is a leftover to delete and
    // not a move to finish.
    ASSERT_TRUE(fw::CreateDir(fresh));
    ASSERT_TRUE(WriteFileBytes(fresh + "\\halb.jpg", "HA"));
    ASSERT_TRUE(fw::CreateDir(aside));
    RemoveRestoreLeftovers();
    EXPECT_FALSE(fw::PathExists(fresh));
    EXPECT_FALSE(fw::PathExists(aside));

    ASSERT_TRUE(fw::CreateDir(fresh));
    // The clean-up takes files but not a folder inside, so "bilder.new" cannot go and its name
    // stays taken. The restore then has to put "a.jpg" straight into "bilder".
    ASSERT_TRUE(fw::CreateDir(fresh + "\\eigen"));
    ASSERT_TRUE(WriteFileBytes(fresh + "\\halb.jpg", "HA"));
    const CString backup = GetProgramPath("f.bk4");
    ASSERT_TRUE(WriteFileBytes(backup, Entry("a.jpg", "A", 1, 1)));
    ASSERT_EQ(RestoreBackupFile(backup), backupReadOk);
    CFile::Remove(backup);
    EXPECT_EQ(ReadFileBytes(GetPicturePath("a.jpg")), "A");
    EXPECT_TRUE(fw::DirExists(fresh + "\\eigen"));
    EXPECT_FALSE(fw::PathExists(fresh + "\\halb.jpg"));
    fw::RemoveDir(fresh + "\\eigen");
    fw::RemoveDir(fresh);
}

// A restore killed between the two renames that put the fresh picture
// folder in place (the empty one already aside, every data file already
// restored) left no picture folder: the next start finishes the move, so
// the restored contacts keep their photos.
TEST_F(BackupFolders, FreshPictureFolderOfARestoreKilledBetweenItsRenamesTakesItsPlace)
{
    EnterProgram("between");
    const CString folder = GetProgramPath("bilder");
    const CString fresh = GetProgramPath("bilder.new");
    const CString aside = GetProgramPath("bilder.old");
    // No "bilder", but both "bilder.old" and "bilder.new": these together tell the clean-up that
    // the fresh folder was complete and only its last rename is open.
    ASSERT_TRUE(fw::RemoveDir(folder));
    ASSERT_TRUE(fw::CreateDir(aside));
    ASSERT_TRUE(fw::CreateDir(fresh));
    ASSERT_TRUE(WriteFileBytes(fresh + "\\anna.jpg", "FOTO"));
    Put("daten", "kontakte3.vdt", "NEU");
    RemoveRestoreLeftovers();
    EXPECT_EQ(ReadFileBytes(folder + "\\anna.jpg"), "FOTO");
    EXPECT_FALSE(fw::PathExists(fresh));
    EXPECT_FALSE(fw::PathExists(aside));
    EXPECT_EQ(ReadFileBytes(GetDataPath("kontakte3.vdt")), "NEU");

    // Without the folder put aside nothing shows the move had begun: the
    // fresh folder may be a staging cut short, and goes.
    ASSERT_TRUE(fw::CreateDir(fresh));
    ASSERT_TRUE(WriteFileBytes(fresh + "\\halb.jpg", "HA"));
    CFile::Remove(folder + "\\anna.jpg");
    ASSERT_TRUE(fw::RemoveDir(folder));
    RemoveRestoreLeftovers();
    EXPECT_FALSE(fw::PathExists(fresh));
    EXPECT_FALSE(fw::PathExists(folder + "\\halb.jpg"));
}

// Killed between the two renames that replace one file (the file aside as
// "<name>.old", then the staged "<name>.new" into its place), a restore
// left the file missing with both beside it. Staging had ended before the
// first rename, so the new one is whole and takes the file's place: in the
// data folder already at start (FinishFileReplacements), in both folders
// once the program is up; where that rename is refused, both stay for the
// next start. A file still there, or a staging file without the file put
// aside (a staging cut short), is handled as before.
TEST_F(BackupFolders, FileWhoseReplacementWasCutShortTakesItsPlace)
{
    using Files = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        Files before;
        bool atStart;  // FinishFileReplacements, else RemoveRestoreLeftovers
        Files after;
        bool refuseRenames = false;
    };
    // A missing file is completed when both ".old" and ".new" lie beside it. If the file is there,
    // ".new" goes and ".old" stays; if ".new" is alone, it goes and no file appears, as it may be
    // half written. If the rename is refused, neither may be deleted, since no other copy is left.
    const Case cases[] = {
        {"contacts file at start",
         {{"daten/kontakte3.vdt.old", "ALT"}, {"daten/kontakte3.vdt.new", "NEU"}},
         true,
         {{"daten/kontakte3.vdt", "NEU"}}},
        {"contacts file once up",
         {{"daten/kontakte3.vdt.old", "ALT"}, {"daten/kontakte3.vdt.new", "NEU"}},
         false,
         {{"daten/kontakte3.vdt", "NEU"}}},
        {"photo once up",
         {{"bilder/anna.jpg.old", "ALT"}, {"bilder/anna.jpg.new", "FOTO"}, {"bilder/bert.jpg", "B"}},
         false,
         {{"bilder/anna.jpg", "FOTO"}, {"bilder/bert.jpg", "B"}}},
        {"file still there",
         {{"daten/gruppen.txt", "JETZT"}, {"daten/gruppen.txt.old", "ALT"}, {"daten/gruppen.txt.new", "NEU"}},
         false,
         {{"daten/gruppen.txt", "JETZT"}, {"daten/gruppen.txt.old", "ALT"}}},
        {"nothing put aside", {{"daten/data.ini.new", "HA"}}, false, {}},
        {"its rename refused",
         {{"daten/kontakte3.vdt.old", "ALT"}, {"daten/kontakte3.vdt.new", "NEU"}},
         false,
         {{"daten/kontakte3.vdt.old", "ALT"}, {"daten/kontakte3.vdt.new", "NEU"}},
         true},
    };
    struct Refusing : fw::OsFileSystem {
        DWORD Rename(const char*, const char*) override { return fw::kOsErrAccessDenied; }
    } refusing;
    for (const Case& c : cases) {
        EnterProgram(std::string("cut") + std::to_string(&c - cases));
        for (const auto& file : c.before) {
            const size_t slash = file.first.find('/');
            Put(file.first.substr(0, slash).c_str(), file.first.substr(slash + 1).c_str(), file.second);
        }
        {
            // Held by pointer, so that the replacement is made just for the row that asks for it
            // and still ends with the block, before Snapshot.
            std::unique_ptr<fw::ScopedOsFileSystem> refused;
            if (c.refuseRenames)
                refused.reset(new fw::ScopedOsFileSystem(&refusing));
            if (c.atStart)
                FinishFileReplacements();
            else
                RemoveRestoreLeftovers();
        }
        EXPECT_EQ(Snapshot(), c.after) << c.what;
    }
}

TEST_F(BackupFolders, RestoreClosesTheStoreSoItReadsTheRestoredFile)
{
    EnterProgram("store");
    Put("daten", "kontakte3.vdt", Int32(1) + Int32(5) + std::string(248, '\0'));
    ASSERT_EQ(GetVarBase().GetNextId(), 5u);  // the store now keeps its handle
    const CString backup = GetProgramPath("s.bk4");
    ASSERT_TRUE(WriteFileBytes(backup, Entry("kontakte3.vdt", Int32(1) + Int32(9) + std::string(248, '\0'), 1)));
    ASSERT_EQ(RestoreBackupFile(backup), backupReadOk);
    // 9 stands in the new file only. A store that still held its old handle or header could answer
    // 5.
    EXPECT_EQ(GetVarBase().GetNextId(), 9u);
    CFile::Remove(backup);
}

TEST_F(BackupFolders, AutomaticBackupsGetNewNumberedFiles)
{
    EnterProgram("auto");
    Put("daten", "kontakte3.vdt", "VDT");
    Put("daten", "data.ini", "[S]");
    Put("bilder", "p.jpg", "JPG");
    g_photos = {"p.jpg"};
    ASSERT_EQ(RunAutoBackup(nullptr, ""), BACKUP_DONE);
    const CString first = GetBackupPath("autobackup.bk4");
    EXPECT_EQ(ReadFileBytes(first), Entry("kontakte3.vdt", "VDT", 3) + Entry("data.ini", "[S]", 3) +
                                        Entry("p.jpg", "JPG", 3, 1));
    ASSERT_EQ(RunAutoBackup(nullptr, ""), BACKUP_DONE);
    // The second run took number 2. Number 3 is now taken in capitals only, so the next path has
    // to be 4.
    ASSERT_TRUE(WriteFileBytes(GetBackupPath("AUTOBACKUP3.bk4"), "x"));
    EXPECT_EQ(GetAutoBackupPath(""), GetBackupPath("autobackup4.bk4")) << "names compare ignoring case";
    EXPECT_EQ(ReadFileBytes(GetBackupPath("autobackup2.bk4")), ReadFileBytes(first));
    EXPECT_EQ(ReadFileBytes(GetBackupPath("AUTOBACKUP3.bk4")), "x") << "none is overwritten";

    const CString own = GetProgramPath("eigen");
    fw::CreateDir(own);
    EXPECT_EQ(GetAutoBackupPath(own), own + "\\autobackup.bk4");
    EXPECT_EQ(GetAutoBackupPath(own + "\\"), own + "\\autobackup.bk4");
    ASSERT_EQ(RunAutoBackup(nullptr, own), BACKUP_DONE);
    // RemoveTree does not know "eigen" in the program folder, so the test clears it.
    CFile::Remove(own + "\\autobackup.bk4");
    fw::RemoveDir(own);
    EXPECT_EQ(RunAutoBackup(nullptr, GetProgramPath("fehlt")), BACKUP_FAILED);

    // Without a function that lists the photos the backup does not start.
    services_.photos = nullptr;
    EXPECT_EQ(RunAutoBackup(nullptr, ""), BACKUP_NOT_IN_USE) << "never a backup without the photos";
    for (const char* name : {"autobackup.bk4", "autobackup2.bk4", "AUTOBACKUP3.bk4"})
        CFile::Remove(GetBackupPath(name));
}

TEST(BackupEntryName, PlainNamesOnly)
{
    EXPECT_TRUE(IsBackupEntryName("kontakte3.vdt"));
    // 79 characters and a terminator fill the 80 bytes of the name field; 80 characters would
    // leave no room for it.
    EXPECT_TRUE(IsBackupEntryName(CString('a', 79)));
    EXPECT_FALSE(IsBackupEntryName(CString('a', 80)));
    // Device names are refused in small letters and with an extension too, as "com3.txt" shows.
    for (const char* bad : {"", ".", "..", " ", "a.", "a ", "a\\b", "a/b", "a:b", "LPT1", "com3.txt", "a*", "a|b"})
        EXPECT_FALSE(IsBackupEntryName(bad)) << bad;
}
