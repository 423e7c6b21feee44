/*
 * Writes address files byte by byte into a scratch folder and reads them back through
 * CAdresseBase. OldRecord builds one record, Join makes a file image of several, and ReadAll
 * collects one whole pass for comparison. A false from ReadNext ends a pass, and the next call
 * starts again at the first record. The locking test replaces the clock, so its waiting takes no
 * real time.
 */
#include "backup/oldbase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/osenv.h"
#include "tests/common/scratch_dir.h"

namespace {

// One version-1 address record built from its stored layout.
struct OldRecord {
    std::string bytes = std::string(OLD_RECORD_SIZE, '\0');

    // Stores the low width bytes of value, lowest byte first: 17 in four bytes becomes 11 00 00 00
    // in hex, and -1 in two becomes FF FF.
    OldRecord& Int(int offset, int width, long long value)
    {
        for (int i = 0; i < width; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        return *this;
    }
    // Replaces exactly as many bytes as the text has, so the record keeps its size while the text
    // ends inside it. No terminator is written: the zero fill ends a shorter text, and 40
    // characters at offset 9 reach right up to the type at 49.
    OldRecord& Text(int offset, const std::string& text)
    {
        bytes.replace(offset, text.size(), text);
        return *this;
    }
    static OldRecord Used(int number, const std::string& name)
    {
        OldRecord r;
        r.Int(0, 1, 1).Int(1, 4, number).Int(51, 2, -1).Text(9, name);
        return r;
    }
};

std::string Join(const std::vector<OldRecord>& records)
{
    std::string s;
    for (const OldRecord& r : records)
        s += r.bytes;
    return s;
}

// ReadNext returns false at the end and on a failure alike, so a test that must tell them apart
// asks HadError afterwards.
std::vector<CAdresse1> ReadAll(CAdresseBase& base)
{
    std::vector<CAdresse1> out;
    CAdresse1 record;
    while (base.ReadNext(record))
        out.push_back(record);
    return out;
}

}  // namespace

TEST(OldAddressFile, DeliversEveryFieldOfAUsedRecord)
{
    ScratchDir dir;
    OldRecord r = OldRecord::Used(17, "M\xfcller, Hans");
    // A date keeps the day in its lowest byte, the month in the next and the year in the upper 16
    // bits. Group flags start at offset 364, eight to a byte from the lowest bit: 0x21 sets 0 and
    // 5, and 0x08 in byte 376 sets 12 * 8 + 3 = 99.
    r.Int(5, 4, 4).Int(49, 2, 2).Int(51, 2, 12).Int(57, 1, 1).Int(58, 4, 24 | 12 << 8 | 1961 << 16).Int(53, 4, 1 | 2 << 8 | 1998 << 16).Text(74, "Hauptstr. 1").Text(114, std::string(40, 'C')).Text(154, "hans.bmp").Text(194, "0221 1").Text(214, "0221 2").Text(234, "0221 3").Text(254, "0171 4").Text(274, "hans@example.com").Int(364, 1, 0x21).Int(376, 1, 0x08);
    const CString path = dir.Path("adressen.dat");
    ASSERT_TRUE(WriteFileBytes(path, r.bytes));

    CAdresseBase base(path);
    const auto records = ReadAll(base);
    ASSERT_EQ(records.size(), 1u);
    const CAdresse1& a = records[0];
    EXPECT_EQ(a.GetName(), "M\xfcller, Hans");
    EXPECT_EQ(a.GetNumber(), 17);
    EXPECT_EQ(a.GetExtern(), 4);
    EXPECT_EQ(a.GetType(), 2);
    EXPECT_EQ(a.GetSymbol(), 12);
    EXPECT_EQ(a.GetSalutation(), 1);
    EXPECT_EQ(a.GetBirthday().FormatDMY(), "24.12.1961");
    EXPECT_EQ(a.GetCreated().FormatDMY(), "01.02.1998");
    EXPECT_EQ(a.GetStreet(), "Hauptstr. 1");
    EXPECT_EQ(a.GetCity(), CString('C', 40)) << "a text may fill its field";
    EXPECT_EQ(a.GetPhoto(), "hans.bmp");
    EXPECT_EQ(a.GetPhone(), "0221 1");
    EXPECT_EQ(a.GetOfficePhone(), "0221 2");
    EXPECT_EQ(a.GetFax(), "0221 3");
    EXPECT_EQ(a.GetMobile(), "0171 4");
    EXPECT_EQ(a.GetEmail(), "hans@example.com");
    std::vector<int> flags;
    for (int k = 0; k < OLD_GROUP_COUNT; ++k)
        if (a.GetGroupFlag(k))
            flags.push_back(k);
    EXPECT_EQ(flags, (std::vector<int>{0, 5, 99}));
    EXPECT_FALSE(base.IsOpen()) << "the iteration closes the file at its end";
}

TEST(OldAddressFile, RepairsDamagedRecordsInMemoryOnlyAndSkipsFreeSlots)
{
    ScratchDir dir;
    std::vector<OldRecord> records = {
        OldRecord::Used(1, "Symbol"),
        OldRecord(),
        OldRecord::Used(-5, "Nummer"),
        OldRecord::Used(3, std::string(40, 'N')),
        OldRecord::Used(4, "Typ"),
        OldRecord::Used(5, "Belegt"),
    };
    records[0].Int(51, 2, 1234);
    records[1].Int(51, 2, 5000).Text(9, "frei");  // free and damaged: skipped, not repaired
    records[4].Int(49, 2, -3);
    records[5].Int(0, 1, 7);
    const CString path = dir.Path("adressen.dat");
    const std::string bytes = Join(records);
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    CAdresseBase base(path);
    const auto read = ReadAll(base);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[0].GetSymbol(), -1);
    // The free slot drops out, so read[1] comes from records[2], and the later indexes are shifted
    // by one too. The record number still counts free slots, from 0, and is therefore 2.
    EXPECT_EQ(read[1].GetNumber(), 0);
    EXPECT_EQ(read[1].GetRecordNumber(), 2);
    EXPECT_EQ(read[2].GetName(), CString('N', 39));
    EXPECT_EQ(read[3].GetType(), 0);
    EXPECT_TRUE(read[4].IsUsed());
    for (const CAdresse1& r : read)
        EXPECT_TRUE(r.IsValid());
    EXPECT_EQ(ReadFileBytes(path), bytes) << "the old file is never written";
}

