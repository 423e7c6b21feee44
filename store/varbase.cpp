/*
 * Stores typed records in a file of fixed-size blocks that several processes share through
 * byte-range locks. Block 0 holds the header with the id counter; each block of a record repeats
 * its id, type, position and block count, which record reads verify. Record changes run through
 * WriteChange, which journals them, writes them and undoes them on failure. The index in memory
 * only says where records and free runs should lie, and is rebuilt when the file disagrees.
 * CVarData objects serialize themselves into blocks and walk the file window by window.
 */
#include "store/varbase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <numeric>
#include <unordered_set>

#include "base/fileerror.h"
#include "base/folders.h"
#include "fw/osenv.h"
#include "fw/osfile.h"
#include "store/storeos.h"
#include "store/varbuffer.h"

namespace {

const UINT kBlock = CVarBase::kBlockSize;

// Built byte by byte, so the stored order is little-endian on every CPU and p needs no alignment:
// 01 02 00 00 reads as 513.
DWORD Le32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

void PutLe32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

// Widened before the multiplication, since the byte offset of a high block number does not fit in
// 32 bits.
ULONGLONG Offset(UINT block) { return static_cast<ULONGLONG>(block) * kBlock; }

// Returns null instead of throwing when memory runs out, so callers must test it. The blocks start
// as zeros, which is also how a free block looks.
std::unique_ptr<BYTE[]> NewBlocks(UINT count)
{
    std::unique_ptr<BYTE[]> p(new (std::nothrow) BYTE[static_cast<size_t>(count) * kBlock]);
    if (p) std::memset(p.get(), 0, static_cast<size_t>(count) * kBlock);
    return p;
}

// The record's payload cut into blocks with the block file's header bytes;
// at least one block.
std::unique_ptr<BYTE[]> MakeRecordBlocks(const CVarBuffer& buffer, int type, DWORD id, UINT* count)
{
    const UINT n = static_cast<UINT>(std::max(1, buffer.GetBlockCount()));
    std::unique_ptr<BYTE[]> blocks = NewBlocks(n);
    if (!blocks) return blocks;
    // The payload goes in first and the header bytes are stamped over it, so whatever ToBlocks
    // leaves in them does not matter.
    buffer.ToBlocks(blocks.get());
    for (UINT k = 0; k < n; ++k) {
        BYTE* b = blocks.get() + static_cast<size_t>(k) * kBlock;
        // Byte 0 marks the block used, then come position, block count, the type's low byte and
        // the id. A two-block record of type 3 with id 9 gets 1,0,2,3,9,0,0,0 and 1,1,2,3,9,0,0,0.
        // Position and count have one byte each, which limits the length of a record.
        b[0] = 1;
        b[1] = static_cast<BYTE>(k);
        b[2] = static_cast<BYTE>(n);
        b[3] = static_cast<BYTE>(type & 0xFF);
        PutLe32(b + 4, id);
    }
    *count = n;
    return blocks;
}

}  // namespace

CVarBase& GetVarBase()
{
    static CVarBase store;
    return store;
}

CVarBase::CVarBase(const char* path) : m_strPath(path)
{
    std::memset(m_Header, 0, sizeof m_Header);
    // Made before this store is complete, so the real OS layer is destroyed
    // after it: a store still open at program exit closes its file first.
    fw::RealOsFileSystem();
}

CVarBase::~CVarBase() { CloseFile(); }

// The index and the cached header describe the old file, so they must go together with the handle
// before the path changes. Open counts still held are discarded.
void CVarBase::SetPath(const char* path)
{
    CloseFile();
    DropState();
    m_strPath = path;
}

// Calls nest: each successful Open needs one Release, and only the outermost call touches the
// file.
BOOL CVarBase::Open()
{
    if (m_nOpenCount > 0) {
        ++m_nOpenCount;
        return TRUE;
    }
    // A kept handle serves while the OS layer is the one it was opened with.
    if (m_File.IsOpen() && m_pFileSystem == &fw::CurrentOsFileSystem()) {
        m_nOpenCount = 1;
        return TRUE;
    }
    CloseFile();
    // modeCreate with modeNoTruncate creates a missing file but keeps the contents of an existing
    // one; shareDenyNone lets other processes open it alongside.
    const UINT mode = CFile::modeReadWrite | CFile::shareDenyNone | CFile::typeBinary | CFile::modeCreate |
                      CFile::modeNoTruncate;
    if (!m_File.Open(m_strPath, mode)) {
        ReportFileError();
        return FALSE;
    }
    m_pFileSystem = &fw::CurrentOsFileSystem();
    // Set before the journal is opened: recovery calls RecoverEntry, whose LockHeader calls Open
    // again. With the count at 1 that call nests instead of opening the file a second time.
    m_nOpenCount = 1;
    OpenJournal();
    return TRUE;
}

// When the journal stays closed, changes are still written, but WriteChange can then undo them
// only from the images in memory, not after a crash.
void CVarBase::OpenJournal()
{
    // Without the file's identity no entry could be told to belong to it.
    if (!m_File.GetIdentity(m_Identity)) return;
    // A test's OS layer sees every journal write: no shared view there.
    const bool share = m_pFileSystem == &fw::RealOsFileSystem();
    m_Journal.Open(
        m_strPath + ".jnl", [this](const CVarJournal::Entry& entry) { return RecoverEntry(entry); }, share);
}

// The header lock counts as a held range too, because LockHeader takes it through LockRange. An
// index build under the header lock therefore skips this recovery.
void CVarBase::RecoverAbandoned()
{
    // Only with no range held: the recovery locks the regions it checks.
    if (!m_Journal.IsOpen() || m_nRangeLocks != 0) return;
    m_Journal.RecoverAbandoned([this](const CVarJournal::Entry& entry) { return RecoverEntry(entry); });
}

BOOL CVarBase::IsOpen() const { return m_nOpenCount > 0; }

void CVarBase::Release()
{
    // A Release without a matching Open has no effect, so the count cannot fall below zero.
    if (m_nOpenCount <= 0) return;
    if (--m_nOpenCount > 0) return;
    // The handle is kept only when it holds no lock and saw no failure, so
    // an idle store never blocks another process's range; and only on the
    // real OS layer, since a test's layer may be gone by the next call.
    if (m_nHeaderLockCount > 0 || m_nRangeLocks != 0 || m_bFileFailed ||
        m_pFileSystem != &fw::RealOsFileSystem()) {
        CloseFile();
    }
    m_nHeaderLockCount = 0;
}

// Drops the handle, the journal and all lock counts whatever the open count is. The index and the
// cached header survive, so a reopened store need not scan the file again; DropState discards
// those.
void CVarBase::CloseFile()
{
    m_nOpenCount = 0;
    m_nHeaderLockCount = 0;
    m_nRangeLocks = 0;
    m_bFileFailed = FALSE;
    m_pFileSystem = nullptr;
    m_Journal.Close(true);                // releases the journal slot
    if (m_File.IsOpen()) m_File.Close();  // releases every lock of the handle
}

// A nested Close gives back just one open. The outermost one also drops the index, unlike Release,
// which keeps it for the next use.
BOOL CVarBase::Close()
{
    if (m_nOpenCount > 1) {
        Release();
        return TRUE;
    }
    CloseFile();
    DropState();
    return TRUE;
}

void CVarBase::CloseIdleFile()
{
    // A store in use is left alone: closing it would take the handle and its locks away from the
    // running operation.
    if (m_nOpenCount == 0) CloseFile();
}

void CVarBase::DropState()
{
    m_IdIndex.RemoveAll();
    m_TypeIndex.RemoveAll();
    m_FirstBlockHint.clear();
    m_bIndexValid = FALSE;
    m_bStaleType = FALSE;
    // Block 0 is the header, so the search for free space starts at block 1.
    m_nFreeHint = 1;
    m_dwMaxId = 0;
    std::memset(m_Header, 0, sizeof m_Header);
}

CString CVarBase::GetPath() const { return m_strPath; }

// Looks at the file without opening it, because Open would create a missing one.
BOOL CVarBase::HoldsNoRecordYet() const
{
    CFileStatus status;
    if (CFile::GetStatus(m_strPath, status)) return status.m_size == 0;
    // Missing from a folder that is there; any other missing file is left
    // to the open, which reports it.
    return fw::DirExists(GetDirectoryFromPath(m_strPath));
}

