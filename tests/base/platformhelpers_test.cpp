/*
 * Tests helpers that need no window: version codes, registry path parsing, the rule for what the
 * shell may open, dialog filter strings and the computer name. The shell rule consults a
 * process-wide list of registered paths, so its test clears that list before and after use.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/folders.h"
#include "base/platformhelpers.h"

namespace {

TEST(PlatformHelpersTest, WindowsVersionCodes)
{
    // Codes stand for ranges rather than exact versions: 5.0 still counts as 4, 6.1 is 7, an
    // unknown 6.9 falls in with 8, and 7.0 already gives 10.
    struct Case {
        DWORD major, minor;
        int code;
    } cases[] = {{4, 0, 4}, {5, 0, 4}, {5, 1, 5}, {5, 2, 5}, {6, 0, 6}, {6, 1, 7}, {6, 2, 8}, {6, 3, 8}, {6, 9, 8}, {7, 0, 10}, {10, 0, 10}};
    for (const Case& c : cases) EXPECT_EQ(c.code, WindowsVersionCode(c.major, c.minor)) << c.major << "." << c.minor;
}

TEST(PlatformHelpersTest, RegistryKeyPaths)
{
    RegistryKeyPath path;
    ASSERT_TRUE(ParseRegistryKeyPath("hkey_current_user/Software//Tabulo/", &path));
    EXPECT_TRUE(path.currentUser);
    ASSERT_EQ(2, path.keys.GetSize());
    EXPECT_EQ("Software", std::string(path.keys[0]));
    EXPECT_EQ("Tabulo", std::string(path.keys[1]));
    // The same path object is reused, so currentUser has to be overwritten, not just set on a
    // match.
    ASSERT_TRUE(ParseRegistryKeyPath("HKLM/SOFTWARE", &path));
    EXPECT_FALSE(path.currentUser);
    EXPECT_FALSE(ParseRegistryKeyPath("HKEY_CURRENT_USER", &path));
    EXPECT_FALSE(ParseRegistryKeyPath("", &path));
}

TEST(PlatformHelpersTest, ShellOpensWebAddressesAndOwnFilesOnly)
{
    ClearShellOpenPathsForTest();
    const CString tmp = GetTmpPath("");
    const CString data = GetDataPath("brief.pdf");
    // Web and mail schemes pass, as do files below the temporary, data and backup folders. Dot
    // segments, a line break in an address and a path that merely starts like tmp are refused.
    struct Case {
        CString target;
        bool allowed;
    } cases[] = {
        {"https://example.org/a?b=c", true},
        {"HTTP://example.org", true},
        {"mailto:info@example.org", true},
        {"ftp://example.org", false},
        {"javascript:alert(1)", false},
        {"file:///C:/Windows/system32/calc.exe", false},
        {"http://example.org/\nx", false},
        {"calc.exe", false},
        {"C:\\Windows\\system32\\cmd.exe", false},
        {tmp + "\\bericht.html", true},
        {tmp, true},
        {data, true},
        {GetBackupPath("") + "b.zip", true},
        {tmp + "\\..\\..\\evil.exe", false},
        {tmp + "\\.\\x", false},
        {tmp + "x\\y.exe", false},
        {GetPicturePath("bild.jpg"), false},
        {"\\\\server\\share\\x.exe", false},
        {"\\\\?\\" + tmp + "\\x", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.allowed, IsShellOpenAllowed(c.target) != FALSE) << c.target.GetString();

    CString other = GetBaseFolder() + "export.csv";
    EXPECT_FALSE(IsShellOpenAllowed(other));
    RegisterShellOpenPath(other);
    EXPECT_TRUE(IsShellOpenAllowed(other));
    ClearShellOpenPathsForTest();
    EXPECT_FALSE(IsShellOpenAllowed(other));
}

TEST(PlatformHelpersTest, DialogFilters)
{
    std::string filter = MakeDialogFilter("Texte|*.txt|Alle|*.*||");
    // The filter holds NULs, so the length is given: 22 characters with the bars turned into NULs,
    // plus two more, make 24.
    EXPECT_EQ(std::string("Texte\0*.txt\0Alle\0*.*\0\0\0\0", 24), filter);
    EXPECT_EQ(std::string("\0\0", 2), MakeDialogFilter(""));
    EXPECT_EQ("csv", std::string(StripDots(".csv")));
    EXPECT_EQ("tarz", std::string(StripDots("tar.z")));
}

TEST(PlatformHelpersTest, ComputerNameIsCachedAndShort)
{
    CString name = GetLocalComputerName();
    EXPECT_LE(name.GetLength(), 15);
    EXPECT_EQ(std::string(name), std::string(GetLocalComputerName()));
}

}  // namespace
