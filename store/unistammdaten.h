#pragma once
// CUniStammdaten: named text settings in the profile file "data.ini" of the
// data folder, in the section "GLOBAL" (every computer that shares the data
// folder) and a section named after the local computer. Objects are cheap
// and built for one use; nothing is cached between them.
//
// The seven virtual operations are the whole storage: the online options
// (store/sqlstammdaten.h) override them, and every typed helper here goes
// through them. Names and values pass the checked layer of store/profile.h,
// so no value can add a key or a section. Values are text: integers "%d",
// dates "%02d.%02d.%04d", flag sets comma-separated decimal bytes (flag i
// in bit i & 7 of byte i / 8).
//
// Secrets:
// - "Eingabe", the start password: the stored form of store/passwordhash.h
//   (PBKDF2-HMAC-SHA256 with a random salt) of the lower-cased password; it
//   can be checked, never read back. An older value in the reversible form
//   (ShiftScrambleString) is still checked and replaced by the hash once it
//   matched.
// - "cloudpw", the online-store password: only what the login sends, its
//   MD5 hex digest, protected for the current user (store/secret.h). An
//   older scrambled clear password is read once and replaced. These account
//   keys always live in this object's file, never in the online options.

#include "base/date.h"
#include "fw/cstring.h"
#include "fw/platform.h"

class CUniStammdaten {
public:
    CUniStammdaten();
    virtual ~CUniStammdaten();

    // Slot 0-6. Getters give the default when the key is missing (an empty
    // value is returned as empty text); setters return FALSE when the value
    // was refused or not written.
    virtual CString GetValue(const CString& section, const CString& key, const CString& defaultValue);
    virtual BOOL SetValue(const CString& section, const CString& key, const CString& value);
    virtual CString GetGlobal(const CString& key, const CString& defaultValue);
    virtual BOOL SetGlobal(const CString& key, const CString& value);
    virtual CString GetPerComputer(const CString& key, const CString& defaultValue);
    virtual BOOL SetPerComputer(const CString& key, const CString& value);
    // Removes the key from "GLOBAL".
    virtual BOOL DeleteGlobal(const CString& key);

    BOOL SetGlobalInt(const CString& key, int value);
    // atoi of the value; the default when it is empty or missing.
    int GetPerComputerInt(const CString& key, int defaultValue);
    BOOL SetPerComputerInt(const CString& key, int value);
    // The default when empty, else the default's copy set from the text
    // (CDate::ParseDotted; an unreadable text leaves the default).
    CDate GetGlobalDate(const CString& key, const CDate& defaultValue);
    // Empty text for an empty date.
    BOOL SetGlobalDate(const CString& key, const CDate& date);
    // The empty date when empty or missing.
    CDate GetPerComputerDate(const CString& key);
    BOOL SetPerComputerDate(const CString& key, const CDate& date);
    // count flags of 0/1; bytes the text lacks read as 0, empty pieces are
    // skipped.
    void GetGlobalFlags(const CString& key, int flags[], int count);
    BOOL SetGlobalFlags(const CString& key, const int flags[], int count);

    // The start password (global "Eingabe"). An empty password removes it.
    BOOL HasStoredPassword();
    BOOL SetStoredPassword(const CString& password);
    // TRUE when a password is stored and this one matches it ignoring case.
    BOOL CheckStoredPassword(const CString& password);

    // UnscrambleString of the value when not empty ("clouduser").
    CString GetGlobalUnscrambled(const CString& key);
    BOOL SetGlobalScrambled(const CString& key, const CString& text);

    // The online-store password ("cloudpw" in this object's file): stores
    // the protected MD5 hex digest; an empty password removes it.
    BOOL SetCloudPassword(const CString& password);
    // The MD5 hex digest the login sends; empty when none is stored or it
    // cannot be unprotected for this user.
    CString GetCloudPasswordHash();

    // MakeIdentifier of the name, "GLOBAL" when that is empty.
    static CString MakeComputerSection(const CString& computerName);

    CString m_strPath;             // GetDataPath("data.ini")
    CString m_strGlobalSection;    // "GLOBAL"
    CString m_strComputerSection;  // MakeComputerSection(GetLocalComputerName())
};

// The old reversible form of the start password: the text lower-cased, then
// each letter or digit shifted by its position over a 36-character
// alphabet; other characters unchanged. direction 1 encodes, 0 decodes.
CString ShiftScrambleString(const CString& text, int direction);

// The settings' integer rule: the default for an empty text, else atoi.
int ParseSettingInt(const CString& text, int defaultValue);
