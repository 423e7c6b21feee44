// The online table's mirror logic, its cache file and the registry, over
// the in-memory fake of the statement interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/file.h"
#include "fw/osenv.h"
#include "tests/common/sqlmemory.h"
#include "store/sqltable.h"
#include "store/varbuffer.h"

namespace {

// A file that cannot be opened and an empty file both give an empty string, for which RecordEnds
// then returns no offsets.
std::string ReadAll(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return std::string();
    std::string bytes(static_cast<size_t>(file.GetLength()), '\0');
    if (!bytes.empty()) file.Read(&bytes[0], static_cast<UINT>(bytes.size()));
    return bytes;
}

// modeCreate empties an existing file first, so a shorter damaged copy keeps no tail of the cache
// it replaces. A failed ASSERT_TRUE returns from this helper, not from the calling test, which
// runs on with the failure recorded.
void WriteAll(const CString& path, const std::string& bytes)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.Close();
}

// Puts the lowest byte first, the order RecordEnds reads back: 60000 is 0xEA60 and becomes the
// bytes 60 EA 00 00.
std::string Le32(size_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

// The end offsets of a cache file's records (names first), walking the
// length fields after the 8-byte stamp; empty when they do not end the file.
std::vector<size_t> RecordEnds(const std::string& bytes)
{
    std::vector<size_t> ends;
    size_t at = 8;
    while (at + 4 <= bytes.size()) {
        size_t length = 0;
        // Starts at the highest byte, so the bytes 10 00 00 00 (hex) give 16. Without the cast to
        // BYTE a char above 127 could be negative and set the upper bits of length.
        for (int i = 3; i >= 0; --i) length = length << 8 | static_cast<BYTE>(bytes[at + static_cast<size_t>(i)]);
        at += 4 + length;
        if (at > bytes.size()) return {};
        ends.push_back(at);
    }
    // One to three bytes left over are a length field that has only begun; they give an empty
    // result too, which the tests catch by asserting the number of ends.
    if (at != bytes.size()) return {};
    return ends;
}

// Gives each test a fresh fake server and a table whose mirror is still empty. Nothing passes the
// server to the table; it only has to exist. Rows put on the server reach the mirror through a
// load or a refresh, while StoreRow fills the mirror alone.
class SqlTableTest : public ::testing::Test {
protected:
    SqlTableTest()
    {
        const CString data = GetBaseFolder() + "daten";
        if (!fw::DirExists(data)) fw::CreateDir(data);
        m_server.SetLoggedIn(TRUE);
        m_table.SetName("t3_test");
        m_table.AddColumn("id", 0, 0, "");
        m_table.AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
        m_table.AddColumn("name", 1, 10, "");
        m_table.AddColumn("ort", 1, 40, "Bonn");
        // A cache left by an interrupted run would upset the test that expects no file after
        // saving an empty mirror, so it is deleted before the test as well as after it.
        DeleteFileQuiet(m_table.GetCachePath());
    }
    ~SqlTableTest() override { DeleteFileQuiet(m_table.GetCachePath()); }

    // Puts the row on the server alone, past m_table, so the mirror lacks it until the next load
    // or refresh. The returned id is the fixture's own count, not the server's answer: it fits
    // while the rows come from Add, as the tests' fixed ids 1, 2 and 3 assume.
    DWORD Add(const char* name)
    {
        CSqlItem row;
        row.SetText("name", name);
        row.SetText("ort", "K\xf6ln");
        m_server.Put("t3_test", row);
        return m_dwLast = m_dwLast + 1;
    }
    // Reads the mirror in its own order, so a comparison checks the places of the rows as well as
    // their names.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_table.GetRowCount(); ++i) names.push_back(m_table.GetRows().GetAt(i)->GetText("name").GetString());
        return names;
    }

    // Declared before m_table, so it is built first and still exists while the table is destroyed.
    CMemorySqlServer m_server;
    CSqlTable m_table;
    DWORD m_dwLast = 0;
};

