// Changes of the record file cut off at any byte (a killed process) or
// failing on the way: the file holds each change whole or not at all, byte
// for byte, once the next open has recovered it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fw/osfile.h"
#include "store/varjournal.h"
#include "tests/store/store_fixture.h"

namespace {

// Lets budget bytes of writes through, then fails every write and every
// change of length, as a process killed at that byte would; writes nothing
// more once one failed. Records the size of each write asked for.
class DyingFs : public fw::OsFileSystem {
public:
    explicit DyingFs(size_t budget) : m_budget(budget) {}
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        return Pass(n, done, [&](DWORD k) { return fw::OsFileSystem::Write(h, p, k, done); });
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        return Pass(n, done, [&](DWORD k) { return fw::OsFileSystem::WriteAt(h, at, p, k, done); });
    }
    DWORD SetSize(fw::OsHandle h, ULONGLONG size) override
    {
        return m_dead ? fw::kOsErrIo : fw::OsFileSystem::SetSize(h, size);
    }
    std::vector<DWORD> m_writes;

private:
    template <class F>
    DWORD Pass(DWORD n, DWORD* done, F write)
    {
        *done = 0;
        m_writes.push_back(n);
        if (m_dead) return fw::kOsErrIo;
        const DWORD allowed = static_cast<DWORD>(std::min<size_t>(n, m_budget));
        if (allowed > 0) {
            if (DWORD err = write(allowed)) return err;
        }
        m_budget -= *done;
        if (*done == n) return 0;
        m_dead = true;
        return fw::kOsErrIo;
    }
    size_t m_budget;
    bool m_dead = false;
};

// Fails the write call number failing (from 1), writing nothing; the
// others go through.
class OneFailingWriteFs : public fw::OsFileSystem {
public:
    explicit OneFailingWriteFs(int failing) : m_failing(failing) {}
    DWORD Write(fw::OsHandle h, const void* p, DWORD n, DWORD* done) override
    {
        *done = 0;
        return ++m_calls == m_failing ? fw::kOsErrIo : fw::OsFileSystem::Write(h, p, n, done);
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        *done = 0;
        return ++m_calls == m_failing ? fw::kOsErrIo : fw::OsFileSystem::WriteAt(h, at, p, n, done);
    }
    int m_failing;
    int m_calls = 0;
};

// Stops in the middle of the first write of at least 512 bytes into the
// record file (a change's blocks), runs the hook there, then writes the rest.
class PausingFs : public fw::OsFileSystem {
public:
    explicit PausingFs(std::function<void()> hook) : m_hook(std::move(hook)) {}
    DWORD Open(const char* p, const fw::OsOpenMode& mode, fw::OsHandle* h) override
    {
        const DWORD err = fw::OsFileSystem::Open(p, mode, h);
        const std::string name(p);
        if (err == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".vdt") == 0) m_record = *h;
        return err;
    }
    DWORD WriteAt(fw::OsHandle h, ULONGLONG at, const void* p, DWORD n, DWORD* done) override
    {
        if (h != m_record || n < 512 || !m_hook) return fw::OsFileSystem::WriteAt(h, at, p, n, done);
        const DWORD half = n / 2;
        DWORD first = 0, second = 0;
        DWORD err = fw::OsFileSystem::WriteAt(h, at, p, half, &first);
        if (err == 0) {
            std::function<void()> hook = std::move(m_hook);
            m_hook = nullptr;
            hook();
            err = fw::OsFileSystem::WriteAt(h, at + half, static_cast<const BYTE*>(p) + half, n - half, &second);
        }
        *done = first + second;
        return err;
    }

private:
    std::function<void()> m_hook;
    fw::OsHandle m_record = fw::kInvalidOsHandle;
};

// Records 1-5 of 1, 2, 1, 3 and 1 blocks (ids 1 to 5, blocks 1 to 8).
void FiveRecords()
{
    const int notes[] = {10, 300, 10, 600, 10};
    for (int i = 0; i < 5; ++i) {
        TestContact c;
        Fill(c, i + 1, notes[i]);
        ASSERT_TRUE(c.Insert());
        ASSERT_EQ(c.m_dwId, static_cast<DWORD>(i + 1));
    }
}

