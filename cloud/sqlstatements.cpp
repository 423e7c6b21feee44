// The statements and file transfers of CSqlBase. Every table and column
// name passes IsValidName before it enters SQL; values are escaped
// (EscapeEquals for inserted and updated values, EscapeString in key
// conditions), so no text of a row can change a statement.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "base/syshelpers.h"
#include "cloud/base64.h"
#include "cloud/cloudstatus.h"
#include "cloud/sqlbase.h"
#include "store/sqltable.h"
#include "fw/file.h"

namespace {

// value escaped (as EscapeEquals does) and in quotes, at the end of out.
void AppendQuoted(CString& out, const CString& value)
{
    // The quotes go in around the escaped text, so they delimit the value themselves: a=b is
    // appended as 'a&#61;b'. An empty value gives '', which BuildUpdate relies on to clear a
    // field.
    out.AppendChar('\'');
    AppendRequestValue(out, value);
    out.AppendChar('\'');
}

// A stamp column is spotted in any letter case. Both builders then write now() and ignore the
// row's own text, so stamps come from the server's clock and not from the client's.
bool IsStamp(const char* name) { return CompareNoCase(name, "stamp") == 0; }

// The separator stands only between parts: one part comes back unchanged and no parts give an
// empty string.
CString Join(const std::vector<CString>& parts, const char* sep)
{
    CString out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += sep;
        out += parts[i];
    }
    return out;
}

}  // namespace

// A tick of 0 is reported as 1, so a caller of this method never gets 0 as a time.
DWORD CSqlBase::GetTickCount()
{
    DWORD now = m_pHooks->GetTickCount();
    return now ? now : 1;
}

// The old status is cleared before anything is asked, so a FALSE from here leaves it without the
// earlier figures. Login comes first, then the status rows, then the file totals.
BOOL LoadCloudStatus()
{
    CCloudStatus& status = GetCloudStatus();
    status.Clear();
    // The client the tables talk through.
    CSqlBase* installed = dynamic_cast<CSqlBase*>(&GetSqlConnection());
    CSqlBase& sql = installed ? *installed : GetSqlBase();
    if (!sql.IsLoggedIn()) return FALSE;
    CSqlItemList reply;
    if (!sql.GetStatus(reply)) return FALSE;
    status.TakeStatusRows(reply);
    ULONGLONG used = 0;
    LONG count = 0;
    // The totals are an extra: when this query fails the load still counts as done and the two
    // file figures are left as they were.
    if (sql.GetFilesSize(used, count)) {
        status.m_nFilesUsed = used;
        status.m_nFileCount = static_cast<int>(count);
    }
    return TRUE;
}

// Answers from the loaded cloud status and sends nothing to the server. The result can be null, as
// the test in DescribeTable shows.
const CSqlTable* CSqlBase::GetServerDefinition(const CString& table)
{
    return GetCloudStatus().FindDefinition(table);
}

// Ends a call whose table or column name is not valid, before its statement is sent. It gives the
// code of a failed query with no server text, and returns FALSE so that callers can write it as
// their return value.
BOOL CSqlBase::Refuse()
{
    m_nResult = SQL_QUERY_FAILED;
    m_strServerError.Empty();
    return FALSE;
}

// Sends the statements as one batch. InsertMany and UpdateMany match the reply rows to their own
// rows by position, so the order of the vector must be that of the list.
BOOL CSqlBase::ExecuteMany(const char* command, const std::vector<CString>& statements, CSqlItemList& reply)
{
    return SendStatements(command, statements.data(), statements.size(), reply);
}

// Statement parts

BOOL CSqlBase::BuildInsert(const CSqlItem& row, CString& columns, CString& values, BOOL skipId)
{
    // Builds the two lists of an INSERT side by side, the nth column belonging to the nth value.
    // On FALSE they hold only the fields before the invalid name and must not be used.
    columns.Empty();
    values.Empty();
    // The escapes seldom add a quarter.
    const int text = row.GetTextLength();
    // For a row with 400 characters of text this asks for 132 characters of columns and 532 of
    // values.
    columns.Preallocate(text / 4 + 32);
    values.Preallocate(text + text / 4 + 32);
    // An id of 0 means the row has none yet, so the column is left out and the server gives the
    // number. Any other id is sent when the caller did not ask to skip it.
    if (!skipId && row.GetLong("id") == 0) skipId = TRUE;
    BOOL valid = TRUE;
    // The walk over the fields is not broken off, so after an invalid name the remaining calls
    // return at once through the valid flag. Empty values are left out, which lets the column take
    // its default on the server; this also goes for an empty stamp, as the test comes before now()
    // is chosen.
    row.ForEachField([&](const char* name, const CString& value) {
        if (!valid || value.IsEmpty() || (skipId && std::strcmp(name, "id") == 0)) return;
        if (!IsValidName(name)) {
            valid = FALSE;
            return;
        }
        // One test decides both commas, so the lists cannot get out of step.
        if (!columns.IsEmpty()) {
            columns.AppendChar(',');
            values.AppendChar(',');
        }
        columns += name;
        if (IsStamp(name))
            values += "now()";
        else
            AppendQuoted(values, value);
    });
    return valid;
}

