#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "store/adressfields.h"

namespace {

// Checks which address columns each default choice switches on and that every column has a title
// of its own. ColumnsOf turns the flags into a list of column indexes, so a choice is compared as
// a whole, and reports a flag that is neither 0 nor 1.
std::vector<int> ColumnsOf(unsigned which)
{
    AdressColumnFlags flags;
    GetAdressColumnDefaults(which, flags);
    std::vector<int> columns;
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
        EXPECT_TRUE(flags[i] == 0 || flags[i] == 1) << i;
        if (flags[i])
            columns.push_back(i);
    }
    return columns;
}

// The defaults decide what a fresh list, medium and label design show;
// the first two are also what files without the keys read as.
TEST(AdressFieldsTest, EachDefaultChoiceHoldsItsColumns)
{
    // The expected lists have to stand in ascending column order, as ColumnsOf collects them that
    // way.
    const struct {
        unsigned which;
        std::vector<int> columns;
    } cases[] = {
        {DEFAULT_LIST, {COLUMN_NUMBER, COLUMN_COMPANY, COLUMN_NAME, COLUMN_STREET, COLUMN_CITY, COLUMN_BIRTHDAY, COLUMN_PHONE, COLUMN_EMAIL}},
        {DEFAULT_MEDIUM, {COLUMN_COMPANY, COLUMN_NAME, COLUMN_STREET, COLUMN_CITY, COLUMN_COUNTRY}},
        {DEFAULT_DESIGN, {COLUMN_COMPANY, COLUMN_SALUTATION, COLUMN_NAME, COLUMN_STREET, COLUMN_CITY, COLUMN_COUNTRY}},
        {0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.columns, ColumnsOf(c.which)) << c.which;
}

TEST(AdressFieldsTest, EveryColumnHasATitleOfItsOwn)
{
    std::set<std::string> titles;
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i) {
        const std::string title(GetAdressColumnTitle(i));
        EXPECT_FALSE(title.empty()) << i;
        // insert reports false in second when the set already holds the title.
        EXPECT_TRUE(titles.insert(title).second) << i << " repeats " << title;
    }
    // The count is one past the last column; that index gives an empty title.
    EXPECT_EQ("", std::string(GetAdressColumnTitle(ADRESS_COLUMN_COUNT)));
}

}  // namespace
