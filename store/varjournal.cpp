#include "store/varjournal.h"

#include <cstring>
#include <new>

namespace {

const DWORD kMagic = 0x314E4A54;  // "TJN1"

DWORD Le32(const BYTE* p) {
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

ULONGLONG Le64(const BYTE* p) { return static_cast<ULONGLONG>(Le32(p)) | static_cast<ULONGLONG>(Le32(p + 4)) << 32; }

void PutLe32(BYTE* p, DWORD v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

void PutLe64(BYTE* p, ULONGLONG v) {
    PutLe32(p, static_cast<DWORD>(v));
    PutLe32(p + 4, static_cast<DWORD>(v >> 32));
}

ULONGLONG SlotOffset(UINT slot) { return static_cast<ULONGLONG>(slot) * CVarJournal::kSlotSize; }

size_t RegionSize(const CVarJournal::Region& r) {
    return CVarJournal::kRegionHeaderSize + (r.oldImage == CVarJournal::imageBytes ? r.length : 0) +
           (r.newImage == CVarJournal::imageBytes ? r.length : 0);
}

}  // namespace

ULONGLONG CVarJournal::Checksum(const BYTE* data, size_t size) {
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

BOOL CVarJournal::Encode(ULONGLONG sequence, const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions,
                         UINT count, std::vector<BYTE>& out) {
    size_t size = kHeaderSize + kChecksumSize;
    for (UINT i = 0; i < count; ++i) size += RegionSize(regions[i]);
    if (size > kSlotSize) return FALSE;
    out.resize(size);
    BYTE* p = out.data();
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
    PutLe64(p, Checksum(out.data(), size - kChecksumSize));
    return TRUE;
}

BOOL CVarJournal::Parse(const BYTE* data, UINT size, Entry* entry) {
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

UINT CVarJournal::SlotCount() const {
    const ULONGLONG slots = (m_File.GetLength() + kSlotSize - 1) / kSlotSize;
    return slots > kMaxSlots ? static_cast<UINT>(kMaxSlots) : static_cast<UINT>(slots);
}

bool CVarJournal::SettleSlot(UINT slot, const Recover& recover) {
    BYTE head[kHeaderSize];
    if (m_File.ReadAt(SlotOffset(slot), head, kHeaderSize) != kHeaderSize || Le32(head + 8) != kMagic) return true;
    const UINT length = Le32(head + 12);
    if (length < kHeaderSize + kChecksumSize || length > kSlotSize) return true;
    try {
        m_Buffer.resize(length);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Entry entry;
    if (m_File.ReadAt(SlotOffset(slot), m_Buffer.data(), length) != length ||
        !Parse(m_Buffer.data(), length, &entry)) {
        return true;  // torn or stale: no change was under way
    }
    if (!recover(entry)) return false;
    static const BYTE kCleared[4] = {};
    return m_File.WriteAt(SlotOffset(slot) + 8, kCleared, sizeof kCleared) != FALSE;
}

BOOL CVarJournal::Open(const CString& path, const Recover& recover) {
    Close();
    const UINT mode = CFile::modeReadWrite | CFile::shareDenyNone | CFile::modeCreate | CFile::modeNoTruncate |
                      CFile::modeNoInherit;
    if (!m_File.Open(path, mode)) return FALSE;
    m_strPath = path;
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
        } else {
            m_File.UnlockRange(SlotOffset(slot), kSlotSize);
        }
    }
    if (!claimed) {
        m_File.Close();
        return FALSE;
    }
    m_bPending = FALSE;
    return TRUE;
}

void CVarJournal::RecoverAbandoned(const Recover& recover) {
    if (!IsOpen()) return;
    const UINT slots = SlotCount();
    for (UINT slot = 0; slot < slots; ++slot) {
        if (slot == m_nSlot || !m_File.LockRange(SlotOffset(slot), kSlotSize)) continue;
        SettleSlot(slot, recover);
        m_File.UnlockRange(SlotOffset(slot), kSlotSize);
    }
}

void CVarJournal::Close(bool remove) {
    if (!m_File.IsOpen()) return;
    bool unused = false;
    if (remove && !m_bPending) {
        // Every slot's lock at once: refused while another process holds one.
        m_File.UnlockRange(SlotOffset(m_nSlot), kSlotSize);
        unused = m_File.LockRange(0, SlotOffset(kMaxSlots)) != FALSE;
        for (UINT slot = 0, slots = SlotCount(); unused && slot < slots; ++slot) {
            BYTE head[12] = {};
            unused = m_File.ReadAt(SlotOffset(slot), head, sizeof head) < sizeof head || Le32(head + 8) != kMagic;
        }
    }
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

BOOL CVarJournal::Begin(const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions, UINT count) {
    if (!IsOpen()) return FALSE;
    try {
        if (!Encode(m_nSequence, identity, oldLength, regions, count, m_Buffer)) return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    // A torn write leaves no whole entry: nothing was changed.
    ++m_nSequence;
    if (!m_File.WriteAt(SlotOffset(m_nSlot), m_Buffer.data(), static_cast<UINT>(m_Buffer.size()))) return FALSE;
    m_bPending = TRUE;
    return TRUE;
}

BOOL CVarJournal::End() {
    if (!IsOpen()) return FALSE;
    static const BYTE kCleared[4] = {};
    if (!m_File.WriteAt(SlotOffset(m_nSlot) + 8, kCleared, sizeof kCleared)) return FALSE;
    m_bPending = FALSE;
    return TRUE;
}