// Unlike BuildInsert this keeps empty values, since an update must be able to empty a column. The
// id is left out because the WHERE clause of the caller names the row by it.
BOOL CSqlBase::BuildUpdate(CString& set, const CSqlItem& row)
{
    set.Empty();
    Uni::StringArray names;
    row.GetFieldNames(names);
    for (int i = 0; i < names.GetSize(); ++i) {
        const CString& name = names.GetAt(i);
        if (name == "id") continue;
        if (!IsValidName(name)) return FALSE;
        if (!set.IsEmpty()) set += ",";
        if (IsStamp(name)) {
            set += "stamp=now()";
        } else {
            set += name;
            // This sign belongs to the SQL and stays a plain one; only those inside the value
            // become &#61;.
            set += '=';
            AppendQuoted(set, row.GetText(name));
        }
    }
    return TRUE;
}

// Gives the SELECT that looks for a row with the same key, or an empty string when there is no
// usable key: no key columns, an invalid name, or one empty key value. A partial key would match
// rows that are not the same. With the keys name and city it reads SELECT id,stamp FROM t WHERE
// name='A' AND city='B', and the space at its end lets InsertStatement add the INSERT directly.
CString CSqlBase::BuildKeyQuery(const CSqlTable& definition, const CSqlItem& row)
{
    if (definition.m_KeyColumns.GetSize() == 0 || !IsValidName(definition.GetName())) return CString();
    std::vector<CString> conditions;
    for (int i = 0; i < definition.m_KeyColumns.GetSize(); ++i) {
        const CString& key = definition.m_KeyColumns.GetAt(i);
        const CString& value = row.GetText(key);
        if (value.IsEmpty() || !IsValidName(key)) return CString();
        CString condition;
        condition.Format("%s='%s'", key.GetString(), EscapeString(value).GetString());
        conditions.push_back(condition);
    }
    CString sql;
    sql.Format("SELECT id,stamp FROM %s WHERE %s ", definition.GetName().GetString(),
               Join(conditions, " AND ").GetString());
    return sql;
}

// Table name and fields are checked before sql is touched, so on FALSE it keeps what it held.
BOOL CSqlBase::InsertStatement(const CString& table, const CSqlItem& row, BOOL skipId, CString& sql)
{
    CString columns, values;
    if (!IsValidName(table) || !BuildInsert(row, columns, values, skipId)) return FALSE;
    const CSqlTable* def = GetSqlTableRegistry().Find(table);
    sql = def->GetName().IsEmpty() ? CString() : BuildKeyQuery(*def, row);
    // The 25 is the length of the fixed pieces below: 12 for INSERT INTO with its space, 2 for the
    // opening bracket, 10 for the VALUES part and 1 for the closing bracket. Change it along with
    // them.
    sql.Preallocate(sql.GetLength() + table.GetLength() + columns.GetLength() + values.GetLength() + 25);
    sql += "INSERT INTO ";
    sql += table;
    sql += " (";
    sql += columns;
    sql += ") VALUES (";
    sql += values;
    sql += ')';
    return TRUE;
}

// Reading

BOOL CSqlBase::Select(const CString& table, const CString& condition, CSqlItemList& reply)
{
    // Condition enters the statement as SQL, so its values must be escaped by the caller already.
    reply.Clear();
    const CCloudStatus& status = GetCloudStatus();
    const int at = status.FindTable(table);
    if (at >= 0) {
        // The loaded status decides how the table is read: with a page size of 1000, a table of
        // 2500 rows goes through SelectPage and one of 800 is read in one statement. The row count
        // only picks the way; SelectPage reads on until a page comes back short and does not
        // depend on it.
        const CCloudTableFigures& figures = status.m_Tables[static_cast<size_t>(at)];
        if (figures.m_nPageSize < figures.m_nRows) return SelectPage(table, condition, reply, figures.m_nPageSize);
    }
    m_nResult = 0;
    m_strServerError.Empty();
    if (table.IsEmpty()) return FALSE;
    if (!IsValidName(table)) return Refuse();
    CString sql;
    if (condition.IsEmpty()) {
        sql.Format("SELECT * FROM %s", table.GetString());
    } else {
        sql.Format("SELECT * FROM %s WHERE %s", table.GetString(), condition.GetString());
    }
    return Execute("query", sql, reply);
}

