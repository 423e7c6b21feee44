#pragma once
// CSqlOption: one option row of the online options table (record type 200,
// columns id, stamp, section (40), name (40), value (500)), and the lookup
// of a row by section and name.
//
// A lookup that finds its row ends the pass over the table there (the
// record base's StopReading), so the next lookup starts a pass of its own.

#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/vardata2.h"

enum : int {
    kOptionRecordType = 200
};
enum : int {
    kOptionSectionWidth = 40,
    kOptionNameWidth = 40,
    kOptionValueWidth = 500
};

// The one option-table name; "options<program number>" when it is empty
// at a call. The application sets "t3_option" before the first use.
CString& GetOptionTableName();

class CSqlOption : public CVarData2 {
public:
    CSqlOption();

    void Reset() override;
    // "id" and "stamp" of the base, then section, name and value.
    void Exchange(CVarExchange& exchange) override;
    // Writes every row of the table's cache with a non-empty name into the
    // settings file of the online store (IStoreServices::GetOptionIniPath);
    // FALSE when the cache cannot be loaded.
    BOOL DownloadAll() override;
    // The same from a loaded table into a given file; rows whose names the
    // file refuses are skipped (FALSE then).
    static BOOL DownloadRows(CSqlTable& table, const CString& iniPath);

    // Copies of the fields.
    CString GetSection() const { return m_strSection; }
    CString GetName() const { return m_strName; }
    CString GetValue() const { return m_strValue; }
    void SetValue(const CString& value) { m_strValue = value; }

    CString m_strSection;
    CString m_strName;
    CString m_strValue;
};

// The registered options table, or null when none is registered.
CSqlTable* GetOptionTable();

enum FindOptionResult {
    optionNotFound = 0,
    optionFound = 1,
    optionReadFailed = 2
};
// Resets option, then reads the option records (the online table while the
// online store is in use, else the local block file) up to the first whose
// name and section equal the arguments ignoring case; option keeps its
// fields. A match without id, or an options table that is not registered,
// gives optionReadFailed, never optionNotFound, so that no caller adds a
// second row for a key.
FindOptionResult LookupOption(const CString& section, const CString& name, CSqlOption& option);
// LookupOption as a truth value: TRUE only for optionFound; a failed read
// counts as no match.
BOOL FindOption(const CString& section, const CString& name, CSqlOption& option);
