/*
 * Checks buffered line reading and writing against real files in a scratch directory. Most tests
 * write known bytes, open them through CStdioFile and compare the lines, positions or resulting
 * bytes. Text mode turns CR LF into LF on reading, LF into CR LF on writing, and stops at Ctrl-Z;
 * binary mode leaves the bytes as they are. Positions and lengths are those of the file in bytes,
 * whatever has been read ahead or is still waiting to be written. Seeks, writes and length changes
 * therefore have to bring the buffer and the file into agreement first.
 */
#include "fw/stdiofile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/scratch_dir.h"

namespace {

typedef std::vector<std::string> Lines;

const UINT kReadText = CFile::modeRead | CFile::typeText;
const UINT kReadBinary = CFile::modeRead | CFile::typeBinary;

class StdioFileTest : public ::testing::Test {
protected:
    // Replaces the file with the given bytes and reads it to the end. The checks after the loop
    // tell a real end from a failed read: the line is left empty and no system error is recorded.
    Lines ReadLines(const std::string& bytes, UINT flags)
    {
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        CStdioFile f;
        EXPECT_TRUE(f.Open(path, flags));
        Lines lines;
        CString line;
        while (f.ReadString(line)) lines.push_back(line.GetString());
        EXPECT_TRUE(line.IsEmpty());
        EXPECT_EQ(f.GetLastOsError(), 0u);
        EXPECT_FALSE(f.ReadString(line));  // stays at the end
        return lines;
    }

    // Closes before reading the file back, since written text may still be in the buffer until
    // then.
    std::string Written(UINT flags, const char* text)
    {
        CStdioFile f;
        EXPECT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | flags));
        EXPECT_TRUE(f.WriteString(text));
        EXPECT_TRUE(f.Close());
        return ReadFileBytes(path);
    }

    // Has to stay declared before path, whose initializer calls it; members are initialized in
    // declaration order.
    ScratchDir dir;
    CString path = dir.Path("lines.txt");
};

struct LineCase {
    const char* what;
    std::string bytes;
    Lines text;    // read in text mode
    Lines binary;  // read in binary mode
};

TEST_F(StdioFileTest, ReadStringSplitsLinesInBothModes)
{
    // Text mode drops one CR directly before an LF and no other, so CR CR LF leaves "a\r" in text
    // and "a\r\r" in binary. The literals are split after the hex escapes because a following hex
    // digit, such as the c of "cd", would be read as part of the escape.
    const LineCase cases[] = {
        {"empty file", "", {}, {}},
        {"CR LF lines", "a\r\nb\r\n", {"a", "b"}, {"a\r", "b\r"}},
        {"LF lines", "a\nb\n", {"a", "b"}, {"a", "b"}},
        {"last line without line end", "a\r\nlast", {"a", "last"}, {"a\r", "last"}},
        {"empty lines", "\r\n\n\r\n", {"", "", ""}, {"\r", "", "\r"}},
        {"lone CR stays", "a\rb\r\n", {"a\rb"}, {"a\rb\r"}},
        {"CR at the very end", "a\r", {"a\r"}, {"a\r"}},
        {"CR CR LF", "a\r\r\n", {"a\r"}, {"a\r\r"}},
        {"Ctrl-Z ends text", std::string("ab\x1A"
                                         "cd\r\nef"),
         {"ab"},
         {std::string("ab\x1A"
                      "cd\r"),
          "ef"}},
        {"Ctrl-Z first", std::string("\x1A"
                                     "x\n"),
         {},
         {std::string("\x1A"
                      "x")}},
        {"Ctrl-Z after a line", std::string("a\n\x1A"), {"a"}, {"a", "\x1A"}},
        {"high bytes", "M\xFC"
                       "ller\r\n\xE4\r\n",
         {"M\xFC"
          "ller",
          "\xE4"},
         {"M\xFC"
          "ller\r",
          "\xE4\r"}},
    };
    for (const LineCase& c : cases) {
        EXPECT_EQ(ReadLines(c.bytes, kReadText), c.text) << c.what;
        EXPECT_EQ(ReadLines(c.bytes, kReadBinary), c.binary) << c.what;
    }
    // Neither typeText nor typeBinary means text.
    EXPECT_EQ(ReadLines("a\r\nb", CFile::modeRead), (Lines{"a", "b"}));
}

