// The registry profile: integers are REG_DWORD values, texts REG_SZ, below
// HKEY_CURRENT_USER\Software\<registry key>\<profile name>\<section>.
#include <vector>

#include "base/appprofile_os.h"

namespace {

// Keeps just the base path and opens and closes the key within each read or write, so no registry
// handle outlives a call.
class CRegistryProfile : public CAppProfile {
public:
    CRegistryProfile(const CString& registryKey, const CString& profileName)
        : m_base("Software\\" + registryKey + "\\" + profileName) {}

    int GetProfileInt(const char* section, const char* entry, int defaultValue) override
    {
        HKEY key = Open(section, false);
        if (!key)
            return defaultValue;
        DWORD type = 0, value = 0, size = sizeof(value);
        LONG rc = RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
        RegCloseKey(key);
        // The value must be a REG_DWORD of exactly four bytes. A text such as "12" therefore gives
        // defaultValue here, whereas the memory profile reads it as 12.
        if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
            return defaultValue;
        // Undoes the cast of WriteProfileInt, so -1 is stored as 0xFFFFFFFF and comes back as -1.
        return static_cast<int>(value);
    }

    BOOL WriteProfileInt(const char* section, const char* entry, int value) override
    {
        HKEY key = Open(section, true);
        if (!key)
            return FALSE;
        DWORD data = static_cast<DWORD>(value);
        LONG rc = RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof(data));
        RegCloseKey(key);
        return rc == ERROR_SUCCESS;
    }

    CString GetProfileString(const char* section, const char* entry, const char* defaultValue) override
    {
        HKEY key = Open(section, false);
        if (!key)
            return CString(defaultValue);
        DWORD type = 0, size = 0;
        CString result(defaultValue);
        // The first query fetches just type and size, so the buffer can be fitted before the
        // second one reads the data. If the second fails, for example because the value has grown
        // meanwhile, result is still defaultValue.
        if (RegQueryValueExA(key, entry, nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
            (type == REG_SZ || type == REG_EXPAND_SZ)) {
            std::vector<char> buffer(size + 2, 0);
            DWORD got = size;
            // Registry text may lack its closing zero, so strnlen stops at the bytes received.
            // REG_EXPAND_SZ text is returned with its %variables% unexpanded.
            if (RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &got) ==
                ERROR_SUCCESS)
                result = CString(buffer.data(), static_cast<int>(strnlen(buffer.data(), got)));
        }
        RegCloseKey(key);
        return result;
    }

    BOOL WriteProfileString(const char* section, const char* entry, const char* value) override
    {
        HKEY key = Open(section, true);
        if (!key)
            return FALSE;
        CString text(value);
        // The size counts the closing zero, as REG_SZ data requires: "abc" is written as 4 bytes.
        LONG rc = RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                                 static_cast<DWORD>(text.GetLength() + 1));
        RegCloseKey(key);
        return rc == ERROR_SUCCESS;
    }

private:
    // With create the missing keys of the path are made; without it a read leaves the registry
    // unchanged and gets null for a missing section. The caller closes a non-null key.
    HKEY Open(const char* section, bool create) const
    {
        CString path = m_base + "\\" + section;
        HKEY key = nullptr;
        LONG rc = create ? RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                           nullptr, &key, nullptr)
                         : RegOpenKeyExA(HKEY_CURRENT_USER, path, 0, KEY_READ, &key);
        return rc == ERROR_SUCCESS ? key : nullptr;
    }

    CString m_base;
};

}  // namespace

// The caller owns the new object; SetRegistryKey deletes it through the virtual destructor of
// CAppProfile.
CAppProfile* CreateOsProfile(const CString& registryKey, const CString& profileName)
{
    return new CRegistryProfile(registryKey, profileName);
}
