#pragma once
// Shared set-up of the store tests: the global store on a scratch file, a
// lock clock whose sleeps only move its own time, a message box that counts
// the file error boxes, and two small record types.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include <string>

#include "base/baseservices.h"
#include "base/fileerror.h"
#include "store/storeos.h"
#include "store/varbase.h"
#include "store/varjournal.h"
#include "store/vardata2.h"
#include "tests/common/scratch_dir.h"

class FakeStoreClock : public CStoreClock {
public:
    DWORD GetTicks() override { return m_now; }
    void Sleep(DWORD ms) override
    {
        m_now += ms;
        ++m_sleeps;
    }
    DWORD m_now = 1000;
    int m_sleeps = 0;
};

inline int& FileErrorBoxes()
{
    static int count = 0;
    return count;
}

// Counts the boxes in FileErrorBoxes instead of showing them.
class CountingBoxes : public IBaseServices {
public:
    int ShowMessage(const CString&, UINT) override
    {
        ++FileErrorBoxes();
        return 1;
    }
};

// A contact-like record: type 11.
class TestContact : public CVarData2 {
public:
    TestContact() : CVarData2(11, "t3_adressen") { TestContact::Reset(); }
    void Reset() override
    {
        CVarData2::Reset();
        m_strName.Empty();
        m_nNumber = 0;
        m_Birthday.Clear();
        for (int& g : m_Groups) g = 0;
        m_strNote.Empty();
    }
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        ex.ExchangeString("name", m_strName, 80);
        ex.ExchangeInt("nummer", m_nNumber);
        ex.ExchangeDate("geburt", m_Birthday);
        ex.ExchangeGroups(m_Groups);
        ex.ExchangeString("notiz", m_strNote, 60000);
    }
    bool SameFields(const TestContact& o) const
    {
        for (int i = 0; i < 100; ++i) {
            if (m_Groups[i] != o.m_Groups[i]) return false;
        }
        return m_strName == o.m_strName && m_nNumber == o.m_nNumber && m_Birthday == o.m_Birthday &&
               m_strNote == o.m_strNote;
    }

    CString m_strName;
    int m_nNumber = 0;
    CDate m_Birthday;
    int m_Groups[100] = {};
    CString m_strNote;
};

// A home tile: type 13, one text and one integer.
class TestTile : public CVarData2 {
public:
    TestTile() : CVarData2(13, "t3_homeitem") {}
    void Exchange(CVarExchange& ex) override
    {
        CVarData2::Exchange(ex);
        ex.ExchangeString("titel", m_strTitle, 40);
        ex.ExchangeInt("wert", m_nValue);
    }
    CString m_strTitle;
    int m_nValue = 0;
};

inline void Fill(TestContact& c, int n, int noteLength = 0)
{
    c.m_strName.Format("Kontakt %d", n);
    c.m_nNumber = n;
    c.m_Birthday.SetOrClear(1 + n % 28, 1 + n % 12, 1950 + n % 60);
    for (int& g : c.m_Groups) g = 0;
    c.m_Groups[n % 100] = 1;
    c.m_strNote = CString(static_cast<char>('a' + n % 26), noteLength);
}

// Note lengths that make rewritten records grow and shrink across blocks.
inline int NoteLength(int seed) { return (seed * 137) % 900; }

