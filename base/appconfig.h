#pragma once
// The library configuration record, filled by the application at start-up
// before the library's own start-up reads it, and the application's profile
// (the integer and text values the framework keeps per user).
//
// The profile has the framework's layout: with registry key K and profile
// name P a value lives under HKEY_CURRENT_USER\Software\K\P\<section>. The
// win build keeps it in the registry; the native build, and tests that must
// not touch the user's registry, use a profile held in memory.

#include <map>
#include <mutex>
#include <utility>

#include "fw/cstring.h"
#include "fw/platform.h"

struct CUniAppConfig {
    UINT m_nAboutBitmap = 24589;                   // about-box picture (bitmap id)
    UINT m_nVersionString = 29040;                 // string id of the version text
    UINT m_nProgramNumberString = 29039;           // string id of the program number text
    CString m_strLanguageFile = "lang_mylib.ini";  // empty: the program stays German
    CString m_strRegistryKey = "brevanto";
    CString m_strWebProgramId;       // program identifier for web addresses
    int m_nProgramNumber = 0;        // forms the default option-table name
    BOOL m_bKitPushButtons = FALSE;  // push buttons drawn by the kit
    BOOL m_bAutoUpdate = FALSE;      // automatic update allowed
    CString m_strUpdateFile;         // update file name
    int m_nEdition = 0;
};

// The one configuration record, built on first use.
CUniAppConfig& GetUniAppConfig();

class CAppProfile {
public:
    virtual ~CAppProfile() = default;
    // defaultValue when the value is missing or not an integer.
    virtual int GetProfileInt(const char* section, const char* entry, int defaultValue) = 0;
    virtual BOOL WriteProfileInt(const char* section, const char* entry, int value) = 0;
    virtual CString GetProfileString(const char* section, const char* entry,
                                     const char* defaultValue = "") = 0;
    virtual BOOL WriteProfileString(const char* section, const char* entry, const char* value) = 0;
};

// Values in memory, for the native build and for tests. Thread-safe.
class CMemoryProfile : public CAppProfile {
public:
    int GetProfileInt(const char* section, const char* entry, int defaultValue) override;
    BOOL WriteProfileInt(const char* section, const char* entry, int value) override;
    CString GetProfileString(const char* section, const char* entry, const char* defaultValue = "") override;
    BOOL WriteProfileString(const char* section, const char* entry, const char* value) override;
    // Removes one value (section and entry compared ignoring case).
    void RemoveValue(const char* section, const char* entry);
    bool HasValue(const char* section, const char* entry);

private:
    struct Value {
        bool isInt = false;
        int number = 0;
        CString text;
    };
    static std::pair<CString, CString> Key(const char* section, const char* entry);
    std::mutex m_lock;
    std::map<std::pair<CString, CString>, Value> m_values;
};

// Sets where the process's profile lives (SetRegistryKey of the framework);
// profileName is the application name, which is also the section that the
// library's own values use. Drops a profile installed with SetAppProfile.
void SetRegistryKey(const char* registryKey, const char* profileName);
// The section of the library's values: the profile name.
CString GetAppProfileSection();
// The process's profile: a registry profile for the key of SetRegistryKey
// (win build), else a memory profile.
CAppProfile& GetAppProfile();
// Replaces the process's profile (not owned); null returns to the default.
void SetAppProfile(CAppProfile* profile);
