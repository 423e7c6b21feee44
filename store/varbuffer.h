#pragma once
// CVarBuffer: the fixed 60000-byte buffer through which a record becomes its
// stored payload and back. One call per value kind writes the value at the
// position or reads it from there, by the buffer's direction, so one
// exchange routine serves saving and loading.
//
// Payload, in the order the exchange routine names its fields (no names, no
// tags; integers little-endian):
//
//   kind             size            encoding
//   integer          4               the 32-bit value
//   text             length + 1      the bytes, then one zero byte
//   text list        4 + each text   count, then each text as a text
//   flag set of n    ceil(n / 8)     flag i = bit (i & 7) of byte i / 8
//   date             4               day | month << 8 | year << 16; 0 = empty
//   stamp            8               date word as above, then
//                                    hour | minute << 8 | second << 16;
//                                    both 0 when the day is 0
//
// Block form (the block file fills bytes 0 and 3-7):
//
//   offset  size  meaning
//   0       1     0 (used flag)
//   1       1     k, this block's index in the payload, 0 .. n - 1
//   2       1     n = ceil(used / 248), 1 .. 242
//   3       1     0 (record type)
//   4       4     0 (record id)
//   8       248   payload bytes 248 k .. 248 k + 247, the last block padded
//                 with zeros
//
// Room rule: a value whose bytes would pass the 60000th byte is not moved
// and the field keeps its value. From that field on the buffer is cut:
// nothing more is written or read, so a large text never shifts the fields
// behind it. When writing, the cut leaves a mark: non-zero bytes from the
// cut to the end of its block (at least one byte, never past 60000). A
// reader then finds no zero byte for the cut text before the end of the
// joined data, which is the reader's limit, and stops at the same field.
//
// A reading buffer trusts nothing it holds: every text ends within the
// limit and a list count is bounded by the bytes that remain.

#include "base/date.h"
#include "base/timestamp.h"
#include "base/uniarray.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CVarBuffer {
public:
    enum : int {
        kDataSize = 60000,
        kBlockSize = 256,
        kBlockHeader = 8,
        kBlockData = 248,
        kMaxBlocks = 242,  // ceil(60000 / 248)
    };
    enum : BYTE {
        kCutMark = 0x01
    };

    // writing: TRUE to turn a record into bytes, FALSE to read one.
    explicit CVarBuffer(BOOL writing);
    CVarBuffer(const CVarBuffer&) = delete;
    CVarBuffer& operator=(const CVarBuffer&) = delete;

    BOOL IsWriting() const { return m_bWriting; }
    BOOL IsLoading() const { return !m_bWriting; }
    // Bytes written or read so far.
    int GetUsed() const { return m_nUsed; }
    // True once a value did not fit (see the room rule).
    BOOL IsCut() const { return m_bCut; }
    // The first GetUsed() bytes are the payload (when writing: as written).
    const BYTE* GetData() const { return m_Data; }

    void SerializeString(CString& text);
    void SerializeStringArray(Uni::StringArray& list);
    void SerializeFlags(int* flags, int count);
    void SerializeDate(CDate& date);
    void SerializeStamp(CTimeStamp& stamp);
    // The 4-byte integer kinds.
    void SerializeDWord(DWORD& value);
    void SerializeInt(int& value);

    // ceil(used / 248).
    int GetBlockCount() const;
    // Fills GetBlockCount() blocks of 256 bytes; an empty payload none.
    void ToBlocks(BYTE* blocks) const;
    // Empties the buffer and joins the data parts of count blocks (only as
    // much as fits into 60000 bytes); the position is at the start, used is
    // 0, and the reader's limit is the end of the joined data.
    void FromBlocks(const BYTE* blocks, int count);
    // Empties the buffer and takes raw payload bytes (at most 60000).
    void FromBytes(const BYTE* bytes, int length);

private:
    int Room() const { return m_nLimit - m_nUsed; }
    // False (and the buffer cut) when size bytes do not fit.
    bool Fits(int size);
    void Cut();
    void Move(void* value, int size);
    void Reset(int limit);

    BYTE* m_pPos;
    BYTE m_Data[kDataSize];
    int m_nUsed;
    BOOL m_bWriting;
    // Reading stops here; writing at kDataSize.
    int m_nLimit;
    BOOL m_bCut;
};
