// Statement parts, Base64 and the status arithmetic, without a server.
#include <gtest/gtest.h>

#include <string>

#include "cloud/base64.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"

namespace {

// BuildInsert fills two lists that belong together by position, so a field left out has to be
// missing from both.
TEST(SqlStatementParts, InsertLeavesOutIdAndEmptyFieldsAndEscapesValues)
{
    CSqlItem row;
    row.SetULong("id", 0);
    row.SetText("memo", "");
    row.SetText("name", "it's");
    CString columns, values;
    ASSERT_TRUE(CSqlBase::BuildInsert(row, columns, values, FALSE));
    EXPECT_EQ(columns, "name");
    EXPECT_EQ(values, "'it\\'s'");
    // The given stamp is not sent; the server's now() takes its place, without quotes because it
    // is a function call.
    row.SetText("stamp", "0000-00-00 00:00:00");
    row.SetText("ort", "a=b\n");
    ASSERT_TRUE(CSqlBase::BuildInsert(row, columns, values, FALSE));
    // Columns follow the order of their names, not the order of setting: "ort" was set after
    // "stamp" but stands before it.
    EXPECT_EQ(columns, "name,ort,stamp");
    EXPECT_EQ(values, "'it\\'s','a&#61;b\\n',now()");
    CString set;
    row.SetULong("id", 5);
    ASSERT_TRUE(CSqlBase::BuildUpdate(set, row));
    // An update keeps the empty "memo", because that is how a column gets cleared, while an insert
    // leaves it out. The id is not among the assignments even when it is set.
    EXPECT_EQ(set, "memo='',name='it\\'s',ort='a&#61;b\\n',stamp=now()");
    // "stamp" in any case is the server's time; other names are values.
    CSqlItem stamps;
    for (const char* name : {"STAMP", "Stamp", "stamps", "stam", "xstamp"}) stamps.SetText(name, "1");
    ASSERT_TRUE(CSqlBase::BuildInsert(stamps, columns, values, TRUE));
    // Capitals sort before small letters, as names are ordered by their bytes.
    EXPECT_EQ(columns, "STAMP,Stamp,stam,stamps,xstamp");
    EXPECT_EQ(values, "now(),now(),'1','1','1'");
    // One bad name fails the whole statement; dropping just that field would store an incomplete
    // row without notice.
    row.SetText("bad name", "x");
    EXPECT_FALSE(CSqlBase::BuildInsert(row, columns, values, FALSE));
    EXPECT_FALSE(CSqlBase::BuildUpdate(set, row));
}

// Gives the query that looks up a row by its key columns, or an empty text when the key is missing
// or incomplete.
TEST(SqlStatementParts, KeyQueryNeedsEveryKeyValue)
{
    CSqlTable def;
    def.SetName("t3_option");
    CSqlItem row;
    row.SetText("section", "GLOBAL");
    row.SetText("name", "o'k");
    // The table has no key columns yet, so there is nothing to search by.
    EXPECT_EQ(CSqlBase::BuildKeyQuery(def, row), "");
    def.m_KeyColumns.Add("section");
    def.m_KeyColumns.Add("name");
    EXPECT_EQ(CSqlBase::BuildKeyQuery(def, row), "SELECT id,stamp FROM t3_option WHERE section='GLOBAL' AND name='o\\'k' ");
    // With a part of the key empty, a query on the remaining column could find a different row, so
    // none is built.
    row.SetText("name", "");
    EXPECT_EQ(CSqlBase::BuildKeyQuery(def, row), "");
}

// The result code shows where a call ended: SQL_QUERY_FAILED for a refused name, 0 for a missing
// id, and code 3 would mean that it got as far as the login check.
TEST(SqlStatementParts, BadNamesAndMissingIdsSendNothing)
{
    CSqlBase sql;  // not logged in: a request would give code 3
    CSqlItem row;
    row.SetText("name", "x");
    EXPECT_FALSE(sql.Insert("t3; DROP TABLE x", row));
    EXPECT_EQ(sql.GetResultCode(), SQL_QUERY_FAILED);
    EXPECT_FALSE(sql.Update("t3_test", row));  // id 0
    EXPECT_EQ(sql.GetResultCode(), 0);
    CMyDWordArray none;
    // An empty list counts as success, since there is nothing to delete and nothing to send.
    EXPECT_TRUE(sql.DeleteMany("t3_test", none));
    CSqlItemList rows;
    // This row has no id either, which fails the call for the whole list.
    rows.AddCopy(row);
    EXPECT_FALSE(sql.UpdateMany("t3_test", rows));
    EXPECT_FALSE(sql.DropTable("`x`"));
    EXPECT_EQ(sql.GetResultCode(), SQL_QUERY_FAILED);
}

TEST(Base64Lines, MailLineFormAndRoundTrip)
{
    const struct {
        // A std::string with its own length, so that the case with a zero byte in the middle is
        // encoded whole.
        std::string in;
        const char* out;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\xff\x00\x10", 3), "/wAQ"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64Lines(reinterpret_cast<const BYTE*>(c.in.data()), c.in.size()), c.out);
    }
    // 200 bytes make 67 groups of four characters, 268 in all: three lines of 76 and one of 40.
    // Multiplying by 7 spreads the byte values, zero and values above 127 included.
    std::string bytes(200, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    const CString text = EncodeBase64Lines(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    EXPECT_EQ(text.Find("\r\n"), 76);
    // 78 is the first line of 76 plus its two break characters, so this measures the second line.
    EXPECT_EQ(text.Mid(78).Find("\r\n"), 76);
    EXPECT_NE(text.Right(2), "\r\n");
    std::string back;
    ASSERT_TRUE(DecodeBase64(text.GetString(), static_cast<size_t>(text.GetLength()), 1000, back));
    EXPECT_TRUE(back == bytes);
    // The limit applies to the decoded size: 199 is one less than the 200 bytes needed.
    EXPECT_FALSE(DecodeBase64(text.GetString(), static_cast<size_t>(text.GetLength()), 199, back));
    // A single character carries 6 bits, too few for one byte.
    EXPECT_FALSE(DecodeBase64("Z", 1, 10, back));
    // Characters outside the alphabet and line breaks are skipped, which leaves "Zm9v".
    ASSERT_TRUE(DecodeBase64("Z!m\r\n9v", 7, 10, back));
    EXPECT_EQ(back, "foo");
}

TEST(CloudStatusFigures, PageSizeStorageUseAndQuotaRule)
{
    // The page size is the number of rows that fit into 5000000 bytes, at least 1000. 10000000
    // bytes in 1000 rows are 10000 per row, so 500 fit and the result is raised to 1000; at 1000
    // bytes per row it is 5000. An empty table gets the full 5000000.
    EXPECT_EQ(CCloudStatus::PageSizeFor(0, 0), 5000000);
    EXPECT_EQ(CCloudStatus::PageSizeFor(10000000, 1000), 1000);
    EXPECT_EQ(CCloudStatus::PageSizeFor(1000000, 1000), 5000);
    CCloudStatus status;
    status.m_nMaxDbSize = 1000;
    status.m_nTotalDbSize = 570;
    // A file limit of 0 must neither be divided by nor count as used up, so the database alone
    // decides: 570 of 1000 is 57 percent.
    status.m_nMaxFileCount = 0;
    status.m_nFileCount = 9;
    EXPECT_EQ(status.GetStorageUse(), 57);
    // Five times the limit is still reported as 100.
    status.m_nTotalDbSize = 5000;
    EXPECT_EQ(status.GetStorageUse(), 100);
    const struct {
        // A warning moves the threshold to the next ten above the use, so the same level does not
        // warn twice: 50 gives 60, 60 gives 70. After 100 it stands at 110, which a use capped at
        // 100 cannot reach.
        int use, threshold;
        bool warn;
        int after;
    } cases[] = {{49, 0, false, 0}, {50, 0, true, 60}, {55, 60, false, 60}, {60, 60, true, 70}, {100, 70, true, 110}, {100, 110, false, 110}};
    for (const auto& c : cases) {
        // Works on a copy, because the call writes the new threshold back into its argument.
        int threshold = c.threshold;
        EXPECT_EQ(CCloudStatus::TakeQuotaWarning(c.use, threshold) != FALSE, c.warn) << c.use;
        EXPECT_EQ(threshold, c.after) << c.use;
    }
}

TEST(CloudStatusFigures, StatusRowsGiveFiguresAndServerDefinitions)
{
    CSqlItemList reply;
    CSqlItem row;
    row.SetText("name", "t3_adressen");
    row.SetText("size", "2000000");
    row.SetText("rows", "100");
    row.SetText("time", "2024-01-02 03:04:05");
    row.SetText("maxstamp", "2024-01-02 03:04:00");
    row.SetText("countids", "100");
    row.SetText("sumids", "5050");
    // Semicolons separate the columns and commas their attributes. The third column's name
    // contains a blank and is left out, hence the two columns below.
    row.SetText("desc", "Field:id,Type:bigint(20) unsigned;Field:name,Type:varchar(80),Default:;Field:x y,Type:int");
    reply.AddCopy(row);
    // The list holds its own copy of the first row, so this one can be changed and added again.
    row.SetText("name", "bad;name");
    reply.AddCopy(row);
    CCloudStatus status;
    status.TakeStatusRows(reply);
    ASSERT_EQ(status.m_Tables.size(), 2u);
    // A table with an unusable name still takes up space: both rows count, 2 times 2000000, but
    // the second gets no definition.
    EXPECT_EQ(status.m_nTotalDbSize, 4000000u);
    EXPECT_EQ(status.m_Tables[0].m_nPageSize, 1000);  // 250 fit, raised to 1000
    // The lookup ignores case.
    const CSqlTable* def = status.FindDefinition("T3_ADRESSEN");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetColumnCount(), 2);
    EXPECT_EQ(def->m_nStatusRows, 100);
    EXPECT_EQ(def->m_nStatusIdSum, 5050u);
    EXPECT_EQ(def->m_StatusNewest.Format(), "2024-01-02 03:04:00");
    EXPECT_EQ(status.FindDefinition("bad;name"), nullptr);
    EXPECT_EQ(status.FindDefinition("files"), nullptr);
}

// Takes each stamp through both ways in, as text and as a time value, and expects the same text
// back. The two times in 2042 lie one second apart on either side of the limit named in the test.
TEST(SqlItemStamp, StampsPast2042AndBefore2000ReadBackWhole)
{
    for (const char* text : {"2042-08-31 23:59:59", "2042-09-01 00:00:00", "2099-12-31 23:59:59",
                             "1999-12-31 23:59:59", "2015-03-07 14:05:09"}) {
        CSqlItem row;
        row.SetText("stamp", text);
        EXPECT_EQ(row.GetStamp().Format(), text);
        EXPECT_EQ(row.GetStamp().Format(), text);  // from the slot
        CTimeStamp stamp;
        stamp.ParseSql(text);
        // Writes over the stamp read before, so a value remembered from the text must not hide a
        // wrong conversion.
        row.SetDateTime(stamp);
        EXPECT_EQ(row.GetStamp().Format(), text);
    }
}

}  // namespace