TEST_F(SqlTableTest, RefreshAsksForStampsAfterTheLastServerTimeAndReplacesInPlace)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(m_table.LoadAll());
    const CString newest = m_server.Now().Format();  // the load's server time
    CSqlItem changed;
    // The id makes Put change row 1 instead of adding a third row.
    changed.SetULong("id", 1);
    changed.SetText("name", "a2");
    m_server.Put("t3_test", changed);
    EXPECT_TRUE(m_table.Refresh(FALSE, FALSE));
    CTimeStamp asked;
    asked.ParseSql(newest);
    // The comparison is strict, so the refresh goes back one second: after a load at 14:05:08 it
    // asks for stamps greater than 14:05:07 and still gets a row written later within second 08.
    asked.SubtractSecond();
    EXPECT_EQ(m_server.m_Conditions.back(), std::string("stamp > '") + asked.Format().GetString() + "'");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a2", "b"}));
    EXPECT_FALSE(m_table.Refresh(FALSE, FALSE));  // nothing new
}

TEST_F(SqlTableTest, CountCheckDropsRowsGoneAndReloadsRowsMissing)
{
    Add("a");
    Add("b");
    Add("c");
    ASSERT_TRUE(m_table.LoadAll());
    // Removing a row leaves nothing with a new stamp to ask for, so it takes the count check,
    // switched on by the first TRUE, to notice that id 2 is gone. The surplus row is dropped at
    // once and nothing is logged.
    m_server.Remove("t3_test", 2);
    EXPECT_TRUE(m_table.Refresh(TRUE, FALSE));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
    EXPECT_TRUE(m_server.m_Protocol.empty());

    // A row the mirror lacks, with a stamp the refresh does not ask for.
    CSqlItem old;
    // The server then holds three rows (ids 1, 3 and 50) against two in the mirror, and with a
    // stamp from 2020 only the count gives the new one away.
    old.SetULong("id", 50);
    old.SetText("name", "alt");
    old.SetText("stamp", "2020-01-01 00:00:00");
    m_server.Rows("t3_test").AddCopy(old);
    // With FALSE as the second argument the gap is logged and the mirror stays as it is, hence no
    // change is reported. TRUE, further down, loads the table again and brings the row in.
    EXPECT_FALSE(m_table.Refresh(TRUE, FALSE));
    ASSERT_EQ(m_server.m_Protocol.size(), 1u);
    EXPECT_EQ(m_server.m_Protocol[0], "Found 1 missing Items in Cache t3_test\n");
    EXPECT_EQ(m_table.GetRowCount(), 2);
    EXPECT_TRUE(m_table.Refresh(TRUE, TRUE));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "alt"}));
}

TEST_F(SqlTableTest, PassesRefreshOnlyWhenTheLastRefreshIsOld)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(m_table.LoadAll());
    const int requests = m_server.m_nRequests;
    // The load counts as a recent refresh, so with the fake's tick unchanged two whole passes send
    // no request. The null that ends the first pass also resets the position, and the second pass
    // starts at the first row again.
    for (int pass = 0; pass < 2; ++pass) {
        int rows = 0;
        while (m_table.GetNextPtr()) ++rows;
        EXPECT_EQ(rows, 2);
    }
    EXPECT_EQ(m_server.m_nRequests, requests);
    Add("c");
    // The fake's clock is moved by hand. After 31000 ticks the start of the pass sends one
    // refresh, which brings in c before the rows are counted.
    m_server.m_dwTick += 31000;
    int rows = 0;
    CSqlItem row;
    while (m_table.GetNext(row)) ++rows;
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(m_server.m_nRequests, requests + 1);  // no count check yet
    m_server.m_dwTick += 300001;
    EXPECT_TRUE(m_table.GetNext(row));
    EXPECT_EQ(m_server.m_nRequests, requests + 3);  // refresh and count check
    // The single GetNext above left a pass open. Without ending it, the loop below would go on at
    // the second row and count two rows instead of three.
    m_table.EndPass();
    EXPECT_FALSE(m_table.IsPassRunning());

    // A refresh that fails does not stop the pass.
    m_server.m_dwTick += 31000;
    m_server.m_bFail = TRUE;
    rows = 0;
    while (m_table.GetNext(row)) ++rows;
    EXPECT_EQ(rows, 3);
}

TEST_F(SqlTableTest, RowsRemovedDuringAPassKeepTheNextRow)
{
    for (const char* n : {"a", "b", "c", "d"}) Add(n);
    ASSERT_TRUE(m_table.LoadAll());
    std::vector<std::string> seen;
    while (CSqlItem* row = m_table.GetNextPtr()) {
        // The name is copied before the deletes, which change the list that the row pointer came
        // from.
        const std::string name = row->GetText("name").GetString();
        seen.push_back(name);
        // At b the next row is c, index 2. Delete(1) moves the rows down, so the position has to
        // follow to index 1; Delete(3) then removes c, and index 1 is d. A position left at 2
        // would lie past the two remaining rows and d would be missed.
        if (name == "b") {
            EXPECT_TRUE(m_table.Delete(1));  // before the position
            EXPECT_TRUE(m_table.Delete(3));  // after it
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "d"}));
}

