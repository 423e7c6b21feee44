/*
 * Holds the configuration record and decides where profile values are read and written.
 * GetAppProfile picks an installed profile first, then the one SetRegistryKey built for the OS,
 * then a memory profile, so it has an answer even before SetRegistryKey runs. That choice rests on
 * one shared ProfileState behind its own lock; the memory profile guards its map with a second
 * lock.
 */
#include "base/appconfig.h"

#include <cstdlib>

#include "base/appprofile_os.h"

CUniAppConfig& GetUniAppConfig()
{
    static CUniAppConfig config;
    return config;
}

// Lower-casing both parts makes lookups ignore case: ("Main", "Size") and ("MAIN", "size") meet in
// one entry. Keeping a pair instead of one joined text keeps ("a", "bc") apart from ("ab", "c").
std::pair<CString, CString> CMemoryProfile::Key(const char* section, const char* entry)
{
    CString s(section), e(entry);
    s.MakeLower();
    e.MakeLower();
    return {s, e};
}

int CMemoryProfile::GetProfileInt(const char* section, const char* entry, int defaultValue)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_values.find(Key(section, entry));
    if (it == m_values.end())
        return defaultValue;
    if (it->second.isInt)
        return it->second.number;
    // A text value reads as its leading number, as the framework's ini profile does.
    return std::atoi(it->second.text);
}

BOOL CMemoryProfile::WriteProfileInt(const char* section, const char* entry, int value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Value& v = m_values[Key(section, entry)];
    v.isInt = true;
    v.number = value;
    // An entry holds one kind of value at a time, so a number replaces an earlier text.
    v.text.Empty();
    return TRUE;
}

CString CMemoryProfile::GetProfileString(const char* section, const char* entry, const char* defaultValue)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_values.find(Key(section, entry));
    // A stored number is not turned into text: after WriteProfileInt this read gives defaultValue.
    if (it == m_values.end() || it->second.isInt)
        return CString(defaultValue);
    return it->second.text;
}

BOOL CMemoryProfile::WriteProfileString(const char* section, const char* entry, const char* value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    Value& v = m_values[Key(section, entry)];
    v.isInt = false;
    v.number = 0;
    v.text = value;
    return TRUE;
}

void CMemoryProfile::RemoveValue(const char* section, const char* entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_values.erase(Key(section, entry));
}

bool CMemoryProfile::HasValue(const char* section, const char* entry)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_values.count(Key(section, entry)) != 0;
}

namespace {

struct ProfileState {
    std::mutex lock;
    CString registryKey;
    CString profileName;
    CAppProfile* installed = nullptr;
    CAppProfile* osProfile = nullptr;  // owned; rebuilt by SetRegistryKey
    CMemoryProfile memory;
};

ProfileState& State()
{
    static ProfileState state;
    return state;
}

}  // namespace

void SetRegistryKey(const char* registryKey, const char* profileName)
{
    ProfileState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.registryKey = registryKey;
    s.profileName = profileName;
    s.installed = nullptr;
    // This ends the life of the old OS profile, so references that GetAppProfile returned to it
    // must no longer be in use. Deleting null on the first call does nothing.
    delete s.osProfile;
    s.osProfile = CreateOsProfile(s.registryKey, s.profileName);
}

CString GetAppProfileSection()
{
    ProfileState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.profileName;
}

// The lock covers the choice alone; the returned profile is used after it is released and must
// outlive that use.
CAppProfile& GetAppProfile()
{
    ProfileState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.installed)
        return *s.installed;
    if (s.osProfile)
        return *s.osProfile;
    return s.memory;
}

void SetAppProfile(CAppProfile* profile)
{
    ProfileState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.installed = profile;
}