void Delete(DWORD id)
{
    TestContact c;
    ASSERT_TRUE(c.Read(id));
    ASSERT_TRUE(c.Delete());
}

BOOL Rewrite(DWORD id, int noteLength)
{
    TestContact c;
    if (!c.Read(id)) return FALSE;
    Fill(c, static_cast<int>(id) + 100, noteLength);
    return c.Update();
}

BOOL InsertNew(int noteLength)
{
    TestContact c;
    Fill(c, 77, noteLength);
    return c.Insert();
}

BOOL AppendThree()
{
    CVarAppendBatch batch;
    for (int i = 0; i < 3; ++i) {
        TestContact c;
        Fill(c, 60 + i, 100 + 250 * i);
        if (!batch.Add(c)) return FALSE;
    }
    return GetVarBase().AppendBatch(batch);
}

struct Change {
    const char* what;
    std::function<void()> setup;  // after FiveRecords
    std::function<BOOL()> run;
};

const std::vector<Change>& Changes()
{
    static const std::vector<Change> changes = {
        {"insert at the end", [] {}, [] { return InsertNew(600); }},
        {"insert into freed blocks", [] { Delete(2); }, [] { return InsertNew(100); }},
        {"rewrite in place", [] {}, [] { return Rewrite(2, 400); }},
        {"shrink", [] {}, [] { return Rewrite(4, 50); }},
        {"grow at the end", [] {}, [] { return Rewrite(1, 700); }},
        {"grow into freed blocks", [] { Delete(2); }, [] { return Rewrite(1, 300); }},
        {"delete", [] {}, [] {
             TestContact c;
             return c.Read(4) && c.Delete(); }},
        {"batched append", [] {}, AppendThree},
    };
    return changes;
}

class StoreJournalTest : public StoreTest {
protected:
    void Build(const Change& change)
    {
        store().RemoveFile();
        FiveRecords();
        change.setup();
        store().Close();
    }
    // What an open of the store leaves in the file (it recovers first).
    std::string Reopened()
    {
        store().Close();
        EXPECT_NE(store().GetNextId(), 0u);
        store().Close();
        return Bytes();
    }
};

// Killed at every byte around each write of a change, and at some inside:
// until its journal entry has been cleared, the next open restores the file
// as it was; from then on the file holds the whole change.
TEST_F(StoreJournalTest, ChangeKilledAtAnyByteIsWholeOrAbsent)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.what);
        Build(change);
        const std::string before = Bytes();
        std::vector<DWORD> writes;
        {
            DyingFs fs(~size_t{0});
            fw::ScopedOsFileSystem use(&fs);
            ASSERT_TRUE(change.run());
            writes = fs.m_writes;
        }
        const std::string after = Reopened();
        ASSERT_NE(after, before);
        ASSERT_GE(writes.size(), 3u);  // entry, the change, the entry's end
        size_t total = 0;
        std::set<size_t> budgets;
        for (DWORD w : writes) {
            for (size_t d : {0, 1, 2, 3, 5, 8}) {
                budgets.insert(total + d);
                if (total >= d) budgets.insert(total - d);
            }
            for (size_t k = 97; k < w; k += 97) budgets.insert(total + k);
            total += w;
        }
        const size_t lastStart = total - writes.back();
        for (size_t budget : budgets) {
            if (budget > total) continue;
            SCOPED_TRACE(budget);
            Build(change);
            ASSERT_EQ(Bytes(), before);
            BOOL ok;
            {
                DyingFs fs(budget);
                fw::ScopedOsFileSystem use(&fs);
                ok = change.run();
            }
            EXPECT_EQ(ok != FALSE, budget == total);
            // Once the end of the entry has begun, the entry no longer reads.
            EXPECT_TRUE(Reopened() == (budget > lastStart ? after : before));
        }
    }
}

