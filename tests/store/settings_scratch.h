#pragma once
// A folder per test below the working directory for settings files, with
// paths built the way the program builds them (backslashes, absolute, so
// that the win build's profile functions never look in the Windows folder).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/cstring.h"
#include "fw/file.h"
#include "fw/osenv.h"

class SettingsScratch {
public:
    SettingsScratch() {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        CString name = CString("settings_") + info->test_suite_name() + "_" + info->name();
        name.Replace('/', '_');
        m_dir = fw::GetCurrentDir() + "\\" + name;
        if (!fw::DirExists(m_dir)) fw::CreateDir(m_dir);
    }
    ~SettingsScratch() {
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) CFile::Remove(*it);
        fw::RemoveDir(m_dir);
    }
    SettingsScratch(const SettingsScratch&) = delete;
    SettingsScratch& operator=(const SettingsScratch&) = delete;

    const CString& Dir() const { return m_dir; }

    // A fresh path; a leftover file of that name is removed.
    CString Path(const char* name) {
        CString path = m_dir + "\\" + name;
        if (fw::FileExists(path)) CFile::Remove(path);
        m_paths.push_back(path);
        return path;
    }

private:
    CString m_dir;
    std::vector<CString> m_paths;
};

inline bool WriteSettingsFile(const char* path, const std::string& bytes) {
    CFile f;
    if (!f.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    return f.Write(bytes.data(), static_cast<UINT>(bytes.size())) && f.Close();
}

inline std::string ReadSettingsFile(const char* path) {
    CFile f;
    if (!f.Open(path, CFile::modeRead | CFile::shareDenyNone)) return "<missing>";
    std::string bytes(static_cast<size_t>(f.GetLength()), '\0');
    if (!bytes.empty()) bytes.resize(f.Read(&bytes[0], static_cast<UINT>(bytes.size())));
    return bytes;
}