TEST_F(SqlTableTest, FailedReadOrDeleteKeepsTheMirrorRow)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(m_table.LoadAll());
    // While the server fails, FALSE says nothing about the row, so the mirror keeps it. The later
    // FALSE comes from a server that answered without the row, and then the mirror drops it.
    m_server.m_bFail = TRUE;
    CSqlItem row;
    EXPECT_FALSE(m_table.GetById(1, row));
    EXPECT_FALSE(m_table.Delete(2));
    EXPECT_EQ(m_table.GetRowCount(), 2);
    m_server.m_bFail = FALSE;
    m_server.Remove("t3_test", 1);
    EXPECT_FALSE(m_table.GetById(1, row));  // the server answered: gone
    EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
    ASSERT_TRUE(m_table.GetById(2, row));
    EXPECT_EQ(row.GetText("name"), "b");
}

TEST_F(SqlTableTest, ValuesLongerThanTheirColumnAreCutBeforeSendingAndCounted)
{
    CSqlItem row;
    // The column holds 10 characters and this name has 20. Insert shortens the caller's row
    // itself, so the caller, the server and the mirror end with the same text.
    row.SetText("name", "Maximilian-Alexander");
    row.SetText("ort", "Bonn");
    ASSERT_TRUE(m_table.Insert(row));
    EXPECT_EQ(row.GetText("name"), "Maximilian");
    EXPECT_EQ(m_server.Rows("t3_test").GetAt(0)->GetText("name"), "Maximilian");
    EXPECT_EQ(m_table.GetRows().GetAt(0)->GetText("name"), "Maximilian");
    // Four characters fit, so the update adds nothing to the counter, which still shows the one
    // cut made by the insert.
    row.SetText("name", "kurz");
    ASSERT_TRUE(m_table.Update(row));
    EXPECT_EQ(m_table.GetCutValueCount(), 1);
}

TEST_F(SqlTableTest, WritesReachServerAndMirror)
{
    CSqlItemList rows;
    for (const char* n : {"x", "y", "z"}) {
        CSqlItem row;
        row.SetText("name", n);
        rows.AddCopy(row);
    }
    ASSERT_TRUE(m_table.InsertMany(rows, FALSE));
    EXPECT_EQ(Names(), (std::vector<std::string>{"x", "y", "z"}));
    CSqlItemList merged;
    CSqlItem part;
    part.SetULong("id", 2);
    part.SetText("name", "Y");
    merged.AddCopy(part);
    // Read before the update as the value to compare with: the merge changes the name in the
    // mirror row but leaves its stamp.
    const CString oldStamp = m_table.GetRows().GetAt(1)->GetText("stamp");
    ASSERT_TRUE(m_table.UpdateManyMerged(merged));
    EXPECT_EQ(m_table.GetRows().GetAt(1)->GetText("name"), "Y");
    EXPECT_EQ(m_table.GetRows().GetAt(1)->GetText("stamp"), oldStamp);
    CSqlItemList gone;
    gone.AddCopy(part);
    CSqlItem none;
    gone.AddCopy(none);  // id 0 is left out
    ASSERT_TRUE(m_table.DeleteMany(gone));
    EXPECT_EQ(Names(), (std::vector<std::string>{"x", "z"}));
    EXPECT_EQ(m_server.Rows("t3_test").GetSize(), 2);
    // A table without a name cannot be dropped, and a local-only one is refused before a request
    // goes out, as the unchanged request count shows.
    CSqlTable empty;
    EXPECT_FALSE(empty.Drop());
    m_table.m_bLocalOnly = TRUE;
    const int requests = m_server.m_nRequests;
    EXPECT_FALSE(m_table.Drop());
    EXPECT_EQ(m_server.m_nRequests, requests);
}

// A mirror row as "id name ort stamp".
std::string RowText(const CSqlItem& row)
{
    return std::string(row.GetText("id")) + " " + std::string(row.GetText("name")) + " " +
           std::string(row.GetText("ort")) + " " + std::string(row.GetText("stamp"));
}

