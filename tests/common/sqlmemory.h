#pragma once
// An online store held in memory, for tests: a fake of the statement
// interface (CSqlConnection) that keeps the rows of every table by name,
// hands out ids and stamps, counts requests and can be told to refuse them.
// It installs itself as the store's connection while it lives (its own
// store services), so the real tables run their mirror logic on it. Its clock (GetTickCount) only moves when a test moves it; every
// change and every select moves its server time on by one second.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "store/sqlapi.h"
#include "tests/store/fake_storeservices.h"

class CMemorySqlServer : public CSqlConnection {
public:
    CMemorySqlServer();

    CSqlItemList& Rows(const CString& table);
    // -1 when absent.
    int FindRow(const CString& table, DWORD id);
    DWORD NewId() { return m_dwNextId++; }
    // A new stamp one second after the last.
    CTimeStamp NewStamp();
    CTimeStamp Now() const;
    // A change "from another computer": the row gets a new stamp (and an
    // id when it has none) and replaces the row of its id.
    void Put(const CString& table, CSqlItem row);
    void Remove(const CString& table, DWORD id);
    void Clear();

    int GetResultCode() const override { return m_nResult; }
    DWORD GetTickCount() override { return m_dwTick; }
    void LogProtocol(const CString& text) override { m_Protocol.push_back(text.GetString()); }
    const CSqlTable* GetServerDefinition(const CString& table) override;
    BOOL Select(const CString& table, const CString& condition, CSqlItemList& reply) override;
    BOOL SelectById(const CString& table, DWORD id, CSqlItem& row) override;
    BOOL GetIds(const CString& table, CMyDWordArray& ids) override;
    BOOL CountIds(const CString& table, LONG& count, ULONGLONG& sum) override;
    BOOL Insert(const CString& table, CSqlItem& row) override;
    BOOL InsertMany(const CString& table, CSqlItemList& rows, BOOL skipId) override;
    BOOL Update(const CString& table, CSqlItem& row) override;
    BOOL UpdateMany(const CString& table, CSqlItemList& rows) override;
    BOOL Delete(const CString& table, DWORD id) override;
    BOOL DeleteMany(const CString& table, const CMyDWordArray& ids) override;
    BOOL DropTable(const CString& table) override;

    DWORD m_dwNextId = 1;
    BOOL m_bFail = FALSE;  // refuse every request
    int m_nRequests = 0;
    int m_nLastBatchSize = 0;
    DWORD m_dwTick = 1000;
    std::vector<std::string> m_Protocol;
    std::vector<std::string> m_Conditions;  // of every select
    // Status figures GetServerDefinition answers with, by table name.
    std::map<std::string, std::unique_ptr<CSqlTable>> m_Status;

private:
    BOOL Request(int batchSize);

    std::map<std::string, std::unique_ptr<CSqlItemList>> m_Tables;
    int m_nSecond = 0;
    int m_nResult = 1;
    FakeStoreServices m_Services;
};
