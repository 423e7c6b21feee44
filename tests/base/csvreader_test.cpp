// The CSV field reader: quoting rules, line breaks, separators and the
// encodings real programs write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/csvreader.h"
#include "tests/common/scratch_dir.h"

namespace {

typedef std::vector<std::vector<std::string>> Records;

// Drains the reader from its current position, so a second call needs Rewind or new bytes first.
// Each record is copied out before the shared array is used again.
Records ReadAll(CCsvReader& r)
{
    Records out;
    CStringArray fields;
    while (r.ReadRecord(fields)) {
        std::vector<std::string> rec;
        // The explicit length carries a stray NUL into the comparison instead of cutting the field
        // there.
        for (int i = 0; i < fields.GetSize(); ++i) rec.emplace_back(fields[i].GetString(), fields[i].GetLength());
        out.push_back(rec);
    }
    return out;
}

Records Parse(const std::string& bytes, char* sep = nullptr)
{
    CCsvReader r;
    r.SetBytes(bytes);
    // Asked before any record is read: SetBytes alone must have settled the separator.
    if (sep) *sep = r.GetSeparator();
    return ReadAll(r);
}

TEST(CsvReaderTest, FieldRules)
{
    // In the doubled-quotes row the last three quotes are one escaped quote plus the closing one.
    // An opening quote that is never closed is dropped and its line split as usual, so "open,x
    // gives two fields and does not swallow c,d. A row of bare separators is a record of empty
    // fields, while blank lines at the end give no record. After sep=; the comma in a,b is plain
    // text, and the sep line itself is not returned.
    const struct {
        const char* name;
        std::string text;
        Records want;
    } cases[] = {
        {"plain", "a,b,c\r\n1,2,3\r\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        {"quoted separator and doubled quotes", "a,b\n\"x,y\",\"Caf\xE9 \"\"Zur Post\"\"\"\n", {{"a", "b"}, {"x,y", "Caf\xE9 \"Zur Post\""}}},
        {"quote inside a field is a character", "a,b\nab\"c,d\"\n", {{"a", "b"}, {"ab\"c", "d\""}}},
        {"apostrophes untouched", "a,b\n'x','O''Neil'\n", {{"a", "b"}, {"'x'", "'O''Neil'"}}},
        {"line breaks in quotes continue the record", "a,b\n\"l1\r\nl2\nl3\",z\nn,m\n", {{"a", "b"}, {"l1\r\nl2\nl3", "z"}, {"n", "m"}}},
        {"unbalanced quote ends at its line", "a,b\n\"open,x\nc,d\n", {{"a", "b"}, {"open", "x"}, {"c", "d"}}},
        {"text after a closing quote kept", "a,b\n\"x\"y,z\n", {{"a", "b"}, {"xy", "z"}}},
        {"empty fields and trailing empty rows", "a;b;c\r\n;;\r\n1;;3\r\n\r\n\r\n", {{"a", "b", "c"}, {"", "", ""}, {"1", "", "3"}}},
        {"no final line end, lone CR", "a,b\r1,2", {{"a", "b"}, {"1", "2"}}},
        {"quoted empty field", "a,b\n\"\",\"\"\"\"\n", {{"a", "b"}, {"", "\""}}},
        {"sep= line", "sep=;\r\na,b;c\r\n1,5;2\r\n", {{"a,b", "c"}, {"1,5", "2"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Parse(c.text), c.want);
    }
}

TEST(CsvReaderTest, SeparatorFromTheFirstLine)
{
    // The separator seen most often outside quotes wins: three semicolons beat one TAB. A tie
    // falls to the comma even where the line has none, as with two semicolons against two TABs.
    const struct {
        const char* line;
        char sep;
    } cases[] = {
        {"a;b,c", ','},        // a tie gives ','
        {"a;b;\"c,d\"", ';'},  // a comma in quotes does not count
        {"a\tb\tc,d", '\t'},
        {"a;b;c;d\te", ';'},
        {"a;b;c\td\te", ','},  // a tie of ; and TAB too
        {"one", ','},
        {"\"a;b;c\",d", ','},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        char sep = 0;
        Parse(std::string(c.line) + "\n", &sep);
        EXPECT_EQ(sep, c.sep);
    }
}

// The same table in every encoding a program writes reads as the same
// Windows-1252 fields.
TEST(CsvReaderTest, EncodingsGiveTheSameFields)
{
    // The literal is split after \xDF because a hex escape takes every hex digit that follows, and
    // the next e would become part of it.
    const std::string cp1252 = "Name;Stra\xDF"
                               "e\r\nJ\xFCrgen M\xFCller;Caf\xE9 \x80\r\n";
    const std::string utf8 = "Name;Stra\xC3\x9F"
                             "e\r\nJ\xC3\xBCrgen M\xC3\xBCller;Caf\xC3\xA9 \xE2\x82\xAC\r\n";
    auto utf16 = [](const std::string& u8, bool le, bool bom) {
        // Only the characters above; U+20AC for the euro sign.
        std::u16string w;
        for (size_t i = 0; i < u8.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(u8[i]);
            if (c < 0x80) {
                w.push_back(c);
            } else if (c == 0xE2) {
                w.push_back(0x20AC);
                i += 2;
            } else {
                // Two-byte form, five bits then six: C3 9F gives 3 << 6 | 1F = DF, which is
                // U+00DF.
                w.push_back(static_cast<char16_t>((c & 0x1F) << 6 | (static_cast<unsigned char>(u8[i + 1]) & 0x3F)));
                ++i;
            }
        }
        std::string out;
        if (bom) out = le ? "\xFF\xFE" : "\xFE\xFF";
        for (char16_t u : w) {
            const char lo = static_cast<char>(u & 0xFF), hi = static_cast<char>(u >> 8);
            // The braces build a string of exactly two characters, so a zero byte is kept: U+00DF
            // becomes DF 00 or 00 DF.
            out += le ? std::string{lo, hi} : std::string{hi, lo};
        }
        return out;
    };
    std::string tabbed = utf8;
    for (char& c : tabbed) c = c == ';' ? '\t' : c;
    const Records want = {{"Name", "Stra\xDF"
                                   "e"},
                          {"J\xFCrgen M\xFCller", "Caf\xE9 \x80"}};
    const struct {
        const char* name;
        std::string bytes;
        CCsvReader::Encoding encoding;
    } cases[] = {
        {"1252", cp1252, CCsvReader::kCp1252},
        {"UTF-8", utf8, CCsvReader::kUtf8},
        {"UTF-8 BOM", "\xEF\xBB\xBF" + utf8, CCsvReader::kUtf8Bom},
        {"UTF-16 LE tabs", utf16(tabbed, true, true), CCsvReader::kUtf16Le},
        {"UTF-16 LE tabs, no BOM", utf16(tabbed, true, false), CCsvReader::kUtf16Le},
        {"UTF-16 BE", utf16(utf8, false, true), CCsvReader::kUtf16Be},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CCsvReader r;
        r.SetBytes(c.bytes);
        // The encoding is asked before the first record, so SetBytes has to find it, also for the
        // UTF-16 text without a BOM.
        EXPECT_EQ(r.GetEncoding(), c.encoding);
        EXPECT_EQ(ReadAll(r), want);
        EXPECT_EQ(r.GetLossyChars(), 0);
    }
}

TEST(CsvReaderTest, HostileInputGivesFieldsAndCounts)
{
    {
        SCOPED_TRACE("NULs dropped");
        CCsvReader r;
        // The length 11 is given because a plain literal would end at the NUL. The dropped NUL
        // joins x and y and counts as one lossy character.
        r.SetBytes(std::string("a,b\n x\0y,z\n", 11));
        EXPECT_EQ(ReadAll(r), (Records{{"a", "b"}, {" xy", "z"}}));
        EXPECT_EQ(r.GetLossyChars(), 1);
    }
    {
        SCOPED_TRACE("broken UTF-8 after a BOM: replaced, counted");
        CCsvReader r;
        // C3 is not followed by a continuation byte, so it alone becomes ? and the bracket stays.
        // F0 9F 98 80 is one well-formed character that Windows-1252 lacks, so its four bytes give
        // one ? and one count.
        r.SetBytes("\xEF\xBB\xBF"
                   "a,b\n\xC3(,\xF0\x9F\x98\x80\n");
        EXPECT_EQ(ReadAll(r), (Records{{"a", "b"}, {"?(", "?"}}));
        EXPECT_EQ(r.GetLossyChars(), 2);
    }
    {
        SCOPED_TRACE("ill-formed UTF-8 without BOM is Windows-1252");
        CCsvReader r;
        // C3 A9 would pass as UTF-8, but the lone E9 before the line end does not, and one bad
        // sequence decides for the whole text.
        r.SetBytes("a,b\n\xC3\xA9,\xE9\n");
        EXPECT_EQ(r.GetEncoding(), CCsvReader::kCp1252);
    }
    {
        SCOPED_TRACE("too many fields dropped");
        CCsvReader r;
        // 5000 commas make 5001 fields; those past kMaxFields are dropped and counted, while the
        // record itself is still returned.
        r.SetBytes(std::string(5000, ',') + "\n");
        CStringArray f;
        ASSERT_TRUE(r.ReadRecord(f));
        EXPECT_EQ(f.GetSize(), CCsvReader::kMaxFields);
        EXPECT_EQ(r.GetDroppedFields(), 5001 - CCsvReader::kMaxFields);
    }
    {
        SCOPED_TRACE("a huge field and many unbalanced quotes");
        std::string text = "a,b\n\"" + std::string(3000000, 'x') + "\n";
        // Seen from inside the open quote of the huge field, the quotes in these rows are all
        // doubled pairs, so no closing quote turns up before the end of the text. The huge field
        // must still end at its own line, and each row is then parsed afresh into "q and r.
        for (int i = 0; i < 20000; ++i) text += "\"\"\"\""
                                                "q,\"\"r\n";
        CCsvReader r;
        r.SetBytes(text);
        const Records got = ReadAll(r);
        ASSERT_EQ(got.size(), 20002u);
        EXPECT_EQ(got[1][0].size(), 3000000u);
        EXPECT_EQ(got[2], (std::vector<std::string>{"\"q", "r"}));
    }
    {
        SCOPED_TRACE("odd UTF-16 length");
        CCsvReader r;
        // Two BOM bytes, four whole UTF-16 units and half a unit: the last byte yields no field
        // but counts as one lossy character.
        r.SetBytes(std::string("\xFF\xFE"
                               "a\0,\0b\0\n\0x",
                               11));
        EXPECT_EQ(ReadAll(r), (Records{{"a", "b"}}));
        EXPECT_EQ(r.GetLossyChars(), 1);
    }
}

TEST(CsvReaderTest, LinesAndRewind)
{
    CCsvReader r;
    // Lines count from 1 and include the sep line, the blank line and the break inside quotes: a,b
    // is on 2, the quoted record starts on 4 and runs to 5, last is on 6.
    r.SetBytes("sep=,\na,b\n\n\"x\ny\",1\nlast,2\n");
    CStringArray f;
    ASSERT_TRUE(r.ReadRecord(f));
    EXPECT_EQ(r.GetRecordLine(), 2);
    ASSERT_TRUE(r.ReadRecord(f));
    EXPECT_EQ(r.GetRecordLine(), 4);
    ASSERT_TRUE(r.ReadRecord(f));
    EXPECT_EQ(r.GetRecordLine(), 6);
    EXPECT_EQ(f[0], "last");
    EXPECT_FALSE(r.ReadRecord(f));
    EXPECT_EQ(r.GetPosition(), r.GetLength());
    r.Rewind();
    ASSERT_TRUE(r.ReadRecord(f));
    EXPECT_EQ(f[0], "a");
}

// A file is read in pieces: records, characters and NULs that straddle the
// pieces come out as from the same bytes in memory; a second file replaces
// the first; a file that cannot be opened leaves the one read before.
TEST(CsvReaderTest, FileGivesWhatItsBytesGive)
{
    ScratchDir scratch;
    const size_t kPast = (1 << 20) + 4096;  // past the first piece read
    auto big = [](const std::string& row, size_t bytes) {
        std::string text = "Name;Ort\r\n";
        while (text.size() < bytes) text += row;
        return text;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"small 1252", "Name;Ort\r\nJ\xFCrgen;K\xF6ln\r\n"},
        {"empty", ""},
        {"UTF-8, odd row length", big("J\xC3\xBCrgen \"M\xC3\xBCller\";" + std::string(97, 'u') + "M\xC3\xBCnchen \xE2\x82\xAC\r\n", kPast)},
        {"1252 with NULs", big("Anna;" + std::string(90, 'b') + std::string("Bonn\0\r\n", 7), kPast)},
        {"UTF-16 LE", "\xFF\xFE" + [] {
             // Each byte gets a zero high byte, which is right because E4 in Windows-1252 is also
             // U+00E4. The x field alone takes kPast bytes, so it reaches beyond the first piece.
             std::string w;
             const std::string text = "Name\tOrt\r\n" + std::string(kPast / 2, 'x') + "\t\xE4\r\n";
             for (char c : text) {
                 w.push_back(c);
                 w.push_back('\0');
             }
             return w;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = scratch.Path("file.csv");
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        CCsvReader file, memory;
        ASSERT_EQ(file.OpenFile(path), CCsvReader::kOk);
        memory.SetBytes(c.bytes);
        EXPECT_EQ(file.GetEncoding(), memory.GetEncoding());
        EXPECT_EQ(file.GetSeparator(), memory.GetSeparator());
        EXPECT_EQ(file.GetLength(), memory.GetLength());
        EXPECT_EQ(file.GetLossyChars(), memory.GetLossyChars());
        const Records records = ReadAll(file);
        EXPECT_TRUE(records == ReadAll(memory));
        EXPECT_EQ(file.GetPosition(), file.GetLength());
    }
    CCsvReader r;
    const CString path = scratch.Path("second.csv");
    ASSERT_TRUE(WriteFileBytes(path, "a;b\r\n1;2\r\n"));
    ASSERT_EQ(r.OpenFile(path), CCsvReader::kOk);
    EXPECT_EQ(ReadAll(r), (Records{{"a", "b"}, {"1", "2"}}));
    EXPECT_EQ(r.OpenFile(scratch.Path("missing.csv")), CCsvReader::kOpenFailed);
    // ReadAll left the reader at the end. The failed open must keep the old data, so Rewind is
    // enough to read it again.
    r.Rewind();
    CStringArray fields;
    ASSERT_TRUE(r.ReadRecord(fields));  // the file read before is kept
    EXPECT_EQ(fields[0], "a");
}

}  // namespace
