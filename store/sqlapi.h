#pragma once
// What the record store uses of the online store: the connection's logged-in
// flag, the row type, row lists, online tables with their row mirrors and
// the table registry. The online-store layer derives its tables from
// CSqlTable and installs a factory on the connection; until then a table
// has no server and every request fails. store/sqlmemory.h is a table held
// in memory for tests.
//
// The online-store client (cloud/) is the connection: it installs itself
// with SetSqlConnection when it is made. Until then the store sees a
// connection that is never logged in.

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

// One row as named text fields, in the form the server sends. Each field
// keeps one cached number shared by the typed getters: the first typed read
// after a text change fills it, a typed setter writes it; -3 means not
// converted yet. A field holds one kind of value and is read with one getter.
//
// Packed forms in the cache: a date is year << 9 | month << 5 | day; a stamp
// is CTimeStamp::GetKey (months since January 2000 << 22 | day << 17 |
// hour << 12 | minute << 6 | second).
//
// Text forms:
//   row text   name:=value fields joined by tabs ("item" lines)
//   column     values joined by tabs, names given apart ("data" lines)
//              Both carry values escaped by EscapeString with "=" as
//              "&#61;".
//   key=value  one scrambled "name=value" line per field, "=" in the value
//              as "&#003d;" (the stored login reply)
//   values     the texts of given names, NUL-terminated, in a CVarBuffer
class CVarBuffer;

class CSqlItem {
public:
    enum : LONG { kNotConverted = -3 };

    CSqlItem() = default;
    CSqlItem(const CSqlItem&) = default;
    CSqlItem& operator=(const CSqlItem&) = default;
    virtual ~CSqlItem() = default;

    virtual void Clear() { m_Fields.clear(); }
    void RemoveAll() { Clear(); }
    void Copy(const CSqlItem& other) { m_Fields = other.m_Fields; }
    // Copies every field of other except "id" and "stamp".
    void MergeFields(const CSqlItem& other);

    BOOL HasField(const char* name) const;
    const CString& GetText(const char* name) const;  // empty when absent
    void SetText(const char* name, const CString& text);
    // Read over 64 bits and kept in 32 (so "4294967295" and "-1" both give
    // 0xFFFFFFFF); 0 when absent.
    LONG GetLong(const char* name) const;
    int GetInt(const char* name) const;
    // Converted on every call, never cached; 0 when absent.
    ULONGLONG GetULong(const char* name) const;
    void SetULong(const char* name, DWORD value);  // "%lu"
    void SetLong(const char* name, LONG value);    // "%ld"
    void SetInt(const char* name, int value);      // "%d"
    void GetDate(const char* name, CDate& date) const;  // empty when absent
    CDate GetDateValue(const char* name) const;
    void SetDate(const char* name, const CDate& date);  // "0000-00-00" when empty
    // The field "stamp".
    void GetDateTime(CTimeStamp& stamp) const;
    CTimeStamp GetStamp() const;
    void SetDateTime(const CTimeStamp& stamp);
    // Total length of all field names and values.
    int GetTextLength() const;
    int GetFieldCount() const { return static_cast<int>(m_Fields.size()); }
    // In field order (bytewise by name).
    void GetFieldNames(Uni::StringArray& names) const;

    // TRUE when the row has a field afterwards.
    BOOL ParseText(const CString& text);
    BOOL ParseRow(const Uni::StringArray& names, const CString& text);
    // A missing file reads as no fields and TRUE; FALSE when it cannot be
    // opened or created.
    BOOL ReadKeyValueFile(const CString& path);
    BOOL WriteKeyValueFile(const CString& path) const;
    // Writes or reads the texts of names by the buffer's direction; reading
    // starts from a copy of templ (or no fields).
    void SerializeValues(const Uni::StringArray& names, CVarBuffer& buffer, const CSqlItem* templ);

    // The value of a row text or column piece.
    static CString DecodeValue(const CString& escaped);

private:
    struct Field {
        CString text;
        mutable LONG slot = kNotConverted;
    };
    const Field* FindField(const char* name) const;
    void SetField(const char* name, const CString& text, LONG slot);

    std::map<std::string, Field> m_Fields;
};

// The element type of filters; nothing here reads it.
struct SqlFilterItem {
    CString m_strField;
    CString m_strValue;
};

// Rows in order. An indexed list (a table's mirror) keeps the "id" of every
// row at the row's position and replaces a row whose id it already holds;
// a reply list just appends. Positions outside the list give an empty
// default row.
class CSqlItemList {
public:
    explicit CSqlItemList(BOOL indexed = FALSE) : m_bIndexed(indexed) {}
    CSqlItemList(const CSqlItemList&) = delete;
    CSqlItemList& operator=(const CSqlItemList&) = delete;

    // Position of the row, -1 (nothing added) when row is null or memory
    // runs out.
    int Add(std::unique_ptr<CSqlItem> row);
    int AddCopy(const CSqlItem& row);
    int AddParsed(const CString& text);
    int AddRow(const Uni::StringArray& names, const CString& text);
    int GetSize() const { return m_Rows.GetSize(); }
    CSqlItem* GetAt(int index) { return m_Rows.GetAt(index); }
    const CSqlItem* GetAt(int index) const { return m_Rows.GetAt(index); }
    // Rows, id index and server time.
    void Clear();
    void RemoveAll() { Clear(); }
    BOOL IsIndexed() const { return m_bIndexed; }
    const CTimeStamp& GetServerTime() const { return m_ReplyStamp; }
    void SetServerTime(const CTimeStamp& time) { m_ReplyStamp = time; }
    const CMyDWordArray& GetIds() const { return m_Ids; }

    CMyDWordArray m_Ids;
    CTimeStamp m_ReplyStamp;  // the reply's "now"

private:
    BOOL m_bIndexed;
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

// What the store asks of the one online-store connection.
class CSqlConnection {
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

// The installed connection, else a default one that is never logged in.
CSqlConnection& GetSqlConnection();
// The client installs itself once; null goes back to the default.
void SetSqlConnection(CSqlConnection* connection);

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