TEST_F(StdioFileTest, LineEndsAcrossTheReadBuffer)
{
    // CR LF pairs at and around the 64 KiB buffer boundary, and lines longer
    // than the buffer.
    for (size_t first : {65533u, 65534u, 65535u, 65536u, 65537u, 200000u}) {
        // With 65535 letters the CR is the last byte of the first 64 KiB and its LF the first byte
        // of the next, so the pair is only recognised if the CR is carried over. With 65534 the
        // pair ends exactly at the boundary. The closing "c\r" checks that a CR held back at the
        // end of the file is still delivered.
        std::string a(first, 'a');
        std::string b(70000, 'b');
        Lines lines = ReadLines(a + "\r\n" + b + "\r\n" + "c\r", kReadText);
        ASSERT_EQ(lines.size(), 3u) << first;
        EXPECT_EQ(lines[0], a) << first;
        EXPECT_EQ(lines[1], b) << first;
        EXPECT_EQ(lines[2], "c\r") << first;
    }
}

TEST_F(StdioFileTest, WriteStringTurnsLfIntoCrLfInTextMode)
{
    EXPECT_EQ(Written(CFile::typeText, "a\nb\n\nc"), "a\r\nb\r\n\r\nc");
    // With neither type flag given, writing converts as in text mode, just as reading does.
    EXPECT_EQ(Written(0, "a\n"), "a\r\n");
    EXPECT_EQ(Written(CFile::typeText, "a\r\n"), "a\r\r\n");  // as the C runtime does
    // Binary mode passes both kinds of line end through unchanged.
    EXPECT_EQ(Written(CFile::typeBinary, "a\nb\r\n"), "a\nb\r\n");
    EXPECT_EQ(Written(CFile::typeText, ""), "");
}

TEST_F(StdioFileTest, TextRoundTripOfManyLines)
{
    std::vector<std::string> expected;
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
        CString line;
        for (int i = 0; i < 200000; ++i) {
            // The literal is split before the "e", which is a hex digit and would otherwise extend
            // the escape.
            line.Format("%d;Name %d;Stra\xDF"
                        "e %d\n",
                        i, i * 3, i % 977);
            ASSERT_TRUE(f.WriteString(line));
            // Kept without its LF, since ReadString returns lines without their line end.
            expected.push_back(line.Left(line.GetLength() - 1).GetString());
        }
        EXPECT_TRUE(f.Close());
    }
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, kReadText));
    const ULONGLONG length = f.GetLength();
    // More than 30 bytes a line on average, so the file spans many 64 KiB buffers in both
    // directions.
    EXPECT_GT(length, 6000000u);
    CString line;
    size_t n = 0;
    while (f.ReadString(line)) {
        // Stops before the index passes the end of expected, should the reader return too many
        // lines.
        ASSERT_LT(n, expected.size());
        ASSERT_STREQ(line, expected[n].c_str()) << n;
        ++n;
    }
    EXPECT_EQ(n, expected.size());
    // The position counts the CRs that the returned lines no longer show, so it ends at the file
    // length.
    EXPECT_EQ(f.GetPosition(), length);
}

TEST_F(StdioFileTest, ReadStringIntoBufferKeepsTheLf)
{
    ASSERT_TRUE(WriteFileBytes(path, "abcdefgh\r\nxy\r\n\r\nlast"));
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, kReadText));
    // Room for four characters and the terminator. "abcdefgh" comes in two full pieces and its
    // line end follows alone as "\n", while "xy" and its LF fit into one piece. The CR is gone in
    // each case.
    char buffer[5];
    Lines pieces;
    while (f.ReadString(buffer, sizeof buffer)) pieces.push_back(buffer);
    EXPECT_EQ(pieces, (Lines{"abcd", "efgh", "\n", "xy\n", "\n", "last"}));
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(f.ReadString(buffer, 1), nullptr);
}

TEST_F(StdioFileTest, PositionsAreFileOffsets)
{
    ASSERT_TRUE(WriteFileBytes(path, "one\r\ntwo\r\nthree\r\n"));
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, kReadText));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    // Three characters were returned but five bytes used up. The read-ahead does not show in the
    // position.
    EXPECT_EQ(f.GetPosition(), 5u);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(f.GetPosition(), 10u);
    // Relative seeks start from the reported position, so 10 - 5 lands on the start of "two".
    EXPECT_EQ(f.Seek(-5, CFile::current), 5u);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "two");
    EXPECT_EQ(f.Seek(1, CFile::begin), 1u);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "ne");
    f.SeekToEnd();
    EXPECT_FALSE(f.ReadString(line));
}

