/*
 * Routes each record to the local batch or the online cache, as decided once at construction, and
 * counts records when their batch is stored. Callers must finish with Flush, because Add can leave
 * a partly filled batch queued.
 */
#include "store/insertbatch.h"

CVarInsertBatch::CVarInsertBatch(UINT localRecords)
    : m_bOnline(CVarData2::IsOnline()), m_nLocalRecords(localRecords ? localRecords : 1)
{
}

BOOL CVarInsertBatch::Add(CVarData2& record)
{
    if (m_bOnline) {
        // Taken before the insert: with 499 queued and a count of 0 afterwards, 499 + 1 = 500
        // records join the total.
        const int queued = m_Online.GetQueuedCount();
        if (!record.InsertBatched(m_Online))
            return FALSE;
        // A queue that did not grow was sent, this record with it.
        if (m_Online.GetQueuedCount() <= queued)
            m_nWritten += queued + 1;
        return TRUE;
    }
    if (!m_Local.Add(record))
        return FALSE;
    return m_Local.GetCount() < m_nLocalRecords || WriteLocal(record);
}

BOOL CVarInsertBatch::Flush(CVarData2& record)
{
    if (!m_bOnline)
        return WriteLocal(record);
    const int queued = m_Online.GetQueuedCount();
    if (!m_Online.Flush(record))
        return FALSE;
    m_nWritten += queued;
    return TRUE;
}

BOOL CVarInsertBatch::WriteLocal(CVarData2& record)
{
    const int n = static_cast<int>(m_Local.GetCount());
    if (n == 0)
        return TRUE;
    if (!record.GetStore().AppendBatch(m_Local))
        return FALSE;
    m_nWritten += n;
    return TRUE;
}
