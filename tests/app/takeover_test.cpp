// The take-over of a version-1 and a version-2 installation into a program
// folder, through the contacts side the application installs: the old
// folder stays byte-identical, the contacts arrive in the current layout.
#include "app/appservices.h"
#include "backup/takeover.h"
#include "backup/backupcloud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/date.h"
#include "base/filehelpers.h"
#include "base/folders.h"
#include "contacts/adress.h"
#include "contacts/gruppen.h"
#include "fw/osenv.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"
#include "tests/contacts/fake_contactos.h"

namespace {

// Shifting puts the low byte first on a machine of any byte order: 17 becomes the bytes 11 00 00
// 00.
std::string Int32(DWORD v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

// One version-1 record of 500 bytes.
std::string OldRecord(int used, const char* name, int salutation, const char* street, const char* photo,
                      BYTE groups0)
{
    // The zero fill ends each text put in below, as long as the text is shorter than its field.
    // Each replace takes out as many bytes as it puts in, so the record keeps its length and the
    // later offsets stay right.
    std::string r(OLD_RECORD_SIZE, '\0');
    r[0] = static_cast<char>(used);
    r.replace(1, 4, Int32(17));
    r.replace(9, std::strlen(name), name);
    r[57] = static_cast<char>(salutation);
    // The shifts bind tighter than the |, so 12 lands in the lowest byte, 5 in the next and 1970
    // in the upper two: 0C 05 B2 07 in the record.
    r.replace(58, 4, Int32(12 | 5 << 8 | 1970 << 16));
    r.replace(74, std::strlen(street), street);
    r.replace(114, 9, "12345 Ort");
    r.replace(154, std::strlen(photo), photo);
    r.replace(194, 5, "01234");
    r[364] = static_cast<char>(groups0);
    return r;
}

// A contact of another block file than the program's.
class COldAdress : public CAdress {
public:
    explicit COldAdress(CVarBase& store) : m_store(store) {}
    CVarBase& GetStore() override { return m_store; }
    CVarBase& m_store;
};

// The program's backup services with the test's online store, if any.
class TakeOverServices : public CAppBackupServices {
public:
    // Falls back to the application's own online store while the test has set none. The pointer is
    // not owned: a test that points it at a local object has to clear it before that object goes.
    CBackupCloud& GetBackupCloud() override { return cloud ? *cloud : CAppBackupServices::GetBackupCloud(); }
    CBackupCloud* cloud = nullptr;
};

// Gives each test a tree named "to_" and the test's name, with the current program in "prog" and
// the old installation in "alt". SetUp turns the process-wide state (current folder, program
// folders, contact store, backup services) to that tree, and TearDown turns it back.
class TakeOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fw::GetCurrentDir().GetString();
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = home_ + "/to_" + info->name();
        RemoveTree(root_);
        for (const char* sub : {"", "/prog", "/prog/daten", "/prog/bilder", "/alt", "/alt/daten", "/alt/bilder"})
            fw::CreateDir((root_ + sub).c_str());
        // The order counts: the program folders are reset after the change of folder, and only
        // then does GetDataPath give the store a path below "prog".
        fw::SetCurrentDir((root_ + "/prog").c_str());
        ResetProgramFoldersForTest();
        GetVarBase().SetPath(GetDataPath("kontakte3.vdt"));
        SetBackupServices(&services_);
        // Ends in a backslash, so the tests append names to it directly.
        old_ = (root_ + "\\alt\\").c_str();
    }
    void TearDown() override
    {
        SetBackupServices(nullptr);
        // Closed before RemoveTree, since Windows does not delete a file that is open without
        // delete sharing. The current folder is left further down for a like reason: it cannot be
        // removed while it is current.
        GetVarBase().Close();
        GetVarBase().SetPath("daten.vdt");
        CKundengruppen::GetInstance().Reset();
        fw::SetCurrentDir(home_.c_str());
        ResetProgramFoldersForTest();
        RemoveTree(root_);
    }