TEST(OldAddressFile, CountsAShortLastRecordAndReadsAcrossWindows)
{
    ScratchDir dir;
    struct Case {
        size_t records;
        bool shortTail;
    };
    // Besides the small file, the counts give exactly one full window, one record beyond it, and
    // two windows plus three records and a cut-off tail.
    for (const Case c : {Case{2, true}, Case{OLD_WINDOW_RECORDS, false}, Case{OLD_WINDOW_RECORDS + 1, false},
                         Case{2 * OLD_WINDOW_RECORDS + 3, true}}) {
        std::vector<OldRecord> records;
        for (size_t i = 0; i < c.records; ++i)
            records.push_back(OldRecord::Used(static_cast<int>(i) + 1, "R" + std::to_string(i)));
        std::string bytes = Join(records);
        if (c.shortTail)
            bytes += '\x01';  // one byte of a further used record
        const CString path = dir.Path("adressen.dat");
        ASSERT_TRUE(WriteFileBytes(path, bytes));
        CAdresseBase base(path);
        const size_t expected = c.records + (c.shortTail ? 1 : 0);
        EXPECT_EQ(base.GetRecordCount(), expected);
        const auto read = ReadAll(base);
        ASSERT_EQ(read.size(), expected) << c.records;
        for (size_t i = 0; i < c.records; ++i)
            ASSERT_EQ(read[i].GetName(), CString(("R" + std::to_string(i)).c_str())) << i;
        if (c.shortTail) {
            // Numbers start at 0, so the tail behind c.records whole records has the number
            // c.records. Only its used byte is in the file, and the missing name reads as empty.
            EXPECT_EQ(read.back().GetRecordNumber(), static_cast<int>(c.records));
            EXPECT_EQ(read.back().GetName(), "");
        }
        EXPECT_FALSE(base.HadError());
        EXPECT_EQ(ReadAll(base).size(), expected) << "a second iteration starts again";
    }
}

