/*
 * Maps option rows to section, name and value, and finds one by walking the records from the
 * start. LookupOption keeps a failed read apart from a missing row, which CSqlStammdaten needs
 * before it inserts; FindOption folds the two together.
 */
#include "store/sqloption.h"

#include "base/appconfig.h"
#include "store/profile.h"
#include "store/sqlapi.h"
#include "store/storeservices.h"

#include <memory>
#include <new>

// Returned by reference so that the application can set it; program number 7 would give
// "options7".
CString& GetOptionTableName()
{
    static CString name;
    if (name.IsEmpty()) name.Format("options%d", GetUniAppConfig().m_nProgramNumber);
    return name;
}

CSqlOption::CSqlOption() : CVarData2(kOptionRecordType, "options")
{
    m_strTable = GetOptionTableName();
}

void CSqlOption::Reset()
{
    CVarData2::Reset();
    m_strSection.Empty();
    m_strName.Empty();
    m_strValue.Empty();
}

void CSqlOption::Exchange(CVarExchange& exchange)
{
    CVarData2::Exchange(exchange);
    exchange.ExchangeString("section", m_strSection, kOptionSectionWidth);
    exchange.ExchangeString("name", m_strName, kOptionNameWidth);
    exchange.ExchangeString("value", m_strValue, kOptionValueWidth);
}

// One option object serves all rows, so Reset must clear what the previous row left. A refused row
// turns the result to FALSE but does not stop the loop.
BOOL CSqlOption::DownloadRows(CSqlTable& table, const CString& iniPath)
{
    CSqlItem row;
    CSqlOption option;
    BOOL ok = TRUE;
    while (table.GetNext(row)) {
        option.Reset();
        option.LoadFromRow(row);
        // A row whose names the profile file cannot hold is skipped.
        if (!option.m_strName.IsEmpty() &&
            !WriteProfileValue(iniPath, option.m_strSection, option.m_strName, option.m_strValue))
            ok = FALSE;
        row.RemoveAll();
    }
    return ok;
}

BOOL CSqlOption::DownloadAll()
{
    std::unique_ptr<CSqlTable> table(new (std::nothrow) CSqlTable);
    if (!table) return FALSE;
    BuildSchema(*table);
    if (!table->LoadCache()) return FALSE;
    // The result is dropped: refused rows do not make the download fail.
    DownloadRows(*table, GetStoreServices().GetOptionIniPath());
    return TRUE;
}

CSqlTable* GetOptionTable()
{
    // Find answers an unknown name with a nameless table, not null, hence the name test.
    CSqlTable* table = GetSqlTableRegistry().Find(GetOptionTableName());
    return table && !table->GetName().IsEmpty() ? table : nullptr;
}

FindOptionResult LookupOption(const CString& section, const CString& name, CSqlOption& option)
{
    option.Reset();
    // Checked first, because a pass that yields no match ends in optionNotFound, and SetOption
    // answers that with an insert.
    if (CVarData2::IsOnline() && !GetOptionTable()) return optionReadFailed;
    while (option.ReadNext()) {
        if (option.m_strName.CompareNoCase(name) != 0 || option.m_strSection.CompareNoCase(section) != 0) continue;
        option.StopReading();
        return option.m_dwId != 0 ? optionFound : optionReadFailed;
    }
    return optionNotFound;
}

BOOL FindOption(const CString& section, const CString& name, CSqlOption& option)
{
    return LookupOption(section, name, option) == optionFound;
}
