// Broken files: every damage gives a clean failure or skips the damaged
// record; intact records still read back, and nothing is read as another
// record.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <string>

#include "tests/store/store_fixture.h"

namespace {

// Writes a store file with three known contacts, damages its bytes and checks what can still be
// read. SetUp keeps the intact bytes in m_bytes and a twin of each contact in m_original under its
// id. Damage always starts from m_bytes, so damages do not add up from case to case, and
// CheckReads compares whatever comes back with the twins. The store is closed before its file is
// replaced.
class CorruptFileTest : public StoreTest {
protected:
    // Three contacts of 1, 2 and 3 blocks at blocks 1, 2-3 and 4-6.
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            TestContact c;
            // The sizes are 10, 348 and 596. A block of 256 bytes has 8 bytes of header and 248 of
            // data, so they take 1, 2 and 3 blocks.
            Fill(c, i + 1, i == 0 ? 10 : 248 * i + 100);
            ASSERT_TRUE(c.Insert());
            ASSERT_EQ(c.m_nBlockCount, static_cast<UINT>(i + 1));
            m_original[c.m_dwId].reset(new TestContact);
            // The same arguments must give the same fields, which makes this the copy to compare
            // with.
            Fill(*m_original[c.m_dwId], i + 1, i == 0 ? 10 : 248 * i + 100);
        }
        store().Close();
        m_bytes = Bytes();
        // The file header takes block 0 and the records 1 + 2 + 3 blocks: 7 in all.
        ASSERT_EQ(m_bytes.size(), 7u * 256);
    }

    void Damage(const std::function<void(std::string&)>& change)
    {
        std::string bytes = m_bytes;
        change(bytes);
        store().RemoveFile();
        ASSERT_TRUE(WriteFileBytes(path, bytes));
    }

    // Every record that comes back equals the one written under its id.
    // Returns the ids read by the iteration.
    std::set<DWORD> CheckReads()
    {
        std::set<DWORD> seen;
        TestContact r;
        // Ends the loop should damaged blocks make the iteration run in circles.
        int guard = 0;
        while (r.ReadNextLocal() && ++guard < 100) {
            EXPECT_TRUE(m_original.count(r.m_dwId)) << r.m_dwId;
            if (m_original.count(r.m_dwId)) {
                EXPECT_TRUE(r.SameFields(*m_original[r.m_dwId])) << r.m_dwId;
            }
            seen.insert(r.m_dwId);
        }
        // An iteration that has run to its end leaves the store closed.
        EXPECT_FALSE(store().IsOpen());
        for (auto& entry : m_original) {
            TestContact byId;
            // A damaged record may fail to read; one that does read must be whole.
            if (byId.Read(entry.first)) {
                EXPECT_TRUE(byId.SameFields(*entry.second)) << entry.first;
            }
        }
        return seen;
    }

    std::string m_bytes;
    std::map<DWORD, std::unique_ptr<TestContact>> m_original;
};

