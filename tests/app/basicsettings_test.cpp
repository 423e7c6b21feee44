// The basic settings dialog's decisions and what it stores: the start-page
// choices, the password fields with their placeholder, and the settings
// file afterwards, which never holds the password or a reversible form.
#include "app/basicsettings.h"

#include "store/passwordhash.h"
#include "store/profile.h"
#include "store/stammdaten.h"
#include "tests/common/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Takes a stored start page to its position in the list, then through that item's data back to the
// page: page 6 is choice 1, and the data of choice 1 gives 6 again. Choice 0 stands for page -1.
TEST(StartPageChoice, MapsStartAtViewBothWays)
{
    struct Case {
        int startPage, choice;
    } cases[] = {
        {-1, 0},
        {6, 1},
        {0, 2},
        {3, 3},
        {4, 4},
        // Pages the list does not offer show no selection.
        {1, -1},
        {2, -1},
        {5, -1},
        {7, -1},
        {-2, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindStartPageChoice(c.startPage), c.choice) << c.startPage;
        // A page without a choice has no list item, so there is no data to turn back.
        if (c.choice < 0)
            continue;
        const DWORD data = StartPageItemData(c.choice);
        EXPECT_EQ(data & 0xFF, 255u) << "no image";
        EXPECT_EQ(StartPageOfChoice(true, data), c.startPage);
    }
    EXPECT_EQ(StartPageOfChoice(false, 0), -1) << "nothing selected stores the last page";
    EXPECT_EQ(StartPageChoiceText(0), 1292u);
    EXPECT_EQ(StartPageChoiceText(4), 1296u);
}

