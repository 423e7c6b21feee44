/*
 * Holds the account's limits from the login and the usage from the status reply, and derives page
 * sizes, the storage share and the warning rule from them. SetAccountValues replaces the limits,
 * whereas TakeStatusRows adds to the total and the table list, so Clear has to come before a fresh
 * reply. Table lookups go through m_Tables first and then to m_ServerDefinitions, which holds only
 * tables whose names are valid in SQL.
 */
#include "cloud/cloudstatus.h"

#include <vector>

#include "base/stringtable.h"

namespace {

// Keeps empty parts: "a;;b" gives three, and an empty text gives one empty part, so the result has
// at least one element.
std::vector<CString> SplitAt(const CString& text, char sep)
{
    std::vector<CString> parts;
    int start = 0;
    for (;;) {
        const int at = text.Find(sep, start);
        if (at < 0) {
            parts.push_back(text.Mid(start));
            return parts;
        }
        parts.push_back(text.Mid(start, at - start));
        start = at + 1;
    }
}

// Only text of 19 characters, the length of YYYY-MM-DD hh:mm:ss, is parsed; anything else, such as
// an empty field, gives a default stamp.
CTimeStamp StampOf(const CString& text)
{
    CTimeStamp stamp;
    if (text.GetLength() == 19) stamp.ParseSql(text);
    return stamp;
}

}  // namespace

void CCloudStatus::SetAccountValues(const CSqlItem& row)
{
    m_nMaxDbSize = row.GetULong("maxdb") * 1024;
    m_nMaxFileSize = row.GetULong("maxfiles") * 1024;
    m_nMaxFileCount = static_cast<int>(row.GetLong("maxcount"));
    row.GetDate("ende", m_BookedUntil);
    m_bLocked = row.GetInt("sperren") == 1 ? TRUE : FALSE;
    m_nProgramId = row.GetInt("pid");
    m_nMinVersion = row.HasField("minversion") ? row.GetInt("minversion") : 0;
    m_strDriveGroup = row.GetText("drivegroup");
    CString package = row.GetText("paket");
    package.MakeLower();
    // Reset first, so an unknown package does not keep the previous login's index. A match with
    // the first name also gives 0 and cannot be told from no match.
    m_nPackage = 0;
    for (int i = 0; i < 4; ++i) {
        // The server's names, not their translations.
        CString name;
        LoadStringResource(29432 + i, name);
        name.MakeLower();
        if (!package.IsEmpty() && package == name) m_nPackage = i;
    }
}

void CCloudStatus::ClearAccountValues()
{
    Clear();
    m_nMaxDbSize = m_nMaxFileSize = 0;
    m_nMaxFileCount = 0;
    m_BookedUntil.Clear();
    m_bLocked = FALSE;
    m_nProgramId = m_nPackage = m_nMinVersion = 0;
    m_strDriveGroup.Empty();
}

void CCloudStatus::Clear()
{
    m_nTotalDbSize = 0;
    m_nFilesUsed = 0;
    m_nFileCount = 0;
    m_Tables.clear();
    m_ServerDefinitions.Clear();
}

// Both divisors are raised to at least 1, so an empty table does not divide by zero. For 1,000,000
// bytes in 10,000 rows a row takes 100 bytes and the page holds 50,000 rows; at 10,000 bytes a row
// only 500 would fit, and the minimum of 1000 applies.
LONG CCloudStatus::PageSizeFor(ULONGLONG size, LONG rows)
{
    const ULONGLONG perRow = size / static_cast<ULONGLONG>(rows > 1 ? rows : 1);
    const ULONGLONG fit = 5000000ULL / (perRow > 1 ? perRow : 1);
    return static_cast<LONG>(fit > 1000 ? (fit > 0x7FFFFFFF ? 0x7FFFFFFF : fit) : 1000);
}

