#include "store/sqlapi.h"

#include <cstdlib>

namespace {

LONG ParseLong(const CString& text) {
    return static_cast<LONG>(static_cast<DWORD>(std::strtoll(text.GetString(), nullptr, 10)));
}

}  // namespace

CString CSqlItem::GetText(const char* name) const {
    auto it = m_Fields.find(name);
    return it == m_Fields.end() ? CString() : it->second;
}

void CSqlItem::SetText(const char* name, const CString& text) { m_Fields[name] = text; }

BOOL CSqlItem::HasField(const char* name) const { return m_Fields.count(name) != 0; }

LONG CSqlItem::GetLong(const char* name) const { return ParseLong(GetText(name)); }

void CSqlItem::SetULong(const char* name, DWORD value) {
    CString text;
    text.Format("%lu", static_cast<unsigned long>(value));
    SetText(name, text);
}

void CSqlItem::SetLong(const char* name, LONG value) {
    CString text;
    text.Format("%ld", static_cast<long>(value));
    SetText(name, text);
}

int CSqlItem::GetInt(const char* name) const { return static_cast<int>(ParseLong(GetText(name))); }

void CSqlItem::SetInt(const char* name, int value) {
    CString text;
    text.Format("%d", value);
    SetText(name, text);
}

void CSqlItem::GetDate(const char* name, CDate& date) const {
    date.Clear();
    if (HasField(name)) date.ParseSql(GetText(name));
}

void CSqlItem::SetDate(const char* name, const CDate& date) {
    CString text("0000-00-00");
    if (!date.IsEmpty()) text.Format("%04d-%02d-%02d", date.GetYear(), date.GetMonth(), date.GetDay());
    SetText(name, text);
}

void CSqlItem::GetDateTime(CTimeStamp& stamp) const {
    stamp.Clear();
    if (HasField("stamp")) stamp.ParseSql(GetText("stamp"));
}

CTimeStamp CSqlItem::GetStamp() const {
    CTimeStamp stamp;
    GetDateTime(stamp);
    return stamp;
}

void CSqlItem::SetDateTime(const CTimeStamp& stamp) {
    CString text;
    text.Format("%04d-%02d-%02d %02d:%02d:%02d", stamp.m_nYear, stamp.m_nMonth, stamp.m_nDay, stamp.m_nHour,
                stamp.m_nMinute, stamp.m_nSecond);
    SetText("stamp", text);
}

int CSqlItem::GetTextLength() const {
    int length = 0;
    for (const auto& field : m_Fields) length += static_cast<int>(field.first.size()) + field.second.GetLength();
    return length;
}

int CSqlItemList::AddCopy(const CSqlItem& row) {
    std::unique_ptr<CSqlItem> copy(new (std::nothrow) CSqlItem(row));
    return m_Rows.Add(std::move(copy));
}

void CSqlItemList::RemoveAll() {
    m_Rows.RemoveAll();
    m_Ids.RemoveAll();
    m_ReplyStamp.Clear();
}

std::unique_ptr<CSqlTable> CSqlTable::Clone() const {
    std::unique_ptr<CSqlTable> copy(new CSqlTable);
    CopyDefinitionTo(*copy);
    for (int i = 0; i < m_Rows.GetSize(); ++i) copy->m_Rows.AddCopy(*m_Rows.GetAt(i));
    return copy;
}

void CSqlTable::CopyDefinitionTo(CSqlTable& other) const {
    other.m_strName = m_strName;
    other.m_Columns = m_Columns;
    other.m_bLocalOnly = m_bLocalOnly;
    other.m_bLazy = m_bLazy;
    other.m_bLoadPending = m_bLoadPending;
}

int CSqlTable::FindColumn(const char* name) const {
    for (size_t i = 0; i < m_Columns.size(); ++i) {
        if (m_Columns[i].m_strName.CompareNoCase(name) == 0) return static_cast<int>(i);
    }
    return -1;
}

void CSqlTable::AddColumn(const char* name, int type, int width, const char* defaultText) {
    if (FindColumn(name) >= 0) return;
    CSqlColumn column;
    column.m_strName = name;
    column.m_nType = type;
    column.m_nWidth = width;
    column.m_strDefault = defaultText;
    m_Columns.push_back(column);
}

void CSqlTable::ResetDefinition() {
    m_Columns.clear();
    m_nCursor = 0;
    m_bLocalOnly = FALSE;
    m_bLazy = FALSE;
    m_bLoadPending = TRUE;
}

BOOL CSqlTable::Insert(CSqlItem&) { return FALSE; }
BOOL CSqlTable::Update(CSqlItem&) { return FALSE; }
BOOL CSqlTable::GetById(DWORD, CSqlItem&) { return FALSE; }
BOOL CSqlTable::Delete(DWORD) { return FALSE; }

CSqlItem* CSqlTable::GetNextPtr() {
    if (m_nCursor < 0 || m_nCursor >= m_Rows.GetSize()) {
        m_nCursor = 0;
        return nullptr;
    }
    return m_Rows.GetAt(m_nCursor++);
}

BOOL CSqlTable::GetNext(CSqlItem& row) {
    CSqlItem* next = GetNextPtr();
    if (!next) return FALSE;
    row = *next;
    return TRUE;
}

int CSqlTable::GetRowCount() const { return m_Rows.GetSize(); }
BOOL CSqlTable::Refresh(BOOL, BOOL) { return FALSE; }
void CSqlTable::EnsureLoaded() {}
BOOL CSqlTable::LoadCache() { return FALSE; }
BOOL CSqlTable::InsertMany(CSqlItemList&, BOOL) { return FALSE; }
BOOL CSqlTable::UpdateMany(CSqlItemList&) { return FALSE; }
BOOL CSqlTable::DeleteMany(CSqlItemList&) { return FALSE; }
BOOL CSqlTable::UpdateManyMerged(CSqlItemList&) { return FALSE; }

BOOL CSqlTable::DropOnServer() {
    m_Rows.RemoveAll();
    m_nCursor = 0;
    return FALSE;
}

std::unique_ptr<CSqlTable> CSqlBase::NewTable() const {
    if (m_Factory) {
        if (std::unique_ptr<CSqlTable> table = m_Factory()) return table;
    }
    return std::unique_ptr<CSqlTable>(new CSqlTable);
}

CSqlBase& GetSqlBase() {
    static CSqlBase base;
    return base;
}

CSqlTable* CSqlTableRegistry::Find(const char* name) {
    for (auto& table : m_Tables) {
        if (table->m_strName == name) return table.get();
    }
    m_Empty.m_strName.Empty();
    m_Empty.ResetDefinition();
    m_Empty.DropOnServer();
    return &m_Empty;
}

void CSqlTableRegistry::Add(const CSqlTable& table) {
    for (auto& t : m_Tables) {
        if (t->m_strName == table.m_strName) return;
    }
    m_Tables.push_back(table.Clone());
}

BOOL CSqlTableRegistry::DropAllOnServer() {
    for (auto& table : m_Tables) {
        if (table->m_bLocalOnly || table->m_strName == "files") continue;
        table->DropOnServer();
    }
    return TRUE;
}

CSqlTableRegistry& GetSqlTableRegistry() {
    static CSqlTableRegistry registry;
    return registry;
}
