#pragma once
// CVarBase: the one block file that holds every local record ("kontakte3.vdt"
// in the data folder), and CVarData: the local half of a record object.
//
// File layout (integers little-endian; the file is a row of 256-byte blocks,
// the block count is the length / 256 rounded up):
//
//   block   offset  size  meaning
//   0       0       4     1
//   0       4       4     next record id (1 in a new file)
//   0       8       248   0
//   b >= 1  0       1     used flag: 1 = part of a live record, 0 = free
//   b       1       1     k, index of this block in its record, 0 .. n - 1
//   b       2       1     n, blocks of the record, 1 .. 242
//   b       3       1     record type, low byte
//   b       4       4     record id
//   b       8       248   payload part k (store/varbuffer.h)
//
// A record is n consecutive blocks; a free block is 256 zero bytes. Record
// ids come from the header and are shared by all record types; the id lives
// only in the block headers.
//
// Locks (byte ranges of the file, between processes): the header lock is
// bytes 0-255; a block access locks exactly the blocks' bytes. A refused lock
// is retried every 500 ms and given up after 5000 ms without a message.
// While this process holds the header lock, unforced range locks are
// skipped. Adding a record holds the header lock from taking the id through
// the search for free blocks until they are written, so two processes never
// pick the same blocks or the same id; the new blocks' forced lock ends with
// the header's (one system call natively, CFile::UnlockRanges).
//
// Reads: a block read takes no lock while the journal's words (a view shared
// by the processes, store/varjournal.h) show no change running before the
// read and none begun or ended by its end; otherwise, and without a shared
// view (no journal, a network drive, a test's OS layer), it locks its range
// as above. Every write of a store with a journal goes through it, so such a
// read overlaps no write of one. A program that writes the file without the
// journal (an older version, or a store whose journal cannot be opened) is
// seen by the readers' locks only.
//
// States of CVarBase:
//   closed        open count 0, no file handle; the index may be kept
//                 (internal calls) or was dropped (an outside Close)
//   idle          open count 0, the handle kept from the last operation,
//                 holding no lock; the next Open takes it up again
//   open          open count > 0, m_File open; operations nest
//   header held   header lock count > 0, m_Header is block 0 as read or
//                 written under the lock
//
// Handle: opening and closing the file costs more than a record operation,
// so the handle stays open between operations (idle) until Close,
// CloseIdleFile, SetPath or RemoveFile. It holds no lock while idle: every
// block access still locks its range, and a handle that kept a lock or saw a
// failure is closed at the end of its operation. On Windows the open handle
// keeps other programs from deleting or replacing the file (it shares reading
// and writing only); code of this program that copies, replaces or deletes
// the file calls Close first, and the program's idle time calls
// CloseIdleFile, so the handle lives only through a burst of record
// operations. Through another OS layer than the real one
// (tests' fault injection) the handle is closed after every operation.
//
// Journal: every change of a record (insert, rewrite, growth, delete,
// batched append) is whole or absent after a killed process. Before the
// change the old bytes of what it overwrites, with the new bytes to check
// them against, go into this process's slot of the undo journal beside the
// file (store/varjournal.h), in one write; the entry is marked ended after the
// change. A change that fails on the way is undone at once from the same
// images. An entry left by a process that died is rolled back by the next
// real open of any process (and before an index rebuild), under the header
// lock and a forced lock of the regions, and only while the regions still
// hold its old or new bytes, the file is the one it names and nobody has
// appended past it: otherwise the file has moved on and the entry is
// dropped. Programs that know no journal read the file consistent once it
// has been recovered. Without a journal (it cannot be opened) the store
// writes as before, undoing a failed change in process only.
//
// Building the index resolves two whole copies of one id and type to one
// (left by a grown record whose old blocks a writer without journal could
// not free): the larger copy stays, between equals the later in the file;
// the other's blocks are freed. The first read-through of a process builds
// it too.
//
// The index (id and type per block) is this process's view only: a free run
// is read again before use and a record read by id is checked block by block
// (id, type, index, count); a mismatch rebuilds the index once.
//
// Everything read from the file is untrusted: a record is taken only when
// its first block has index 0, a count of 1 to 242, and each of its blocks
// is used and carries the same id, type and count and its own index.

