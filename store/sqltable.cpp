/*
 * Mirrors the rows of online tables and keeps the mirror in step with the server. Inserts, updates
 * and deletes go to the CSqlConnection first and reach m_Rows after it reports success. Reading
 * runs as a pass over the mirror, and starting a pass may load or refresh it. Refresh fetches rows
 * by stamp; deleted rows cannot show up that way, so count and id sum are compared now and then.
 * The registry owns one table per name and hands out pointers to them.
 */
#include "store/sqltable.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "base/filehelpers.h"
#include "store/storeservices.h"

namespace {

// Plain ASCII ranges, so the result does not depend on the locale. A digit may not come first:
// "t3_option" passes, "3t" fails.
BOOL IsValidSqlName(const char* name, size_t length)
{
    if (length < 1 || length > 64) return FALSE;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9')) return FALSE;
    }
    return TRUE;
}

}  // namespace

// A NUL inside the text counts as a character, and fails.
BOOL IsValidSqlName(const CString& name)
{
    return IsValidSqlName(name.GetString(), static_cast<size_t>(name.GetLength()));
}

// Measured up to the first NUL, unlike the CString form, which checks the full length.
BOOL IsValidSqlName(const char* name) { return name && IsValidSqlName(name, std::strlen(name)); }

// CSqlConnection: the default has no server.

DWORD CSqlConnection::GetTickCount()
{
    using namespace std::chrono;
    DWORD now = static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    // Zero is kept free because Due reads a last tick of 0 as "never done". The 32-bit count can
    // wrap to 0, about every 49.7 days.
    return now ? now : 1;
}

void CSqlConnection::LogProtocol(const CString&) {}
const CSqlTable* CSqlConnection::GetServerDefinition(const CString&) { return nullptr; }
// The reply is emptied even though the call fails, so a caller cannot take old rows for an answer.
// GetIds and CountIds do the same.
BOOL CSqlConnection::Select(const CString&, const CString&, CSqlItemList& reply)
{
    reply.Clear();
    return FALSE;
}
BOOL CSqlConnection::SelectById(const CString&, DWORD, CSqlItem&) { return FALSE; }
BOOL CSqlConnection::GetIds(const CString&, CMyDWordArray& ids)
{
    ids.RemoveAll();
    return FALSE;
}
BOOL CSqlConnection::CountIds(const CString&, LONG& count, ULONGLONG& sum)
{
    count = 0;
    sum = 0;
    return FALSE;
}
BOOL CSqlConnection::Insert(const CString&, CSqlItem&) { return FALSE; }
BOOL CSqlConnection::InsertMany(const CString&, CSqlItemList&, BOOL) { return FALSE; }
BOOL CSqlConnection::Update(const CString&, CSqlItem&) { return FALSE; }
BOOL CSqlConnection::UpdateMany(const CString&, CSqlItemList&) { return FALSE; }
BOOL CSqlConnection::Delete(const CString&, DWORD) { return FALSE; }
BOOL CSqlConnection::DeleteMany(const CString&, const CMyDWordArray&) { return FALSE; }
BOOL CSqlConnection::DropTable(const CString&) { return FALSE; }

namespace {
struct TypeName {
    const char* name;
    int type;
};
// The numbers are the type codes that SqlTypeOf switches on; change both together.
const TypeName kTypeNames[] = {{"bigint", 0}, {"varchar", 1}, {"date", 2}, {"time", 3}, {"timestamp", 4}, {"blob", 5}, {"text", 6}, {"smallint", 7}};
}  // namespace

CSqlConnection& GetSqlConnection() { return GetStoreServices().GetSqlConnection(); }

// CSqlTable: definition

CSqlTable::CSqlTable() : m_Rows(TRUE) {}

// Leaves the name, the rows and m_NewestStamp alone, which is why Find also calls ClearRows and
// empties the name.
void CSqlTable::ResetDefinition()
{
    m_Columns.clear();
    m_KeyColumns.RemoveAll();
    EndPass();
    m_dwLastRefresh = 0;
    m_dwLastCountCheck = 0;
    m_bLocalOnly = FALSE;
    m_bLazy = FALSE;
    m_bLoadPending = TRUE;
    m_StatusTime.Clear();
    m_StatusNewest.Clear();
    m_nStatusRows = -1;
    m_nStatusIdSum = 0;
}