UINT CVarBase::GetBlockCount()
{
    ULONGLONG length = 0;
    if (IsOpen()) {
        length = m_File.GetLength();
    } else {
        CFileStatus status;
        // A missing file counts as 0 blocks and is not reported.
        if (!CFile::GetStatus(m_strPath, status)) return 0;
        length = status.m_size;
    }
    // Rounded up, so a torn last block still counts: kBlock + 1 bytes make 2 blocks. New blocks
    // are thus placed after the torn one, not over it.
    const ULONGLONG blocks = (length + kBlock - 1) / kBlock;
    return blocks > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<UINT>(blocks);
}

void CVarBase::ReportFileError()
{
    m_bFileFailed = TRUE;  // the handle is not kept after this operation
    SetLastOsErrorForReport(m_File.GetLastOsError());
    ShowFileError(m_strPath);
}

void CVarBase::ReportJournalError()
{
    m_bFileFailed = TRUE;
    SetLastOsErrorForReport(m_Journal.GetLastOsError());
    ShowFileError(m_Journal.GetPath());
}

// A read that ends at the end of the file succeeds with a smaller count in got; FALSE is kept for
// OS errors, which are reported here. No lock is taken, so that is up to the caller.
BOOL CVarBase::ReadAt(ULONGLONG offset, BYTE* buffer, UINT bytes, UINT* got)
{
    *got = 0;
    const UINT n = m_File.ReadAt(offset, buffer, bytes);
    if (m_File.GetLastOsError() != 0) {
        ReportFileError();
        return FALSE;
    }
    *got = n;
    return TRUE;
}

BOOL CVarBase::ReadRange(ULONGLONG offset, BYTE* buffer, UINT bytes, UINT* got, BOOL force)
{
    *got = 0;
    // Without a lock while no change of any store runs, before or after
    // the read; under the header lock the range locks are skipped anyway.
    if (!force && m_nHeaderLockCount == 0) {
        ULONGLONG words[CVarJournal::kMaxSlots];
        // IsQuiet notes the state of the journal slots in words, for comparison after the read.
        if (m_Journal.IsQuiet(words)) {
            const UINT n = m_File.ReadAt(offset, buffer, bytes);
            const DWORD error = m_File.GetLastOsError();
            // A change that began during the read may have mixed old and new bytes in the buffer,
            // so the bytes count only if the slots did not move meanwhile.
            if (error == 0 && m_Journal.IsUnchanged(words)) {
                *got = n;
                return TRUE;
            }
            // Windows refuses to read a range another handle has locked:
            // a writer about to begin; read again under the lock.
            if (error != 0 && error != fw::kOsErrLockViolation) {
                ReportFileError();
                return FALSE;
            }
            // The unlocked attempt may have left bytes behind; they are cleared before the read is
            // repeated under the lock.
            std::memset(buffer, 0, bytes);
        }
    }
    if (!LockRange(offset, bytes, force)) return FALSE;
    BOOL ok = ReadAt(offset, buffer, bytes, got);
    // A failed unlock turns even a good read into a failure. The range lock stays counted, and the
    // last Release then closes the handle.
    if (!UnlockRange(offset, bytes, force)) ok = FALSE;
    return ok;
}

BOOL CVarBase::WriteAt(ULONGLONG offset, const BYTE* data, UINT bytes)
{
    if (!m_File.WriteAt(offset, data, bytes)) {
        ReportFileError();
        return FALSE;
    }
    return TRUE;
}

namespace {

// Zeros to write from: the largest record.
const BYTE kZeroBlocks[CVarBase::kMaxRecordBlocks * CVarBase::kBlockSize] = {};

}  // namespace

// Does not report a failure itself: WriteChange shows it, and UndoChange marks the handle as
// failed.
BOOL CVarBase::WriteZeros(ULONGLONG offset, ULONGLONG bytes)
{
    while (bytes > 0) {
        // Long ranges go out in pieces of at most the zero array's size.
        const UINT n = static_cast<UINT>(std::min<ULONGLONG>(bytes, sizeof kZeroBlocks));
        if (!m_File.WriteAt(offset, kZeroBlocks, n)) return FALSE;
        offset += n;
        bytes -= n;
    }
    return TRUE;
}

// Under the header lock an unforced call takes no lock and still returns TRUE. The matching
// UnlockRange must therefore get the same force flag and run under the same header-lock state, or
// the count of held ranges goes wrong. A time-out returns FALSE without a message.
BOOL CVarBase::LockRange(ULONGLONG offset, ULONGLONG length, BOOL force)
{
    if (!force && m_nHeaderLockCount > 0) return TRUE;
    if (!m_File.IsOpen()) return FALSE;
    if (m_File.LockRange(offset, length)) {
        ++m_nRangeLocks;
        return TRUE;
    }
    // Refused: the time counts from this first attempt.
    CStoreClock& clock = GetStoreClock();
    const DWORD start = clock.GetTicks();
    for (;;) {
        // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x00000010
        // gives 32 ms.
        if (clock.GetTicks() - start > kLockTimeoutMs) return FALSE;
        clock.Sleep(kLockRetryMs);
        if (m_File.LockRange(offset, length)) {
            ++m_nRangeLocks;
            return TRUE;
        }
    }
}

BOOL CVarBase::UnlockRange(ULONGLONG offset, ULONGLONG length, BOOL force)
{
    if (!force && m_nHeaderLockCount > 0) return TRUE;
    // The count is lowered only after success, so a range that could not be unlocked makes the
    // last Release close the handle, which frees it.
    if (m_File.UnlockRange(offset, length)) {
        --m_nRangeLocks;
        return TRUE;
    }
    ReportFileError();
    return FALSE;
}

// Takes the header lock, or one more level of it, and fills header with the current block 0.
// Success keeps the Open made here until UnlockHeader gives it back; failure leaves nothing held.
BOOL CVarBase::LockHeader(BYTE header[256])
{
    if (!Open()) return FALSE;
    if (m_nHeaderLockCount > 0) {
        ++m_nHeaderLockCount;
        // A nested caller gets the cached copy, so whoever changes the header on disk under the
        // lock must update m_Header as well.
        std::memcpy(header, m_Header, kBlock);
        return TRUE;
    }
    // Forced, since this is the lock that lets unforced calls skip theirs.
    if (!LockRange(0, kBlock, TRUE)) {
        Release();
        return FALSE;
    }
    BYTE block[256] = {};
    UINT got = 0;
    BOOL ok = ReadAt(0, block, kBlock, &got);
    if (ok && got < 8) {
        // No header yet (or only a torn start of one): a new file.
        std::memset(block, 0, sizeof block);
        PutLe32(block, 1);
        // Bytes 4 to 7 hold the next id. Ids start at 1, which leaves 0 free to mean that there is
        // none.
        PutLe32(block + 4, 1);
        ok = WriteAt(0, block, kBlock);
    }
    if (!ok) {
        // Both the range lock and the open are given back here, because a caller that gets FALSE
        // will not call UnlockHeader.
        UnlockRange(0, kBlock, TRUE);
        Release();
        return FALSE;
    }
    std::memcpy(m_Header, block, kBlock);
    std::memcpy(header, block, kBlock);
    m_nHeaderLockCount = 1;
    return TRUE;
}

// Undoes one LockHeader. With write set, the header goes to the file before the lock is given up,
// so another process cannot read the old counter in between.
BOOL CVarBase::UnlockHeader(BYTE header[256], BOOL write)
{
    if (!IsOpen()) return FALSE;
    BOOL ok = TRUE;
    if (write && m_nHeaderLockCount > 0) {
        if (WriteAt(0, header, kBlock)) {
            std::memcpy(m_Header, header, kBlock);
        } else {
            ok = FALSE;
            m_nHeaderLockCount = 1;  // a failed header write ends the lock
        }
    }
    if (m_nHeaderLockCount > 0 && --m_nHeaderLockCount == 0) {
        if (!UnlockRange(0, kBlock, TRUE)) ok = FALSE;
    }
    // Pairs with the Open inside LockHeader, also when writing or unlocking failed.
    Release();
    return ok;
}

