/*
 * Reads the fixed-size address records through a window in memory. ReadNext drives it: its first
 * call opens the file and counts the records, LoadWindow fetches a block under a byte-range lock,
 * and a used slot is decoded into the caller's record and repaired there when damaged.
 * EndIteration gives back the window and the open count, so that the next call starts again at
 * record 0.
 */
#include "backup/oldbase.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "base/fileerror.h"

namespace {

int GetInt32(const BYTE* p)
{
    // The bytes are widened to unsigned before the shift, so a top byte of 0x80 or more does not
    // shift into the sign of an int; FF FF FF FF gives -1.
    return static_cast<int>(static_cast<DWORD>(p[0]) | static_cast<DWORD>(p[1]) << 8 |
                            static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[3]) << 24);
}

int GetInt16(const BYTE* p)
{
    // The cast to short brings the sign back: FF FF is 65535 as a WORD and -1 here.
    return static_cast<short>(static_cast<WORD>(p[0] | p[1] << 8));
}

const DWORD kLockPauseMs = 500;
const ULONGLONG kLockWaitMs = 5000;

COldBaseClock* g_clock = nullptr;

COldBaseClock& Clock()
{
    static COldBaseClock real;
    return g_clock ? *g_clock : real;
}

const int kNameOffset = 9;
const int kNameWidth = 40;
const int kGroupsOffset = 364;

CDate PackedDate(const BYTE* p)
{
    CDate date;
    date.SetDWord(static_cast<DWORD>(GetInt32(p)));
    // A damaged date becomes an empty one; the record's own IsValid and Repair do not look at
    // dates.
    if (!date.IsValid())
        date.Clear();
    return date;
}

}  // namespace

void CAdresse1::Deserialize(const BYTE* bytes, size_t size)
{
    std::memset(m_bytes, 0, sizeof m_bytes);
    std::memcpy(m_bytes, bytes, size < sizeof m_bytes ? size : sizeof m_bytes);
    // Repair corrects these copies and leaves their bytes alone. Texts, dates and group flags are
    // decoded from m_bytes when asked for.
    m_nBelegt = m_bytes[0];
    m_nNummer = GetInt32(m_bytes + 1);
    m_nExtern = GetInt32(m_bytes + 5);
    m_nTyp = GetInt16(m_bytes + 49);
    m_nSymbol = GetInt16(m_bytes + 51);
}

BOOL CAdresse1::IsValid() const
{
    return (m_nBelegt == 0 || m_nBelegt == 1) && m_nNummer >= 0 &&
           std::memchr(m_bytes + kNameOffset, 0, kNameWidth) != nullptr && m_nTyp >= 0 && m_nSymbol >= -1 &&
           m_nSymbol <= 999;
}

void CAdresse1::Repair()
{
    if (m_nBelegt != 0)
        m_nBelegt = 1;
    if (m_nNummer < -1)
        m_nNummer = 0;
    if (!std::memchr(m_bytes + kNameOffset, 0, kNameWidth))
        m_bytes[kNameOffset + kNameWidth - 1] = 0;
    if (m_nTyp < 0)
        m_nTyp = 0;
    if (m_nSymbol < -1 || m_nSymbol > 999)
        m_nSymbol = -1;
}

CString CAdresse1::Text(int offset, int width) const
{
    const BYTE* start = m_bytes + offset;
    const void* end = std::memchr(start, 0, static_cast<size_t>(width));
    // A field filled to its end has no NUL and yields its full width, so a street may have 40
    // characters.
    const int length = end ? static_cast<int>(static_cast<const BYTE*>(end) - start) : width;
    return CString(reinterpret_cast<const char*>(start), length);
}

CDate CAdresse1::GetBirthday() const
{
    return PackedDate(m_bytes + 58);
}

CDate CAdresse1::GetCreated() const
{
    return PackedDate(m_bytes + 53);
}

BOOL CAdresse1::GetGroupFlag(int group) const
{
    if (group < 0 || group >= OLD_GROUP_COUNT)
        return FALSE;
    // Flag 10 is bit 2 of byte 365: 364 + 10 / 8 and 10 % 8.
    return (m_bytes[kGroupsOffset + group / 8] >> (group % 8)) & 1;
}

