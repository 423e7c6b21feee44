/*
 * Moves a record's fields one by one between variables and a flat payload, and splits that payload
 * into blocks or joins it again. The direction is fixed at construction, so the order of the calls
 * is the format and must be the same for saving and loading. To save, the fields are serialized
 * first and ToBlocks follows; to load, FromBlocks or FromBytes comes first, because it rewinds the
 * position and sets the limit. The field calls share position, used count and cut flag, and once
 * the flag is set no further bytes move until a reset.
 */
#include "store/varbuffer.h"

#include <algorithm>
#include <cstring>

namespace {

DWORD ReadLe32(const BYTE* p)
{
    // Each byte is widened before its shift: as a promoted int, a top byte of 0x80 or more would
    // not fit when shifted by 24.
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void WriteLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

DWORD PackDate(int day, int month, int year)
{
    // The masks keep an out-of-range part from spilling into its neighbours. 24.12.2003 gives
    // 0x07D30C18.
    return static_cast<DWORD>(day & 0xFF) | static_cast<DWORD>(month & 0xFF) << 8 |
           static_cast<DWORD>(year & 0xFFFF) << 16;
}

// The eight flags of every byte value, built at compile time.
struct FlagsOfByte {
    int flags[256][8];
    constexpr FlagsOfByte() : flags()
    {
        for (int v = 0; v < 256; ++v) {
            for (int j = 0; j < 8; ++j) flags[v][j] = (v >> j) & 1;
        }
    }
};
constexpr FlagsOfByte kFlagTable;
const auto& kFlagsOfByte = kFlagTable.flags;

}  // namespace

CVarBuffer::CVarBuffer(BOOL writing) : m_bWriting(writing ? TRUE : FALSE) { Reset(kDataSize); }

// The data is not zero-filled: a reader never looks past its limit, and
// every byte below it (or below used, when writing) has been set.
void CVarBuffer::Reset(int limit)
{
    // Position and used count move together: m_pPos is m_Data + m_nUsed between calls.
    m_pPos = m_Data;
    m_nUsed = 0;
    m_nLimit = limit;
    m_bCut = FALSE;
}

void CVarBuffer::Cut()
{
    if (m_bCut) return;
    m_bCut = TRUE;
    if (!m_bWriting || m_nUsed >= kDataSize) return;
    // The mark counts as used, so it reaches the blocks. With 300 bytes used the end is 496 and
    // 196 marks are written; with exactly 248 used it is also 496, a whole block of marks. From
    // 59900 the result 60016 is clipped to 60000.
    int end = (m_nUsed / kBlockData + 1) * kBlockData;
    end = std::min(end, static_cast<int>(kDataSize));
    std::memset(m_pPos, kCutMark, static_cast<size_t>(end - m_nUsed));
    m_pPos += end - m_nUsed;
    m_nUsed = end;
}

bool CVarBuffer::Fits(int size)
{
    if (m_bCut) return false;
    // Comparing with the remaining room, not adding size to the used count, cannot overflow; a
    // negative size is refused too.
    if (size >= 0 && size <= Room()) return true;
    Cut();
    return false;
}

void CVarBuffer::Move(void* value, int size)
{
    if (m_bWriting) {
        std::memcpy(m_pPos, value, static_cast<size_t>(size));
    } else {
        std::memcpy(value, m_pPos, static_cast<size_t>(size));
    }
    m_pPos += size;
    m_nUsed += size;
}

void CVarBuffer::SerializeDWord(DWORD& value)
{
    if (!Fits(4)) return;
    BYTE bytes[4];
    if (m_bWriting) WriteLe32(bytes, value);
    Move(bytes, 4);
    if (!m_bWriting) value = ReadLe32(bytes);
}

void CVarBuffer::SerializeInt(int& value)
{
    DWORD v = static_cast<DWORD>(value);
    SerializeDWord(v);
    // When nothing was moved, v still holds the old value, so this changes nothing.
    value = static_cast<int>(v);
}

void CVarBuffer::SerializeString(CString& text)
{
    if (m_bCut) return;
    if (m_bWriting) {
        const int size = text.GetLength() + 1;
        if (!Fits(size)) return;
        std::memcpy(m_pPos, text.GetString(), static_cast<size_t>(size));
        m_pPos += size;
        m_nUsed += size;
        return;
    }
    // The search ends at the limit, so an unterminated text cuts the buffer instead of running
    // into stale bytes.
    const void* zero = Room() > 0 ? std::memchr(m_pPos, 0, static_cast<size_t>(Room())) : nullptr;
    if (!zero) {
        Cut();
        return;
    }
    const int length = static_cast<int>(static_cast<const BYTE*>(zero) - m_pPos);
    text.SetString(reinterpret_cast<const char*>(m_pPos), length);
    m_pPos += length + 1;
    m_nUsed += length + 1;
}

void CVarBuffer::SerializeStringArray(Uni::StringArray& list)
{
    if (m_bWriting) {
        DWORD count = static_cast<DWORD>(list.GetSize());
        SerializeDWord(count);
        for (int i = 0; i < list.GetSize() && !m_bCut; ++i) {
            CString text = list.GetAt(i);
            SerializeString(text);
        }
        return;
    }
    // Emptied before the count is read, so a buffer already cut yields an empty list; a cut
    // further on keeps the texts read up to there.
    list.RemoveAll();
    DWORD count = 0;
    SerializeDWord(count);
    if (m_bCut) return;
    // Every text takes at least its zero byte.
    if (count > static_cast<DWORD>(Room())) {
        Cut();
        return;
    }
    for (DWORD i = 0; i < count; ++i) {
        CString text;
        SerializeString(text);
        if (m_bCut) return;
        if (list.Add(text) < 0) {
            Cut();
            return;
        }
    }
}

void CVarBuffer::SerializeFlags(int* flags, int count)
{
    if (count <= 0) return;
    const int size = (count + 7) / 8;
    if (!Fits(size)) return;
    // A byte at a time: a contact's 100 groups are read with every record.
    for (int byte = 0; byte < size; ++byte) {
        int* f = flags + byte * 8;
        // The last byte may hold fewer flags: 100 flags take 13 bytes, the last with n = 4. Only
        // full bytes use the table, whose eight ints would otherwise overrun the array.
        const int n = std::min(8, count - byte * 8);
        if (m_bWriting) {
            BYTE bits = 0;
            for (int j = 0; j < n; ++j) bits = static_cast<BYTE>(bits | (f[j] != 0) << j);
            m_pPos[byte] = bits;
        } else if (n == 8) {
            std::memcpy(f, kFlagsOfByte[m_pPos[byte]], sizeof kFlagsOfByte[0]);
        } else {
            for (int j = 0; j < n; ++j) f[j] = (m_pPos[byte] >> j) & 1;
        }
    }
    m_pPos += size;
    m_nUsed += size;
}

void CVarBuffer::SerializeDate(CDate& date)
{
    if (m_bCut) return;
    DWORD word = 0;
    if (m_bWriting && date.m_nDay >= 1) word = PackDate(date.m_nDay, date.m_nMonth, date.m_nYear);
    SerializeDWord(word);
    if (m_bWriting || m_bCut) return;
    const int day = static_cast<int>(word & 0xFF);
    const int month = static_cast<int>((word >> 8) & 0xFF);
    const int year = static_cast<int>(word >> 16);
    // A range check per part, not a calendar check: 31 February passes. The stored 0 of an empty
    // date fails on the day and clears the field.
    if (day >= 1 && day <= 32 && month >= 1 && month <= 12 && year >= 1 && year <= 2999) {
        date.m_nDay = day;
        date.m_nMonth = month;
        date.m_nYear = year;
    } else {
        date.Clear();
    }
}

void CVarBuffer::SerializeStamp(CTimeStamp& stamp)
{
    // Room for both words is checked at once, so a cut never falls between date and time.
    if (!Fits(8)) return;
    DWORD dateWord = 0;
    DWORD timeWord = 0;
    if (m_bWriting && stamp.m_nDay != 0) {
        dateWord = PackDate(stamp.m_nDay, stamp.m_nMonth, stamp.m_nYear);
        // The time uses the date's packing, with the second in the upper half: 14:30:05 becomes
        // 0x00051E0E.
        timeWord = PackDate(stamp.m_nHour, stamp.m_nMinute, stamp.m_nSecond);
    }
    SerializeDWord(dateWord);
    SerializeDWord(timeWord);
    stamp.SetDWords(dateWord, timeWord);
}

int CVarBuffer::GetBlockCount() const { return (m_nUsed + kBlockData - 1) / kBlockData; }

// The caller provides GetBlockCount() * 256 bytes. A payload of 300 bytes fills two blocks, with
// parts of 248 and 52 bytes.
void CVarBuffer::ToBlocks(BYTE* blocks) const
{
    const int n = GetBlockCount();
    for (int k = 0; k < n; ++k) {
        BYTE* block = blocks + static_cast<size_t>(k) * kBlockSize;
        std::memset(block, 0, kBlockSize);
        block[1] = static_cast<BYTE>(k);
        block[2] = static_cast<BYTE>(n);
        const int part = std::min(static_cast<int>(kBlockData), m_nUsed - k * kBlockData);
        std::memcpy(block + kBlockHeader, m_Data + k * kBlockData, static_cast<size_t>(part));
    }
}

void CVarBuffer::FromBlocks(const BYTE* blocks, int count)
{
    Reset(kDataSize);
    int joined = 0;
    for (int k = 0; k < count && joined < kDataSize; ++k) {
        // Block headers are skipped unchecked. Of 242 blocks the last gives only 232 bytes, since
        // 241 * 248 is 59768.
        const int part = std::min(static_cast<int>(kBlockData), kDataSize - joined);
        std::memcpy(m_Data + joined, blocks + static_cast<size_t>(k) * kBlockSize + kBlockHeader,
                    static_cast<size_t>(part));
        joined += part;
    }
    // The limit includes the last block's zero padding, so reads beyond the stored fields give
    // zeros and empty texts up to there.
    m_nLimit = joined;
}

void CVarBuffer::FromBytes(const BYTE* bytes, int length)
{
    Reset(kDataSize);
    length = std::max(0, std::min(length, static_cast<int>(kDataSize)));
    // With a length of 0 or less, bytes is never touched.
    if (length > 0) std::memcpy(m_Data, bytes, static_cast<size_t>(length));
    m_nLimit = length;
}