// Ends a change by freeing the changed range and the header in one call. It writes no header: the
// callers have already put the new id counter into the file as part of their journaled change.
BOOL CVarBase::UnlockRangeAndHeader(ULONGLONG offset, ULONGLONG length, BYTE header[256])
{
    // With an outer header lock still held, only one level may go, so the range is unlocked
    // separately.
    if (m_nHeaderLockCount != 1) {
        const BOOL ok = UnlockRange(offset, length, TRUE);
        // UnlockHeader stands first in the condition so that it runs even when the range could not
        // be unlocked.
        return UnlockHeader(header, FALSE) && ok;
    }
    m_nHeaderLockCount = 0;
    const ULONGLONG ranges[2][2] = {{0, kBlock}, {offset, length}};
    BOOL ok = TRUE;
    if (m_File.UnlockRanges(ranges, 2)) {
        // Two, because the header's own range was counted by LockRange as well.
        m_nRangeLocks -= 2;
    } else {
        ReportFileError();
        ok = FALSE;
    }
    Release();
    return ok;
}

// Only looks at the counter and reserves nothing: after the unlock another process may use the
// same id. 0 means that the header could not be locked.
UINT CVarBase::GetNextId()
{
    BYTE header[256];
    if (!LockHeader(header)) return 0;
    const UINT id = Le32(header + 4);
    UnlockHeader(header, FALSE);
    return id;
}

// LockHeader has filled the whole block, so writing it back changes only the four bytes of the
// counter.
BOOL CVarBase::SetNextId(UINT id)
{
    BYTE header[256];
    if (!LockHeader(header)) return FALSE;
    PutLe32(header + 4, id);
    return UnlockHeader(header, TRUE);
}

// Reads up to count blocks and clears the rest of the buffer, so that missing blocks look free. A
// start at or past the end of the file is a failure here.
BOOL CVarBase::ReadBlocksEx(UINT first, UINT count, BYTE* buffer, UINT* got)
{
    *got = 0;
    std::memset(buffer, 0, static_cast<size_t>(count) * kBlock);
    if (count == 0 || !Open()) return FALSE;
    const UINT total = GetBlockCount();
    if (first >= total) {
        Release();
        return FALSE;
    }
    // In a file of 10 blocks, a request for 4 from block 8 reads 2 and leaves the other two as
    // zeros.
    count = std::min(count, total - first);
    UINT bytes = 0;
    const BOOL ok = ReadRange(Offset(first), buffer, count * kBlock, &bytes, FALSE);
    Release();
    // Only whole blocks count; the bytes of a torn last block stay in the buffer but are not
    // included.
    if (ok) *got = bytes / kBlock;
    return ok;
}

// Does without the file length, which ReadBlocksEx asks for first: a start past the end is a
// successful read of 0 blocks. Only the part that was not read is cleared, which suits the short
// reads of single records.
BOOL CVarBase::ReadBlocksUpTo(UINT first, UINT count, BYTE* buffer, UINT* got)
{
    *got = 0;
    const size_t size = static_cast<size_t>(count) * kBlock;
    if (count == 0 || !Open()) {
        std::memset(buffer, 0, size);
        return FALSE;
    }
    UINT bytes = 0;
    const BOOL ok = ReadRange(Offset(first), buffer, count * kBlock, &bytes, FALSE);
    Release();
    // A failed read may have filled part of the buffer; with 0 bytes counted, the whole of it is
    // cleared.
    if (!ok) bytes = 0;
    std::memset(buffer + bytes, 0, size - bytes);
    *got = bytes / kBlock;
    return ok;
}

BOOL CVarBase::ReadBlocks(UINT first, UINT count, BYTE* buffer)
{
    UINT got = 0;
    return ReadBlocksEx(first, count, buffer, &got);
}

BOOL CVarBase::WriteBlocks(UINT first, UINT count, const BYTE* data, UINT ownerId)
{
    // Type -1 turns the type comparison off, so the blocks are checked against the owner id alone.
    return WriteBlocksEx(first, count, data, ownerId, -1, FALSE);
}

BOOL CVarBase::WriteBlocksEx(UINT first, UINT count, const BYTE* data, UINT ownerId, int ownerType,
                             BOOL forceLock)
{
    if (count == 0) return TRUE;
    return RewriteInPlace(first, count, data, ownerId, ownerType, forceLock);
}

// Reads the blocks about to be overwritten, which gives the undo image, and refuses if one belongs
// to another record. This stops an object with an outdated first block from writing over a record
// that took its place. The caller holds the lock, so the answer stays true until the write.
BOOL CVarBase::ReadOwned(UINT first, UINT count, BYTE* buffer, DWORD ownerId, int ownerType)
{
    UINT got = 0;
    const size_t size = static_cast<size_t>(count) * kBlock;
    if (!ReadAt(Offset(first), buffer, static_cast<UINT>(size), &got)) return FALSE;
    std::memset(buffer + got, 0, size - got);  // the read ends at the end of the file
    for (UINT k = 0; k < got / kBlock; ++k) {
        const BYTE* b = buffer + static_cast<size_t>(k) * kBlock;
        const DWORD id = Le32(b + 4);
        // Free blocks and blocks with id 0 pass, owner id 0 switches the check off, and a negative
        // type compares ids only.
        if (ownerId != 0 && b[0] != 0 && id != 0 &&
            (id != ownerId || (ownerType >= 0 && b[3] != (ownerType & 0xFF)))) {
            return FALSE;
        }
    }
    return TRUE;
}

// The arrays and the highest id stay in memory, but the cleared flag makes lookups and writes
// build the index anew first.
void CVarBase::InvalidateIndex()
{
    m_bIndexValid = FALSE;
    m_FirstBlockHint.clear();
}

// Scans the file window by window and records id and type of each block, the first block of each
// record, the highest id and the first free block. Any read failure leaves the index invalid as a
// whole, so a half-filled one is never used.
BOOL CVarBase::BuildIndex()
{
    m_IdIndex.RemoveAll();
    m_TypeIndex.RemoveAll();
    m_FirstBlockHint.clear();
    m_bIndexValid = FALSE;
    m_dwMaxId = 0;
    // During the scan 0 means that no free block has been found yet.
    m_nFreeHint = 0;
    std::unique_ptr<BYTE[]> window = NewBlocks(kWindowBlocks);
    if (!window || !Open()) return FALSE;
    // A record that reads broken may be a change another process left.
    RecoverAbandoned();
    const UINT total = GetBlockCount();
    try {
        m_IdIndex.SetSize(total);
        m_TypeIndex.SetSize(total);
    } catch (const std::bad_alloc&) {
        m_IdIndex.RemoveAll();
        m_TypeIndex.RemoveAll();
        Release();
        return FALSE;
    }
    // Record starts whose id and type an earlier start carries already.
    std::vector<std::pair<ULONGLONG, UINT>> twice;
    UINT first = 0;
    for (; first < total; first += kWindowBlocks) {
        const UINT n = std::min(static_cast<UINT>(kWindowBlocks), total - first);
        UINT got = 0;
        // Leaving early keeps first below total, which marks the index invalid further down.
        if (!ReadBlocksEx(first, n, window.get(), &got)) break;
        for (UINT i = 0; i < n; ++i) {
            const UINT b = first + i;
            const BYTE* p = window.get() + static_cast<size_t>(i) * kBlock;
            if (p[0] == 0) {
                m_IdIndex[b] = 0;
                m_TypeIndex[b] = 0;
                if (b >= 1 && m_nFreeHint == 0) m_nFreeHint = b;
                continue;
            }
            const DWORD id = Le32(p + 4);
            m_IdIndex[b] = id;
            m_TypeIndex[b] = p[3];
            // Block 0 is the header: its bytes must neither count as an id nor start a record.
            if (b == 0) continue;
            m_dwMaxId = std::max(m_dwMaxId, id);
            // emplace keeps the first start of a key and refuses later ones, so a failed insert
            // marks a second copy of the same record.
            if (p[1] == 0 && !m_FirstBlockHint.emplace(Key(id, p[3]), b).second) {
                try {
                    twice.emplace_back(Key(id, p[3]), b);
                } catch (const std::bad_alloc&) {
                }
            }
        }
    }
    // Without a gap the search for space begins at the end of the file.
    if (m_nFreeHint == 0) m_nFreeHint = total;
    // An empty file does not give a valid index either.
    m_bIndexValid = first >= total && total > 0;
    if (!m_bIndexValid) {
        m_IdIndex.RemoveAll();
        m_TypeIndex.RemoveAll();
        m_FirstBlockHint.clear();
    } else {
        // Done after the scan, because ResolveCopies changes blocks and index entries, and
        // ClearIndexEntries works only on a valid index.
        for (const auto& start : twice) ResolveCopies(start.first, start.second);
    }
    Release();
    return m_bIndexValid;
}

