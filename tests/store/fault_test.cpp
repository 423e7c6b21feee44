// Short writes and a full disk through the OS file layer: a failed write
// reports the file error, and every record completed before still reads
// back whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "fw/osfile.h"
#include "tests/store/store_fixture.h"

namespace {

// Writes (sequential or positioned) only budget more bytes, then reports a
// full disk.
class ShortWriteFs : public fw::OsFileSystem {
public:
    explicit ShortWriteFs(DWORD budget) : m_budget(budget) {}
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        return Pass(n, done, [&](DWORD allowed) { return fw::OsFileSystem::Write(h, p, allowed, done); });
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        return Pass(n, done, [&](DWORD allowed) { return fw::OsFileSystem::WriteAt(h, at, p, allowed, done); });
    }
    DWORD m_budget;

private:
    template <class F>
    DWORD Pass(DWORD n, DWORD* done, F write)
    {
        const DWORD allowed = std::min(n, m_budget);
        *done = 0;
        if (allowed > 0) {
            DWORD err = write(allowed);
            if (err) return err;
        }
        m_budget -= *done;
        return *done == n ? 0 : fw::kOsErrDiskFull;
    }
};

// Fails the write calls from number failFrom on (counted from 1).
class FailingWritesFs : public fw::OsFileSystem {
public:
    explicit FailingWritesFs(int failFrom) : m_failFrom(failFrom) {}
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        if (++m_calls >= m_failFrom) {
            *done = 0;
            return fw::kOsErrIo;
        }
        return fw::OsFileSystem::Write(h, p, n, done);
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        if (++m_calls >= m_failFrom) {
            *done = 0;
            return fw::kOsErrIo;
        }
        return fw::OsFileSystem::WriteAt(h, at, p, n, done);
    }
    int m_failFrom;
    int m_calls = 0;
};

class StoreFaultTest : public StoreTest {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) {
            std::unique_ptr<TestContact> c(new TestContact);
            Fill(*c, i, i * 200);
            ASSERT_TRUE(c->Insert());
            m_done[c->m_dwId] = std::move(c);
        }
    }
    void CheckCompleted()
    {
        std::map<DWORD, int> seen;
        TestContact r;
        while (r.ReadNextLocal()) {
            ++seen[r.m_dwId];
            ASSERT_TRUE(m_done.count(r.m_dwId)) << "unknown record " << r.m_dwId;
            EXPECT_TRUE(r.SameFields(*m_done[r.m_dwId])) << r.m_dwId;
        }
        for (auto& entry : m_done) {
            EXPECT_EQ(seen[entry.first], 1) << entry.first;
            TestContact back;
            ASSERT_TRUE(back.Read(entry.first)) << entry.first;
            EXPECT_TRUE(back.SameFields(*entry.second));
        }
    }
    std::map<DWORD, std::unique_ptr<TestContact>> m_done;
};

TEST_F(StoreFaultTest, FailedInsertLeavesNoRecordAndNoTornTail)
{
    for (DWORD budget : {0u, 1u, 7u, 255u, 256u, 300u, 511u, 600u, 700u}) {
        SCOPED_TRACE(budget);
        const ULONGLONG before = ReadFileBytes(path).size();
        TestContact c;
        Fill(c, 90, 600);  // 3 blocks
        BOOL ok;
        {
            ShortWriteFs fs(budget);
            fw::ScopedOsFileSystem use(&fs);
            FileErrorBoxes() = 0;
            ok = c.Insert();
        }
        if (ok) {
            std::unique_ptr<TestContact> done(new TestContact);
            Fill(*done, 90, 600);
            m_done[c.m_dwId] = std::move(done);
        } else {
            EXPECT_EQ(FileErrorBoxes(), 1);
            EXPECT_EQ(c.m_dwId, 0u);
            EXPECT_EQ(ReadFileBytes(path).size(), before);
        }
        CheckCompleted();
    }
}

