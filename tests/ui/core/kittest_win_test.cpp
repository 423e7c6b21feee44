// The window tests' screenshots land in the build, whatever the working
// folder (a test program started by hand in the source tree included).
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/kittest.h"

namespace {

// Saves a small canvas while the process works in a fresh temporary folder, then checks that the
// file appeared in "shots" beside the test program's folder and not below the working folder.
bool Exists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ProgramFolder()
{
    char exe[MAX_PATH] = "";
    // The arguments are evaluated before the string copies the buffer, so exe is already filled
    // and the returned length bounds the copy.
    std::string path(exe, ::GetModuleFileNameA(nullptr, exe, MAX_PATH));
    return path.substr(0, path.find_last_of("\\/"));
}

TEST(ScreenshotTest, LandsBesideTheTestProgramsWhateverTheWorkingFolder)
{
    // Kept to switch back at the end, because Windows does not remove a folder that is a process's
    // current one.
    char old[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, old);
    char temp[MAX_PATH] = "";
    ::GetTempPathA(MAX_PATH, temp);
    const std::string work = std::string(temp) + "kittest-shots-" + std::to_string(::GetCurrentProcessId());
    ASSERT_TRUE(::CreateDirectoryA(work.c_str(), nullptr));
    ASSERT_TRUE(::SetCurrentDirectoryA(work.c_str()));

    const std::string programs = ProgramFolder();
    const std::string build = programs.substr(0, programs.find_last_of("\\/"));
    const std::string expected = build + "\\shots\\kittest_canvas.png";
    ::DeleteFileA(expected.c_str());
    kittest::Canvas canvas(8, 8, RGB(0, 0, 255));
    const bool saved = canvas.Save("kittest_canvas.png");

    EXPECT_TRUE(saved);
    EXPECT_TRUE(Exists(expected)) << expected;
    EXPECT_FALSE(Exists(work + "\\shots"));
    ::SetCurrentDirectoryA(old);
    ::RemoveDirectoryA((work + "\\shots").c_str());
    ::RemoveDirectoryA(work.c_str());
}

}  // namespace