TEST_F(SqlTableTest, InsertManyCanMoveTheRowsIntoTheMirror)
{
    // The mirror gets the rows as the server stored them (cut to their
    // columns, with ids and stamps), ids their ids in order, and the list
    // ends empty.
    CSqlItemList rows;
    for (const char* n : {"Maximilian-Alexander", "y", "z"}) {
        CSqlItem row;
        row.SetText("name", n);
        row.SetText("ort", "Bonn");
        rows.AddCopy(row);
    }
    CMyDWordArray ids;
    // This first entry shows that InsertMany appends to ids and does not clear it: 1 + 3 = 4
    // entries, so the id of row i stands at i + 1.
    ids.Add(99);
    ASSERT_TRUE(m_table.InsertMany(rows, FALSE, ids));
    EXPECT_EQ(0, rows.GetSize());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Maximilian", "y", "z"}));
    ASSERT_EQ(4, ids.GetSize());
    EXPECT_EQ(99u, ids[0]);
    const CSqlItemList& stored = m_server.Rows("t3_test");
    ASSERT_EQ(3, stored.GetSize());
    for (int i = 0; i < 3; ++i) {
        const CSqlItem& mirrored = *m_table.GetRows().GetAt(i);
        EXPECT_EQ(RowText(*stored.GetAt(i)), RowText(mirrored)) << i;
        EXPECT_EQ(static_cast<DWORD>(mirrored.GetLong("id")), ids[i + 1]) << i;
        // Looking a row up by id must work for the moved rows too, so the list's lookup has to
        // keep up with rows it takes over.
        EXPECT_EQ(i, m_table.GetRows().FindId(ids[i + 1])) << i;
    }

    // A row whose id the mirror holds replaces that row; a failed send
    // leaves the rows, the ids and the mirror as they were.
    CSqlItemList again;
    // The copy keeps the id of the mirror's second row, which is what makes InsertMany replace
    // that row here. The id is appended although ids already holds it, giving 5 entries.
    CSqlItem row(*m_table.GetRows().GetAt(1));
    row.SetText("name", "y2");
    again.AddCopy(row);
    ASSERT_TRUE(m_table.InsertMany(again, TRUE, ids));
    EXPECT_EQ(5, ids.GetSize());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Maximilian", "y2", "z"}));
    m_server.m_bFail = TRUE;
    CSqlItemList refused;
    refused.AddCopy(row);
    EXPECT_FALSE(m_table.InsertMany(refused, FALSE, ids));
    EXPECT_EQ(1, refused.GetSize());
    EXPECT_EQ(5, ids.GetSize());
    EXPECT_EQ(3, m_table.GetRowCount());
}

TEST(SqlTableDefinition, ColumnTypesFromTheServersNames)
{
    const struct {
        // Of these types only varchar takes its width from the brackets: bigint(20) and
        // smallint(6) end with width 0. Case does not matter, and timestamp must give 4 although
        // it begins with time, which gives 3.
        const char* type;
        int expected, width;
    } cases[] = {{"varchar(100)", 1, 100}, {"bigint(20) unsigned", 0, 0}, {"timestamp", 4, 0}, {"time", 3, 0}, {"datetime", 2, 0}, {"float", 0, 0}, {"VARCHAR", 1, 0}, {"smallint(6)", 7, 0}, {"text", 6, 0}, {"blob", 5, 0}};
    for (const auto& c : cases) {
        CSqlTable table;
        table.AddColumnFromSql("c", c.type, "");
        // This name differs from the first only in case, so it counts as a duplicate and is
        // ignored: one column remains, with the type and width of the first call.
        table.AddColumnFromSql("C", "text", "");
        ASSERT_EQ(table.GetColumnCount(), 1) << c.type;
        EXPECT_EQ(table.m_Columns[0].m_nType, c.expected) << c.type;
        EXPECT_EQ(table.m_Columns[0].m_nWidth, c.width) << c.type;
    }
    // The id column is recognised in capitals too and gets the auto_increment type. A type number
    // without an SQL type, here 9, gives an empty text.
    EXPECT_EQ(CSqlTable::SqlTypeOf("ID", 0, 0), "bigint(20) unsigned NOT NULL auto_increment");
    EXPECT_EQ(CSqlTable::SqlTypeOf("n", 1, 40), "VARCHAR(40) NOT NULL");
    EXPECT_EQ(CSqlTable::SqlTypeOf("n", 9, 0), "");
}

