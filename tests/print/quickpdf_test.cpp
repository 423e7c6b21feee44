/*
 * Tests the library binding and the PDF writer on top of it without a real DLL. FakeModules hands
 * out addresses of local functions by entry name, CQuickPdf binds them, and CPdfWriter then draws
 * through those pointers. The functions append their name and arguments to g_calls, which the
 * tests compare with the expected sequence. That list and g_createResult are global, so the
 * fixture resets both before each test.
 */
#include "print/quickpdf.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "print/pdfwriter.h"
#include "tests/common/scratch_dir.h"

namespace {

// A module made of native functions that record their calls.
std::vector<std::string> g_calls;
// The instance id CreateLibrary returns. 0 plays a library that refuses to create one, and 7 lets
// the release be matched to its creation.
int g_createResult = 7;

std::string Narrow(const WCHAR* text)
{
    return std::string(WideToAnsi(CStringW(text)));
}

#define RECORD(text) g_calls.push_back(text)
int DPL_CALL CreateLibrary()
{
    RECORD("CreateLibrary");
    return g_createResult;
}
int DPL_CALL ReleaseLibrary(int id)
{
    RECORD("ReleaseLibrary " + std::to_string(id));
    return 1;
}
template <class R>
R Zero() { return R(); }

// %g drops trailing zeros, so 10.0 is recorded as "10", where std::to_string would give
// "10.000000".
std::string Num(double v)
{
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

int DPL_CALL NewDocument(int)
{
    RECORD("NewDocument");
    return 1;
}
int DPL_CALL SetPageSize(int, const WCHAR* s)
{
    RECORD("SetPageSize " + Narrow(s));
    return 1;
}
int DPL_CALL SetPageDimensions(int, double w, double h)
{
    RECORD("SetPageDimensions " + Num(w) + " " + Num(h));
    return 1;
}
// The returned id contains the font number, so a later "SelectFont 108" proves that standard font
// 8 was chosen.
int DPL_CALL AddStandardFont(int, int f)
{
    RECORD("AddStandardFont " + std::to_string(f));
    return 100 + f;
}
// Returning 0 refuses the font, which makes RegisterFont fail for a face that is not a standard
// font.
int DPL_CALL AddTrueTypeFont(int, const WCHAR* s, int embed)
{
    RECORD("AddTrueTypeFont " + Narrow(s) + " " + std::to_string(embed));
    return 0;
}
int DPL_CALL SelectFont(int, int id)
{
    RECORD("SelectFont " + std::to_string(id));
    return 1;
}
int DPL_CALL DrawText(int, double x, double y, const WCHAR* s)
{
    RECORD("DrawText " + Num(x) + " " + Num(y) + " " + Narrow(s));
    return 1;
}
// A fixed 5 per character makes the shortening of text predictable. The call is not recorded, so
// the measuring does not clutter the expected lists.
double DPL_CALL GetTextWidth(int, const WCHAR* s) { return 5.0 * static_cast<double>(Narrow(s).size()); }
int DPL_CALL DrawBox(int, double x, double y, double w, double h, int o)
{
    RECORD("DrawBox " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h) + " " + std::to_string(o));
    return 1;
}
int DPL_CALL DrawImage(int, double x, double y, double w, double h)
{
    RECORD("DrawImage " + Num(x) + " " + Num(y) + " " + Num(w) + " " + Num(h));
    return 1;
}
int DPL_CALL SaveToFile(int, const WCHAR* s)
{
    RECORD("SaveToFile " + Narrow(s));
    return 1;
}
// The id that RemoveDocument must receive after saving. It is not recorded either.
int DPL_CALL SelectedDocument(int) { return 3; }
int DPL_CALL RemoveDocument(int, int id)
{
    RECORD("RemoveDocument " + std::to_string(id));
    return 1;
}

// Replaces the loading of modules and counts loads and frees, so a test can check that they
// balance. It must outlive any CQuickPdf that holds its address.
class FakeModules : public QuickPdfModules {
public:
    std::map<std::string, void*> symbols;
    // Name of one entry to hide. Empty hides none.
    std::string missing;
    int loads = 0, frees = 0;
    bool loadFails = false;