// The stored flag decides only when both fields are empty: with a password stored that removes it,
// without one nothing changes. Fields that differ are a mismatch, also when one of them still
// holds the placeholder.
TEST(PasswordEditDecision, FollowsTheTwoFields)
{
    const CString placeholder = kPasswordPlaceholder;
    struct Case {
        BOOL stored;
        CString password, repetition;
        PasswordEdit expected;
        const char* what;
    } cases[] = {
        {TRUE, placeholder, placeholder, PASSWORD_KEEP, "fields left as they were"},
        {TRUE, "", "", PASSWORD_REMOVE, "both fields cleared"},
        {FALSE, "", "", PASSWORD_KEEP, "no password before or after"},
        {TRUE, "neu", "neu", PASSWORD_SET, "new password"},
        {FALSE, "neu", "neu", PASSWORD_SET, "first password"},
        {TRUE, "Neu", "neu", PASSWORD_MISMATCH, "letter case counts"},
        {TRUE, "", placeholder, PASSWORD_MISMATCH, "only one field cleared"},
        {TRUE, "neu", placeholder, PASSWORD_MISMATCH, "only one field typed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecidePasswordEdit(c.stored, c.password, c.repetition), c.expected) << c.what;
}

class BasicSettingsStore : public ::testing::Test {
protected:
    BasicSettingsStore() : m_path(m_dir.Path("data.ini"))
    {
        // The iteration count is shared by the process, not held by m_settings. The minimum keeps
        // the hashing in these tests short, and the destructor passes 0 so that it does not stay
        // set for later tests.
        SetPasswordHashIterations(kMinIterations);
        m_settings.m_strPath = m_path;
        m_settings.m_strComputerSection = "PC1";
    }
    ~BasicSettingsStore() override { SetPasswordHashIterations(0); }

    CBasicSettings Loaded()
    {
        CBasicSettings values;
        LoadBasicSettings(m_settings, values);
        return values;
    }
    // Both password fields set to text, then OK.
    BOOL SaveWithPassword(const CString& text)
    {
        // Starts from the loaded values, so captions and start page are saved back as they were
        // and just the password changes.
        CBasicSettings values = Loaded();
        values.m_strPassword = text;
        values.m_strRepetition = text;
        return SaveBasicSettings(m_settings, values);
    }
    std::string StoredPassword()
    {
        CString value;
        // A missing key gives "<missing>", which keeps it apart from a key with an empty value.
        return ReadProfileValue(m_path, "GLOBAL", "Eingabe", value) ? std::string(value) : "<missing>";
    }
    std::string FileText()
    {
        // Read as raw bytes, so that comparing two results notices any change and a search sees
        // the bytes as stored.
        std::ifstream in(std::string(fw::NativePath(m_path)), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Must stay declared before m_path, which the constructor fills from it; members are
    // initialised in the order of their declaration.
    ScratchDir m_dir;
    CString m_path;
    CStammDaten m_settings;
};

TEST_F(BasicSettingsStore, WithoutPasswordTheFieldsStartEmpty)
{
    const CBasicSettings values = Loaded();
    EXPECT_FALSE(values.m_bPasswordStored);
    EXPECT_TRUE(values.m_strPassword.IsEmpty());
    EXPECT_TRUE(values.m_strRepetition.IsEmpty());
    EXPECT_EQ(values.m_nStartPage, -1);
    EXPECT_STREQ(values.m_strCaption[2], "Zusatzfeld 3");
}

// Follows one password through set, keep and remove. CheckPassword accepts another letter case,
// including \xD6 for \xF6, the capital and small umlaut in Windows-1252, but not a plain o in its
// place. This differs from the dialog's two fields, where letter case counts.
TEST_F(BasicSettingsStore, PasswordIsSetKeptAndRemovedButNeverStoredReadably)
{
    const CString password = "Kennw\xF6rt";  // with an umlaut, Windows-1252
    ASSERT_TRUE(SaveWithPassword(password));
    EXPECT_TRUE(m_settings.HasPassword());
    EXPECT_TRUE(m_settings.CheckPassword("KENNW\xD6RT")) << "other letter case";
    EXPECT_FALSE(m_settings.CheckPassword("Kennwort"));
    const std::string hash = StoredPassword();
    EXPECT_TRUE(IsPasswordHash(hash.c_str())) << hash;
    const std::string file = FileText();
    // Looks for the password as typed, in lower case, and in lower case after ShiftScrambleString,
    // a form that could be turned back.
    for (const CString& readable : {password, CString("kennw\xF6rt"), ShiftScrambleString("kennw\xF6rt", 1)})
        EXPECT_EQ(file.find(readable.GetString()), std::string::npos) << file;

    // Shown again: the placeholder in both fields; OK keeps the same hash.
    CBasicSettings values = Loaded();
    EXPECT_TRUE(values.m_bPasswordStored);
    EXPECT_STREQ(values.m_strPassword, kPasswordPlaceholder);
    EXPECT_STREQ(values.m_strRepetition, kPasswordPlaceholder);
    ASSERT_TRUE(SaveBasicSettings(m_settings, values));
    // An equal hash shows that the placeholder was taken as "keep" and not hashed as if it were a
    // new password.
    EXPECT_EQ(StoredPassword(), hash);

    ASSERT_TRUE(SaveWithPassword(""));
    EXPECT_FALSE(m_settings.HasPassword());
    EXPECT_FALSE(Loaded().m_bPasswordStored);
}

// The caption and start page are changed together with the differing passwords, and the file must
// still be the same byte for byte: the mismatch has to be found before any value is written, or
// the settings would be half saved.
TEST_F(BasicSettingsStore, DifferingFieldsStoreNothing)
{
    ASSERT_TRUE(SaveWithPassword("alt"));
    const std::string before = FileText();
    CBasicSettings values = Loaded();
    values.m_strCaption[0] = "Geburtsort";
    values.m_strPassword = "neu";
    values.m_strRepetition = "Neu";
    values.m_nStartPage = 3;
    EXPECT_FALSE(SaveBasicSettings(m_settings, values));
    EXPECT_EQ(FileText(), before);
    EXPECT_TRUE(m_settings.CheckPassword("alt"));
}

// An emptied caption comes back empty, not as its default text, while the untouched third one
// still reads "Zusatzfeld 3".
TEST_F(BasicSettingsStore, CaptionsAndStartPageAreStored)
{
    CBasicSettings values = Loaded();
    values.m_strCaption[0] = "Geburtsort";
    values.m_strCaption[1] = "";
    values.m_nStartPage = 3;
    ASSERT_TRUE(SaveBasicSettings(m_settings, values));
    const CBasicSettings again = Loaded();
    EXPECT_STREQ(again.m_strCaption[0], "Geburtsort");
    EXPECT_STREQ(again.m_strCaption[1], "");
    EXPECT_STREQ(again.m_strCaption[2], "Zusatzfeld 3");
    EXPECT_EQ(again.m_nStartPage, 3);
    EXPECT_EQ(m_settings.GetStartAtView(), 3);
}

}  // namespace
