#pragma once
// CVarInsertBatch: many new records of one kind written in batches to the
// store in use, chosen as for a single record: locally in appends of a set
// number of records, each written whole or not at all (CVarAppendBatch),
// online through the record batch, which sends every 500 rows
// (CVarData2Cache). A record counts as written once its batch was stored.

#include "fw/platform.h"
#include "store/varbase.h"
#include "store/vardata2.h"

class CVarInsertBatch {
public:
    // localRecords: the records of one local append, at least 1.
    explicit CVarInsertBatch(UINT localRecords);
    CVarInsertBatch(const CVarInsertBatch&) = delete;
    CVarInsertBatch& operator=(const CVarInsertBatch&) = delete;

    // Queues the record, storing a full batch; FALSE when a write failed.
    BOOL Add(CVarData2& record);
    // Stores what is queued, through record's store or table; FALSE when a
    // write failed (what is queued then is dropped online and kept locally).
    BOOL Flush(CVarData2& record);
    int GetWritten() const { return m_nWritten; }
    BOOL IsOnline() const { return m_bOnline; }

private:
    BOOL WriteLocal(CVarData2& record);

    const BOOL m_bOnline;
    const UINT m_nLocalRecords;
    CVarAppendBatch m_Local;
    CVarData2Cache m_Online;
    int m_nWritten = 0;
};
