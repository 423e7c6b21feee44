/*
 * Keeps the rows of each table in one server object, and the table views work on those rows
 * directly, with no mirror of their own. Calls that stand for a round trip go through Request
 * first, which counts them and can refuse them before a row is touched; GetNextPtr, GetRowCount,
 * LoadCache and DropOnServer bypass the counter. New ids and stamps are written into the caller's
 * row before it is copied into the store, so both agree.
 */
#include "store/sqlmemory.h"

// An unknown name creates an empty list, so asking for a table cannot fail. The map owns the list
// by pointer, so the reference holds until Clear.
CSqlItemList& CMemorySqlServer::Rows(const CString& table) {
    std::unique_ptr<CSqlItemList>& rows = m_Tables[table.GetString()];
    if (!rows) rows.reset(new CSqlItemList);
    return *rows;
}

// Linear search. The cast matters for ids above 0x7FFFFFFF, which GetLong returns as negative
// numbers.
int CMemorySqlServer::FindRow(const CString& table, DWORD id) {
    CSqlItemList& rows = Rows(table);
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (static_cast<DWORD>(rows.GetAt(i)->GetLong("id")) == id) return i;
    }
    return -1;
}

// Splits a running counter into clock fields: call 3661 gives day 1, 01:01:01. Days run from 1 to
// 28 and then start again.
CTimeStamp CMemorySqlServer::NewStamp() {
    ++m_nSecond;
    CTimeStamp stamp;
    stamp.m_nYear = 2026;
    stamp.m_nMonth = 12;
    stamp.m_nDay = 1 + m_nSecond / 86400 % 28;
    stamp.m_nHour = m_nSecond / 3600 % 24;
    stamp.m_nMinute = m_nSecond / 60 % 60;
    stamp.m_nSecond = m_nSecond % 60;
    return stamp;
}

// The lambda keeps this pointer, so the server must outlive the factory and its tables.
CSqlConnection::TableFactory CMemorySqlServer::Factory() {
    return [this] { return std::unique_ptr<CSqlTable>(new CMemorySqlTable(this)); };
}

void CMemorySqlServer::Clear() {
    m_Tables.clear();
    m_dwNextId = 1;
    m_bFail = FALSE;
    m_nRequests = 0;
    m_nLastBatchSize = 0;
    m_nSecond = 0;
}

std::unique_ptr<CSqlTable> CMemorySqlTable::Clone() const {
    std::unique_ptr<CMemorySqlTable> copy(new CMemorySqlTable(m_pServer));
    CopyDefinitionTo(*copy);
    return std::unique_ptr<CSqlTable>(copy.release());
}

// A refused request is counted too.
BOOL CMemorySqlTable::Request(int batchSize) {
    ++m_pServer->m_nRequests;
    m_pServer->m_nLastBatchSize = batchSize;
    return !m_pServer->m_bFail;
}

// A refusal leaves row unchanged; otherwise any id it had is replaced.
BOOL CMemorySqlTable::Insert(CSqlItem& row) {
    if (!Request(1)) return FALSE;
    row.SetULong("id", m_pServer->NewId());
    row.SetDateTime(m_pServer->NewStamp());
    return m_pServer->Rows(m_strName).AddCopy(row) >= 0;
}

// Replaces the whole stored row: fields missing from row are gone afterwards.
BOOL CMemorySqlTable::Update(CSqlItem& row) {
    if (!Request(1)) return FALSE;
    const int i = m_pServer->FindRow(m_strName, static_cast<DWORD>(row.GetLong("id")));
    if (i < 0) return FALSE;
    row.SetDateTime(m_pServer->NewStamp());
    *m_pServer->Rows(m_strName).GetAt(i) = row;
    return TRUE;
}

BOOL CMemorySqlTable::GetById(DWORD id, CSqlItem& row) {
    if (!Request(1)) return FALSE;
    const int i = m_pServer->FindRow(m_strName, id);
    if (i < 0) return FALSE;
    row = *m_pServer->Rows(m_strName).GetAt(i);
    return TRUE;
}

// Copies the other rows out and back in order: deleting 6 from 5, 6, 7 leaves 5, 7.
BOOL CMemorySqlTable::Delete(DWORD id) {
    if (!Request(1)) return FALSE;
    const int i = m_pServer->FindRow(m_strName, id);
    if (i < 0) return FALSE;
    CSqlItemList& rows = m_pServer->Rows(m_strName);
    CSqlItemList rest;
    for (int k = 0; k < rows.GetSize(); ++k) {
        if (k != i) rest.AddCopy(*rows.GetAt(k));
    }
    rows.RemoveAll();
    for (int k = 0; k < rest.GetSize(); ++k) rows.AddCopy(*rest.GetAt(k));
    return TRUE;
}

// The null that ends a pass also rewinds the cursor, so the next call starts again at the first
// row.
CSqlItem* CMemorySqlTable::GetNextPtr() {
    CSqlItemList& rows = m_pServer->Rows(m_strName);
    if (m_nCursor < 0 || m_nCursor >= rows.GetSize()) {
        m_nCursor = 0;
        return nullptr;
    }
    return rows.GetAt(m_nCursor++);
}

int CMemorySqlTable::GetRowCount() const { return m_pServer->Rows(m_strName).GetSize(); }

BOOL CMemorySqlTable::Refresh(BOOL, BOOL) { return Request(0); }

BOOL CMemorySqlTable::LoadCache() { return !m_pServer->m_bFail; }

BOOL CMemorySqlTable::InsertMany(CSqlItemList& rows, BOOL) {
    if (!Request(rows.GetSize())) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CSqlItem* row = rows.GetAt(i);
        row->SetULong("id", m_pServer->NewId());
        row->SetDateTime(m_pServer->NewStamp());
        m_pServer->Rows(m_strName).AddCopy(*row);
    }
    return TRUE;
}

// An unknown id is passed over without failing the batch, and stamps stay as the caller set them.
BOOL CMemorySqlTable::UpdateMany(CSqlItemList& rows) {
    if (!Request(rows.GetSize())) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CSqlItem* row = rows.GetAt(i);
        const int at = m_pServer->FindRow(m_strName, static_cast<DWORD>(row->GetLong("id")));
        if (at >= 0) *m_pServer->Rows(m_strName).GetAt(at) = *row;
    }
    return TRUE;
}

BOOL CMemorySqlTable::DeleteMany(CSqlItemList& rows) {
    if (!Request(rows.GetSize())) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const DWORD id = static_cast<DWORD>(rows.GetAt(i)->GetLong("id"));
        // Looked up anew for each id, because every removal shifts later positions.
        const int at = m_pServer->FindRow(m_strName, id);
        if (at < 0) continue;
        CSqlItemList& all = m_pServer->Rows(m_strName);
        CSqlItemList rest;
        for (int k = 0; k < all.GetSize(); ++k) {
            if (k != at) rest.AddCopy(*all.GetAt(k));
        }
        all.RemoveAll();
        for (int k = 0; k < rest.GetSize(); ++k) all.AddCopy(*rest.GetAt(k));
    }
    return TRUE;
}

BOOL CMemorySqlTable::UpdateManyMerged(CSqlItemList& rows) { return UpdateMany(rows); }

BOOL CMemorySqlTable::DropOnServer() {
    m_pServer->Rows(m_strName).RemoveAll();
    m_nCursor = 0;
    return TRUE;
}
