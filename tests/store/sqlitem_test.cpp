/*
 * Pins down how a CSqlItem row keeps named fields as text, converts them on typed reads, and
 * passes through reply text, scrambled key=value files and value buffers. A test fills a row
 * through a setter or parser, then compares single fields or the string from Dump, which lists
 * fields in the row's own name order. Numbers, dates and stamps are cached beside the text, so
 * some tests read a field twice to cover the cached read too. The list tests at the end show an
 * indexed CSqlItemList replacing a row of the same id where a plain one appends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <string>

#include "base/scramble.h"
#include "store/sqlapi.h"
#include "store/varbuffer.h"
#include "tests/common/scratch_dir.h"

namespace {

// The order given is kept and matters: ParseRow and SerializeValues match values to these names by
// position.
Uni::StringArray Names(std::initializer_list<const char*> names)
{
    Uni::StringArray list;
    for (const char* n : names) list.Add(n);
    return list;
}

TEST(SqlItemTyped, SettersWriteTextAndGettersConvertIt)
{
    CSqlItem row;
    row.SetInt("n", 5);
    EXPECT_STREQ("5", row.GetText("n"));
    row.SetText("n", "12");
    EXPECT_EQ(12, row.GetInt("n"));
    row.SetLong("l", -7);
    EXPECT_STREQ("-7", row.GetText("l"));
    row.SetULong("u", 4294967295u);
    EXPECT_STREQ("4294967295", row.GetText("u"));
    EXPECT_EQ(4294967295ull, row.GetULong("u"));
    // 12345678901 needs more than 32 bits. GetULong returns it whole, while GetLong keeps the low
    // 32 bits as a signed number: 12345678901 - 2 * 4294967296 = 3755744309, which reads as
    // -539222987.
    row.SetText("big", "12345678901");
    EXPECT_EQ(12345678901ull, row.GetULong("big"));
    // Read over 64 bits, kept in 32.
    EXPECT_EQ(static_cast<LONG>(static_cast<DWORD>(12345678901ull)), row.GetLong("big"));
    // A field that was never set reads as zero or empty text, so a caller who must tell it from a
    // stored 0 needs HasField.
    EXPECT_EQ(0, row.GetLong("missing"));
    EXPECT_EQ(0u, row.GetULong("missing"));
    EXPECT_STREQ("", row.GetText("missing"));
}

TEST(SqlItemTyped, NumberSettersWriteDecimalTextAndCacheTheNumber)
{
    // The texts of "%d", "%ld" and "%lu"; the cached number is what a
    // typed getter reads back.
    enum Setter {
        kInt,
        kLong,
        kULong
    };
    const struct {
        Setter setter;
        // 64 bits wide, because the one column has to hold both INT_MIN and the unsigned
        // 4294967295.
        LONGLONG value;
        const char* text;
        // The same 32 bits seen as signed: an unsigned 2147483648 comes back as INT_MIN and
        // 4294967295 as -1, although the text keeps the unsigned form.
        LONG cached;
    } cases[] = {
        {kInt, INT_MIN, "-2147483648", INT_MIN},
        {kInt, -1, "-1", -1},
        {kInt, -3, "-3", -3},
        {kInt, 0, "0", 0},
        {kInt, 9, "9", 9},
        {kInt, 10, "10", 10},
        {kInt, INT_MAX, "2147483647", INT_MAX},
        {kLong, INT_MIN, "-2147483648", INT_MIN},
        {kLong, -7, "-7", -7},
        {kLong, 0, "0", 0},
        {kLong, 1000000, "1000000", 1000000},
        {kLong, INT_MAX, "2147483647", INT_MAX},
        {kULong, 0, "0", 0},
        {kULong, 1, "1", 1},
        {kULong, 2147483648u, "2147483648", INT_MIN},
        {kULong, 4294967295u, "4294967295", -1},
    };
    for (const auto& c : cases) {
        CSqlItem row;
        // The field exists before the setter runs, so the count of 1 below proves that the setter
        // replaces the old text and adds no second "n".
        row.SetText("n", "old");
        switch (c.setter) {
        case kInt: row.SetInt("n", static_cast<int>(c.value)); break;
        case kLong: row.SetLong("n", static_cast<LONG>(c.value)); break;
        case kULong: row.SetULong("n", static_cast<DWORD>(c.value)); break;
        }
        EXPECT_STREQ(c.text, row.GetText("n")) << c.text;
        EXPECT_EQ(c.cached, row.GetLong("n")) << c.text;
        EXPECT_EQ(1, row.GetFieldCount()) << c.text;
    }
}

TEST(SqlItemTyped, CachedNumberFollowsTextChangesAndMinusThreeStaysMinusThree)
{
    CSqlItem row;
    row.SetText("n", "-3");
    // Read twice, because the repeated read must give the same -3 as the first one and not take it
    // for a special value.
    EXPECT_EQ(-3, row.GetLong("n"));
    EXPECT_EQ(-3, row.GetLong("n"));
    // Each SetText has to drop the number cached by the read before it; otherwise the 41 would
    // still be returned after the text became "42".
    row.SetText("n", "41");
    EXPECT_EQ(41, row.GetLong("n"));
    row.SetText("n", "42");
    EXPECT_EQ(42, row.GetLong("n"));
    CSqlItem copy(row);
    EXPECT_EQ(42, copy.GetInt("n"));
}

TEST(SqlItemTyped, DatesKeepDayWithinMonthAndEmptyDateIsZeros)
{
    CSqlItem row;
    CDate empty;
    // An empty date is stored as zeros, not as empty text, and those zeros must read back as empty
    // again.
    row.SetDate("d", empty);
    EXPECT_STREQ("0000-00-00", row.GetText("d"));
    EXPECT_TRUE(row.GetDateValue("d").IsEmpty());

    CDate feb;
    // The day is set past the end of its month on purpose: SetDate lowers it to the last valid
    // day, so 31 February 2015 is written as the 28th.
    feb.m_nDay = 31;
    feb.m_nMonth = 2;
    feb.m_nYear = 2015;
    row.SetDate("d", feb);
    EXPECT_STREQ("2015-02-28", row.GetText("d"));
    CDate back = row.GetDateValue("d");
    EXPECT_EQ(28, back.GetDay());
    EXPECT_EQ(2, back.GetMonth());
    EXPECT_EQ(2015, back.GetYear());

    row.SetText("t", "1999-12-24");
    for (int pass = 0; pass < 2; ++pass) {  // parsed, then unpacked from the cache
        CDate d = row.GetDateValue("t");
        EXPECT_EQ(24, d.GetDay());
        EXPECT_EQ(12, d.GetMonth());
        EXPECT_EQ(1999, d.GetYear());
    }
    EXPECT_TRUE(row.GetDateValue("missing").IsEmpty());
}

TEST(SqlItemTyped, StampPacksAndReadsBack)
{
    CSqlItem row;
    row.SetText("stamp", "2015-03-07 14:05:09");
    CTimeStamp first = row.GetStamp();
    CTimeStamp second = row.GetStamp();  // from the cache
    EXPECT_EQ(first, second);
    EXPECT_EQ(2015, second.m_nYear);
    EXPECT_EQ(3, second.m_nMonth);
    EXPECT_EQ(7, second.m_nDay);
    EXPECT_EQ(14, second.m_nHour);
    EXPECT_EQ(5, second.m_nMinute);
    EXPECT_EQ(9, second.m_nSecond);
    // The key packs the stamp so that later times give larger keys: seconds in bits 0-5, minutes
    // from bit 6, hours from 12, the day from 17 and months since January 2000 from 22. March 2015
    // gives 15 * 12 + 2 = 182, the month counted from zero.
    EXPECT_EQ(((15u * 12 + 2) << 22) | (7u << 17) | (14u << 12) | (5u << 6) | 9u, first.GetKey());

    // SetDateTime names no field; it writes to "stamp", the same one GetStamp reads.
    row.SetDateTime(first);
    EXPECT_STREQ("2015-03-07 14:05:09", row.GetText("stamp"));
    EXPECT_EQ(first, row.GetStamp());

    row.SetText("stamp", "0000-00-00 00:00:00");
    // Asked twice so that the repeated read of a zero stamp is also empty, not just the first one.
    EXPECT_TRUE(row.GetStamp().IsEmpty());
    EXPECT_TRUE(row.GetStamp().IsEmpty());
    CTimeStamp zero;
    row.SetDateTime(zero);
    EXPECT_TRUE(row.GetStamp().IsEmpty());
    CSqlItem none;
    EXPECT_TRUE(none.GetStamp().IsEmpty());
}

TEST(SqlItemFields, OrderMergeAndLength)
{
    CSqlItem row;
    row.SetText("name", "b");
    // Names are case-sensitive, so "Name" and "name" are two fields, and the capital sorts first.
    row.SetText("Name", "a");
    row.SetText("id", "3");
    Uni::StringArray names;
    row.GetFieldNames(names);
    ASSERT_EQ(3, names.GetSize());
    EXPECT_STREQ("Name", names.GetAt(0));
    EXPECT_STREQ("id", names.GetAt(1));
    EXPECT_STREQ("name", names.GetAt(2));
    // The sum of name and value lengths, with no separators or terminators: "Name" + "a", "id" +
    // "3", "name" + "b" make 13.
    EXPECT_EQ(4 + 1 + 2 + 1 + 4 + 1, row.GetTextLength());

    CSqlItem other;
    other.SetText("id", "9");
    other.SetText("stamp", "2020-01-01 00:00:00");
    other.SetText("name", "c");
    other.SetText("new", "x");
    // A merge overwrites "name" and adds "new" but leaves out "id" and "stamp": the row keeps its
    // own id of 3 and gains no stamp.
    row.MergeFields(other);
    EXPECT_STREQ("3", row.GetText("id"));
    EXPECT_FALSE(row.HasField("stamp"));
    EXPECT_STREQ("c", row.GetText("name"));
    EXPECT_STREQ("x", row.GetText("new"));
    EXPECT_STREQ("a", row.GetText("Name"));
}

TEST(SqlItemFields, NamesInBytewiseOrderWithEightBitBytesLast)
{
    // Set in an order of their own, found by exact name, listed by
    // unsigned bytes, a prefix before its longer names.
    const char* const set[] = {"\xe4", "ort", "_", "b", "a", "\x7f", "ab", "A", "aa", "Z", "\xff", "a0", "\x80", ""};
    // With signed char comparison the bytes from \x80 up would count as negative and move ahead of
    // the letters; this order holds only for unsigned bytes. The empty name is a valid field and
    // comes first.
    const char* const sorted[] = {"", "A", "Z", "_", "a", "a0", "aa", "ab", "b", "ort", "\x7f", "\x80", "\xe4", "\xff"};
    CSqlItem row;
    // Each value is derived from its own name, so a lookup that lands on a neighbour shows up as a
    // wrong value.
    for (const char* name : set) row.SetText(name, CString(name) + "!");
    Uni::StringArray names;
    row.GetFieldNames(names);
    ASSERT_EQ(static_cast<int>(std::size(sorted)), names.GetSize());
    for (int i = 0; i < names.GetSize(); ++i) {
        EXPECT_STREQ(sorted[i], names.GetAt(i)) << i;
        EXPECT_EQ(std::string(sorted[i]) + "!", std::string(row.GetText(sorted[i]))) << i;
    }
    // Names that would fall between or right beside stored ones: "a1" after "a0", "or" and "orte"
    // around "ort". A search that accepts the nearest entry or a mere prefix would fail here.
    for (const char* missing : {"a1", "B", "or", "orte", "\xe5"}) EXPECT_FALSE(row.HasField(missing)) << missing;
}

struct ParseCase {
    const char* text;
    const char* expect;  // name=value pairs joined by "|", "" for no fields
};

// Nothing is escaped, so an "=" inside a value appears as it is: "c===" is field c with the value
// "==".
std::string Dump(const CSqlItem& row)
{
    Uni::StringArray names;
    row.GetFieldNames(names);
    std::string out;
    for (int i = 0; i < names.GetSize(); ++i) {
        if (i) out += "|";
        out += std::string(names.GetAt(i)) + "=" + std::string(row.GetText(names.GetAt(i)));
    }
    return out;
}

TEST(SqlItemParse, RowTextForm)
{
    // Tabs separate fields and the first ":=" ends the name. A part without a name is dropped, one
    // without ":=" becomes an empty field, text after a second ":=" is lost, and a repeated name
    // keeps the last value.
    const ParseCase cases[] = {
        {"name:=a&#61;b\tx:=1", "name=a=b|x=1"},
        {":=5\tx:=1", "x=1"},
        {"x", "x="},
        {"x:=1:=2", "x=1"},
        {"t:=a\\tb\\\\c\\'", "t=a\tb\\c'"},
        {"t:=Gr\\xfc\\xdfe", "t=Gr\xfc\xdf"
                             "e"},
        {"", ""},
        {"\t\t", ""},
        {"a:=1\ta:=2", "a=2"},
    };
    for (const ParseCase& c : cases) {
        CSqlItem row;
        // Parsing must clear the row first, even for empty text, or "old" would show up in the
        // dump.
        row.SetText("old", "gone");
        BOOL any = row.ParseText(c.text);
        EXPECT_EQ(c.expect, Dump(row)) << c.text;
        // The result tells whether the text gave any field, so it is false for "" and for bare
        // tabs.
        EXPECT_EQ(*c.expect != 0, any != 0) << c.text;
    }
}

TEST(SqlItemParse, ColumnForm)
{
    CSqlItem row;
    EXPECT_TRUE(row.ParseRow(Names({"id", "name"}), "7\tx"));
    EXPECT_EQ("id=7|name=x", Dump(row));
    EXPECT_TRUE(row.ParseRow(Names({"id", "name", "memo"}), "8\ta&#61;\\n"));
    EXPECT_EQ("id=8|name=a=\n", Dump(row));
    // Empty text still counts as one empty value: the first column is set and "name" stays absent.
    // Without column names the parse below fails instead.
    EXPECT_TRUE(row.ParseRow(Names({"id", "name"}), ""));
    EXPECT_EQ("id=", Dump(row));
    EXPECT_FALSE(row.ParseRow(Names({}), "1\t2"));
}

TEST(SqlItemParse, ColumnFormDecodesEachValueLikeDecodeValue)
{
    // Backslash escapes are decoded before "&#61;", so "\x26#61;" first becomes "&#61;" and then
    // "=". An unknown escape vanishes with its character ("&\#61;" gives "&61;"), a trailing
    // backslash stays, and values beyond the third column are dropped.
    const ParseCase cases[] = {
        {"a&b\t&#61\t&#61;&#61;", "a=a&b|b=&#61|c==="},
        {"\\x26#61;\t&\\#61;\tx\\", "a==|b=&61;|c=x\\"},
        {"\\'\\\"\\t\\x41\\101\t\\q\t\\x4", "a='\"\tAA|b=|c=4"},
        {"1\t\t", "a=1|b=|c="},
        {"1\t2\t3\t4", "a=1|b=2|c=3"},
        {"Gr\\xfc\\xdfe", "a=Gr\xfc\xdf"
                          "e"},
    };
    for (const ParseCase& c : cases) {
        CSqlItem row;
        EXPECT_TRUE(row.ParseRow(Names({"a", "b", "c"}), c.text)) << c.text;
        EXPECT_EQ(c.expect, Dump(row)) << c.text;
    }
    // The static decoder must agree with the row parser, including a lone "&" that stays as it is.
    EXPECT_STREQ("a&b", CSqlItem::DecodeValue("a&b"));
    EXPECT_STREQ("=", CSqlItem::DecodeValue("\\x26#61;"));
}

TEST(SqlItemKeyValueFile, RoundTripsScrambledAndEscapesEquals)
{
    ScratchDir dir;
    CString path = dir.Path("kv.txt");
    CSqlItem row;
    row.SetText("dburl", "https://localhost:1/sqlphp/x.php?a=b");
    row.SetText("id", "17");
    row.SetText("name", "M\xfcller");
    ASSERT_TRUE(row.WriteKeyValueFile(path));

    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(std::string::npos, bytes.find("dburl"));  // scrambled
    std::string first = bytes.substr(0, bytes.find_first_of("\r\n"));
    // The file separates name and value by "=", so an "=" inside the value is written as
    // "&#003d;"; left bare, the line would have two and be skipped on reading.
    EXPECT_STREQ("dburl=https://localhost:1/sqlphp/x.php?a&#003d;b", UnscrambleString(first.c_str()));

    CSqlItem back;
    ASSERT_TRUE(back.ReadKeyValueFile(path));
    EXPECT_EQ(Dump(row), Dump(back));
}

TEST(SqlItemKeyValueFile, SkipsLinesWithoutExactlyOneEqualsAndMissingFileIsEmpty)
{
    ScratchDir dir;
    CString path = dir.Path("kv.txt");
    // Each line is scrambled with a different second argument, yet the read gets just the path and
    // still recovers "b=2".
    std::string text = std::string(ScrambleString("a=1=2", 5)) + "\r\n" + std::string(ScrambleString("b=2", 7)) +
                       "\r\n" + std::string(ScrambleString("noequals", 3)) + "\r\n\r\n";
    ASSERT_TRUE(WriteFileBytes(path, text));
    CSqlItem row;
    row.SetText("stale", "x");
    ASSERT_TRUE(row.ReadKeyValueFile(path));
    EXPECT_EQ("b=2", Dump(row));

    CSqlItem none;
    none.SetText("stale", "x");
    // A missing file is no failure: the read returns true and leaves the row empty, with the stale
    // field gone.
    EXPECT_TRUE(none.ReadKeyValueFile(dir.Path("missing.txt")));
    EXPECT_EQ(0, none.GetFieldCount());
}

TEST(SqlItemValues, WriteByNamesAndReadOverTemplate)
{
    Uni::StringArray names = Names({"b", "a", "c"});
    CSqlItem row;
    row.SetText("a", "1");
    row.SetText("b", "2");  // "c" missing: written empty
    CVarBuffer out(TRUE);
    // The buffer decides the direction: one built with TRUE is written to, one built with FALSE is
    // read from. Values go out in the order of the names, without the names themselves, so both
    // sides need the same list.
    row.SerializeValues(names, out, nullptr);
    EXPECT_EQ(5, out.GetUsed());  // "2\0" "1\0" "\0"

    CSqlItem templ;
    templ.SetText("extra", "t");
    templ.SetText("a", "old");
    CVarBuffer in(FALSE);
    in.FromBytes(out.GetData(), out.GetUsed());
    CSqlItem back;
    back.SetText("stale", "x");
    // Reading starts from a copy of the template's fields, not from the row's own: "stale" goes,
    // "extra" stays, and "a" is overwritten by the value read.
    back.SerializeValues(names, in, &templ);
    EXPECT_EQ("a=1|b=2|c=|extra=t", Dump(back));
}

TEST(SqlItemList, IndexedListReplacesRowOfSameId)
{
    CSqlItemList list(TRUE);
    CSqlItem a;
    a.SetText("id", "7");
    a.SetText("v", "first");
    CSqlItem b;
    b.SetText("id", "8");
    CSqlItem c;
    c.SetText("id", "7");
    c.SetText("w", "second");
    EXPECT_EQ(0, list.AddCopy(a));
    EXPECT_EQ(1, list.AddCopy(b));
    // The same id puts the new row in the old position and replaces it whole, so "v" of the first
    // row is not merged in.
    EXPECT_EQ(0, list.AddCopy(c));
    ASSERT_EQ(2, list.GetSize());
    EXPECT_EQ("id=7|w=second", Dump(*list.GetAt(0)));
    ASSERT_EQ(2, list.GetIds().GetSize());
    EXPECT_EQ(7u, list.GetIds().GetAt(0));
    EXPECT_EQ(8u, list.GetIds().GetAt(1));
    EXPECT_EQ(-1, list.Add(nullptr));
}

TEST(SqlItemList, IndexedListFindsEveryIdAfterRemovalsAndOutOfOrderAdds)
{
    CSqlItemList list(TRUE);
    // Returns the row's position, which tells a replacement (an existing position) from an append
    // (the old size).
    auto add = [&](const char* id, const char* v) {
        CSqlItem row;
        row.SetText("id", id);
        row.SetText("v", v);
        return list.AddCopy(row);
    };
    for (const char* id : {"5", "9", "3"}) add(id, "a");
    EXPECT_EQ(1, add("9", "b"));  // below the highest after one lower
    // Leaves ids 5 and 3 at positions 0 and 1, so 9 must be appended at 2 and no longer be found
    // at its old place, while 3 is replaced at 1.
    list.RemoveAt(1);             // the highest goes
    EXPECT_EQ(2, add("9", "c"));
    EXPECT_EQ(1, add("3", "d"));
    EXPECT_EQ(2, list.FindId(9));
    // Id 0 is indexed like the others: the second "0" replaces the first at position 3.
    EXPECT_EQ(3, add("0", "e"));
    EXPECT_EQ(3, add("0", "f"));
    ASSERT_EQ(4, list.GetSize());
    EXPECT_EQ("id=3|v=d", Dump(*list.GetAt(1)));
    while (list.GetSize() > 0) list.RemoveAt(0);
    // An emptied list must forget its old ids and start again at position 0, still replacing
    // duplicates.
    EXPECT_EQ(0, add("2", "g"));
    EXPECT_EQ(0, add("2", "h"));
    EXPECT_EQ(1, list.GetSize());
}

TEST(SqlItemList, ReplyListAppendsAndOutsideGivesEmptyRow)
{
    CSqlItemList list;
    EXPECT_EQ(0, list.AddParsed("id:=7\tname:=x"));
    // Both rows have id 7 and both stay, since a list built without TRUE does not look for
    // duplicates.
    EXPECT_EQ(1, list.AddRow(Names({"id", "name"}), "7\ty"));
    EXPECT_EQ(2, list.GetSize());
    EXPECT_STREQ("y", list.GetAt(1)->GetText("name"));
    // A position outside the list gives an empty row that can be read, not a null pointer.
    EXPECT_EQ(0, list.GetAt(-1)->GetFieldCount());
    EXPECT_EQ(0, list.GetAt(2)->GetFieldCount());
    CTimeStamp now;
    now.ParseSql("2020-05-06 07:08:09");
    list.SetServerTime(now);
    // Clear also resets the server time, so a reused list does not carry the stamp of an earlier
    // reply.
    list.Clear();
    EXPECT_EQ(0, list.GetSize());
    EXPECT_TRUE(list.GetServerTime().IsEmpty());
}

}  // namespace
