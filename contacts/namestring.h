#pragma once
// CNameString: one person's name text as typed, with the parts the editor
// and the import derive from it.

#include "fw/cstring.h"

class CNameString {
public:
    explicit CNameString(const CString& text) : m_strText(text) {}

    const CString& GetText() const { return m_strText; }
    CString GetFirstName() const;
    // 1 male, 2 female, 0 not known (from the first name).
    int GetGender() const;
    // "first last" and "last, first".
    CString GetFirstLast() const;
    CString GetLastFirst() const;

private:
    CString m_strText;
};
