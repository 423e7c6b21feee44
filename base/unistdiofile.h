#pragma once
// CUniStdioFile: a text file whose lines reach the caller in the ANSI code
// page whatever the file holds. Opening for reading looks at the byte-order
// mark: FF FE is UTF-16LE, EF BB BF is UTF-8, anything else ANSI. Writing
// uses the encoding the caller sets after Open (UTF-16LE by default, with
// its mark written once before the first text).
//
// The file is opened in binary mode underneath and the framework's text mode
// is kept by this class for every encoding: when the caller did not ask for
// typeBinary, a CR before each LF is dropped on reading, a Ctrl-Z ends an
// ANSI or UTF-8 file, and each LF is written as CR LF (in UTF-16 as the code
// units CR LF). Lines are read whole, however long.
//
// States: closed; open for reading (read encoding fixed by Open, position
// after the mark); open for writing (mark flag clear until the first UTF-16
// text). One object belongs to one thread.

#include "fw/cstring.h"
#include "fw/stdiofile.h"

class CUniStdioFile : public CStdioFile {
public:
    enum Encoding {
        encodingUtf16 = 0,
        encodingAnsi = 1,
        encodingUtf8 = 2
    };

    CUniStdioFile() = default;
    ~CUniStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;

    // One line converted to ANSI, without its line end. FALSE at the end of
    // the file, the line then empty.
    BOOL ReadString(CString& line);
    using CStdioFile::ReadString;
    // The text in the write encoding (ANSI input).
    BOOL WriteString(const char* text);

    // The line's bytes as they stand in the file.
    BOOL ReadAnsiLine(CString& line);
    // One line of UTF-16LE code units.
    BOOL ReadWideLine(CStringW& line);
    // Writes the mark FF FE once per object, then the text as UTF-16LE.
    BOOL WriteWide(const CStringW& text);

    int m_nReadEncoding = encodingAnsi;
    int m_bBomWritten = 0;
    int m_nWriteEncoding = encodingUtf16;

private:
    BOOL WriteBytes(const char* data, size_t count);

    bool m_textMode = true;
    bool m_atEnd = false;  // met a Ctrl-Z in text mode; cleared by Seek
};

// Writes text as a plain text file (framework text mode), replacing a file of
// that name. FALSE, without a message, when it cannot be created or written.
BOOL SaveTextFile(const CString& path, const CString& text);
