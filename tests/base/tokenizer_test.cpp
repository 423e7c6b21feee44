/*
 * Splits texts into the items of a CTokenizer, with a plain separator string or with a separator
 * character that double quotes can protect, and compares the resulting lists. The helper Items
 * copies a tokenizer's content into a vector, so count, order and text are checked in one
 * comparison. FindUnquotedChar, a search that skips quoted parts, is tested on its own.
 */
#include "base/tokenizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Reads through m_nCount and GetItem; a count that is too high would show up as extra empty
// strings, because GetItem gives an empty text outside the range.
std::vector<std::string> Items(const CTokenizer& tok)
{
    std::vector<std::string> items;
    for (int i = 0; i < tok.m_nCount; i++)
        items.push_back(tok.GetItem(i).GetString());
    return items;
}

struct SplitCase {
    const char* text;
    const char* separator;
    std::vector<std::string> items;
};

TEST(TokenizerSplit, ItemsBetweenSeparators)
{
    // The number of items is one more than the number of separators found, so "" gives one empty
    // item and "a|b|" ends with one. Matches are taken from the left without overlap: in "x===y"
    // the first "==" is used and "=y" remains. An empty separator never splits, and case matters.
    const SplitCase cases[] = {
        {"a|b", "|", {"a", "b"}},
        {"a|b|", "|", {"a", "b", ""}},
        {"", "|", {""}},
        {"|", "|", {"", ""}},
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"abc", "x", {"abc"}},
        {"x===y", "==", {"x", "=y"}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"a|B", "b", {"a|B"}},
        {"a b", "", {"a b"}},
        {"M\xFCller;K\xF6ln", ";", {"M\xFCller", "K\xF6ln"}},
    };
    for (const SplitCase& c : cases) {
        CTokenizer tok;
        EXPECT_EQ((int)c.items.size(), tok.Split(c.text, c.separator)) << c.text;
        // The public count and the array must stay in step after every split.
        EXPECT_EQ(tok.m_nCount, (int)tok.m_Items.GetSize());
        EXPECT_EQ(c.items, Items(tok)) << c.text << " at " << c.separator;
    }
}

TEST(TokenizerSplit, ConstructorSplitsOnlyGivenText)
{
    // A null text leaves the tokenizer with no items, whereas an empty text passed to Split gives
    // one.
    CTokenizer none(nullptr, ",");
    EXPECT_EQ(0, none.m_nCount);
    EXPECT_EQ(0, none.m_Items.GetSize());

    CTokenizer some("1,2,3", ",");
    EXPECT_EQ(3, some.m_nCount);
    EXPECT_STREQ("3", some.GetItem(2).GetString());
}

TEST(TokenizerSplit, SecondSplitReplacesItems)
{
    CTokenizer tok("a,b,c", ",");
    EXPECT_EQ(1, tok.Split("z", ","));
    EXPECT_EQ(std::vector<std::string>{"z"}, Items(tok));
    // The former second item "b" must be gone, not merely hidden behind the smaller count.
    EXPECT_TRUE(tok.GetItem(1).IsEmpty());
}

TEST(TokenizerSplit, TextMayBeOneOfItsOwnItems)
{
    CTokenizer tok("x-y|z", "|");
    // The argument lives in the array that this call replaces, so Split must not release the old
    // items before it has finished with the text.
    EXPECT_EQ(2, tok.Split(tok.m_Items[0], "-"));
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), Items(tok));

    CTokenizer separators("x,y|,", "|");
    // Here the separator comes from the old items as well, so both arguments need the same care.
    EXPECT_EQ(2, separators.Split(separators.m_Items[0], separators.m_Items[1]));
    EXPECT_EQ((std::vector<std::string>{"x", "y"}), Items(separators));

    CTokenizer quoted("a;\"b\"|r", "|");
    EXPECT_EQ(2, quoted.SplitQuoted(quoted.m_Items[0], ';'));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), Items(quoted));
}

