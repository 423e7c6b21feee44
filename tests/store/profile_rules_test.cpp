// The checked layer over the profile functions, in both builds: no name or
// value can add a key or a section to "data.ini".
#include <gtest/gtest.h>

#include <string>

#include "store/profile.h"
#include "tests/common/scratch_dir.h"

namespace {

TEST(ProfileRulesTest, NamesThatCouldStartALineAreRefused)
{
    // The two kinds of name differ in what would break their line. A section name may hold "=" or
    // start with ";" but has no brackets, while a key may hold brackets after its first visible
    // character but no "=" and no leading ";". Control characters and names that are empty or
    // blank are refused for both.
    struct Case {
        const char* name;
        bool section;
        bool key;
    } cases[] = {
        {"GLOBAL", true, true},
        {"My PC-1_x", true, true},
        {"a]b", false, true},
        {"x[y", false, true},
        {"[evil]", false, false},
        {"  [evil", false, false},
        {";comment", true, false},
        {"a=b", true, false},
        {"=", true, false},
        {"a\r\n[evil]", false, false},
        {"a\nb", false, false},
        {"a\tb", false, false},
        {"", false, false},
        {" \t ", false, false},
        {"\xE4rger", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.section, IsProfileSectionName(c.name) != FALSE) << c.name;
        EXPECT_EQ(c.key, IsProfileKeyName(c.name) != FALSE) << c.name;
    }
}

TEST(ProfileRulesTest, HostileValueAddsNoLine)
{
    ScratchDir dir;
    const CString path = dir.Path("data.ini");
    // Only the CR and LF characters are dropped, so the text stays on one line. The first "=" ends
    // the key, and the later ones, as in "x=1", belong to the value.
    ASSERT_TRUE(WriteProfileValue(path, "GLOBAL", "Absender", "a\r\n[evil]\r\nx=1\rEingabe=\n"));
    EXPECT_EQ("[GLOBAL]\r\nAbsender=a[evil]x=1Eingabe=\r\n", ReadFileBytes(path));
    CString value;
    EXPECT_TRUE(ReadProfileValue(path, "GLOBAL", "Absender", value));
    EXPECT_EQ("a[evil]x=1Eingabe=", std::string(value));
    // Neither the section nor the key spelled out inside the value may be found as one of its own.
    EXPECT_FALSE(ReadProfileValue(path, "evil", "x", value));
    EXPECT_FALSE(ReadProfileValue(path, "GLOBAL", "Eingabe", value));
}

TEST(ProfileRulesTest, RefusedNamesWriteNothingAndReadAsMissing)
{
    ScratchDir dir;
    const CString path = dir.Path("data.ini");
    const char* keys[] = {"x\r\ny", "a=b", "[evil]", ";c", "", "  "};
    for (const char* key : keys) {
        EXPECT_FALSE(WriteProfileValue(path, "GLOBAL", key, "1")) << key;
        EXPECT_FALSE(DeleteProfileValue(path, "GLOBAL", key)) << key;
    }
    const char* sections[] = {"A]\r\n[B", "S[x]", "", "GLOBAL\n"};
    for (const char* section : sections) EXPECT_FALSE(WriteProfileValue(path, section, "k", "1")) << section;
    // No file existed before, so this result shows that the refused calls did not even create one.
    EXPECT_EQ("<cannot open>", ReadFileBytes(path));

    // This line reads as key "a" with the value "b=1". Asking for "a=b" must fail on the name
    // itself and leave the caller's value untouched.
    ASSERT_TRUE(WriteFileBytes(path, "[GLOBAL]\r\na=b=1\r\n"));
    CString value = "unchanged";
    EXPECT_FALSE(ReadProfileValue(path, "GLOBAL", "a=b", value));
    EXPECT_EQ("unchanged", std::string(value));
}

TEST(ProfileRulesTest, ValuesReadBackAsWritten)
{
    ScratchDir dir;
    const CString path = dir.Path("data.ini");
    // Reading a profile value trims blanks at its ends and takes off one matching pair of quotes,
    // so most of these would come back changed if written as they are. The last two are exactly
    // kProfileValueMax long: any protection added around the blank in front must not cost the
    // value its last character.
    const std::string values[] = {
        "",
        "3",
        "  lead",
        "trail ",
        "\tboth\t",
        "\"quoted\"",
        "'single'",
        "\"",
        "'x\"",
        "\"\"",
        "mid \"dle\" x",
        std::string(kProfileValueMax, 'v'),
        " " + std::string(kProfileValueMax - 1, 'w'),
    };
    int i = 0;
    for (const std::string& v : values) {
        CString key;
        key.Format("k%d", i++);
        ASSERT_TRUE(WriteProfileValue(path, "GLOBAL", key, v.c_str())) << v.size();
        // Starting with other text shows that the empty value was really read and not just left
        // over.
        CString back = "not read";
        EXPECT_TRUE(ReadProfileValue(path, "GLOBAL", key, back)) << v.size();
        EXPECT_EQ(v, std::string(back)) << key;
    }
}

TEST(ProfileRulesTest, OverlongValuesAreCut)
{
    ScratchDir dir;
    const CString path = dir.Path("data.ini");
    const std::string max(kProfileValueMax, 'x');
    CString value;
    // Written cut, also when the cut leaves a blank at the end (kept in quotes).
    const struct {
        std::string written, stored;
    } cases[] = {{max + "z", max}, {std::string(9000, 'w'), std::string(kProfileValueMax, 'w')}, {std::string(kProfileValueMax - 1, 'v') + "  v", std::string(kProfileValueMax - 1, 'v') + " "}};
    // In the last case the text is kProfileValueMax + 2 long: the cut drops one blank and the
    // final "v", and the remaining blank must survive the read.
    for (const auto& c : cases) {
        EXPECT_TRUE(WriteProfileValue(path, "GLOBAL", "k", c.written.c_str()));
        ASSERT_TRUE(ReadProfileValue(path, "GLOBAL", "k", value));
        EXPECT_EQ(c.stored, std::string(value));
    }

    // A hand-edited file with a longer value: read cut; the next key is intact.
    ASSERT_TRUE(WriteFileBytes(path, "[GLOBAL]\r\nk=" + std::string(9000, 'y') + "\r\nj=1\r\n"));
    ASSERT_TRUE(ReadProfileValue(path, "GLOBAL", "k", value));
    EXPECT_EQ(std::string(kProfileValueMax, 'y'), std::string(value));
    EXPECT_TRUE(ReadProfileValue(path, "GLOBAL", "j", value));
    EXPECT_EQ("1", std::string(value));
}

TEST(ProfileRulesTest, MissingAndEmptyDiffer)
{
    ScratchDir dir;
    const CString path = dir.Path("data.ini");
    // "empty=" is a key with an empty value, while "bare" has no "=" and so counts as missing.
    ASSERT_TRUE(WriteFileBytes(path, "[GLOBAL]\r\nempty=\r\nbare\r\n"));
    CString value = "x";
    // Section and key names match without regard to case.
    EXPECT_TRUE(ReadProfileValue(path, "global", "EMPTY", value));
    EXPECT_EQ("", std::string(value));
    EXPECT_FALSE(ReadProfileValue(path, "GLOBAL", "bare", value));
    EXPECT_FALSE(ReadProfileValue(path, "GLOBAL", "missing", value));
    EXPECT_TRUE(DeleteProfileValue(path, "GLOBAL", "empty"));
    // Deleting a key that is already gone still succeeds; in the tests above, DeleteProfileValue
    // fails for refused names.
    EXPECT_TRUE(DeleteProfileValue(path, "GLOBAL", "empty"));
    EXPECT_FALSE(ReadProfileValue(path, "GLOBAL", "empty", value));
}

}  // namespace