// Settles two starts of the same record: both are read and checked whole, one is kept and the
// other is zeroed in the file. With three copies, the scan's list brings the third here against
// the survivor of the first two.
void CVarBase::ResolveCopies(ULONGLONG key, UINT other)
{
    auto hint = m_FirstBlockHint.find(key);
    if (hint == m_FirstBlockHint.end()) return;
    // The key carries the id in its low 32 bits and the type above them.
    const DWORD id = static_cast<DWORD>(key);
    const int type = static_cast<int>(key >> 32);
    // The whole copies of one record: first block and block count.
    UINT at[2] = {hint->second, other};
    UINT count[2] = {0, 0};
    std::unique_ptr<BYTE[]> blocks = NewBlocks(kMaxRecordBlocks);
    if (!blocks) return;
    for (int c = 0; c < 2; ++c) {
        UINT got = 0;
        // The first block alone tells how many blocks the copy has; the whole copy is then read
        // for the check. A count of 0 marks a broken copy.
        if (ReadBlocksUpTo(at[c], 1, blocks.get(), &got) && got == 1 && blocks[2] >= 1 &&
            blocks[2] <= kMaxRecordBlocks) {
            const UINT n = blocks[2];
            if (ReadBlocksUpTo(at[c], n, blocks.get(), &got)) count[c] = CheckRecord(blocks.get(), got, type, id, false);
        }
    }
    if (count[0] == 0 || count[1] == 0) {
        if (count[1] != 0) hint->second = other;  // the first start is broken
        return;
    }
    // A grown record is written anew before its old copy is freed: the
    // larger copy is the later one, and between equals the later in the file.
    const int keep = count[1] > count[0] || (count[1] == count[0] && at[1] > at[0]) ? 1 : 0;
    const int drop = 1 - keep;
    std::unique_ptr<BYTE[]> zeros = NewBlocks(count[drop]);
    // The owner check in the write refuses if another process has reused the blocks meanwhile.
    // Both copies then stay, and the hint still names the first.
    if (!zeros || !WriteBlocksEx(at[drop], count[drop], zeros.get(), id, type, TRUE)) return;
    ClearIndexEntries(at[drop], count[drop]);
    hint->second = at[keep];
}

// Enters a record that has just been written. An invalid index is left alone, since the next build
// reads the record from the file anyway.
void CVarBase::SetIndexEntries(UINT first, UINT count, DWORD id, UINT type)
{
    if (!m_bIndexValid) return;
    try {
        // A record appended to the file lies past the arrays, so they grow first.
        if (static_cast<UINT>(m_IdIndex.GetSize()) < first + count) {
            m_IdIndex.SetSize(first + count);
            m_TypeIndex.SetSize(first + count);
        }
        for (UINT b = first; b < first + count; ++b) {
            m_IdIndex[b] = id;
            m_TypeIndex[b] = type & 0xFF;
        }
        m_dwMaxId = std::max(m_dwMaxId, id);
        auto it = m_FirstBlockHint.find(Key(id, type));
        if (it == m_FirstBlockHint.end()) {
            m_FirstBlockHint.emplace(Key(id, type), first);
        } else {
            const UINT h = it->second;
            const bool stale = h >= static_cast<UINT>(m_IdIndex.GetSize()) || m_IdIndex[h] != id ||
                               m_TypeIndex[h] != (type & 0xFF);
            // The hint moves to a lower start, or away from one whose index entry no longer
            // matches the record.
            if (stale || first < h) it->second = first;
        }
    } catch (const std::bad_alloc&) {
        // The arrays may be half updated at this point, so the index is given up instead of being
        // left inconsistent.
        InvalidateIndex();
    }
}

// The first-block hint of the freed record is not removed. Its users compare it with the arrays,
// where the entry is now 0, and so see that it is outdated.
void CVarBase::ClearIndexEntries(UINT first, UINT count)
{
    if (!m_bIndexValid) return;
    const UINT size = static_cast<UINT>(m_IdIndex.GetSize());
    for (UINT b = first; b < first + count && b < size; ++b) {
        m_IdIndex[b] = 0;
        m_TypeIndex[b] = 0;
    }
    // Keeps the rule that no indexed free block lies below the hint.
    if (first >= 1) m_nFreeHint = std::min(m_nFreeHint, first);
}

// A result equal to the block count means to append; 0 means failure, as block 0 is never free.
UINT CVarBase::FindFreeBlocks(UINT count)
{
    if (count == 0 || !Open()) return 0;
    const UINT found = FindFreeBlocksIn(count, GetBlockCount());
    Release();
    return found;
}

UINT CVarBase::FindFreeBlocksIn(UINT count, UINT blockCount)
{
    if (count == 0 || !Open()) return 0;
    const UINT result = blockCount;
    if (!m_bIndexValid) BuildIndex();
    if (!m_bIndexValid) {
        Release();
        return result;
    }
    // Another process may have appended blocks the index does not know, or shortened the file, so
    // the search stays within both sizes.
    const UINT limit = std::min(result, static_cast<UINT>(m_IdIndex.GetSize()));
    const UINT start = std::max(1u, m_nFreeHint);
    UINT run = 0, runStart = 0, firstFree = 0, b = start;
    for (; b + count < limit; ++b) {
        if (m_IdIndex[b] != 0) {
            run = 0;
            continue;
        }
        if (firstFree == 0) firstFree = b;
        // With 20 blocks, a request for 2 and blocks 4, 6 and 7 free, block 4 starts a run that
        // block 5 ends; 6 and 7 then make the run, giving start 6 and the new hint 4.
        if (run++ == 0) runStart = b;
        if (run == count) break;
    }
    // The hint passes only blocks seen in use, so a gap too small for this request is found again
    // by a smaller one.
    m_nFreeHint = firstFree ? firstFree : std::max(start, b);
    UINT found = result;
    if (run == count) {
        // Another process may have taken the run since the index was built.
        std::unique_ptr<BYTE[]> blocks = NewBlocks(count);
        UINT got = 0;
        bool free = blocks && ReadBlocksUpTo(runStart, count, blocks.get(), &got) && got == count;
        for (UINT k = 0; free && k < count; ++k) free = blocks[static_cast<size_t>(k) * kBlock] == 0;
        if (free) {
            found = runStart;
        } else {
            // The index is out of date. This call falls back to appending, and the next one builds
            // a new index.
            InvalidateIndex();
        }
    }
    Release();
    return found;
}

// Needed when the counter has run out. Counting up from 0xFFFFFFFF wraps to 0, which is skipped,
// and goes on at 1 until an id is found that no indexed block carries.
DWORD CVarBase::FindUnusedId(DWORD from) const
{
    std::unordered_set<DWORD> used;
    for (INT_PTR b = 1; b < m_IdIndex.GetSize(); ++b) used.insert(m_IdIndex[b]);
    DWORD id = from == 0 ? 1 : from;
    while (used.count(id) || id == 0) ++id;
    return id;
}

// The record object changes only when the store succeeded. Without assignId the record goes in
// under the id it already has.
BOOL CVarBase::WriteNewRecord(CVarData& record, BOOL assignId)
{
    CVarBuffer buffer(TRUE);
    record.Serialize(buffer);
    if (buffer.IsCut()) return FALSE;  // never stored cut
    UINT n = 0;
    std::unique_ptr<BYTE[]> blocks = MakeRecordBlocks(buffer, record.m_nType, record.m_dwId, &n);
    if (!blocks) return FALSE;
    return StoreBlocks(record, blocks.get(), n, assignId, 0, 0);
}

