/*
 * Writes raw bytes to a scratch file and reads them through CUniStdioFile, or writes through the
 * class and checks the raw bytes. Reading picks the encoding from the byte order mark, while
 * writing follows m_nWriteEncoding, which the tests set between Open and the first WriteString.
 * Text in memory is single-byte throughout, so the class converts in both directions. SaveTextFile
 * is checked as a shortcut for replacing a whole file.
 */
#include "base/unistdiofile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/scratch_dir.h"

namespace {

typedef std::vector<std::string> Lines;

const UINT kRead = CFile::modeRead | CFile::typeText;
const UINT kWrite = CFile::modeCreate | CFile::modeWrite | CFile::typeText;

class UniStdioFileTest : public ::testing::Test {
protected:
    // Stores the bytes, reads the file to its end and returns the lines. The checks use EXPECT
    // because googletest's ASSERT macros need a function that returns void.
    Lines ReadAll(const std::string& bytes, int* encoding = nullptr, UINT flags = kRead)
    {
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        CUniStdioFile f;
        EXPECT_TRUE(f.Open(path, flags));
        // The encoding is taken before any line is read, so Open must already have examined the
        // mark.
        if (encoding)
            *encoding = f.m_nReadEncoding;
        Lines lines;
        CString line;
        while (f.ReadString(line))
            lines.push_back(line.GetString());
        // The failing read must empty the line, and a further read must fail again instead of
        // starting over.
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_FALSE(f.ReadString(line));
        return lines;
    }

    // Little-endian UTF-16 bytes of code units.
    static std::string Utf16(const std::u16string& units)
    {
        std::string bytes;
        // The low byte goes first whatever the byte order of the machine, so U+00C4 becomes C4 00.
        for (char16_t u : units) {
            bytes.push_back(static_cast<char>(u & 0xFF));
            bytes.push_back(static_cast<char>(u >> 8));
        }
        return bytes;
    }