// Reads a table in LIMIT pages and joins them into one reply, each later row taken only if its id
// is new. The caller gets the whole result or, on failure, an empty list.
BOOL CSqlBase::SelectPage(const CString& table, const CString& condition, CSqlItemList& reply, int pageSize)
{
    reply.Clear();
    m_nResult = 0;
    m_strServerError.Empty();
    if (table.IsEmpty() || pageSize < 1) return FALSE;
    if (!IsValidName(table)) return Refuse();
    const CString where = condition.IsEmpty() ? CString() : " WHERE " + condition;
    CString sql;
    sql.Format("SELECT * FROM %s%s LIMIT %d", table.GetString(), where.GetString(), pageSize);
    if (!Execute("query", sql, reply)) return FALSE;
    // A short first page is the whole result, so small tables cost one request.
    if (reply.GetSize() < pageSize) return TRUE;
    // The server time stays that of the first page: a row changed while the
    // later pages are read has a later stamp and comes with the next refresh.
    CMyDWordArray seen;
    // The ids must be sorted before the first binary search and stay sorted through the loop.
    for (int i = 0; i < reply.GetSize(); ++i) seen.Add(static_cast<DWORD>(reply.GetAt(i)->GetLong("id")));
    seen.Sort();
    const CTimeStamp first = reply.GetServerTime();
    // With pages of 1000 and 2500 rows the offsets are 1000 and 2000, and the 500 rows of the last
    // page end the loop. With exactly 2000 rows one more request at offset 2000 returns an empty
    // page and ends it.
    for (int offset = pageSize;; offset += pageSize) {
        CSqlItemList page;
        sql.Format("SELECT * FROM %s%s LIMIT %d,%d", table.GetString(), where.GetString(), offset, pageSize);
        if (!Execute("query", sql, page)) {
            // A part of the table must not pass for the whole, because missing rows would look
            // like deleted ones.
            reply.Clear();
            return FALSE;
        }
        for (int i = 0; i < page.GetSize(); ++i) {
            const DWORD id = static_cast<DWORD>(page.GetAt(i)->GetLong("id"));
            // Rows can shift between two requests, so a row may turn up again on a later page. The
            // copy read first is kept.
            if (seen.BinarySearch(id) >= 0) continue;
            if (reply.AddCopy(*page.GetAt(i)) < 0) {
                reply.Clear();
                // The query itself went well, so its result code would not fit this failure to
                // store a row.
                m_nResult = 0;
                return FALSE;
            }
            // Kept sorted for the search above.
            int pos = seen.GetSize();
            seen.Add(id);
            while (pos > 0 && seen[pos - 1] > id) {
                seen[pos] = seen[pos - 1];
                --pos;
            }
            seen[pos] = id;
        }
        // The second test stops before the next addition would overflow a signed 32-bit offset.
        if (page.GetSize() < pageSize || offset > 0x7FFFFFFF - pageSize) break;
    }
    reply.SetServerTime(first.IsValid() ? first : CTimeStamp());
    return TRUE;
}

// The row is overwritten only when exactly one row came back; otherwise it stays as it was. Id 0
// is turned down without a request, as it stands for a row not yet stored.
BOOL CSqlBase::SelectById(const CString& table, DWORD id, CSqlItem& row)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (table.IsEmpty() || id == 0) return FALSE;
    if (!IsValidName(table)) return Refuse();
    CString sql;
    sql.Format("SELECT * FROM %s WHERE id = '%lu' LIMIT 1", table.GetString(), static_cast<unsigned long>(id));
    CSqlItemList reply;
    if (!Execute("query", sql, reply) || reply.GetSize() != 1) return FALSE;
    row.Copy(*reply.GetAt(0));
    return TRUE;
}

// The ids arrive as one list in the field ids of a single reply row, not as a row for each id. A
// reply without that field still gives TRUE, with ids empty.
BOOL CSqlBase::GetIds(const CString& table, CMyDWordArray& ids)
{
    ids.RemoveAll();
    m_nResult = 0;
    m_strServerError.Empty();
    if (table.IsEmpty()) return FALSE;
    if (!IsValidName(table)) return Refuse();
    CString sql;
    sql.Format("SELECT id FROM %s", table.GetString());
    CSqlItemList reply;
    if (!Execute("getids", sql, reply)) return FALSE;
    for (int i = 0; i < reply.GetSize(); ++i) {
        if (reply.GetAt(i)->HasField("ids")) {
            ids.ParseList(reply.GetAt(i)->GetText("ids"));
            break;
        }
    }
    return TRUE;
}

// Number and sum of the ids come from one statement, so both describe the same state of the table.
// The names countid and sumid are the aliases in the SQL and must be changed in both places.
BOOL CSqlBase::CountIds(const CString& table, LONG& count, ULONGLONG& sum)
{
    count = 0;
    sum = 0;
    m_nResult = 0;
    m_strServerError.Empty();
    if (!IsValidName(table)) return Refuse();
    CString sql;
    sql.Format("SELECT COUNT(id) as countid, SUM(id) as sumid FROM %s", table.GetString());
    CSqlItemList reply;
    if (!Execute("query", sql, reply) || reply.GetSize() == 0) return FALSE;
    count = reply.GetAt(0)->GetLong("countid");
    sum = reply.GetAt(0)->GetULong("sumid");
    return TRUE;
}

