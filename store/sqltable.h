#pragma once
// The online tables as the record store sees them.
//
// CSqlConnection is the narrow statement interface a table sends through:
// the online-store client (cloud/CSqlBase) implements it and the store's
// services hand it over (store/storeservices.h); tests/common/sqlmemory.h is
// a fake of it for tests. Until the services are installed the store sees a
// connection that is never logged in and fails every statement.
//
// CSqlTable is one online table: its definition (columns with type, length
// and default, key columns) and a mirror of its rows, indexed by id. Reads
// are answered from the mirror; writes go to the server first and then into
// the mirror. The mirror is filled from the cache file or by a full load,
// kept current by refreshes on the rows' change stamps ("stamp > newest
// stamp", one second of overlap) and compared with the server by row count
// and id sum.
//
// Pass over the mirror (GetNext / GetNextPtr): at the start of a pass the
// table refreshes when its last refresh is more than 30 s old (with a count
// check after 5 minutes); the pass then walks the rows the mirror held at
// its start and ends at the last row or at EndPass (the record store's
// "stop reading"). A row removed during the pass keeps the next row the
// same. One pass per table at a time.
//
// Column types: 0 bigint, 1 varchar(length), 2 date, 3 time, 4 timestamp,
// 5 blob, 6 text, 7 smallint.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fw/file.h"
#include "store/sqlapi.h"

class CSqlTable;

// Table and column names that may enter SQL: a letter or "_", then letters,
// digits and "_", at most 64 in all. Names from the server and from cache
// files pass it before they are used.
BOOL IsValidSqlName(const CString& name);
// The same for a name that ends at its first NUL, as a row's field names do.
BOOL IsValidSqlName(const char* name);

class CSqlConnection {
public:
    virtual ~CSqlConnection() = default;

    BOOL IsLoggedIn() const { return m_bLoggedIn; }
    void SetLoggedIn(BOOL loggedIn) { m_bLoggedIn = loggedIn ? TRUE : FALSE; }

    // The result code of the last statement (1 = success, above 1 an
    // error the client reported).
    virtual int GetResultCode() const { return m_nDefaultResult; }
    // Milliseconds of a steady clock; 0 is never returned.
    virtual DWORD GetTickCount();
    // One line for the protocol file ("sqlprot.txt").
    virtual void LogProtocol(const CString& text);
    // The account status's figures and columns of a server table; null
    // when the status does not list it.
    virtual const CSqlTable* GetServerDefinition(const CString& table);

    // Statements; every one empties its reply and returns TRUE on success.
    // The reply of a select carries the server time of its first page.
    virtual BOOL Select(const CString& table, const CString& condition, CSqlItemList& reply);
    virtual BOOL SelectById(const CString& table, DWORD id, CSqlItem& row);
    virtual BOOL GetIds(const CString& table, CMyDWordArray& ids);
    virtual BOOL CountIds(const CString& table, LONG& count, ULONGLONG& sum);
    // Writes the new id and stamp into the row.
    virtual BOOL Insert(const CString& table, CSqlItem& row);
    // Writes ids and stamps into the rows and removes the rows the server
    // did not insert; TRUE when rows remain.
    virtual BOOL InsertMany(const CString& table, CSqlItemList& rows, BOOL skipId);
    // Writes the new stamp into the row(s).
    virtual BOOL Update(const CString& table, CSqlItem& row);
    virtual BOOL UpdateMany(const CString& table, CSqlItemList& rows);
    virtual BOOL Delete(const CString& table, DWORD id);
    virtual BOOL DeleteMany(const CString& table, const CMyDWordArray& ids);
    virtual BOOL DropTable(const CString& table);

private:
    BOOL m_bLoggedIn = FALSE;
    int m_nDefaultResult = 2;
};

// The store services' connection (IStoreServices::GetSqlConnection).
CSqlConnection& GetSqlConnection();

