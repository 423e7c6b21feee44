#pragma once
// CVarJournal: the undo journal beside the record file ("<file>.jnl"), which
// makes every change of the record file whole or absent after a killed
// process. Before a change the writer puts one entry into its slot: the
// regions it will overwrite with their old bytes (and, to be checked at
// recovery, their new bytes); after the change it clears the entry. An entry
// found valid in a slot that no live process holds belongs to a change that
// never ended: whoever opens the file next rolls it back.
//
// The file is a row of slots of kSlotSize bytes, slot k at k * kSlotSize.
// Each process whose store is open holds the lock of one slot's whole byte
// range through its journal handle and writes only there; the lock goes
// with the handle (or the process), which is how an abandoned slot is told
// from a live one. The journal is opened without inheritance, so a child
// program never keeps a slot alive.
//
// Entry (integers little-endian):
//   0    8   sequence number: one more than the slot's entry before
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
// Clearing an entry zeroes its magic. A torn or stale entry fails its
// magic, length or checksum and is ignored: a write of a new entry starts
// with its new sequence number, so a start of it never makes the cleared
// entry it lands on whole again.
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
        kSlotSize = 131072,
        kMaxSlots = 64,
        kHeaderSize = 48,
        kRegionHeaderSize = 16,
        kChecksumSize = 8,
    };
    enum Image : BYTE { imageZeros = 0, imageBytes = 1, imageNone = 2 };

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
    // not apply any more (it is then cleared), false to keep it for later.
    typedef std::function<bool(const Entry&)> Recover;

    CVarJournal() = default;
    CVarJournal(const CVarJournal&) = delete;
    CVarJournal& operator=(const CVarJournal&) = delete;

    // Opens or creates the journal at path, settles what abandoned slots
    // hold and claims a free slot. FALSE (journal closed) when the file
    // cannot be opened or no slot is free.
    BOOL Open(const CString& path, const Recover& recover);
    // Releases the slot (an entry in it stays for the next open). With
    // remove set the file goes too when no process holds a slot and no slot
    // holds an entry.
    void Close(bool remove = false);
    BOOL IsOpen() const { return m_File.IsOpen(); }
    // Settles abandoned slots again, without claiming one.
    void RecoverAbandoned(const Recover& recover);

    // Writes the entry of a change into this process's slot, in one write.
    BOOL Begin(const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions, UINT count);
    // Clears the entry: the change is done (or undone).
    BOOL End();
    // Whether this process's slot holds an entry that End did not clear.
    BOOL IsPending() const { return m_bPending; }

    DWORD GetLastOsError() const { return m_File.GetLastOsError(); }
    CString GetPath() const { return m_strPath; }

    // The bytes of an entry (E); FALSE when it would not fit into a slot.
    static BOOL Encode(ULONGLONG sequence, const ULONGLONG identity[2], ULONGLONG oldLength, const Region* regions,
                       UINT count, std::vector<BYTE>& out);
    // Reads an entry from the start of data; FALSE when data holds none whole.
    static BOOL Parse(const BYTE* data, UINT size, Entry* entry);
    static ULONGLONG Checksum(const BYTE* data, size_t size);

private:
    // Reads slot's entry into m_Buffer and settles it; false when a valid
    // entry stays.
    bool SettleSlot(UINT slot, const Recover& recover);
    UINT SlotCount() const;

    CFile m_File;
    CString m_strPath;
    UINT m_nSlot = 0;
    ULONGLONG m_nSequence = 0;  // of the next entry
    BOOL m_bPending = FALSE;
    std::vector<BYTE> m_Buffer;
};