TEST(SqlTableDefinition, FitToColumnsCutsOnlyLongVarcharValues)
{
    CSqlTable table;
    // Only this column can lead to a cut, being of type 1 with a width above 0. memo and plz have
    // other types, and free has type 1 but width 0.
    table.AddColumn("name", 1, 5, "");
    table.AddColumn("memo", 6, 0, "");
    table.AddColumn("plz", 0, 0, "0");
    table.AddColumn("free", 1, 0, "");
    const struct {
        const char* field;
        const char* text;
        const char* after;  // nullptr: the row has no such field afterwards
        int cut;
    } cases[] = {
        {"name", "abcde", "abcde", 0},
        {"name", "abcdef", "abcde", 1},
        {"name", "", "", 0},
        {"NAME", "abcdefgh", "abcdefgh", 0},  // field names match exactly
        {"memo", "abcdefgh", "abcdefgh", 0},
        {"plz", "1234567", "1234567", 0},
        {"free", "abcdefgh", "abcdefgh", 0},  // no width, no cut
    };
    // Adds up the expected cuts, 1 over these cases, because the table's counter runs on from call
    // to call; with the cut after the loop it stands at 2.
    int total = 0;
    for (const auto& c : cases) {
        CSqlItem row;
        row.SetText(c.field, c.text);
        EXPECT_EQ(c.cut, table.FitToColumns(row)) << c.field << " " << c.text;
        EXPECT_STREQ(c.after, row.GetText(c.field)) << c.field << " " << c.text;
        EXPECT_EQ(1, row.GetFieldCount()) << c.field << " " << c.text;  // no column adds a field
        total += c.cut;
    }
    // A cut number is read again from its new text.
    CSqlItem row;
    // Seven digits against a width of 5: the text becomes 12345, and GetInt must no longer return
    // the number set here.
    row.SetInt("name", 1234567);
    row.SetText("memo", CString('m', 400));
    EXPECT_EQ(1, table.FitToColumns(row));
    EXPECT_EQ(12345, row.GetInt("name"));
    EXPECT_EQ(400, row.GetText("memo").GetLength());
    EXPECT_EQ(total + 1, table.GetCutValueCount());
}

// Cache files

TEST_F(SqlTableTest, CacheRoundTripWithStampBytesAndDefaultsForMissingColumns)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(m_table.LoadAll());
    // Replaces the load's time by a known value, which SaveCache writes into the first 8 bytes and
    // also sets as the file's modification time.
    m_table.m_NewestStamp.ParseSql("2015-03-07 14:05:08");
    ASSERT_TRUE(m_table.SaveCache());
    const std::string bytes = ReadAll(m_table.GetCachePath());
    ASSERT_GE(bytes.size(), 8u);
    // Day 7, month 3, the year 2015 as 0x07DF with its low byte first, then 14, 5, 8 and a zero
    // byte. The explicit length keeps that last zero, where a plain literal would end before it.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x07\x03\xDF\x07\x0E\x05\x08\x00", 8));
    std::map<CString, CFileListInfo> files;
    ListFilesWithInfo(m_table.GetCachePath(), files);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files.begin()->second.modified.Format(), "2015-03-07 14:05:08");

    // Added after the save, so the names in the file do not include it and LoadCache has to fill
    // it from the default.
    m_table.AddColumn("neu", 1, 5, "leer");
    ASSERT_TRUE(m_table.LoadCache());
    EXPECT_EQ(m_table.m_NewestStamp.Format(), "2015-03-07 14:05:08");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m_table.GetRows().GetAt(1)->GetText("ort"), "K\xf6ln");
    EXPECT_EQ(m_table.GetRows().GetAt(1)->GetText("neu"), "leer");
}

TEST_F(SqlTableTest, EmptyOrUnevenMirrorsWriteNoCache)
{
    // Saving an empty mirror succeeds without writing, so TRUE from SaveCache does not prove that
    // a cache file exists.
    EXPECT_TRUE(m_table.SaveCache());
    EXPECT_FALSE(FileExists(m_table.GetCachePath()));
    EXPECT_FALSE(m_table.LoadCache());

    Add("a");
    ASSERT_TRUE(m_table.LoadAll());
    ASSERT_TRUE(m_table.SaveCache());
    const std::string before = ReadAll(m_table.GetCachePath());
    CSqlItem extra;
    extra.SetULong("id", 9);
    extra.SetText("name", "x");
    // Row a has no such field. One names record serves the whole file, so a mirror with unlike
    // rows is not written: SaveCache still returns TRUE, and the earlier file stays byte for byte.
    extra.SetText("zusatz", "1");
    extra.SetText("ort", "");
    extra.SetText("stamp", "");
    m_table.StoreRow(extra);
    EXPECT_TRUE(m_table.SaveCache());
    EXPECT_EQ(ReadAll(m_table.GetCachePath()), before);
}

