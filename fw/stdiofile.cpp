/*
 * Puts one 64 KB buffer between the callers and the OS file, holding either read-ahead or pending
 * writes, not both at once. Reads first call FlushPending, and writes go through EnterWriting,
 * which moves the OS position back over unread bytes, so the two can be mixed without a Seek
 * between them. The public read and write calls clear the recorded error, then hand over to raw or
 * text helpers that record any failure. The helpers rely on an open file, because Open is what
 * gives the buffer its size.
 */
#include "fw/stdiofile.h"

#include <algorithm>
#include <cstring>

namespace {

const size_t kBufferSize = 64 * 1024;
const char kCtrlZ = 0x1A;

}  // namespace

CStdioFile::~CStdioFile()
{
    // Pending writes are still flushed here, but a failure cannot be reported; a caller who needs
    // to know must call Close.
    if (IsOpen()) CStdioFile::Close();
}

BOOL CStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    if (IsOpen()) Close();
    ResetBuffer();
    m_text = (openFlags & typeBinary) == 0;
    if (!CFile::Open(fileName, openFlags, error)) return FALSE;
    m_buf.resize(kBufferSize);
    return TRUE;
}

BOOL CStdioFile::Close()
{
    if (!IsOpen()) return CFile::Close();
    if (FlushPending()) {
        ResetBuffer();
        return CFile::Close();
    }
    // The flush error is saved and recorded again after CFile::Close, so nothing the close records
    // can hide the failed write.
    DWORD err = GetLastOsError();
    int cause = GetLastCause();
    ResetBuffer();
    CFile::Close();
    Record(err, cause);
    return FALSE;
}

void CStdioFile::Abort()
{
    // Pending writes are dropped here, not written.
    ResetBuffer();
    CFile::Abort();
}

// Discards the contents without writing or seeking, so callers first flush or account for the
// read-ahead where it matters.
void CStdioFile::ResetBuffer()
{
    m_pos = 0;
    m_len = 0;
    m_state = State::idle;
    m_atCtrlZ = false;
}

// Keeps the unread bytes, moved to the front, and reads more behind them.
// Returns whether new bytes arrived.
bool CStdioFile::Fill()
{
    // With m_pos 65535 and m_len 65536, the one unread byte moves to the front and up to 65535
    // bytes are read behind it. The text readers use this to see what follows a CR at the buffer's
    // end. Pointers into m_buf are stale afterwards.
    if (m_pos > 0) {
        std::memmove(m_buf.data(), m_buf.data() + m_pos, m_len - m_pos);
        m_len -= m_pos;
        m_pos = 0;
    }
    m_state = State::reading;
    if (m_len == m_buf.size()) return false;
    DWORD got = 0;
    DWORD err = Fs().Read(m_hFile, m_buf.data() + m_len, static_cast<DWORD>(m_buf.size() - m_len), &got);
    m_len += got;
    if (err) Record(err);
    return got > 0;
}

bool CStdioFile::FlushPending()
{
    if (m_state != State::writing) return true;
    // Emptied before the write, so the bytes of a failed write are not sent again by a later flush
    // or Close.
    size_t count = m_len;
    m_len = 0;
    m_state = State::idle;
    if (count == 0) return true;
    DWORD done = 0;
    DWORD err = Fs().Write(m_hFile, m_buf.data(), static_cast<DWORD>(count), &done);
    // A short write without an OS error counts as a full disk.
    if (err == 0 && done != count) err = fw::kOsErrDiskFull;
    if (err) {
        Record(err, CFileException::diskFull);
        return false;
    }
    return true;
}

// Gives back the read-ahead, so the OS position is the file position again.
bool CStdioFile::LeaveReading()
{
    if (m_state != State::reading) return true;
    LONGLONG unread = static_cast<LONGLONG>(m_len - m_pos);
    m_pos = 0;
    m_len = 0;
    m_state = State::idle;
    if (unread == 0) return true;
    ULONGLONG position = 0;
    // With 65536 bytes read and 100 consumed, this seeks by -65436 and lands on offset 100.
    DWORD err = Fs().Seek(m_hFile, -unread, fw::osSeekCurrent, &position);
    if (err) {
        Record(err, CFileException::badSeek);
        return false;
    }
    return true;
}

