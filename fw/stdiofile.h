#pragma once
// CStdioFile: a buffered CFile for text, with MFC's (that is, the C
// runtime's) text mode.
//
// Text mode (typeText, or neither typeText nor typeBinary): reading turns
// CR LF into LF and stops at a Ctrl-Z (0x1A) as at the end of the file; a CR
// not followed by LF is kept. Writing turns every LF into CR LF. Binary mode
// (typeBinary) passes bytes unchanged, so CR LF lines read back with the CR.
// Positions are byte offsets in the file in both modes.
//
// Writes are buffered: a failing OS write shows up at the WriteString /
// Write that fills the buffer, or at Flush, Seek or Close. Flush hands the
// buffer to the OS (like fflush; CFile::Flush also syncs to the disk).
// Close writes what is pending; it returns FALSE if that failed.
// Files opened with modeWrite start at offset 0 (no append mode); call
// SeekToEnd to append.

#include <vector>

#include "fw/cstring.h"
#include "fw/file.h"

class CStdioFile : public CFile {
public:
    CStdioFile() = default;
    ~CStdioFile() override;

    BOOL Open(const char* fileName, UINT openFlags, CFileException* error = nullptr) override;
    BOOL Close() override;
    void Abort() override;

    // Reads the next line without its LF into line. FALSE at the end of the
    // file (or on an error, see GetLastOsError) with line empty; an empty
    // line gives TRUE. In binary mode a CR before the LF stays in line.
    BOOL ReadString(CString& line);
    // fgets: reads up to maxChars - 1 characters, stopping after an LF,
    // which is kept; NUL-terminates. Returns buffer, or nullptr when nothing
    // was read.
    char* ReadString(char* buffer, UINT maxChars);
    // Writes text, without adding a line end.
    BOOL WriteString(const char* text);

    UINT Read(void* buffer, UINT count) override;
    BOOL Write(const void* buffer, UINT count) override;
    ULONGLONG Seek(LONGLONG offset, UINT from) override;
    ULONGLONG GetPosition() const override;
    ULONGLONG GetLength() const override;
    BOOL SetLength(ULONGLONG newLength) override;
    BOOL Flush() override;

    bool IsTextMode() const { return m_text; }

private:
    // Buffer states:
    //   idle     m_buf holds nothing; the OS position is the file position.
    //   reading  m_buf[m_pos, m_len) is read ahead; the file position is the
    //            OS position minus (m_len - m_pos).
    //   writing  m_buf[0, m_len) waits to be written at the OS position; the
    //            file position is the OS position plus m_len.
    // m_atCtrlZ: text mode met a Ctrl-Z; reads return nothing until a Seek.
    enum class State {
        idle,
        reading,
        writing
    };

    void ResetBuffer();
    bool Fill();
    bool FlushPending();
    bool EnterWriting();
    bool LeaveReading();
    bool WriteRaw(const char* data, size_t count);
    bool WriteText(const char* data, size_t count);
    size_t ReadRaw(char* dest, size_t count);
    size_t ReadText(char* dest, size_t count, bool toLineEnd);

    std::vector<char> m_buf;
    size_t m_pos = 0;
    size_t m_len = 0;
    State m_state = State::idle;
    bool m_text = true;
    bool m_atCtrlZ = false;
};
