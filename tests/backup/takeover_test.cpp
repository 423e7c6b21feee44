/*
 * Checks how folders, groups and contacts of two earlier program versions are taken over, and
 * which automatic backup settings are accepted. The folder tests swap the registry for a function
 * that answers from two globals; their fixture installs it and resets the remembered folders
 * before and after each test, so no path carries over. The other tests need no fixture and pass
 * their input directly, for example as a group file or raw record bytes.
 */
#include "backup/takeover.h"
#include "backup/autobackup.h"
#include "backup/backupcloud.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "tests/common/scratch_dir.h"

namespace {

std::string g_v1Path;
std::string g_v2Path;

// An empty string stands for a missing entry, which is also the answer while the matching global
// is empty.
CString FakeRegistry(const CString& key, const CString& value)
{
    if (value != "Path")
        return CString();
    if (key.Find("Tabulonmanager") >= 0)
        return g_v1Path.c_str();
    if (key.Find("Tabulon2/Tabulon2") >= 0)
        return g_v2Path.c_str();
    return CString();
}

class TakeOverFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetTakeOverRegistryReaderForTest(&FakeRegistry);
        ResetTakeOverFoldersForTest();
    }
    void TearDown() override
    {
        SetTakeOverRegistryReaderForTest(nullptr);
        ResetTakeOverFoldersForTest();
        g_v1Path.clear();
        g_v2Path.clear();
    }
};

}  // namespace

TEST_F(TakeOverFolders, PathsOfBothVersionsGetTheirSeparators)
{
    g_v1Path = "C:\\alt\\tabulon";
    g_v2Path = "D:/tabulon2/";
    // The first path has no closing separator and gets a backslash. The slash ending the second
    // counts as one and stays, which gives the mixed D:/tabulon2/daten\kontakte.vdt.
    EXPECT_EQ(GetOldDataPath("adressen.dat"), "C:\\alt\\tabulon\\daten\\adressen.dat");
    EXPECT_EQ(GetOldPicturePath("a.jpg"), "C:\\alt\\tabulon\\bilder\\a.jpg");
    EXPECT_EQ(GetVersion2Path(), "D:/tabulon2/");
    EXPECT_EQ(GetVersion2DataPath("kontakte.vdt"), "D:/tabulon2/daten\\kontakte.vdt");
    EXPECT_EQ(GetVersion2PicturePath("b.jpg"), "D:/tabulon2/bilder\\b.jpg");

    // Cached after the first non-empty answer; the dialog's choice wins.
    g_v2Path = "E:\\other";
    EXPECT_EQ(GetVersion2Path(), "D:/tabulon2/");
    SetTakeOverFolder(2, "F:\\chosen");
    EXPECT_EQ(GetVersion2Path(), "F:\\chosen\\");
    SetTakeOverFolder(1, "G:\\v1\\");
    EXPECT_EQ(GetOldProgramPath(), "G:\\v1\\");
}

TEST_F(TakeOverFolders, NoRegistryEntryAndNoDefaultInstallationGiveNoFolder)
{
    EXPECT_EQ(GetOldProgramPath(), "");
    EXPECT_EQ(GetVersion2Path(), "");
}

