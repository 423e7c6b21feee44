#pragma once
// The private profile functions that keep "data.ini", and the checked layer
// the settings use on top of them.
//
// Raw functions: GetPrivateProfileStringA / WritePrivateProfileStringA in
// the win build (profile_win.cpp); natively an emulation of what they do
// (profile_posix.cpp), checked against the real ones by one table of cases:
// - Lines end at CR or LF; each is trimmed of tab, LF, VT, FF, CR, blank
//   and 0x1A at both ends; empty lines are dropped when the file is written.
// - "[name]" (up to the last "]") starts a section, its name trimmed; a line
//   with "[" and no later "]" is an ordinary line. Lines before the first
//   section form a section without a name.
// - "key=value": the key before the first "=", both parts trimmed; a line
//   without "=" is a key without value and reads as the default.
// - Names are compared trimmed and ignoring case (ASCII letters only); only
//   the first section of a name and the first key of a name in it count.
// - A read removes one pair of equal quotes (' or ") around the value and
//   cuts it to size - 1 characters; a missing key gives the default without
//   trailing blanks and with its quotes removed the same way.
// - A write trims the value, appends a new key to its section and a new
//   section to the file, and writes every line as it is kept followed by
//   CR LF. An unchanged value leaves the file untouched. A null value
//   deletes the key, a null key the first section of that name.
// - Natively, files are ANSI, or UTF-8 when they start with its byte-order
//   mark (names and values converted both ways). Writes go to a temporary
//   file renamed over the old one. A file that cannot be read whole (a read
//   error, a NUL byte, UTF-8 that does not convert back unchanged) reads as
//   empty and is never written over.

#include "fw/cstring.h"
#include "fw/platform.h"

// As GetPrivateProfileStringA with a section and a key (no key lists).
DWORD PrivateProfileGetString(const char* section, const char* key, const char* defaultValue,
                              char* buffer, DWORD size, const char* path);
// As WritePrivateProfileStringA.
BOOL PrivateProfileWriteString(const char* section, const char* key, const char* value,
                               const char* path);

// The checked layer. A value can never add a key or a section:
// - a section is refused when it is empty once trimmed, or holds a byte
//   below 0x20 (CR, LF, tab, ...), "[" or "]";
// - a key is refused when it is empty once trimmed, holds a byte below
//   0x20 or "=", or starts (trimmed) with "[" or ";";
// - CR and LF are removed from values; a value is cut to kProfileValueMax
//   characters, on writing and on reading.
// A value that the file form would change (blanks or controls at its ends,
// or enclosed in a pair of equal quotes) is written inside double quotes,
// so that it reads back as it was written. A refused name reads as missing.
enum {
    kProfileValueMax = 8095
};

BOOL IsProfileSectionName(const CString& section);
BOOL IsProfileKeyName(const CString& key);
// The value without CR and LF.
CString CleanProfileValue(const CString& value);

// FALSE when the key is missing or a name is refused; a stored value longer
// than kProfileValueMax comes back cut to that length.
BOOL ReadProfileValue(const CString& path, const CString& section, const CString& key,
                      CString& value);
// FALSE when a name or the value is refused or the file cannot be written.
BOOL WriteProfileValue(const CString& path, const CString& section, const CString& key,
                       const CString& value);
// TRUE also when the key did not exist; FALSE for a refused name or a
// failed write.
BOOL DeleteProfileValue(const CString& path, const CString& section, const CString& key);
