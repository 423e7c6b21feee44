/*
 * Exercises the array templates through whole-content comparisons: growing, shrinking, inserting,
 * removing, appending and copying. Numbers builds a DWORD array, the operation under test changes
 * it, and Items copies it out into a vector that is compared with the expected list. Byte, pointer
 * and string arrays come in where the element type matters. The insert and remove tables build a
 * fresh array for each case, so no case depends on the one before.
 */
#include "fw/array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T>
std::vector<T> Items(const CFwArray<T>& a)
{
    std::vector<T> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

// Returned by value, so the array type needs an accessible copy or move constructor.
CDWordArray Numbers(std::initializer_list<DWORD> values)
{
    CDWordArray a;
    for (DWORD v : values) a.Add(v);
    return a;
}

typedef std::vector<DWORD> V;

TEST(FwArray, AddReturnsIndexAndSizesFollow)
{
    CDWordArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.GetUpperBound(), -1);
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.Add(7), 0);
    EXPECT_EQ(a.Add(8), 1);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetCount(), 2);
    EXPECT_EQ(a.GetUpperBound(), 1);
    EXPECT_EQ(a.GetData()[1], 8u);
    a.SetAt(0, 5);
    a.ElementAt(1) += 1;
    a[0] += 1;
    EXPECT_EQ(Items(a), (V{6, 9}));
    a.RemoveAll();
    EXPECT_TRUE(a.IsEmpty());
}

TEST(FwArray, SetSizeGrowsWithZerosAndShrinks)
{
    CDWordArray a = Numbers({1, 2, 3});
    a.SetSize(5);
    EXPECT_EQ(Items(a), (V{1, 2, 3, 0, 0}));
    a.SetSize(2);
    EXPECT_EQ(Items(a), (V{1, 2}));
    // The second argument must not affect the size: four elements, not sixteen.
    a.SetSize(4, 16);
    EXPECT_EQ(Items(a), (V{1, 2, 0, 0}));  // the shrunk-away 3 does not come back
    a.SetSize(0);
    EXPECT_TRUE(a.IsEmpty());

    // New elements take their type's empty value: null for pointers, the empty text for strings.
    CPtrArray p;
    p.SetSize(3);
    for (INT_PTR i = 0; i < p.GetSize(); ++i) EXPECT_EQ(p[i], nullptr);
    CStringArray s;
    s.SetSize(2);
    EXPECT_TRUE(s[1].IsEmpty());
}

TEST(FwArray, SetAtGrowFillsTheGap)
{
    CByteArray b;
    // Index 3 in an empty array gives size 4 with zeros before it; index 1 then lies inside, so
    // the size stays.
    b.SetAtGrow(3, 9);
    EXPECT_EQ(b.GetSize(), 4);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[3], 9);
    b.SetAtGrow(1, 4);
    EXPECT_EQ(b.GetSize(), 4);
    EXPECT_EQ(b[1], 4);
}

struct InsertCase {
    const char* what;
    INT_PTR index;
    DWORD value;
    INT_PTR count;
    V expected;
};

TEST(FwArray, InsertAtShiftsOrGrows)
{
    const InsertCase cases[] = {
        {"front", 0, 9, 1, {9, 1, 2, 3}},
        {"middle", 1, 9, 1, {1, 9, 2, 3}},
        {"before last", 2, 9, 2, {1, 2, 9, 9, 3}},
        {"at end", 3, 9, 1, {1, 2, 3, 9}},
        {"past end fills zeros", 5, 9, 2, {1, 2, 3, 0, 0, 9, 9}},
    };
    // Past the end, index 5 on three elements adds zeros at 3 and 4 before the two nines: seven
    // elements.
    for (const InsertCase& c : cases) {
        CDWordArray a = Numbers({1, 2, 3});
        a.InsertAt(c.index, c.value, c.count);
        EXPECT_EQ(Items(a), c.expected) << c.what;
    }
}

TEST(FwArray, InsertAtArrayAndOwnElement)
{
    CDWordArray a = Numbers({1, 2, 3});
    CDWordArray b = Numbers({7, 8});
    a.InsertAt(1, &b);
    EXPECT_EQ(Items(a), (V{1, 7, 8, 2, 3}));
    // Source and target are one array, so its five elements must survive their own shifting.
    a.InsertAt(0, &a);
    EXPECT_EQ(Items(a), (V{1, 7, 8, 2, 3, 1, 7, 8, 2, 3}));

    // The inserted value is an element that moves during the insert.
    CStringArray s;
    s.Add("a");
    s.Add("b");
    s.Add("c");
    // Gives up spare room, so that the insert needs new storage while its argument refers to the
    // old one.
    s.FreeExtra();
    s.InsertAt(0, s[2], 3);
    std::vector<std::string> texts;
    for (INT_PTR i = 0; i < s.GetSize(); ++i) texts.push_back(s[i].GetString());
    EXPECT_EQ(texts, (std::vector<std::string>{"c", "c", "c", "a", "b", "c"}));
    // Growing from 6 to 11 elements must not lose the value referred to by s[0].
    s.SetAtGrow(10, s[0]);
    EXPECT_STREQ(s[10], "c");
}

struct RemoveCase {
    const char* what;
    INT_PTR index;
    INT_PTR count;
    V expected;
};

TEST(FwArray, RemoveAt)
{
    const RemoveCase cases[] = {
        {"first", 0, 1, {2, 3, 4, 5}},
        {"middle two", 1, 2, {1, 4, 5}},
        {"last", 4, 1, {1, 2, 3, 4}},
        {"all", 0, 5, {}},
        {"none", 2, 0, {1, 2, 3, 4, 5}},
    };
    for (const RemoveCase& c : cases) {
        CDWordArray a = Numbers({1, 2, 3, 4, 5});
        a.RemoveAt(c.index, c.count);
        EXPECT_EQ(Items(a), c.expected) << c.what;
    }
}

TEST(FwArray, AppendAndCopy)
{
    CDWordArray a = Numbers({1, 2});
    CDWordArray b = Numbers({3});
    // Append returns the index of the first appended element, which is the old size.
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(Items(a), (V{1, 2, 3}));
    // The count must be fixed before growing, or the loop would chase its own end.
    EXPECT_EQ(a.Append(a), 3);
    EXPECT_EQ(Items(a), (V{1, 2, 3, 1, 2, 3}));
    b.Copy(a);
    EXPECT_EQ(Items(b), Items(a));
    // Clearing the target first would lose the six elements here.
    b.Copy(b);
    EXPECT_EQ(b.GetSize(), 6);
    b[0] = 99;
    EXPECT_EQ(a[0], 1u);  // a copy, not a view
}

TEST(FwArray, StringArrayTakesCharPointers)
{
    CStringArray names;
    names.Add("M\xFC"
              "ller");
    names.Add(CString("Meier"));
    names.InsertAt(1, "Schmidt");
    ASSERT_EQ(names.GetSize(), 3);
    EXPECT_STREQ(names[0], "M\xFC"
                           "ller");
    EXPECT_STREQ(names[1], "Schmidt");
    EXPECT_STREQ(names.GetAt(2), "Meier");
    CArray<CString, const CString&> same;
    same.Copy(names);
    EXPECT_EQ(same.GetSize(), 3);
}

}  // namespace
