// The program starts in a fresh folder, shows its main window titled from
// the string table, maximised, and ends cleanly when closed.
#include "tools/e2e/driver.h"
#include "res/resource.h"
#include <gtest/gtest.h>

namespace {

std::string StringResource(UINT id)
{
    char buf[512] = "";
    LoadStringA(GetModuleHandleA(nullptr), id, buf, sizeof(buf));
    return buf;
}

TEST(Startup, MainWindowShowsTitleAndClosesCleanly)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Start("startup"));
    HWND main = prog.WaitForWindow("Tabulon3Frame", nullptr);
    ASSERT_NE(main, nullptr) << "no main window";

    EXPECT_EQ(e2e::GetText(main), StringResource(IDS_APP_TITLE));
    EXPECT_EQ(e2e::GetText(main), "Tabulon3");
    EXPECT_TRUE(IsZoomed(main));

    ASSERT_TRUE(e2e::Sync(main));
    std::string shot = e2e::OutPath("startup.png");
    ASSERT_TRUE(e2e::Screenshot(main, shot));
    WIN32_FILE_ATTRIBUTE_DATA fa;
    ASSERT_TRUE(GetFileAttributesExA(shot.c_str(), GetFileExInfoStandard, &fa));
    EXPECT_GT(fa.nFileSizeLow, 1000u);
    // The frame's caption and client area differ, so a real capture has more
    // than one colour; an all-black image would mean the capture failed.
    EXPECT_GT(e2e::CountColours(main), 2);

    DWORD code = 1;
    EXPECT_TRUE(prog.CloseCleanly(main, 10000, &code));
    EXPECT_EQ(code, 0u);
}

TEST(Startup, ProgramFolderIsLaidOut)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Start("layout"));
    for (const char* sub : { "daten", "bilder", "backup", "tmp", "manual" }) {
        DWORD attr = GetFileAttributesA((prog.Folder() + "\\" + sub).c_str());
        EXPECT_NE(attr, INVALID_FILE_ATTRIBUTES) << sub;
        EXPECT_TRUE(attr & FILE_ATTRIBUTE_DIRECTORY) << sub;
    }
    HWND main = prog.WaitForWindow("Tabulon3Frame", nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(prog.CloseCleanly(main));
}

} // namespace