TEST(OldAddressFile, MissingFileOrFolderDeliversNothingAndCreatesNothing)
{
    ScratchDir dir;
    const CString file = dir.Path("adressen.dat");
    const CString folder = dir.Path("fehlt");
    for (const CString& path : {file, folder + "\\adressen.dat"}) {
        CAdresseBase base(path);
        EXPECT_EQ(base.GetRecordCount(), 0u);
        EXPECT_TRUE(ReadAll(base).empty());
        EXPECT_FALSE(fw::FileExists(path));
    }
    EXPECT_FALSE(fw::DirExists(folder));
}

TEST(OldAddressFile, StopReadingEndsTheIteration)
{
    ScratchDir dir;
    const CString path = dir.Path("adressen.dat");
    ASSERT_TRUE(WriteFileBytes(path, Join({OldRecord::Used(1, "a"), OldRecord::Used(2, "b")})));
    CAdresseBase base(path);
    CAdresse1 record;
    ASSERT_TRUE(base.ReadNext(record));
    base.StopReading();
    // This false ends the stopped pass; the ReadAll below begins a new one and gets both records.
    EXPECT_FALSE(base.ReadNext(record));
    EXPECT_FALSE(base.IsOpen());
    EXPECT_EQ(ReadAll(base).size(), 2u);
}

namespace {

// Time passes only by the table's pauses; after a number of them the other
// handle's lock goes away.
class FakeClock : public COldBaseClock {
public:
    ULONGLONG NowMs() override { return now; }
    // A releaseAfter of -1 never matches, because pauses counts up from 0. The range must be the
    // one that was locked, as Windows does not release part of a lock.
    void Pause(DWORD ms) override
    {
        now += ms;
        if (++pauses == releaseAfter && other)
            other->UnlockRange(0, OLD_RECORD_SIZE);
    }
    ULONGLONG now = 1000;
    int pauses = 0;
    int releaseAfter = -1;
    CFile* other = nullptr;
};

}  // namespace

// Each window is read under a lock of its byte range: a range another
// program holds is waited for in 500 ms pauses for 5 s, and the lock is
// given back once the window is read.
TEST(OldAddressFile, ReadsAWindowOnlyUnderItsByteRangeLock)
{
    ScratchDir dir;
    const CString path = dir.Path("adressen.dat");
    ASSERT_TRUE(WriteFileBytes(path, Join({OldRecord::Used(1, "a"), OldRecord::Used(2, "b")})));
    CFile other;
    // Windows ties a byte-range lock to the handle, so a second handle in the same process acts
    // like another program. It must share everything, or the table could not open the file beside
    // it.
    ASSERT_TRUE(other.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    FakeClock clock;
    SetOldBaseClockForTest(&clock);
    ASSERT_TRUE(other.LockRange(0, OLD_RECORD_SIZE));

    CAdresseBase base(path);
    CAdresse1 record;
    EXPECT_FALSE(base.ReadNext(record)) << "the range stays locked";
    EXPECT_TRUE(base.HadError());
    // Ten pauses of 500 ms take the clock from 1000 to 6000.
    EXPECT_EQ(clock.pauses, 10);
    EXPECT_EQ(clock.now, 6000u);

    // Assigning to the same object keeps the installed pointer valid while time and pauses start
    // afresh.
    clock = FakeClock();
    clock.releaseAfter = 3;
    clock.other = &other;
    EXPECT_TRUE(base.ReadNext(record)) << "the lock is given up while the table waits";
    EXPECT_EQ(clock.pauses, 3);
    EXPECT_TRUE(other.LockRange(0, 2 * OLD_RECORD_SIZE)) << "the window's lock is released after the read";
    // The other handle now holds both records, yet the second still arrives, because it was read
    // into memory together with the first.
    EXPECT_TRUE(base.ReadNext(record));
    EXPECT_FALSE(base.ReadNext(record));
    EXPECT_FALSE(base.HadError());
    other.UnlockRange(0, 2 * OLD_RECORD_SIZE);
    SetOldBaseClockForTest(nullptr);
}