TEST_F(SqlTableTest, RowCutByTheRecordBufferIsLeftOutOfTheCache)
{
    Add("a");
    ASSERT_TRUE(m_table.LoadAll());
    CSqlItem big;
    big.SetULong("id", 7);
    big.SetText("name", "gross");
    // Too long for one record, so SaveCache skips this row, counts it and still succeeds.
    big.SetText("ort", CString('x', 60000));
    big.SetText("stamp", "2026-01-01 00:00:00");
    m_table.StoreRow(big);
    Add("c");
    // Runs without the count check, which would find that the server has no id 7 and drop the big
    // row. c lands behind that row, so the test also shows that rows after a skipped one are
    // written.
    m_table.Refresh(FALSE, FALSE);
    ASSERT_EQ(m_table.GetRowCount(), 3);
    ASSERT_TRUE(m_table.SaveCache());
    EXPECT_EQ(m_table.GetRowsLeftOutOfCache(), 1);
    ASSERT_TRUE(m_table.LoadCache());
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
}

// The file holds the stamp and then length-prefixed records up to its end,
// nothing else; a file made by hand in that layout loads.
TEST_F(SqlTableTest, CacheIsTheStampAndLengthPrefixedRecordsOnly)
{
    for (const char* n : {"a", "b", "c"}) Add(n);
    ASSERT_TRUE(m_table.LoadAll());
    ASSERT_TRUE(m_table.SaveCache());
    const std::string good = ReadAll(m_table.GetCachePath());
    std::vector<size_t> ends = RecordEnds(good);
    ASSERT_EQ(ends.size(), 4u);  // names and three rows
    EXPECT_EQ(ends.back(), good.size());
    EXPECT_FALSE(FileExists(m_table.GetCachePath() + ".tmp"));

    // The lengths are spelled out because the literals contain zero bytes. This record is a count
    // of 3 in four bytes and 3 + 5 + 4 = 12 bytes of names; the row holds its values in the same
    // order, 3 + 5 + 8 = 16 bytes. stamp is left out of the names on purpose.
    const std::string names = std::string("\x03\0\0\0", 4) + std::string("id\0name\0ort\0", 12);
    const std::string row = std::string("12\0Hand\0Bad Ems\0", 16);
    WriteAll(m_table.GetCachePath(), std::string(8, '\0') + Le32(names.size()) + names + Le32(row.size()) + row);
    ASSERT_TRUE(m_table.LoadCache());
    ASSERT_EQ(m_table.GetRowCount(), 1);
    EXPECT_EQ(m_table.GetRows().GetAt(0)->GetLong("id"), 12);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Hand"}));
    EXPECT_EQ(m_table.GetRows().GetAt(0)->GetText("ort"), "Bad Ems");
    EXPECT_EQ(m_table.GetRows().GetAt(0)->GetText("stamp"), "0000-00-00 00:00:00");  // the column default
}

// Cut at every byte: inside a length field or at a record's end the whole
// rows before it load, inside the stamp, the names or a row nothing does.
TEST_F(SqlTableTest, CacheCutLoadsTheWholeRowsBeforeALengthFieldOnly)
{
    for (const char* n : {"a", "b", "c"}) Add(n);
    ASSERT_TRUE(m_table.LoadAll());
    ASSERT_TRUE(m_table.SaveCache());
    const std::string good = ReadAll(m_table.GetCachePath());
    const std::vector<size_t> ends = RecordEnds(good);
    ASSERT_EQ(ends.size(), 4u);
    const std::vector<std::string> all{"a", "b", "c"};
    // Goes three bytes past the end, because a fourth extra byte would complete a length field and
    // announce another record.
    for (size_t cut = 0; cut <= good.size() + 3; ++cut) {
        std::string bytes = good.substr(0, std::min(cut, good.size()));
        if (cut > good.size()) bytes += std::string(cut - good.size(), '\x01');  // a length field begun
        WriteAll(m_table.GetCachePath(), bytes);
        int whole = -1;  // rows before the cut; -1 when it is inside a record
        for (size_t r = 0; r < ends.size(); ++r) {
            // ends[0] closes the names, so r is also the number of whole rows before the cut. Four
            // bytes past a record's end the next length field is complete and its row is missing,
            // so the cut no longer counts. With r = 0 the load succeeds with no rows.
            if (cut >= ends[r] && (r + 1 == ends.size() || cut < ends[r] + 4)) whole = static_cast<int>(r);
        }
        const BOOL loaded = m_table.LoadCache();
        EXPECT_EQ(loaded != FALSE, whole >= 0) << "cut at " << cut;
        // The mirror still holds rows from the load before, so finding no names after a refused
        // file shows that LoadCache empties it.
        EXPECT_EQ(Names(), std::vector<std::string>(all.begin(), all.begin() + std::max(whole, 0))) << "cut at " << cut;
    }
}