// Keeps the definition. With m_NewestStamp empty the next Refresh becomes a full load, and the
// zero ticks make both periodic checks due.
void CSqlTable::ClearRows()
{
    m_Rows.Clear();
    m_NewestStamp.Clear();
    EndPass();
    m_dwLastRefresh = 0;
    m_dwLastCountCheck = 0;
    m_bLoadPending = TRUE;
    m_StatusTime.Clear();
    m_StatusNewest.Clear();
    m_nStatusRows = -1;
    m_nStatusIdSum = 0;
}

void CSqlTable::CopyDefinition(const CSqlTable& other)
{
    // Copying onto itself would lose the columns, since ResetDefinition clears them before they
    // are read. Rows are not copied.
    if (&other == this) return;
    ResetDefinition();
    m_strName = other.m_strName;
    m_bLocalOnly = other.m_bLocalOnly;
    m_bLazy = other.m_bLazy;
    m_bLoadPending = other.m_bLoadPending;
    m_StatusTime = other.m_StatusTime;
    m_KeyColumns = other.m_KeyColumns;
    m_Columns = other.m_Columns;
    m_StatusNewest = other.m_StatusNewest;
    m_nStatusRows = other.m_nStatusRows;
    m_nStatusIdSum = other.m_nStatusIdSum;
}

int CSqlTable::FindColumn(const char* name) const
{
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        if (m_Columns[i].m_strName.CompareNoCase(name) == 0) return static_cast<int>(i);
    }
    return -1;
}

void CSqlTable::AddColumn(const char* name, int type, int width, const char* defaultText)
{
    // The first definition of a column wins; names differing just in case count as the same.
    if (FindColumn(name) >= 0) return;
    CSqlColumn column;
    column.m_strName = name;
    column.m_nType = type;
    column.m_nWidth = width;
    column.m_strDefault = defaultText ? defaultText : "";
    m_Columns.push_back(column);
}

// Takes the longest type name that starts the text, so "timestamp" is not mistaken for "time".
// Text that matches none becomes type 0.
void CSqlTable::AddColumnFromSql(const char* name, const CString& typeText, const char* defaultText)
{
    CString lower = typeText;
    lower.MakeLower();
    int type = 0;
    int matched = 0;
    for (const TypeName& t : kTypeNames) {
        const int n = static_cast<int>(std::strlen(t.name));
        if (n > matched && lower.Left(n) == t.name) {
            type = t.type;
            matched = n;
        }
    }
    int width = 0;
    if (type == 1) {
        const int open = typeText.Find('(');
        const int close = open >= 0 ? typeText.Find(')', open + 1) : -1;
        // For "VARCHAR(40)" open is 7 and close is 10, so two characters from position 8 give 40.
        // A missing bracket leaves close at -1 and the width at 0.
        if (close > open) width = std::atoi(typeText.Mid(open + 1, close - open - 1).GetString());
    }
    AddColumn(name, type, width, defaultText);
}

CString CSqlTable::GetColumnName(int index) const
{
    return index >= 0 && index < GetColumnCount() ? m_Columns[static_cast<size_t>(index)].m_strName : CString();
}

CString CSqlTable::GetColumnDefault(int index) const
{
    return index >= 0 && index < GetColumnCount() ? m_Columns[static_cast<size_t>(index)].m_strDefault : CString();
}

CString CSqlTable::GetColumnSqlType(int index) const
{
    if (index < 0 || index >= GetColumnCount()) return CString();
    const CSqlColumn& c = m_Columns[static_cast<size_t>(index)];
    return SqlTypeOf(c.m_strName, c.m_nType, c.m_nWidth);
}

// The width matters for type 1 alone: width 100 gives "VARCHAR(100) NOT NULL". An unknown type
// gives an empty text.
CString CSqlTable::SqlTypeOf(const CString& name, int type, int width)
{
    CString sql;
    switch (type) {
    case 0:
        sql = name.CompareNoCase("id") == 0 ? "bigint(20) unsigned NOT NULL auto_increment" : "bigint(20) NOT NULL";
        break;
    case 1: sql.Format("VARCHAR(%d) NOT NULL", width); break;
    case 2: sql = "DATE NOT NULL"; break;
    case 3: sql = "TIME NOT NULL"; break;
    case 4: sql = "TIMESTAMP NOT NULL"; break;
    case 5: sql = "BLOB"; break;
    case 6: sql = "TEXT"; break;
    case 7: sql = "smallint(6) NOT NULL"; break;
    default: break;
    }
    return sql;
}

