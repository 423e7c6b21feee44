/*
 * Turns the bytes of a text file into ANSI lines and ANSI text back into bytes, while the base
 * class handles the file in binary mode. Open picks the read encoding; ReadString follows it to
 * ReadAnsiLine or ReadWideLine and converts what they return. WriteString follows m_nWriteEncoding
 * instead and ends in WriteBytes or WriteWide. Open resets the Ctrl-Z and mark flags but leaves
 * m_nWriteEncoding as it was.
 */
#include "base/unistdiofile.h"

#include <string>

#include "base/codepage.h"

CUniStdioFile::~CUniStdioFile() = default;

BOOL CUniStdioFile::Open(const char* fileName, UINT openFlags, CFileException* error)
{
    m_textMode = (openFlags & typeBinary) == 0;
    m_atEnd = false;
    m_bBomWritten = 0;
    m_nReadEncoding = encodingAnsi;
    // The base must not translate line ends: dropping or adding single bytes would break the
    // two-byte units of UTF-16.
    UINT flags = (openFlags & ~static_cast<UINT>(typeText)) | typeBinary;
    if (!CStdioFile::Open(fileName, flags, error))
        return FALSE;
    // A write-only file cannot be read for a mark; a read-write file goes on to the check.
    if ((openFlags & (modeWrite | modeReadWrite)) == modeWrite)
        return TRUE;

    unsigned char mark[3] = {0, 0, 0};
    UINT got = Read(mark, 2);
    if (got == 2 && mark[0] == 0xFF && mark[1] == 0xFE) {
        m_nReadEncoding = encodingUtf16;
        return TRUE;
    }
    if (got == 2 && mark[0] == 0xEF && mark[1] == 0xBB && Read(mark + 2, 1) == 1 && mark[2] == 0xBF) {
        m_nReadEncoding = encodingUtf8;
        return TRUE;
    }
    // No mark, so the bytes just read are text and must be read again.
    CStdioFile::Seek(0, begin);
    return TRUE;
}

ULONGLONG CUniStdioFile::Seek(LONGLONG offset, UINT from)
{
    m_atEnd = false;
    return CStdioFile::Seek(offset, from);
}

BOOL CUniStdioFile::ReadAnsiLine(CString& line)
{
    line.Empty();
    if (!IsOpen() || m_atEnd)
        return FALSE;
    if (!CStdioFile::ReadString(line))
        return FALSE;
    if (!m_textMode)
        return TRUE;
    // For "ab", Ctrl-Z, "cd" this call returns "ab" and the next one FALSE; a Ctrl-Z at the start
    // of a line returns FALSE at once.
    int ctrlZ = line.Find('\x1A');
    if (ctrlZ >= 0) {
        m_atEnd = true;
        line = line.Left(ctrlZ);
        if (ctrlZ == 0)
            return FALSE;
    }
    int n = line.GetLength();
    if (n > 0 && line[n - 1] == '\r')
        line = line.Left(n - 1);
    return TRUE;
}

BOOL CUniStdioFile::ReadWideLine(CStringW& line)
{
    line.Empty();
    if (!IsOpen())
        return FALSE;
    std::basic_string<WCHAR> units;
    // Tells an empty line from the end of the file: a lone LF sets it and returns TRUE.
    bool any = false;
    unsigned char chunk[2];
    while (Read(chunk, 2) == 2) {
        any = true;
        WCHAR unit = static_cast<WCHAR>(chunk[0] | (chunk[1] << 8));
        if (unit == 0x000A)
            break;
        units.push_back(unit);
    }
    if (!any)
        return FALSE;
    if (!units.empty() && units.back() == 0x000D)
        units.pop_back();
    // A NUL code unit would end the text early in every later conversion.
    for (WCHAR& unit : units)
        if (unit == 0)
            unit = '?';
    line = CStringW(units.c_str(), static_cast<int>(units.size()));
    return TRUE;
}

BOOL CUniStdioFile::ReadString(CString& line)
{
    line.Empty();
    switch (m_nReadEncoding) {
    case encodingUtf16: {
        CStringW wide;
        if (!ReadWideLine(wide))
            return FALSE;
        line = WideToAnsi(wide);
        return TRUE;
    }
    case encodingUtf8: {
        CString raw;
        if (!ReadAnsiLine(raw))
            return FALSE;
        line = WideToAnsi(Utf8ToWide(raw));
        return TRUE;
    }
    default:
        return ReadAnsiLine(line);
    }
}

BOOL CUniStdioFile::WriteBytes(const char* data, size_t count)
{
    if (!m_textMode)
        return Write(data, static_cast<UINT>(count));
    std::string out;
    // Room for one CR per 16 bytes; with more of them the string grows.
    out.reserve(count + count / 16);
    for (size_t i = 0; i < count; ++i) {
        if (data[i] == '\n')
            out.push_back('\r');
        out.push_back(data[i]);
    }
    return Write(out.data(), static_cast<UINT>(out.size()));
}

BOOL CUniStdioFile::WriteString(const char* text)
{
    if (!IsOpen())
        return FALSE;
    CString ansi(text);
    switch (m_nWriteEncoding) {
    case encodingAnsi:
        return WriteBytes(ansi.GetString(), static_cast<size_t>(ansi.GetLength()));
    case encodingUtf8: {
        CString utf8 = AnsiToUtf8(ansi);
        return WriteBytes(utf8.GetString(), static_cast<size_t>(utf8.GetLength()));
    }
    default:
        return WriteWide(AnsiToWide(ansi));
    }
}

BOOL CUniStdioFile::WriteWide(const CStringW& text)
{
    if (!IsOpen())
        return FALSE;
    std::string bytes;
    if (!m_bBomWritten) {
        bytes.append("\xFF\xFE");
        m_bBomWritten = 1;
    }
    for (int i = 0; i < text.GetLength(); ++i) {
        WCHAR unit = text[i];
        // The count is needed because the CR unit 0D 00 contains a NUL, at which a plain append
        // would stop.
        if (unit == 0x000A && m_textMode)
            bytes.append("\r\0", 2);
        // Low byte first: 0x20AC is written as AC 20.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

BOOL SaveTextFile(const CString& path, const CString& text)
{
    CStdioFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText))
        return FALSE;
    BOOL written = file.WriteString(text);
    // Close runs even after a failed write, and its own failure counts, since buffered text may
    // reach the file only then.
    BOOL closed = file.Close();
    return written && closed;
}
