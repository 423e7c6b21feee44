// The cache file of an online table's mirror: "<table>v2.cache" in the data
// folder. Integers are unsigned 32-bit little-endian.
//
//   offset  size  content
//   0       4     newest stamp, date: (year << 16) + (month << 8) + day; 0 when zero
//   4       4     newest stamp, time: (second << 16) + (minute << 8) + hour
//   8       4     length N of the name record
//   12      N     name record: count C, then C column names, each NUL-terminated
//   12 + N  4     length of the first row record (1 .. 59999)
//   ...     ...   row record: one NUL-terminated value per name, in that order
//
// Row records follow each other, each after its length, up to the end of
// the file. The file's modification time is the newest stamp (local time)
// unless that is zero. A file that ends inside a length field holds the rows
// before it (the count check then refreshes the table); one that ends inside
// a record, or whose record does not read as its values, is no cache and the
// table loads from the server. Rows whose values do not fit the record
// buffer are left out (they stay in the mirror and on the server).

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/file.h"
#include "store/sqltable.h"
#include "store/varbuffer.h"

namespace {

void PutDWord(BYTE* out, DWORD value)
{
    for (int i = 0; i < 4; ++i) out[i] = static_cast<BYTE>(value >> (8 * i));
}

DWORD GetDWord(const BYTE* in)
{
    return static_cast<DWORD>(in[0]) | static_cast<DWORD>(in[1]) << 8 | static_cast<DWORD>(in[2]) << 16 |
           static_cast<DWORD>(in[3]) << 24;
}

// Remembers the first failed write.
class CacheWriter {
public:
    explicit CacheWriter(CBufferedFile& out) : m_Out(out) {}
    void Write(const void* bytes, int count) { m_bOk = m_Out.Write(bytes, count) && m_bOk; }
    void WriteDWord(DWORD value)
    {
        BYTE b[4];
        PutDWord(b, value);
        Write(b, 4);
    }
    BOOL Ok() const { return m_bOk; }

private:
    CBufferedFile& m_Out;
    BOOL m_bOk = TRUE;
};

}  // namespace

// CBufferedFile

CBufferedFile::CBufferedFile(CFile& file) : m_File(file), m_Buffer(new (std::nothrow) BYTE[kBufferSize]) {}

BOOL CBufferedFile::Write(const void* bytes, int count)
{
    if (!m_Buffer || count < 0) return FALSE;
    if (count > kBufferSize - m_nPos && !Flush()) return FALSE;
    if (count <= kBufferSize - m_nPos) {
        std::memcpy(m_Buffer.get() + m_nPos, bytes, static_cast<size_t>(count));
        m_nPos += count;
        return TRUE;
    }
    return m_File.Write(bytes, static_cast<UINT>(count));
}

BOOL CBufferedFile::Flush()
{
    if (!m_Buffer) return FALSE;
    const int filled = m_nPos;
    m_nPos = 0;
    return filled == 0 || m_File.Write(m_Buffer.get(), static_cast<UINT>(filled));
}

BOOL CBufferedFile::Refill()
{
    if (!m_Buffer) return FALSE;
    m_nPos = 0;
    m_nFilled = static_cast<int>(m_File.Read(m_Buffer.get(), kBufferSize));
    return m_nFilled > 0;
}

BOOL CBufferedFile::Read(void* bytes, int count)
{
    if (!m_Buffer || count < 0) return FALSE;
    BYTE* out = static_cast<BYTE*>(bytes);
    while (count > 0) {
        if (m_nPos >= m_nFilled && !Refill()) return FALSE;
        const int part = std::min(count, m_nFilled - m_nPos);
        std::memcpy(out, m_Buffer.get() + m_nPos, static_cast<size_t>(part));
        m_nPos += part;
        out += part;
        count -= part;
    }
    return TRUE;
}

// CSqlTable: cache

CString CSqlTable::GetCachePath() const
{
    CString name;
    name.Format("%sv2.cache", m_strName.GetString());
    return GetDataPath(name);
}

CString CSqlTable::GetOldCachePath() const
{
    CString name;
    name.Format("%s.cache", m_strName.GetString());
    return GetDataPath(name);
}

