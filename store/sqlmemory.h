#pragma once
// An online store held in memory, for tests: one server object keeps the
// rows of every table by name, hands out ids and stamps, counts requests
// and can be told to refuse them. Tables made by its factory are thin views
// of it, so the registry's copies all see the same rows.

#include <map>
#include <memory>
#include <string>

#include "store/sqlapi.h"

class CMemorySqlServer {
public:
    CSqlItemList& Rows(const CString& table);
    // -1 when absent.
    int FindRow(const CString& table, DWORD id);
    DWORD NewId() { return m_dwNextId++; }
    // A new stamp one second after the last.
    CTimeStamp NewStamp();
    // Installs this server's tables on the connection.
    CSqlConnection::TableFactory Factory();
    void Clear();

    DWORD m_dwNextId = 1;
    BOOL m_bFail = FALSE;  // refuse every request
    int m_nRequests = 0;
    int m_nLastBatchSize = 0;

private:
    std::map<std::string, std::unique_ptr<CSqlItemList>> m_Tables;
    int m_nSecond = 0;
};

class CMemorySqlTable : public CSqlTable {
public:
    explicit CMemorySqlTable(CMemorySqlServer* server) : m_pServer(server) {}
    std::unique_ptr<CSqlTable> Clone() const override;

    BOOL Insert(CSqlItem& row) override;
    BOOL Update(CSqlItem& row) override;
    BOOL GetById(DWORD id, CSqlItem& row) override;
    BOOL Delete(DWORD id) override;
    CSqlItem* GetNextPtr() override;
    int GetRowCount() const override;
    BOOL Refresh(BOOL check, BOOL flag) override;
    BOOL LoadCache() override;
    BOOL InsertMany(CSqlItemList& rows, BOOL flag) override;
    BOOL UpdateMany(CSqlItemList& rows) override;
    BOOL DeleteMany(CSqlItemList& rows) override;
    BOOL UpdateManyMerged(CSqlItemList& rows) override;
    BOOL DropOnServer() override;

private:
    BOOL Request(int batchSize);

    CMemorySqlServer* m_pServer;
};