// Writes a record to free or appended blocks and, for a grown record, clears its old blocks in the
// same journaled change. The header lock is held throughout, so the id, the file length and the
// chosen place cannot be taken by another process meanwhile. The object and the index are updated
// only after the change is complete.
BOOL CVarBase::StoreBlocks(CVarData& record, BYTE* blocks, UINT n, BOOL assignId, UINT oldFirst, UINT oldCount)
{
    if (!Open()) return FALSE;
    BYTE header[256];
    if (!LockHeader(header)) {
        Release();
        return FALSE;
    }
    // Built before any range is locked: the build may recover the journal.
    if (!m_bIndexValid) BuildIndex();
    const int type = record.m_nType;
    DWORD id = record.m_dwId;
    BYTE nextId[4];
    if (assignId) {
        id = Le32(header + 4);
        // A damaged header must not hand out an id that a record holds.
        if (m_bIndexValid && id <= m_dwMaxId) id = m_dwMaxId + 1;
        if (id == 0) id = FindUnusedId(Le32(header + 4));
        PutLe32(nextId, id + 1);
        // The blocks were made before the id was known, so it is stamped into each of them now.
        for (UINT k = 0; k < n; ++k) PutLe32(blocks + static_cast<size_t>(k) * kBlock + 4, id);
    }
    BOOL ok = TRUE;
    // The old copy of a grown record: its bytes are the undo image.
    bool oldLocked = false;
    if (oldCount > 0) {
        ok = LockRange(Offset(oldFirst), Offset(oldCount), TRUE);
        oldLocked = ok != FALSE;
        try {
            if (ok) m_OldImage.resize(static_cast<size_t>(oldCount) * kBlock);
        } catch (const std::bad_alloc&) {
            ok = FALSE;
        }
        // Also confirms that the old blocks still belong to this record before they are cleared.
        ok = ok && ReadOwned(oldFirst, oldCount, m_OldImage.data(), id, type);
    }
    // Under the header lock only this process adds blocks: the length
    // taken here holds until the write.
    const ULONGLONG oldLength = ok ? m_File.GetLength() : 0;
    const ULONGLONG blockCount = (oldLength + kBlock - 1) / kBlock;
    UINT first = 0;
    bool newLocked = false;
    if (ok) {
        first = FindFreeBlocksIn(n, blockCount > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<UINT>(blockCount));
        // Block 0 is the header and never a place for a record, so 0 means that the search failed.
        ok = first != 0;
    }
    if (ok) {
        // Forced: readers in other processes lock ranges, not the header.
        newLocked = LockRange(Offset(first), Offset(n), TRUE) != FALSE;
        CVarJournal::Region regions[3];
        UINT count = 0;
        if (assignId) {
            CVarJournal::Region& r = regions[count++];
            // The id counter is part of the same change as the record, so an undo takes both back
            // and a completed change moves both on.
            r.offset = 4;
            r.length = 4;
            r.oldImage = r.newImage = CVarJournal::imageBytes;
            r.oldBytes = header + 4;
            r.newBytes = nextId;
        }
        CVarJournal::Region& added = regions[count++];
        added.offset = Offset(first);
        added.length = n * kBlock;
        // Blocks past the old end have no earlier contents and are undone by truncation; a reused
        // gap is undone by writing zeros.
        added.oldImage = first >= blockCount ? CVarJournal::imageNone : CVarJournal::imageZeros;
        added.newImage = CVarJournal::imageBytes;
        added.newBytes = blocks;
        if (oldCount > 0) {
            CVarJournal::Region& cleared = regions[count++];
            cleared.offset = Offset(oldFirst);
            cleared.length = oldCount * kBlock;
            cleared.oldImage = CVarJournal::imageBytes;
            cleared.oldBytes = m_OldImage.data();
            cleared.newImage = CVarJournal::imageZeros;
        }
        ok = newLocked && WriteChange(regions, count, oldLength);
    }
    // The old range goes first, on its own; the new range and the header follow together.
    if (oldLocked && !UnlockRange(Offset(oldFirst), Offset(oldCount), TRUE)) ok = FALSE;
    if (newLocked) {
        if (!UnlockRangeAndHeader(Offset(first), Offset(n), header)) ok = FALSE;
    } else {
        UnlockHeader(header, FALSE);
    }
    if (ok) {
        if (assignId) {
            // An enclosing holder of the header lock reads this cached copy next and must not be
            // given the same id again.
            std::memcpy(m_Header + 4, nextId, 4);
            record.m_dwId = id;
        }
        record.m_nFirstBlock = first;
        record.m_nBlockCount = n;
        record.m_bUsed = TRUE;
        // Must come before SetIndexEntries. When a record moves from block 5 to 12, the cleared
        // entry at 5 makes the hint look outdated and it moves to 12; otherwise the lower 5 would
        // be kept.
        if (oldCount > 0) ClearIndexEntries(oldFirst, oldCount);
        SetIndexEntries(first, n, id, static_cast<UINT>(type));
    } else if (first != 0 || oldCount > 0) {
        // The file may hold the old state, the new one or a failed undo, so the index is built
        // again before its next use.
        InvalidateIndex();
    }
    Release();
    return ok;
}

// Collects the blocks of one record in memory, with id 0 for now; AppendBatch gives out the ids.
// Nothing is written to the file here.
BOOL CVarAppendBatch::Add(CVarData& record)
{
    CVarBuffer buffer(TRUE);
    record.Serialize(buffer);
    if (buffer.IsCut()) return FALSE;
    UINT n = 0;
    std::unique_ptr<BYTE[]> blocks = MakeRecordBlocks(buffer, record.m_nType, 0, &n);
    if (!blocks) return FALSE;
    try {
        m_Blocks.insert(m_Blocks.end(), blocks.get(), blocks.get() + static_cast<size_t>(n) * kBlock);
        m_Counts.push_back(n);
        m_Types.push_back(record.m_nType);
    } catch (const std::bad_alloc&) {
        m_Blocks.resize(std::accumulate(m_Counts.begin(), m_Counts.end(), size_t{0}) * kBlock);
        m_Types.resize(m_Counts.size());
        return FALSE;
    }
    return TRUE;
}

// The ids of the last append are kept, so the caller can still read them after AppendBatch has
// emptied the batch.
void CVarAppendBatch::Clear()
{
    m_Blocks.clear();
    m_Counts.clear();
    m_Types.clear();
}

// Appends the collected records behind the last block as one change, with consecutive ids. Gaps
// are not used, which lets the journal entry describe the data by its range alone. A failed append
// keeps the batch's records, while a successful one empties it.
BOOL CVarBase::AppendBatch(CVarAppendBatch& batch)
{
    const UINT count = batch.GetCount();
    batch.m_Ids.clear();
    if (count == 0) return TRUE;
    const UINT total = batch.GetBlockCount();
    if (!Open()) return FALSE;
    BYTE header[256];
    if (!LockHeader(header)) {
        Release();
        return FALSE;
    }
    if (!m_bIndexValid) BuildIndex();
    DWORD id = Le32(header + 4);
    // As WriteNewRecord: no id that a record holds, none past the top.
    if (m_bIndexValid && id <= m_dwMaxId) id = m_dwMaxId + 1;
    if (id == 0) id = FindUnusedId(1);
    // The ids and the counter after them must fit in 32 bits: for 3 records the highest first id
    // is 0xFFFFFFFC, which leaves the counter at 0xFFFFFFFF.
    BOOL ok = id <= 0xFFFFFFFFu - count;
    BYTE nextId[4];
    PutLe32(nextId, id + count);
    // Under the header lock only this process adds blocks at the end.
    const ULONGLONG oldLength = ok ? m_File.GetLength() : 0;
    // At least 1, so that the header block is never overwritten.
    const ULONGLONG first64 = std::max<ULONGLONG>(1, (oldLength + kBlock - 1) / kBlock);
    ok = ok && first64 + total <= 0xFFFFFFFFull;
    const UINT first = static_cast<UINT>(first64);
    bool locked = false;
    if (ok) {
        BYTE* p = batch.m_Blocks.data();
        for (UINT r = 0; r < count; ++r) {
            // p runs on over the blocks of all records, while record r gets id + r in each of its
            // own blocks.
            for (UINT k = 0; k < batch.m_Counts[r]; ++k, p += kBlock) PutLe32(p + 4, id + r);
        }
        // The batch's bytes stay out of the journal (they may be many): its
        // entry names the appended range and the id counter.
        CVarJournal::Region regions[2];
        regions[0].offset = 4;
        regions[0].length = 4;
        regions[0].oldImage = regions[0].newImage = CVarJournal::imageBytes;
        regions[0].oldBytes = header + 4;
        regions[0].newBytes = nextId;
        regions[1].offset = Offset(first);
        regions[1].length = total * kBlock;
        // With no image on either side, recovery judges this region by the file length alone, and
        // an undo cuts it off.
        regions[1].oldImage = regions[1].newImage = CVarJournal::imageNone;
        regions[1].newBytes = batch.m_Blocks.data();
        locked = LockRange(Offset(first), Offset(total), TRUE) != FALSE;
        ok = locked && WriteChange(regions, 2, oldLength);
        if (ok) std::memcpy(m_Header + 4, nextId, 4);
    }
    if (locked) {
        if (!UnlockRangeAndHeader(Offset(first), Offset(total), header)) ok = FALSE;
    } else {
        UnlockHeader(header, FALSE);
    }
    if (ok) {
        try {
            // The id list is a convenience: if memory for it is missing, the records are stored
            // all the same.
            batch.m_Ids.reserve(count);
        } catch (const std::bad_alloc&) {
        }
        UINT b = first;
        for (UINT r = 0; r < count; ++r) {
            SetIndexEntries(b, batch.m_Counts[r], id + r, static_cast<UINT>(batch.m_Types[r]));
            b += batch.m_Counts[r];
            // Adds an id only where room was reserved, so nothing can throw after the records are
            // in the file.
            if (batch.m_Ids.capacity() > r) batch.m_Ids.push_back(id + r);
        }
        batch.Clear();
    }
    Release();
    return ok;
}

