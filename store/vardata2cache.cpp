/*
 * Gathers rows into a batch and sends them with one call on the record's table. The queueing
 * methods set the kind, build a row and hand it to Queue, which calls Flush at a limit; Flush
 * sends by kind, passes the ids to OnBatchDone and empties the batch. The kind is shared by all
 * queued rows, so flush before switching to another one.
 */
#include "store/vardata2cache.h"

#include <memory>
#include <new>
#include <utility>

BOOL CVarData2Cache::Queue(CSqlItem&& row, CBatchRecord& record)
{
    // Measured before the move below hands the row's contents on.
    const int length = row.GetTextLength();
    if (m_Rows.Add(std::unique_ptr<CSqlItem>(new (std::nothrow) CSqlItem(std::move(row)))) < 0) return FALSE;
    m_nTextSize += length;
    if (m_nTextSize < 60000 && m_Rows.GetSize() < m_nCapacity) return TRUE;
    return Flush(record);
}

BOOL CVarData2Cache::QueueInsert(CBatchRecord& record)
{
    m_nKind = kInsert;
    m_bInsertFlag = FALSE;
    CSqlItem row;
    record.StoreToRow(row);
    return Queue(std::move(row), record);
}

BOOL CVarData2Cache::QueueUpdate(CBatchRecord& record)
{
    m_nKind = kUpdate;
    CSqlItem row;
    record.StoreToRow(row);
    return Queue(std::move(row), record);
}

BOOL CVarData2Cache::QueueDelete(CBatchRecord& record)
{
    m_nKind = kDelete;
    CSqlItem row;
    row.SetULong("id", record.GetRecordId());
    return Queue(std::move(row), record);
}

// m_bFailed stays set, so emptying the batch does not let a failed cache send again.
void CVarData2Cache::Clear()
{
    m_Rows.RemoveAll();
    m_nTextSize = 0;
    m_nKind = kInsert;
}

BOOL CVarData2Cache::Flush(CBatchRecord& record)
{
    if (!GetSqlConnection().IsLoggedIn() || m_Rows.GetSize() == 0) {
        Clear();
        return !m_bFailed;
    }
    BOOL ok = FALSE;
    if (!m_bFailed) {
        CSqlTable* table = record.GetSqlTable();
        switch (m_nKind) {
        case kInsert:
            // The rows move into the mirror, their ids into the returned
            // ones; the loop below then counts only what a failed send left.
            ok = table->InsertMany(m_Rows, m_bInsertFlag, m_ReturnedIds);
            break;
        case kUpdate: ok = table->UpdateMany(m_Rows); break;
        case kDelete: ok = table->DeleteMany(m_Rows); break;
        case kUpdateMerged: ok = table->UpdateManyMerged(m_Rows); break;
        default: ok = FALSE; break;
        }
        if (!ok) m_bFailed = TRUE;
    }
    // After a failed send each row still queued adds a 0: three failed updates add three zeros.
    for (int i = 0; i < m_Rows.GetSize(); ++i) {
        m_ReturnedIds.Add(ok ? static_cast<DWORD>(m_Rows.GetAt(i)->GetLong("id")) : 0);
    }
    record.OnBatchDone(m_nKind, m_ReturnedIds);
    Clear();
    return ok;
}
