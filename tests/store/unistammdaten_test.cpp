/*
 * Drives CUniStammdaten against a real ini file in a scratch folder and checks both what its
 * getters return and what text lands on disk. Every fixture test starts without a data file,
 * writes through the setters or as raw bytes, then reads back through m_settings or through Raw.
 * The password tests depend on call order, because a successful check or read can rewrite an old
 * stored form. The scramble test needs no file and stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/md5.h"
#include "base/scramble.h"
#include "store/passwordhash.h"
#include "store/profile.h"
#include "store/secret.h"
#include "store/unistammdaten.h"
#include "tests/common/scratch_dir.h"

namespace {

// Global values land in section GLOBAL and per-computer values in PC1. Fixing that name here keeps
// the expected file text independent of the machine running the test.
class UniStammdatenTest : public ::testing::Test {
protected:
    UniStammdatenTest() : m_path(m_dir.Path("data.ini"))
    {
        // The iteration count is set by a free function, not held in m_settings, so it would
        // outlive the test. The lowest count keeps hashing quick, and the destructor sets it to 0
        // again.
        SetPasswordHashIterations(kMinIterations);
        m_settings.m_strPath = m_path;
        m_settings.m_strComputerSection = "PC1";
    }
    ~UniStammdatenTest() override { SetPasswordHashIterations(0); }

    // Reads the file without going through m_settings, so a test sees the stored text itself.
    // "<missing>" tells an absent key from one stored with an empty value.
    std::string Raw(const char* section, const char* key)
    {
        CString value;
        return ReadProfileValue(m_path, section, key, value) ? std::string(value) : "<missing>";
    }

    // Must stay declared before m_path: members are initialised in declaration order, and m_path
    // is built from m_dir.
    ScratchDir m_dir;
    CString m_path;
    CUniStammdaten m_settings;
};

TEST_F(UniStammdatenTest, SectionsAndFileForm)
{
    EXPECT_EQ("GLOBAL", std::string(CUniStammdaten().m_strGlobalSection));
    EXPECT_TRUE(m_settings.SetGlobal("LastImport", "a.csv"));
    EXPECT_TRUE(m_settings.SetPerComputerInt("LastChild", 3));
    EXPECT_TRUE(m_settings.SetValue("Other", "k", "v"));
    // Sections appear in the order of their first write, with CRLF line ends. The next lookup
    // shows that section and key names match regardless of case.
    EXPECT_EQ("[GLOBAL]\r\nLastImport=a.csv\r\n[PC1]\r\nLastChild=3\r\n[Other]\r\nk=v\r\n", ReadFileBytes(m_path));
    EXPECT_EQ("v", std::string(m_settings.GetValue("other", "K", "d")));
    EXPECT_TRUE(m_settings.DeleteGlobal("LastImport"));
    EXPECT_EQ("none", std::string(m_settings.GetGlobal("LastImport", "none")));
}

TEST_F(UniStammdatenTest, ComputerSectionFromTheName)
{
    EXPECT_EQ("GLOBAL", std::string(CUniStammdaten::MakeComputerSection("")));
    // A name with no usable character left falls back to the global section, just like an empty
    // one.
    EXPECT_EQ("GLOBAL", std::string(CUniStammdaten::MakeComputerSection("[]=*")));
    EXPECT_EQ("Buro-PC_2", std::string(CUniStammdaten::MakeComputerSection("B\xFC"
                                                                           "ro-PC_2")));
    // This object's section is not set by the test, so only its validity can be checked, not its
    // text.
    EXPECT_TRUE(IsProfileSectionName(CUniStammdaten().m_strComputerSection));
}

TEST_F(UniStammdatenTest, EmptyValueIsTextButNotANumberOrDate)
{
    // Key n exists but is empty: the text getter returns "" rather than the fallback, while the
    // integer getter returns the fallback 7, as for a missing key. Text that is not a number, such
    // as abc, gives 0 and not the fallback.
    ASSERT_TRUE(WriteFileBytes(m_path, "[GLOBAL]\r\nd=\r\n[PC1]\r\nn=\r\nd=\r\nx=abc\r\n"));
    EXPECT_EQ("", std::string(m_settings.GetPerComputer("n", "7")));
    EXPECT_EQ(7, m_settings.GetPerComputerInt("n", 7));
    EXPECT_EQ(7, m_settings.GetPerComputerInt("missing", 7));
    EXPECT_EQ(0, m_settings.GetPerComputerInt("x", 7));  // atoi
    CDate fallback;
    fallback.Set(3, 4, 2020);
    EXPECT_EQ(fallback, m_settings.GetGlobalDate("d", fallback));
    EXPECT_TRUE(m_settings.GetPerComputerDate("d").IsEmpty());
}

TEST_F(UniStammdatenTest, DatesRoundTrip)
{
    CDate date;
    date.Set(9, 2, 2024);
    EXPECT_TRUE(m_settings.SetGlobalDate("updatecheck", date));
    EXPECT_TRUE(m_settings.SetPerComputerDate("AbgelaufenHinweis", date));
    EXPECT_EQ("09.02.2024", Raw("GLOBAL", "updatecheck"));
    EXPECT_EQ(date, m_settings.GetGlobalDate("updatecheck", CDate()));
    EXPECT_EQ(date, m_settings.GetPerComputerDate("AbgelaufenHinweis"));
    // Storing an empty date keeps the key with an empty value; Raw would give "<missing>" had the
    // key been removed.
    EXPECT_TRUE(m_settings.SetGlobalDate("updatecheck", CDate()));
    EXPECT_EQ("", Raw("GLOBAL", "updatecheck"));
}

TEST_F(UniStammdatenTest, FlagSets)
{
    const int ten[10] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    EXPECT_TRUE(m_settings.SetGlobalFlags("F", ten, 10));
    // Flags are packed eight to a number, lowest bit first: flag 0 gives 1, and flags 8 and 9 are
    // bits 0 and 1 of the second number, giving 3.
    EXPECT_EQ("1,3", Raw("GLOBAL", "F"));
    struct Case {
        const char* stored;
        int expected[10];
    } cases[] = {
        {"1,3", {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"1,,3", {1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
        {"255", {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {"", {0}},
        {"2,1,255,255", {0, 1, 0, 0, 0, 0, 0, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_settings.SetGlobal("F", c.stored));
        int flags[10];
        // Filled with 9 beforehand so that a flag the getter leaves untouched shows up as a
        // mismatch.
        for (int& f : flags) f = 9;
        m_settings.GetGlobalFlags("F", flags, 10);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(c.expected[i], flags[i]) << c.stored << " flag " << i;
    }
    int hundred[100] = {0};
    hundred[99] = 1;
    EXPECT_TRUE(m_settings.SetGlobalFlags("G", hundred, 100));
    // 100 flags need 13 numbers; flag 99 is bit 3 of the last one (12 * 8 + 3), hence 8.
    EXPECT_EQ("0,0,0,0,0,0,0,0,0,0,0,0,8", Raw("GLOBAL", "G"));
    EXPECT_TRUE(m_settings.SetGlobalFlags("H", hundred, 0));
    EXPECT_EQ("", Raw("GLOBAL", "H"));
}

TEST_F(UniStammdatenTest, OverlongValueReadsAndWritesCut)
{
    ASSERT_TRUE(WriteFileBytes(m_path, "[GLOBAL]\r\nk=" + std::string(9000, 'x') + "\r\n"));
    // Values are limited to 8095 characters; a longer one yields its beginning, not the fallback.
    EXPECT_EQ(std::string(8095, 'x'), std::string(m_settings.GetGlobal("k", "d")));
    EXPECT_TRUE(m_settings.SetPerComputer("p", CString('z', 9000)));
    EXPECT_EQ(std::string(8095, 'z'), std::string(m_settings.GetPerComputer("p", "d")));
}

TEST(ShiftScrambleTest, LowerCasesAndKeepsOtherCharacters)
{
    EXPECT_EQ("qmx", std::string(ShiftScrambleString("abc", 1)));  // fixed alphabet
    // Covers mixed case with digits, punctuation, a letter outside ASCII, a long run of one
    // letter, and the empty string.
    const char* texts[] = {"GeHeim99", "a-b c!", "\xC4pfel", "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz", ""};
    for (const char* text : texts) {
        const CString encoded = ShiftScrambleString(text, 1);
        EXPECT_EQ(std::strlen(text), static_cast<size_t>(encoded.GetLength()));
        CString lower = text;
        for (int i = 0; i < lower.GetLength(); ++i) {
            if (lower[i] >= 'A' && lower[i] <= 'Z') lower.SetAt(i, static_cast<char>(lower[i] + 32));
        }
        // The loop above lowers only A to Z, but the scrambling lowers this umlaut too, so its
        // expected form is set by hand.
        if (lower == "\xC4pfel") lower = "\xE4pfel";
        EXPECT_EQ(std::string(lower), std::string(ShiftScrambleString(encoded, 0))) << text;
    }
    EXPECT_EQ("-", std::string(ShiftScrambleString("-", 1)));
}

TEST_F(UniStammdatenTest, StartPasswordIsHashedAndCheckedIgnoringCase)
{
    EXPECT_FALSE(m_settings.HasStoredPassword());
    // With nothing stored, even an empty password is refused, so an absent password never counts
    // as a match.
    EXPECT_FALSE(m_settings.CheckStoredPassword(""));
    ASSERT_TRUE(m_settings.SetStoredPassword("GeHeim"));
    const std::string stored = Raw("GLOBAL", "Eingabe");
    EXPECT_EQ(0u, stored.find("pbkdf2-sha256$"));
    // The stored text must not contain the old scrambled form either, since that form can be
    // turned back into the password.
    EXPECT_EQ(std::string::npos, stored.find(std::string(ShiftScrambleString("geheim", 1))));
    EXPECT_TRUE(m_settings.HasStoredPassword());
    EXPECT_TRUE(m_settings.CheckStoredPassword("geheim"));
    EXPECT_TRUE(m_settings.CheckStoredPassword("GEHEIM"));
    EXPECT_FALSE(m_settings.CheckStoredPassword("geheim1"));
    EXPECT_FALSE(m_settings.CheckStoredPassword(""));
    ASSERT_TRUE(m_settings.SetStoredPassword(""));
    EXPECT_FALSE(m_settings.HasStoredPassword());
    EXPECT_FALSE(m_settings.CheckStoredPassword(""));
}

TEST_F(UniStammdatenTest, OldScrambledStartPasswordIsReplacedOnceItMatches)
{
    const CString old = ShiftScrambleString("Alt1", 1);
    ASSERT_TRUE(m_settings.SetGlobal("Eingabe", old));
    // A failed check must leave the old form in place; only a match supplies the password needed
    // to compute the new hash. The last check then runs against that hash.
    EXPECT_FALSE(m_settings.CheckStoredPassword("alt2"));
    EXPECT_EQ(std::string(old), Raw("GLOBAL", "Eingabe"));
    EXPECT_TRUE(m_settings.CheckStoredPassword("ALT1"));
    EXPECT_EQ(0u, Raw("GLOBAL", "Eingabe").find("pbkdf2-sha256$"));
    EXPECT_TRUE(m_settings.CheckStoredPassword("alt1"));
}

TEST_F(UniStammdatenTest, BrokenHashNeverMatches)
{
    // The prefix makes this count as a stored password, but its last two fields are unusable, so
    // no input matches, not even their literal text.
    ASSERT_TRUE(m_settings.SetGlobal("Eingabe", "pbkdf2-sha256$1000$zz$zz"));
    EXPECT_TRUE(m_settings.HasStoredPassword());
    EXPECT_FALSE(m_settings.CheckStoredPassword("zz"));
    EXPECT_FALSE(m_settings.CheckStoredPassword(""));
}

TEST_F(UniStammdatenTest, CloudPasswordKeepsOnlyTheProtectedDigest)
{
    ASSERT_TRUE(m_settings.SetCloudPassword("Kennwort"));
    const std::string stored = Raw("GLOBAL", "cloudpw");
    EXPECT_TRUE(IsProtectedSecret(stored.c_str()));
    EXPECT_EQ(std::string::npos, stored.find("Kennwort"));
    // What can be read back is the MD5 digest, not the password; on disk that digest is kept in
    // protected form.
    EXPECT_EQ(std::string(GetMD5Hex("Kennwort")), std::string(m_settings.GetCloudPasswordHash()));
    ASSERT_TRUE(m_settings.SetCloudPassword(""));
    EXPECT_EQ("", std::string(m_settings.GetCloudPasswordHash()));
}

TEST_F(UniStammdatenTest, OldScrambledCloudPasswordIsReplaced)
{
    // Here 0 produces the stored form, whereas ShiftScrambleString encodes with 1.
    ASSERT_TRUE(m_settings.SetGlobal("cloudpw", ScrambleString("Kennwort", 0)));
    ASSERT_TRUE(m_settings.SetGlobalScrambled("clouduser", "max"));
    EXPECT_EQ("max", std::string(m_settings.GetGlobalUnscrambled("clouduser")));
    // This read also replaces the stored value with the protected form, so the second read below
    // takes the other path and must give the same digest.
    EXPECT_EQ(std::string(GetMD5Hex("Kennwort")), std::string(m_settings.GetCloudPasswordHash()));
    EXPECT_TRUE(IsProtectedSecret(Raw("GLOBAL", "cloudpw").c_str()));
    EXPECT_EQ(std::string(GetMD5Hex("Kennwort")), std::string(m_settings.GetCloudPasswordHash()));
}

TEST_F(UniStammdatenTest, ForeignProtectedFormIsNotRead)
{
    // Picks a form that this build does not recognise as its own, since the protection differs
    // between builds. Reading it gives an empty digest and leaves the stored text unchanged.
    const char* foreign = IsProtectedSecret("dpapi$00") ? "unprotected-test$6162" : "dpapi$00";
    ASSERT_TRUE(m_settings.SetGlobal("cloudpw", foreign));
    EXPECT_EQ("", std::string(m_settings.GetCloudPasswordHash()));
    EXPECT_EQ(foreign, Raw("GLOBAL", "cloudpw"));
}

}  // namespace