void CCloudStatus::TakeStatusRows(const CSqlItemList& reply)
{
    for (int i = 0; i < reply.GetSize(); ++i) {
        const CSqlItem& row = *reply.GetAt(i);
        CCloudTableFigures figures;
        figures.m_strName = row.GetText("name");
        figures.m_nSize = row.GetULong("size");
        figures.m_nRows = row.GetLong("rows");
        figures.m_nPageSize = PageSizeFor(figures.m_nSize, figures.m_nRows);
        figures.m_Time = StampOf(row.GetText("time"));
        // Counted and listed before the name is checked, so a table without a definition still
        // adds to the storage in use.
        m_nTotalDbSize += figures.m_nSize;
        m_Tables.push_back(figures);
        // A name that cannot enter SQL gets no definition.
        if (!IsValidSqlName(figures.m_strName)) continue;
        CSqlTable def;
        def.SetName(figures.m_strName);
        // Each field is tested for presence, so a reply without it leaves the definition's own
        // default instead of a converted empty value.
        if (row.HasField("time")) def.m_StatusTime = StampOf(row.GetText("time"));
        if (row.HasField("maxstamp")) def.m_StatusNewest = StampOf(row.GetText("maxstamp"));
        if (row.HasField("countids")) def.m_nStatusRows = static_cast<LONG>(row.GetULong("countids"));
        if (row.HasField("sumids")) def.m_nStatusIdSum = row.GetULong("sumids");
        if (row.HasField("desc")) {
            // The columns are parted by semicolons, their properties by commas, and key from value
            // by a colon: "Field:id,Type:int;Field:name,Type:text" gives two columns. An empty
            // part, as after a closing semicolon, has no Field and is skipped.
            for (const CString& part : SplitAt(row.GetText("desc"), ';')) {
                CSqlItem column;
                for (const CString& piece : SplitAt(part, ',')) {
                    std::vector<CString> kv = SplitAt(piece, ':');
                    if (kv.size() >= 2) column.SetText(kv[0], kv[1]);
                }
                const CString field = column.GetText("Field");
                if (!field.IsEmpty() && IsValidSqlName(field)) {
                    def.AddColumnFromSql(field, column.GetText("Type"), column.GetText("Default"));
                }
            }
        }
        CSqlTable* known = m_ServerDefinitions.Find(figures.m_strName);
        // Find signals an unknown table by an object with an empty name. A known one is updated in
        // place, so a repeated table gets no second definition.
        if (known->GetName().IsEmpty()) {
            m_ServerDefinitions.Add(def);
        } else {
            known->CopyDefinition(def);
        }
    }
}

int CCloudStatus::FindTable(const CString& name) const
{
    for (size_t i = 0; i < m_Tables.size(); ++i) {
        if (m_Tables[i].m_strName.CompareNoCase(name) == 0) return static_cast<int>(i);
    }
    return -1;
}

// FindTable ignores case and supplies the server's own spelling for the registry lookup. The
// pointer leads into m_ServerDefinitions, so it should not be kept across Clear.
const CSqlTable* CCloudStatus::FindDefinition(const CString& name)
{
    const int at = FindTable(name);
    if (at < 0) return nullptr;
    CSqlTable* def = m_ServerDefinitions.Find(m_Tables[static_cast<size_t>(at)].m_strName);
    return def->GetName().IsEmpty() ? nullptr : def;
}

int CCloudStatus::GetStorageUse() const
{
    // Whole percentages, rounded down: 90 of 200 gives 45. With a database at 30 and a file count
    // at 10, the result is that 45.
    auto share = [](ULONGLONG used, ULONGLONG max) -> ULONGLONG { return max == 0 ? 0 : used * 100 / max; };
    ULONGLONG use = share(m_nTotalDbSize, m_nMaxDbSize);
    const ULONGLONG files = share(m_nFilesUsed, m_nMaxFileSize);
    if (files > use) use = files;
    const ULONGLONG count = share(static_cast<ULONGLONG>(m_nFileCount < 0 ? 0 : m_nFileCount),
                                  static_cast<ULONGLONG>(m_nMaxFileCount < 0 ? 0 : m_nMaxFileCount));
    if (count > use) use = count;
    return static_cast<int>(use > 100 ? 100 : use);
}

// With a threshold of 0, a use of 57 warns and sets 60; 59 then stays quiet, and 60 warns and sets
// 70. A refusal leaves the threshold alone, so it does not sink when storage is freed. At 100 it
// becomes 110, which GetStorageUse cannot reach.
BOOL CCloudStatus::TakeQuotaWarning(int use, int& threshold)
{
    if (use < 50 || use < threshold) return FALSE;
    threshold = use / 10 * 10 + 10;
    return TRUE;
}

CCloudStatus& GetCloudStatus()
{
    static CCloudStatus status;
    return status;
}