    FakeModules()
    {
        symbols["DPLCreateLibrary"] = reinterpret_cast<void*>(&CreateLibrary);
        symbols["DPLReleaseLibrary"] = reinterpret_cast<void*>(&ReleaseLibrary);
// Gives every listed entry a function of its exact signature that returns zero, so an entry added
// to the list binds here without further work. The static_cast picks the matching instance of
// Generic and fails to compile if the types differ.
#define FAKE_DEFAULT(name, ...) symbols["DPL" #name] = reinterpret_cast<void*>(static_cast<DplFn<__VA_ARGS__>>(&Generic<__VA_ARGS__>));
        QUICKPDF_ENTRIES(FAKE_DEFAULT)
#undef FAKE_DEFAULT
        symbols["DPLNewDocument"] = reinterpret_cast<void*>(&NewDocument);
        // The recording functions replace defaults of the same name, so they must be assigned
        // after the macro ran. reinterpret_cast hides a wrong signature from the compiler; when an
        // entry changes, its function here has to be changed by hand.
        symbols["DPLSetPageSize"] = reinterpret_cast<void*>(&SetPageSize);
        symbols["DPLSetPageDimensions"] = reinterpret_cast<void*>(&SetPageDimensions);
        symbols["DPLAddStandardFont"] = reinterpret_cast<void*>(&AddStandardFont);
        symbols["DPLAddTrueTypeFont"] = reinterpret_cast<void*>(&AddTrueTypeFont);
        symbols["DPLSelectFont"] = reinterpret_cast<void*>(&SelectFont);
        symbols["DPLDrawText"] = reinterpret_cast<void*>(&DrawText);
        symbols["DPLGetTextWidth"] = reinterpret_cast<void*>(&GetTextWidth);
        symbols["DPLDrawBox"] = reinterpret_cast<void*>(&DrawBox);
        symbols["DPLDrawImage"] = reinterpret_cast<void*>(&DrawImage);
        symbols["DPLSaveToFile"] = reinterpret_cast<void*>(&SaveToFile);
        symbols["DPLSelectedDocument"] = reinterpret_cast<void*>(&SelectedDocument);
        symbols["DPLRemoveDocument"] = reinterpret_cast<void*>(&RemoveDocument);
    }
    template <class R, class... A>
    static R DPL_CALL Generic(int, A...) { return R(); }

    void* Load(const char*) override
    {
        ++loads;
        // The handle is never looked into, so any non-null pointer will do.
        return loadFails ? nullptr : this;
    }
    void* Symbol(void*, const char* name) override
    {
        // Checked before the map, so an entry can be hidden although it is registered.
        if (missing == name)
            return nullptr;
        auto it = symbols.find(name);
        return it == symbols.end() ? nullptr : it->second;
    }
    void Free(void*) override { ++frees; }
};

class QuickPdfBinding : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_createResult = 7;
    }
};

TEST_F(QuickPdfBinding, CreatesTheLibraryOnlyWhenEveryEntryBound)
{
    struct Case {
        const char* missing;
        bool loadFails;
        int created;
        bool usable;
    } cases[] = {
        {"", false, 7, true},
        {"DPLDrawImage", false, 7, false},
        {"DPLReleaseLibrary", false, 7, false},
        {"", true, 7, false},
        {"", false, 0, false},  // the library refuses an instance
    };
    for (const Case& c : cases) {
        g_calls.clear();
        g_createResult = c.created;
        FakeModules modules;
        modules.missing = c.missing;
        modules.loadFails = c.loadFails;
        {
            // The inner scope destroys the library before the last checks, which need to see what
            // its destructor did.
            CQuickPdf library(&modules);
            EXPECT_EQ(library.Bind("QuickPDF.dll"), c.usable) << c.missing;
            EXPECT_EQ(library.IsUsable(), c.usable);
            EXPECT_EQ(library.HasError(), !c.usable);
            // An instance may only be created once the module is loaded and all entries are found.
            // A refused instance counts as allowed: CreateLibrary was called and returned 0.
            const bool mayCreate = !c.loadFails && std::string(c.missing).empty();
            EXPECT_EQ(!g_calls.empty() && g_calls[0] == "CreateLibrary", mayCreate) << c.missing;
            if (!c.usable) {
                EXPECT_EQ(modules.frees, c.loadFails ? 0 : 1) << "a failed binding frees its module";
            }
        }
        // Still one free after the destructor: a failed binding has already freed its module and
        // must not do so twice, a usable one frees it here.
        EXPECT_EQ(modules.frees, c.loadFails ? 0 : 1);
        if (c.usable) {
            EXPECT_EQ(g_calls.back(), "ReleaseLibrary 7");
        }
    }
}