TEST_F(StdioFileTest, ReadAfterCtrlZResumesAfterSeek)
{
    ASSERT_TRUE(WriteFileBytes(path, "ab\x1A"
                                     "cd"));
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, kReadText));
    CString line;
    EXPECT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "ab");
    EXPECT_FALSE(f.ReadString(line));
    // Offset 3 is the byte after the Ctrl-Z. The seek also has to clear the end reached there, or
    // nothing more would be read.
    f.Seek(3, CFile::begin);
    EXPECT_TRUE(f.ReadString(line));
    EXPECT_STREQ(line, "cd");
}

TEST_F(StdioFileTest, ReadConvertsInTextModeOnly)
{
    std::string bytes;
    for (int i = 0; i < 50000; ++i) bytes += "line\r\n";
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    CStdioFile text;
    ASSERT_TRUE(text.Open(path, kReadText));
    std::string got(bytes.size(), '\0');
    // The file has 300000 bytes and yields 250000 after conversion. Read returns the converted
    // count, and the string is cut to it.
    got.resize(text.Read(&got[0], static_cast<UINT>(got.size())));
    std::string expected;
    for (int i = 0; i < 50000; ++i) expected += "line\n";
    EXPECT_EQ(got, expected);
    text.Close();

    CStdioFile binary;
    ASSERT_TRUE(binary.Open(path, kReadBinary));
    CString first;
    ASSERT_TRUE(binary.ReadString(first));
    std::string rest(bytes.size(), '\0');
    rest.resize(binary.Read(&rest[0], static_cast<UINT>(rest.size())));  // buffered part, then direct
    // The first line still carries its CR in binary mode, so adding the LF restores the bytes
    // before rest.
    EXPECT_EQ(std::string(first.GetString()) + "\n" + rest, bytes);
}

TEST_F(StdioFileTest, MixedReadWriteKeepsPositions)
{
    ASSERT_TRUE(WriteFileBytes(path, "aaaa\nbbbb\ncccc\n"));
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeReadWrite | CFile::typeBinary));
        CString line;
        ASSERT_TRUE(f.ReadString(line));
        ASSERT_TRUE(f.WriteString("BBBB"));  // overwrites at the position after line 1
        EXPECT_EQ(f.GetPosition(), 9u);
        EXPECT_EQ(f.GetLength(), 15u);
        ASSERT_TRUE(f.ReadString(line));  // pending write goes out first
        // The position is now on the LF after "BBBB", so the rest of that line is empty.
        EXPECT_STREQ(line, "");
        ASSERT_TRUE(f.ReadString(line));
        EXPECT_STREQ(line, "cccc");
        f.SeekToEnd();
        ASSERT_TRUE(f.WriteString("dd"));
        EXPECT_EQ(f.GetLength(), 17u);  // counts what is still buffered
        EXPECT_TRUE(f.Flush());
    }
    EXPECT_EQ(ReadFileBytes(path), "aaaa\nBBBB\ncccc\ndd");
}

TEST_F(StdioFileTest, DestructorWritesPendingText)
{
    {
        CStdioFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite));
        // There is no Close or Flush here; leaving the scope has to get the text into the file.
        f.WriteString("kept\n");
    }
    EXPECT_EQ(ReadFileBytes(path), "kept\r\n");
}

TEST_F(StdioFileTest, SetLengthDropsBufferedState)
{
    ASSERT_TRUE(WriteFileBytes(path, "12345\n67890\n"));
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite | CFile::typeBinary));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    // The position was 6, past the new end, and moves to 3. The second line, if already buffered,
    // has to be dropped, and the "x" then lands at offset 3.
    ASSERT_TRUE(f.SetLength(3));
    EXPECT_EQ(f.GetPosition(), 3u);
    EXPECT_FALSE(f.ReadString(line));  // nothing read ahead survives
    ASSERT_TRUE(f.WriteString("x"));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadFileBytes(path), "123x");
}

}  // namespace