    ScratchDir scratch;
    // Must stay below scratch: members are initialised in order of declaration, and the path is
    // built from the folder.
    CString path = scratch.Path("text.txt");
};

TEST_F(UniStdioFileTest, ByteOrderMarkDecidesTheEncoding)
{
    // Bytes inspected for a mark but not part of one must come back as text, as with EF BB 41. A
    // line break at the end adds no further line, so a file that holds only a mark has none, while
    // an empty line between two breaks does count.
    struct Case {
        const char* what;
        std::string bytes;
        int encoding;
        Lines lines;
    } cases[] = {
        {"utf-8", "\xEF\xBB\xBFGr\xC3\xBC\xC3\x9F"
                  "e\r\nzwei",
         CUniStdioFile::encodingUtf8,
         {"Gr\xFC\xDF"
          "e",
          "zwei"}},
        {"utf-16", "\xFF\xFE" + Utf16(u"\u00C4pfel\r\nx\n\r\n"), CUniStdioFile::encodingUtf16, {"\xC4pfel", "x", ""}},
        {"ef bb and another byte", "\xEF\xBB\x41\nb", CUniStdioFile::encodingAnsi, {"\xEF\xBB\x41", "b"}},
        {"ansi", "\xE4\r\n\nend", CUniStdioFile::encodingAnsi, {"\xE4", "", "end"}},
        {"one byte", "\xFF", CUniStdioFile::encodingAnsi, {"\xFF"}},
        {"mark only", "\xEF\xBB\xBF", CUniStdioFile::encodingUtf8, {}},
        {"empty", "", CUniStdioFile::encodingAnsi, {}},
    };
    for (const Case& c : cases) {
        int encoding = -1;
        EXPECT_EQ(ReadAll(c.bytes, &encoding), c.lines) << c.what;
        EXPECT_EQ(encoding, c.encoding) << c.what;
    }
}

TEST_F(UniStdioFileTest, Utf16IsReadAsBytesNotAsText)
{
    // U+011A has the low byte 0x1A (Ctrl-Z) and U+0A0D the bytes CR LF; in
    // the framework's text mode either would break the file.
    std::string bytes = "\xFF\xFE" + Utf16(u"A\u011AB\u0A0DC\r\nnext\r\n");
    Lines lines = ReadAll(bytes);
    ASSERT_EQ(lines.size(), 2u);
    // Five code units give five characters. Those without a single-byte counterpart are only
    // counted; the ends show that nothing was cut or shifted.
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_EQ(lines[0].front(), 'A');
    EXPECT_EQ(lines[0].back(), 'C');
    EXPECT_EQ(lines[1], "next");
}

TEST_F(UniStdioFileTest, LongLinesArriveWhole)
{
    // Sizes are far beyond usual buffers. The short line "x" after the long one proves that
    // reading resumes at the right place.
    std::string ansi(700000, 'a');
    std::string utf8;
    for (int i = 0; i < 300000; ++i)
        utf8 += "\xC3\xBC";  // a cut at any fixed size would split one of these
    std::u16string wide(40000, u'w');
    struct Case {
        const char* what;
        std::string bytes;
        size_t length;
        char last;
    } cases[] = {
        {"ansi", ansi + "\nx", ansi.size(), 'a'},
        {"utf-8", "\xEF\xBB\xBF" + utf8 + "\nx", 300000, '\xFC'},
        {"utf-16", "\xFF\xFE" + Utf16(wide + u"\nx"), wide.size(), 'w'},
    };
    for (const Case& c : cases) {
        Lines lines = ReadAll(c.bytes);
        ASSERT_EQ(lines.size(), 2u) << c.what;
        EXPECT_EQ(lines[0].size(), c.length) << c.what;
        EXPECT_EQ(lines[0].back(), c.last) << c.what;
        EXPECT_EQ(lines[1], "x") << c.what;
    }
}

TEST_F(UniStdioFileTest, TextModeRulesForAnsi)
{
    // In text mode Ctrl-Z ends the file: the "b" before it is still delivered, but a line that
    // starts with it gives nothing. Binary mode keeps both the \r and the 0x1A.
    EXPECT_EQ(ReadAll("a\r\nb\x1A"
                      "after\nmore"),
              (Lines{"a", "b"}));
    EXPECT_EQ(ReadAll("a\r\n\x1A"
                      "b"),
              (Lines{"a"}));
    EXPECT_EQ(ReadAll("a\r\nb\x1A", nullptr, CFile::modeRead | CFile::typeBinary), (Lines{"a\r", "b\x1A"}));
}

TEST_F(UniStdioFileTest, WritesInTheChosenEncoding)
{
    // Two writes per file show that the UTF-16 mark is written once, at the start, and that UTF-8
    // gets none. Text mode turns \n into \r\n, also for UTF-16, while binary mode leaves it. An
    // unknown encoding value is written as UTF-16.
    struct Case {
        const char* what;
        int encoding;
        UINT flags;
        std::string bytes;
    } cases[] = {
        {"utf-8", CUniStdioFile::encodingUtf8, kWrite, "\xC3\xA4\r\nb\r\n\xC3\xA4\r\nb\r\n"},
        {"ansi", CUniStdioFile::encodingAnsi, kWrite, "\xE4\r\nb\r\n\xE4\r\nb\r\n"},
        {"ansi binary", CUniStdioFile::encodingAnsi, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary,
         "\xE4\nb\n\xE4\nb\n"},
        {"utf-16", CUniStdioFile::encodingUtf16, kWrite,
         "\xFF\xFE" + Utf16(u"\u00E4\r\nb\r\n\u00E4\r\nb\r\n")},
        {"unknown value", 7, kWrite, "\xFF\xFE" + Utf16(u"\u00E4\r\nb\r\n\u00E4\r\nb\r\n")},
    };
    for (const Case& c : cases) {
        CUniStdioFile f;
        ASSERT_TRUE(f.Open(path, c.flags)) << c.what;
        f.m_nWriteEncoding = c.encoding;
        EXPECT_TRUE(f.WriteString("\xE4\nb\n"));
        EXPECT_TRUE(f.WriteString("\xE4\nb\n"));
        // Closing comes before the comparison because buffered output may not have reached the
        // file yet.
        EXPECT_TRUE(f.Close());
        EXPECT_EQ(ReadFileBytes(path), c.bytes) << c.what;
    }
}

TEST_F(UniStdioFileTest, WrittenFilesReadBack)
{
    for (int encoding : {CUniStdioFile::encodingUtf16, CUniStdioFile::encodingUtf8, CUniStdioFile::encodingAnsi}) {
        CUniStdioFile w;
        ASSERT_TRUE(w.Open(path, kWrite));
        w.m_nWriteEncoding = encoding;
        w.WriteString("Gr\xFC\xDF"
                      "e\n\nEnde\n");
        // The file has to be closed before the second object opens the same path.
        ASSERT_TRUE(w.Close());
        CUniStdioFile r;
        ASSERT_TRUE(r.Open(path, kRead));
        Lines lines;
        CString line;
        while (r.ReadString(line))
            lines.push_back(line.GetString());
        // A UTF-8 file without a mark reads as ANSI, so its bytes stay UTF-8.
        if (encoding == CUniStdioFile::encodingUtf8)
            EXPECT_EQ(lines, (Lines{"Gr\xC3\xBC\xC3\x9F"
                                    "e",
                                    "", "Ende"}));
        else
            EXPECT_EQ(lines, (Lines{"Gr\xFC\xDF"
                                    "e",
                                    "", "Ende"}))
                << encoding;
    }
}

TEST_F(UniStdioFileTest, ClosedFileAndFailedOpen)
{
    // Never opened, so reading and writing must fail by their result, and ReadString must still
    // empty the line it was given.
    CUniStdioFile f;
    CString line = "x";
    EXPECT_FALSE(f.ReadString(line));
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_FALSE(f.WriteString("a"));
    EXPECT_FALSE(f.WriteWide(CStringW()));
    CFileException error;
    // The folder does not exist, so Open returns false and leaves the cause in the exception
    // object passed to it.
    EXPECT_FALSE(f.Open(scratch.Dir() + "\\missing\\x.txt", kRead, &error));
    EXPECT_NE(error.m_cause, CFileException::none);
}

TEST_F(UniStdioFileTest, SaveTextFileReplacesTheFile)
{
    // The old content is longer than the new one, so bytes left over from it would show in the
    // comparison.
    ASSERT_TRUE(WriteFileBytes(path, std::string(1000, 'z')));
    EXPECT_TRUE(SaveTextFile(path, "a\nb"));
    // The result has no mark and no added line break at the end.
    EXPECT_EQ(ReadFileBytes(path), "a\r\nb");
    EXPECT_FALSE(SaveTextFile(scratch.Dir() + "\\missing\\x.txt", "a"));
}

}  // namespace