#include <unordered_map>
#include <vector>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/file.h"
#include "fw/platform.h"
#include "store/varjournal.h"

namespace fw {
class OsFileSystem;
}

class CVarBuffer;
class CVarData;
class CVarAppendBatch;

class CVarBase {
public:
    enum : UINT {
        kBlockSize = 256,
        kWindowBlocks = 1024,
        kMaxRecordBlocks = 242,
        kLockRetryMs = 500,
        kLockTimeoutMs = 4999,  // attempts stop once more than this has passed
    };

    explicit CVarBase(const char* path = "daten.vdt");
    virtual ~CVarBase();
    CVarBase(const CVarBase&) = delete;
    CVarBase& operator=(const CVarBase&) = delete;

    virtual BOOL Open();
    virtual BOOL IsOpen() const;
    // Takes one from the open count; at 0 (or with nothing open) the file is
    // closed, the kept handle too, and the index and the header copy are
    // dropped, so a file replaced meanwhile is read afresh. Whoever copies,
    // replaces or deletes the file by other means calls it first.
    virtual BOOL Close();
    virtual CString GetPath() const;
    // TRUE when the file is empty, or missing from a folder that exists: a
    // new store, which a read need not open (nor create). A missing folder
    // gives FALSE, so that the open reports it.
    BOOL HoldsNoRecordYet() const;
    // (length + 255) / 256 of the open file or the file on disk; 0 when it
    // does not exist.
    virtual UINT GetBlockCount();

    // Closes completely first when a file is open.
    void SetPath(const char* path);
    // Closes the handle kept between operations (see "Handle" above) and
    // keeps the index; for the program's idle time. Nothing while an
    // operation or an iteration runs.
    void CloseIdleFile();

    UINT GetNextId();
    BOOL SetNextId(UINT id);
    // A record whose payload does not fit whole (CVarBuffer::IsCut) is
    // refused by every write: FALSE, nothing written, no message.
    BOOL WriteNewRecord(CVarData& record, BOOL assignId);
    // Stores every record of the batch as a new record with a new id, at the
    // end of the file: one header lock and one write for all of them. All or
    // nothing: on failure the file keeps its length and the batch its
    // records (the ids taken stay unused). On success the batch holds the
    // ids given, in order, and no records.
    BOOL AppendBatch(CVarAppendBatch& batch);
    // Rewrites a record this object read or stored (in place, or anew with
    // the same id when it grew) or, with its used flag 0, frees its blocks.
    // An object that never read or stored its record holds no blocks: the
    // write fails and writes nothing. One that freed its record already
    // succeeds at once.
    BOOL WriteRecord(CVarData& record);
    BOOL ReadRecordById(CVarData& record, UINT id);
    BOOL ReadRecordAt(CVarData& record, UINT block);
    BOOL RemoveFile();

    // Raw block access under range locks; buffer/data hold count blocks.
    BOOL ReadBlocks(UINT first, UINT count, BYTE* buffer);
    BOOL WriteBlocks(UINT first, UINT count, const BYTE* data, UINT ownerId);

    BOOL LockHeader(BYTE header[256]);
    BOOL UnlockHeader(BYTE header[256], BOOL write);
    // UnlockRange (forced) of length bytes at offset and UnlockHeader
    // without a write, in one call where the header's lock ends.
    BOOL UnlockRangeAndHeader(ULONGLONG offset, ULONGLONG length, BYTE header[256]);

    BOOL LockRange(ULONGLONG offset, ULONGLONG length, BOOL force);
    BOOL UnlockRange(ULONGLONG offset, ULONGLONG length, BOOL force);

    BOOL BuildIndex();
    // First block of a free run of count blocks, the block count to append,
    // 0 on failure.
    UINT FindFreeBlocks(UINT count);
    BOOL IsIndexValid() const { return m_bIndexValid; }
    void InvalidateIndex();

private:
    friend class CVarData;

    enum ReadResult {
        readOk,
        readMismatch,
        readFailed
    };