// This totals the whole files table, whereas ListFiles keeps to the rows of one program id. Both
// results are 0 on failure.
BOOL CSqlBase::GetFilesSize(ULONGLONG& size, LONG& count)
{
    size = 0;
    count = 0;
    CSqlItemList reply;
    if (!Execute("query", "SELECT SUM(size) as fsize, count(id) as fcount FROM files", reply) ||
        reply.GetSize() == 0) {
        return FALSE;
    }
    size = reply.GetAt(0)->GetULong("fsize");
    count = reply.GetAt(0)->GetLong("fcount");
    return TRUE;
}

// Writing

BOOL CSqlBase::Insert(const CString& table, CSqlItem& row)
{
    // The row's own id is never sent, whatever it holds; the server's id and stamp are written
    // back into the row on success.
    m_nResult = 0;
    m_strServerError.Empty();
    CString sql;
    if (!InsertStatement(table, row, TRUE, sql)) return Refuse();
    CSqlItemList reply;
    if (!Execute("insert", sql, reply)) return FALSE;
    const CSqlItem& got = *reply.GetAt(0);
    if (reply.GetSize() == 0 || got.GetLong("id") == 0) {
        // The request went through but no id came back, so the result must not stay at OK while
        // the call returns FALSE.
        if (m_nResult == SQL_OK) m_nResult = SQL_OTHER_ERROR;
        return FALSE;
    }
    row.SetText("id", got.GetText("id"));
    row.SetText("stamp", got.GetText("stamp"));
    return TRUE;
}

// Sends one INSERT for each row in a single batch. The list itself is changed: stored rows get
// their id and stamp, the others are removed, so a caller that needs the failed rows must keep its
// own copy.
BOOL CSqlBase::InsertMany(const CString& table, CSqlItemList& rows, BOOL skipId)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (rows.GetSize() == 0) return TRUE;
    std::vector<CString> statements;
    statements.reserve(static_cast<size_t>(rows.GetSize()));
    for (int i = 0; i < rows.GetSize(); ++i) {
        if (!skipId && rows.GetAt(i)->GetLong("id") == 0) skipId = TRUE;
        CString sql;
        // All statements are built before the first is sent, so one invalid name stops the batch
        // with nothing stored and the list complete.
        if (!InsertStatement(table, *rows.GetAt(i), skipId, sql)) return Refuse();
        statements.push_back(std::move(sql));
    }
    CSqlItemList reply;
    const BOOL sent = ExecuteMany("insert", statements, reply);
    // After a failed query some statements of the batch may have been carried out, and the reply
    // rows tell which, so the matching below still runs. Any other failure returns with the list
    // untouched.
    if (!sent && m_nResult != SQL_QUERY_FAILED) return FALSE;
    // Reply rows match the list rows by position; a row the server did not
    // store (id 0, or no reply row) leaves the list.
    int r = 0;
    // r moves on for every original row, i only when the row stays. With reply ids 11, 0, 13 the
    // first row gets 11, the second is removed while i stays at 1, and the third, now at 1, gets
    // 13.
    for (int i = 0; i < rows.GetSize();) {
        const CSqlItem* got = r < reply.GetSize() ? reply.GetAt(r) : nullptr;
        ++r;
        if (!got || got->GetLong("id") == 0) {
            rows.RemoveAt(i);
            continue;
        }
        rows.GetAt(i)->SetText("id", got->GetText("id"));
        rows.GetAt(i)->SetText("stamp", got->GetText("stamp"));
        ++i;
    }
    // TRUE means at least one row was stored. To learn whether all were, compare the size of the
    // list with the size before the call.
    return rows.GetSize() > 0;
}

// The row must carry the id of a stored row; with 0 nothing is sent and the result code stays 0.
BOOL CSqlBase::Update(const CString& table, CSqlItem& row)
{
    m_nResult = 0;
    m_strServerError.Empty();
    const DWORD id = static_cast<DWORD>(row.GetLong("id"));
    if (id == 0) return FALSE;
    CString set;
    if (!IsValidName(table) || !BuildUpdate(set, row)) return Refuse();
    CString sql;
    sql.Format("UPDATE %s SET %s WHERE id=%lu LIMIT 1", table.GetString(), set.GetString(),
               static_cast<unsigned long>(id));
    CSqlItemList reply;
    if (!Execute("update", sql, reply)) return FALSE;
    // A count below 1 means that no row was updated. The local stamp then stays as it was.
    if (reply.GetSize() == 0 || reply.GetAt(0)->GetLong("count") < 1) return FALSE;
    // The statement set the stamp with now(), so the row takes over the server's value to agree
    // with what is stored.
    row.SetText("stamp", reply.GetAt(0)->GetText("stamp"));
    return TRUE;
}

