/*
 * Tests how a full name is split and put together again, and how a first name is looked up in the
 * lists w.csv and m.csv. The name tests switch a process-wide language index, which helps decide
 * where a last name starts, and put it back afterwards. The list tests write small files, query
 * them and reset the loaded lists before and after, because the lookup keeps state between calls.
 */
#include "base/personname.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/basetexts.h"
#include "base/folders.h"
#include "fw/file.h"
#include "tests/common/scratch_dir.h"

namespace {

class PersonName : public ::testing::Test {
protected:
    void TearDown() override { SetLanguageIndex(0); }
};

TEST_F(PersonName, SplitByLanguage)
{
    // A comma wins over the language: what precedes it is the last name and the rest is taken
    // untrimmed, hence " Manfred". Without one, a particle known to the language starts the last
    // name: "de" does so for language 1 but not for 0, where the split falls at the last space.
    struct Case {
        int language;
        const char* full;
        const char* first;
        const char* last;
    } cases[] = {
        {0, "Johann Wolfgang von Goethe", "Johann Wolfgang", "von Goethe"},
        {0, "Jan de Vries", "Jan de", "Vries"},
        {1, "Jan de Vries", "Jan", "de Vries"},
        {3, "Ludwig van Beethoven", "Ludwig", "van Beethoven"},
        {2, "Ludwig van Beethoven", "Ludwig van", "Beethoven"},
        {0, "Mustermann, Manfred", " Manfred", "Mustermann"},
        {0, ",Manfred", "Manfred", ""},
        {0, "Mustermann,", "", "Mustermann"},
        {0, "Mustermann", "", "Mustermann"},
        {0, "Hans von", "Hans", "von"},
        {0, "von Trapp", "", "von Trapp"},
        {0, "VON Goethe", "", "VON Goethe"},
        {0, "Anna  Berg", "Anna ", "Berg"},
        {0, "", "", ""},
    };
    for (const Case& c : cases) {
        SetLanguageIndex(c.language);
        // Preset to junk so that an output left unwritten shows up, even where the expected part
        // is empty.
        CString first = "x", last = "y";
        SplitPersonName(c.full, first, last);
        EXPECT_EQ(first, c.first) << c.full << " / " << c.language;
        EXPECT_EQ(last, c.last) << c.full << " / " << c.language;
    }
}

TEST_F(PersonName, FormatByOrder)
{
    // Order 0 gives the first name, 1 the last, 2 first then last, 3 last, comma, first. Parts are
    // trimmed and a missing part takes its separator with it, so ",Manfred" in order 3 is plain
    // "Manfred".
    struct Case {
        const char* full;
        int order;
        const char* result;
    } cases[] = {
        {"Johann Wolfgang von Goethe", 3, "von Goethe, Johann Wolfgang"},
        {"Mustermann, Manfred", 2, "Manfred Mustermann"},
        {"Mustermann, Manfred", 0, "Manfred"},
        {"Mustermann, Manfred", 1, "Mustermann"},
        {"Mustermann", 2, "Mustermann"},
        {"Mustermann", 3, "Mustermann"},
        {"Mustermann ,  Manfred ", 3, "Mustermann, Manfred"},
        {",Manfred", 3, "Manfred"},
        {"Anna Berg", 7, "Anna Berg"},
        {"Anna Berg", -1, "Anna Berg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPersonName(c.full, c.order), c.result) << c.full << " / " << c.order;
}

// The lists are read from the program folder, which is the test's working
// folder; each test writes its own and removes them.
class FirstNames : public ::testing::Test {
protected:
    void SetUp() override { ResetFirstNameListsForTest(); }
    void TearDown() override
    {
        CFile::Remove(GetProgramPath("w.csv"));
        CFile::Remove(GetProgramPath("m.csv"));
        ResetFirstNameListsForTest();
    }
    static void Write(const char* name, const std::string& bytes)
    {
        // ASSERT_TRUE returns from Write alone; the calling test runs on after a failed write.
        ASSERT_TRUE(WriteFileBytes(GetProgramPath(name), bytes));
    }
};

TEST_F(FirstNames, GenderFromTheLists)
{
    Write("w.csv", "Anna\r\nKim\r\nJ\xFCrgina\r\nMarie-Luise\r\nAnne Marie\r\n");
    Write("m.csv", "Peter\nkim\nJ\xDCRGEN\n");
    // Kim stands in both lists, so neither gender wins. The capital umlaut DC in the list has to
    // match the small FC in the query, and "Pete" shows that a prefix is no match.
    struct Case {
        const char* name;
        int gender;
    } cases[] = {
        {"Anna", 2},
        {"ANNA", 2},
        {"anna", 2},
        {"Peter", 1},
        {"J\xFCrgen", 1},
        {"j\xFCrgina", 2},
        {"Kim", 0},
        {"Nobody", 0},
        {"", 0},
        {"Marie-Luise", 2},
        {"Anne Marie", 2},
        {"Anne", 0},
        {"Pete", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGenderFromFirstName(c.name), c.gender) << c.name;
}

TEST_F(FirstNames, MissingListsDecideNothing)
{
    // Nothing is reset between these steps, so the later answers depend on the files being looked
    // for anew.
    EXPECT_EQ(GetGenderFromFirstName("Anna"), 0);
    // Without a female list the lists are read again on the next call.
    Write("m.csv", "Peter\n");
    EXPECT_EQ(GetGenderFromFirstName("Peter"), 1);
    Write("w.csv", "Anna\n");
    EXPECT_EQ(GetGenderFromFirstName("Anna"), 2);
}

TEST_F(FirstNames, ShippedLists)
{
    const char* source = std::getenv("TABULO_SOURCE");
    if (!source)
        GTEST_SKIP() << "TABULO_SOURCE not set";
    std::string root = source;
#ifdef _WIN32
    // Wine maps drive Z: to the Unix root by default, so a path without a drive letter resolves
    // there.
    root = "Z:" + root;
#endif
    Write("w.csv", ReadFileBytes((root + "/res/runtime/w.csv").c_str()));
    Write("m.csv", ReadFileBytes((root + "/res/runtime/m.csv").c_str()));
    struct Case {
        const char* name;
        int gender;
    } cases[] = {{"Anna", 2}, {"Sabine", 2}, {"Peter", 1}, {"J\xFCrgen", 1}, {"Andrea", 0}, {"Xyzzy", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetGenderFromFirstName(c.name), c.gender) << c.name;
}

}  // namespace
