/*
 * Checks when the password of the online account has to be asked for again after a restore, and
 * what the default online store answers. Each fixture test runs in a scratch program folder whose
 * "data.ini" is written by Put and then read and changed by the functions under test, so that file
 * carries the state from step to step. A separate test asks the store used when none is installed.
 */
#include "backup/backupcloud.h"

#include <gtest/gtest.h>

#include <string>

#include "base/folders.h"
#include "fw/osenv.h"
#include "store/unistammdaten.h"
#include "tests/common/scratch_dir.h"

namespace {

// A program folder whose "data.ini" a restore has just brought.
class RestoredSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_ = fw::GetCurrentDir();
        dir_ = home_ + "\\t_restored_settings";
        fw::CreateDir(dir_);
        fw::CreateDir(dir_ + "\\daten");
        fw::SetCurrentDir(dir_);
        ResetProgramFoldersForTest();
    }
    void TearDown() override
    {
        // RemoveDir takes only an empty folder, so the file goes first.
        CFile::Remove(GetDataPath("data.ini"));
        fw::SetCurrentDir(home_);
        ResetProgramFoldersForTest();
        fw::RemoveDir(dir_ + "\\daten");
        fw::RemoveDir(dir_);
    }
    static void Put(const std::string& ini) { ASSERT_TRUE(WriteFileBytes(GetDataPath("data.ini"), ini)); }

    CString home_;
    CString dir_;
};

}  // namespace

TEST_F(RestoredSettings, PasswordOfAnotherUserIsAskedForAgain)
{
    // The protected form of another build or user cannot be read here.
    const std::string foreign = "[GLOBAL]\r\nusecloud=1\r\nclouduser=abc\r\ncloudpw=dpapi$0102\r\n";
    Put(foreign);
    // Only a stored password that cannot be read, together with usecloud=1, counts; a missing one
    // does not.
    const struct {
        const char* ini;
        BOOL unreadable;
    } cases[] = {
        {"[GLOBAL]\r\nusecloud=1\r\nclouduser=abc\r\ncloudpw=dpapi$0102\r\n", TRUE},
        {"[GLOBAL]\r\nusecloud=0\r\nclouduser=abc\r\ncloudpw=dpapi$0102\r\n", FALSE},
        {"[GLOBAL]\r\nclouduser=abc\r\ncloudpw=dpapi$0102\r\n", FALSE},
        {"[GLOBAL]\r\nusecloud=1\r\nclouduser=abc\r\n", FALSE},
    };
    for (const auto& c : cases) {
        Put(c.ini);
        EXPECT_EQ(IsCloudPasswordUnreadable(), c.unreadable) << c.ini;
    }

    Put(foreign);
    // An empty password is refused and leaves the unreadable one in the file.
    EXPECT_FALSE(StoreCloudPassword(""));
    EXPECT_TRUE(IsCloudPasswordUnreadable());
    ASSERT_TRUE(StoreCloudPassword("Geheim"));
    EXPECT_FALSE(IsCloudPasswordUnreadable());
    CUniStammdaten settings;
    EXPECT_EQ(settings.GetCloudPasswordHash().GetLength(), 32) << "the digest this user can read again";
    EXPECT_EQ(ReadFileBytes(GetDataPath("data.ini")).find("Geheim"), std::string::npos);
}

TEST(BackupCloudDefault, WithoutTheOnlineStoreNothingIsLoggedIn)
{
    CBackupCloud& cloud = GetBackupCloud();
    EXPECT_FALSE(cloud.IsLoggedIn());
    EXPECT_FALSE(cloud.TransferCloudToLocal(nullptr));
}
