// The program starts in a fresh folder, shows its main window titled from
// the string table, maximised, and ends cleanly when closed.
#include "tools/e2e/driver.h"
#include "res/resource.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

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
    HWND main = prog.StartMain("startup");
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

// Pixels of the screen near colour, in a rectangle.
int CountScreenPixelsNear(const RECT& r, COLORREF colour, int tolerance)
{
    HDC screen = GetDC(nullptr);
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            COLORREF c = GetPixel(screen, x, y);
            if (abs(GetRValue(c) - GetRValue(colour)) <= tolerance && abs(GetGValue(c) - GetGValue(colour)) <= tolerance && abs(GetBValue(c) - GetBValue(colour)) <= tolerance)
                ++n;
        }
    }
    ReleaseDC(nullptr, screen);
    return n;
}

// Resource 128 carries the program icon at 16, 32 and 48 pixels, and the
// caption shows it. (Wine answers WM_GETICON from another process with
// nothing, so the frame's icons are checked in process, and here on the
// screen: the address book's blue cover and its yellow index tab.)
TEST(Startup, MainWindowCarriesTheProgramIcon)
{
    e2e::Program prog;
    HWND main = prog.StartMain("icon");
    ASSERT_NE(main, nullptr);
    RECT window;
    GetWindowRect(main, &window);
    POINT origin = {0, 0};
    ClientToScreen(main, &origin);
    // The caption's left end, where the small icon stands.
    const RECT caption = {std::max(0L, window.left), std::max(0L, window.top), std::max(0L, window.left) + 40,
                          origin.y};
    ASSERT_GT(caption.bottom, caption.top) << "the frame has a caption";
    // Windows of tests running beside this one may cover the caption for a
    // moment, and the frame paints its caption after it shows.
    int cover = 0, tab = 0;
    e2e::WaitFor([&] {
        e2e::BringToFront(main);
        if (!e2e::Sync(main))
            return false;
        cover = CountScreenPixelsNear(caption, RGB(60, 90, 130), 24);
        tab = CountScreenPixelsNear(caption, RGB(230, 180, 30), 40);
        return cover > 10 && tab > 0;
    },
                 e2e::kPatienceMs);
    EXPECT_GT(cover, 10) << "the cover";
    EXPECT_GT(tab, 0) << "the yellow index tab";
    ASSERT_TRUE(e2e::Screenshot(main, e2e::OutPath("startup_icon.png")));

    HMODULE exe = LoadLibraryExA((prog.Folder() + "\\tabulo3.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC group = FindResourceA(exe, MAKEINTRESOURCEA(IDR_MAINFRAME), (LPCSTR)RT_GROUP_ICON);
    ASSERT_NE(group, nullptr) << "icon group 128";
    BYTE* dir = (BYTE*)LockResource(LoadResource(exe, group));
    ASSERT_NE(dir, nullptr);
    for (int size : {16, 32, 48}) {
        int id = LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR);
        HRSRC image = id ? FindResourceA(exe, MAKEINTRESOURCEA(id), (LPCSTR)RT_ICON) : nullptr;
        ASSERT_NE(image, nullptr) << size;
        const BITMAPINFOHEADER* header = (const BITMAPINFOHEADER*)LockResource(LoadResource(exe, image));
        ASSERT_NE(header, nullptr) << size;
        EXPECT_EQ(header->biWidth, size) << "an image drawn for " << size << " pixels";
        EXPECT_EQ(header->biBitCount, 32) << size;
    }
    FreeLibrary(exe);
    EXPECT_TRUE(prog.CloseCleanly(main));
}

TEST(Startup, ProgramFolderIsLaidOut)
{
    e2e::Program prog;
    ASSERT_TRUE(prog.Start("layout"));
    for (const char* sub : {"daten", "bilder", "backup", "tmp", "manual"}) {
        DWORD attr = GetFileAttributesA((prog.Folder() + "\\" + sub).c_str());
        EXPECT_NE(attr, INVALID_FILE_ATTRIBUTES) << sub;
        EXPECT_TRUE(attr & FILE_ATTRIBUTE_DIRECTORY) << sub;
    }
    HWND main = prog.WaitForWindow("Tabulon3Frame", nullptr);
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(prog.CloseCleanly(main));
}

}  // namespace
