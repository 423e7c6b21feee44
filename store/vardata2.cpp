/*
 * Moves a record's fields between memory and an online row, a byte buffer or a column list through
 * the virtual Exchange routine, and builds the record operations on top of it. A CVarExchange made
 * by one of the factories has one target pointer set; the field methods branch on that pointer and
 * take the direction from m_nMode. StoreToRow, LoadFromRow, Serialize and BuildSchema wrap such a
 * context round the same Exchange. Operations such as Insert, Read and Update then test IsOnline
 * and use either the table that RegisterTable put in the registry or the local store.
 */
#include "store/vardata2.h"

#include <memory>
#include <new>

// CVarExchange

CVarExchange CVarExchange::ForBuffer(CVarBuffer& buffer)
{
    CVarExchange ex;
    ex.m_pBuffer = &buffer;
    // The direction comes from the buffer itself, so the context and the buffer cannot disagree
    // about it.
    ex.m_nMode = buffer.IsLoading() ? 1 : 0;
    return ex;
}

CVarExchange CVarExchange::ForRow(CSqlItem& row, BOOL load)
{
    CVarExchange ex;
    ex.m_pRow = &row;
    ex.m_nMode = load ? 1 : 0;
    return ex;
}

CVarExchange CVarExchange::ForSchema(CSqlTable& table)
{
    CVarExchange ex;
    // m_nMode stays 0, so IsLoading() is FALSE during a schema pass and the field values are left
    // alone.
    ex.m_pSchema = &table;
    return ex;
}

void CVarExchange::ExchangeString(const char* name, CString& text, int width)
{
    if (m_pSchema) {
        // Widths below 2 are raised to 2: 0 gives 2, while 40 stays 40.
        m_pSchema->AddColumn(name, 1, width > 2 ? width : 2, "");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeString(text);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            text = m_pRow->GetText(name);
        } else {
            m_pRow->SetText(name, text);
        }
    }
}

void CVarExchange::ExchangeStringDistinct(const char* name, CString& text, int width)
{
    // The exchange runs first, so that on loading the list receives the value just read and not
    // the one before it.
    ExchangeString(name, text, width);
    if (!m_pDistinct || m_pSchema || text.IsEmpty()) return;
    for (INT_PTR i = 0; i < m_pDistinct->GetSize(); ++i) {
        if (m_pDistinct->GetAt(i) == text) return;
    }
    m_pDistinct->Add(text);
}

void CVarExchange::ExchangeId(const char* name, DWORD& value)
{
    if (m_pSchema) {
        // The id column, matched without regard to case, gets an empty default where other numbers
        // get "0".
        m_pSchema->AddColumn(name, 0, 0, CString(name).CompareNoCase("id") == 0 ? "" : "0");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeDWord(value);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            value = static_cast<DWORD>(m_pRow->GetLong(name));
        } else {
            m_pRow->SetULong(name, value);
        }
    }
}

void CVarExchange::ExchangeUInt(const char* name, DWORD& value)
{
    if (m_pSchema) {
        m_pSchema->AddColumn(name, 0, 0, "0");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeDWord(value);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            value = static_cast<DWORD>(m_pRow->GetLong(name));
        } else {
            // With a 32-bit LONG, values above 2147483647 enter the row as negatives: 4294967295
            // is stored as -1, and the cast on loading turns -1 back into 4294967295.
            m_pRow->SetLong(name, static_cast<LONG>(value));
        }
    }
}

void CVarExchange::ExchangeInt(const char* name, int& value)
{
    if (m_pSchema) {
        m_pSchema->AddColumn(name, 0, 0, "0");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeInt(value);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            value = m_pRow->GetInt(name);
        } else {
            m_pRow->SetInt(name, value);
        }
    }
}

void CVarExchange::ExchangeStamp(CTimeStamp& stamp)
{
    if (m_pSchema) {
        m_pSchema->AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeStamp(stamp);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            m_pRow->GetDateTime(stamp);
        } else {
            m_pRow->SetDateTime(stamp);
        }
    }
}

void CVarExchange::ExchangeDate(const char* name, CDate& date)
{
    if (m_pSchema) {
        m_pSchema->AddColumn(name, 2, 0, "0000-00-00");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeDate(date);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            m_pRow->GetDate(name, date);
        } else {
            m_pRow->SetDate(name, date);
        }
    }
}

void CVarExchange::ExchangeGroups(int* flags)
{
    if (m_pSchema) {
        m_pSchema->AddColumn("gruppen", 1, 26, "");
    } else if (m_pBuffer) {
        m_pBuffer->SerializeFlags(flags, 100);
    } else if (m_pRow) {
        if (m_nMode == 1) {
            ParseGroups(m_pRow->GetText("gruppen"), flags);
        } else {
            m_pRow->SetText("gruppen", FormatGroups(flags));
        }
    }
}