BOOL CSqlBase::UpdateMany(const CString& table, CSqlItemList& rows)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (rows.GetSize() == 0) return TRUE;
    std::vector<CString> statements;
    for (int i = 0; i < rows.GetSize(); ++i) {
        const CSqlItem& row = *rows.GetAt(i);
        const DWORD id = static_cast<DWORD>(row.GetLong("id"));
        // One row without an id stops the whole batch, and since nothing has been sent yet no row
        // is changed on the server.
        if (id == 0) return FALSE;
        CString set;
        if (!IsValidName(table) || !BuildUpdate(set, row)) return Refuse();
        CString sql;
        sql.Format("UPDATE %s SET %s WHERE id=%lu LIMIT 1", table.GetString(), set.GetString(),
                   static_cast<unsigned long>(id));
        statements.push_back(sql);
    }
    CSqlItemList reply;
    if (!ExecuteMany("update", statements, reply)) return FALSE;
    // Replies belong to rows by position. If fewer came back than were sent, the rows beyond them
    // keep their old stamps.
    for (int i = 0; i < rows.GetSize() && i < reply.GetSize(); ++i) {
        rows.GetAt(i)->SetText("stamp", reply.GetAt(i)->GetText("stamp"));
    }
    return TRUE;
}

// The reply is not looked at, so TRUE says that the statement was accepted and not that a row with
// this id existed.
BOOL CSqlBase::Delete(const CString& table, DWORD id)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (id == 0) return FALSE;
    if (!IsValidName(table)) return Refuse();
    CString sql;
    sql.Format("DELETE FROM %s WHERE id='%lu' LIMIT 1", table.GetString(), static_cast<unsigned long>(id));
    CSqlItemList reply;
    return Execute("query", sql, reply);
}

BOOL CSqlBase::DeleteMany(const CString& table, const CMyDWordArray& ids)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (ids.GetSize() == 0) return TRUE;
    if (!IsValidName(table)) return Refuse();
    std::vector<CString> statements;
    for (int i = 0; i < ids.GetSize(); ++i) {
        // Zeros are passed over and do not fail the batch, unlike in Delete. A list of nothing but
        // zeros ends in the test below and sends nothing.
        if (ids[i] == 0) continue;
        CString sql;
        sql.Format("DELETE FROM %s WHERE id='%lu' LIMIT 1", table.GetString(), static_cast<unsigned long>(ids[i]));
        statements.push_back(sql);
    }
    if (statements.empty()) return TRUE;
    CSqlItemList reply;
    return ExecuteMany("query", statements, reply);
}

// Table definitions

BOOL CSqlBase::CreateTable(const CSqlTable& def)
{
    // The definition must contain an id column, because the statement names it as the primary key.
    m_nResult = 0;
    m_strServerError.Empty();
    if (def.GetName().IsEmpty() || def.GetColumnCount() == 0) return FALSE;
    if (!IsValidName(def.GetName())) return Refuse();
    std::vector<CString> clauses;
    for (int i = 0; i < def.GetColumnCount(); ++i) {
        const CString name = def.GetColumnName(i);
        if (!IsValidName(name)) return Refuse();
        const CString deflt = def.GetColumnDefault(i);
        CString clause;
        // An empty default means no DEFAULT clause at all, which is not the same as a default of
        // ''.
        if (deflt.IsEmpty()) {
            clause.Format("`%s` %s", name.GetString(), def.GetColumnSqlType(i).GetString());
        } else {
            clause.Format("`%s` %s DEFAULT '%s'", name.GetString(), def.GetColumnSqlType(i).GetString(),
                          EscapeString(deflt).GetString());
        }
        clauses.push_back(clause);
    }
    CString sql;
    // IF NOT EXISTS leaves a table that is already there unchanged, even if its columns differ;
    // such differences are for CompareSchema and AlterTable.
    sql.Format("CREATE TABLE IF NOT EXISTS %s (%s,PRIMARY KEY (`id`)) CHARACTER SET utf8 COLLATE utf8_unicode_ci;",
               def.GetName().GetString(), Join(clauses, ",").GetString());
    CSqlItemList reply;
    return Execute("query", sql, reply);
}

// Fills def with the server's columns, taken from the loaded status if it knows them and asked for
// with DESCRIBE if not. Def is input through its name only; its earlier columns are reset even
// when the call fails.
BOOL CSqlBase::DescribeTable(CSqlTable& def)
{
    m_nResult = 0;
    m_strServerError.Empty();
    const CString name = def.GetName();
    def.ResetDefinition();
    if (name.IsEmpty()) return FALSE;
    if (!IsValidName(name)) return Refuse();
    // A known definition without columns is of no use here, so the server is asked in that case
    // too.
    const CSqlTable* known = GetCloudStatus().FindDefinition(name);
    if (known && known->GetColumnCount() > 0) {
        def.CopyDefinition(*known);
        def.SetName(name);
        return TRUE;
    }
    CString sql;
    sql.Format("DESCRIBE %s", name.GetString());
    CSqlItemList reply;
    if (!Execute("query", sql, reply)) return FALSE;
    for (int i = 0; i < reply.GetSize(); ++i) {
        // Field, Type and Default are the column headings that MySQL gives a DESCRIBE result.
        const CSqlItem& row = *reply.GetAt(i);
        const CString field = row.GetText("Field");
        // A column name that cannot enter SQL is not taken over.
        if (field.IsEmpty() || !IsValidName(field)) continue;
        def.AddColumnFromSql(field, row.GetText("Type"), row.GetText("Default"));
    }
    return TRUE;
}

