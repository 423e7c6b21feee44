// The list page's printout as the start-up installs it: a real report list
// of 150 contacts laid out into both print documents, read back item by
// item (page heads with the title and the column titles, the rows in list
// order, the page breaks) and as the PDF the preview saves, read with the
// program's own PDF reader.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/printhooks.h"
#include "app/services_win.h"
#include "contacts/adress.h"
#include "contacts/adressendlg.h"
#include "contacts/listendlg.h"
#include "fw/winapp.h"
#include "print/druckendlg.h"
#include "print/pdfreader.h"
#include "print/printdoc.h"
#include "res/resource.h"
#include "tests/common/scratch_dir.h"
#include "ui/core/theme.h"
#include "ui/lists/newlistctrl3.h"

namespace {

// A sorted list is printed through the contact services into the two global print documents, and
// the tests turn each result into the same shape: pages, each a vector of texts. PageTexts builds
// it from a document's items, the PDF reader from the saved file, and RowsOf then extracts the row
// names and checks the page heads for both. The expected order is read from the list itself
// through ShownNames. Because the documents and the services are global, SetUp and TearDown reset
// them around each test.
const int kRows = 150;
const char* const kTitles[] = {"Name", "Stadt", "Geburtstag"};

// Three digits with leading zeros make text order equal number order: "Kontakt 009" sorts before
// "Kontakt 010".
std::string RowName(int n)
{
    char name[32];
    std::snprintf(name, sizeof name, "Kontakt %03d", n);
    return name;
}

// One page of a document: its text items in document order.
std::vector<std::vector<std::string>> PageTexts(const CPrintDocument& doc)
{
    // Starting with one page gives the texts before the first break a place, so n breaks yield n +
    // 1 pages. A break after the last row would leave an empty page, which RowsOf reports as an
    // incomplete head.
    std::vector<std::vector<std::string>> pages(1);
    for (int i = 0; i < doc.GetItemCount(); ++i) {
        const CPrintItem& item = doc.GetItem(i);
        if (item.m_nKind == kItemPageBreak)
            pages.emplace_back();
        else if (item.m_nKind == kItemText)
            pages.back().push_back(std::string(item.m_strText.GetString()));
    }
    return pages;
}

// The row names of pages in order, and whether every page starts with the
// title and carries the three column titles before its first row.
std::vector<std::string> RowsOf(const std::vector<std::vector<std::string>>& pages, const std::string& title,
                                bool& headsComplete)
{
    std::vector<std::string> rows;
    headsComplete = true;
    for (const std::vector<std::string>& page : pages) {
        // page.size() stands for "no row seen yet". On a page without rows the column titles are
        // then looked for among all its texts.
        size_t firstRow = page.size();
        for (size_t i = 0; i < page.size(); ++i) {
            // The prefix is 8 characters long, blank included. Row 7 carries "<b>x" in place of
            // its number and has to be matched separately, or it would be missing from the result.
            if (page[i].compare(0, 8, "Kontakt ") == 0 || page[i] == "<b>x") {
                if (firstRow == page.size())
                    firstRow = i;
                rows.push_back(page[i]);
            }
        }
        // The flag is only ever narrowed, so one bad page makes the whole result false. The empty
        // test must stand before front(), which is undefined on an empty vector.
        headsComplete = headsComplete && !page.empty() && page.front() == title;
        for (const char* column : kTitles) {
            bool found = false;
            for (size_t i = 0; i < firstRow; ++i)
                found = found || page[i] == column;
            headsComplete = headsComplete && found;
        }
    }
    return rows;
}

class ListPrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetThemeTables();
        ApplyApplicationTheme(0);
        SetContactServices(&m_services);
        // The documents are globals, so items left from an earlier test would otherwise be counted
        // with this one's.
        ResetPrintDocuments();
        RECT r = {0, 0, 900, 600};
        // The window is never shown. It is there as the list's parent and as the main window whose
        // message queue PreviewAsked reads.
        ASSERT_TRUE(m_main.CreateEx(0, nullptr, "hauptfenster", WS_POPUP, r, nullptr, 0));
        m_app.m_pMainWnd = &m_main;
        RECT listRect = {0, 0, 880, 560};
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, listRect, &m_main, 1007));
        // With cell mark-up off, "<b>x" stays plain text in the list, so the printout can be
        // compared with it literally.
        m_list.SetCellMarkup(FALSE);
        m_list.SetColumnCount(3);
        m_list.DefineColumn(0, kTitles[0], LVCFMT_LEFT, 0);
        m_list.DefineColumn(1, kTitles[1], LVCFMT_LEFT, 0);
        m_list.DefineColumn(2, kTitles[2], LVCFMT_LEFT, 4);
        // Added in reverse, shown sorted by name; a name that looks like
        // mark-up is printed as it is.
        for (int n = kRows - 1; n >= 0; --n) {
            // The temporary string from RowName lives until the end of this full expression, so
            // its c_str() is valid during the call but must not be kept.
            const int item = m_list.AddItem(n == 7 ? "<b>x" : RowName(n).c_str(), -1);
            // The escape \xFC ends at the n because n is no hex digit. A letter from a to f right
            // after it would be read as part of the number.
            m_list.SetCellText(item, 1, n % 2 ? "01067 Dresden" : "80331 M\xFCnchen");
            CString date;
            // The day stays within 1 to 28, so it is valid in every month: n = 149 gives
            // 10.06.1999.
            date.Format("%02d.%02d.%d", 1 + n % 28, 1 + n % 12, 1950 + n % 50);
            m_list.SetCellText(item, 2, date);
        }
        m_list.SortByColumn(0);
    }
    void TearDown() override
    {
        // The list is a child of m_main and goes first. The services pointer is cleared here too,
        // while m_services still exists.
        m_list.DestroyWindow();
        m_app.m_pMainWnd = nullptr;
        m_main.DestroyWindow();
        ResetPrintDocuments();
        SetContactServices(nullptr);
        ResetThemeTables();
    }
    bool PreviewAsked()
    {
        // Only WM_COMMAND messages posted to the main window are taken, and they are removed
        // without being dispatched, so no preview opens. The loop drains them all, and a second
        // call reports only newer requests.
        MSG msg;
        bool asked = false;
        while (::PeekMessageA(&msg, m_main.m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE))
            asked = asked || LOWORD(msg.wParam) == ID_VIEW_DRUCKEN;
        return asked;
    }
    // The shown order of the list: names by the list's sort.
    std::vector<std::string> ShownNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_list.GetItemCount(); ++i)
            names.push_back(std::string(m_list.GetCellText(i, 0).GetString()));
        return names;
    }

    CWinContactServices m_services;
    CWinApp m_app;
    CWnd m_main;
    CNewListCtrl3 m_list;
    ScratchDir m_dir;
};