ULONGLONG COldBaseClock::NowMs()
{
    using namespace std::chrono;
    // A steady clock, so that setting the system time cannot stretch or cut short the wait for a
    // lock.
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void COldBaseClock::Pause(DWORD ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void SetOldBaseClockForTest(COldBaseClock* clock)
{
    g_clock = clock;
}

CAdresseBase::CAdresseBase(const CString& path) : m_strPath(path) {}

CAdresseBase::~CAdresseBase()
{
    // Gives back the iteration's own open count; Abort then drops the file even if other opens
    // were not closed.
    EndIteration();
    m_File.Abort();
}

void CAdresseBase::SetPath(const CString& path)
{
    EndIteration();
    m_File.Abort();
    m_nOpenCount = 0;
    m_strPath = path;
}

BOOL CAdresseBase::Open()
{
    // The first open alone touches the file; nested ones just raise the count.
    if (m_nOpenCount == 0) {
        // Reading only, and never creating: the old installation stays as it is.
        if (m_strPath.IsEmpty() || !m_File.Open(m_strPath, CFile::modeRead | CFile::shareDenyNone))
            return FALSE;
        // Taken once per real open: records appended later are not seen until the file is closed
        // and opened again.
        m_nFileLength = m_File.GetLength();
        if (m_nFileLength == CFile::seekFailed) {
            m_File.Abort();
            return FALSE;
        }
    }
    ++m_nOpenCount;
    return TRUE;
}

void CAdresseBase::Close()
{
    if (m_nOpenCount > 0 && --m_nOpenCount == 0)
        m_File.Close();
}

UINT CAdresseBase::GetRecordCount()
{
    ULONGLONG length = 0;
    if (IsOpen()) {
        length = m_nFileLength;
    } else {
        CFileStatus status;
        if (CFile::GetStatus(m_strPath, status) && !(status.m_attribute & CFile::directory))
            length = status.m_size;
    }
    // Rounds up: 1200 bytes give 1699 / 500 = 3 records, an empty file gives 499 / 500 = 0.
    const ULONGLONG count = (length + OLD_RECORD_SIZE - 1) / OLD_RECORD_SIZE;
    return count > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<UINT>(count);
}

BOOL CAdresseBase::LoadWindow(UINT first)
{
    // Needs first below m_nRecordCount, else the unsigned difference wraps around; the loop
    // condition in ReadNext ensures it.
    const UINT remaining = m_nRecordCount - first;
    m_nWindowFirst = first;
    const UINT window = OLD_WINDOW_RECORDS;
    m_nWindowRecords = remaining < window ? remaining : window;
    std::memset(m_window.get(), 0, OLD_WINDOW_BYTES);
    const ULONGLONG offset = static_cast<ULONGLONG>(first) * OLD_RECORD_SIZE;
    const UINT bytes = m_nWindowRecords * OLD_RECORD_SIZE;
    // The old program may still write its records: the window is read
    // under a lock of its byte range.
    if (!LockRange(offset, bytes))
        return FALSE;
    // The last record may be short: what is missing stays zero.
    const ULONGLONG present = m_nFileLength - offset;
    // For a file of 1200 bytes, three records ask for 1500 and 1200 are expected, so a short last
    // record is no error while a shorter read is.
    const UINT expect = present < bytes ? static_cast<UINT>(present) : bytes;
    const BOOL read = m_File.Seek(static_cast<LONGLONG>(offset), CFile::begin) == offset &&
                      m_File.Read(m_window.get(), bytes) == expect;
    // The unlock comes first in the expression, so the range is released after a failed read too.
    return UnlockRange(offset, bytes) && read;
}

BOOL CAdresseBase::LockRange(ULONGLONG offset, ULONGLONG length)
{
    COldBaseClock& clock = Clock();
    const ULONGLONG start = clock.NowMs();
    // The time is checked after a failed try, so at least one try is made; with exact pauses the
    // tries run from 0 to 5000 ms, eleven in all.
    while (!m_File.LockRange(offset, length)) {
        if (clock.NowMs() - start >= kLockWaitMs)
            return FALSE;
        clock.Pause(kLockPauseMs);
    }
    return TRUE;
}

BOOL CAdresseBase::UnlockRange(ULONGLONG offset, ULONGLONG length)
{
    if (m_File.UnlockRange(offset, length))
        return TRUE;
    ShowFileError(m_strPath);
    return FALSE;
}

void CAdresseBase::EndIteration()
{
    // Without this guard a call outside an iteration would take away an open count that belongs to
    // the caller.
    if (!m_bReading)
        return;
    m_bReading = FALSE;
    m_window.reset();
    m_nPosition = m_nWindowFirst = m_nWindowRecords = m_nRecordCount = 0;
    m_bStop = FALSE;
    Close();
}

BOOL CAdresseBase::ReadNext(CAdresse1& record)
{
    if (!m_bReading) {
        m_bError = FALSE;
        // A StopReading made while no iteration runs is dropped here.
        m_bStop = FALSE;
        if (!Open())
            return FALSE;
        m_bReading = TRUE;
        m_window.reset(new BYTE[OLD_WINDOW_BYTES]);
        m_nRecordCount = GetRecordCount();
        m_nPosition = 0;
        m_nWindowFirst = 0;
        // An empty window makes the range test below true for record 0, which forces the first
        // load.
        m_nWindowRecords = 0;
    }
    while (!m_bStop && m_nPosition < m_nRecordCount) {
        if (m_nPosition < m_nWindowFirst || m_nPosition >= m_nWindowFirst + m_nWindowRecords) {
            if (!LoadWindow(m_nPosition)) {
                m_bError = TRUE;
                break;
            }
        }
        const BYTE* bytes = m_window.get() + static_cast<size_t>(m_nPosition - m_nWindowFirst) * OLD_RECORD_SIZE;
        record.Deserialize(bytes, OLD_RECORD_SIZE);
        // The slot's position in the file, free slots counted too; it is not the number stored in
        // the record.
        record.SetRecordNumber(static_cast<int>(m_nPosition));
        ++m_nPosition;
        if (bytes[0] == 0)
            continue;  // a free slot, never repaired
        if (!record.IsValid())
            record.Repair();
        return TRUE;
    }
    const BOOL error = m_bError;
    EndIteration();
    m_bError = error;
    return FALSE;
}