// Flag 4 * k + j becomes bit j of digit k, and any nonzero flag counts as set. With flags 0, 3 and
// 5 set, digit 0 is 1 + 8 = '9' and digit 1 is '2'.
CString CVarExchange::FormatGroups(const int* flags)
{
    static const char kDigits[] = "0123456789ABCDEF";
    CString digits;
    for (int k = 0; k < 25; ++k) {
        int v = 0;
        for (int j = 0; j < 4; ++j) {
            if (flags[4 * k + j]) v |= 1 << j;
        }
        digits += kDigits[v];
    }
    return digits;
}

// Overwrites all 100 flags with 0 or 1. Missing or non-hex digits count as 0, so an empty text
// clears the flags, and text past 25 digits is ignored. "1A" sets flags 0, 5 and 7.
void CVarExchange::ParseGroups(const CString& digits, int* flags)
{
    for (int k = 0; k < 25; ++k) {
        const char c = k < digits.GetLength() ? digits[k] : '0';
        int v = 0;
        if (c >= '1' && c <= '9') {
            v = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        }
        for (int j = 0; j < 4; ++j) flags[4 * k + j] = (v >> j) & 1;
    }
}

// CVarData2

CVarData2::CVarData2(int type, const char* table) : CVarData(type), m_strTable(table) { CVarData2::Reset(); }

// The table name survives a reset. The constructor runs this version by its qualified name, so
// fields added by a derived type are not reset by it.
void CVarData2::Reset()
{
    CVarData::Reset();
    m_Stamp.Clear();
    m_bStoppedOnline = FALSE;
}

void CVarData2::Serialize(CVarBuffer& buffer)
{
    CVarExchange ex = CVarExchange::ForBuffer(buffer);
    Exchange(ex);
}

void CVarData2::Exchange(CVarExchange& ex)
{
    if (ex.m_pBuffer) {
        // The byte form holds neither id nor stamp; without the clear, the stamp of the record
        // held before would survive the load.
        if (ex.IsLoading()) m_Stamp.Clear();
        return;
    }
    ex.ExchangeId("id", m_dwId);
    ex.ExchangeStamp(m_Stamp);
}

void CVarData2::StoreToRow(CSqlItem& row)
{
    CVarExchange ex = CVarExchange::ForRow(row, FALSE);
    Exchange(ex);
}

void CVarData2::LoadFromRow(CSqlItem& row)
{
    CVarExchange ex = CVarExchange::ForRow(row, TRUE);
    Exchange(ex);
}

BOOL CVarData2::CopyFrom(const CVarData2* other)
{
    if (!other || other->m_nType != m_nType) return FALSE;
    CSqlItem row;
    // The cast is needed because Exchange takes its fields by non-const reference for both
    // directions; the storing branches for rows only read them.
    const_cast<CVarData2*>(other)->StoreToRow(row);
    LoadFromRow(row);
    return TRUE;
}

BOOL CVarData2::Assign(const CVarData2* other)
{
    if (!other || other->m_nType != m_nType) return FALSE;
    std::unique_ptr<CVarBuffer> out(new (std::nothrow) CVarBuffer(TRUE));
    std::unique_ptr<CVarBuffer> in(new (std::nothrow) CVarBuffer(FALSE));
    if (!out || !in) return FALSE;
    const_cast<CVarData2*>(other)->Serialize(*out);
    in->FromBytes(out->GetData(), out->GetUsed());
    Serialize(*in);
    // Copied by hand, since the base Exchange leaves both out of the bytes. This has to follow
    // Serialize, which clears the stamp.
    m_dwId = other->m_dwId;
    m_Stamp = other->m_Stamp;
    return TRUE;
}

BOOL CVarData2::DownloadAll()
{
    std::unique_ptr<CSqlTable> table(new (std::nothrow) CSqlTable);
    if (!table) return FALSE;
    BuildSchema(*table);
    table->m_bLocalOnly = FALSE;
    table->m_bLazy = FALSE;
    if (!table->LoadCache()) return FALSE;
    CVarBase& store = GetStore();
    const UINT first = store.GetNextId();
    UINT next = first;
    CSqlItem row;
    while (table->GetNext(row)) {
        // Keeps fields of the previous row from showing through where the new row sets nothing.
        Reset();
        LoadFromRow(row);
        if (!store.WriteNewRecord(*this, m_dwId == 0)) return FALSE;
        // Keeps next one past the highest id seen. Starting from 10, ids 4 and 12 give 13; if all
        // ids lie below 9, next stays 10 and the store is not touched.
        if (m_dwId + 1 >= next) next = m_dwId + 1;
    }
    if (next != first) return store.SetNextId(next);
    return TRUE;
}