    // One record start checked in memory: first block at blocks, avail
    // blocks there. n when the record is whole, else 0.
    static UINT CheckRecord(const BYTE* blocks, UINT avail, int type, UINT id, bool anyId);
    // Closes one count without dropping the index (operations nest); at 0
    // the handle is kept unless it holds a lock or saw a failure.
    void Release();
    // Closes the handle, kept or not, and forgets its locks.
    void CloseFile();
    void DropState();
    // expect: the blocks to read at once (what the index holds there).
    ReadResult ReadRecordChecked(CVarData& record, UINT block, UINT id, bool anyId, UINT expect);
    // FindFreeBlocks in a file of blockCount blocks (taken by the caller).
    UINT FindFreeBlocksIn(UINT count, UINT blockCount);
    // Blocks from block on that the index gives the same id and type.
    UINT IndexedRunLength(UINT block) const;
    // count blocks from first into buffer (zero-filled); *got = whole
    // blocks read.
    BOOL ReadBlocksEx(UINT first, UINT count, BYTE* buffer, UINT* got);
    // As ReadBlocksEx for blocks the index knows, without asking the file's
    // length first: the range is locked as asked and the read ends at the end
    // of the file (*got 0 beyond it, which is no failure).
    BOOL ReadBlocksUpTo(UINT first, UINT count, BYTE* buffer, UINT* got);
    BOOL WriteBlocksEx(UINT first, UINT count, const BYTE* data, UINT ownerId, int ownerType, BOOL forceLock);
    BOOL ReadAt(ULONGLONG offset, BYTE* buffer, UINT bytes, UINT* got);
    // ReadAt of a range under its lock, or without one where the journal's
    // words show that no change overlapped the read (see "Reads" above).
    BOOL ReadRange(ULONGLONG offset, BYTE* buffer, UINT bytes, UINT* got, BOOL force);
    BOOL WriteAt(ULONGLONG offset, const BYTE* data, UINT bytes);
    BOOL WriteZeros(ULONGLONG offset, ULONGLONG bytes);
    // Reads count blocks at first (the caller holds their lock) into
    // buffer, zeros past the end; FALSE (no message for a refusal) when the
    // read fails or a block belongs to a record other than (ownerId,
    // ownerType). ownerId 0: any owner.
    BOOL ReadOwned(UINT first, UINT count, BYTE* buffer, DWORD ownerId, int ownerType);
    // Rewrites count blocks at first in place as one change (the blocks of
    // data, or zeros), after the owner check.
    BOOL RewriteInPlace(UINT first, UINT count, const BYTE* data, DWORD id, int type, BOOL forceLock = FALSE);
    // Stores n blocks (ids set here) as a record in free blocks or at the
    // end under the header lock, as one change that also takes the next id
    // (assignId) and clears the record's old copy (oldCount blocks at
    // oldFirst, owned by the record).
    BOOL StoreBlocks(CVarData& record, BYTE* blocks, UINT n, BOOL assignId, UINT oldFirst, UINT oldCount);
    // The regions as one change (see "Journal" above): entry, regions in
    // order, entry ended; undone at once when a write fails. oldLength:
    // the file's length before (regions past it are appended).
    BOOL WriteChange(const CVarJournal::Region* regions, UINT count, ULONGLONG oldLength);
    // Puts the old images back and cuts what was appended; no message.
    BOOL UndoChange(const CVarJournal::Region* regions, UINT count, ULONGLONG oldLength);
    // Settles an entry another process (or a failed undo) left.
    bool RecoverEntry(const CVarJournal::Entry& entry);
    void OpenJournal();
    void RecoverAbandoned();
    void ReportJournalError();
    void ReportFileError();
    void SetIndexEntries(UINT first, UINT count, DWORD id, UINT type);
    void ClearIndexEntries(UINT first, UINT count);
    static ULONGLONG Key(DWORD id, UINT type) { return static_cast<ULONGLONG>(type & 0xFF) << 32 | id; }

