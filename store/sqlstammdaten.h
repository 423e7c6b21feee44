#pragma once
// CSqlStammdaten: the settings store whose global and per-computer values
// live as rows of the online options table while the online store is in
// use (the connection's logged-in flag, asked on every call), and in the
// profile file otherwise. GetValue and DeleteGlobal always use the file;
// SetValue always goes through the option records (online table, or
// records of type 200 in the local block file).
//
// Online writes follow the file's rules (store/profile.h: refused names,
// CR and LF removed) and the column widths (a longer section or name is
// refused, a longer value cut to 500 characters); an unchanged value (compared
// case-sensitively) sends nothing; a lookup that failed never inserts a
// second row for a key.

#include "store/unistammdaten.h"

class CSqlStammdaten : public CUniStammdaten {
public:
    BOOL SetValue(const CString& section, const CString& key, const CString& value) override;
    CString GetGlobal(const CString& key, const CString& defaultValue) override;
    BOOL SetGlobal(const CString& key, const CString& value) override;
    CString GetPerComputer(const CString& key, const CString& defaultValue) override;
    BOOL SetPerComputer(const CString& key, const CString& value) override;

    static BOOL IsOnline();

private:
    CString GetOption(const CString& section, const CString& key, const CString& defaultValue);
    BOOL SetOption(const CString& section, const CString& key, const CString& value);
};