void CVarData2::OnBatchDone(int, CMyDWordArray&) {}

CSqlTable* CVarData2::GetSqlTable() { return GetSqlTableRegistry().Find(m_strTable); }

// Columns are added in the order in which Exchange visits the fields. Exchange is virtual, so a
// call from a base constructor would miss the derived type's columns.
void CVarData2::BuildSchema(CSqlTable& table)
{
    table.ResetDefinition();
    table.SetName(m_strTable);
    CVarExchange ex = CVarExchange::ForSchema(table);
    Exchange(ex);
}

void CVarData2::RegisterTable()
{
    CSqlTable table;
    BuildSchema(table);
    table.m_bLocalOnly = FALSE;
    table.m_bLazy = FALSE;
    GetSqlTableRegistry().Add(table);
}

BOOL CVarData2::Insert()
{
    if (!IsOnline()) return GetStore().WriteNewRecord(*this, TRUE);
    CSqlItem row;
    StoreToRow(row);
    if (!GetSqlTable()->Insert(row)) return FALSE;
    // Read back from the row after the insert; a failed insert leaves the record's id and stamp as
    // they were.
    m_Stamp = row.GetStamp();
    m_dwId = static_cast<DWORD>(row.GetLong("id"));
    return TRUE;
}

// Online, TRUE may mean no more than queued, and this record's id is not updated here; the ids
// arrive through OnBatchDone when the cache flushes.
BOOL CVarData2::InsertBatched(CVarData2Cache& cache)
{
    if (IsOnline()) return cache.QueueInsert(*this);
    return GetStore().WriteNewRecord(*this, TRUE);
}

BOOL CVarData2::Read(UINT id)
{
    if (!IsOnline()) return GetStore().ReadRecordById(*this, id);
    CSqlItem row;
    if (!GetSqlTable()->GetById(id, row)) return FALSE;
    LoadFromRow(row);
    return TRUE;
}

BOOL CVarData2::Update()
{
    if (!IsOnline()) return GetStore().WriteRecord(*this);
    CSqlItem row;
    StoreToRow(row);
    if (!GetSqlTable()->Update(row)) return FALSE;
    m_Stamp = row.GetStamp();
    return TRUE;
}

BOOL CVarData2::UpdateBatched(CVarData2Cache& cache)
{
    if (IsOnline()) return cache.QueueUpdate(*this);
    return GetStore().WriteRecord(*this);
}

BOOL CVarData2::ReadNext()
{
    if (!IsOnline()) return ReadNextLocal();
    if (m_bStoppedOnline) {
        // The call after StopReading ends this record's iteration.
        m_bStoppedOnline = FALSE;
        return FALSE;
    }
    // The row remains the table's: its fields are loaded into this record and the pointer is not
    // kept.
    CSqlItem* row = GetSqlTable()->GetNextPtr();
    if (!row) return FALSE;
    LoadFromRow(*row);
    return TRUE;
}

void CVarData2::StopReading()
{
    if (!IsOnline()) {
        StopLocalIteration();
        return;
    }
    GetSqlTable()->EndPass();
    // Stays set until the next ReadNext or a Reset.
    m_bStoppedOnline = TRUE;
}

BOOL CVarData2::Delete()
{
    if (IsOnline()) return m_dwId == 0 ? TRUE : GetSqlTable()->Delete(m_dwId);
    if (m_dwId == 0) return FALSE;
    // A record without a first block is read from the store before it is written back, which
    // replaces its fields with the stored ones.
    if (m_nFirstBlock == 0 && !GetStore().ReadRecordById(*this, m_dwId)) return FALSE;
    m_bUsed = FALSE;
    return GetStore().WriteRecord(*this);
}

BOOL CVarData2::DeleteBatched(CVarData2Cache& cache)
{
    if (!IsOnline()) return Delete();
    return m_dwId == 0 ? TRUE : cache.QueueDelete(*this);
}

BOOL CVarData2::DeleteAll()
{
    // Goes to the registry without naming a table, whereas the local branch removes the file of
    // this record's store.
    if (IsOnline()) return GetSqlTableRegistry().DropAllOnServer();
    return GetStore().RemoveFile();
}

int CVarData2::GetCount()
{
    if (!IsOnline()) return static_cast<int>(GetStore().GetBlockCount());
    CSqlTable* table = GetSqlTable();
    if (table->m_strName.IsEmpty()) return 0;
    if (table->m_bLazy && table->m_bLoadPending) table->EnsureLoaded();
    // Counted before the refresh, so rows the refresh brings in show up in a later call.
    const int count = table->GetRowCount();
    table->Refresh(FALSE, FALSE);
    return count;
}

BOOL CVarData2::Refresh()
{
    if (!IsOnline()) return TRUE;
    return GetSqlTable()->Refresh(TRUE, FALSE);
}