TEST_F(SqlTableTest, DamagedCacheRecordsAreNoCache)
{
    Add("a");
    ASSERT_TRUE(m_table.LoadAll());
    ASSERT_TRUE(m_table.SaveCache());
    const std::string good = ReadAll(m_table.GetCachePath());
    const std::vector<size_t> ends = RecordEnds(good);
    ASSERT_EQ(ends.size(), 2u);
    const size_t rowLength = ends[0];  // offset of the row's length field
    // Offset 8 is the length field of the names, right after the stamp; 16 = 8 + 4 + 4 skips
    // stamp, length and count to the first character of the first name. A row length one short
    // leaves the zero byte that ends the last value outside the record.
    const struct {
        const char* what;
        size_t at;
        std::string bytes;
        std::string tail;  // appended, so the record still ends inside the file
    } cases[] = {
        {"row length one short", rowLength, Le32(ends[1] - ends[0] - 4 - 1), ""},
        {"row length one long", rowLength, Le32(ends[1] - ends[0] - 4 + 1), std::string(1, '\0')},
        {"row length beyond the record buffer", rowLength, Le32(60000), std::string(60000, 'x')},
        {"names length 0", 8, Le32(0), ""},
        {"a name that is no SQL name", 16, "'", ""},
    };
    for (const auto& c : cases) {
        std::string damaged = good;
        damaged.replace(c.at, c.bytes.size(), c.bytes);
        damaged += c.tail;
        WriteAll(m_table.GetCachePath(), damaged);
        EXPECT_FALSE(m_table.LoadCache()) << c.what;
        // LoadAll had filled the mirror with row a, so a refused file has to clear the rows and
        // the stamp and not leave the old state standing.
        EXPECT_EQ(m_table.GetRowCount(), 0) << c.what;
        EXPECT_TRUE(m_table.m_NewestStamp.IsEmpty()) << c.what;
    }
}

TEST_F(SqlTableTest, TableWhoseCacheFailsLoadsFromTheServerAndWritesItAgain)
{
    for (const char* n : {"a", "b", "c"}) Add(n);
    ASSERT_TRUE(m_table.LoadAll());
    ASSERT_TRUE(m_table.SaveCache());
    const std::string good = ReadAll(m_table.GetCachePath());
    // Element 1 is the end of the first row. Six bytes further are the whole length field and two
    // bytes of the second row, so the cut falls inside a record and the file is refused as a
    // whole.
    WriteAll(m_table.GetCachePath(), good.substr(0, RecordEnds(good)[1] + 6));  // inside the second row
    // The two flags put the load off until the first access, so GetNext runs the whole chain: try
    // the cache, load from the server, save the cache.
    m_table.m_bLazy = TRUE;
    m_table.m_bLoadPending = TRUE;
    CSqlItem row;
    ASSERT_TRUE(m_table.GetNext(row));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ReadAll(m_table.GetCachePath()).substr(8), good.substr(8));  // written again whole, newer stamp
}

TEST_F(SqlTableTest, CurrentCacheNeedsNoRefresh)
{
    Add("a");
    Add("b");
    ASSERT_TRUE(m_table.LoadAll());
    ASSERT_TRUE(m_table.SaveCache());
    ASSERT_TRUE(m_table.LoadCache());
    EXPECT_TRUE(m_table.NeedsRefresh());  // the status does not list it
    std::unique_ptr<CSqlTable> status(new CSqlTable);
    status->SetName("t3_test");
    // Matches the mirror: two rows with ids 1 and 2, which add up to 3, and a newest stamp before
    // the load's server time.
    status->m_nStatusRows = 2;
    status->m_nStatusIdSum = 3;
    status->m_StatusNewest.ParseSql("2026-12-01 00:00:01");
    // The map takes ownership below. Moving a unique_ptr leaves the object where it is, so this
    // pointer stays usable for changing the figures.
    CSqlTable* figures = status.get();
    m_server.m_Status["t3_test"] = std::move(status);
    EXPECT_FALSE(m_table.NeedsRefresh());
    // The count is still 2, but ids such as 1 and 3 add up to 4: the sum shows an exchange of rows
    // that the count alone would miss.
    figures->m_nStatusIdSum = 4;
    EXPECT_TRUE(m_table.NeedsRefresh());
    figures->m_nStatusIdSum = 3;
    figures->m_StatusNewest = m_server.Now();
    EXPECT_TRUE(m_table.NeedsRefresh());  // a row as new as the load
    m_table.m_StatusTime.ParseSql("2026-11-30 00:00:00");
    EXPECT_FALSE(m_table.NeedsRefresh());  // no change since the load
}