// Rewrites a record that has blocks in the file, frees it when m_bUsed is FALSE, and moves it when
// it has outgrown its place. The id and type serve as the owner check, so an object whose blocks
// now hold another record fails instead of overwriting it.
BOOL CVarBase::WriteRecord(CVarData& record)
{
    const UINT m = record.m_nBlockCount;
    // No blocks: an object that freed its record (it keeps the first block)
    // has nothing more to free. Any other was never read or stored, so
    // there is no copy to rewrite, and the write must not report one written.
    if (m == 0) return !record.m_bUsed && record.m_nFirstBlock != 0;
    const int type = record.m_nType;
    const DWORD id = record.m_dwId;
    const UINT first = record.m_nFirstBlock;
    if (!record.m_bUsed) {
        // No data means zeros, which marks the blocks as free.
        if (!RewriteInPlace(first, m, nullptr, id, type)) {
            InvalidateIndex();
            return FALSE;
        }
        ClearIndexEntries(first, m);
        record.m_nBlockCount = 0;  // the record holds no block any more
        return TRUE;
    }
    CVarBuffer buffer(TRUE);
    record.Serialize(buffer);
    // Checked before anything is written.
    if (buffer.IsCut()) return FALSE;  // the stored copy stays as it was
    UINT n = 0;
    std::unique_ptr<BYTE[]> blocks = MakeRecordBlocks(buffer, type, id, &n);
    if (!blocks) return FALSE;
    // Grown: stored anew and the old copy cleared, in one change.
    if (n > m) return StoreBlocks(record, blocks.get(), n, FALSE, first, m);
    std::unique_ptr<BYTE[]> all = NewBlocks(m);
    if (!all) return FALSE;
    // A record that shrinks from 5 blocks to 3 is written as its 3 new blocks and 2 blocks of
    // zeros, so the tail is freed in the same change.
    std::memcpy(all.get(), blocks.get(), static_cast<size_t>(n) * kBlock);
    if (!RewriteInPlace(first, m, all.get(), id, type)) {
        InvalidateIndex();
        return FALSE;
    }
    SetIndexEntries(first, n, id, static_cast<UINT>(type));
    ClearIndexEntries(first + n, m - n);
    // The freed tail may go to other records: the owner check of the next
    // write must cover only what this record still holds.
    record.m_nBlockCount = n;
    return TRUE;
}

// Overwrites blocks at their place with data, or with zeros when data is null. Reading the old
// image, checking the owner and writing happen under one lock, so no other process can take the
// blocks between check and write.
BOOL CVarBase::RewriteInPlace(UINT first, UINT count, const BYTE* data, DWORD id, int type, BOOL forceLock)
{
    if (!Open()) return FALSE;
    if (!LockRange(Offset(first), Offset(count), forceLock)) {
        Release();
        return FALSE;
    }
    BOOL ok = TRUE;
    try {
        m_OldImage.resize(static_cast<size_t>(count) * kBlock);
    } catch (const std::bad_alloc&) {
        ok = FALSE;
    }
    ok = ok && ReadOwned(first, count, m_OldImage.data(), id, type);
    if (ok) {
        CVarJournal::Region region;
        region.offset = Offset(first);
        region.length = count * kBlock;
        region.oldImage = CVarJournal::imageBytes;
        region.oldBytes = m_OldImage.data();
        region.newImage = data ? CVarJournal::imageBytes : CVarJournal::imageZeros;
        region.newBytes = data;
        // In place: the file keeps its length (blocks past its end read as
        // zeros above and are undone as zeros).
        ok = WriteChange(&region, 1, Offset(first + count));
    }
    if (!UnlockRange(Offset(first), Offset(count), forceLock)) ok = FALSE;
    Release();
    return ok;
}

// Carries out a set of writes so that they take effect together or not at all. The journal entry
// is complete before the first byte of the file changes, and it is ended only after the last write
// or a successful undo. The caller holds the locks on the regions and owns the images they point
// to.
BOOL CVarBase::WriteChange(const CVarJournal::Region* regions, UINT count, ULONGLONG oldLength)
{
    const bool journal = m_Journal.IsOpen() != FALSE;
    if (journal && !m_Journal.Begin(m_Identity, oldLength, regions, count)) {
        ReportJournalError();
        // Nothing has been written yet, so there is nothing to undo.
        return FALSE;
    }
    for (UINT i = 0; i < count; ++i) {
        const CVarJournal::Region& r = regions[i];
        // The choice goes by the pointer, not by newImage: a batch append has no journal image but
        // does have bytes to write.
        const BOOL written = r.newBytes ? m_File.WriteAt(r.offset, r.newBytes, r.length) : WriteZeros(r.offset, r.length);
        if (!written) {
            // Reported before the undo, whose own file calls could replace the error.
            ReportFileError();
            // i + 1 includes the region that failed, as part of it may have been written. If the
            // undo fails too, the entry stays for a later recovery.
            if (UndoChange(regions, i + 1, oldLength) && journal) m_Journal.End();
            return FALSE;
        }
    }
    if (journal && !m_Journal.End()) {
        // Whole, but the entry stays and the next open would roll it back:
        // undone now, so the call's failure says what the file holds.
        ReportJournalError();
        if (UndoChange(regions, count, oldLength)) m_Journal.End();
        return FALSE;
    }
    return TRUE;
}

// Puts the old images back and cuts off what was appended. It is used both after a failed write
// and for recovery, so it must also cope with regions that were never written or only partly.
BOOL CVarBase::UndoChange(const CVarJournal::Region* regions, UINT count, ULONGLONG oldLength)
{
    BOOL ok = TRUE;
    bool appended = false;
    // Goes backwards, from the last region written to the first.
    for (UINT i = count; i-- > 0;) {
        const CVarJournal::Region& r = regions[i];
        const ULONGLONG end = r.offset + r.length;
        if (end > oldLength) appended = true;
        if (r.offset >= oldLength) continue;  // goes with the truncation
        // With an old length of 1000, a region at 900 of 300 bytes gets its first 100 back, and
        // the truncation removes the other 200.
        const UINT inside = static_cast<UINT>(std::min(end, oldLength) - r.offset);
        const BOOL put = r.oldImage == CVarJournal::imageBytes ? m_File.WriteAt(r.offset, r.oldBytes, inside)
                                                               : WriteZeros(r.offset, inside);
        if (!put) ok = FALSE;
    }
    // Only a change made under the header lock appends, so what lies past
    // the old end is its own.
    if (appended && m_File.GetLength() > oldLength && !m_File.SetLength(oldLength)) ok = FALSE;
    // The last Release then closes the handle, so the next Open also opens the journal again and
    // can retry from the entry.
    if (!ok) m_bFileFailed = TRUE;
    return ok;
}

