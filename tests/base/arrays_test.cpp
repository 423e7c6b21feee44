/*
 * Tests the program's array and map classes: number lists, text lists, rectangles, owned pointers,
 * key commands, time stamps and dates. Most tests fill a small container, run one operation and
 * compare the complete result. Out-of-range indexes get special attention, because several of
 * these classes answer them with a default value instead of failing. LoadLines is the one that
 * touches the disk, in a folder it creates and removes itself.
 */
#include <gtest/gtest.h>

#include <climits>

#include "base/arrays.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "tests/base/base_fixtures.h"

namespace {

CMyDWordArray Dwords(std::initializer_list<DWORD> values)
{
    CMyDWordArray a;
    for (DWORD v : values) a.Add(v);
    return a;
}

// Copies into a std::vector so that whole contents can be compared in one expectation, in order.
std::vector<DWORD> Items(const CDWordArray& a)
{
    std::vector<DWORD> v;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) v.push_back(a[i]);
    return v;
}

TEST(DWordArrayTest, ParseList)
{
    // Empty and unreadable fields count as 0, so "1,,2" gives three items and "1,2," ends with an
    // extra 0, while an empty text gives no items. "-1" wraps to 0xFFFFFFFF, and 4294967296, one
    // above the DWORD range, becomes 0.
    struct Case {
        const char* text;
        std::vector<DWORD> expected;
    } cases[] = {
        {"1,,2", {1, 0, 2}},
        {"1,2,", {1, 2, 0}},
        {"", {}},
        {" 7 ,x,-1", {7, 0, 0xFFFFFFFF}},
        {"4294967295,4294967296", {0xFFFFFFFF, 0}},
    };
    for (const Case& c : cases) {
        // Starts with two items so that leftovers would show: parsing replaces the contents.
        CMyDWordArray a = Dwords({9, 9});
        EXPECT_EQ(static_cast<int>(c.expected.size()), a.ParseList(c.text));
        EXPECT_EQ(c.expected, Items(a)) << c.text;
    }
}

TEST(DWordArrayTest, SearchSortSumRemove)
{
    CMyDWordArray a = Dwords({1, 3, 5, 7, 9});
    EXPECT_EQ(3, a.BinarySearch(7));
    EXPECT_EQ(-1, a.BinarySearch(4));
    EXPECT_EQ(0, a.BinarySearch(1));
    EXPECT_EQ(4, a.BinarySearch(9));
    EXPECT_EQ(0, Dwords({42}).BinarySearch(42));
    EXPECT_EQ(-1, CMyDWordArray().BinarySearch(42));
    // Every element of a long sorted array is found.
    CMyDWordArray big;
    // Multiples of 3 leave gaps, so the search for 1 below has to miss.
    for (DWORD v = 0; v < 1000; ++v) big.Add(v * 3);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(i, big.BinarySearch(static_cast<DWORD>(i) * 3));
    EXPECT_EQ(-1, big.BinarySearch(1));

    // 2 * 4294967295 = 8589934590 does not fit in 32 bits.
    EXPECT_EQ(8589934590ULL, Dwords({0xFFFFFFFF, 0xFFFFFFFF}).GetSum64());

    // Order is unsigned: 0xFFFFFFFF comes last, not first as -1 would.
    CMyDWordArray s = Dwords({0xFFFFFFFF, 5, 0, 5, 2});
    s.Sort();
    EXPECT_EQ((std::vector<DWORD>{0, 2, 5, 5, 0xFFFFFFFF}), Items(s));
    // Of the two fives at 2 and 3 the first is reported; RemoveValue then drops both.
    EXPECT_EQ(2, s.Find(5));
    EXPECT_EQ(-1, s.Find(6));
    s.RemoveValue(5);
    EXPECT_EQ((std::vector<DWORD>{0, 2, 0xFFFFFFFF}), Items(s));
    s.Clear();
    EXPECT_EQ(0, s.GetSize());
}