// A batch is all or nothing: a write that fails anywhere (header, first
// block, inside a record, the last byte) leaves the file's length and no
// record of the batch; the batch keeps its records and a retry stores them.
TEST_F(StoreFaultTest, FailedBatchAppendLeavesNoRecordAndNoTornTail)
{
    // The bytes such a batch writes, from one stored and deleted again.
    DWORD total = 0;
    {
        CVarAppendBatch probe;
        TestContact c;
        for (int i = 0; i < 3; ++i) {
            Fill(c, 200 + i, 300);
            ASSERT_TRUE(probe.Add(c));
        }
        const DWORD kAll = 1u << 30;
        {
            ShortWriteFs fs(kAll);
            fw::ScopedOsFileSystem use(&fs);
            ASSERT_TRUE(store().AppendBatch(probe));
            total = kAll - fs.m_budget;
        }
        for (DWORD id : probe.GetIds()) {
            TestContact d;
            ASSERT_TRUE(d.Read(id));
            ASSERT_TRUE(d.Delete());
        }
    }
    ASSERT_GT(total, 256u * 6);
    const DWORD budgets[] = {0u, 255u, 256u, 300u, 512u, 1000u, total - 256u, total - 5, total - 4, total - 1};
    for (DWORD budget : budgets) {
        SCOPED_TRACE(budget);
        const ULONGLONG before = ReadFileBytes(path).size();
        const UINT next = store().GetNextId();
        CVarAppendBatch batch;
        TestContact c;
        for (int i = 0; i < 3; ++i) {
            Fill(c, 300 + i, 300);  // 2 blocks each
            ASSERT_TRUE(batch.Add(c));
        }
        ASSERT_EQ(batch.GetBlockCount(), 6u);
        BOOL ok;
        {
            ShortWriteFs fs(budget);
            fw::ScopedOsFileSystem use(&fs);
            FileErrorBoxes() = 0;
            ok = store().AppendBatch(batch);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(FileErrorBoxes(), 1);
        EXPECT_EQ(ReadFileBytes(path).size(), before);
        EXPECT_EQ(batch.GetCount(), 3u);
        EXPECT_TRUE(batch.GetIds().empty());
        CheckCompleted();

        ASSERT_TRUE(store().AppendBatch(batch));
        ASSERT_EQ(batch.GetIds().size(), 3u);
        EXPECT_EQ(batch.GetCount(), 0u);
        EXPECT_GE(batch.GetIds()[0], next);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(batch.GetIds()[i], batch.GetIds()[0] + i);
            std::unique_ptr<TestContact> done(new TestContact);
            Fill(*done, 300 + i, 300);
            m_done[batch.GetIds()[i]] = std::move(done);
        }
        EXPECT_EQ(ReadFileBytes(path).size(), before + 6 * 256);
        CheckCompleted();
    }
}

TEST_F(StoreFaultTest, FailedGrowthKeepsTheOldRecord)
{
    const DWORD id = m_done.begin()->first;
    for (DWORD budget : {0u, 100u, 256u}) {
        SCOPED_TRACE(budget);
        TestContact c;
        ASSERT_TRUE(c.Read(id));
        c.m_strNote = CString('G', 2000);
        BOOL ok;
        {
            ShortWriteFs fs(budget);
            fw::ScopedOsFileSystem use(&fs);
            ok = c.Update();
        }
        EXPECT_FALSE(ok);
        CheckCompleted();
    }
}

// Mend: a growth whose writes fail from any one on (the journal entry, the
// new copy, the clearing of the old one, the entry's end) fails, and the
// record reads back as its old copy, once; no second copy is ever returned.
TEST_F(StoreFaultTest, GrowthFailingAtAnyWriteKeepsOneCopy)
{
    const DWORD id = m_done.begin()->first;  // the first record, at block 1
    for (int failFrom = 1; failFrom <= 4; ++failFrom) {
        SCOPED_TRACE(failFrom);
        TestContact c;
        ASSERT_TRUE(c.Read(id));
        ASSERT_EQ(c.m_nFirstBlock, 1u);
        c.m_strNote = CString('G', 2000);
        {
            FailingWritesFs fs(failFrom);
            fw::ScopedOsFileSystem use(&fs);
            EXPECT_FALSE(c.Update());
            EXPECT_GE(fs.m_calls, failFrom);
        }
        TestContact back;
        ASSERT_TRUE(back.Read(id));
        EXPECT_EQ(back.m_nFirstBlock, 1u);
        EXPECT_TRUE(back.SameFields(*m_done[id]));
        int copies = 0;
        TestContact r;
        while (r.ReadNextLocal()) copies += r.m_dwId == id;
        EXPECT_EQ(copies, 1);
        CheckCompleted();
    }
}

TEST_F(StoreFaultTest, FullDiskOnTheHeaderKeepsTheIdCounter)
{
    const UINT next = store().GetNextId();
    TestContact c;
    Fill(c, 91);
    {
        ShortWriteFs fs(0);
        fw::ScopedOsFileSystem use(&fs);
        EXPECT_FALSE(c.Insert());
        EXPECT_FALSE(store().SetNextId(next + 10));
    }
    EXPECT_EQ(store().GetNextId(), next);
    ASSERT_TRUE(c.Insert());
    EXPECT_EQ(c.m_dwId, next);
    m_done[c.m_dwId].reset(new TestContact);
    Fill(*m_done[c.m_dwId], 91);
    CheckCompleted();
}

}  // namespace