struct CSqlColumn {
    CString m_strName;
    int m_nType = 0;
    int m_nWidth = 0;  // the length of a varchar, else 0
    CString m_strDefault;
};

class CSqlTable {
public:
    enum : DWORD {
        kRefreshAfterMs = 30000,
        kCountCheckAfterMs = 300000
    };

    CSqlTable();
    CSqlTable(const CSqlTable&) = delete;
    CSqlTable& operator=(const CSqlTable&) = delete;

    // Definition.
    const CString& GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name; }
    // Empties the columns and key columns, ends a pass, clears the times,
    // the flags and the status figures, sets needs-load. Name and mirror
    // stay.
    void ResetDefinition();
    // Empties the mirror and the newest stamp, ends a pass, clears the times
    // and the status figures, sets needs-load. The definition stays.
    void ClearRows();
    // The definition, flags and status figures of other; not its rows.
    void CopyDefinition(const CSqlTable& other);
    // Appends unless a column of that name (ignoring case) exists.
    void AddColumn(const char* name, int type, int width, const char* defaultText);
    // The type from the server's type name: the longest known name the text
    // begins with (ignoring case), 0 for none; a varchar's length between
    // "(" and ")".
    void AddColumnFromSql(const char* name, const CString& typeText, const char* defaultText);
    int FindColumn(const char* name) const;
    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    CString GetColumnName(int index) const;
    CString GetColumnDefault(int index) const;
    // The declaration in CREATE and ALTER; empty for an unknown type.
    CString GetColumnSqlType(int index) const;
    static CString SqlTypeOf(const CString& name, int type, int width);
    // Clears the row, then sets every column to its default.
    void NewRowWithDefaults(CSqlItem& row) const;
    // Cuts every varchar value longer than its column to the column's
    // width, so that the mirror holds what the server stores; returns how
    // many values were cut (also added to GetCutValueCount).
    int FitToColumns(CSqlItem& row);
    int GetCutValueCount() const { return m_nCutValues; }

    // Rows.
    BOOL EnsureLoaded();
    BOOL LoadAll();
    // TRUE when rows arrived or rows were removed.
    BOOL Refresh(BOOL countCheck, BOOL reloadOnMismatch);
    BOOL CheckCountAndSum();
    BOOL RemoveMissing(BOOL& missing);
    // The current row from the server; the mirror follows. A failed
    // request leaves the mirror as it is.
    BOOL GetById(DWORD id, CSqlItem& row);
    BOOL GetNext(CSqlItem& row);
    CSqlItem* GetNextPtr();
    void EndPass();
    BOOL IsPassRunning() const { return m_bInPass; }
    void StoreRow(const CSqlItem& row);
    BOOL RemoveRow(DWORD id);
    BOOL Insert(CSqlItem& row);
    BOOL InsertMany(CSqlItemList& rows, BOOL keepIds);
    // As InsertMany, but the inserted rows move into the mirror instead of
    // copies of them: rows is left without rows, and ids gets their ids in
    // order. A failed send leaves rows as InsertMany does.
    BOOL InsertMany(CSqlItemList& rows, BOOL keepIds, CMyDWordArray& ids);
    BOOL Update(CSqlItem& row);
    BOOL UpdateMany(CSqlItemList& rows);
    BOOL UpdateManyMerged(CSqlItemList& rows);
    // The mirror keeps the row until the server confirms.
    BOOL Delete(DWORD id);
    BOOL DeleteMany(CSqlItemList& rows);
    BOOL Drop();
    int GetRowCount() const { return m_Rows.GetSize(); }
    const CSqlItemList& GetRows() const { return m_Rows; }
    ULONGLONG GetIdSum() const { return m_Rows.GetIds().GetSum64(); }

    // Cache file (store/sqltablecache.cpp). A written file's modification
    // time is the newest stamp, when there is one.
    BOOL SaveCache();
    BOOL LoadCache();
    BOOL NeedsRefresh() const;
    CString GetCachePath() const;
    CString GetOldCachePath() const;
    // Rows a cache save left out (cut by the record buffer).
    int GetRowsLeftOutOfCache() const { return m_nLeftOut; }

    CString m_strName;
    std::vector<CSqlColumn> m_Columns;
    Uni::StringArray m_KeyColumns;
    CTimeStamp m_NewestStamp;
    CTimeStamp m_StatusTime;
    CTimeStamp m_StatusNewest;
    LONG m_nStatusRows = -1;
    ULONGLONG m_nStatusIdSum = 0;
    DWORD m_dwLastRefresh = 0;     // 0 = never
    DWORD m_dwLastCountCheck = 0;  // 0 = never
    BOOL m_bLocalOnly = FALSE;
    BOOL m_bLazy = FALSE;        // load on demand
    BOOL m_bLoadPending = TRUE;  // needs load

