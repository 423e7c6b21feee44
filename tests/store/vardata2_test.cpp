/*
 * Checks how records are stored by either route, the local block file or the online SQL table,
 * with the login state choosing between them. A record's Exchange routine names its fields, and
 * the table schema is built from it. Single operations act at once, while the batched ones may
 * queue rows in a CVarData2Cache until a limit or a Flush sends them. An in-memory server stands
 * behind the online tests; it counts requests and can be told to fail, so a test can see when
 * something was sent as well as what arrived.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/osenv.h"
#include "store/insertbatch.h"
#include "tests/common/sqlmemory.h"
#include "store/vardata2cache.h"
#include "tests/store/store_fixture.h"

namespace {

// Runs a test with the online route switched on. The login and the table registry are shared by
// the whole process, so the constructor sets them up and the destructor puts them back. Members
// are built before the constructor body and destroyed after the destructor body, so m_server
// exists whenever the login is on.
class OnlineStoreTest : public StoreTest {
protected:
    OnlineStoreTest()
    {
        GetSqlTableRegistry().RemoveAll();
        TestContact().RegisterTable();
        TestTile().RegisterTable();
        GetSqlConnection().SetLoggedIn(TRUE);
    }
    ~OnlineStoreTest() override
    {
        GetSqlConnection().SetLoggedIn(FALSE);
        GetSqlTableRegistry().RemoveAll();
    }
    CMemorySqlServer m_server;
};

TEST(VarExchangeSchema, ColumnsFollowTheExchangeRoutine)
{
    // Names one column twice, differing only in case, to show that the first one wins: \"kurz\"
    // stays with its own width and no second column appears. The id and stamp columns come ahead
    // of the four the class adds, which makes six.
    class Odd : public CVarData2 {
    public:
        Odd() : CVarData2(11, "t3_odd") {}
        void Exchange(CVarExchange& ex) override
        {
            CVarData2::Exchange(ex);
            ex.ExchangeString("kurz", m_a, 1);
            ex.ExchangeString("KURZ", m_a, 50);
            ex.ExchangeId("ref", m_id);
            ex.ExchangeDate("tag", m_date);
            ex.ExchangeGroups(m_groups);
        }
        CString m_a;
        DWORD m_id = 0;
        CDate m_date;
        int m_groups[100] = {};
    } odd;
    CSqlTable table;
    odd.BuildSchema(table);
    EXPECT_EQ(table.GetName(), "t3_odd");
    ASSERT_EQ(table.m_Columns.size(), 6u);
    const struct {
        const char* name;
        int type, width;
        const char* def;
    } expected[] = {{"id", 0, 0, ""}, {"stamp", 4, 0, "0000-00-00 00:00:00"}, {"kurz", 1, 2, ""}, {"ref", 0, 0, "0"}, {"tag", 2, 0, "0000-00-00"}, {"gruppen", 1, 26, ""}};
    // The group column is 26 wide for the 25 hex digits that hold 100 flags, and the text
    // exchanged with length 1 gets a width of 2.
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(table.m_Columns[i].m_strName, expected[i].name);
        EXPECT_EQ(table.m_Columns[i].m_nType, expected[i].type) << i;
        EXPECT_EQ(table.m_Columns[i].m_nWidth, expected[i].width) << i;
        EXPECT_EQ(table.m_Columns[i].m_strDefault, expected[i].def) << i;
    }
    EXPECT_TRUE(table.m_bLoadPending);
}

TEST(VarExchangeGroups, HexDigitsBothWays)
{
    int flags[100] = {};
    // Each digit holds four flags, lowest bit first: flag 0 gives digit 1, and flag 5 is bit 1 of
    // the second digit, which gives 2. The other 23 digits are 0.
    flags[0] = flags[5] = 1;
    EXPECT_EQ(CVarExchange::FormatGroups(flags), CString("12") + CString('0', 23));
    // The sets are padded with -1. A character that is no hex digit sets nothing, lower case is
    // accepted, and an 8 in the 25th place means flag 24 * 4 + 3 = 99.
    const struct {
        const char* digits;
        int set[4];
    } cases[] = {{"12", {0, 5, -1, -1}},
                 {"G", {-1, -1, -1, -1}},
                 {"f", {0, 1, 2, 3}},
                 {"0000000000000000000000008Z", {99, -1, -1, -1}}};
    for (const auto& c : cases) {
        int got[100];
        // The 9s show that parsing writes all 100 flags, also those beyond the end of a short
        // text.
        for (int& g : got) g = 9;
        CVarExchange::ParseGroups(c.digits, got);
        int expectedFlags[100] = {};
        for (int i : c.set) {
            if (i >= 0) expectedFlags[i] = 1;
        }
        for (int i = 0; i < 100; ++i) EXPECT_EQ(got[i], expectedFlags[i]) << c.digits << " " << i;
    }
}

class RecordBaseTest : public StoreTest {};

TEST_F(RecordBaseTest, LocalRoundTripWithEmptyStamp)
{
    TestContact c;
    Fill(c, 5, 300);
    c.m_Stamp.ParseSql("2025-01-02 03:04:05");
    ASSERT_TRUE(c.Insert());
    TestContact back;
    // Gives the target an old stamp, because a local read has to clear it and not just leave it as
    // it was.
    back.m_Stamp.ParseSql("2024-01-01 00:00:00");
    ASSERT_TRUE(back.Read(c.m_dwId));
    EXPECT_TRUE(back.SameFields(c));
    EXPECT_TRUE(back.m_Stamp.IsEmpty());
    EXPECT_EQ(back.m_dwId, c.m_dwId);
}

TEST_F(RecordBaseTest, LocalUpdateAndDeleteEdges)
{
    TestContact never;
    Fill(never, 1);
    EXPECT_FALSE(never.Update());  // nothing stored to rewrite
    EXPECT_EQ(store().GetBlockCount(), 0u);
    EXPECT_FALSE(never.Delete());  // id 0

    TestContact c;
    Fill(c, 2);
    ASSERT_TRUE(c.Insert());
    TestContact byId;
    byId.m_dwId = c.m_dwId;  // not loaded: read first, then freed
    EXPECT_TRUE(byId.Delete());
    TestContact gone;
    EXPECT_FALSE(gone.Read(c.m_dwId));
    TestContact other;
    other.m_dwId = 999;
    EXPECT_FALSE(other.Delete());
}

// A record one byte past the payload's room is refused by every local write
// path: FALSE, the file unchanged, no message (the caller tells the user);
// one that fills the room exactly is stored whole.
TEST_F(RecordBaseTest, RecordTooLargeForThePayloadIsNeverStoredCut)
{
    // "Kontakt 1" + 0, integer, date, 13 group bytes: 31 bytes before the note.
    const int kFits = CVarBuffer::kDataSize - 31 - 1;
    // This small record is in the file from the start. The update cases rewrite it, and after
    // every refused write it must still be readable with its 10-character note.
    TestContact stored;
    Fill(stored, 1, 10);
    ASSERT_TRUE(stored.Insert());
    CVarData2Cache cache;
    // Each write returns the id it stored, 0 when it failed.
    auto idIf = [](TestContact& c, const std::function<BOOL()>& write) -> DWORD { return write() ? c.m_dwId : 0; };
    // Every write path is wrapped to return the stored id or 0. The batch append needs its own
    // wrapper because it hands out ids through GetIds.
    struct Case {
        const char* what;
        std::function<DWORD(TestContact&)> write;
        bool loaded;  // the record is the stored one, rewritten
    } cases[] = {
        {"insert", [&](TestContact& c) { return idIf(c, [&] { return c.Insert(); }); }, false},
        {"batched insert", [&](TestContact& c) { return idIf(c, [&] { return c.InsertBatched(cache); }); }, false},
        {"download write",
         [&](TestContact& c) { return idIf(c, [&] { return GetVarBase().WriteNewRecord(c, FALSE); }); }, false},
        {"update", [&](TestContact& c) { return idIf(c, [&] { return c.Update(); }); }, true},
        {"batched update", [&](TestContact& c) { return idIf(c, [&] { return c.UpdateBatched(cache); }); }, true},
        {"batch append",
         [](TestContact& c) -> DWORD {
             // An oversized record is already refused by Add, so the batch stays empty and
             // AppendBatch is not reached.
             CVarAppendBatch batch;
             const BOOL added = batch.Add(c);
             EXPECT_EQ(batch.GetCount(), added ? 1u : 0u);
             return added && GetVarBase().AppendBatch(batch) ? batch.GetIds()[0] : 0;
         },
         false},
    };
    for (int fits = 0; fits < 2; ++fits) {
        for (auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (fits ? " fits" : " too large"));
            // Both snapshots of the file are taken with the store closed, so they compare the same
            // state.
            store().Close();
            const std::string before = Bytes();
            TestContact record;
            if (c.loaded) {
                // An update needs a record that was read first. Without this it would return FALSE
                // for lack of anything to rewrite, and the size check would go untested.
                ASSERT_TRUE(record.Read(stored.m_dwId));
            } else {
                record.m_dwId = 500 + fits;
            }
            Fill(record, 1, fits ? kFits : kFits + 1);
            const DWORD id = c.write(record);
            EXPECT_EQ(FileErrorBoxes(), 0);
            TestContact back;
            if (!fits) {
                EXPECT_EQ(id, 0u);
                store().Close();
                EXPECT_EQ(Bytes(), before);
                ASSERT_TRUE(back.Read(stored.m_dwId));
                EXPECT_EQ(back.m_strNote.GetLength(), 10);
            } else {
                ASSERT_NE(id, 0u);
                ASSERT_TRUE(back.Read(id));
                EXPECT_TRUE(back.SameFields(record));
                if (c.loaded) {  // back to the small copy for the next case
                    Fill(back, 1, 10);
                    ASSERT_TRUE(back.Update());
                }
            }
        }
    }
}

// Copying between different record types or from a null pointer returns FALSE and leaves the
// target's fields alone. Between equal types the id and the stamp are copied along with the
// fields.
TEST_F(RecordBaseTest, CopyAndAssignNeedTheSameType)
{
    TestContact a, b;
    Fill(a, 3, 10);
    a.m_dwId = 42;
    a.m_Stamp.ParseSql("2025-06-07 08:09:10");
    TestTile tile;
    tile.m_strTitle = "x";
    EXPECT_FALSE(b.CopyFrom(&tile));
    EXPECT_FALSE(tile.Assign(&a));
    EXPECT_FALSE(b.Assign(nullptr));
    EXPECT_EQ(tile.m_strTitle, "x");
    ASSERT_TRUE(b.Assign(&a));
    EXPECT_TRUE(b.SameFields(a));
    EXPECT_EQ(b.m_dwId, 42u);
    EXPECT_EQ(b.m_Stamp, a.m_Stamp);
    TestContact d;
    ASSERT_TRUE(d.CopyFrom(&a));
    EXPECT_TRUE(d.SameFields(a));
    EXPECT_EQ(d.m_dwId, 42u);
    EXPECT_EQ(d.m_Stamp, a.m_Stamp);
}

TEST_F(OnlineStoreTest, DownloadAllKeepsOnlineIdsAndRaisesTheCounter)
{
    // The counter starts below the downloaded ids. If it stayed at 5, later local inserts would
    // run into id 7; it has to end one above the highest id, 20 + 1 = 21.
    ASSERT_TRUE(store().SetNextId(5));
    for (DWORD id : {7u, 20u}) {
        CSqlItem row;
        row.SetULong("id", id);
        row.SetText("name", id == 7 ? "Sieben" : "Zwanzig");
        m_server.Rows("t3_adressen").AddCopy(row);
    }
    // The full transfer reads the table's cache file.
    const CString data = GetBaseFolder() + "daten";
    if (!fw::DirExists(data)) fw::CreateDir(data);
    CSqlTable* table = GetSqlTableRegistry().Find("t3_adressen");
    ASSERT_TRUE(table->LoadAll());
    ASSERT_TRUE(table->SaveCache());
    TestContact c;
    ASSERT_TRUE(c.DownloadAll());
    DeleteFileQuiet(table->GetCachePath());
    EXPECT_EQ(store().GetNextId(), 21u);
    // Logging out turns Read to the local file, so finding the row proves that the download stored
    // it there.
    GetSqlConnection().SetLoggedIn(FALSE);
    TestContact back;
    ASSERT_TRUE(back.Read(20));
    EXPECT_EQ(back.m_strName, "Zwanzig");
}

TEST_F(OnlineStoreTest, RecordOperationsGoToTheOnlineTable)
{
    TestContact c;
    Fill(c, 8, 20);
    ASSERT_TRUE(c.Insert());
    EXPECT_NE(c.m_dwId, 0u);
    EXPECT_FALSE(c.m_Stamp.IsEmpty());
    EXPECT_EQ(store().GetBlockCount(), 0u);  // nothing local

    TestContact back;
    ASSERT_TRUE(back.Read(c.m_dwId));
    EXPECT_TRUE(back.SameFields(c));
    back.m_strName = "neu";
    // Keeps a copy, since Update renews the stamp inside the record itself.
    const CTimeStamp before = back.m_Stamp;
    ASSERT_TRUE(back.Update());
    EXPECT_TRUE(back.m_Stamp > before);
    EXPECT_EQ(c.GetCount(), 1);

    // A fresh record starts the walk at the beginning; ReadNext returns FALSE once the only row
    // has been delivered.
    TestContact it;
    ASSERT_TRUE(it.ReadNext());
    EXPECT_EQ(it.m_strName, "neu");
    EXPECT_FALSE(it.ReadNext());

    m_server.m_bFail = TRUE;
    TestContact failed;
    Fill(failed, 9);
    EXPECT_FALSE(failed.Insert());
    // The id stays 0 after a failed insert, so the record does not look stored.
    EXPECT_EQ(failed.m_dwId, 0u);
    m_server.m_bFail = FALSE;

    const int requests = m_server.m_nRequests;
    TestContact noId;
    // Online, deleting a record with id 0 succeeds without a request, whereas the local route
    // returns FALSE for it.
    EXPECT_TRUE(noId.Delete());
    EXPECT_EQ(m_server.m_nRequests, requests);
    EXPECT_TRUE(back.Delete());
    EXPECT_EQ(c.GetCount(), 0);
}

class BatchTest : public OnlineStoreTest {};

// Without a login nothing is queued: InsertBatched stores the record and sets its id at once, and
// the later Flush has nothing to do and succeeds.
TEST_F(BatchTest, OfflineBatchesWriteAtOnce)
{
    GetSqlConnection().SetLoggedIn(FALSE);
    CVarData2Cache cache;
    TestContact c;
    Fill(c, 1);
    ASSERT_TRUE(c.InsertBatched(cache));
    EXPECT_NE(c.m_dwId, 0u);
    EXPECT_EQ(cache.GetQueuedCount(), 0);
    EXPECT_TRUE(cache.Flush(c));
    TestContact back;
    EXPECT_TRUE(back.Read(c.m_dwId));
}

TEST_F(BatchTest, FiveHundredRowsMakeOneRequest)
{
    CVarData2Cache cache;
    TestContact c;
    for (int i = 0; i < 501; ++i) {
        Fill(c, i);
        ASSERT_TRUE(c.InsertBatched(cache));
        // The 500th row triggers the send by itself, inside InsertBatched. Row 501 then waits
        // alone until Flush makes the second request.
        if (i == 499) {
            EXPECT_EQ(m_server.m_nRequests, 1);
            EXPECT_EQ(m_server.m_nLastBatchSize, 500);
            EXPECT_EQ(cache.GetQueuedCount(), 0);
        }
    }
    EXPECT_EQ(cache.GetQueuedCount(), 1);
    ASSERT_TRUE(cache.Flush(c));
    EXPECT_EQ(m_server.m_nRequests, 2);
    // The returned ids pile up over both sends in row order, so entry 500 belongs to the 501st
    // record.
    ASSERT_EQ(cache.m_ReturnedIds.GetSize(), 501);
    EXPECT_EQ(cache.m_ReturnedIds[0], 1u);
    EXPECT_EQ(cache.m_ReturnedIds[500], 501u);
    EXPECT_EQ(m_server.Rows("t3_adressen").GetSize(), 501);
}

TEST_F(BatchTest, RowTextOf60000BytesSendsWithTheRowThatCrossesIt)
{
    CVarData2Cache cache;
    TestContact c;
    // Two notes of 29000 characters stay below 60000 bytes together. The 3000 of the third row
    // cross the limit, and that row still goes out in the same request, hence a batch size of 3.
    Fill(c, 1, 29000);
    ASSERT_TRUE(c.InsertBatched(cache));
    ASSERT_TRUE(c.InsertBatched(cache));
    EXPECT_EQ(m_server.m_nRequests, 0);
    Fill(c, 1, 3000);
    ASSERT_TRUE(c.InsertBatched(cache));
    EXPECT_EQ(m_server.m_nRequests, 1);
    EXPECT_EQ(m_server.m_nLastBatchSize, 3);
}

TEST_F(BatchTest, DeleteRowsCarryOnlyTheId)
{
    CVarData2Cache cache;
    TestContact c;
    Fill(c, 1);
    c.m_dwId = 77;
    ASSERT_TRUE(c.DeleteBatched(cache));
    ASSERT_EQ(cache.GetQueuedCount(), 1);
    EXPECT_EQ(cache.m_Rows.GetAt(0)->GetFieldCount(), 1);
    EXPECT_EQ(cache.m_Rows.GetAt(0)->GetText("id"), "77");
    // An id of 0 is accepted but adds no row, so the queue stays at 1.
    c.m_dwId = 0;
    EXPECT_TRUE(c.DeleteBatched(cache));
    EXPECT_EQ(cache.GetQueuedCount(), 1);
}

// Mend: once a send failed, every later flush of the cache reports failure,
// even one with nothing queued.
TEST_F(BatchTest, AfterAFailedSendEveryFlushFails)
{
    CVarData2Cache cache;
    TestContact c;
    Fill(c, 1);
    m_server.m_bFail = TRUE;
    // This still succeeds although the server is failing, because the row is only queued; the
    // error shows at the flush.
    ASSERT_TRUE(c.InsertBatched(cache));
    EXPECT_FALSE(cache.Flush(c));
    ASSERT_EQ(cache.m_ReturnedIds.GetSize(), 1);
    // A failed row gets the id 0, which keeps the list of ids in step with the rows.
    EXPECT_EQ(cache.m_ReturnedIds[0], 0u);
    m_server.m_bFail = FALSE;
    const int requests = m_server.m_nRequests;
    // The server works again here, but the cache remembers the failure: the flush returns FALSE,
    // makes no request and leaves nothing queued.
    ASSERT_TRUE(c.InsertBatched(cache));
    EXPECT_FALSE(cache.Flush(c));
    EXPECT_EQ(m_server.m_nRequests, requests);
    EXPECT_EQ(cache.GetQueuedCount(), 0);
    EXPECT_FALSE(cache.Flush(c));
}

// The insert batch writes where a single insert would: locally in whole
// appends of its size, online in the record batch's sends; a record counts
// once its write went through.
TEST_F(BatchTest, InsertBatchCountsWhatTheStoreInUseTook)
{
    // Offline a batch of 3 appends after the 3rd and 6th record, and Flush writes the 7th. Online
    // the size of 3 triggers no send, so the count stays 0 until Flush sends all seven rows, and
    // remains 0 if that send fails.
    const struct {
        BOOL online;
        BOOL fail;
        std::vector<int> writtenAfterEach;  // after each of 7 records
        int afterFlush;
        BOOL flushed;
    } cases[] = {
        {FALSE, FALSE, {0, 0, 3, 3, 3, 6, 6}, 7, TRUE},
        {TRUE, FALSE, {0, 0, 0, 0, 0, 0, 0}, 7, TRUE},
        {TRUE, TRUE, {0, 0, 0, 0, 0, 0, 0}, 0, FALSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "online " << c.online << " fail " << c.fail);
        // Both stores are emptied so that each case counts only its own records.
        GetVarBase().RemoveFile();
        m_server.Clear();
        GetSqlConnection().SetLoggedIn(c.online);
        m_server.m_bFail = c.fail;
        // Requests are compared as a difference, so those of earlier cases do not matter.
        const int requests = m_server.m_nRequests;
        CVarInsertBatch batch(3);
        EXPECT_EQ(batch.IsOnline(), c.online);
        TestContact record;
        for (int i = 0; i < 7; ++i) {
            Fill(record, i);
            ASSERT_TRUE(batch.Add(record));
            EXPECT_EQ(batch.GetWritten(), c.writtenAfterEach[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(batch.Flush(record), c.flushed);
        EXPECT_EQ(batch.GetWritten(), c.afterFlush);
        EXPECT_EQ(m_server.m_nRequests - requests, c.online ? 1 : 0) << "all rows in one send";
        m_server.m_bFail = FALSE;
        if (c.flushed) {
            // The login of the case still holds, so this walk reads back from the same store the
            // batch wrote to.
            int stored = 0;
            for (TestContact it; it.ReadNext();)
                ++stored;
            EXPECT_EQ(stored, c.afterFlush);
        }
    }
}

}  // namespace