// Fields that are not columns are dropped as well, because the row is cleared first.
void CSqlTable::NewRowWithDefaults(CSqlItem& row) const
{
    row.Clear();
    for (const CSqlColumn& c : m_Columns) row.SetText(c.m_strName, c.m_strDefault);
}

// Cuts type 1 texts to their column width before sending, so that the mirror stores the same text
// that was sent: 45 characters in a column of 40 become 40. Returns the number cut in this row;
// m_nCutValues adds them up over all calls.
int CSqlTable::FitToColumns(CSqlItem& row)
{
    int cut = 0;
    for (const CSqlColumn& c : m_Columns) {
        if (c.m_nType != 1 || c.m_nWidth <= 0) continue;
        const CString* text = row.FindText(c.m_strName);
        if (!text || text->GetLength() <= c.m_nWidth) continue;
        row.SetText(c.m_strName, text->Left(c.m_nWidth));
        ++cut;
    }
    m_nCutValues += cut;
    return cut;
}

// CSqlTable: rows

BOOL CSqlTable::Due(DWORD now, DWORD last, DWORD after) { return last == 0 || now - last > after; }

void CSqlTable::LoadIfDue()
{
    if (m_bLazy && m_bLoadPending) EnsureLoaded();
}

// Prefers the saved cache and brings it up to date, else loads everything. The pending flag is
// cleared even when both fail, so a lazy table does not repeat the attempt on every access; later
// passes refresh it instead.
BOOL CSqlTable::EnsureLoaded()
{
    if (LoadCache()) {
        if (Refresh(TRUE, FALSE)) SaveCache();
    } else if (LoadAll()) {
        SaveCache();
    }
    m_bLoadPending = FALSE;
    return TRUE;
}

// Stamps resolve to one second, so the mark is set one second back. With a server time of 12:00:05
// the next query asks for stamps after 12:00:04 and catches rows written later in second 05. Rows
// fetched twice just replace themselves by id.
void CSqlTable::TakeServerTime(const CSqlItemList& reply)
{
    if (reply.GetServerTime().IsEmpty()) return;
    m_NewestStamp = reply.GetServerTime();
    m_NewestStamp.SubtractSecond();
}

// Empties the mirror before asking, so a failure leaves it empty, with an empty m_NewestStamp that
// makes the next Refresh load everything again.
BOOL CSqlTable::LoadAll()
{
    EndPass();
    m_Rows.Clear();
    m_NewestStamp.Clear();
    CSqlConnection& sql = GetSqlConnection();
    CSqlItemList reply;
    if (!sql.Select(m_strName, CString(), reply)) return FALSE;
    for (int i = 0; i < reply.GetSize(); ++i) {
        if (m_Rows.AddCopy(*reply.GetAt(i)) < 0) {
            // A partly filled mirror would pass for the whole table, so it is dropped.
            m_Rows.Clear();
            return FALSE;
        }
    }
    TakeServerTime(reply);
    m_dwLastRefresh = m_dwLastCountCheck = sql.GetTickCount();
    return TRUE;
}

// TRUE means that the mirror changed; FALSE covers both "nothing new" and a failed statement. Rows
// deleted on the server are looked for just when one of the flags is set.
BOOL CSqlTable::Refresh(BOOL countCheck, BOOL reloadOnMismatch)
{
    if (m_NewestStamp.IsEmpty()) return LoadAll();
    CSqlConnection& sql = GetSqlConnection();
    CSqlItemList reply;
    CString condition;
    condition.Format("stamp > '%s'", m_NewestStamp.Format().GetString());
    if (!sql.Select(m_strName, condition, reply)) return FALSE;
    TakeServerTime(reply);
    for (int i = 0; i < reply.GetSize(); ++i) StoreRow(*reply.GetAt(i));
    m_dwLastRefresh = sql.GetTickCount();
    BOOL removed = FALSE;
    if (countCheck || reloadOnMismatch) {
        BOOL missing = FALSE;
        if (!CheckCountAndSum()) {
            // CheckCountAndSum is also FALSE when its statement failed. A result code above 1
            // marks that case, and no row may be removed on the strength of it.
            if (sql.GetResultCode() > 1) return FALSE;
            removed = RemoveMissing(missing);
            if (sql.GetResultCode() > 1) return FALSE;
        }
        m_dwLastCountCheck = m_dwLastRefresh;
        // Missing rows can have stamps older than the mark, so a stamp query would not bring them;
        // a full load does.
        if (missing && reloadOnMismatch) return LoadAll();
    }
    return reply.GetSize() > 0 || removed;
}