// Only sorts the differences into three lists and changes nothing; the lists are meant for
// AlterTable. They are emptied first, so on FALSE they hold nothing.
BOOL CSqlBase::CompareSchema(const CSqlTable& local, Uni::StringArray& add, Uni::StringArray& drop,
                             Uni::StringArray& change)
{
    add.RemoveAll();
    drop.RemoveAll();
    change.RemoveAll();
    if (!IsLoggedIn()) return FALSE;
    CSqlTable server;
    server.SetName(local.GetName());
    if (!DescribeTable(server)) return FALSE;
    // One flag for each server column, set when a local column finds it. Those still unset after
    // the first loop exist on the server alone.
    std::vector<bool> matched(static_cast<size_t>(server.GetColumnCount()), false);
    for (int i = 0; i < local.GetColumnCount(); ++i) {
        const CSqlColumn& mine = local.m_Columns[static_cast<size_t>(i)];
        const int at = server.FindColumn(mine.m_strName);
        if (at < 0) {
            add.Add(mine.m_strName);
            continue;
        }
        const CSqlColumn& theirs = server.m_Columns[static_cast<size_t>(at)];
        // Two differences count: a column of type 1 whose width is not the same, such as 50 here
        // and 80 there, and a local type 0 that the server holds as type 7. Other differences of
        // type are not reported.
        if ((mine.m_nType == 1 && theirs.m_nWidth != mine.m_nWidth) || (mine.m_nType == 0 && theirs.m_nType == 7)) {
            change.Add(mine.m_strName);
        }
        matched[static_cast<size_t>(at)] = true;
    }
    for (int i = 0; i < server.GetColumnCount(); ++i) {
        const CString name = server.GetColumnName(i);
        // The id is never offered for dropping, as it is the primary key and every statement here
        // finds its rows by it.
        if (!matched[static_cast<size_t>(i)] && name.CompareNoCase("id") != 0) drop.Add(name);
    }
    return TRUE;
}

// Turns the three lists into clauses of a single ALTER TABLE. A listed change may be left out on
// purpose, so TRUE does not mean that both definitions now agree.
BOOL CSqlBase::AlterTable(const CSqlTable& local, const Uni::StringArray& add, const Uni::StringArray& drop,
                          const Uni::StringArray& change)
{
    m_nResult = 0;
    m_strServerError.Empty();
    const CString table = local.GetName();
    if (!IsLoggedIn() || table.IsEmpty()) return FALSE;
    if (add.GetSize() == 0 && drop.GetSize() == 0 && change.GetSize() == 0) return FALSE;
    if (!IsValidName(table)) return Refuse();
    // Until the ALTER TABLE at the end only SELECT statements go out, so each early return leaves
    // the table unchanged.
    std::vector<CString> clauses;
    for (int i = 0; i < drop.GetSize(); ++i) {
        const CString& name = drop.GetAt(i);
        if (!IsValidName(name)) return Refuse();
        // A column that holds data stays: another program version may use it.
        CString sql;
        // Counts the rows whose value is more than an empty text, a zero or a zero date. The cast
        // to CHAR lets one list of texts serve every column type, and NULL is not counted because
        // NOT IN gives NULL for it.
        sql.Format("SELECT COUNT(*) as n FROM %s WHERE CAST(`%s` AS CHAR) NOT IN "
                   "('', '0', '0000-00-00', '0000-00-00 00:00:00', '00:00:00')",
                   table.GetString(), name.GetString());
        CSqlItemList reply;
        if (!Execute("query", sql, reply) || reply.GetSize() == 0) return FALSE;
        if (reply.GetAt(0)->GetULong("n") != 0) continue;
        clauses.push_back("DROP COLUMN " + name);
    }
    for (int i = 0; i < add.GetSize(); ++i) {
        // Names are looked up in the local definition, which supplies type and default; a name it
        // does not have is passed over.
        const int at = local.FindColumn(add.GetAt(i));
        if (at < 0) continue;
        const CString name = local.GetColumnName(at);
        if (!IsValidName(name)) return Refuse();
        const CString deflt = local.GetColumnDefault(at);
        CString clause;
        if (deflt.IsEmpty()) {
            clause.Format("ADD COLUMN %s %s", name.GetString(), local.GetColumnSqlType(at).GetString());
        } else {
            clause.Format("ADD COLUMN %s %s DEFAULT '%s'", name.GetString(), local.GetColumnSqlType(at).GetString(),
                          EscapeString(deflt).GetString());
        }
        clauses.push_back(clause);
    }
    for (int i = 0; i < change.GetSize(); ++i) {
        const int at = local.FindColumn(change.GetAt(i));
        if (at < 0) continue;
        const CSqlColumn& column = local.m_Columns[static_cast<size_t>(at)];
        if (!IsValidName(column.m_strName)) return Refuse();
        if (column.m_nType == 1) {
            // Never narrower than the longest value stored.
            CString sql;
            sql.Format("SELECT MAX(CHAR_LENGTH(`%s`)) as n FROM %s", column.m_strName.GetString(), table.GetString());
            CSqlItemList reply;
            if (!Execute("query", sql, reply) || reply.GetSize() == 0) return FALSE;
            // For a new width of 50, a longest value of 60 characters leaves the column as it is,
            // while one of exactly 50 lets the change go ahead.
            if (reply.GetAt(0)->GetULong("n") > static_cast<ULONGLONG>(column.m_nWidth)) continue;
        }
        CString clause;
        // CHANGE COLUMN expects the old and the new name; giving the same one twice alters the
        // type only.
        clause.Format("CHANGE COLUMN %s %s %s", column.m_strName.GetString(), column.m_strName.GetString(),
                      local.GetColumnSqlType(at).GetString());
        clauses.push_back(clause);
    }
    // Every wanted change was passed over. An ALTER TABLE without clauses would achieve nothing,
    // so this counts as success without a request.
    if (clauses.empty()) {
        m_nResult = SQL_OK;
        return TRUE;
    }
    CString sql;
    sql.Format("ALTER TABLE %s %s;", table.GetString(), Join(clauses, ",").GetString());
    CSqlItemList reply;
    return Execute("query", sql, reply);
}

