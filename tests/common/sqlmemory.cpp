/*
 * Plays the SQL server from tables held in memory, so code written for a server connection can be
 * tested without one. Client calls pass through Request, which counts them and can make them fail,
 * and then work on the lists that Rows supplies. Rows written get their stamps from a simulated
 * clock, which is what lets Select return only later changes. Put and Remove change tables
 * directly, without counting as requests.
 */
#include "tests/common/sqlmemory.h"

CMemorySqlServer::CMemorySqlServer() { m_Services.connection = this; }

// An unknown table is created empty on first use, so callers never get null. The reference ends
// with DropTable or Clear.
CSqlItemList& CMemorySqlServer::Rows(const CString& table)
{
    std::unique_ptr<CSqlItemList>& rows = m_Tables[table.GetString()];
    if (!rows) rows.reset(new CSqlItemList);
    return *rows;
}

int CMemorySqlServer::FindRow(const CString& table, DWORD id)
{
    CSqlItemList& rows = Rows(table);
    for (int i = 0; i < rows.GetSize(); ++i) {
        // The cast makes ids above 0x7FFFFFFF match even when GetLong yields them as negative
        // numbers.
        if (static_cast<DWORD>(rows.GetAt(i)->GetLong("id")) == id) return i;
    }
    return -1;
}

// Moves the clock on by one second, so that successive writes get different stamps.
CTimeStamp CMemorySqlServer::NewStamp()
{
    ++m_nSecond;
    return Now();
}

// Turns the second counter into a date: 90061 gives day 2, 01:01:01. The day returns to 1 after 28
// days.
CTimeStamp CMemorySqlServer::Now() const
{
    CTimeStamp stamp;
    stamp.m_nYear = 2026;
    stamp.m_nMonth = 12;
    stamp.m_nDay = 1 + m_nSecond / 86400 % 28;
    stamp.m_nHour = m_nSecond / 3600 % 24;
    stamp.m_nMinute = m_nSecond / 60 % 60;
    stamp.m_nSecond = m_nSecond % 60;
    return stamp;
}

// The row is taken by value, so the caller's copy receives neither the id nor the stamp set here.
void CMemorySqlServer::Put(const CString& table, CSqlItem row)
{
    if (row.GetLong("id") == 0) row.SetULong("id", NewId());
    row.SetDateTime(NewStamp());
    const int at = FindRow(table, static_cast<DWORD>(row.GetLong("id")));
    if (at >= 0) {
        Rows(table).GetAt(at)->Copy(row);
    } else {
        Rows(table).AddCopy(row);
    }
}

void CMemorySqlServer::Remove(const CString& table, DWORD id)
{
    const int at = FindRow(table, id);
    // A missing id is no error, which is why Delete also succeeds for rows that do not exist.
    if (at >= 0) Rows(table).RemoveAt(at);
}

void CMemorySqlServer::Clear()
{
    m_Tables.clear();
    m_Status.clear();
    m_dwNextId = 1;
    m_bFail = FALSE;
    m_nRequests = 0;
    m_nLastBatchSize = 0;
    m_nSecond = 0;
    m_nResult = 1;
}

BOOL CMemorySqlServer::Request(int batchSize)
{
    ++m_nRequests;
    m_nLastBatchSize = batchSize;
    // Callers see 4 as the result of a failed request and 1 for a good one.
    m_nResult = m_bFail ? 4 : 1;
    return !m_bFail;
}

const CSqlTable* CMemorySqlServer::GetServerDefinition(const CString& table)
{
    auto it = m_Status.find(table.GetString());
    return it == m_Status.end() ? nullptr : it->second.get();
}

BOOL CMemorySqlServer::Select(const CString& table, const CString& condition, CSqlItemList& reply)
{
    reply.Clear();
    m_Conditions.push_back(condition.GetString());
    if (!Request(0)) return FALSE;
    CTimeStamp after;
    // Only this form of condition is interpreted: 9 characters of prefix, then 19 of date and
    // time. Any other condition returns the whole table.
    const bool since = condition.Left(9) == "stamp > '";
    if (since) after.ParseSql(condition.Mid(9, 19));
    CSqlItemList& rows = Rows(table);
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (since && !(rows.GetAt(i)->GetStamp() > after)) continue;
        reply.AddCopy(*rows.GetAt(i));
    }
    // Taken after the rows were read, so it is later than their stamps; used as the next limit, it
    // skips what was just delivered.
    reply.SetServerTime(NewStamp());
    return TRUE;
}