    CDWordArray m_IdIndex;
    CUIntArray m_TypeIndex;
    BOOL m_bIndexValid = FALSE;
    BOOL m_bStaleType = FALSE;
    CString m_strPath;
    int m_nOpenCount = 0;
    CFile m_File;
    BYTE m_Header[256];
    int m_nHeaderLockCount = 0;
    // Beside the members above: the OS layer m_File was opened with, the
    // range locks it holds, and whether a file call failed since it opened.
    fw::OsFileSystem* m_pFileSystem = nullptr;
    int m_nRangeLocks = 0;
    BOOL m_bFileFailed = FALSE;

    // Beside the index: the lowest block seen for each (type, id) and the
    // lowest block that may be free; both hints, checked against the index.
    std::unordered_map<ULONGLONG, UINT> m_FirstBlockHint;
    UINT m_nFreeHint = 1;
    DWORD m_dwMaxId = 0;
    // The undo journal, open with the file, and the file's identity.
    CVarJournal m_Journal;
    ULONGLONG m_Identity[2] = {0, 0};
    // Scratch of the old images read before a change.
    std::vector<BYTE> m_OldImage;

    // The first id from from on (never 0) that no block of the index holds.
    DWORD FindUnusedId(DWORD from) const;
    // Two whole copies of one record (a grown record whose old blocks were
    // not freed): the larger one stays, the other's blocks are freed. key
    // as Key(); other: the second start.
    void ResolveCopies(ULONGLONG key, UINT other);
};

// The one store of the program.
CVarBase& GetVarBase();

// New records collected for CVarBase::AppendBatch: each is turned into its
// blocks when added, so one record object can be filled and added again.
class CVarAppendBatch {
public:
    CVarAppendBatch() = default;
    CVarAppendBatch(const CVarAppendBatch&) = delete;
    CVarAppendBatch& operator=(const CVarAppendBatch&) = delete;

    // FALSE when the record does not fit whole into a payload or memory
    // runs out (nothing added).
    BOOL Add(CVarData& record);
    UINT GetCount() const { return static_cast<UINT>(m_Counts.size()); }
    UINT GetBlockCount() const { return static_cast<UINT>(m_Blocks.size() / 256); }
    // Drops the records, not the ids.
    void Clear();
    // Ids given by the last successful AppendBatch, in the order added.
    const std::vector<DWORD>& GetIds() const { return m_Ids; }

private:
    friend class CVarBase;
    std::vector<BYTE> m_Blocks;
    std::vector<UINT> m_Counts;  // blocks per record
    std::vector<int> m_Types;
    std::vector<DWORD> m_Ids;
};

// Storage state of a record and of its read-through iteration.
// Iteration states: idle (m_nIterBlocks 0, no window, no open count held);
// running (window allocated, one open count of the store held). Ending,
// resetting or destroying the object in a running iteration releases both.
class CVarData {
public:
    explicit CVarData(int type = 0);
    virtual ~CVarData();
    CVarData(const CVarData&) = delete;
    CVarData& operator=(const CVarData&) = delete;

    // Clears the storage state (not the type) and ends a running iteration.
    virtual void Reset();
    // Writes or reads the payload; the base moves nothing.
    virtual void Serialize(CVarBuffer& buffer);
    virtual CVarBase& GetStore();

    // The next record of this type in block order; FALSE at the end, after
    // which the next call starts again.
    BOOL ReadNextLocal();
    // Makes the next ReadNextLocal end the iteration.
    void StopLocalIteration();
    BOOL IsIterating() const { return m_nIterBlocks != 0; }

    BYTE* m_pWindow = nullptr;
    UINT m_nIterBlocks = 0;
    UINT m_nWindowStart = 0;
    UINT m_nWindowLength = 0;
    UINT m_nCursor = 0;
    int m_nType = 0;
    UINT m_nFirstBlock = 0;
    UINT m_nBlockCount = 0;
    BOOL m_bUsed = FALSE;
    DWORD m_dwId = 0;

private:
    // The store whose open count a running iteration holds.
    CVarBase* m_pIterStore = nullptr;

    void EndIteration();
    BOOL LoadWindow(UINT from);
    void ClearStorageState();
};
