// The library binding against the recording stand-in DLL the tests build
// (tests/print/standin): real LoadLibraryEx, GetProcAddress and calls.

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "print/pdfwriter.h"
#include "print/printdoc.h"
#include "print/quickpdf.h"

namespace {

// The result keeps its trailing backslash, so file names can be appended directly.
std::string TestsFolder()
{
    char path[MAX_PATH];
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.rfind('\\') + 1);
}

// Gives each test an empty log, which the DLL fills and Calls reads back line by line.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_log = TestsFolder() + "quickpdf-calls.log";
        ::DeleteFileA(m_log.c_str());
        ::SetEnvironmentVariableA("TABULO_QUICKPDF_LOG", m_log.c_str());
        // The C runtime keeps its own copy of the environment, which getenv reads and
        // SetEnvironmentVariableA does not update, so the variable is set both ways.
        _putenv_s("TABULO_QUICKPDF_LOG", m_log.c_str());
    }
    void TearDown() override { ::DeleteFileA(m_log.c_str()); }
    // A log that was never written reads as an empty list, which is how a test sees that no call
    // was made.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> calls;
        std::ifstream in(m_log);
        std::string line;
        while (std::getline(in, line))
            calls.push_back(line);
        return calls;
    }
    std::string m_log;
};

TEST_F(StandIn, AWholeDocumentGoesThroughTheLibrary)
{
    {
        // The scope ends before the log is read, because ReleaseLibrary is only called when the
        // library is destroyed.
        CQuickPdf library;
        ASSERT_TRUE(library.Bind((TestsFolder() + "QuickPDFStandin.dll").c_str()));
        ASSERT_TRUE(library.IsUsable());
        CPdfWriter writer(&library);
        CPrintDocument doc;
        RECT r = {0, 0, 2100, 100};
        doc.AddText("Hallo", &r, 0x20, 12, TRUE);
        doc.AddLine(0, 0, 2100, 2970);
        doc.NewItem()->m_nKind = kItemPageBreak;
        doc.AddFilledRect(RGB(255, 0, 0), 0, 0, 1050, 1485);
        ASSERT_TRUE(doc.WritePdf(writer, TRUE));
        EXPECT_TRUE(writer.UsesLibrary());
        EXPECT_TRUE(writer.Save("Z:\\tmp\\x.pdf"));
    }
    // Only the start of the log is compared in exact order. The drawing calls after it are looked
    // up singly, wherever they stand.
    const std::vector<std::string> expected = {
        "CreateLibrary",
        "NewDocument",
        "SetPageSize A4 Landscape",
        "SetMeasurementUnits 0",
        "SetOrigin 0",
        "AddStandardFont 4",
        "AddStandardFont 5",
        "SelectFont 102",  // the bold font: ids count from 100 (the document took 100)
        "SetTextSize 12",
        "SetTextColor 0 0 0",
        "SetTextUnderline 0",
    };
    const std::vector<std::string> calls = Calls();
    // Has to stop the test on failure: the range below would otherwise run past the end of a
    // shorter log.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + expected.size()), expected);
    auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_TRUE(has("SetLineWidth 1"));
    EXPECT_TRUE(has("NewPage"));
    // Colour parts are passed as 0 to 1, so a red of 255 arrives as 1.
    EXPECT_TRUE(has("SetFillColor 1 0 0"));
    EXPECT_TRUE(has("SaveToFile Z:\\tmp\\x.pdf"));
    EXPECT_EQ(calls.back(), "ReleaseLibrary 1");
}

TEST_F(StandIn, ALibraryMissingAnEntryIsNeverCreated)
{
    CQuickPdf library;
    EXPECT_FALSE(library.Bind((TestsFolder() + "QuickPDFPartial.dll").c_str()));
    EXPECT_TRUE(library.HasError());
    EXPECT_TRUE(Calls().empty());
    // The module was freed: the file can be replaced.
    const std::string copy = TestsFolder() + "QuickPDFPartial-copy.dll";
    // FALSE lets the copy overwrite one left behind by an aborted run.
    EXPECT_TRUE(::CopyFileA((TestsFolder() + "QuickPDFPartial.dll").c_str(), copy.c_str(), FALSE));
    EXPECT_FALSE(library.Bind(copy.c_str()));
    // Null means the module is no longer loaded in this process. A leftover reference would also
    // keep Windows from deleting the copy.
    EXPECT_EQ(::GetModuleHandleA("QuickPDFPartial-copy.dll"), nullptr);
    ::DeleteFileA(copy.c_str());
    // A writer given an unusable library still accepts a new document and works without the
    // library.
    CPdfWriter writer(&library);
    writer.NewDocument(595, 842);
    EXPECT_FALSE(writer.UsesLibrary());
}

}  // namespace