BOOL CMemorySqlServer::SelectById(const CString& table, DWORD id, CSqlItem& row)
{
    if (!Request(1)) return FALSE;
    const int i = FindRow(table, id);
    // The result stays 1 here, which distinguishes a missing row from a failed request.
    if (i < 0) return FALSE;
    row.Copy(*Rows(table).GetAt(i));
    return TRUE;
}

BOOL CMemorySqlServer::GetIds(const CString& table, CMyDWordArray& ids)
{
    ids.RemoveAll();
    if (!Request(0)) return FALSE;
    CSqlItemList& rows = Rows(table);
    for (int i = 0; i < rows.GetSize(); ++i) ids.Add(static_cast<DWORD>(rows.GetAt(i)->GetLong("id")));
    return TRUE;
}

BOOL CMemorySqlServer::CountIds(const CString& table, LONG& count, ULONGLONG& sum)
{
    count = 0;
    sum = 0;
    if (!Request(0)) return FALSE;
    CSqlItemList& rows = Rows(table);
    count = rows.GetSize();
    // Widening from DWORD keeps large ids positive: ids 2, 3 and 5 give count 3 and sum 10.
    for (int i = 0; i < rows.GetSize(); ++i) sum += static_cast<DWORD>(rows.GetAt(i)->GetLong("id"));
    return TRUE;
}

BOOL CMemorySqlServer::Insert(const CString& table, CSqlItem& row)
{
    if (!Request(1)) return FALSE;
    // Replaces any id the caller set; the caller's row carries the new id and stamp afterwards.
    row.SetULong("id", NewId());
    row.SetDateTime(NewStamp());
    return Rows(table).AddCopy(row) >= 0;
}

BOOL CMemorySqlServer::InsertMany(const CString& table, CSqlItemList& rows, BOOL skipId)
{
    if (!Request(rows.GetSize())) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CSqlItem* row = rows.GetAt(i);
        if (skipId || row->GetLong("id") == 0) row->SetULong("id", NewId());
        row->SetDateTime(NewStamp());
        Rows(table).AddCopy(*row);
    }
    return TRUE;
}

BOOL CMemorySqlServer::Update(const CString& table, CSqlItem& row)
{
    if (row.GetLong("id") == 0) return FALSE;
    if (!Request(1)) return FALSE;
    const int i = FindRow(table, static_cast<DWORD>(row.GetLong("id")));
    if (i < 0) {
        // The request itself went through, so the failure has to be entered here.
        m_nResult = 4;
        return FALSE;
    }
    row.SetDateTime(NewStamp());
    Rows(table).GetAt(i)->Copy(row);
    return TRUE;
}

BOOL CMemorySqlServer::UpdateMany(const CString& table, CSqlItemList& rows)
{
    // All ids are checked before the first write, so a row without one leaves the table unchanged
    // and no request counted.
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (rows.GetAt(i)->GetLong("id") == 0) return FALSE;
    }
    if (!Request(rows.GetSize())) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) {
        CSqlItem* row = rows.GetAt(i);
        row->SetDateTime(NewStamp());
        const int at = FindRow(table, static_cast<DWORD>(row->GetLong("id")));
        // Unknown ids are passed over and the call still succeeds, unlike in Update.
        if (at >= 0) Rows(table).GetAt(at)->Copy(*row);
    }
    return TRUE;
}

BOOL CMemorySqlServer::Delete(const CString& table, DWORD id)
{
    if (id == 0) return FALSE;
    if (!Request(1)) return FALSE;
    Remove(table, id);
    return TRUE;
}

BOOL CMemorySqlServer::DeleteMany(const CString& table, const CMyDWordArray& ids)
{
    if (!Request(ids.GetSize())) return FALSE;
    for (int i = 0; i < ids.GetSize(); ++i) Remove(table, ids[i]);
    return TRUE;
}

BOOL CMemorySqlServer::DropTable(const CString& table)
{
    if (!Request(0)) return FALSE;
    m_Tables.erase(table.GetString());
    return TRUE;
}