TEST(StringArrayTest, SplitJoinFind)
{
    CMyStringArray a;
    // Split keeps the empty middle piece. Join writes it with TRUE and skips it, separator
    // included, with FALSE.
    EXPECT_EQ(3, a.Split("a,,b", ","));
    EXPECT_EQ("a;;b", std::string(a.Join(";", TRUE)));
    EXPECT_EQ("a;b", std::string(a.Join(";", FALSE)));
    // An empty text still yields one item, and an empty separator leaves the text whole.
    EXPECT_EQ(1, a.Split("", ","));
    EXPECT_EQ(1, a.Split("a,b", ""));
    EXPECT_EQ("a,b", std::string(a.GetItem(0)));
    a.Split(",b", ",");
    EXPECT_EQ(";b", std::string(a.Join(";", TRUE)));
    EXPECT_EQ("b", std::string(a.Join(";", FALSE)));

    a.Split("Apfel|\xC4pfel|birne", "|");
    // Case folding covers the umlauts: 0xC4 and 0xE4 are the two cases of one letter in CP1252.
    EXPECT_EQ(1, a.FindNoCase("\xE4PFEL"));
    EXPECT_EQ(2, a.FindNoCase("BIRNE"));
    EXPECT_EQ(-1, a.FindNoCase(""));
    EXPECT_EQ(-1, a.FindNoCase("kiwi"));
    EXPECT_EQ("", std::string(a.GetItem(3)));
    EXPECT_EQ("", std::string(a.GetItem(-1)));
    a.MakeLower();
    EXPECT_EQ("\xE4pfel", std::string(a.GetItem(1)));
    // AddFormat and AddResString return the index of the new item.
    EXPECT_EQ(3, a.AddFormat("%d-%s", 7, "x"));
    EXPECT_EQ("7-x", std::string(a.GetItem(3)));
    EXPECT_EQ(4, a.AddResString(29003));
    EXPECT_EQ("M\xE4rz", std::string(a.GetItem(4)));
}

TEST(StringArrayTest, LoadLines)
{
    CString dir = fw::GetCurrentDir() + "\\base_loadlines";
    fw::CreateDir(dir);
    CString path = dir + "\\lines.txt";
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        // Mixes the line ends CR LF, LF and a lone CR at the very end. The expected four lines
        // include the empty one, and "drei" comes back without its CR. The write leaves out the
        // literal's terminating NUL.
        const char data[] = "eins\r\nzwei\n\ndrei\r";
        ASSERT_TRUE(f.Write(data, sizeof data - 1));
        f.Close();
    }
    CMyStringArray a;
    a.Add("old");
    EXPECT_TRUE(a.LoadLines(path));
    ASSERT_EQ(4, a.GetSize());
    EXPECT_EQ("zwei", std::string(a[1]));
    EXPECT_EQ("", std::string(a[2]));
    EXPECT_EQ("drei", std::string(a[3]));
    CFile::Remove(path);
    // A missing file counts as an empty one: success, with the earlier lines gone.
    EXPECT_TRUE(a.LoadLines(path));
    EXPECT_EQ(0, a.GetSize());
    // A folder exists but cannot be read as a text file.
    EXPECT_FALSE(a.LoadLines(dir));
    fw::RemoveDir(dir);
}

TEST(StringDWordArrayTest, SortByFoldedText)
{
    CStringDWordArray a;
    a.Add("Zebra", 1);
    a.Add("\xC4pfel", 2);
    a.Add("Affe", 3);
    a.Add("Ofen", 4);
    a.Add("\xD6l", 5);
    a.SortByText();
    // Keys AEpfel, Affe, OEl, Ofen, Zebra.
    const char* texts[] = {"\xC4pfel", "Affe", "\xD6l", "Ofen", "Zebra"};
    DWORD values[] = {2, 3, 5, 4, 1};
    ASSERT_EQ(5, a.GetSize());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[i], std::string(a.GetText(i)));
        EXPECT_EQ(values[i], a.GetValue(i));
    }
    EXPECT_EQ(0u, a.GetValue(5));
}

TEST(RectArrayTest, HitTestAndAppend)
{
    CRectArray a;
    EXPECT_EQ(0, a.Add(RECT{0, 0, 10, 10}));
    EXPECT_EQ(1, a.Add(RECT{5, 5, 20, 20}));
    // The left and top edges belong to a rectangle, the right and bottom ones do not. Point (9,9)
    // lies in both and goes to the lower index; (10,5) is just outside the first and on the
    // second's top edge.
    EXPECT_EQ(0, a.HitTest(0, 0));
    EXPECT_EQ(0, a.HitTest(9, 9));
    EXPECT_EQ(1, a.HitTest(10, 5));
    EXPECT_EQ(-1, a.HitTest(20, 10));
    EXPECT_EQ(-1, a.HitTest(10, 20));
    EXPECT_EQ(0, a.GetAt(7).right);
    // Appending an array to itself must copy only the two original items, so item 3 is the copy of
    // item 1.
    a.Append(a);
    EXPECT_EQ(4, a.GetSize());
    EXPECT_EQ(20, a.GetAt(3).bottom);
}

TEST(StringPtrArrayTest, OwnedCopiesWithDefault)
{
    CStringPtrArray a;
    a.m_strDefault = "?";
    CString text = "eins";
    EXPECT_EQ(0, a.Add(text));
    // Changing the source afterwards must not reach the stored text.
    text = "changed";
    EXPECT_EQ("eins", std::string(a.GetAt(0)));
    EXPECT_EQ("?", std::string(a.GetAt(1)));
    a.RemoveAll();
    EXPECT_EQ(0, a.GetSize());
}

