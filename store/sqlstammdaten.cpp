/*
 * Chooses between the options table and the profile file for global and per-computer values, by
 * the login state at each call. Writes to the table look the row up first, then update it, insert
 * it or give up.
 */
#include "store/sqlstammdaten.h"

#include "store/profile.h"
#include "store/sqlapi.h"
#include "store/sqloption.h"

BOOL CSqlStammdaten::IsOnline() { return GetSqlConnection().IsLoggedIn(); }

// A failed lookup gives the default just as a missing row does; a row with an empty value gives
// the empty text.
CString CSqlStammdaten::GetOption(const CString& section, const CString& key, const CString& defaultValue)
{
    CSqlOption option;
    return FindOption(section, key, option) ? option.GetValue() : defaultValue;
}

BOOL CSqlStammdaten::SetOption(const CString& section, const CString& key, const CString& value)
{
    if (!IsProfileSectionName(section) || !IsProfileKeyName(key)) return FALSE;
    // The limits are inclusive: a name of 40 characters passes, one of 41 is refused before any
    // lookup.
    if (section.GetLength() > kOptionSectionWidth || key.GetLength() > kOptionNameWidth) return FALSE;
    // A longer value is cut to the column, as the file cuts its values.
    CString clean = CleanProfileValue(value);
    // Cut before the comparison below, so setting the same 600-character value again matches the
    // stored 500 characters and sends nothing.
    if (clean.GetLength() > kOptionValueWidth) clean = clean.Left(kOptionValueWidth);
    CSqlOption option;
    switch (LookupOption(section, key, option)) {
    case optionFound:
        if (option.GetValue() == clean) return TRUE;
        // option still carries the id found by the lookup, which tells Update which row to change.
        option.SetValue(clean);
        return option.Update();
    case optionNotFound:
        option.m_strSection = section;
        option.m_strName = key;
        option.m_strValue = clean;
        return option.Insert();
    // After a failed read the row may exist, so neither an update nor an insert is made.
    default:
        return FALSE;
    }
}

BOOL CSqlStammdaten::SetValue(const CString& section, const CString& key, const CString& value)
{
    // Through the record base: the online table, or offline option records
    // (type 200) in the local block file.
    return SetOption(section, key, value);
}

CString CSqlStammdaten::GetGlobal(const CString& key, const CString& defaultValue)
{
    // While logged in there is no fallback to the file: a key present just there gives the
    // default.
    if (IsOnline()) return GetOption(m_strGlobalSection, key, defaultValue);
    return CUniStammdaten::GetGlobal(key, defaultValue);
}

BOOL CSqlStammdaten::SetGlobal(const CString& key, const CString& value)
{
    if (IsOnline()) return SetOption(m_strGlobalSection, key, value);
    return CUniStammdaten::SetGlobal(key, value);
}

CString CSqlStammdaten::GetPerComputer(const CString& key, const CString& defaultValue)
{
    if (IsOnline()) return GetOption(m_strComputerSection, key, defaultValue);
    return CUniStammdaten::GetPerComputer(key, defaultValue);
}

BOOL CSqlStammdaten::SetPerComputer(const CString& key, const CString& value)
{
    if (IsOnline()) return SetOption(m_strComputerSection, key, value);
    return CUniStammdaten::SetPerComputer(key, value);
}