    // Deletes depth first, as only an empty folder can be removed. A folder that does not exist is
    // no error here, which SetUp relies on.
    static void RemoveTree(const std::string& dir)
    {
        std::vector<DirEntry> entries;
        if (ListDirectory((dir + "/*").c_str(), entries)) {
            for (const DirEntry& e : entries) {
                const std::string path = dir + "/" + e.name.GetString();
                if (e.directory)
                    RemoveTree(path);
                else
                    CFile::Remove(path.c_str());
            }
        }
        fw::RemoveDir(dir.c_str());
    }

    // path -> bytes of every file below the folder.
    static void Snapshot(const std::string& dir, std::map<std::string, std::string>& files)
    {
        std::vector<DirEntry> entries;
        ListDirectory((dir + "/*").c_str(), entries);
        for (const DirEntry& e : entries) {
            const std::string path = dir + "/" + e.name.GetString();
            if (e.directory)
                Snapshot(path, files);
            else
                files[path] = ReadFileBytes(path.c_str());
        }
    }
    std::map<std::string, std::string> OldFolder() const
    {
        std::map<std::string, std::string> files;
        Snapshot(root_ + "/alt", files);
        return files;
    }

    void PutOld(const char* name, const std::string& bytes) const
    {
        // ASSERT leaves only this helper; the calling test runs on, marked as failed.
        ASSERT_TRUE(WriteFileBytes((old_ + name).GetString(), bytes));
    }
    void PutCurrent(const char* name, const std::string& bytes) const
    {
        ASSERT_TRUE(WriteFileBytes(GetDataPath(name), bytes));
    }

    // The current program's contacts by name field.
    static std::map<std::string, CString> ContactsByName(int field)
    {
        std::map<std::string, CString> found;
        CAdress contact;
        // One object is read through the whole store, each call going on from the contact before.
        // The key joins fields 3 and 1, so a person is "Muster, Max|" and a firm "|Muster GmbH";
        // two contacts with the same key would leave one entry.
        while (contact.ReadNextLocal())
            found[std::string(contact.feld[3]) + "|" + std::string(contact.feld[1])] = contact.feld[field];
        return found;
    }

    // A version-2 block file with two contacts in the old layout.
    void MakeVersion2Folder()
    {
        CVarBase store((old_ + "daten\\kontakte.vdt").GetString());
        // A global switch that is on while the two records are written, so that they get the old
        // layout. It has to be off again before the take-over reads or writes contacts.
        g_bVersion2Layout = 1;
        const char* const names[] = {"Alt, Anna", "Berg, Bob"};
        // Seen from "bilder", the second name leads to the "boese.jpg" put into the old root
        // below. Because that file exists, a missing copy shows a refused name and not a missing
        // source.
        const char* const photos[] = {"anna.jpg", "..\\boese.jpg"};
        for (int i = 0; i < 2; ++i) {
            COldAdress contact(store);
            contact.Reset();
            // A day in the past, so the test can tell it from the day of the take-over.
            contact.created.Set(1, 2, 2003);
            contact.anrede = 1;
            contact.feld[0] = "17";
            contact.feld[3] = names[i];
            contact.feld[4] = "Weg 2";
            contact.feld[FIELD_PHOTO] = photos[i];
            contact.gruppen[3] = 1;
            ASSERT_TRUE(store.WriteNewRecord(contact, TRUE));
        }
        g_bVersion2Layout = 0;
        store.Close();
        PutOld("daten\\data.ini", "[GLOBAL]\r\nZusatz1=Alt\r\n");
        PutOld("bilder\\anna.jpg", "ANNA-JPG");
        PutOld("boese.jpg", "NEVER");
    }

    TakeOverServices services_;
    std::string home_;
    std::string root_;
    CString old_;
};

}  // namespace

