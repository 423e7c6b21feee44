/*
 * Checks the sort functions that leave the keys in place and return an order: element i is the
 * position of the key that belongs at place i. The small tests fix exact orders, including how
 * equal keys fall; the property tests feed random keys and check that neighbours never decrease
 * and that each position occurs once. Lengths around 100 matter, because longer inputs take the
 * partition path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/arrays.h"
#include "base/indexsort.h"
#include "base/syshelpers.h"

namespace {

// A null order becomes an empty vector, so comparing it with an expected order fails instead of
// reading through null.
std::vector<int> ToVector(const SortIndex& order, int n)
{
    return order ? std::vector<int>(order.get(), order.get() + n) : std::vector<int>();
}

std::vector<int> Descending(int n)
{
    std::vector<int> v;
    for (int i = n - 1; i >= 0; --i) v.push_back(i);
    return v;
}

CStringArray Texts(std::initializer_list<const char*> items)
{
    CStringArray a;
    for (const char* t : items) a.Add(t);
    return a;
}

// Once sorted, a permutation of n positions reads 0, 1, 2 and so on. The order must not be null
// when n is above 0, so callers test it first.
bool IsPermutation(const SortIndex& order, int n)
{
    std::vector<int> v = ToVector(order, n);
    std::sort(v.begin(), v.end());
    for (int i = 0; i < n; ++i) {
        if (v[static_cast<size_t>(i)] != i) return false;
    }
    return true;
}

// With fewer than two keys there is nothing to order and the result is null, which callers must
// take as "leave as is".
TEST(IndexSortTest, NoOrderBelowTwoKeys)
{
    int one = 5;
    DWORD uone = 5;
    EXPECT_FALSE(GetIntSortIndex(&one, 1));
    EXPECT_FALSE(GetIntSortIndex(nullptr, 0));
    EXPECT_FALSE(GetUIntSortIndex(&uone, 1));
    EXPECT_FALSE(GetStringSortIndex(Texts({"a"})));
    EXPECT_FALSE(GetNumberTextSortIndex(CStringArray()));
}

TEST(IndexSortTest, EqualKeysComeOutReversed)
{
    // 99 and 100 lie on either side of the partition threshold; the reversal has to hold on both
    // paths.
    for (int n : {2, 99, 100, 150}) {
        std::vector<int> keys(static_cast<size_t>(n), 7);
        std::vector<DWORD> ukeys(static_cast<size_t>(n), 7);
        EXPECT_EQ(Descending(n), ToVector(GetIntSortIndex(keys.data(), n), n)) << n;
        EXPECT_EQ(Descending(n), ToVector(GetUIntSortIndex(ukeys.data(), n), n)) << n;
        CStringArray texts;
        for (int i = 0; i < n; ++i) texts.Add("same");
        EXPECT_EQ(Descending(n), ToVector(GetStringSortIndex(texts), n)) << n;
    }
}

TEST(IndexSortTest, LaterEqualKeysGoInFront)
{
    int keys[] = {3, 1, 3, 1};
    // The ones stand at 1 and 3 and come out as 3, 1; the threes stand at 0 and 2 and come out as
    // 2, 0.
    EXPECT_EQ((std::vector<int>{3, 1, 2, 0}), ToVector(GetIntSortIndex(keys, 4), 4));
}

TEST(IndexSortTest, SignedAndUnsignedReadTheSameBits)
{
    int keys[] = {-5, 3, 0};
    // -5 becomes 4294967291 as a DWORD, so the key that sorts first as signed sorts last as
    // unsigned.
    DWORD ukeys[] = {static_cast<DWORD>(-5), 3, 0};
    EXPECT_EQ((std::vector<int>{0, 2, 1}), ToVector(GetIntSortIndex(keys, 3), 3));
    EXPECT_EQ((std::vector<int>{2, 1, 0}), ToVector(GetUIntSortIndex(ukeys, 3), 3));
}

TEST(IndexSortTest, TextsByBytesUpperCaseFirst)
{
    // One copy gives 4 texts, 40 copies give 160, which is beyond the partition threshold.
    for (int copies : {1, 40}) {
        CStringArray texts;
        for (int c = 0; c < copies; ++c) {
            for (const char* t : {"b", "B", "a", "A"}) texts.Add(t);
        }
        const int n = static_cast<int>(texts.GetSize());
        SortIndex order = GetStringSortIndex(texts);
        ASSERT_TRUE(order);
        for (int i = 0; i < n; ++i) {
            // Equal texts form blocks of "copies" entries. With 40 copies, places 0 to 39 hold
            // "A", 40 to 79 "B", 80 to 119 "a" and the rest "b".
            const char* expected = i < copies ? "A" : i < 2 * copies ? "B"
                                                  : i < 3 * copies   ? "a"
                                                                     : "b";
            ASSERT_EQ(expected, std::string(texts[order[i]])) << n << " " << i;
        }
    }
}

TEST(IndexSortTest, TrailingNumberThenText)
{
    CStringArray texts = Texts({"Haus 10", "Haus 9", "B 5", "A 5", "ohne"});
    // "ohne" has no number and comes first. The two fives are ordered by text, A before B, and 9
    // comes before 10 because numbers are compared by value.
    EXPECT_EQ((std::vector<int>{4, 3, 2, 1, 0}), ToVector(GetNumberTextSortIndex(texts), 5));
}

// Sorted output never decreases and is a permutation, for random keys of
// every spread (few distinct values, skewed, full range) and lengths on
// both sides of the partition threshold.
TEST(IndexSortPropertyTest, OutputNeverDecreases)
{
    // The fixed seed gives the same keys on every run, so a failure can be repeated.
    std::mt19937 rng(20261215);
    const int lengths[] = {2, 3, 50, 99, 100, 101, 257, 1000, 5000};
    for (int round = 0; round < 12; ++round) {
        for (int n : lengths) {
            std::vector<int> keys(static_cast<size_t>(n));
            std::vector<DWORD> ukeys(static_cast<size_t>(n));
            CStringArray texts;
            CDateArray dates;
            // Rounds cycle through four kinds of keys: -1 to 1, -500 to 499, the full range, and
            // the skewed one set below. A spread of 0 stands for the full range.
            int spread = round % 4 == 0 ? 3 : round % 4 == 1 ? 1000
                                                             : 0;
            for (int i = 0; i < n; ++i) {
                int v = spread ? static_cast<int>(rng() % spread) - spread / 2 : static_cast<int>(rng());
                if (round % 4 == 3) v = (rng() % 10 == 0) ? static_cast<int>(rng()) : 17;  // skewed
                keys[static_cast<size_t>(i)] = v;
                ukeys[static_cast<size_t>(i)] = static_cast<DWORD>(v);
                CString text;
                // Texts of 0 to 3 characters from a small set bring many duplicates and empty
                // texts, and some bytes above 0x7F.
                int len = static_cast<int>(rng() % 4);
                for (int k = 0; k < len; ++k) text.AppendChar(static_cast<char>(" 09AGNTZaz\xE4\xFF"[rng() % 13]));
                texts.Add(text);
                // Dates are packed as year, month, day: 2024, 12 and 28 give 20241228. Odd rounds
                // keep one year, so only month and day decide; about one date in twenty is 0.
                int year = round % 2 ? 2024 : 1990 + static_cast<int>(rng() % 40);
                dates.Add(rng() % 20 == 0 ? 0 : static_cast<DWORD>(year * 10000 + (1 + rng() % 12) * 100 + 1 + rng() % 28));
            }
            SortIndex io = GetIntSortIndex(keys.data(), n);
            SortIndex uo = GetUIntSortIndex(ukeys.data(), n);
            SortIndex so = GetStringSortIndex(texts);
            // Holds addresses of the elements of texts, so texts must not change until the pointer
            // sort has run.
            std::vector<const CString*> pointed;
            for (int i = 0; i < n; ++i) pointed.push_back(&texts[i]);
            SortIndex po = GetStringSortIndex(pointed.data(), n);
            SortIndex no = GetNumberTextSortIndex(texts);
            SortIndex dord = dates.GetSortIndex();
            // All orders have to exist before the checks below read through them.
            ASSERT_TRUE(io && uo && so && po && no && dord);
            // The texts reached through pointers come out exactly as the array.
            ASSERT_TRUE(std::equal(so.get(), so.get() + n, po.get())) << n << " round " << round;
            ASSERT_TRUE(IsPermutation(io, n) && IsPermutation(uo, n) && IsPermutation(so, n) && IsPermutation(no, n) &&
                        IsPermutation(dord, n));
            for (int i = 1; i < n; ++i) {
                ASSERT_LE(keys[io[i - 1]], keys[io[i]]) << n << " round " << round;
                ASSERT_LE(ukeys[uo[i - 1]], ukeys[uo[i]]) << n << " round " << round;
                ASSERT_LE(CompareTextBytes(texts[so[i - 1]], texts[so[i]]), 0) << n << " round " << round;
                ASSERT_LE(dates[dord[i - 1]], dates[dord[i]]) << n << " round " << round;
                // The number decides first; the text counts only between equal numbers.
                int a = GetTrailingNumber(texts[no[i - 1]]), b = GetTrailingNumber(texts[no[i]]);
                ASSERT_TRUE(a < b || (a == b && CompareTextBytes(texts[no[i - 1]], texts[no[i]]) <= 0));
            }
        }
    }
}

// Texts that share their first bytes and differ around the eighth, with
// bytes above 0x7F: ordered by every byte, equal texts (below the
// partition threshold) in reverse order of their positions.
TEST(IndexSortPropertyTest, LongTextsOrderedPastTheirFirstBytes)
{
    std::mt19937 rng(19);
    // Stems of 6 to 9 bytes that share their beginning, so a comparison that stops after a fixed
    // prefix would leave some texts out of order.
    const char* const stems[] = {"", "Muelle", "Mueller", "Mueller ", "Mueller \xE4"};
    for (int n : {50, 99, 100, 1000}) {
        CStringArray texts;
        for (int i = 0; i < n; ++i) {
            CString text = stems[rng() % 5];
            const int tail = static_cast<int>(rng() % 4);
            for (int k = 0; k < tail; ++k) text.AppendChar("aZ \xE4\xFF"[rng() % 5]);
            texts.Add(text);
        }
        SortIndex order = GetStringSortIndex(texts);
        ASSERT_TRUE(order && IsPermutation(order, n));
        for (int i = 1; i < n; ++i) {
            const int c = CompareTextBytes(texts[order[i - 1]], texts[order[i]]);
            ASSERT_LE(c, 0) << n << " " << i;
            // The order of equal texts is only checked below 100 entries; from there on this test
            // requires no more than that they stand together.
            if (c == 0 && n < 100) {
                ASSERT_GT(order[i - 1], order[i]) << n << " " << i;
            }
        }
    }
    // Bytes compare as unsigned: 0x61 comes before 0xE4. As a signed char 0xE4 would be negative
    // and sort first.
    EXPECT_EQ(-1, CompareTextBytes("Mueller a", "Mueller \xE4"));
}

TEST(IndexSortTest, TextPivotsFollowTheMajority)
{
    // 80 of 150 texts begin with a digit: digit pivots cut them into ranges;
    // either way the order is right.
    CStringArray texts;
    // Each digit occurs eight times. Digits sort before capitals, so "0x" must come first and "Zy"
    // last.
    for (int i = 0; i < 80; ++i) texts.Add(CString(static_cast<char>('0' + i % 10)) + "x");
    for (int i = 0; i < 70; ++i) texts.Add(CString(static_cast<char>('A' + i % 26)) + "y");
    SortIndex order = GetStringSortIndex(texts);
    ASSERT_TRUE(order);
    for (int i = 1; i < 150; ++i) ASSERT_LE(CompareTextBytes(texts[order[i - 1]], texts[order[i]]), 0);
    EXPECT_EQ("0x", std::string(texts[order[0]]));
    EXPECT_EQ("Zy", std::string(texts[order[149]]));
}

}  // namespace