// Decides whether a change left in the journal is still the latest state of its regions, and rolls
// it back if so. TRUE means that the entry is settled, either undone or no longer applicable;
// FALSE means that it could not be checked or undone now.
bool CVarBase::RecoverEntry(const CVarJournal::Entry& entry)
{
    // Another file in the place of the one the entry names.
    if (entry.identity[0] != m_Identity[0] || entry.identity[1] != m_Identity[1]) return true;
    const std::vector<CVarJournal::Region>& regions = entry.regions;
    if (regions.empty()) return true;
    BYTE header[256];
    if (!LockHeader(header)) return false;
    // The regions past the header block, under one forced lock; the header
    // lock covers the rest.
    ULONGLONG low = ~0ull, high = 0, end = 0;
    for (const CVarJournal::Region& r : regions) {
        end = std::max(end, r.offset + r.length);
        if (r.offset + r.length <= kBlock) continue;
        // One lock spans the regions and the gaps between them: with regions in blocks 3 to 4 and
        // block 9, it covers blocks 3 to 9. The part inside the header block is left out, since
        // that is locked already.
        low = std::min(low, std::max<ULONGLONG>(r.offset, kBlock));
        high = std::max(high, r.offset + r.length);
    }
    const bool ranged = high > low;
    if (ranged && !LockRange(low, high - low, TRUE)) {
        UnlockHeader(header, FALSE);
        return false;
    }
    const ULONGLONG length = m_File.GetLength();
    const bool appends = end > entry.oldLength;
    // The change's own state: every region byte still old or new, nothing
    // appended past it, the file not shorter than before.
    bool applies = !appends || (length >= entry.oldLength && length <= end);
    bool failed = false;
    std::vector<BYTE> current;
    for (size_t i = 0; applies && !failed && i < regions.size(); ++i) {
        const CVarJournal::Region& r = regions[i];
        if (r.newImage == CVarJournal::imageNone) continue;  // checked by the length only
        try {
            current.resize(r.length);
        } catch (const std::bad_alloc&) {
            failed = true;
            break;
        }
        const UINT got = m_File.ReadAt(r.offset, current.data(), r.length);
        if (m_File.GetLastOsError() != 0) {
            failed = true;
            break;
        }
        // Fewer bytes than the file had before the change mean that something else shortened it.
        if (r.offset + got < std::min(r.offset + r.length, entry.oldLength)) applies = false;  // cut short
        for (UINT k = 0; applies && k < got; ++k) {
            const BYTE now = current[k];
            // A region without an old image is compared with 0, which is how a file reads where it
            // was extended but not yet filled.
            const BYTE was = r.oldImage == CVarJournal::imageBytes ? r.oldBytes[k] : 0;
            const BYTE will = r.newImage == CVarJournal::imageBytes ? r.newBytes[k] : 0;
            // A write that broke off leaves a mixture of old and new bytes. Where the old byte is
            // 5 and the new one 9, both fit, but a 7 shows a later change that the undo must not
            // destroy.
            applies = now == was || now == will;
        }
    }
    if (applies && !failed) {
        failed = !UndoChange(regions.data(), static_cast<UINT>(regions.size()), entry.oldLength);
        // An index built before the rollback may list blocks that have just been cleared or cut
        // off.
        InvalidateIndex();
    }
    if (ranged) UnlockRange(low, high - low, TRUE);
    UnlockHeader(header, FALSE);
    return !failed;
}

// Returns the record's block count, or 0 if the blocks do not form one whole record of this type
// and, unless anyId, this id. The first block is read before avail is tested, so the buffer must
// hold at least one block even when avail is 0.
UINT CVarBase::CheckRecord(const BYTE* blocks, UINT avail, int type, UINT id, bool anyId)
{
    const BYTE* b0 = blocks;
    const UINT n = b0[2];
    const DWORD id0 = Le32(b0 + 4);
    if (avail == 0 || b0[0] == 0 || b0[1] != 0 || n < 1 || n > kMaxRecordBlocks || n > avail ||
        b0[3] != (type & 0xFF) || (!anyId && id0 != id)) {
        return 0;
    }
    for (UINT k = 1; k < n; ++k) {
        const BYTE* b = blocks + static_cast<size_t>(k) * kBlock;
        // Each further block must repeat count, type and id and carry its own position, so a
        // record whose tail was overwritten is rejected.
        if (b[0] == 0 || b[1] != k || b[2] != n || b[3] != b0[3] || Le32(b + 4) != id0) return 0;
    }
    return n;
}

// Separates a block that does not hold the wanted record (readMismatch) from a read that did not
// work (readFailed), because only the first tells the caller that its index is outdated. The
// object is touched only for readOk.
CVarBase::ReadResult CVarBase::ReadRecordChecked(CVarData& record, UINT block, UINT id, bool anyId, UINT expect)
{
    // Block 0 is turned away before Open, so there is no open to release on that path.
    if (block == 0 || !Open()) return block == 0 ? readMismatch : readFailed;
    ReadResult result = readMismatch;
    // The blocks the index expects are read at once; a record that turns
    // out longer is read again whole.
    // Short records, the common case, are read into the stack.
    enum : UINT {
        kStackBlocks = 4
    };
    BYTE small[kStackBlocks * kBlock];
    std::unique_ptr<BYTE[]> large;
    // Both limits are needed: at least one block must be read to learn the real length, and a
    // wrong hint must not ask for more than a record can have.
    expect = std::max(1u, std::min(expect, static_cast<UINT>(kMaxRecordBlocks)));
    BYTE* blocks = small;
    if (expect > kStackBlocks) {
        large = NewBlocks(expect);
        blocks = large.get();
    }
    UINT got = 0;
    if (!blocks || !ReadBlocksUpTo(block, expect, blocks, &got)) {
        result = readFailed;
    } else if (got >= 1 && blocks[3] != (record.m_nType & 0xFF)) {
        m_bStaleType = TRUE;
    } else if (got >= 1 && blocks[2] >= 1 && blocks[2] <= kMaxRecordBlocks) {
        const UINT n = blocks[2];
        bool read = true;
        if (n > got) {
            // The record is read again from its first block, not just the missing part, so that
            // its blocks come from a single read.
            large = NewBlocks(n);
            blocks = large.get();
            read = blocks && ReadBlocksUpTo(block, n, blocks, &got);
            if (!read) result = readFailed;
        }
        if (read && CheckRecord(blocks, got, record.m_nType, id, anyId) == n) {
            CVarBuffer buffer(FALSE);
            buffer.FromBlocks(blocks, static_cast<int>(n));
            // The storage fields are filled before Serialize runs, which therefore already sees
            // the record's id and place.
            record.m_nBlockCount = n;
            record.m_dwId = Le32(blocks + 4);
            record.m_nFirstBlock = block;
            record.m_bUsed = TRUE;
            record.Serialize(buffer);
            result = readOk;
        }
    }
    Release();
    return result;
}

BOOL CVarBase::ReadRecordAt(CVarData& record, UINT block)
{
    // Any id is accepted. Expecting one block means that a longer record takes a second read.
    return ReadRecordChecked(record, block, 0, true, 1) == readOk;
}

// Counts the neighbouring blocks with the same id and type. The result only sets how much to read
// at once; the real length comes from the record's own bytes. A block outside the index gives 0.
UINT CVarBase::IndexedRunLength(UINT block) const
{
    const UINT size = static_cast<UINT>(m_IdIndex.GetSize());
    UINT n = 0;
    while (block + n < size && n < kMaxRecordBlocks && m_IdIndex[block + n] == m_IdIndex[block] &&
           m_TypeIndex[block + n] == m_TypeIndex[block]) {
        ++n;
    }
    return n;
}