TEST_F(TakeOver, Version2ContactsArriveInTheCurrentLayoutAndTheOldFolderStaysAsItWas)
{
    MakeVersion2Folder();
    // The old side has no such file, so this shows that the take-over also removes what the old
    // installation lacks.
    PutCurrent("gruppen.txt", "current groups");
    PutCurrent("data.ini", "[GLOBAL]\r\nZusatz1=Neu\r\n");
    const auto before = OldFolder();

    volatile int cancel = 0;
    ASSERT_EQ(RunTakeOverVersion2(old_, &cancel), takeOverDone);
    EXPECT_EQ(OldFolder(), before);

    CDate today;
    today.SetToday();
    std::vector<std::string> names;
    CAdress contact;
    while (contact.ReadNextLocal()) {
        names.push_back(contact.feld[3].GetString());
        EXPECT_EQ(contact.feld[4], "Weg 2") << "the street keeps its field across the layouts";
        EXPECT_EQ(contact.feld[0], "17");
        EXPECT_EQ(contact.anrede, 1);
        EXPECT_EQ(contact.gruppen[3], 1);
        EXPECT_TRUE(contact.created == today) << "the creation date is the day of the take-over";
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Alt, Anna", "Berg, Bob"}));
    EXPECT_EQ(ReadFileBytes(GetDataPath("data.ini")), "[GLOBAL]\r\nZusatz1=Alt\r\n");
    EXPECT_FALSE(FileExists(GetDataPath("gruppen.txt"))) << "the old installation had none";
    EXPECT_EQ(ReadFileBytes(GetPicturePath("anna.jpg")), "ANNA-JPG");
    EXPECT_FALSE(FileExists(GetProgramPath("boese.jpg"))) << "a photo name with a path is not followed";
    GetVarBase().Close();  // and the journal of the open store with it
    std::vector<DirEntry> left;
    ListDirectory(GetDataPath("*"), left);
    EXPECT_EQ(left.size(), 2u) << "no temporary file stays behind";
}

// Logged in, the taken-over data go into the online store with the
// take-over dialog owning the transfer's progress dialog.
TEST_F(TakeOver, Version2CopiesIntoTheOnlineStoreUnderTheGivenOwner)
{
    struct Online : CBackupCloud {
        std::vector<CWnd*> owners;
        int saved = 0;
        BOOL IsLoggedIn() override { return TRUE; }
        // A refused fetch does not stop the take-over, which still ends in takeOverDone below.
        BOOL TransferCloudToLocal(CWnd*) override { return FALSE; }
        BOOL TransferLocalToCloud(CWnd* owner) override
        {
            owners.push_back(owner);
            return TRUE;
        }
        void ClearAllCaches() override {}
        void SaveAccount() override { ++saved; }
        CString GetErrorText() override { return CString(); }
    } online;
    MakeVersion2Folder();
    int window = 0;  // only its address is passed on
    CWnd* dialog = reinterpret_cast<CWnd*>(&window);
    volatile int cancel = 0;
    services_.cloud = &online;
    const TakeOverResult result = RunTakeOverVersion2(old_, &cancel, dialog);
    // Cleared before the first ASSERT, which may leave the test and end the life of "online".
    services_.cloud = nullptr;
    ASSERT_EQ(result, takeOverDone);
    EXPECT_EQ(online.saved, 1);
    EXPECT_EQ(online.owners, std::vector<CWnd*>{dialog});
}

TEST_F(TakeOver, CancelledOrRefusedVersion2TakeOverChangesNothing)
{
    PutCurrent("kontakte3.vdt", std::string(256, '\0'));
    PutCurrent("data.ini", "[GLOBAL]\r\nZusatz1=Neu\r\n");
    std::map<std::string, std::string> current;
    // Taken once, before all three attempts, so the comparison at the end covers each of them.
    Snapshot(root_ + "/prog", current);

    volatile int cancel = 0;
    EXPECT_EQ(RunTakeOverVersion2(old_, &cancel), takeOverNoSource) << "no block file";
    PutOld("daten\\kontakte.vdt", "not a block file at all");
    EXPECT_EQ(RunTakeOverVersion2(old_, &cancel), takeOverNoSource) << "a header that is not one";
    // Removed so that MakeVersion2Folder starts a new block file instead of opening the broken
    // one.
    CFile::Remove((old_ + "daten\\kontakte.vdt").GetString());

    MakeVersion2Folder();
    cancel = 1;
    EXPECT_EQ(RunTakeOverVersion2(old_, &cancel), takeOverCancelled);
    std::map<std::string, std::string> after;
    Snapshot(root_ + "/prog", after);
    EXPECT_EQ(after, current);
}

TEST_F(TakeOver, Version1RecordsBecomeContactsWithScaledPhotosAndTheirGroups)
{
    FakeContactOs os;
    // The middle record has used 0 and is skipped. Salutation 2 puts the name into field 3 and
    // salutation 3 into field 1, as the keys below show.
    PutOld("daten\\adressen.dat", OldRecord(1, "Muster, Max", 2, "Hauptstr. 1", "max.jpg", 0x21) +
                                      OldRecord(0, "Frei", 0, "", "", 0) +
                                      OldRecord(1, "Muster GmbH", 3, "Ring 9", "..\\x.jpg", 0x02));
    // Numbers in the file start at 1, group indexes at 0: "1;Kunden" becomes index 0. The 0x21 of
    // the first record also sets bit 5, which has no line here, so index 5 gets a made-up name,
    // "Gruppe 6".
    PutOld("daten\\adrgroup.txt", "1;Kunden\r\n2;Freunde\r\n");
    PutOld("bilder\\max.jpg", "MAX-JPG");
    PutCurrent("data.ini", "[GLOBAL]\r\nZusatz1=Neu\r\n");
    const auto before = OldFolder();

    volatile int cancel = 0;
    ASSERT_EQ(RunTakeOverVersion1(old_, &cancel), takeOverDone);
    EXPECT_EQ(OldFolder(), before);
    EXPECT_FALSE(FileExists(GetDataPath("data.ini"))) << "the old version had no settings file";

    const auto photos = ContactsByName(FIELD_PHOTO);
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_EQ(photos.at("Muster, Max|"), "max.jpg");
    EXPECT_EQ(photos.at("|Muster GmbH"), "") << "a photo name with a path is dropped";
    EXPECT_EQ(ReadFileBytes(GetPicturePath("max.jpg")), "MAX-JPG");
    EXPECT_EQ(os.thumbnails.size(), 1u);
    EXPECT_EQ(ContactsByName(4).at("Muster, Max|"), "Hauptstr. 1");
    EXPECT_EQ(ContactsByName(7).at("|Muster GmbH"), "01234");

    // A new object loads what was written to disk, independent of the shared instance.
    CKundengruppen groups;
    ASSERT_TRUE(groups.Load());
    EXPECT_EQ(groups.GetName(0), "Kunden");
    EXPECT_EQ(groups.GetName(1), "Freunde");
    EXPECT_EQ(groups.GetName(5), "Gruppe 6");
    EXPECT_EQ(groups.GetSymbol(5), TAKEOVER_GROUP_SYMBOL);
}

TEST_F(TakeOver, Version1FolderWithoutAddressFileRemovesNothing)
{
    PutCurrent("data.ini", "[GLOBAL]\r\nZusatz1=Neu\r\n");
    volatile int cancel = 0;
    // The missing source has to be noticed before "data.ini" is removed, which a successful
    // version-1 take-over does.
    EXPECT_EQ(RunTakeOverVersion1(old_, &cancel), takeOverNoSource);
    EXPECT_EQ(ReadFileBytes(GetDataPath("data.ini")), "[GLOBAL]\r\nZusatz1=Neu\r\n");
    EXPECT_FALSE(FileExists((old_ + "daten\\adressen.dat").GetString())) << "the old file is never created";
}
