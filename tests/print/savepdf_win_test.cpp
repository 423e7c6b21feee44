// SavePdf through the save dialog (answered by the test): the proposed
// name and filter, Cancel without a message, a save that fails told to the
// user with the old file intact, an empty document as one blank page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/platformhelpers.h"
#include "fw/osenv.h"
#include "print/printdialog.h"
#include "print/printdoc.h"
#include "tests/common/scratch_dir.h"

namespace {

struct SaveAnswer {
    std::string proposed;
    std::string filter;
    std::string defExt;
    std::string path;  // empty: Cancel
    int calls = 0;
} g_save;
std::vector<CString> g_told;

BOOL WINAPI AnswerSave(LPOPENFILENAMEA ofn)
{
    ++g_save.calls;
    g_save.proposed = ofn->lpstrFile;
    // A dialog filter is a chain of zero-terminated strings; this assignment stops at the first
    // zero and keeps only the display text.
    g_save.filter = ofn->lpstrFilter;
    g_save.defExt = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
    // FALSE is what the real dialog function returns for Cancel.
    if (g_save.path.empty())
        return FALSE;
    // nMaxFile is the size of the caller's buffer with its terminator; lstrcpynA cuts a longer
    // path there.
    lstrcpynA(ofn->lpstrFile, g_save.path.c_str(), ofn->nMaxFile);
    return TRUE;
}

void Record(const CString& text)
{
    g_told.push_back(text);
}

class SavePdfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_save = SaveAnswer();
        g_told.clear();
        SetFileDialogFunctionsForTest(AnswerSave, AnswerSave);
        SetPrintMessageFunctionForTest(Record);
        RECT r = {100, 100, 1000, 200};
        m_doc.AddText("Hallo", &r, 0x20, 12, FALSE);
    }
    void TearDown() override
    {
        SetFileDialogFunctionsForTest(nullptr, nullptr);
        SetPrintMessageFunctionForTest(nullptr);
    }
    CPrintDocument m_doc;
};

TEST_F(SavePdfTest, TheDialogProposesTheNameAndCancelStaysSilent)
{
    EXPECT_FALSE(m_doc.SavePdf(FALSE, "kontakte", TRUE));
    EXPECT_EQ(g_save.proposed, "kontakte");
    EXPECT_EQ(g_save.filter, "Pdf-Datei (*.pdf)");
    EXPECT_EQ(g_save.defExt, "pdf");
    EXPECT_TRUE(g_told.empty());
}

TEST_F(SavePdfTest, SavedWithoutAskingOrAtTheChosenPath)
{
    ScratchDir dir;
    const CString direct = dir.Path("direkt.pdf");
    EXPECT_TRUE(m_doc.SavePdf(FALSE, direct, FALSE));
    EXPECT_EQ(g_save.calls, 0);
    EXPECT_EQ(ReadFileBytes(direct).substr(0, 8), "%PDF-1.4");

    const CString chosen = dir.Path("gewaehlt.pdf");
    g_save.path = std::string(chosen);
    // The document is empty, and the path answered by the dialog, not the proposed "kontakte",
    // decides where the file goes.
    CPrintDocument empty;
    EXPECT_TRUE(empty.SavePdf(TRUE, "kontakte", TRUE));
    const std::string bytes = ReadFileBytes(chosen);
    EXPECT_NE(bytes.find("/Count 1"), std::string::npos);
    // A4 lying in points: 297 / 25.4 * 72 = 841.9 and 210 / 25.4 * 72 = 595.3, rounded.
    EXPECT_NE(bytes.find("/MediaBox [0 0 842 595]"), std::string::npos);
    EXPECT_TRUE(g_told.empty());
}

TEST_F(SavePdfTest, AFailedSaveIsToldAndKeepsTheOldFile)
{
    ScratchDir dir;
    const CString target = dir.Path("gesperrt.pdf");
    ASSERT_TRUE(WriteFileBytes(target, "alt"));
    {
        // Held open without sharing: the replacement cannot remove it.
        HANDLE held = ::CreateFileA(target, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(m_doc.SavePdf(FALSE, target, FALSE));
        ::CloseHandle(held);
    }
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_NE(std::string(g_told[0]).find("gesperrt.pdf"), std::string::npos) << g_told[0].GetString();
    EXPECT_EQ(ReadFileBytes(target), "alt");
    // The temporary file beside the target must not stay behind after a failed save.
    EXPECT_FALSE(fw::FileExists(target + ".~tmp"));

    g_told.clear();
    CPrintDocument picture;
    const CString broken = dir.Path("kaputt.bmp");
    // The file begins like a bitmap but holds no usable picture. The target is no longer held open
    // here, so this failure comes from the picture, and the message names the picture.
    ASSERT_TRUE(WriteFileBytes(broken, "BM kaputt"));
    picture.AddImage(picture.AddImageFile(broken), 0, 0, 100, 100);
    EXPECT_FALSE(picture.SavePdf(FALSE, target, FALSE));
    ASSERT_EQ(g_told.size(), 1u);
    EXPECT_NE(std::string(g_told[0]).find("kaputt.bmp<br>konnte nicht geladen werden"), std::string::npos)
        << g_told[0].GetString();
}

}  // namespace