private:
    void LoadIfDue();
    BOOL StartPassIfNeeded();
    static BOOL Due(DWORD now, DWORD last, DWORD after);
    // The mirror's rows by id; the newest stamp and the times move on.
    void TakeServerTime(const CSqlItemList& reply);
    void RemoveAtPosition(int index);
    // What both InsertMany do before the mirror: the values fit to their
    // columns, then the send.
    BOOL SendInserts(CSqlItemList& rows, BOOL keepIds);

    CSqlItemList m_Rows;
    int m_nPassPos = 0;
    int m_nPassCount = 0;
    BOOL m_bInPass = FALSE;
    int m_nCutValues = 0;
    int m_nLeftOut = 0;
};

// Sets a file's modification time to a local stamp (daylight saving as the
// system decides); FALSE for an empty stamp or when the file cannot be set.
BOOL SetFileModifiedLocal(const CString& path, const CTimeStamp& local);

// Buffered sequential access to an open binary file (not owned), through
// one 300000-byte buffer.
class CBufferedFile {
public:
    enum : int {
        kBufferSize = 300000
    };

    explicit CBufferedFile(CFile& file);
    CBufferedFile(const CBufferedFile&) = delete;
    CBufferedFile& operator=(const CBufferedFile&) = delete;

    BOOL Write(const void* bytes, int count);
    BOOL Flush();
    // FALSE when the file ends (or fails) before count bytes.
    BOOL Read(void* bytes, int count);
    BOOL Refill();
    BOOL HasBuffer() const { return m_Buffer != nullptr; }

private:
    CFile& m_File;
    std::unique_ptr<BYTE[]> m_Buffer;
    int m_nPos = 0;
    int m_nFilled = 0;
};

// Every online table by name (compared exactly). The "files" table is
// registered at construction. Find answers an unknown name with the
// registry's own empty table, which callers recognise by its empty name.
class CSqlTableRegistry {
public:
    CSqlTableRegistry();
    CSqlTableRegistry(const CSqlTableRegistry&) = delete;
    CSqlTableRegistry& operator=(const CSqlTableRegistry&) = delete;

    CSqlTable* Find(const char* name);
    // Registers a copy of the definition (not its rows) unless the name is
    // empty or registered.
    void Add(const CSqlTable& definition);
    BOOL Exists(const char* name) const;
    // In name order.
    int GetTables(std::vector<CSqlTable*>& tables);
    // Drops every table that is not local-only and not "files".
    BOOL DropAllOnServer();
    // Empties every mirror but that of "files" and deletes its cache file.
    BOOL ClearAllCaches();
    // Deletes every table; "files" comes back.
    void Clear();
    void RemoveAll() { Clear(); }
    int GetCount() const { return static_cast<int>(m_Tables.size()); }

private:
    void AddFilesTable();

    std::map<std::string, std::unique_ptr<CSqlTable>> m_Tables;
    CSqlTable m_Empty;
};

CSqlTableRegistry& GetSqlTableRegistry();