BOOL CSqlTable::SaveCache()
{
    m_nLeftOut = 0;
    if (m_strName.IsEmpty() || !IsPlainFileName(m_strName)) return FALSE;
    if (FileExists(GetOldCachePath())) DeleteFileQuiet(GetOldCachePath());
    const CString path = GetCachePath();
    if (m_Rows.GetSize() == 0) {
        if (FileExists(path)) DeleteFileQuiet(path);
        return TRUE;
    }
    const int fields = m_Rows.GetAt(0)->GetFieldCount();
    for (int i = 1; i < m_Rows.GetSize(); ++i) {
        if (m_Rows.GetAt(i)->GetFieldCount() != fields) return TRUE;
    }
    std::unique_ptr<CVarBuffer> buffer(new (std::nothrow) CVarBuffer(TRUE));
    if (!buffer) return FALSE;
    // Written beside the cache and put in its place when whole: the old
    // file stays when this one cannot be written.
    const CString temp = path + ".tmp";
    CFile file;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    CBufferedFile out(file);
    CacheWriter writer(out);
    CTimeStamp stamp = m_NewestStamp;
    buffer->SerializeStamp(stamp);
    writer.Write(buffer->GetData(), buffer->GetUsed());
    Uni::StringArray names;
    m_Rows.GetAt(0)->GetFieldNames(names);
    buffer.reset(new (std::nothrow) CVarBuffer(TRUE));
    if (!buffer) {
        file.Abort();
        DeleteFileQuiet(temp);
        return FALSE;
    }
    buffer->SerializeStringArray(names);
    writer.WriteDWord(static_cast<DWORD>(buffer->GetUsed()));
    writer.Write(buffer->GetData(), buffer->GetUsed());
    for (int i = 0; i < m_Rows.GetSize(); ++i) {
        CVarBuffer row(TRUE);
        m_Rows.GetAt(i)->SerializeValues(names, row, nullptr);
        // A row the buffer had to cut would load with wrong values.
        if (row.IsCut() || row.GetUsed() >= CVarBuffer::kDataSize || row.GetUsed() == 0) {
            ++m_nLeftOut;
            continue;
        }
        writer.WriteDWord(static_cast<DWORD>(row.GetUsed()));
        writer.Write(row.GetData(), row.GetUsed());
    }
    BOOL ok = out.Flush() && writer.Ok();
    ok = file.Close() && ok;
    if (ok && FileExists(path)) ok = DeleteFileQuiet(path);
    if (!ok || !CFile::Rename(temp, path)) {
        DeleteFileQuiet(temp);
        return FALSE;
    }
    if (!m_NewestStamp.IsEmpty()) SetFileModifiedLocal(path, m_NewestStamp);
    return TRUE;
}

BOOL CSqlTable::LoadCache()
{
    ClearRows();
    const CString path = GetCachePath();
    if (m_strName.IsEmpty() || !IsPlainFileName(m_strName) || !FileExists(path)) return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return FALSE;
    CBufferedFile in(file);
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[CVarBuffer::kDataSize]);
    std::unique_ptr<CVarBuffer> buffer(new (std::nothrow) CVarBuffer(FALSE));
    if (!bytes || !buffer || !in.HasBuffer()) return FALSE;
    CTimeStamp newest;
    BOOL ok = in.Read(bytes.get(), 8);
    if (ok) {
        buffer->FromBytes(bytes.get(), 8);
        buffer->SerializeStamp(newest);
    }
    Uni::StringArray names;
    BOOL haveNames = FALSE;
    CSqlItem templ;
    NewRowWithDefaults(templ);
    BYTE head[4];
    // The file ends where no further length can be read.
    while (ok && in.Read(head, 4)) {
        ok = FALSE;
        const DWORD length = GetDWord(head);
        // The writer never stores a record the buffer cannot hold.
        if (length >= static_cast<DWORD>(CVarBuffer::kDataSize)) break;
        const int n = static_cast<int>(length);
        if (!in.Read(bytes.get(), n)) break;
        buffer->FromBytes(bytes.get(), n);
        if (!haveNames) {
            buffer->SerializeStringArray(names);
            if (buffer->IsCut() || buffer->GetUsed() != n || names.GetSize() == 0) break;
            bool valid = true;
            for (int i = 0; i < names.GetSize() && valid; ++i) valid = IsValidSqlName(names.GetAt(i)) != FALSE;
            if (!valid) break;
            haveNames = TRUE;
            ok = TRUE;
            continue;
        }
        std::unique_ptr<CSqlItem> row(new (std::nothrow) CSqlItem);
        if (!row) break;
        row->SerializeValues(names, *buffer, &templ);
        if (buffer->IsCut() || buffer->GetUsed() != n) break;
        if (m_Rows.Add(std::move(row)) < 0) break;
        ok = TRUE;
    }
    file.Close();
    if (!ok || !haveNames) {
        m_Rows.Clear();
        m_NewestStamp.Clear();
        return FALSE;
    }
    m_NewestStamp = newest;
    return TRUE;
}

BOOL CSqlTable::NeedsRefresh() const
{
    if (!m_StatusTime.IsEmpty() && !m_NewestStamp.IsEmpty() && m_NewestStamp > m_StatusTime) return FALSE;
    const CSqlTable* server = GetSqlConnection().GetServerDefinition(m_strName);
    if (!server) return TRUE;
    if (server->m_nStatusRows != m_Rows.GetSize() || server->m_nStatusIdSum != GetIdSum()) return TRUE;
    if (m_Rows.GetSize() == 0) return FALSE;
    return !(!server->m_StatusNewest.IsEmpty() && !m_NewestStamp.IsEmpty() && server->m_StatusNewest < m_NewestStamp);
}
