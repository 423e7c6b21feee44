#include "store/varjournal.h"

#include <cstring>
#include <new>

namespace {

const DWORD kMagic = 0x314E4A54;  // "TJN1"

DWORD Le32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

ULONGLONG Le64(const BYTE* p) { return static_cast<ULONGLONG>(Le32(p)) | static_cast<ULONGLONG>(Le32(p + 4)) << 32; }

void PutLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

void PutLe64(BYTE* p, ULONGLONG v)
{
    PutLe32(p, static_cast<DWORD>(v));
    PutLe32(p + 4, static_cast<DWORD>(v >> 32));
}

size_t RegionSize(const CVarJournal::Region& r)
{
    return CVarJournal::kRegionHeaderSize + (r.oldImage == CVarJournal::imageBytes ? r.length : 0) +
           (r.newImage == CVarJournal::imageBytes ? r.length : 0);
}

}  // namespace

ULONGLONG CVarJournal::Checksum(const BYTE* data, size_t size)
{
    const ULONGLONG kMul = 0x9E3779B97F4A7C15ull;
    ULONGLONG h = 0x6A09E667F3BCC909ull ^ (size * kMul);
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        h = (h ^ Le64(data + i)) * kMul;
        h ^= h >> 29;
    }
    ULONGLONG tail = 0;
    for (size_t k = 0; i + k < size; ++k) tail |= static_cast<ULONGLONG>(data[i + k]) << (8 * k);
    h = (h ^ tail) * kMul;
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return h;
}

size_t CVarJournal::EncodedSize(const Region* regions, UINT count)
{
    size_t size = kHeaderSize + kChecksumSize;
    for (UINT i = 0; i < count; ++i) size += RegionSize(regions[i]);
    return size;
}

BOOL CVarJournal::Encode(ULONGLONG sequence, const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions,
                         UINT count, std::vector<BYTE>& out)
{
    const size_t size = EncodedSize(regions, count);
    if (size > kSlotSize) return FALSE;
    out.resize(size);
    EncodeInto(out.data(), size, sequence, identity, oldLength, regions, count);
    return TRUE;
}

void CVarJournal::EncodeInto(BYTE* out, size_t size, ULONGLONG sequence, const ULONGLONG identity[2],
                             ULONGLONG oldLength, const Region* regions, UINT count)
{
    BYTE* p = out;
    PutLe64(p, sequence);
    PutLe32(p + 8, kMagic);
    PutLe32(p + 12, static_cast<DWORD>(size));
    PutLe64(p + 16, identity[0]);
    PutLe64(p + 24, identity[1]);
    PutLe64(p + 32, oldLength);
    PutLe32(p + 40, count);
    PutLe32(p + 44, 0);
    p += kHeaderSize;
    for (UINT i = 0; i < count; ++i) {
        const Region& r = regions[i];
        PutLe64(p, r.offset);
        PutLe32(p + 8, r.length);
        p[12] = r.oldImage;
        p[13] = r.newImage;
        p[14] = p[15] = 0;
        p += kRegionHeaderSize;
        if (r.oldImage == imageBytes) {
            std::memcpy(p, r.oldBytes, r.length);
            p += r.length;
        }
        if (r.newImage == imageBytes) {
            std::memcpy(p, r.newBytes, r.length);
            p += r.length;
        }
    }
    PutLe64(p, Checksum(out, size - kChecksumSize));
}

BOOL CVarJournal::Parse(const BYTE* data, UINT size, Entry* entry)
{
    entry->regions.clear();
    if (size < kHeaderSize + kChecksumSize || Le32(data + 8) != kMagic) return FALSE;
    const UINT length = Le32(data + 12);
    if (length < kHeaderSize + kChecksumSize || length > size || length > kSlotSize) return FALSE;
    if (Checksum(data, length - kChecksumSize) != Le64(data + length - kChecksumSize)) return FALSE;
    entry->identity[0] = Le64(data + 16);
    entry->identity[1] = Le64(data + 24);
    entry->oldLength = Le64(data + 32);
    const UINT count = Le32(data + 40);
    const BYTE* p = data + kHeaderSize;
    const BYTE* end = data + length - kChecksumSize;
    for (UINT i = 0; i < count; ++i) {
        if (end - p < static_cast<ptrdiff_t>(kRegionHeaderSize)) return FALSE;
        Region r;
        r.offset = Le64(p);
        r.length = Le32(p + 8);
        r.oldImage = p[12];
        r.newImage = p[13];
        p += kRegionHeaderSize;
        if (r.oldImage > imageNone || r.newImage > imageNone || r.length > kSlotSize * 1024u) return FALSE;
        if (r.oldImage == imageBytes) {
            if (static_cast<size_t>(end - p) < r.length) return FALSE;
            r.oldBytes = p;
            p += r.length;
        }
        if (r.newImage == imageBytes) {
            if (static_cast<size_t>(end - p) < r.length) return FALSE;
            r.newBytes = p;
            p += r.length;
        }
        entry->regions.push_back(r);
    }
    return p == end;
}

