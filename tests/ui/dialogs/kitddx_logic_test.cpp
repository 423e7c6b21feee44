// Entries the kit's data exchange reads: numbers with units and dates.
#include <gtest/gtest.h>

#include "tests/base/base_fixtures.h"
#include "ui/dialogs/kitddx_logic.h"

#include <climits>
#include <string>

namespace {

TEST(UnitNumber, LeadingNumberOfTheEntry)
{
    struct {
        const char* text;
        int value;
    } cases[] = {
        {"25 mm", 25},
        {"25mm", 25},
        {"  7 Etiketten", 7},
        {"mm", 0},
        {"", 0},
        {"-12 mm", -12},
        {"+4 mm", 4},
        {"- 4 mm", 0},
        {"3,5 mm", 3},
        {"0012", 12},
        {"2147483647 mm", INT_MAX},
        {"-2147483648 mm", INT_MIN},
        {"2147483648 mm", INT_MAX},
        {"99999999999999999999999 mm", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
        {"4294967321 mm", INT_MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, ReadUnitNumber(c.text)) << c.text;
}

TEST(UnitNumber, OnlyTheFirst98CharactersCount)
{
    std::string blanks97(97, ' ');
    EXPECT_EQ(5, ReadUnitNumber((blanks97 + "5").c_str()));
    EXPECT_EQ(5, ReadUnitNumber((blanks97 + "56").c_str()));
    EXPECT_EQ(0, ReadUnitNumber((blanks97 + " 5").c_str()));
}

TEST(UnitNumber, FormatReadsBack)
{
    struct {
        long value;
        const char* unit;
        const char* text;
    } cases[] = {
        {25, "mm", "25 mm"},
        {1, "Etikett", "1 Etikett"},
        {-3, "Etiketten", "-3 Etiketten"},
        {0, "", "0 "},
        {2147483647L, "mm", "2147483647 mm"},
    };
    for (const auto& c : cases) {
        CString text = FormatUnitNumber(c.value, c.unit);
        EXPECT_EQ(CString(c.text), text);
        EXPECT_EQ(c.value, ReadUnitNumber(text)) << c.text;
    }
}

class DateEntryTest : public RegionalTest {};

TEST_F(DateEntryTest, BlankValidAndMistypedEntries)
{
    struct {
        const char* text;
        DateEntry result;
        const char* stored;
    } cases[] = {
        {"24.12.2024", DATE_ENTRY_VALID, "24.12.2024"},
        {" 5.6.24 ", DATE_ENTRY_VALID, "05.06.2024"},
        {"", DATE_ENTRY_EMPTY, ""},
        {"    ", DATE_ENTRY_EMPTY, ""},
        {"\t", DATE_ENTRY_EMPTY, ""},
        {"abc", DATE_ENTRY_INVALID, "03.04.2005"},
        {"99.99.9999", DATE_ENTRY_INVALID, "03.04.2005"},
        {"2024-13-01", DATE_ENTRY_INVALID, "03.04.2005"},
    };
    for (const auto& c : cases) {
        CDate date;
        date.m_nDay = 3;
        date.m_nMonth = 4;
        date.m_nYear = 2005;
        EXPECT_EQ(c.result, ReadDateEntry(c.text, date)) << c.text;
        EXPECT_EQ(CString(c.stored), date.FormatDMY()) << c.text;
    }
}

TEST_F(DateEntryTest, OnlyTheFirst63CharactersCount)
{
    CDate date;
    std::string text = std::string(55, ' ') + "1.2.2020";
    EXPECT_EQ(DATE_ENTRY_VALID, ReadDateEntry(text.c_str(), date));
    EXPECT_EQ(CString("01.02.2020"), date.FormatDMY());
    // Cut to "1.2": the year of today.
    text = std::string(60, ' ') + "1.2.1999";
    EXPECT_EQ(DATE_ENTRY_VALID, ReadDateEntry(text.c_str(), date));
    EXPECT_EQ(CString("01.02.2026"), date.FormatDMY());
}

}  // namespace