// Registry

TEST(SqlTableRegistryTest, NameOrderFilesAlwaysAndCopiesWithoutRows)
{
    CMemorySqlServer server;
    CSqlTableRegistry registry;
    EXPECT_TRUE(registry.Exists("files"));
    EXPECT_EQ(registry.Find("files")->GetColumnCount(), 6);
    CSqlTable b;
    b.SetName("b_table");
    b.AddColumn("id", 0, 0, "");
    b.StoreRow(CSqlItem());
    registry.Add(b);
    CSqlTable a;
    a.SetName("a_table");
    registry.Add(a);
    CSqlTable again;
    again.SetName("b_table");
    again.AddColumn("x", 1, 2, "");
    // Adding a known name neither merges the columns, as id and x together would make two, nor
    // makes a second entry, as the total of three tables shows.
    registry.Add(again);
    EXPECT_EQ(registry.Find("b_table")->GetColumnCount(), 1);
    EXPECT_EQ(registry.Find("b_table")->GetRowCount(), 0);
    std::vector<CSqlTable*> tables;
    ASSERT_EQ(registry.GetTables(tables), 3);
    EXPECT_EQ(tables[0]->GetName(), "a_table");
    EXPECT_EQ(tables[1]->GetName(), "b_table");
    EXPECT_EQ(tables[2]->GetName(), "files");
    // Find tells upper and lower case apart. For an unknown name it returns an empty table and not
    // null, so a caller has to look at the name or use Exists to notice.
    CSqlTable* unknown = registry.Find("B_TABLE");
    EXPECT_TRUE(unknown->GetName().IsEmpty());
    EXPECT_EQ(unknown->GetColumnCount(), 0);
    registry.Clear();
    EXPECT_EQ(registry.GetCount(), 1);
}

TEST(SqlTableRegistryTest, ClearAllCachesKeepsFilesAndDropAllSparesLocalTables)
{
    CMemorySqlServer server;
    server.SetLoggedIn(TRUE);
    const CString data = GetBaseFolder() + "daten";
    if (!fw::DirExists(data)) fw::CreateDir(data);
    CSqlTableRegistry registry;
    for (const char* name : {"t3_eins", "t3_zwei"}) {
        CSqlTable t;
        t.SetName(name);
        registry.Add(t);
        CSqlItem row;
        row.SetText("name", "x");
        server.Put(name, row);
    }
    // Add stored a copy, so the flag has to be set on the registry's own table.
    registry.Find("t3_zwei")->m_bLocalOnly = TRUE;
    CSqlItem file;
    file.SetText("name", "bild.jpg");
    server.Put("files", file);
    std::vector<CSqlTable*> tables;
    registry.GetTables(tables);
    // Each table needs a saved cache first; otherwise the missing t3_eins file below would prove
    // nothing.
    for (CSqlTable* t : tables) {
        ASSERT_TRUE(t->LoadAll());
        ASSERT_TRUE(t->SaveCache());
    }
    EXPECT_TRUE(registry.ClearAllCaches());
    EXPECT_FALSE(FileExists(registry.Find("t3_eins")->GetCachePath()));
    EXPECT_TRUE(FileExists(registry.Find("files")->GetCachePath()));
    EXPECT_EQ(registry.Find("files")->GetRowCount(), 1);
    EXPECT_TRUE(registry.DropAllOnServer());
    EXPECT_EQ(server.Rows("t3_eins").GetSize(), 0);
    EXPECT_EQ(server.Rows("t3_zwei").GetSize(), 1);
    EXPECT_EQ(server.Rows("files").GetSize(), 1);
    // ClearAllCaches keeps this file and no fixture tidies up here, so the test deletes it itself.
    DeleteFileQuiet(registry.Find("files")->GetCachePath());
}

}  // namespace