bool CStdioFile::EnterWriting()
{
    if (m_state == State::writing) return true;
    if (!LeaveReading()) return false;
    m_state = State::writing;
    m_pos = 0;
    m_len = 0;
    return true;
}

bool CStdioFile::WriteRaw(const char* data, size_t count)
{
    if (!EnterWriting()) return false;
    if (m_len + count > m_buf.size()) {
        if (!FlushPending()) return false;
        // FlushPending left the state idle; without this line the bytes buffered below would never
        // be flushed.
        m_state = State::writing;
    }
    // The buffer is empty here, either flushed above or never filled, so writing directly keeps
    // the bytes in order.
    if (count >= m_buf.size()) {
        DWORD done = 0;
        DWORD err = Fs().Write(m_hFile, data, static_cast<DWORD>(count), &done);
        if (err == 0 && done != count) err = fw::kOsErrDiskFull;
        if (err) {
            Record(err, CFileException::diskFull);
            return false;
        }
        return true;
    }
    std::memcpy(m_buf.data() + m_len, data, count);
    m_len += count;
    return true;
}

// Sends the stretches between LFs unchanged, so "a\nb" becomes "a\r\nb". A CR already before an LF
// is not recognised: "a\r\n" becomes "a\r\r\n".
bool CStdioFile::WriteText(const char* data, size_t count)
{
    const char* end = data + count;
    while (data < end) {
        const char* lf = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        if (!lf) return WriteRaw(data, static_cast<size_t>(end - data));
        if (!WriteRaw(data, static_cast<size_t>(lf - data)) || !WriteRaw("\r\n", 2)) return false;
        data = lf + 1;
    }
    return true;
}

size_t CStdioFile::ReadRaw(char* dest, size_t count)
{
    if (!FlushPending()) return 0;
    size_t got = 0;
    while (got < count) {
        if (m_state == State::reading && m_pos < m_len) {
            size_t n = std::min(count - got, m_len - m_pos);
            std::memcpy(dest + got, m_buf.data() + m_pos, n);
            m_pos += n;
            got += n;
            continue;
        }
        size_t want = count - got;
        // All read-ahead has been used up by now, so the rest can go straight to dest in one OS
        // read; a short read ends the call.
        if (want >= m_buf.size()) {
            ResetBuffer();
            DWORD done = 0;
            DWORD err = Fs().Read(m_hFile, dest + got, static_cast<DWORD>(want), &done);
            got += done;
            if (err) Record(err);
            break;
        }
        if (!Fill()) break;
    }
    return got;
}

size_t CStdioFile::ReadText(char* dest, size_t count, bool toLineEnd)
{
    if (!FlushPending()) return 0;
    size_t got = 0;
    while (got < count && !m_atCtrlZ) {
        if (m_pos == m_len && !Fill()) break;
        char c = m_buf[m_pos];
        // The Ctrl-Z is not consumed, so the file position stays on it.
        if (m_text && c == kCtrlZ) {
            m_atCtrlZ = true;
            break;
        }
        if (m_text && c == '\r') {
            // Fill moves the CR to the front and resets m_pos, so the next test works on the new
            // indexes. If nothing arrives, the CR is kept.
            if (m_pos + 1 == m_len) Fill();
            if (m_pos + 1 < m_len && m_buf[m_pos + 1] == '\n') {
                ++m_pos;
                c = '\n';
            }
        }
        dest[got++] = c;
        ++m_pos;
        if (toLineEnd && c == '\n') break;
    }
    return got;
}

