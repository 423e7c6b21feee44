/*
 * Builds small list models and compares their CSV and HTML exports with the exact expected text.
 * The fixture prepares an output directory and a two-column model with mark-up switched on; each
 * test adds rows, runs an exporter and reads the file back as raw bytes or inspects the string
 * from BuildListCsv. The expectations fix how mark-up tags turn into plain text or HTML, how
 * quotes and special characters are escaped, and that a file which cannot be created is reported
 * as failure.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fw/osenv.h"
#include "ui/lists/listexport.h"

namespace {

// Binary mode keeps the \r\n pairs as they are on disk; text mode on Windows would turn them into
// \n and hide a wrong line ending. A file that cannot be opened reads as an empty string.
std::string ReadBytes(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ListExportTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The exporters fail when the directory is missing, as UncreatableFileFails shows, so it
        // has to exist before any test writes.
        fw::CreateDir("listexport");
        m_model.m_bMarkup = TRUE;
        m_model.SetColumnCount(2);
        m_model.DefineColumn(0, "Name", kListFormatLeft, 0);
        m_model.DefineColumn(1, "Ort", kListFormatRight, 0);
    }
    void Row(const char* a, const char* b)
    {
        int item = m_model.AddItem(a);
        m_model.SetCellText(item, 1, b);
    }
    CListModel m_model;
};

TEST_F(ListExportTest, CsvFileBytes)
{
    Row("Meier", "Bonn");
    ASSERT_TRUE(ExportListCsv(m_model, "listexport/a.csv"));
    // The file has \r\n line ends, while the string from BuildListCsv has a bare \n.
    EXPECT_EQ(ReadBytes("listexport/a.csv"), "\"Name\";\"Ort\"\r\n\"Meier\";\"Bonn\"\r\n");
}

TEST_F(ListExportTest, CsvUsesDisplayTextsAndDoublesQuotes)
{
    Row("<b>Caf\xE9 \"Zum Anker\"", "<proz>40");
    Row("<group>Kunden", "");
    // The bold tag is dropped and each inner quote is doubled. A progress cell has no display text
    // and becomes an empty field, and a group row still fills both columns.
    EXPECT_EQ(BuildListCsv(m_model),
              "\"Name\";\"Ort\"\n"
              "\"Caf\xE9 \"\"Zum Anker\"\"\";\"\"\n"
              "\"Kunden\";\"\"\n");
}

TEST_F(ListExportTest, CsvReadsLongCellsWhole)
{
    CString longText('x', 5000);  // beyond the window's 1023-character cut
    Row(longText, "b");
    CString csv = BuildListCsv(m_model);
    EXPECT_NE(csv.Find("\"" + longText + "\";\"b\""), -1);
}

TEST_F(ListExportTest, HtmlFileBytes)
{
    const char* F = "<font size=2 face=\"Ms Sans Serif,Arial\" color=#000000>";
    // A group, a subgroup, a line and a row with an empty first cell each become one cell spanning
    // both columns. For the empty one the second text, leer, does not appear in the output.
    Row("<group>Kunden", "");
    Row("<subgroup>Bonn", "");
    Row("<line>", "");
    Row("", "leer");
    Row("<b><tab><red>M\xFCller", "<proz>40");
    // The characters &, <, > and the double quote must come out as entities; <x> is not a known
    // tag and therefore counts as text.
    Row("<blue>A & B <x>", "\"q\"");
    CListSumLine sum;
    sum.m_texts = {"Summe", "2"};
    // The sum line brings its own alignment per column and is written as the last table row, in
    // the header's background colour.
    sum.m_formats = {kListDtLeft, kListDtRight};
    ASSERT_TRUE(ExportListHtml(m_model, &sum, "listexport/a.html"));
    std::string expected = std::string("<html>\r\n<head>\r\n<title>\r\nKontakte\r\n</title>\r\n</head>\r\n<body>\r\n") +
                           "<p align=center>\r\n" + F + "<b>Kontakte</b></font></p>\r\n" +
                           "<p align=center><table border=0 cellpadding=2 cellspacing=1>\r\n" +
                           "<tr bgcolor=#e0e0e0>\r\n" + "<td align=center>" + F + "Name</font></td>\r\n" +
                           "<td align=center>" + F + "Ort</font></td>\r\n" + "</tr>\r\n" +
                           "<tr bgcolor=#90c0f0><td colspan=2>&nbsp;<b>" + F + "Kunden</font></b></td></tr>\r\n" +
                           "<tr bgcolor=#f0f0f0><td colspan=2>&nbsp;" + F + "Bonn</font></td></tr>\r\n" +
                           "<tr bgcolor=#f0f0f0><td colspan=2><hr size=1 color=#000000></td></tr>\r\n" +
                           "<tr><td colspan=2>&nbsp;</td></tr>\r\n" +
                           "<tr bgcolor=#f0f0f0>\r\n" +
                           "<td align=left>&nbsp;<font size=2 face=\"Ms Sans Serif,Arial\" color=#df0000><b>M\xFCller</b></font>&nbsp;</td>\r\n" +
                           "<td align=right>&nbsp;" + F + "40%</font>&nbsp;</td>\r\n" + "</tr>\r\n" +
                           "<tr bgcolor=#f0f0f0>\r\n" +
                           "<td align=left>&nbsp;<font size=2 face=\"Ms Sans Serif,Arial\" color=#000081>A &amp; B &lt;x&gt;</font>&nbsp;</td>\r\n" +
                           "<td align=right>&nbsp;" + F + "&quot;q&quot;</font>&nbsp;</td>\r\n" + "</tr>\r\n" +
                           "<tr bgcolor=#e0e0e0>\r\n" + "<td align=left>&nbsp;" + F + "Summe</font>&nbsp;</td>\r\n" +
                           "<td align=right>&nbsp;" + F + "2</font>&nbsp;</td>\r\n" + "</tr>\r\n" +
                           "</table></p>\r\n</body>\r\n</html>\r\n";
    EXPECT_EQ(ReadBytes("listexport/a.html"), expected);
}

TEST_F(ListExportTest, UncreatableFileFails)
{
    Row("a", "b");
    EXPECT_FALSE(ExportListCsv(m_model, "listexport/missing/a.csv"));
    EXPECT_FALSE(ExportListHtml(m_model, nullptr, "listexport/missing/a.html"));
    // A failed export must not leave a file behind either.
    EXPECT_FALSE(fw::FileExists("listexport/missing/a.csv"));
}

}  // namespace
