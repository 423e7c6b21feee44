#pragma once
// CVarData2: the base of every stored record, and CVarExchange: the context
// of its exchange routine. A record type declares its fields once, in
// Exchange; the routine serves three forms:
//   schema  the online table's column list (m_pSchema set)
//   row     one online row, loading (mode 1) or storing (mode 0) (m_pRow)
//   byte    the local payload (m_pBuffer), mode 1 when the buffer reads
// Every record operation asks the connection (GetSqlConnection) whether the online
// store is in use and goes to the online table of the record's name or to
// the local block file. No record is kept in memory between calls.

#include "base/arrays.h"
#include "base/date.h"
#include "base/timestamp.h"
#include "fw/cstring.h"
#include "fw/platform.h"
#include "store/sqlapi.h"
#include "store/varbase.h"
#include "store/varbuffer.h"
#include "store/vardata2cache.h"

class CVarExchange {
public:
    static CVarExchange ForBuffer(CVarBuffer& buffer);
    static CVarExchange ForRow(CSqlItem& row, BOOL load);
    static CVarExchange ForSchema(CSqlTable& table);

    BOOL IsLoading() const { return m_nMode == 1; }

    void ExchangeString(const char* name, CString& text, int width);
    // As ExchangeString; a distinct list collects each new non-empty value.
    void ExchangeStringDistinct(const char* name, CString& text, int width);
    void ExchangeId(const char* name, DWORD& value);
    void ExchangeUInt(const char* name, DWORD& value);
    void ExchangeInt(const char* name, int& value);
    void ExchangeStamp(CTimeStamp& stamp);
    void ExchangeDate(const char* name, CDate& date);
    // 100 flags: 13 bytes, or the column "gruppen" of 25 hex digits.
    void ExchangeGroups(int* flags);

    // Group flags as 25 hex digits and back.
    static CString FormatGroups(const int* flags);
    static void ParseGroups(const CString& digits, int* flags);

    int m_nMode = 0;
    CSqlItem* m_pRow = nullptr;
    CSqlTable* m_pSchema = nullptr;
    CVarBuffer* m_pBuffer = nullptr;
    CMyStringArray* m_pDistinct = nullptr;
};

class CVarData2 : public CVarData, public CBatchRecord {
public:
    CVarData2(int type, const char* table);
    ~CVarData2() override = default;

    void Reset() override;
    void Serialize(CVarBuffer& buffer) override;
    virtual void Exchange(CVarExchange& exchange);
    virtual BOOL CopyFrom(const CVarData2* other);
    virtual BOOL Assign(const CVarData2* other);
    virtual BOOL DownloadAll();
    void OnBatchDone(int kind, CMyDWordArray& ids) override;

    BOOL Insert();
    BOOL InsertBatched(CVarData2Cache& cache);
    BOOL Read(UINT id);
    BOOL Update();
    BOOL UpdateBatched(CVarData2Cache& cache);
    BOOL ReadNext();
    void StopReading();
    BOOL Delete();
    BOOL DeleteBatched(CVarData2Cache& cache);
    BOOL DeleteAll();
    int GetCount();
    BOOL Refresh();
    void RegisterTable();
    void BuildSchema(CSqlTable& table);
    CSqlTable* GetSqlTable() override;
    DWORD GetRecordId() const override { return m_dwId; }
    CString GetTableName() const { return m_strTable; }

    // Row form: this record into row / out of row.
    void StoreToRow(CSqlItem& row) override;
    void LoadFromRow(CSqlItem& row);
    static BOOL IsOnline() { return GetSqlConnection().IsLoggedIn(); }

    CTimeStamp m_Stamp;
    CString m_strTable;

private:
    // Online, StopReading ends the table's pass at once; the record's next
    // ReadNext still answers FALSE, as the local iteration does.
    BOOL m_bStoppedOnline = FALSE;
};