// Unlike the column drops in AlterTable, this does not look for stored data first.
BOOL CSqlBase::DropTable(const CString& table)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (table.IsEmpty()) return FALSE;
    if (!IsValidName(table)) return Refuse();
    CString sql;
    sql.Format("DROP TABLE `%s`", table.GetString());
    CSqlItemList reply;
    return Execute("query", sql, reply);
}

// Files

BOOL CSqlBase::SendFileCommand(CSqlRequest& request, CSqlItemList& reply)
{
    // The account lines are added here for all file commands, so callers set only their own. The
    // order of the Set calls does not matter, since Body writes the lines in the order of the
    // request's table.
    request.Set("user", m_strAccountId).Set("pw", m_strPassword);
    return Send(m_strDataAddress, request.Body(), reply, FALSE);
}

// Without a login this returns TRUE and sends nothing, so TRUE alone does not prove a transfer;
// stamp is then still cleared.
BOOL CSqlBase::UploadFile(const CString& path, CTimeStamp& stamp)
{
    stamp.Clear();
    m_nResult = 0;
    m_strServerError.Empty();
    if (!IsLoggedIn()) return TRUE;
    const CString name = GetFileNameFromPath(path);
    // The name is written into the request without escaping, which is allowed only for names that
    // pass this test.
    if (!IsPlainFileName(name)) return FALSE;
    CFile file;
    if (!file.Open(path, CFile::modeRead)) return FALSE;
    const ULONGLONG length = file.GetLength();
    // The limit is tested on the 64-bit length, before it is narrowed for the allocation and the
    // read.
    if (length > kMaxFileSize) {
        m_nResult = SQL_FILE_TOO_BIG;
        return FALSE;
    }
    std::unique_ptr<BYTE[]> bytes(new (std::nothrow) BYTE[static_cast<size_t>(length) + 1]);
    if (!bytes) return FALSE;
    const UINT got = file.Read(bytes.get(), static_cast<UINT>(length));
    file.Close();
    // An empty file is not uploaded and ends here as a failure, as does a read that brings
    // nothing.
    if (got == 0) {
        m_nResult = SQL_DOWNLOAD_FAILED;
        return FALSE;
    }
    if (m_strAccountId.IsEmpty()) {
        m_nResult = SQL_NOT_LOGGED_IN;
        return FALSE;
    }
    CString size;
    // The size sent is the number of bytes read, the same count that SetData gets, so the two
    // agree even if the file's length changed meanwhile.
    size.Format("%lu", static_cast<unsigned long>(got));
    CSqlRequest request(SqlRequestKind::Upload);
    // The request keeps only a pointer to the file bytes, so the buffer has to live until
    // SendFileCommand has built the body.
    request.Set("filename", name).Set("filesize", size).SetData(bytes.get(), got);
    CSqlItemList reply;
    if (!SendFileCommand(request, reply) || reply.GetSize() == 0) return FALSE;
    stamp.ParseSql(reply.GetAt(0)->GetText("stamp"));
    GetCloudStatus().m_nFilesUsed += reply.GetAt(0)->GetULong("size");
    return TRUE;
}

