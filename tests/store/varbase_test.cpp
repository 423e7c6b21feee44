#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/store/store_fixture.h"

namespace {

// A record of a given payload size: one text of size - 1 characters.
class SizedRecord : public CVarData {
public:
    explicit SizedRecord(int size, int type = 11) : CVarData(type), m_strText(static_cast<char>('s'), size - 1) {}
    void Serialize(CVarBuffer& b) override { b.SerializeString(m_strText); }
    CString m_strText;
};

// The payload "Hi", 0x01020304, 24.12.2013 as a home tile (type 13).
class GoldenTile : public CVarData {
public:
    GoldenTile() : CVarData(13) {}
    void Serialize(CVarBuffer& b) override
    {
        b.SerializeString(m_strText);
        b.SerializeDWord(m_dwValue);
        b.SerializeDate(m_Date);
    }
    CString m_strText = "Hi";
    DWORD m_dwValue = 0x01020304;
    CDate m_Date;
};

std::string Block(const std::string& bytes, int index) { return bytes.substr(static_cast<size_t>(index) * 256, 256); }

class VarBaseTest : public StoreTest {};

TEST_F(VarBaseTest, FirstRecordCreatesTheFileByteForByte)
{
    GoldenTile tile;
    tile.m_Date.SetOrClear(24, 12, 2013);
    ASSERT_TRUE(store().WriteNewRecord(tile, TRUE));
    EXPECT_EQ(tile.m_dwId, 1u);
    EXPECT_EQ(tile.m_nFirstBlock, 1u);

    std::string expected(512, '\0');
    expected[0] = 1;  // header: 1, next id 2
    expected[4] = 2;
    const char record[] = {1, 0, 1, 13, 1, 0, 0, 0,                     // used, index 0, 1 block, type 13, id 1
                           'H', 'i', 0,                                 // text
                           4, 3, 2, 1,                                  // integer
                           0x18, 0x0C, static_cast<char>(0xDD), 0x07};  // date
    expected.replace(256, sizeof record, record, sizeof record);
    EXPECT_EQ(Bytes(), expected);
    EXPECT_EQ(store().GetNextId(), 2u);
    EXPECT_FALSE(store().IsOpen());
}

TEST_F(VarBaseTest, BlockCountFollowsThePayloadSize)
{
    const struct {
        int size;
        UINT blocks;
    } cases[] = {{1, 1}, {248, 1}, {249, 2}, {496, 2}, {497, 3}, {60000, 242}};
    for (const auto& c : cases) {
        SizedRecord r(c.size);
        ASSERT_TRUE(store().WriteNewRecord(r, TRUE)) << c.size;
        EXPECT_EQ(r.m_nBlockCount, c.blocks) << c.size;
        SizedRecord back(1);
        ASSERT_TRUE(store().ReadRecordById(back, r.m_dwId));
        EXPECT_EQ(back.m_strText, r.m_strText);
    }
}

// The batch writes what one-by-one inserts at the end of the file write:
// the same bytes, the same ids, the same header; records of sizes across
// block bounds and an empty batch.
TEST_F(VarBaseTest, BatchAppendWritesTheBytesOfSingleInserts)
{
    const int sizes[] = {1, 248, 249, 600, 60000, 3};
    SizedRecord first(10);
    ASSERT_TRUE(store().WriteNewRecord(first, TRUE));
    const CString single = dir.Path("single.vdt");
    std::string expected;
    {
        CVarBase other(single);
        SizedRecord r(10);
        ASSERT_TRUE(other.WriteNewRecord(r, TRUE));
        for (int size : sizes) {
            SizedRecord s(size);
            ASSERT_TRUE(other.WriteNewRecord(s, TRUE));
        }
        other.Close();
        expected = ReadFileBytes(single);
    }
    CVarAppendBatch batch;
    EXPECT_TRUE(store().AppendBatch(batch));
    EXPECT_TRUE(batch.GetIds().empty());
    for (int size : sizes) {
        SizedRecord s(size);
        ASSERT_TRUE(batch.Add(s));
    }
    ASSERT_TRUE(store().AppendBatch(batch));
    const std::vector<DWORD> want = {2, 3, 4, 5, 6, 7};
    EXPECT_EQ(batch.GetIds(), want);
    EXPECT_EQ(store().GetNextId(), 8u);
    store().Close();
    EXPECT_EQ(Bytes(), expected);
    for (size_t i = 0; i < want.size(); ++i) {
        SizedRecord back(1);
        ASSERT_TRUE(store().ReadRecordById(back, want[i]));
        EXPECT_EQ(back.m_strText.GetLength(), sizes[i] - 1);
    }
}

// A batch goes to the end even when a free run would hold it, and takes ids
// above every id in the file (a header behind the records does not matter).
TEST_F(VarBaseTest, BatchAppendGoesToTheEndWithFreshIds)
{
    SizedRecord a(10), b(10), c(10);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    ASSERT_TRUE(store().WriteNewRecord(b, TRUE));
    ASSERT_TRUE(store().WriteNewRecord(c, TRUE));
    b.m_bUsed = FALSE;
    ASSERT_TRUE(store().WriteRecord(b));
    ASSERT_TRUE(store().SetNextId(2));
    CVarAppendBatch batch;
    SizedRecord n(10);
    ASSERT_TRUE(batch.Add(n));
    ASSERT_TRUE(batch.Add(n));
    ASSERT_TRUE(store().AppendBatch(batch));
    const std::vector<DWORD> want = {4, 5};
    EXPECT_EQ(batch.GetIds(), want);
    EXPECT_EQ(store().GetBlockCount(), 6u);
    SizedRecord back(1);
    ASSERT_TRUE(store().ReadRecordById(back, 5));
    EXPECT_EQ(back.m_nFirstBlock, 5u);
}

TEST_F(VarBaseTest, IdsAreNeverReused)
{
    TestContact a, b;
    Fill(a, 1);
    Fill(b, 2);
    ASSERT_TRUE(a.Insert());
    ASSERT_TRUE(b.Insert());
    ASSERT_TRUE(b.Delete());
    TestContact c;
    Fill(c, 3);
    ASSERT_TRUE(c.Insert());
    EXPECT_EQ(c.m_dwId, 3u);
    EXPECT_EQ(store().GetNextId(), 4u);
}

TEST_F(VarBaseTest, GrownRecordMovesAndFreesItsOldBlock)
{
    SizedRecord a(100), b(100);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    ASSERT_TRUE(store().WriteNewRecord(b, TRUE));
    a.m_strText = CString(static_cast<char>('g'), 400);
    ASSERT_TRUE(store().WriteRecord(a));
    EXPECT_EQ(a.m_nFirstBlock, 3u);
    EXPECT_EQ(a.m_nBlockCount, 2u);
    EXPECT_EQ(a.m_dwId, 1u);
    const std::string bytes = Bytes();
    EXPECT_EQ(Block(bytes, 1), std::string(256, '\0'));
    SizedRecord back(1);
    ASSERT_TRUE(store().ReadRecordById(back, 1));
    EXPECT_EQ(back.m_strText, a.m_strText);
    EXPECT_EQ(back.m_nFirstBlock, 3u);
}

TEST_F(VarBaseTest, ShrunkRecordKeepsItsFirstBlockAndFreesTheRest)
{
    SizedRecord a(700), tail(10);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));     // blocks 1-3
    ASSERT_TRUE(store().WriteNewRecord(tail, TRUE));  // block 4
    a.m_strText = "kurz";
    ASSERT_TRUE(store().WriteRecord(a));
    EXPECT_EQ(a.m_nFirstBlock, 1u);
    const std::string bytes = Bytes();
    EXPECT_EQ(static_cast<BYTE>(Block(bytes, 1)[2]), 1);
    EXPECT_EQ(Block(bytes, 2), std::string(256, '\0'));
    EXPECT_EQ(Block(bytes, 3), std::string(256, '\0'));
    SizedRecord next(10);
    ASSERT_TRUE(store().WriteNewRecord(next, TRUE));
    EXPECT_EQ(next.m_nFirstBlock, 2u);  // reused
}