// Tries the hinted block first, then the other blocks indexed under this id and type. If none
// holds the record, the index is rebuilt and the search runs once more, since another process may
// have moved the record.
BOOL CVarBase::ReadRecordById(CVarData& record, UINT id)
{
    if (!Open()) return FALSE;
    const UINT type = static_cast<UINT>(record.m_nType) & 0xFF;
    BOOL found = FALSE;
    for (int pass = 0; pass < 2 && !found; ++pass) {
        bool fresh = false;
        if (!m_bIndexValid) {
            BuildIndex();
            fresh = true;
        }
        if (!m_bIndexValid) break;
        ReadResult result = readMismatch;
        const UINT size = static_cast<UINT>(m_IdIndex.GetSize());
        auto hint = m_FirstBlockHint.find(Key(id, type));
        UINT tried = 0;
        // The hint is compared with the arrays first, because freeing a record leaves its hint
        // behind.
        if (hint != m_FirstBlockHint.end() && hint->second < size && m_IdIndex[hint->second] == id &&
            m_TypeIndex[hint->second] == type) {
            tried = hint->second;
            result = ReadRecordChecked(record, tried, id, false, IndexedRunLength(tried));
        }
        // Continuation blocks come up here too, but CheckRecord rejects them by their position.
        // The loop ends at the first success or read failure.
        for (UINT b = 1; b < size && result == readMismatch; ++b) {
            if (b != tried && m_IdIndex[b] == id && m_TypeIndex[b] == type) {
                result = ReadRecordChecked(record, b, id, false, IndexedRunLength(b));
            }
        }
        // After a read failure the index is not in doubt, so it is kept and no second pass is
        // made.
        if (result == readFailed) break;
        if (result == readOk) {
            found = TRUE;
            break;
        }
        // This also happens for an id that is not in the file, so the lookup after it has to build
        // the index again.
        InvalidateIndex();
        if (fresh && pass == 0) break;  // a second build would see the same file
    }
    Release();
    return found;
}

BOOL CVarBase::RemoveFile()
{
    // The handles go first, since an open file may not be removable, and the index must not
    // outlive the file.
    CloseFile();
    DropState();
    // Its entries name the file that goes; another process's open journal
    // stays (Windows keeps it), and its entries no longer apply.
    CFile::Remove(m_strPath + ".jnl");
    if (CFile::Remove(m_strPath)) return TRUE;
    // A file that was not there to begin with counts as removed.
    return !fw::FileExists(m_strPath);
}

// CVarData

CVarData::CVarData(int type) : m_nType(type) {}

// An unfinished iteration still holds an open of the store, which has to be given back.
CVarData::~CVarData() { EndIteration(); }

// Makes the object look never stored: with no blocks, WriteRecord refuses it until it has been
// written as a new record.
void CVarData::ClearStorageState()
{
    m_nFirstBlock = 0;
    m_nBlockCount = 0;
    m_bUsed = FALSE;
    m_dwId = 0;
}

void CVarData::Reset()
{
    EndIteration();
    ClearStorageState();
}

void CVarData::Serialize(CVarBuffer&) {}

CVarBase& CVarData::GetStore() { return GetVarBase(); }

void CVarData::EndIteration()
{
    // The window exists exactly while an iteration runs, so it also tells whether an open has to
    // be released. Calling this twice has no further effect.
    if (m_pWindow) {
        if (m_pIterStore) m_pIterStore->Release();
        delete[] m_pWindow;
    }
    m_pWindow = nullptr;
    m_pIterStore = nullptr;
    m_nIterBlocks = 0;
    m_nWindowStart = 0;
    m_nWindowLength = 0;
    m_nCursor = 0;
}

void CVarData::StopLocalIteration()
{
    // Moves the cursor to the end only. The next ReadNextLocal then returns FALSE and frees the
    // window and the open.
    if (m_pWindow) m_nCursor = m_nIterBlocks;
}

// Fills the window with the blocks from the given one on. It must lie below m_nIterBlocks, or the
// unsigned difference would wrap. After a failure the buffer no longer matches the window fields,
// which is why the callers end the iteration.
BOOL CVarData::LoadWindow(UINT from)
{
    const UINT n = std::min(static_cast<UINT>(CVarBase::kWindowBlocks), m_nIterBlocks - from);
    UINT got = 0;
    if (n == 0 || !m_pIterStore->ReadBlocksEx(from, n, m_pWindow, &got) || got == 0) return FALSE;
    m_nWindowStart = from;
    m_nWindowLength = got;
    return TRUE;
}

// Each call loads the next record of the object's type into the object itself and returns TRUE;
// FALSE ends the iteration and releases its resources. The store stays open between calls, but no
// lock is held, so each record is verified again as it is read.
BOOL CVarData::ReadNextLocal()
{
    CVarBase& store = m_pIterStore ? *m_pIterStore : GetStore();
    if (!m_pWindow) {
        // A new user's first page: nothing to read, and nothing made for it.
        if (!store.IsOpen() && store.HoldsNoRecordYet()) return FALSE;
        m_pWindow = new (std::nothrow) BYTE[static_cast<size_t>(CVarBase::kWindowBlocks) * kBlock];
        if (!m_pWindow) return FALSE;
        if (!store.Open()) {
            // Without an open there must be no window either, or EndIteration would release an
            // open that was never made.
            delete[] m_pWindow;
            m_pWindow = nullptr;
            return FALSE;
        }
        m_pIterStore = &store;
        // The index build resolves two copies of one record to one.
        if (!store.IsIndexValid()) store.BuildIndex();
        // Taken once at the start, so blocks appended during the iteration are not visited.
        m_nIterBlocks = store.GetBlockCount();
        m_nCursor = 1;
        m_nWindowStart = 0;
        m_nWindowLength = 0;
    }
    const BYTE typeByte = static_cast<BYTE>(m_nType & 0xFF);
    while (m_nCursor < m_nIterBlocks) {
        if (m_nCursor < m_nWindowStart || m_nCursor >= m_nWindowStart + m_nWindowLength) {
            if (!LoadWindow(m_nCursor)) break;
        }
        BYTE* p = m_pWindow + static_cast<size_t>(m_nCursor - m_nWindowStart) * kBlock;
        const DWORD id = Le32(p + 4);
        // MakeRecordBlocks puts 1 into byte 0, so blocks made there never enter this branch.
        if (p[0] > 1 && id > 100000000u && p[2] > 1 && p[1] > 1) {
            // Repair of a stray block: it must continue into the next one.
            if (m_nCursor + 1 >= m_nWindowStart + m_nWindowLength && m_nCursor + 1 < m_nIterBlocks) {
                // The block after the cursor lies outside the window; loading from the cursor
                // brings both in and puts the current one at the start.
                if (!LoadWindow(m_nCursor)) break;
                p = m_pWindow;
            }
            const bool hasNext = m_nCursor + 1 < m_nWindowStart + m_nWindowLength;
            const BYTE* q = p + kBlock;
            // Position 2 of 4 must be followed by position 3 of 4 with the same id; otherwise the
            // block is zeroed in the window and in the file.
            if (!hasNext || Le32(q + 4) != id || q[2] != p[2] || q[1] != p[1] + 1) {
                std::memset(p, 0, kBlock);
                // Owner id 0 switches off the owner check, which the block's own id would
                // otherwise fail.
                store.WriteBlocks(m_nCursor, 1, p, 0);
            }
        }
        if (p[0] != 0 && p[1] == 0 && p[3] == typeByte && p[2] >= 1 && p[2] <= CVarBase::kMaxRecordBlocks) {
            const UINT n = p[2];
            if (m_nCursor + n > m_nWindowStart + m_nWindowLength && m_nCursor + n <= m_nIterBlocks) {
                // A record that crosses the end of the window is loaded again from its first
                // block, so CheckRecord sees it in one piece.
                if (!LoadWindow(m_nCursor)) break;
                p = m_pWindow;
            }
            const UINT avail = m_nWindowStart + m_nWindowLength - m_nCursor;
            if (CVarBase::CheckRecord(p, avail, m_nType, 0, true) == n) {
                CVarBuffer buffer(FALSE);
                buffer.FromBlocks(p, static_cast<int>(n));
                m_nFirstBlock = m_nCursor;
                m_nBlockCount = n;
                m_dwId = Le32(p + 4);
                m_bUsed = TRUE;
                // Skips the whole record, so its continuation blocks are not looked at again.
                m_nCursor += n;
                Serialize(buffer);
                return TRUE;
            }
        }
        ++m_nCursor;  // free, foreign, continuation or broken: one block on
    }
    EndIteration();
    return FALSE;
}
