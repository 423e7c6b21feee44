#pragma once
// The address file of the first program version ("adressen.dat"), read for
// the take-over of its data and never written.
//
// The file is a plain row of 500-byte records, record n at offset n * 500,
// no header; the record count is the length / 500 rounded up (a short last
// record is filled with zeros). Integers little-endian, texts in the ANSI
// code page ending at their first NUL or at the end of their field.
//
//   offset  width  member
//   0       1      used: 1 = used record, 0 = free slot
//   1       4      number (signed), the user's record number
//   5       4      extern (signed), a second number
//   9       40     name
//   49      2      type (signed), 0 or more
//   51      2      symbol (signed), -1 (none) .. 999
//   53      4      created, packed date: day | month << 8 | year << 16
//   57      1      salutation (0, 1 persons; 2 and above no person)
//   58      4      birthday, packed date
//   62      12     not used
//   74      40     street
//   114     40     city
//   154     40     photo, a file of the version-1 picture folder
//   194     20     phone
//   214     20     office phone
//   234     20     fax
//   254     20     mobile
//   274     60     e-mail
//   334     30     not used
//   364     13     group flags: flag k in bit k % 8 of byte k / 8 (100 used)
//   377     123    not used
//
// Reading: the file is opened for reading only (sharing reading and
// writing) and never created; records are read in windows of 524 records.
// A used record that is damaged is repaired in memory only: a used flag
// other than 0 becomes 1, a number below -1 becomes 0, an unterminated
// name loses its last byte, a negative type becomes 0 and a symbol outside
// -1..999 becomes -1. Free slots are skipped.

#include <memory>

#include "base/date.h"
#include "fw/cstring.h"
#include "fw/file.h"
#include "fw/platform.h"

enum : int {
    OLD_RECORD_SIZE = 500,
    OLD_WINDOW_BYTES = 262144,
    OLD_WINDOW_RECORDS = OLD_WINDOW_BYTES / OLD_RECORD_SIZE,
    OLD_GROUP_COUNT = 100,
};

class CAdresse1 {
public:
    // Reads one record of up to OLD_RECORD_SIZE bytes (missing ones are 0).
    void Deserialize(const BYTE* bytes, size_t size);
    BOOL IsValid() const;
    void Repair();

    BOOL IsUsed() const { return m_nBelegt == 1; }
    int GetRecordNumber() const { return m_nDnr; }
    int GetNumber() const { return m_nNummer; }
    int GetExtern() const { return m_nExtern; }
    int GetType() const { return m_nTyp; }
    int GetSymbol() const { return m_nSymbol; }
    CString GetName() const { return Text(9, 40); }
    CString GetStreet() const { return Text(74, 40); }
    CString GetCity() const { return Text(114, 40); }
    CString GetPhoto() const { return Text(154, 40); }
    CString GetPhone() const { return Text(194, 20); }
    CString GetOfficePhone() const { return Text(214, 20); }
    CString GetFax() const { return Text(234, 20); }
    CString GetMobile() const { return Text(254, 20); }
    CString GetEmail() const { return Text(274, 60); }
    CDate GetBirthday() const;
    CDate GetCreated() const;
    int GetSalutation() const { return m_bytes[57]; }
    BOOL GetGroupFlag(int group) const;

    void SetRecordNumber(int dnr) { m_nDnr = dnr; }

private:
    CString Text(int offset, int width) const;

    BYTE m_bytes[OLD_RECORD_SIZE] = {};
    int m_nBelegt = 0;
    int m_nDnr = 0;
    int m_nNummer = 0;
    int m_nExtern = 0;
    int m_nTyp = 0;
    int m_nSymbol = -1;
};

// The clock of the table's lock retries: a window's byte range is locked
// before it is read, retried after 500 ms pauses for at most 5000 ms.
// Tests install their own clock so that waiting takes no time.
class COldBaseClock {
public:
    virtual ~COldBaseClock() = default;
    virtual ULONGLONG NowMs();
    virtual void Pause(DWORD ms);
};
// nullptr returns to the real clock.
void SetOldBaseClockForTest(COldBaseClock* clock);

// The address table of version 1, read-only. States: closed (no file);
// open (open count > 0); reading (an iteration holds one open count and a
// window of records). The file is closed when the count falls to 0.
class CAdresseBase {
public:
    explicit CAdresseBase(const CString& path = CString());
    ~CAdresseBase();
    CAdresseBase(const CAdresseBase&) = delete;
    CAdresseBase& operator=(const CAdresseBase&) = delete;

    void SetPath(const CString& path);
    CString GetPath() const { return m_strPath; }
    // Nested; FALSE when the file does not exist or cannot be read.
    BOOL Open();
    void Close();
    BOOL IsOpen() const { return m_nOpenCount > 0; }
    // Of the open file, else of the file on disk (0 when missing).
    UINT GetRecordCount();
    // The next used record in file order, repaired in memory when damaged;
    // FALSE at the end, after which the next call starts again.
    BOOL ReadNext(CAdresse1& record);
    // Makes the next ReadNext end the iteration.
    void StopReading() { m_bStop = TRUE; }
    // TRUE when the last iteration ended on a read error.
    BOOL HadError() const { return m_bError; }

private:
    BOOL LoadWindow(UINT first);
    // Retried as the clock above says; FALSE when the range stays locked.
    BOOL LockRange(ULONGLONG offset, ULONGLONG length);
    BOOL UnlockRange(ULONGLONG offset, ULONGLONG length);
    void EndIteration();

    CString m_strPath;
    CFile m_File;
    int m_nOpenCount = 0;
    std::unique_ptr<BYTE[]> m_window;
    UINT m_nWindowFirst = 0;
    UINT m_nWindowRecords = 0;
    UINT m_nPosition = 0;
    UINT m_nRecordCount = 0;
    ULONGLONG m_nFileLength = 0;
    BOOL m_bReading = FALSE;
    BOOL m_bError = FALSE;
    BOOL m_bStop = FALSE;
};