// Fetches the file into memory, checks it there and only then touches the disk. As with
// UploadFile, TRUE without a login means that nothing was done.
BOOL CSqlBase::DownloadFile(const CString& path, CTimeStamp& stamp)
{
    stamp.Clear();
    m_nResult = 0;
    m_strServerError.Empty();
    if (!IsLoggedIn()) return TRUE;
    const CString name = GetFileNameFromPath(path);
    if (!IsPlainFileName(name)) return FALSE;
    if (m_strAccountId.IsEmpty()) {
        m_nResult = SQL_NOT_LOGGED_IN;
        return FALSE;
    }
    CSqlRequest request(SqlRequestKind::Download);
    request.Set("filename", name);
    CSqlItemList reply;
    if (!SendFileCommand(request, reply) || reply.GetSize() == 0) return FALSE;
    const CSqlItem& row = *reply.GetAt(0);
    // The buffer follows what arrived, never the size the server names; a
    // file above the upload limit or one whose size differs from the named
    // one is refused, and the local file stays as it was.
    const CString& data = row.GetText("filedata");
    std::string bytes;
    // The upload limit also bounds the decoding. The size is compared only when the reply names
    // one: a filesize of 1000 with 998 decoded bytes is refused.
    if (!DecodeBase64(data.GetString(), static_cast<size_t>(data.GetLength()), kMaxFileSize, bytes) ||
        (row.HasField("filesize") && row.GetULong("filesize") != bytes.size())) {
        m_nResult = SQL_DOWNLOAD_FAILED;
        return FALSE;
    }
    // The bytes go to a second file beside the target, so a write that breaks off does not leave a
    // half-written file under the real name.
    const CString part = path + ".part";
    CFile file;
    if (!file.Open(part, CFile::modeCreate | CFile::modeWrite)) return FALSE;
    // A file of no bytes is valid here, and the write is passed over for it.
    BOOL ok = bytes.empty() || file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Close stands on the left so that it runs even after a failed write; the file must be closed
    // before it can be renamed or deleted.
    ok = file.Close() && ok;
    if (ok && FileExists(path)) ok = DeleteFileQuiet(path);
    if (ok) ok = CFile::Rename(part, path);
    if (!ok) {
        DeleteFileQuiet(part);
        return FALSE;
    }
    stamp.ParseSql(row.GetText("stamp"));
    return TRUE;
}

// Lists names and stamps for this program id only. Without a login the result is TRUE with an
// empty list.
BOOL CSqlBase::ListFiles(CSqlItemList& reply)
{
    reply.Clear();
    m_nResult = 0;
    m_strServerError.Empty();
    if (!IsLoggedIn()) return TRUE;
    CString sql;
    sql.Format("SELECT name,stamp FROM files WHERE prgid=%d", static_cast<int>(kProgramId));
    return Execute("query", sql, reply);
}

BOOL CSqlBase::RemoveFile(const CString& path)
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (!IsLoggedIn()) return TRUE;
    const CString name = GetFileNameFromPath(path);
    if (!IsPlainFileName(name)) return FALSE;
    if (m_strAccountId.IsEmpty()) {
        m_nResult = SQL_NOT_LOGGED_IN;
        return FALSE;
    }
    CSqlRequest request(SqlRequestKind::Remove);
    request.Set("filename", name);
    CSqlItemList reply;
    if (!SendFileCommand(request, reply)) return FALSE;
    if (reply.GetSize() > 0) {
        ULONGLONG& used = GetCloudStatus().m_nFilesUsed;
        const ULONGLONG size = reply.GetAt(0)->GetULong("size");
        // The figure is unsigned, so it stops at 0: with 500 in use and 700 reported as removed, a
        // plain subtraction would wrap to a huge number.
        used = used > size ? used - size : 0;
    }
    return TRUE;
}

// Works like RemoveFile but with a single request for all files, and takes the size the server
// reports off the used space in the same way.
BOOL CSqlBase::RemoveAllFiles()
{
    m_nResult = 0;
    m_strServerError.Empty();
    if (!IsLoggedIn()) return TRUE;
    if (m_strAccountId.IsEmpty()) {
        m_nResult = SQL_NOT_LOGGED_IN;
        return FALSE;
    }
    CSqlRequest request(SqlRequestKind::Remove);
    // The star is set directly and not taken from a path, so the test for plain file names has no
    // part here.
    request.Set("filename", "*");
    CSqlItemList reply;
    if (!SendFileCommand(request, reply)) return FALSE;
    if (reply.GetSize() > 0) {
        ULONGLONG& used = GetCloudStatus().m_nFilesUsed;
        const ULONGLONG size = reply.GetAt(0)->GetULong("size");
        used = used > size ? used - size : 0;
    }
    return TRUE;
}