TEST(TakeOverNames, DefaultVersion2FolderFollowsTheLanguage)
{
    const struct {
        const char* code;
        const char* name;
    } cases[] = {{"de", "tabulon2"}, {"com", "tabulin2"}, {"fr", "tabulen2"}, {"es", "tabulos2"}, {"pl", "Tabuly2"}, {"nl", "tabulon2"}, {"it", "tabulon2"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetVersion2DefaultName(c.code), c.name) << c.code;
}

TEST(TakeOverGroups, NamesAreFoundByLinePosition)
{
    ScratchDir dir;
    COldGroupList list;
    EXPECT_TRUE(list.Load(dir.Path("fehlt.txt"))) << "a missing file is an empty list";
    EXPECT_EQ(list.GetName(0), "");
    EXPECT_EQ(list.GetId(0), -1);

    // The blank line and the one without a semicolon take positions 1 and 2, so Lieferanten is at
    // 3. Its id is read as 12 despite the spaces, while the name keeps them. The loop adds
    // positions 4 to 104, so G99 is the last one kept.
    std::string text = "7;Kunden\r\n  \r\nkein Semikolon\r\n 12 ; Lieferanten ;x\r\n";
    for (int i = 4; i < 105; ++i)
        text += std::to_string(i) + ";G" + std::to_string(i) + "\r\n";
    const CString path = dir.Path("adrgroup.txt");
    ASSERT_TRUE(WriteFileBytes(path, text));
    ASSERT_TRUE(list.Load(path));
    EXPECT_EQ(list.GetName(0), "Kunden");
    EXPECT_EQ(list.GetId(0), 7);
    EXPECT_EQ(list.GetName(1), "") << "a blank line still counts";
    EXPECT_EQ(list.GetName(2), "");
    EXPECT_EQ(list.GetName(3), " Lieferanten ");
    EXPECT_EQ(list.GetId(3), 12);
    EXPECT_EQ(list.GetName(99), "G99");
    EXPECT_EQ(list.GetName(100), "") << "at most 100 lines";
    EXPECT_EQ(list.GetName(-1), "");
}

TEST(TakeOverMapping, SalutationDecidesBetweenNameAndCompany)
{
    // With salutation 2, the text with a comma stays a name and the one without becomes the
    // company. Salutations 0 and 1 keep it as the name even without a comma, and 4 turns into 2
    // with the text as company.
    const struct {
        int salutation;
        const char* name;
        int expectSalutation;
        const char* expectName;
        const char* expectCompany;
    } cases[] = {
        {2, "Muster, Max", 2, "Muster, Max", ""},
        {2, "Muster GmbH", 2, "", "Muster GmbH"},
        {0, "Muster GmbH", 0, "Muster GmbH", ""},
        {1, "Anna", 1, "Anna", ""},
        {4, "Verein", 2, "", "Verein"},
    };
    for (const auto& c : cases) {
        // The initializer sets the used byte to 1 and the rest to zero, so the texts copied in
        // below need no terminator of their own.
        BYTE bytes[OLD_RECORD_SIZE] = {1};
        std::memcpy(bytes + 9, c.name, std::strlen(c.name));
        bytes[57] = static_cast<BYTE>(c.salutation);
        bytes[364] = 0x21;  // groups 0 and 5
        std::memcpy(bytes + 74, "Weg 1", 5);
        std::memcpy(bytes + 274, "a@b.de", 6);
        CAdresse1 old;
        old.Deserialize(bytes, sizeof bytes);
        CTakeOverContact contact;
        MapVersion1Record(old, contact);
        EXPECT_EQ(contact.salutation, c.expectSalutation) << c.name;
        EXPECT_EQ(contact.name, c.expectName) << c.name;
        EXPECT_EQ(contact.company, c.expectCompany) << c.name;
        EXPECT_EQ(contact.street, "Weg 1");
        EXPECT_EQ(contact.email, "a@b.de");
        EXPECT_TRUE(contact.groups[0] && contact.groups[5] && !contact.groups[1]);
    }
}

TEST(AutoBackupInputCheck, OnlyASwitchedOnBackupNeedsADateAndAWritableFolder)
{
    ScratchDir dir;
    AutoBackupSettings settings;
    settings.folder = dir.Dir();
    EXPECT_EQ(CheckAutoBackupInput(settings), autoBackupInputOk) << "off: stored unchecked";
    // The steps share one settings object, so each result follows from the last change. The folder
    // is already writable here, which leaves the unset date as the only reason to refuse.
    settings.on = 1;
    EXPECT_EQ(CheckAutoBackupInput(settings), autoBackupNeedsDate);
    settings.next.SetToday();
    EXPECT_EQ(CheckAutoBackupInput(settings), autoBackupInputOk);
    EXPECT_FALSE(FileExists(dir.Path("writetest.txt"))) << "the test file is removed again";
    settings.folder = dir.Dir() + "\\fehlt";
    EXPECT_EQ(CheckAutoBackupInput(settings), autoBackupFolderRefused);
    settings.folder.Empty();
    EXPECT_EQ(CheckAutoBackupInput(settings), autoBackupFolderRefused);
}
