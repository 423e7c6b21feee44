#pragma once
// A directory per test below the working directory, named after the test.
// Paths are built the way the program builds them, with backslashes
// ("<cwd>\t_Suite_Test\name"), so natively they also exercise
// fw::NativePath. Path() removes a leftover file of that name; the
// destructor removes the files handed out and the directory.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fw/cstring.h"
#include "fw/file.h"
#include "fw/osenv.h"

class ScratchDir {
public:
    ScratchDir()
    {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        CString name = CString("t_") + info->test_suite_name() + "_" + info->name();
        name.Replace('/', '_');  // parameterised test names
        m_dir = fw::GetCurrentDir() + "\\" + name;
        if (!fw::DirExists(m_dir)) fw::CreateDir(m_dir);
    }
    ~ScratchDir()
    {
        for (auto it = m_paths.rbegin(); it != m_paths.rend(); ++it) {
            if (fw::DirExists(*it)) {
                fw::RemoveDir(*it);
            } else {
                CFile::Remove(*it);
            }
        }
        fw::RemoveDir(m_dir);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const CString& Dir() const { return m_dir; }

    CString Path(const char* name)
    {
        CString path = m_dir + "\\" + name;
        if (fw::FileExists(path)) CFile::Remove(path);
        m_paths.push_back(path);
        return path;
    }

private:
    CString m_dir;
    std::vector<CString> m_paths;
};

inline bool WriteFileBytes(const char* path, const std::string& bytes)
{
    CFile f;
    if (!f.Open(path, CFile::modeCreate | CFile::modeWrite)) return false;
    return f.Write(bytes.data(), static_cast<UINT>(bytes.size())) && f.Close();
}

inline std::string ReadFileBytes(const char* path)
{
    CFile f;
    if (!f.Open(path, CFile::modeRead | CFile::shareDenyNone)) return "<cannot open>";
    std::string bytes(static_cast<size_t>(f.GetLength()), '\0');
    if (!bytes.empty()) bytes.resize(f.Read(&bytes[0], static_cast<UINT>(bytes.size())));
    return bytes;
}