// Body of a concurrent writer process: inserts count contacts named after the
// writer (one by one, or batch at a time through AppendBatch), then rewrites
// each one, growing or shrinking it. 0 when every call succeeded, else the
// step that failed (10 insert, 11 read, 12 update, 13 batch ids).
inline int WriteAndRewriteContacts(int writer, int count, int batch = 1)
{
    SetStoreClock(nullptr);  // really wait for the other process's locks
    std::vector<DWORD> ids;
    CVarAppendBatch pending;
    for (int i = 0; i < count; ++i) {
        TestContact c;
        Fill(c, writer * 10000 + i, NoteLength(i));
        if (batch <= 1) {
            if (!c.Insert()) return 10;
            ids.push_back(c.m_dwId);
            continue;
        }
        if (!pending.Add(c)) return 10;
        if (static_cast<int>(pending.GetCount()) == batch || i + 1 == count) {
            const UINT n = pending.GetCount();
            if (!GetVarBase().AppendBatch(pending)) return 10;
            if (pending.GetIds().size() != n) return 13;
            ids.insert(ids.end(), pending.GetIds().begin(), pending.GetIds().end());
        }
    }
    for (int i = 0; i < count; ++i) {
        TestContact c;
        if (!c.Read(ids[static_cast<size_t>(i)])) return 11;
        if (c.m_nNumber != writer * 10000 + i) return 11;
        Fill(c, writer * 10000 + i + 5000, NoteLength(i + 3));
        if (!c.Update()) return 12;
    }
    return 0;
}

// After two writers ran WriteAndRewriteContacts(1 and 2, count): every
// record is there once, with its rewritten fields, and no two records share
// a block.
inline void ExpectBothWritersIntact(int count)
{
    std::set<DWORD> ids;
    std::set<int> numbers;
    std::vector<std::pair<UINT, UINT>> ranges;
    TestContact r;
    while (r.ReadNextLocal()) {
        EXPECT_TRUE(ids.insert(r.m_dwId).second) << "id twice: " << r.m_dwId;
        numbers.insert(r.m_nNumber);
        TestContact expected;
        Fill(expected, r.m_nNumber, NoteLength(r.m_nNumber % 10000 - 5000 + 3));
        EXPECT_TRUE(r.SameFields(expected)) << r.m_nNumber;
        ranges.emplace_back(r.m_nFirstBlock, r.m_nFirstBlock + r.m_nBlockCount);
    }
    EXPECT_EQ(ids.size(), 2u * count);
    for (int w = 1; w <= 2; ++w) {
        for (int i = 0; i < count; ++i) EXPECT_TRUE(numbers.count(w * 10000 + i + 5000)) << w << " " << i;
    }
    std::sort(ranges.begin(), ranges.end());
    for (size_t i = 1; i < ranges.size(); ++i) EXPECT_LE(ranges[i - 1].second, ranges[i].first);
}

// A change of another store under way, as its journal shows it: the lock of
// a journal slot of its own and that slot's word odd, through a handle of
// its own. Readers then lock their ranges.
class RunningChange {
public:
    bool Begin(const CString& recordPath, UINT slot = 5)
    {
        m_nSlot = slot;
        const BYTE odd[8] = {1};
        return m_Journal.Open(recordPath + ".jnl", CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeCreate |
                                                       CFile::modeNoTruncate) &&
               m_Journal.LockRange(CVarJournal::SlotOffset(slot), CVarJournal::kSlotSize) &&
               m_Journal.WriteAt(static_cast<ULONGLONG>(slot) * 8, odd, 8);
    }
    void End()
    {
        const BYTE even[8] = {2};
        m_Journal.WriteAt(static_cast<ULONGLONG>(m_nSlot) * 8, even, 8);
        m_Journal.Close();
    }

private:
    CFile m_Journal;
    UINT m_nSlot = 0;
};

class StoreTest : public ::testing::Test {
protected:
    StoreTest()
    {
        FileErrorBoxes() = 0;
        SetBaseServices(&m_boxes);
        m_previousClock = SetStoreClock(&m_clock);
        store().SetPath(path);
    }
    ~StoreTest() override
    {
        store().RemoveFile();
        store().SetPath("daten.vdt");
        SetStoreClock(m_previousClock);
        SetBaseServices(nullptr);
    }
    static CVarBase& store() { return GetVarBase(); }
    std::string Bytes() { return ReadFileBytes(path); }

    ScratchDir dir;
    CString path = dir.Path("kontakte3.vdt");
    CountingBoxes m_boxes;
    FakeStoreClock m_clock;
    CStoreClock* m_previousClock = nullptr;
};