// The sum finds a swap that the count misses: ids 1, 2, 3 here and 1, 2, 4 there are three rows
// each, but sum to 6 and 7. Logged out there is nothing to compare with, which counts as
// agreement.
BOOL CSqlTable::CheckCountAndSum()
{
    CSqlConnection& sql = GetSqlConnection();
    if (!sql.IsLoggedIn()) return TRUE;
    LONG count = 0;
    ULONGLONG sum = 0;
    if (!sql.CountIds(m_strName, count, sum)) return FALSE;
    return count == m_Rows.GetSize() && sum == GetIdSum();
}

// Removes rows whose id the server no longer has and reports ids the mirror lacks. With 1, 2, 3
// here and 1, 2, 4 there, row 3 goes and 4 stays unseen, so missing becomes TRUE. It is never set
// to FALSE here; the caller must do that.
BOOL CSqlTable::RemoveMissing(BOOL& missing)
{
    CSqlConnection& sql = GetSqlConnection();
    CMyDWordArray ids;
    if (!sql.GetIds(m_strName, ids)) return FALSE;
    // BinarySearch needs the ids in order.
    ids.Sort();
    std::vector<bool> seen(static_cast<size_t>(ids.GetSize()), false);
    BOOL removed = FALSE;
    for (int i = 0; i < m_Rows.GetSize();) {
        const DWORD id = static_cast<DWORD>(m_Rows.GetAt(i)->GetLong("id"));
        const int at = ids.BinarySearch(id);
        if (at < 0) {
            RemoveAtPosition(i);
            removed = TRUE;
            // i stays, because the next row has moved into this position.
            continue;
        }
        seen[static_cast<size_t>(at)] = true;
        ++i;
    }
    const int left = static_cast<int>(std::count(seen.begin(), seen.end(), false));
    if (left > 0) {
        missing = TRUE;
        CString line;
        line.Format("Found %d missing Items in Cache %s\n", left, m_strName.GetString());
        sql.LogProtocol(line);
    }
    return removed;
}

// Asks the server each time, even for a row in the mirror, and stores the answer there.
BOOL CSqlTable::GetById(DWORD id, CSqlItem& row)
{
    LoadIfDue();
    CSqlConnection& sql = GetSqlConnection();
    if (sql.SelectById(m_strName, id, row)) {
        StoreRow(row);
        return TRUE;
    }
    // Only a server that answered without the row removes it.
    if (sql.GetResultCode() == 1) RemoveRow(id);
    return FALSE;
}

// Refreshes at the start of a pass and not within one, so rows do not change under the reader from
// here. The result of the refresh is ignored: the pass then runs over whatever rows are held.
BOOL CSqlTable::StartPassIfNeeded()
{
    if (m_bInPass) return TRUE;
    LoadIfDue();
    CSqlConnection& sql = GetSqlConnection();
    const DWORD now = sql.GetTickCount();
    // Due subtracts unsigned ticks, so a wrap does no harm: from 0xFFFFFF00 to 0x100 is 512 ms.
    if (sql.IsLoggedIn() && Due(now, m_dwLastRefresh, kRefreshAfterMs)) {
        Refresh(Due(now, m_dwLastCountCheck, kCountCheckAfterMs), FALSE);
    }
    // The count is fixed here, so rows appended during the pass are not visited. The pass is
    // opened after the refresh because LoadAll ends any open one.
    m_nPassCount = m_Rows.GetSize();
    m_nPassPos = 0;
    m_bInPass = TRUE;
    return TRUE;
}

// Null ends the pass, and the next call opens a new one. A reader that stops early must call
// EndPass, or the next reader continues in the middle. The pointer leads into the mirror; GetNext
// gives a copy instead.
CSqlItem* CSqlTable::GetNextPtr()
{
    if (!StartPassIfNeeded()) return nullptr;
    if (m_nPassPos < m_nPassCount && m_nPassPos < m_Rows.GetSize()) return m_Rows.GetAt(m_nPassPos++);
    EndPass();
    return nullptr;
}

