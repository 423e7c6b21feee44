// The signature check of downloaded installers under Wine: copies of an
// installer stand-in signed at test time (tests/cloud/server/sign.sh), the
// test CA trusted in the test prefix only, downloaded from the test server.

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <string>

#include "cloud/installer.h"
#include "cloud/update.h"
#include "tests/cloud/cloud_server.h"

namespace {

// Has to match the signer name in the test certificate exactly; the trusted case compares it with
// GetSigner.
const char kPublisher[] = "Tabulon3 Test Publisher";

class InstallerCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::string why;
        s_ready = s_server.Load(why);
        s_why = why;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_ready) << s_why;
        s_server.Must("updateinfo", {});
        ASSERT_TRUE(CreatePrivateDownloadFolder(folder));
    }
    void TearDown() override
    {
        // The marker is written next to the installer. It goes first, since Windows does not
        // remove a folder that still holds a file.
        DeleteFileA(file + ".started");
        RemoveDownload(file, folder);
    }
    // Downloads one of the signed copies into the private folder.
    void Fetch(const char* name)
    {
        // Remembered in the fixture, so that the tests and TearDown work on the same path.
        file = JoinDownloadPath(folder, name);
        CString base;
        base.Format("https://127.0.0.1:%d/", s_server.Port("port"));
        ASSERT_TRUE(HttpDownloadFile(base, CString("download/") + name, file, nullptr, 0, nullptr)) << name;
    }
    static bool WaitForFile(const CString& path)
    {
        // Gives up after 60 seconds. The unsigned difference stays right when the tick counter
        // wraps: from 0xFFFFFFF0 to 0x10 it gives 0x20, so 32 ms.
        const DWORD start = GetTickCount();
        while (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) {
            if (GetTickCount() - start > 60000) return false;
            Sleep(20);
        }
        return true;
    }
    // Whether a process of that file name runs now.
    static bool Running(const char* exeName)
    {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot == INVALID_HANDLE_VALUE) return false;
        PROCESSENTRY32 entry = {};
        // Process32First fails unless the size of the structure has been filled in.
        entry.dwSize = sizeof(entry);
        bool found = false;
        for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry))
            found = lstrcmpiA(entry.szExeFile, exeName) == 0;
        CloseHandle(snapshot);
        return found;
    }

    static CloudTestServer s_server;
    static bool s_ready;
    static std::string s_why;
    CString folder;
    CString file;
};

CloudTestServer InstallerCheckTest::s_server;
bool InstallerCheckTest::s_ready = false;
std::string InstallerCheckTest::s_why;

TEST_F(InstallerCheckTest, RefusedInstallersAreNeverStarted)
{
    struct Case {
        const char* name;
        const char* publisher;
        InstallerCheck expected;
    } cases[] = {
        {"unsigned.exe", kPublisher, INSTALLER_UNSIGNED},
        {"tampered.exe", kPublisher, INSTALLER_BAD_SIGNATURE},
        {"rogue.exe", kPublisher, INSTALLER_UNTRUSTED},
        {"otherpub.exe", kPublisher, INSTALLER_WRONG_PUBLISHER},
        {"serverauth.exe", kPublisher, INSTALLER_UNTRUSTED},  // a server's certificate signs no code
        {"signed.exe", "Another Maker", INSTALLER_WRONG_PUBLISHER},
        {"signed.exe", "", INSTALLER_WRONG_PUBLISHER},
    };
    // The last two cases use a correctly signed file: another publisher is refused, and an empty
    // one does not stand for any publisher.
    for (const Case& c : cases) {
        Fetch(c.name);
        CCheckedInstaller installer;
        EXPECT_EQ(c.expected, installer.Check(file, c.publisher)) << c.name << " / " << c.publisher;
        // Start has to refuse by itself after a failed Check, even if a caller ignores the result.
        EXPECT_FALSE(installer.Start(folder)) << c.name;
        // Started, the stand-in would run now or have left its marker whole.
        EXPECT_FALSE(Running(c.name)) << c.name;
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(file + ".started")) << c.name;
        // The folder is passed as empty, so only the file goes and the next case can download into
        // the same folder.
        RemoveDownload(file, "");
    }
}

TEST_F(InstallerCheckTest, MissingFileIsRefused)
{
    CCheckedInstaller installer;
    // A path without a file gets its own result and is not reported as unsigned.
    EXPECT_EQ(INSTALLER_MISSING, installer.Check(JoinDownloadPath(folder, "none.exe"), kPublisher));
}

TEST_F(InstallerCheckTest, TrustedInstallerIsHeldAgainstWritesAndStarted)
{
    Fetch("signed.exe");
    CCheckedInstaller installer;
    ASSERT_EQ(INSTALLER_TRUSTED, installer.Check(file, kPublisher));
    EXPECT_STREQ(kPublisher, installer.GetSigner());
    // This open allows others to read and write, so a refusal can only come from the handle the
    // checked installer keeps. That handle bars changes between the check and the start, when the
    // file could otherwise be exchanged.
    HANDLE writer = CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(INVALID_HANDLE_VALUE, writer);
    if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
    // Deleting has to fail as well, or another file could be put under the same name.
    EXPECT_FALSE(DeleteFileA(file));
    ASSERT_TRUE(installer.Start(folder));
    // The marker comes from the started program itself, which proves that it ran and not just that
    // Start returned true.
    EXPECT_TRUE(WaitForFile(file + ".started"));
}

}  // namespace