TEST(TokenizerGetItem, OutsideTheItemsIsEmpty)
{
    CTokenizer tok("a|b", "|");
    // INT32_MIN catches a range check that negates the index or tests only the upper end.
    for (int index : {-1, 2, 1000, INT32_MIN}) {
        EXPECT_TRUE(tok.GetItem(index).IsEmpty()) << index;
        EXPECT_TRUE(tok.GetAt(index).IsEmpty()) << index;
    }
    EXPECT_STREQ("b", tok.GetAt(1).GetString());
}

TEST(FindUnquotedChar, FindsFirstCharOutsideQuotes)
{
    // A negative start counts as 0. The result is an index into the whole text, not an offset from
    // the start: "a;b;" searched from 2 gives 3.
    struct Case {
        const char* text;
        int start;
        char ch;
        int expected;
    } cases[] = {
        {"", 0, ';', -1},
        {"a;b", 0, ';', 1},
        {"a;b", -5, ';', 1},
        {"a;b;", 2, ';', 3},
        {"a;b", 2, ';', -1},
        {"\"a;b\";c", 0, ';', 5},
        // The quote flag starts cleared at the start position.
        {"\"a;b\";c", 1, ';', 2},
        {"x\"\";y", 0, ';', 3},
        {"\"a;b", 0, ';', -1},
        // A start at or beyond the end finds nothing, even when the last
        // character matches.
        {"a;", 2, ';', -1},
        {"a;", 100, ';', -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, FindUnquotedChar(c.text, c.start, c.ch)) << c.text << " from " << c.start;
}

struct QuotedCase {
    const char* text;
    char separator;
    std::vector<std::string> items;
};

TEST(TokenizerSplitQuoted, SeparatorsInsideDoubleQuotesStay)
{
    // Splitting comes first and trimming second. "'b;c'" is therefore cut into "'b" and "c'", and
    // then loses the apostrophe at either end. Spaces are not trimmed.
    const QuotedCase cases[] = {
        {"a;\"b;c\";'d'", ';', {"a", "b;c", "d"}},
        {"1,\"x,y\",2", ',', {"1", "x,y", "2"}},
        // Apostrophes do not protect a separator.
        {"a;'b;c'", ';', {"a", "b", "c"}},
        {"a;", ';', {"a", ""}},
        {";", ';', {"", ""}},
        {"", ';', {""}},
        {";;", ';', {"", "", ""}},
        {" a ; b ", ';', {" a ", " b "}},
        // An unclosed quote protects up to the end.
        {"\"a;b", ';', {"a;b"}},
        {"x\"\";y", ';', {"x", "y"}},
    };
    for (const QuotedCase& c : cases) {
        CTokenizer tok;
        EXPECT_EQ((int)c.items.size(), tok.SplitQuoted(c.text, c.separator)) << c.text;
        EXPECT_EQ(c.items, Items(tok)) << c.text;
    }
}

TEST(TokenizerSplitQuoted, TrimsDoubleQuotesThenApostrophes)
{
    // Whole runs of a quote character are removed from the ends, so three double quotes on either
    // side of x leave just x. Each kind gets one pass, and the order decides how nested quotes end
    // up.
    const QuotedCase cases[] = {
        {"\"'x'\"", ';', {"x"}},
        // Apostrophes go last, so the inner double quotes were not at the ends.
        {"'\"x\"'", ';', {"\"x\""}},
        // Doubled quotes inside a field are not folded.
        {"\"a\"\"b\"", ';', {"a\"\"b"}},
        {"\"\"\"x\"\"\"", ';', {"x"}},
        {"''x''", ';', {"x"}},
    };
    for (const QuotedCase& c : cases) {
        CTokenizer tok;
        tok.SplitQuoted(c.text, c.separator);
        EXPECT_EQ(c.items, Items(tok)) << c.text;
    }
}

}  // namespace