UINT CVarJournal::SlotCount() const
{
    const ULONGLONG length = m_File.GetLength();
    const ULONGLONG slots = length <= kPageSize ? 0 : (length - kPageSize + kSlotSize - 1) / kSlotSize;
    return slots > kMaxSlots ? static_cast<UINT>(kMaxSlots) : static_cast<UINT>(slots);
}

bool CVarJournal::ReadWord(UINT slot, ULONGLONG* word)
{
    if (m_pWords) {
        *word = __atomic_load_n(m_pWords + slot, __ATOMIC_ACQUIRE);
        return true;
    }
    BYTE bytes[8] = {};
    const UINT got = m_File.ReadAt(static_cast<ULONGLONG>(slot) * 8, bytes, 8);
    if (m_File.GetLastOsError() != 0) return false;
    *word = got == 8 ? Le64(bytes) : 0;
    return true;
}

bool CVarJournal::WriteWord(UINT slot, ULONGLONG word)
{
    if (m_pWords) {
        __atomic_store_n(m_pWords + slot, word, __ATOMIC_SEQ_CST);
        return true;
    }
    BYTE bytes[8];
    PutLe64(bytes, word);
    return m_File.WriteAt(static_cast<ULONGLONG>(slot) * 8, bytes, 8) != FALSE;
}

bool CVarJournal::IsInChange(UINT slot)
{
    BYTE head[12] = {};
    ULONGLONG word = 0;
    if (m_File.ReadAt(SlotOffset(slot), head, sizeof head) < sizeof head || Le32(head + 8) != kMagic) return false;
    // A word that cannot be read: the entry may still run.
    return !ReadWord(slot, &word) || word == 2 * Le64(head) + 1;
}

bool CVarJournal::SettleSlot(UINT slot, const Recover& recover)
{
    ULONGLONG word = 0;
    if (!ReadWord(slot, &word)) return false;
    BYTE head[kHeaderSize];
    const bool whole =
        m_File.ReadAt(SlotOffset(slot), head, kHeaderSize) == kHeaderSize && Le32(head + 8) == kMagic;
    const ULONGLONG sequence = whole ? Le64(head) : 0;
    const UINT length = whole ? Le32(head + 12) : 0;
    if (whole && word == 2 * sequence + 1 && length >= kHeaderSize + kChecksumSize && length <= kSlotSize) {
        try {
            m_Buffer.resize(length);
        } catch (const std::bad_alloc&) {
            return false;
        }
        Entry entry;
        // A torn entry: its change never began.
        if (m_File.ReadAt(SlotOffset(slot), m_Buffer.data(), length) == length &&
            Parse(m_Buffer.data(), length, &entry) && !recover(entry)) {
            return false;
        }
    }
    // Ended, so that readers need no lock for this slot's sake.
    return (word & 1) == 0 || WriteWord(slot, word + 1);
}

void CVarJournal::Unmap()
{
    if (m_pSlot) m_File.Unmap(m_pSlot - kPageSize, kPageSize + kSlotSize);
    if (m_pWords) m_File.Unmap(m_pWords, kPageSize);
    m_pSlot = nullptr;
    m_pWords = nullptr;
}

BOOL CVarJournal::Open(const CString& path, const Recover& recover, bool share)
{
    // A journal removed by its last user between this open and the claim
    // of a slot is left for the one in its place.
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool replaced = false;
        if (OpenOnce(path, recover, share, &replaced)) return TRUE;
        if (!replaced) return FALSE;
    }
    return FALSE;
}

bool CVarJournal::OpenOnce(const CString& path, const Recover& recover, bool share, bool* replaced)
{
    Close();
    const UINT mode = CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeCreate | CFile::modeNoTruncate |
                      CFile::modeNoInherit;
    if (!m_File.Open(path, mode)) return false;
    m_strPath = path;
    if (share) m_pWords = static_cast<ULONGLONG*>(m_File.MapShared(kPageSize));
    const UINT slots = SlotCount();
    bool claimed = false;
    for (UINT slot = 0; slot < kMaxSlots && (slot <= slots || !claimed); ++slot) {
        if (!m_File.LockRange(SlotOffset(slot), kSlotSize)) continue;  // a live process's
        const bool free = slot >= slots || SettleSlot(slot, recover);
        if (free && !claimed) {
            m_nSlot = slot;
            claimed = true;
            // Past the sequence number the slot's last entry carries.
            BYTE last[8] = {};
            m_nSequence = (m_File.ReadAt(SlotOffset(slot), last, 8) == 8 ? Le64(last) : 0) + 1;
            // The word as the end of that entry leaves it (a torn entry did
            // not), so that a start of the next one's word never reads as
            // another value.
            ULONGLONG word = 0;
            if (ReadWord(slot, &word) && word != 0 && word != 2 * m_nSequence) WriteWord(slot, 2 * m_nSequence);
        } else {
            m_File.UnlockRange(SlotOffset(slot), kSlotSize);
        }
    }
    if (claimed) {
        // Still the file at path: its last user may have removed it before
        // the slot's lock was taken.
        CFile now;
        ULONGLONG mine[2] = {0, 0}, there[2] = {0, 0};
        const bool same = now.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::modeNoInherit) &&
                          now.GetIdentity(there) && m_File.GetIdentity(mine) && mine[0] == there[0] &&
                          mine[1] == there[1];
        now.Close();
        if (!same) {
            *replaced = true;
            claimed = false;
        }
    }
    if (!claimed) {
        Unmap();
        m_File.Close();
        return false;
    }
    // The slot as a view too (with the page before it, where views may
    // start); without one its entries are written to the file.
    if (m_pWords) {
        static_assert((kSlotSize % fw::kMapAlignment) == 0 && kPageSize <= fw::kMapAlignment, "slot views");
        BYTE* view = static_cast<BYTE*>(m_File.MapShared(kPageSize + kSlotSize, SlotOffset(m_nSlot) - kPageSize));
        if (view) m_pSlot = view + kPageSize;
    }
    m_bPending = FALSE;
    return true;
}