BOOL CSqlTable::GetNext(CSqlItem& row)
{
    CSqlItem* next = GetNextPtr();
    if (!next) return FALSE;
    row.Copy(*next);
    return TRUE;
}

void CSqlTable::EndPass()
{
    m_nPassPos = 0;
    m_nPassCount = 0;
    m_bInPass = FALSE;
}

// The list is indexed, so a row with a known id is replaced and any other is appended.
void CSqlTable::StoreRow(const CSqlItem& row) { m_Rows.AddCopy(row); }

void CSqlTable::RemoveAtPosition(int index)
{
    if (index < 0 || index >= m_Rows.GetSize()) return;
    m_Rows.RemoveAt(index);
    if (!m_bInPass) return;
    // Keeps an open pass on the same next row. At position 3 of 5, removing index 1 gives position
    // 2 of 4; removing index 4 changes just the count.
    if (index < m_nPassCount) --m_nPassCount;
    if (index < m_nPassPos) --m_nPassPos;
}

BOOL CSqlTable::RemoveRow(DWORD id)
{
    const int at = m_Rows.FindId(id);
    if (at < 0) return FALSE;
    RemoveAtPosition(at);
    return TRUE;
}

BOOL CSqlTable::Insert(CSqlItem& row)
{
    LoadIfDue();
    FitToColumns(row);
    if (!GetSqlConnection().Insert(m_strName, row)) return FALSE;
    // Stored after the statement, so the mirror files the row under the id it has once the
    // connection is done with it.
    StoreRow(row);
    return TRUE;
}

// Shared first half of both InsertMany forms; the mirror is left to them. An empty list succeeds
// without a statement.
BOOL CSqlTable::SendInserts(CSqlItemList& rows, BOOL keepIds)
{
    LoadIfDue();
    if (rows.GetSize() == 0) return TRUE;
    for (int i = 0; i < rows.GetSize(); ++i) FitToColumns(*rows.GetAt(i));
    // The connection's flag has the opposite sense of keepIds.
    return GetSqlConnection().InsertMany(m_strName, rows, keepIds ? FALSE : TRUE);
}

BOOL CSqlTable::InsertMany(CSqlItemList& rows, BOOL keepIds)
{
    if (!SendInserts(rows, keepIds)) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) StoreRow(*rows.GetAt(i));
    return TRUE;
}

// Hands the rows over to the mirror instead of copying them, so rows is empty after success. The
// ids are therefore collected first; they are appended to what ids already holds.
BOOL CSqlTable::InsertMany(CSqlItemList& rows, BOOL keepIds, CMyDWordArray& ids)
{
    if (!SendInserts(rows, keepIds)) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) ids.Add(static_cast<DWORD>(rows.GetAt(i)->GetLong("id")));
    m_Rows.TakeRows(rows);
    return TRUE;
}

BOOL CSqlTable::Update(CSqlItem& row)
{
    LoadIfDue();
    FitToColumns(row);
    if (!GetSqlConnection().Update(m_strName, row)) return FALSE;
    StoreRow(row);
    return TRUE;
}

BOOL CSqlTable::UpdateMany(CSqlItemList& rows)
{
    LoadIfDue();
    for (int i = 0; i < rows.GetSize(); ++i) FitToColumns(*rows.GetAt(i));
    if (!GetSqlConnection().UpdateMany(m_strName, rows)) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) StoreRow(*rows.GetAt(i));
    return TRUE;
}

// For rows that carry just some fields: a held name=a, size=5 updated with size=7 keeps its name,
// where UpdateMany would replace the whole row. The held id and stamp stay, and rows not in the
// mirror are skipped.
BOOL CSqlTable::UpdateManyMerged(CSqlItemList& rows)
{
    LoadIfDue();
    for (int i = 0; i < rows.GetSize(); ++i) FitToColumns(*rows.GetAt(i));
    if (!GetSqlConnection().UpdateMany(m_strName, rows)) return FALSE;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CSqlItem& row = *rows.GetAt(i);
        const int at = m_Rows.FindId(static_cast<DWORD>(row.GetLong("id")));
        if (at >= 0) m_Rows.GetAt(at)->MergeFields(row);
    }
    return TRUE;
}