TEST_F(QuickPdfBinding, TheProgramFolderIsTriedOncePerRun)
{
    ScratchDir dir;
    const CString file = dir.Path("QuickPDF.dll");
    // The file has to exist on disk, but its content does not matter as the fake loader never
    // opens it.
    ASSERT_TRUE(WriteFileBytes(file, "MZ"));
    FakeModules modules;
    modules.loadFails = true;
    CQuickPdf library(&modules);
    library.LoadOnce(file);
    // A failed attempt uses up the try as well, so the second call does not reach Load.
    library.LoadOnce(file);
    EXPECT_EQ(modules.loads, 1);
    CQuickPdf missing(&modules);
    missing.LoadOnce("/no/such/QuickPDF.dll");
    EXPECT_EQ(modules.loads, 1);
    EXPECT_FALSE(missing.IsUsable());
}

TEST_F(QuickPdfBinding, TheWriterDrawsThroughTheLibrary)
{
    // Modules, library and writer are declared in this order because each holds the address of the
    // one before, and destruction runs in reverse.
    FakeModules modules;
    CQuickPdf library(&modules);
    ASSERT_TRUE(library.Bind("QuickPDF.dll"));
    CPdfWriter writer(&library);
    // Sizes are in points. A4 in either orientation goes by name, any other size by its
    // dimensions.
    struct Size {
        int w, h;
        const char* call;
    } sizes[] = {{842, 595, "SetPageSize A4 Landscape"}, {595, 842, "SetPageSize A4"}, {200, 300, "SetPageDimensions 200 300"}};
    for (const Size& s : sizes) {
        g_calls.clear();
        writer.NewDocument(s.w, s.h);
        EXPECT_TRUE(writer.UsesLibrary());
        // Entry 0 is the NewDocument call itself.
        EXPECT_EQ(g_calls.at(1), s.call);
    }
    EXPECT_TRUE(writer.RegisterFont("Helvetica", TRUE));    // already there as "Arial [bold]"
    EXPECT_FALSE(writer.RegisterFont("Wingdings", FALSE));  // the library refuses it
    EXPECT_TRUE(writer.RegisterFont("Times New Roman", FALSE));
    g_calls.clear();
    // The face is found regardless of case. Times New Roman is standard font 8, so its id is 108.
    writer.SelectFont("times new roman", FALSE, 12);
    writer.m_bFitTexts = TRUE;
    // The library's y axis runs upwards on the 300 high page of the last size. The text goes to
    // 300 - 20 - 12 = 268, with 12 the font size; box and image go to 300 - 20 = 280.
    RECT r = {10, 20, 40, 40};  // 30 wide: three characters of 5 and "..."
    writer.DrawText("abcdefghij", &r, 0x20);
    // FillRect takes right and bottom, so 10, 20, 30, 50 becomes a box 20 wide and 30 high.
    // DrawImage below takes width and height and passes them on unchanged.
    writer.FillRect(0, 10, 20, 30, 50);
    writer.DrawImage(4, 10, 20, 30, 40);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SelectFont 108", "DrawText 10 268 abc...", "DrawBox 10 280 20 30 1",
                                                 "DrawImage 10 280 30 40"}));
    g_calls.clear();
    EXPECT_TRUE(writer.Save("out.pdf"));
    // The document is removed only after it was saved.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SaveToFile out.pdf", "RemoveDocument 3"}));
}

}  // namespace
