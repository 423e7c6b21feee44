#pragma once
// CVarData2Cache: collects the rows of many record writes of one kind and
// sends them to the online table as one request. The record base's batched
// operations queue here while the online store is in use and write to the
// local file at once otherwise; callers flush once after their loop.
//
// A batch is sent when it holds 500 rows or its row text reaches 60000
// bytes. After one failed send the cache sends nothing more: every later
// flush drops its rows and returns FALSE.

#include "base/arrays.h"
#include "fw/platform.h"
#include "store/sqlapi.h"

// What a batch needs of the record that names its table; the record base
// (CVarData2) implements it.
class CBatchRecord {
public:
    // Row form of the record, "id" included.
    virtual void StoreToRow(CSqlItem& row) = 0;
    virtual DWORD GetRecordId() const = 0;
    // The registered table of the record's name.
    virtual CSqlTable* GetSqlTable() = 0;
    // Called after each send with the ids the sends of the cache returned.
    virtual void OnBatchDone(int kind, CMyDWordArray& ids) = 0;

protected:
    ~CBatchRecord() = default;
};

class CVarData2Cache {
public:
    enum Kind {
        kInsert = 0,
        kUpdate = 1,
        kDelete = 2,
        kUpdateMerged = 3
    };

    CVarData2Cache() = default;
    virtual ~CVarData2Cache() = default;
    CVarData2Cache(const CVarData2Cache&) = delete;
    CVarData2Cache& operator=(const CVarData2Cache&) = delete;

    // Sends the queued rows to record's table; TRUE when nothing is queued
    // or the online store is not in use, unless a send of this cache failed.
    virtual BOOL Flush(CBatchRecord& record);

    BOOL QueueInsert(CBatchRecord& record);
    BOOL QueueUpdate(CBatchRecord& record);
    BOOL QueueDelete(CBatchRecord& record);
    // Empties the rows; the returned ids stay.
    void Clear();
    int GetQueuedCount() const { return m_Rows.GetSize(); }

    CMyDWordArray m_ReturnedIds;
    int m_nCapacity = 500;
    CSqlItemList m_Rows;
    int m_nTextSize = 0;
    BOOL m_bInsertFlag = FALSE;
    BOOL m_bFailed = FALSE;
    int m_nKind = kInsert;

private:
    BOOL Queue(CSqlItem&& row, CBatchRecord& record);
};