TEST_F(ListPrintTest, BothDocumentsHoldTheColumnsAndRowsInListOrderOnPages)
{
    IContactServices& services = GetContactServices();
    ASSERT_TRUE(services.CanPrintList()) << "the program's services print the list";
    ASSERT_TRUE(services.PrintList(m_list, "Alle Kontakte"));
    EXPECT_TRUE(PreviewAsked());
    EXPECT_TRUE(g_LandscapeAvailable) << "the preview offers both orientations";

    const std::vector<std::string> shown = ShownNames();
    ASSERT_EQ(shown.size(), static_cast<size_t>(kRows));
    struct Case {
        const char* name;
        const CPrintDocument* doc;
        bool landscape;
    };
    const Case cases[] = {{"portrait", &g_PrintDocPortrait, false}, {"landscape", &g_PrintDocLandscape, true}};
    // Kept outside the loop because the two page counts are compared once both documents are read.
    int pageCounts[2] = {};
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(cases[c].name);
        const CPrintDocument& doc = *cases[c].doc;
        const RECT& page = doc.m_rcPage;
        EXPECT_EQ(page.right > page.bottom, cases[c].landscape);
        const std::vector<std::vector<std::string>> pages = PageTexts(doc);
        pageCounts[c] = static_cast<int>(pages.size());
        EXPECT_EQ(doc.GetPageCount(), pageCounts[c]);
        EXPECT_GE(pageCounts[c], 2) << kRows << " rows need more than one page";
        bool heads = false;
        // Comparing whole vectors catches a missing, doubled or misplaced row at once, including
        // one lost at a page break.
        EXPECT_EQ(RowsOf(pages, "Alle Kontakte", heads), shown) << "every row once, in the list's order";
        EXPECT_TRUE(heads) << "each page starts with the title and the column titles";
        // Writing p + 1 < size avoids size() - 1, which would wrap around for an empty vector.
        for (size_t p = 0; p + 1 < pages.size(); ++p) {
            bool unused = false;
            EXPECT_FALSE(RowsOf({pages[p]}, "Alle Kontakte", unused).empty()) << "no page without rows";
        }
    }
    EXPECT_GT(pageCounts[1], pageCounts[0]) << "across, fewer rows fit a page";
}

TEST_F(ListPrintTest, ThePreviewsPdfCarriesTheSamePagesAndTexts)
{
    IContactServices& services = GetContactServices();
    ASSERT_TRUE(services.CanPrintList());
    ASSERT_TRUE(services.PrintList(m_list, "Alle Kontakte"));
    const std::vector<std::vector<std::string>> pages = PageTexts(g_PrintDocPortrait);
    const CString path = m_dir.Path("liste.pdf");
    CString error;
    ASSERT_TRUE(g_PrintDocPortrait.WritePdfFile(FALSE, path, &error)) << error.GetString();

    CPdfReader pdf;
    ASSERT_TRUE(pdf.LoadFile(path)) << pdf.GetError();
    ASSERT_EQ(pdf.GetPageCount(), static_cast<int>(pages.size()));
    std::vector<std::vector<std::string>> read;
    // The PDF reader counts pages from 1, while the vectors count from 0.
    for (int p = 1; p <= pdf.GetPageCount(); ++p) {
        double width = 0, height = 0;
        ASSERT_TRUE(pdf.GetPageSize(p, width, height));
        // PDF sizes are in points of 1/72 inch: 210 mm is about 595.3 and 297 mm about 841.9, so a
        // tolerance of 2 absorbs rounding.
        EXPECT_NEAR(width, 595, 2);  // A4 upright
        EXPECT_NEAR(height, 842, 2);
        std::vector<std::string> texts;
        ASSERT_TRUE(pdf.GetPageTexts(p, texts));
        read.push_back(texts);
    }
    bool heads = false;
    // The same RowsOf is applied to the file's texts, so each row and title must come back from
    // the PDF as one whole string, with the page title first.
    EXPECT_EQ(RowsOf(read, "Alle Kontakte", heads), ShownNames()) << "the PDF's rows in the list's order";
    EXPECT_TRUE(heads);
}

}  // namespace