// A write that fails on the way is undone at once: the file is as before
// without a new open, with one message, and stays so after one.
TEST_F(StoreJournalTest, FailedWriteUndoesTheChangeAtOnce)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.what);
        Build(change);
        const std::string before = Bytes();
        int calls = 0;
        {
            OneFailingWriteFs fs(0);
            fw::ScopedOsFileSystem use(&fs);
            ASSERT_TRUE(change.run());
            calls = fs.m_calls;
        }
        for (int failing = 1; failing <= calls; ++failing) {
            SCOPED_TRACE(failing);
            Build(change);
            FileErrorBoxes() = 0;
            {
                OneFailingWriteFs fs(failing);
                fw::ScopedOsFileSystem use(&fs);
                EXPECT_FALSE(change.run());
            }
            EXPECT_EQ(FileErrorBoxes(), 1);
            EXPECT_TRUE(Bytes() == before);
            EXPECT_TRUE(Reopened() == before);
        }
    }
}

// Leaves the journal entry of a rewrite of record 2 killed after its entry
// and 20 bytes of its new blocks; returns the file's bytes then.
std::string KilledRewrite(CVarBase& store)
{
    std::vector<DWORD> writes;
    {
        DyingFs probe(0);  // learns the entry's size
        fw::ScopedOsFileSystem use(&probe);
        EXPECT_FALSE(Rewrite(2, 5));
        writes = probe.m_writes;
    }
    EXPECT_FALSE(writes.empty());
    {
        DyingFs fs(writes.empty() ? 0 : writes[0] + 20);
        fw::ScopedOsFileSystem use(&fs);
        EXPECT_FALSE(Rewrite(2, 5));
    }
    store.Close();
    return ReadFileBytes(store.GetPath());
}

