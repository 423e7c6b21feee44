#pragma once
// CVarJournal: the undo journal beside the record file ("<file>.jnl"), which
// makes every change of the record file whole or absent after a killed
// process. Before a change the writer puts one entry into its slot: the
// regions it will overwrite with their old bytes (and, to be checked at
// recovery, their new bytes); after the change it marks the entry ended. An
// entry found valid and not ended in a slot that no live process holds
// belongs to a change that never ended: whoever opens the file next rolls it
// back.
//
// The file starts with a page of slot words, one 8-byte word per slot
// (word k at 8 k), then the row of slots of kSlotSize bytes, slot k at
// kPageSize + k * kSlotSize. Each process whose store is open holds the lock
// of one slot's whole byte range through its journal handle and writes only
// there and to its word; the lock goes with the handle (or the process),
// which is how an abandoned slot is told from a live one. The journal is
// opened without inheritance, so a child program never keeps a slot alive.
//
// A slot's word says where its writer is: 2 q + 1 while the change of its
// entry q runs (set after the entry is written, before the change's first
// write), anything else once it ended (2 q + 2, set after the change's last
// write). So an entry counts only while the word holds 2 q + 1: one that
// ended stays in its slot until the next one overwrites it. On a local disk
// the page is a view shared by the processes (CFile::MapShared): a word is
// set by a store into memory, which the system keeps like a written byte
// when the process is killed; so is the entry, through a view of the
// writer's own slot (one system call less per change). Elsewhere, and
// through a test's OS layer, both are written to the file.
//
// The words also let a reader do without range locks: a read that finds no
// word odd before it and every word unchanged after it overlapped no change
// of a store with this journal (IsQuiet, IsUnchanged).
//
// Entry (integers little-endian):
//   0    8   sequence number q: one more than the slot's entry before
//   8    4   magic "TJN1"
//   12   4   E, the entry's length, checksum included
//   16   16  identity of the record file (CFile::GetIdentity)
//   32   8   the record file's length before the change
//   40   4   region count
//   44   4   0
//   48   the regions, each: 8 offset, 4 length, 1 old image, 1 new image,
//        2 zero, then the old bytes (image bytes), then the new bytes
//        (image bytes)
//   E-8  8   checksum of bytes 0 .. E-9
// Images: zeros; bytes (they follow); none (old: the region lies past the
// file's old end; new: not kept, the region is checked by its length only).
// A torn entry fails its magic, length or checksum and is ignored: a write
// of a new entry starts with its new sequence number, so a start of it
// never makes the entry it lands on whole again, and the word still names
// the entry before.
//
// The file is removed when the last store using it closes with nothing to
// roll back, so no journal stays beside a file that is not in use.
//
// No fsync: the journal guards against a killed process, whose writes the
// system keeps, not against a power loss.

#include <functional>
#include <vector>

#include "fw/cstring.h"
#include "fw/file.h"
#include "fw/platform.h"

class CVarJournal {
public:
    enum : UINT {
        kPageSize = 4096,
        kSlotSize = 131072,
        kMaxSlots = 64,
        kHeaderSize = 48,
        kRegionHeaderSize = 16,
        kChecksumSize = 8,
    };
    enum Image : BYTE {
        imageZeros = 0,
        imageBytes = 1,
        imageNone = 2
    };

    struct Region {
        ULONGLONG offset = 0;
        UINT length = 0;
        BYTE oldImage = imageZeros;
        BYTE newImage = imageZeros;
        const BYTE* oldBytes = nullptr;  // length bytes when oldImage is imageBytes
        const BYTE* newBytes = nullptr;  // length bytes when newImage is imageBytes
    };
    struct Entry {
        ULONGLONG identity[2] = {0, 0};
        ULONGLONG oldLength = 0;
        std::vector<Region> regions;  // bytes point into the buffer parsed
    };
    // Settles an entry found abandoned: true when it was rolled back or does
    // not apply any more (it is then ended), false to keep it for later.
    typedef std::function<bool(const Entry&)> Recover;

    CVarJournal() = default;
    CVarJournal(const CVarJournal&) = delete;
    CVarJournal& operator=(const CVarJournal&) = delete;

    // Opens or creates the journal at path, settles what abandoned slots
    // hold and claims a free slot. FALSE (journal closed) when the file
    // cannot be opened or no slot is free.
    // share: the page of words may be a shared view (the real OS layer).
    BOOL Open(const CString& path, const Recover& recover, bool share = true);
    // Releases the slot (an entry in it stays for the next open). With
    // remove set the file goes too when no process holds a slot and no slot
    // holds a running entry.
    void Close(bool remove = false);
    BOOL IsOpen() const { return m_File.IsOpen(); }
    // Settles abandoned slots again, without claiming one.
    void RecoverAbandoned(const Recover& recover);

    // Writes the entry of a change into this process's slot, in one write,
    // and marks it running.
    BOOL Begin(const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions, UINT count);
    // Ends the entry: the change is done (or undone).
    BOOL End();
    // Whether this process's slot holds an entry that End did not end.
    BOOL IsPending() const { return m_bPending; }

    // Whether every word is even (no change runs), with the words into
    // words; FALSE too without a shared view of the words.
    BOOL IsQuiet(ULONGLONG words[kMaxSlots]) const;
    // Whether every word still holds what IsQuiet gave.
    BOOL IsUnchanged(const ULONGLONG words[kMaxSlots]) const;
    BOOL IsShared() const { return m_pWords != nullptr; }

    static ULONGLONG SlotOffset(UINT slot) { return kPageSize + static_cast<ULONGLONG>(slot) * kSlotSize; }

    DWORD GetLastOsError() const { return m_File.GetLastOsError(); }
    CString GetPath() const { return m_strPath; }

    // The bytes of an entry (E); FALSE when it would not fit into a slot.
    static BOOL Encode(ULONGLONG sequence, const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions,
                       UINT count, std::vector<BYTE>& out);
    // E of an entry of these regions.
    static size_t EncodedSize(const Region* regions, UINT count);
    // Reads an entry from the start of data; FALSE when data holds none whole.
    static BOOL Parse(const BYTE* data, UINT size, Entry* entry);
    static ULONGLONG Checksum(const BYTE* data, size_t size);

private:
    // Reads slot's entry into m_Buffer and settles it; false when a valid
    // entry stays.
    bool SettleSlot(UINT slot, const Recover& recover);
    UINT SlotCount() const;
    // Whether slot holds an entry whose change has not ended.
    bool IsInChange(UINT slot);
    bool ReadWord(UINT slot, ULONGLONG* word);
    bool WriteWord(UINT slot, ULONGLONG word);
    bool OpenOnce(const CString& path, const Recover& recover, bool share, bool* replaced);
    void Unmap();

    // Writes the entry of size bytes (EncodedSize) into out.
    static void EncodeInto(BYTE* out, size_t size, ULONGLONG sequence, const ULONGLONG identity[2],
                           ULONGLONG oldLength, const Region* regions, UINT count);

    CFile m_File;
    CString m_strPath;
    UINT m_nSlot = 0;
    ULONGLONG m_nSequence = 0;  // of the next entry
    BOOL m_bPending = FALSE;
    std::vector<BYTE> m_Buffer;
    // The shared views of the words and of this process's slot, or nullptr.
    ULONGLONG* m_pWords = nullptr;
    BYTE* m_pSlot = nullptr;
};
