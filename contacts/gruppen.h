#pragma once
// CGruppen: a table of 100 contact groups (name and symbol per slot; an
// empty name is a free slot), kept in a text file of the data folder.
// CKundengruppen is the program's one such table, with the two default
// groups. Which contacts belong to a group is stored in the contacts
// (CAdress::gruppen).
//
// File "gruppen.txt" (Windows-1252, CR LF): 100 lines "name;symbol", line i
// for group i; a free slot is ";-1". Names are written without ";", CR and
// LF; a symbol outside the strips' 0..41 reads as -1 (none).
//
// Saving writes "gruppen.txt.new" and then puts it in place of the old file
// (the old one becomes "gruppen.txt.old" until the new one stands), so a
// failed save leaves the old file whole. A load that fails (the file exists
// but cannot be read, for instance while another program holds it) keeps
// the table as it was and makes Save refuse until a load succeeds, so
// groups read from nowhere are never written over the user's.
//
// States: fresh (defaults, nothing loaded); loaded (the file's groups, Save
// allowed); load failed (the table as before the failed load, Save refused).

#include "fw/cstring.h"
#include "fw/platform.h"

class CWnd;

enum : int {
    GROUP_COUNT = 100,
    GROUP_SYMBOL_COUNT = 42,  // bitmaps 137 (16), 138 (32), 139 (48)
    GROUP_FILTER_ALL = -1,
};

class CGruppen {
public:
    CGruppen();
    virtual ~CGruppen() = default;

    virtual void Reset();
    BOOL Load();
    BOOL Save();

    CString GetName(UINT index) const;
    void SetName(UINT index, const CString& name);
    int GetSymbol(UINT index) const;
    void SetSymbol(UINT index, int symbol);
    int FindFreeEntry() const;
    // Frees the slot and takes every contact out of the group (one batched
    // pass), so a group made later in the slot starts empty; a filter on
    // the group goes back to all contacts.
    BOOL DeleteEntry(UINT index);

    // Group edit dialog on one slot; TRUE after OK.
    BOOL EditEntry(UINT index, CWnd* parent);
    // Groups dialog; TRUE when anything was added, edited or deleted.
    BOOL RunGroupsDlg(CWnd* parent);

    // FALSE after a failed load until the next load succeeds.
    BOOL CanSave() const { return !m_bLoadFailed; }
    CString GetFilePath() const;

    CString m_strNames[GROUP_COUNT];
    int m_nSymbols[GROUP_COUNT];
    CString m_strFileName;
    // Folder of the file with its trailing "\"; empty = the data folder.
    CString m_strFolder;

protected:
    // After a successful load.
    virtual void OnLoaded() {}

    BOOL m_bLoadFailed = FALSE;

private:
    BOOL ReadFile(const CString& path, CGruppen& into) const;
};

class CKundengruppen : public CGruppen {
public:
    static CKundengruppen& GetInstance();

    CKundengruppen();
    void Reset() override;

    // The order every editing caller follows: Load (a failure is reported
    // and nothing is edited), the groups dialog, Save when it changed
    // something (a failure is reported). TRUE when groups changed.
    BOOL EditGroups(CWnd* parent);

    CString m_strTitle;

protected:
    // A filter on a group that the file no longer names shows all contacts.
    void OnLoaded() override;
};

// A symbol index read from outside: kept when 0..41, else -1.
int ClampGroupSymbol(int symbol);
// Removes ";", CR and LF (what the file cannot hold in a name).
CString CleanGroupName(const CString& name);
// The name as a menu item text: "&" doubled so that it shows as itself.
CString GroupMenuText(const CString& name);

// The program-wide group filter: -1 all contacts, else 0..99. Values
// outside -1..99 are refused and leave it unchanged.
int GetGroupFilter();
BOOL SetGroupFilter(int group);

// Clears group flag index in every contact (one batched write); FALSE when
// a write failed.
BOOL ClearGroupInContacts(UINT index);

// The popup group menu: first item (string id, or 152 "Alle Kontakte" for
// 0) = -1, then the named groups by name. TRUE with group set to the
// choice; FALSE when dismissed (group unchanged).
BOOL PickGroupFromMenu(UINT firstStringId, CWnd* parent, UINT alignFlags, int x, int y, int& group);