BOOL CStdioFile::ReadString(CString& line)
{
    line.Empty();
    if (!IsOpen()) return RecordNotOpen();
    Record(0);
    if (!FlushPending()) return FALSE;
    bool any = false;
    while (!m_atCtrlZ) {
        if (m_pos == m_len && !Fill()) break;
        const char* p = m_buf.data() + m_pos;
        size_t n = m_len - m_pos;
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', n));
        size_t take = lf ? static_cast<size_t>(lf - p) : n;
        if (m_text) {
            // The search stops at the LF, because a Ctrl-Z behind it belongs to a later line. Text
            // before the Ctrl-Z still counts as a last line.
            if (const char* z = static_cast<const char*>(std::memchr(p, kCtrlZ, take))) {
                size_t before = static_cast<size_t>(z - p);
                line.Append(p, static_cast<int>(before));
                m_pos += before;
                m_atCtrlZ = true;
                any = any || before > 0;
                break;
            }
        }
        if (lf) {
            size_t keep = take;
            if (m_text && keep > 0 && p[keep - 1] == '\r') --keep;
            line.Append(p, static_cast<int>(keep));
            // For "ab\r\n", take is 3 and keep is 2, and m_pos advances by 4, past the LF.
            m_pos += take + 1;
            return TRUE;
        }
        any = true;
        if (m_text && p[n - 1] == '\r') {
            // Whether this CR ends a CR LF depends on the next byte.
            line.Append(p, static_cast<int>(n - 1));
            // The CR stays unread, so the next pass sees it together with the byte after it.
            m_pos += n - 1;
            if (!Fill()) {
                line.AppendChar('\r');
                ++m_pos;
                break;
            }
            continue;
        }
        line.Append(p, static_cast<int>(n));
        m_pos += n;
    }
    // A last line without an LF gives TRUE.
    return any;
}

char* CStdioFile::ReadString(char* buffer, UINT maxChars)
{
    if (!buffer || maxChars == 0) return nullptr;
    buffer[0] = '\0';
    if (!IsOpen()) {
        RecordNotOpen();
        return nullptr;
    }
    Record(0);
    size_t got = ReadText(buffer, maxChars - 1, true);
    buffer[got] = '\0';
    // With maxChars 1 there is room only for the NUL, so the result is nullptr.
    return got ? buffer : nullptr;
}

BOOL CStdioFile::WriteString(const char* text)
{
    if (!IsOpen()) return RecordNotOpen();
    Record(0);
    if (!text) return TRUE;
    size_t n = std::strlen(text);
    return m_text ? WriteText(text, n) : WriteRaw(text, n);
}

UINT CStdioFile::Read(void* buffer, UINT count)
{
    if (!IsOpen()) {
        RecordNotOpen();
        return 0;
    }
    Record(0);
    char* dest = static_cast<char*>(buffer);
    return static_cast<UINT>(m_text ? ReadText(dest, count, false) : ReadRaw(dest, count));
}

BOOL CStdioFile::Write(const void* buffer, UINT count)
{
    if (!IsOpen()) return RecordNotOpen();
    Record(0);
    const char* data = static_cast<const char*>(buffer);
    return m_text ? WriteText(data, count) : WriteRaw(data, count);
}

ULONGLONG CStdioFile::Seek(LONGLONG offset, UINT from)
{
    if (!IsOpen()) return CFile::Seek(offset, from);
    if (!FlushPending()) return seekFailed;
    // The OS position is ahead by the unread bytes: with 300 unread, an offset of 10 becomes -290.
    // This must precede ResetBuffer, which clears the counts.
    if (m_state == State::reading && from == current) offset -= static_cast<LONGLONG>(m_len - m_pos);
    ResetBuffer();
    return CFile::Seek(offset, from);
}

ULONGLONG CStdioFile::GetPosition() const
{
    ULONGLONG position = CFile::GetPosition();
    if (position == seekFailed) return position;
    if (m_state == State::reading) return position - (m_len - m_pos);
    if (m_state == State::writing) return position + m_len;
    return position;
}

ULONGLONG CStdioFile::GetLength() const
{
    ULONGLONG length = CFile::GetLength();
    if (m_state != State::writing || GetLastOsError() != 0) return length;
    ULONGLONG position = GetPosition();
    // Pending bytes may reach past the OS length: at OS position 90 with 30 pending and length
    // 100, the answer is 120. Overwriting inside the file leaves the length as it is.
    return position != seekFailed && position > length ? position : length;
}

BOOL CStdioFile::SetLength(ULONGLONG newLength)
{
    if (!IsOpen()) return CFile::SetLength(newLength);
    // Pending bytes are written first, so the new length applies to them too.
    if (!FlushPending()) return FALSE;
    ResetBuffer();
    return CFile::SetLength(newLength);
}

BOOL CStdioFile::Flush()
{
    if (!IsOpen()) return RecordNotOpen();
    Record(0);
    // While reading there is nothing to write, and the read-ahead is kept.
    return FlushPending();
}