TEST(KeyCommandMapTest, LookupSetAndAdd)
{
    CKeyCommandMap map;
    EXPECT_EQ(-1, map.Lookup(45));
    map.SetAt(45, 32786);
    EXPECT_EQ(0, map.Lookup(45));
    EXPECT_EQ(32786u, map.GetAt(0));
    map.SetAt(46, 1);
    // The cached last lookup does not hide the new key.
    EXPECT_EQ(1, map.Lookup(46));
    EXPECT_EQ(0, map.Lookup(45));
    // Add on a known key combines instead of replacing: 32786 and 4 give 32790. Sum and bitwise OR
    // agree for these numbers. A key not yet present, as 47 below, gets a new entry.
    map.Add(45, 4);
    EXPECT_EQ(32790u, map.GetAt(0));
    map.Add(47, 9);
    EXPECT_EQ(9u, map.GetAt(2));
    EXPECT_EQ(0u, map.GetAt(3));
    EXPECT_EQ(0u, map.GetAt(-1));
    map.RemoveAll();
    EXPECT_EQ(-1, map.Lookup(45));
}

TEST(PtrArrayItemsTest, PlainItemsAreReleased)
{
    CPtrArray a;
    EXPECT_EQ(0, AddUInt64Item(a, 0x1122334455667788ULL));
    EXPECT_EQ(1, AddRectItem(a, RECT{1, 2, 3, 4}));
    // A null element has to pass through the release below without harm.
    a.Add(nullptr);
    EXPECT_EQ(0x1122334455667788ULL, *static_cast<ULONGLONG*>(a[0]));
    EXPECT_EQ(3, static_cast<RECT*>(a[1])->right);
    DestroyOwnedPtrArray(a);  // ASan reports a leak or a bad free
    EXPECT_EQ(0, a.GetSize());
}

TEST(UniArrayTest, DefaultsOutOfRange)
{
    Uni::ArrayT<int> ints;
    ints.Add(5);
    EXPECT_EQ(5, ints.GetAt(0));
    EXPECT_EQ(0, ints.GetAt(1));
    EXPECT_EQ(0, ints.GetAt(-1));
    Uni::StringArray texts("-");
    EXPECT_EQ("-", std::string(texts.GetAt(0)));
    // Out of range, this array returns a usable empty object, so the result can be dereferenced
    // even with no items. A null item is refused with -1.
    Uni::BasicClassArrayT<CTimeStamp> stamps;
    EXPECT_TRUE(stamps.GetAt(0)->IsEmpty());
    EXPECT_EQ(-1, stamps.Add(nullptr));
}

TEST(UniArrayTest, StringSortIndexIsStableByBytes)
{
    Uni::StringArray texts;
    // Bytes compare as unsigned, which puts 0xE4 after the letters and capitals before small ones.
    // The two "b" at 0 and 3 keep their order.
    for (const char* t : {"b", "B", "a", "b", "A", "", "\xE4"}) texts.Add(t);
    std::vector<int> order;
    texts.GetSortIndex(order);
    EXPECT_EQ((std::vector<int>{5, 4, 1, 2, 0, 3, 6}), order);
    Uni::StringArray none;
    // The vector still holds seven indexes here and must come back empty.
    none.GetSortIndex(order);
    EXPECT_TRUE(order.empty());
}

TEST(TimeStampArrayTest, AddString)
{
    TimeStampArray a;
    EXPECT_EQ(0, a.AddString("2024-12-24 18:30:05"));
    // Seconds need exactly two digits. A rejected text still adds an empty stamp.
    EXPECT_EQ(1, a.AddString("2024-12-24 18:30:0"));
    EXPECT_EQ(2, a.AddString("2024-12-24 18:30:005"));
    EXPECT_EQ("2024-12-24 18:30:05", std::string(a.GetAt(0)->Format()));
    EXPECT_TRUE(a.GetAt(1)->IsEmpty());
    EXPECT_TRUE(a.GetAt(2)->IsEmpty());
}

TEST(DateArrayTest, DatesOfElements)
{
    CDateArray a;
    // The number packs the date as year, month and day: 20241224 is 24 December 2024.
    a.Add(20241224);
    CDate d = a.GetDateAt(0);
    EXPECT_EQ(24, d.m_nDay);
    EXPECT_EQ(12, d.m_nMonth);
    EXPECT_EQ(2024, d.m_nYear);
    EXPECT_TRUE(a.GetDateAt(1).IsEmpty());
    SortIndex one = a.GetSortIndex();
    ASSERT_TRUE(one);
    EXPECT_EQ(0, one[0]);
    // With no elements there is no index, and the result tests as false.
    EXPECT_FALSE(CDateArray().GetSortIndex());
}

}  // namespace