TEST_F(CorruptFileTest, DamagedBlockHeadersSkipOnlyTheirRecord)
{
    // Offsets are block * 256 + byte in the block. 2 * 256 + 2 is the count in the first block of
    // record 2; a 3 there also claims block 4, which belongs to record 3, yet only record 2 may be
    // lost.
    struct Case {
        const char* what;
        std::function<void(std::string&)> change;
        DWORD lost;  // the record that may no longer be read
    } cases[] = {
        {"count 0", [](std::string& b) { b[2 * 256 + 2] = 0; }, 2},
        {"count 250", [](std::string& b) { b[2 * 256 + 2] = static_cast<char>(250); }, 2},
        {"count larger than its blocks", [](std::string& b) { b[2 * 256 + 2] = 3; }, 2},
        {"continuation index", [](std::string& b) { b[5 * 256 + 1] = 7; }, 3},
        {"continuation id", [](std::string& b) { b[5 * 256 + 4] = 1; }, 3},
        {"continuation free", [](std::string& b) { b[6 * 256 + 0] = 0; }, 3},
        {"continuation type", [](std::string& b) { b[3 * 256 + 3] = 13; }, 2},
        {"first block index", [](std::string& b) { b[4 * 256 + 1] = 1; }, 3},
        {"cut in the last block", [](std::string& b) { b.resize(6 * 256 + 100); }, 3},
        {"cut before the last block", [](std::string& b) { b.resize(5 * 256); }, 3},
        {"first block zeroed", [](std::string& b) { b.replace(256, 256, 256, '\0'); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage(c.change);
        std::set<DWORD> seen = CheckReads();
        for (auto& entry : m_original) {
            if (entry.first != c.lost) {
                EXPECT_TRUE(seen.count(entry.first)) << entry.first;
            }
        }
        EXPECT_FALSE(seen.count(c.lost));
        // Damaged records are skipped without a message to the user.
        EXPECT_EQ(FileErrorBoxes(), 0);
    }
}

TEST_F(CorruptFileTest, NewRecordInDamagedFileGetsAnUnusedIdAndReadsBack)
{
    const std::function<void(std::string&)> headers[] = {
        [](std::string& b) { b[4] = b[5] = b[6] = b[7] = 0; },  // next id 0
        [](std::string& b) { b[4] = 2; b[5] = b[6] = b[7] = 0; },                                 // next id behind the records
        [](std::string& b) { b.replace(0, 256, 256, '\xEE'); },
        [](std::string& b) {  // a stray block holding the highest id
            // The id is 0xFFFFFFFF, so one more than the highest id would wrap to 0, which the
            // check below rules out for a new record.
            b += std::string("\x01\x00\x01\x0D\xFF\xFF\xFF\xFF", 8) + std::string(248, '\0');
        },
        [](std::string& b) { b.replace(0, 256, 3, 'x'); b.resize(3); },  // torn header, no records
    };
    for (size_t i = 0; i < sizeof headers / sizeof headers[0]; ++i) {
        SCOPED_TRACE(i);
        Damage(headers[i]);
        // The last case cuts the file to 3 bytes. No old record is left there, so the new one may
        // take an id that was used before.
        const bool recordsKept = i < 4;
        TestContact n;
        Fill(n, 40);
        ASSERT_TRUE(n.Insert());
        if (recordsKept) {
            EXPECT_EQ(m_original.count(n.m_dwId), 0u) << n.m_dwId;
        }
        EXPECT_NE(n.m_dwId, 0u);
        TestContact back;
        ASSERT_TRUE(back.Read(n.m_dwId));
        EXPECT_TRUE(back.SameFields(n));
        store().Close();
    }
}

TEST_F(CorruptFileTest, RandomFilesNeverCrashOrReturnARecordTwice)
{
    // The fixed seed gives the same files in every run, so a failing round can be repeated.
    std::mt19937 rng(20261215);
    for (int round = 0; round < 60; ++round) {
        std::string bytes = m_bytes;
        const int mode = round % 3;
        if (mode == 0) {
            // Random bytes over random places.
            for (int k = 0; k < 40; ++k) bytes[rng() % bytes.size()] = static_cast<char>(rng());
        } else if (mode == 1) {
            // Random block headers that look plausible.
            for (size_t b = 1; b < bytes.size() / 256; ++b) {
                // The small ranges make valid and clashing headers likely: ids 1 to 3 are those of
                // real records, and indexes and counts stay near the true ones. Block 0, the file
                // header, is left alone.
                bytes[b * 256 + 0] = static_cast<char>(rng() % 3);
                bytes[b * 256 + 1] = static_cast<char>(rng() % 4);
                bytes[b * 256 + 2] = static_cast<char>(rng() % 5);
                bytes[b * 256 + 3] = rng() % 2 ? 11 : 13;
                bytes[b * 256 + 4] = static_cast<char>(1 + rng() % 3);
            }
        } else {
            // Gives 0 to 2091 bytes: an empty file, a cut one, or one that runs past its 1792
            // bytes with zeros.
            bytes.resize(rng() % (bytes.size() + 300));
            for (char& ch : bytes) {
                if (rng() % 7 == 0) ch = static_cast<char>(rng());
            }
        }
        store().RemoveFile();
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        TestContact r;
        // Collects first blocks, not ids, because the random headers can give several records the
        // same id; a repeated block means the same record came back twice.
        std::set<UINT> firstBlocks;
        int guard = 0;
        while (r.ReadNextLocal() && ++guard < 100) EXPECT_TRUE(firstBlocks.insert(r.m_nFirstBlock).second);
        // Ids 1 to 3 were written, 0 and 4 were not; a read may fail, but must not deliver a
        // record under another id.
        for (DWORD id = 0; id < 5; ++id) {
            TestContact byId;
            if (byId.Read(id)) {
                EXPECT_EQ(byId.m_dwId, id);
            }
        }
        // Whatever the file holds by now, a new record must still go in and read back whole.
        TestContact n;
        Fill(n, 50);
        ASSERT_TRUE(n.Insert());
        TestContact back;
        ASSERT_TRUE(back.Read(n.m_dwId));
        EXPECT_TRUE(back.SameFields(n));
        store().Close();
    }
}

}  // namespace