// An entry is rolled back only into the file it was made for, and only
// while its regions hold what the change left: a file put in its place, or
// bytes another program wrote there since, are left alone and the entry is
// dropped.
TEST_F(StoreJournalTest, EntryThatNoLongerAppliesIsDropped)
{
    const struct {
        const char* what;
        bool replaceFile;
        bool overwrite;
    } cases[] = {
        {"the same file, untouched since", false, false},
        {"another file in its place", true, false},
        {"the region written since", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().RemoveFile();
        FiveRecords();
        store().Close();
        const std::string before = Bytes();
        std::string torn = KilledRewrite(store());
        ASSERT_NE(torn, before);
        if (c.replaceFile) {
            const CString copy = path + ".copy";
            ASSERT_TRUE(WriteFileBytes(copy, torn));
            ASSERT_TRUE(CFile::Remove(path));
            ASSERT_TRUE(CFile::Rename(copy, path));
        }
        if (c.overwrite) {
            torn[2 * 256 + 100] = 'X';
            ASSERT_TRUE(WriteFileBytes(path, torn));
        }
        const std::string now = Reopened();
        EXPECT_TRUE(now == (c.replaceFile || c.overwrite ? torn : before));
        // Settled either way: a later open changes nothing.
        EXPECT_TRUE(Reopened() == now);
    }
}

// A slot another live process holds is left alone, whatever its entry:
// that change may still be under way. Once the holder is gone the next
// open rolls it back.
TEST_F(StoreJournalTest, LiveSlotIsLeftToItsHolder)
{
    FiveRecords();
    store().Close();
    const std::string before = Bytes();
    const std::string torn = KilledRewrite(store());
    ASSERT_NE(torn, before);
    {
        CFile holder;  // the slot's lock held through a handle of its own
        ASSERT_TRUE(holder.Open(path + ".jnl", CFile::modeReadWrite | CFile::shareDenyNone));
        ASSERT_TRUE(holder.LockRange(CVarJournal::SlotOffset(0), CVarJournal::kSlotSize));
        EXPECT_TRUE(Reopened() == torn);
        TestContact c;
        Fill(c, 90);
        EXPECT_TRUE(c.Insert());  // through a slot of its own
        store().Close();
        holder.Close();
    }
    const std::string recovered = Reopened();
    EXPECT_EQ(recovered.substr(0, 4), before.substr(0, 4));
    EXPECT_EQ(recovered.substr(256, before.size() - 256), before.substr(256));
    TestContact back;
    ASSERT_TRUE(back.Read(2));
    TestContact expected;
    Fill(expected, 2, 300);
    EXPECT_TRUE(back.SameFields(expected));
}

// A store in another handle (as another process) reads a record while a
// change of it is half written: it sees the record whole as it was, or
// fails on the writer's lock, never a mix. Once the change has ended its
// reads need no lock again: they go through while a third handle holds the
// record's range (locks only exclude locks natively and under Wine).
TEST_F(StoreJournalTest, ReadDuringAChangeSeesNoMixAndNeedsNoLockAfterIt)
{
    const struct {
        const char* what;
        DWORD id;
        int note;  // -1: deleted
    } cases[] = {
        {"rewrite in place", 2, 400},
        {"shrink", 4, 50},
        {"delete", 4, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().RemoveFile();
        FiveRecords();
        store().Close();
        CVarBase reader(path);
        TestContact old;
        ASSERT_TRUE(reader.ReadRecordById(old, c.id));
        int reads = 0;
        BOOL changed = FALSE;
        {
            PausingFs fs([&] {
                fw::ScopedOsFileSystem real(nullptr);  // the reader's own layer
                TestContact seen;
                const BOOL ok = reader.ReadRecordById(seen, c.id);
                ++reads;
                EXPECT_TRUE(!ok || seen.SameFields(old));
            });
            fw::ScopedOsFileSystem use(&fs);
            TestContact w;
            ASSERT_TRUE(w.Read(c.id));
            if (c.note < 0) {
                changed = w.Delete();
            } else {
                Fill(w, static_cast<int>(c.id) + 100, c.note);
                changed = w.Update();
            }
        }
        ASSERT_TRUE(changed);
        EXPECT_EQ(reads, 1);
        store().Close();
#ifndef _WIN32
        CFile holder;
        ASSERT_TRUE(holder.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        ASSERT_TRUE(holder.LockRange(0, 1 << 20));
        TestContact now;
        EXPECT_EQ(reader.ReadRecordById(now, c.id) != FALSE, c.note >= 0);
        if (c.note >= 0) {
            TestContact expected;
            Fill(expected, static_cast<int>(c.id) + 100, c.note);
            EXPECT_TRUE(now.SameFields(expected));
        }
        holder.Close();
#endif
        reader.Close();
    }
}

// A change its process left half done marks its slot as running until the
// next open has rolled it back; after that, reads need no lock again.
TEST_F(StoreJournalTest, RecoveredChangeNoLongerHoldsReadersToLocks)
{
    FiveRecords();
    store().Close();
    const std::string before = Bytes();
    ASSERT_NE(KilledRewrite(store()), before);
    EXPECT_TRUE(Reopened() == before);
    CVarBase reader(path);
    TestContact first;
    ASSERT_TRUE(reader.ReadRecordById(first, 2));
#ifndef _WIN32
    CFile holder;
    ASSERT_TRUE(holder.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(holder.LockRange(0, 1 << 20));
    TestContact again;
    EXPECT_TRUE(reader.ReadRecordById(again, 2));
    EXPECT_TRUE(again.SameFields(first));
    holder.Close();
#endif
    reader.Close();
}

// The entry's bytes: what Encode writes, Parse reads back; a cut or a
// changed byte anywhere makes it no entry.
TEST(VarJournalEntry, ParseReadsWhatEncodeWroteAndNothingDamaged)
{
    const BYTE oldBytes[6] = {1, 2, 3, 4, 5, 6};
    const BYTE newBytes[6] = {9, 8, 7, 6, 5, 4};
    CVarJournal::Region regions[3];
    regions[0].offset = 4;
    regions[0].length = 4;
    regions[0].oldImage = regions[0].newImage = CVarJournal::imageBytes;
    regions[0].oldBytes = oldBytes;
    regions[0].newBytes = newBytes;
    regions[1].offset = 512;
    regions[1].length = 6;
    regions[1].oldImage = CVarJournal::imageZeros;
    regions[1].newImage = CVarJournal::imageBytes;
    regions[1].newBytes = newBytes;
    regions[2].offset = 0x123456789ull;
    regions[2].length = 1 << 20;
    regions[2].oldImage = regions[2].newImage = CVarJournal::imageNone;
    const ULONGLONG identity[2] = {0x1122334455667788ull, 42};
    std::vector<BYTE> bytes;
    ASSERT_TRUE(CVarJournal::Encode(5, identity, 77777, regions, 3, bytes));
    EXPECT_EQ(bytes.size(), 48u + 16 + 8 + 16 + 6 + 16 + 8);

    CVarJournal::Entry entry;
    ASSERT_TRUE(CVarJournal::Parse(bytes.data(), static_cast<UINT>(bytes.size()), &entry));
    EXPECT_EQ(entry.identity[0], identity[0]);
    EXPECT_EQ(entry.identity[1], identity[1]);
    EXPECT_EQ(entry.oldLength, 77777u);
    ASSERT_EQ(entry.regions.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const CVarJournal::Region& r = entry.regions[i];
        EXPECT_EQ(r.offset, regions[i].offset) << i;
        EXPECT_EQ(r.length, regions[i].length) << i;
        EXPECT_EQ(r.oldImage, regions[i].oldImage) << i;
        EXPECT_EQ(r.newImage, regions[i].newImage) << i;
    }
    EXPECT_EQ(std::vector<BYTE>(entry.regions[0].oldBytes, entry.regions[0].oldBytes + 4),
              std::vector<BYTE>(oldBytes, oldBytes + 4));
    EXPECT_EQ(std::vector<BYTE>(entry.regions[1].newBytes, entry.regions[1].newBytes + 6),
              std::vector<BYTE>(newBytes, newBytes + 6));
    // Longer room after the entry (a slot's rest) changes nothing.
    std::vector<BYTE> room = bytes;
    room.resize(bytes.size() + 100, 0xEE);
    EXPECT_TRUE(CVarJournal::Parse(room.data(), static_cast<UINT>(room.size()), &entry));

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(CVarJournal::Parse(bytes.data(), static_cast<UINT>(cut), &entry)) << cut;
    }
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::vector<BYTE> damaged = bytes;
        damaged[at] ^= 0x10;
        EXPECT_FALSE(CVarJournal::Parse(damaged.data(), static_cast<UINT>(damaged.size()), &entry)) << at;
    }
    // A cleared entry (its magic zero) is none either, and neither is one
    // a new entry's start has landed on, cleared or whole (ended): its
    // sequence number differs.
    std::vector<BYTE> cleared = bytes;
    std::fill(cleared.begin() + 8, cleared.begin() + 12, 0);
    EXPECT_FALSE(CVarJournal::Parse(cleared.data(), static_cast<UINT>(cleared.size()), &entry));
    std::vector<BYTE> next;
    ASSERT_TRUE(CVarJournal::Encode(6, identity, 77777, regions, 3, next));
    ASSERT_EQ(next.size(), bytes.size());
    for (const std::vector<BYTE>* under : {&cleared, &bytes}) {
        for (size_t landed = under == &bytes ? 1 : 0; landed < next.size(); ++landed) {
            std::vector<BYTE> torn = *under;
            std::copy(next.begin(), next.begin() + landed, torn.begin());
            EXPECT_FALSE(CVarJournal::Parse(torn.data(), static_cast<UINT>(torn.size()), &entry)) << landed;
        }
    }

    // An entry larger than a slot is refused.
    std::vector<BYTE> big(CVarJournal::kSlotSize);
    regions[1].length = static_cast<UINT>(big.size());
    regions[1].newBytes = big.data();
    EXPECT_FALSE(CVarJournal::Encode(1, identity, 0, regions, 2, bytes));
}

}  // namespace
