#pragma once
// What the record store uses of the online store: the connection's logged-in
// flag, the row type, row lists, online tables with their row mirrors and
// the table registry. The online-store layer derives its tables from
// CSqlTable and installs a factory on the connection; until then a table
// has no server and every request fails. store/sqlmemory.h is a table held
// in memory for tests.
//
// Rows are named text fields. Numbers are read over 64 bits and kept in 32
// (so "4294967295" and "-1" both give 0xFFFFFFFF); dates are
// "yyyy-mm-dd", the stamp is the field "stamp" as "yyyy-mm-dd hh:mm:ss".

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/arrays.h"
#include "base/date.h"
#include "base/timestamp.h"
#include "base/uniarray.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CSqlItem {
public:
    CString GetText(const char* name) const;  // empty when absent
    void SetText(const char* name, const CString& text);
    BOOL HasField(const char* name) const;
    LONG GetLong(const char* name) const;  // 0 when absent
    void SetULong(const char* name, DWORD value);  // "%lu"
    void SetLong(const char* name, LONG value);    // "%ld"
    int GetInt(const char* name) const;
    void SetInt(const char* name, int value);  // "%d"
    void GetDate(const char* name, CDate& date) const;  // empty when absent
    void SetDate(const char* name, const CDate& date);  // "0000-00-00" when empty
    void GetDateTime(CTimeStamp& stamp) const;
    CTimeStamp GetStamp() const;
    void SetDateTime(const CTimeStamp& stamp);
    // Total length of all field names and values.
    int GetTextLength() const;
    int GetFieldCount() const { return static_cast<int>(m_Fields.size()); }
    void RemoveAll() { m_Fields.clear(); }

private:
    std::map<std::string, CString> m_Fields;
};

// The element type of filters; nothing here reads it.
struct SqlFilterItem {
    CString m_strField;
    CString m_strValue;
};

class CSqlItemList {
public:
    // Index of the appended copy, negative on failure.
    int AddCopy(const CSqlItem& row);
    int GetSize() const { return m_Rows.GetSize(); }
    CSqlItem* GetAt(int index) { return m_Rows.GetAt(index); }
    const CSqlItem* GetAt(int index) const { return m_Rows.GetAt(index); }
    // Rows, id index and reply stamp.
    void RemoveAll();

    CMyDWordArray m_Ids;
    CTimeStamp m_ReplyStamp;

private:
    Uni::BasicClassArrayT<CSqlItem> m_Rows;
};

struct CSqlColumn {
    CString m_strName;
    int m_nType = 0;  // 0 integer, 1 text, 2 date, 4 timestamp, ... up to 7
    int m_nWidth = 0;
    CString m_strDefault;
};

class CSqlTable {
public:
    CSqlTable() = default;
    virtual ~CSqlTable() = default;
    // The registry keeps copies.
    virtual std::unique_ptr<CSqlTable> Clone() const;

    // Definition.
    // Adds the column unless one of that name (ignoring case) exists.
    void AddColumn(const char* name, int type, int width, const char* defaultText);
    int FindColumn(const char* name) const;
    // Clears the columns, the row cursor and the flags, sets load pending.
    void ResetDefinition();
    const CString& GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name; }

    // Requests; the base has no server and fails them. The mirror
    // operations work on m_Rows.
    virtual BOOL Insert(CSqlItem& row);
    virtual BOOL Update(CSqlItem& row);
    virtual BOOL GetById(DWORD id, CSqlItem& row);
    virtual BOOL Delete(DWORD id);
    // The next mirrored row, null at the end (which resets the cursor).
    virtual CSqlItem* GetNextPtr();
    virtual BOOL GetNext(CSqlItem& row);
    virtual int GetRowCount() const;
    // A cursor at the row count makes the next GetNextPtr return null.
    virtual void SetCursor(int cursor) { m_nCursor = cursor; }
    int GetCursor() const { return m_nCursor; }
    virtual BOOL Refresh(BOOL check, BOOL flag);
    virtual void EnsureLoaded();
    virtual BOOL LoadCache();
    virtual BOOL InsertMany(CSqlItemList& rows, BOOL flag);
    virtual BOOL UpdateMany(CSqlItemList& rows);
    virtual BOOL DeleteMany(CSqlItemList& rows);
    virtual BOOL UpdateManyMerged(CSqlItemList& rows);
    // Drops the table on the server and clears the mirror.
    virtual BOOL DropOnServer();

    CString m_strName;
    std::vector<CSqlColumn> m_Columns;
    BOOL m_bLocalOnly = FALSE;
    BOOL m_bLazy = FALSE;
    BOOL m_bLoadPending = FALSE;

protected:
    void CopyDefinitionTo(CSqlTable& other) const;

    CSqlItemList m_Rows;
    int m_nCursor = 0;
};

// The one online-store connection.
class CSqlBase {
public:
    typedef std::function<std::unique_ptr<CSqlTable>()> TableFactory;

    BOOL IsLoggedIn() const { return m_bLoggedIn; }
    void SetLoggedIn(BOOL loggedIn) { m_bLoggedIn = loggedIn ? TRUE : FALSE; }
    // Who makes the tables; null gives tables without a server.
    void SetTableFactory(TableFactory factory) { m_Factory = std::move(factory); }
    std::unique_ptr<CSqlTable> NewTable() const;

private:
    BOOL m_bLoggedIn = FALSE;
    TableFactory m_Factory;
};

CSqlBase& GetSqlBase();

class CSqlTableRegistry {
public:
    // The registered table, or the registry's own empty table.
    CSqlTable* Find(const char* name);
    // Keeps a copy unless a table of that name is registered.
    void Add(const CSqlTable& table);
    // Drops every registered table except "files" and the local-only ones.
    BOOL DropAllOnServer();
    void RemoveAll() { m_Tables.clear(); }
    int GetCount() const { return static_cast<int>(m_Tables.size()); }

private:
    std::vector<std::unique_ptr<CSqlTable>> m_Tables;
    CSqlTable m_Empty;
};

CSqlTableRegistry& GetSqlTableRegistry();