void CVarJournal::RecoverAbandoned(const Recover& recover)
{
    if (!IsOpen()) return;
    const UINT slots = SlotCount();
    for (UINT slot = 0; slot < slots; ++slot) {
        if (slot == m_nSlot || !m_File.LockRange(SlotOffset(slot), kSlotSize)) continue;
        SettleSlot(slot, recover);
        m_File.UnlockRange(SlotOffset(slot), kSlotSize);
    }
}

BOOL CVarJournal::IsQuiet(ULONGLONG words[kMaxSlots]) const
{
    if (!m_pWords) return FALSE;
    for (UINT k = 0; k < kMaxSlots; ++k) {
        words[k] = __atomic_load_n(m_pWords + k, __ATOMIC_ACQUIRE);
        if (words[k] & 1) return FALSE;
    }
    return TRUE;
}

BOOL CVarJournal::IsUnchanged(const ULONGLONG words[kMaxSlots]) const
{
    if (!m_pWords) return FALSE;
    // The reads before this stay before it.
    __atomic_thread_fence(__ATOMIC_SEQ_CST);
    for (UINT k = 0; k < kMaxSlots; ++k) {
        if (__atomic_load_n(m_pWords + k, __ATOMIC_ACQUIRE) != words[k]) return FALSE;
    }
    return TRUE;
}

void CVarJournal::Close(bool remove)
{
    if (!m_File.IsOpen()) return;
    bool unused = false;
    if (remove && !m_bPending) {
        // Every slot's lock at once: refused while another process holds one.
        m_File.UnlockRange(SlotOffset(m_nSlot), kSlotSize);
        unused = m_File.LockRange(SlotOffset(0), SlotOffset(kMaxSlots) - SlotOffset(0)) != FALSE;
        for (UINT slot = 0, slots = SlotCount(); unused && slot < slots; ++slot) unused = !IsInChange(slot);
    }
    Unmap();
#ifdef _WIN32
    // Windows deletes no open file, nor one another process has open.
    m_File.Close();
    if (unused) CFile::Remove(m_strPath);
#else
    // Removed under the lock: no process can claim a slot in between.
    if (unused) CFile::Remove(m_strPath);
    m_File.Close();
#endif
    m_bPending = FALSE;
}

BOOL CVarJournal::Begin(const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions, UINT count)
{
    if (!IsOpen()) return FALSE;
    // A torn write leaves no whole entry, and a whole one counts only once
    // its word says it runs: until then nothing was changed. Through the
    // slot's view the entry is in the file once stored (the word, stored
    // after it, is what a reader and a recovery look at first).
    const size_t size = EncodedSize(regions, count);
    if (size > kSlotSize) return FALSE;
    BYTE* out = m_pSlot;
    if (!out) {
        try {
            m_Buffer.resize(size);
        } catch (const std::bad_alloc&) {
            return FALSE;
        }
        out = m_Buffer.data();
    }
    const ULONGLONG sequence = m_nSequence++;
    EncodeInto(out, size, sequence, identity, oldLength, regions, count);
    if (!m_pSlot && !m_File.WriteAt(SlotOffset(m_nSlot), out, static_cast<UINT>(size))) return FALSE;
    if (!WriteWord(m_nSlot, 2 * sequence + 1)) {
        WriteWord(m_nSlot, 2 * sequence + 2);  // a torn start of it may read as running
        return FALSE;
    }
    m_bPending = TRUE;
    return TRUE;
}

BOOL CVarJournal::End()
{
    if (!IsOpen()) return FALSE;
    // The word of the entry Begin wrote last; a torn write of it changes its
    // lowest byte first, which ends the entry as well.
    if (!WriteWord(m_nSlot, 2 * (m_nSequence - 1) + 2)) return FALSE;
    m_bPending = FALSE;
    return TRUE;
}