// The object keeps what the record holds after shrinking: once others took
// the freed blocks, updates and deletes through it still pass the owner check.
TEST_F(VarBaseTest, ShrunkRecordStaysWritableAfterItsFreedBlocksAreTaken)
{
    const struct {
        const char* what;
        int size;  // the second update's payload; 0 deletes
    } cases[] = {{"same size", 5}, {"grows", 400}, {"delete", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().RemoveFile();
        SizedRecord a(700), tail(10);  // blocks 1-3 and 4
        ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
        ASSERT_TRUE(store().WriteNewRecord(tail, TRUE));
        a.m_strText = "kurz";
        ASSERT_TRUE(store().WriteRecord(a));
        EXPECT_EQ(a.m_nBlockCount, 1u);
        SizedRecord x(10), y(10);  // take the freed blocks 2 and 3
        ASSERT_TRUE(store().WriteNewRecord(x, TRUE));
        ASSERT_TRUE(store().WriteNewRecord(y, TRUE));
        ASSERT_EQ(x.m_nFirstBlock + y.m_nFirstBlock, 5u);

        if (c.size == 0) {
            a.m_bUsed = FALSE;
        } else {
            a.m_strText = CString(static_cast<char>('n'), c.size - 1);
        }
        EXPECT_TRUE(store().WriteRecord(a));
        SizedRecord back(1);
        EXPECT_EQ(store().ReadRecordById(back, a.m_dwId), c.size != 0);
        if (c.size != 0) {
            EXPECT_EQ(back.m_strText, a.m_strText);
        }
        for (SizedRecord* other : {&x, &y, &tail}) {
            SizedRecord o(1);
            ASSERT_TRUE(store().ReadRecordById(o, other->m_dwId));
            EXPECT_EQ(o.m_strText, other->m_strText);
        }
    }
    EXPECT_EQ(FileErrorBoxes(), 0);
}

// An object that never read or stored its record has no copy to rewrite:
// the write reports failure and changes nothing, whether the object says
// live or free. Freeing twice through one object succeeds.
TEST_F(VarBaseTest, WriteWithoutStoredBlocks)
{
    const struct {
        const char* what;
        BOOL used;
    } cases[] = {{"live", TRUE}, {"free", FALSE}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().RemoveFile();
        SizedRecord stored(10);
        ASSERT_TRUE(store().WriteNewRecord(stored, TRUE));
        const std::string before = Bytes();
        SizedRecord fresh(20);
        fresh.m_dwId = stored.m_dwId;
        fresh.m_bUsed = c.used;
        EXPECT_FALSE(store().WriteRecord(fresh));
        EXPECT_EQ(Bytes(), before);
        SizedRecord back(1);
        ASSERT_TRUE(store().ReadRecordById(back, stored.m_dwId));
        EXPECT_EQ(back.m_strText, stored.m_strText);
    }
    SizedRecord gone(10);
    ASSERT_TRUE(store().WriteNewRecord(gone, TRUE));
    gone.m_bUsed = FALSE;
    ASSERT_TRUE(store().WriteRecord(gone));
    EXPECT_TRUE(store().WriteRecord(gone));
    EXPECT_EQ(FileErrorBoxes(), 0);
}

// A writer killed between storing a grown record anew and freeing its old
// block leaves two live copies of one id. The fixture file holds such a pair
// (made by a real grow whose old block is then put back); whichever access
// comes first in a process, the grown copy is the one there, the old one's
// block is freed on disk, and a delete removes the record for good.
TEST_F(VarBaseTest, TwoCopiesOfOneRecordResolveToTheGrownOne)
{
    struct Layout {
        const char* what;
        int before;     // blocks of a record deleted before the grow (0: none)
        UINT oldBlock;  // the old copy's block
        UINT newBlock;  // where the grow put the new copy
    } layouts[] = {{"new copy behind the old", 0, 1, 3}, {"new copy before the old", 600, 4, 1}};
    const char* firsts[] = {"read by id", "read-through"};
    for (const auto& l : layouts) {
        for (const char* firstAccess : firsts) {
            SCOPED_TRACE(std::string(l.what) + ", " + firstAccess);
            store().RemoveFile();
            SizedRecord gap(l.before ? l.before : 1);
            if (l.before) {
                ASSERT_TRUE(store().WriteNewRecord(gap, TRUE));
            }
            SizedRecord a(100), b(100);
            ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
            ASSERT_TRUE(store().WriteNewRecord(b, TRUE));
            if (l.before) {
                gap.m_bUsed = FALSE;
                ASSERT_TRUE(store().WriteRecord(gap));
            }
            ASSERT_EQ(a.m_nFirstBlock, l.oldBlock);
            store().Close();
            const std::string oldCopy = Block(Bytes(), static_cast<int>(l.oldBlock));
            a.m_strText = CString('n', 400);
            ASSERT_TRUE(store().WriteRecord(a));
            ASSERT_EQ(a.m_nFirstBlock, l.newBlock);
            store().Close();
            std::string pair = Bytes();
            pair.replace(static_cast<size_t>(l.oldBlock) * 256, 256, oldCopy);
            ASSERT_TRUE(WriteFileBytes(path, pair));

            SizedRecord back(1);
            if (std::string(firstAccess) == "read by id") {
                ASSERT_TRUE(store().ReadRecordById(back, a.m_dwId));
                EXPECT_EQ(back.m_strText, a.m_strText);
            }
            std::multiset<DWORD> ids;
            SizedRecord r(1);
            while (r.ReadNextLocal()) {
                ids.insert(r.m_dwId);
                if (r.m_dwId == a.m_dwId) {
                    EXPECT_EQ(r.m_strText, a.m_strText);
                }
            }
            EXPECT_EQ(ids, (std::multiset<DWORD>{a.m_dwId, b.m_dwId}));
            EXPECT_EQ(Block(Bytes(), static_cast<int>(l.oldBlock)), std::string(256, '\0'));
            ASSERT_TRUE(store().ReadRecordById(back, a.m_dwId));
            EXPECT_EQ(back.m_strText, a.m_strText);

            back.m_bUsed = FALSE;
            ASSERT_TRUE(store().WriteRecord(back));
            store().Close();
            SizedRecord gone(1);
            EXPECT_FALSE(store().ReadRecordById(gone, a.m_dwId));
            EXPECT_EQ(FileErrorBoxes(), 0);
        }
    }
}

TEST_F(VarBaseTest, FreeRunNearTheEndIsNotTaken)
{
    // Blocks 1-9 used, then 8 and 9 freed: a 2-block record goes to 10.
    SizedRecord r[9] = {SizedRecord(10), SizedRecord(10), SizedRecord(10), SizedRecord(10), SizedRecord(10),
                        SizedRecord(10), SizedRecord(10), SizedRecord(10), SizedRecord(10)};
    for (auto& x : r) ASSERT_TRUE(store().WriteNewRecord(x, TRUE));
    for (int i = 7; i < 9; ++i) {
        r[i].m_bUsed = FALSE;
        ASSERT_TRUE(store().WriteRecord(r[i]));
    }
    SizedRecord two(300);
    ASSERT_TRUE(store().WriteNewRecord(two, TRUE));
    EXPECT_EQ(two.m_nFirstBlock, 10u);
}

TEST_F(VarBaseTest, ReadByIdAfterAnotherWriterMovedTheRecord)
{
    SizedRecord a(10), b(10);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    ASSERT_TRUE(store().WriteNewRecord(b, TRUE));
    SizedRecord probe(1);
    ASSERT_TRUE(store().ReadRecordById(probe, a.m_dwId));  // index built, a at 1

    CVarBase other(path);  // another process's view of the same file
    SizedRecord moved(1);
    ASSERT_TRUE(other.ReadRecordById(moved, a.m_dwId));
    moved.m_strText = CString(static_cast<char>('m'), 600);
    ASSERT_TRUE(other.WriteRecord(moved));
    ASSERT_EQ(moved.m_nFirstBlock, 3u);
    other.Close();

    SizedRecord back(1);
    ASSERT_TRUE(store().ReadRecordById(back, a.m_dwId));
    EXPECT_EQ(back.m_strText, moved.m_strText);
    EXPECT_EQ(back.m_nFirstBlock, 3u);
}

TEST_F(VarBaseTest, RecordsOfTwoTypesMayShareAnId)
{
    SizedRecord contact(20, 11), tile(30, 13);
    contact.m_dwId = tile.m_dwId = 500;
    ASSERT_TRUE(store().WriteNewRecord(contact, FALSE));
    ASSERT_TRUE(store().WriteNewRecord(tile, FALSE));
    SizedRecord c(1, 11), t(1, 13);
    ASSERT_TRUE(store().ReadRecordById(t, 500));
    ASSERT_TRUE(store().ReadRecordById(c, 500));
    EXPECT_EQ(c.m_strText, contact.m_strText);
    EXPECT_EQ(t.m_strText, tile.m_strText);
    SizedRecord missing(1, 12);
    EXPECT_FALSE(store().ReadRecordById(missing, 500));
}

// The owner check compares type and id: a stale object of one type never
// overwrites a record of another type that reused its blocks with its id.
TEST_F(VarBaseTest, StaleObjectCannotOverwriteAnotherTypesRecord)
{
    SizedRecord stale(20, 11);
    stale.m_dwId = 9;
    ASSERT_TRUE(store().WriteNewRecord(stale, FALSE));
    SizedRecord filler(20, 11);
    ASSERT_TRUE(store().WriteNewRecord(filler, TRUE));
    SizedRecord copy(1, 11);
    ASSERT_TRUE(store().ReadRecordById(copy, 9));
    copy.m_bUsed = FALSE;
    ASSERT_TRUE(store().WriteRecord(copy));  // deleted through another object
    SizedRecord tile(20, 13);
    tile.m_dwId = 9;
    ASSERT_TRUE(store().WriteNewRecord(tile, FALSE));
    ASSERT_EQ(tile.m_nFirstBlock, stale.m_nFirstBlock);

    stale.m_strText = "stale";
    EXPECT_FALSE(store().WriteRecord(stale));
    SizedRecord back(1, 13);
    ASSERT_TRUE(store().ReadRecordById(back, 9));
    EXPECT_EQ(back.m_strText, tile.m_strText);
    EXPECT_EQ(FileErrorBoxes(), 0);
}

TEST_F(VarBaseTest, IterationReturnsEachRecordOfItsTypeOnce)
{
    std::set<DWORD> ids;
    for (int i = 0; i < 30; ++i) {
        SizedRecord r(1 + (i * 97) % 900, i % 3 == 0 ? 13 : 11);
        ASSERT_TRUE(store().WriteNewRecord(r, TRUE));
        if (i % 3 != 0) ids.insert(r.m_dwId);
    }
    SizedRecord r(1, 11);
    std::set<DWORD> seen;
    while (r.ReadNextLocal()) {
        EXPECT_TRUE(seen.insert(r.m_dwId).second);
        EXPECT_TRUE(store().IsOpen());
    }
    EXPECT_EQ(seen, ids);
    EXPECT_FALSE(store().IsOpen());
    EXPECT_TRUE(r.ReadNextLocal());  // starts again
    r.Reset();                       // ends the iteration
    EXPECT_FALSE(store().IsOpen());
}

TEST_F(VarBaseTest, IterationOverHeaderOnlyFileEndsAtOnce)
{
    ASSERT_EQ(store().GetNextId(), 1u);
    SizedRecord r(1);
    EXPECT_FALSE(r.ReadNextLocal());
    EXPECT_FALSE(store().IsOpen());
}

// Reading a store whose file is missing or empty makes no file and no
// journal; the first record written afterwards reads back.
TEST_F(VarBaseTest, IterationOverMissingOrEmptyFileLeavesNoFiles)
{
    for (const bool empty : {false, true}) {
        if (empty) {
            ASSERT_TRUE(WriteFileBytes(path, ""));
        }
        SizedRecord r(1);
        EXPECT_FALSE(r.ReadNextLocal()) << empty;
        EXPECT_FALSE(store().IsOpen()) << empty;
        CFileStatus status;
        EXPECT_EQ(CFile::GetStatus(path, status) != FALSE, empty) << empty;
        EXPECT_FALSE(CFile::GetStatus(path + ".jnl", status)) << empty;
    }
    EXPECT_EQ(FileErrorBoxes(), 0);
    SizedRecord a(10), back(1);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    ASSERT_TRUE(back.ReadNextLocal());
    EXPECT_EQ(back.m_dwId, a.m_dwId);
}

// A store whose folder is missing is still opened by the read, which shows
// the file error.
TEST_F(VarBaseTest, IterationInAMissingFolderReportsTheFile)
{
    store().SetPath(dir.Path("fehlt/kontakte3.vdt"));
    SizedRecord r(1);
    EXPECT_FALSE(r.ReadNextLocal());
    EXPECT_EQ(FileErrorBoxes(), 1);
    store().SetPath(path);
}

TEST_F(VarBaseTest, ObjectDestroyedInAnIterationReleasesTheFile)
{
    SizedRecord a(10);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    {
        SizedRecord r(1);
        ASSERT_TRUE(r.ReadNextLocal());
        EXPECT_TRUE(store().IsOpen());
    }
    EXPECT_FALSE(store().IsOpen());
}

TEST_F(VarBaseTest, RemoveFileDeletesEverything)
{
    SizedRecord a(10);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    ASSERT_TRUE(store().Open());
    ASSERT_TRUE(store().Open());
    EXPECT_TRUE(store().RemoveFile());
    EXPECT_FALSE(store().IsOpen());
    EXPECT_EQ(store().GetBlockCount(), 0u);
    EXPECT_TRUE(store().RemoveFile());  // already gone
}

// Between operations the store keeps its handle but no lock; Close gives the
// file up, so that it can be replaced or deleted.
TEST_F(VarBaseTest, IdleStoreHoldsNoLockAndCloseGivesTheFileUp)
{
    SizedRecord a(300), back(1);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    ASSERT_TRUE(store().ReadRecordById(back, a.m_dwId));
    EXPECT_FALSE(store().IsOpen());
    {
        CFile other;
        ASSERT_TRUE(other.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        EXPECT_TRUE(other.LockRange(0, 256 * 4));
        EXPECT_TRUE(other.UnlockRange(0, 256 * 4));
    }
    store().Close();
    EXPECT_TRUE(CFile::Remove(path));  // Windows refuses while a handle is open
    SizedRecord b(10);
    ASSERT_TRUE(store().WriteNewRecord(b, TRUE));
    EXPECT_EQ(b.m_dwId, 1u);
    EXPECT_EQ(b.m_nFirstBlock, 1u);
    store().CloseIdleFile();
    EXPECT_TRUE(CFile::Remove(path));
}

TEST_F(VarBaseTest, LockHeldElsewhereFailsAfterTheTimeOutWithoutAMessage)
{
    SizedRecord a(10);
    ASSERT_TRUE(store().WriteNewRecord(a, TRUE));
    CFile holder;
    ASSERT_TRUE(holder.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(holder.LockRange(0, 256));
    const DWORD start = m_clock.m_now;
    SizedRecord b(10);
    EXPECT_FALSE(store().WriteNewRecord(b, TRUE));
    EXPECT_GT(m_clock.m_now - start, 4999u);
    EXPECT_LE(m_clock.m_now - start, 5500u);
    EXPECT_EQ(m_clock.m_sleeps, 10);
    EXPECT_EQ(FileErrorBoxes(), 0);
    EXPECT_FALSE(store().IsOpen());

    ASSERT_TRUE(holder.UnlockRange(0, 256));
    ASSERT_TRUE(holder.LockRange(256, 256));  // the record's block
    SizedRecord back(1);
#ifndef _WIN32
    // A lock alone holds no reader: no change runs (Windows refuses the
    // read itself, and the reader then waits for the lock).
    EXPECT_TRUE(store().ReadRecordById(back, a.m_dwId));
#endif
    RunningChange change;
    ASSERT_TRUE(change.Begin(path));
    EXPECT_FALSE(store().ReadRecordById(back, a.m_dwId));
    EXPECT_EQ(FileErrorBoxes(), 0);
    ASSERT_TRUE(holder.UnlockRange(256, 256));
    EXPECT_TRUE(store().ReadRecordById(back, a.m_dwId));
    change.End();
}

TEST_F(VarBaseTest, FileThatCannotBeOpenedShowsTheFileErrorBox)
{
    store().SetPath(dir.Dir() + "\\missing\\kontakte3.vdt");
    SizedRecord a(10);
    EXPECT_FALSE(store().WriteNewRecord(a, TRUE));
    EXPECT_EQ(FileErrorBoxes(), 1);
    EXPECT_EQ(a.m_dwId, 0u);
}

}  // namespace
