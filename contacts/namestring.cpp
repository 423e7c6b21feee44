/*
 * Derives each name part from the unchanged text on request, through FormatPersonName with a
 * different order value; nothing is cached.
 */
#include "contacts/namestring.h"

#include "base/personname.h"

CString CNameString::GetFirstName() const
{
    return FormatPersonName(m_strText, nameOrderFirst);
}

int CNameString::GetGender() const
{
    return GetGenderFromFirstName(GetFirstName());
}

CString CNameString::GetFirstLast() const
{
    return FormatPersonName(m_strText, nameOrderFirstLast);
}

CString CNameString::GetLastFirst() const
{
    return FormatPersonName(m_strText, nameOrderLastFirst);
}
