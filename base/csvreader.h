#pragma once
// CCsvReader: the records of a CSV text file as Windows-1252 fields.
//
// Encoding, from the file's first bytes: EF BB BF UTF-8, FF FE UTF-16 LE,
// FE FF UTF-16 BE; without a byte-order mark, UTF-16 LE when the first two
// units are ASCII letters with a zero high byte, UTF-8 when the bytes are
// well-formed UTF-8 with at least one multi-byte sequence, else
// Windows-1252. Characters the code page lacks become '?', ill-formed
// sequences U+FFFD and so '?'; both are counted. NUL characters are dropped
// (and counted).
//
// Separator: a first line "sep=X" names it (and is no record); otherwise it
// is detected in the first line from the tabs, semicolons and commas outside
// double quotes: ';' when semicolons outnumber both others, TAB when tabs
// do, else ','.
//
// Fields: a double quote opens quoting only as a field's first character;
// inside, "" is one quote and a single quote ends the quoting (what follows
// it up to the separator is taken as it stands). A record goes on across
// line breaks while a quote is open; a quote that never closes before the
// end of the file ends at the end of its line, its text taken as it stands.
// Apostrophes are ordinary characters. Lines end with CR LF, LF or CR;
// empty lines are no records.

#include <string>

#include "fw/array.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CCsvReader {
public:
    enum Encoding {
        kCp1252,
        kUtf8,
        kUtf8Bom,
        kUtf16Le,
        kUtf16Be
    };
    enum Result {
        kOk,
        kOpenFailed,
        kTooLarge,
        kReadFailed
    };
    enum : int {
        kMaxFields = 1024,          // further fields of a record are dropped (and counted)
        kMaxFileBytes = 512 << 20,  // larger files are refused
    };

    CCsvReader() = default;

    // Reads and decodes the whole file; the position is at the first record.
    Result OpenFile(const CString& path);
    // The same for bytes in memory.
    void SetBytes(const std::string& bytes);

    Encoding GetEncoding() const { return m_Encoding; }
    char GetSeparator() const { return m_cSeparator; }
    // The next record's fields; FALSE at the end of the text.
    BOOL ReadRecord(CStringArray& fields);
    // Back to the first record.
    void Rewind();
    // Characters read so far and in all (for progress).
    size_t GetPosition() const { return m_nPos; }
    size_t GetLength() const { return m_Text.size(); }
    // 1-based line where the last record read began.
    int GetRecordLine() const { return m_nRecordLine; }
    // Characters replaced or dropped while decoding, fields dropped beyond
    // kMaxFields.
    int GetLossyChars() const { return m_nLossy; }
    int GetDroppedFields() const { return m_nDroppedFields; }

    // The separator rule above, for one line.
    static char DetectSeparator(const char* line, size_t length);
    // Detection of the encoding from the first bytes and the bytes' form.
    static Encoding DetectEncoding(const std::string& bytes);

private:
    // Decodes the file's bytes in m_Text into Windows-1252 in place.
    void Decode();
    void Start();
    // After a quote at m_Text[open]: the index of the closing quote, or
    // npos when none comes before the end.
    size_t FindClosingQuote(size_t open) const;

    std::string m_Text;   // Windows-1252
    std::string m_Field;  // a quoted field's text, its buffer kept
    Encoding m_Encoding = kCp1252;
    char m_cSeparator = ',';
    size_t m_nPos = 0;
    size_t m_nStart = 0;  // first record
    int m_nLine = 1;
    int m_nStartLine = 1;
    int m_nRecordLine = 0;
    int m_nLossy = 0;
    int m_nDroppedFields = 0;
};