BOOL CSqlTable::Delete(DWORD id)
{
    LoadIfDue();
    if (!GetSqlConnection().Delete(m_strName, id)) return FALSE;
    RemoveRow(id);
    return TRUE;
}

BOOL CSqlTable::DeleteMany(CSqlItemList& rows)
{
    LoadIfDue();
    CMyDWordArray ids;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const DWORD id = static_cast<DWORD>(rows.GetAt(i)->GetLong("id"));
        // Id 0 means that the row has no id, so there is nothing to delete for it. If no id
        // remains, the call succeeds without a statement.
        if (id != 0) ids.Add(id);
    }
    if (ids.GetSize() == 0) return TRUE;
    if (!GetSqlConnection().DeleteMany(m_strName, ids)) return FALSE;
    for (int i = 0; i < ids.GetSize(); ++i) RemoveRow(ids[i]);
    return TRUE;
}

// Empties the mirror before the statement, so the rows are gone here even if the server refuses.
// Nameless and local-only tables are turned away untouched.
BOOL CSqlTable::Drop()
{
    if (m_strName.IsEmpty() || m_bLocalOnly) return FALSE;
    EndPass();
    m_Rows.Clear();
    m_NewestStamp.Clear();
    return GetSqlConnection().DropTable(m_strName);
}

// CSqlTableRegistry

CSqlTableRegistry::CSqlTableRegistry() { AddFilesTable(); }

// Run by the constructor and by Clear, so the registry has a "files" table from the start and
// after each reset.
void CSqlTableRegistry::AddFilesTable()
{
    if (Exists("files")) return;
    CSqlTable files;
    files.SetName("files");
    files.AddColumn("id", 0, 0, "");
    files.AddColumn("stamp", 4, 0, "0000-00-00 00:00:00");
    files.AddColumn("name", 1, 100, "");
    files.AddColumn("prgid", 0, 0, "0");
    files.AddColumn("size", 0, 0, "0");
    files.AddColumn("tmpname", 1, 40, "");
    Add(files);
}

// Never null: an unknown name gives the shared m_Empty, wiped on each such call so that nothing an
// earlier caller put there remains. Callers tell it by its empty name.
CSqlTable* CSqlTableRegistry::Find(const char* name)
{
    auto it = m_Tables.find(name ? name : "");
    if (it != m_Tables.end()) return it->second.get();
    m_Empty.ResetDefinition();
    m_Empty.ClearRows();
    m_Empty.m_strName.Empty();
    return &m_Empty;
}

// Registers a copy of the definition without rows. A name already present keeps its table, so
// pointers handed out earlier stay valid.
void CSqlTableRegistry::Add(const CSqlTable& definition)
{
    if (definition.m_strName.IsEmpty() || Exists(definition.m_strName)) return;
    std::unique_ptr<CSqlTable> table(new CSqlTable);
    table->CopyDefinition(definition);
    m_Tables[definition.m_strName.GetString()] = std::move(table);
}

BOOL CSqlTableRegistry::Exists(const char* name) const { return m_Tables.count(name ? name : "") != 0; }

int CSqlTableRegistry::GetTables(std::vector<CSqlTable*>& tables)
{
    tables.clear();
    for (auto& entry : m_Tables) tables.push_back(entry.second.get());
    return static_cast<int>(tables.size());
}

// TRUE whatever the single drops return; the definitions stay registered.
BOOL CSqlTableRegistry::DropAllOnServer()
{
    for (auto& entry : m_Tables) {
        CSqlTable& table = *entry.second;
        if (table.m_bLocalOnly || table.m_strName.CompareNoCase("files") == 0) continue;
        table.Drop();
    }
    return TRUE;
}

BOOL CSqlTableRegistry::ClearAllCaches()
{
    for (auto& entry : m_Tables) {
        CSqlTable& table = *entry.second;
        if (table.m_strName.CompareNoCase("files") == 0) continue;
        table.ClearRows();
        // Saving the emptied table keeps the next LoadCache from bringing the old rows back.
        table.SaveCache();
    }
    return TRUE;
}

// Destroys the tables, so pointers from Find and GetTables must not be used afterwards.
void CSqlTableRegistry::Clear()
{
    m_Tables.clear();
    AddFilesTable();
}

CSqlTableRegistry& GetSqlTableRegistry()
{
    static CSqlTableRegistry registry;
    return registry;
}
