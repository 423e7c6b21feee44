/*
 * Checks CFile against real files in a scratch directory, from opening and sequential access to
 * positioned access, shared views, file identity, renaming and the mapping of system errors to
 * causes. Most tests write known bytes, work on them through a CFile, close it and compare the
 * whole file with the expected bytes. Failures are checked twice over: by the return value and by
 * the cause that the CFile or a CFileException keeps. Several tests walk a table of cases, and the
 * text streamed into an expectation names the row that failed.
 */
#include "fw/file.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/scratch_dir.h"

namespace {

class FileTest : public ::testing::Test {
protected:
    ScratchDir dir;
};

// A failed Open reports through two channels, the exception passed in and the CFile's own last
// cause and system error, and both must agree. Directories give accessDenied whatever the access
// or create flags of the row.
TEST_F(FileTest, OpenFailuresReportCauseErrorAndName)
{
    const CString missing = dir.Path("missing.dat");
    const CString inMissingDir = dir.Dir() + "\\nodir\\x.dat";
    const struct {
        const char* what;
        CString path;
        UINT flags;
        int cause;
    } cases[] = {
        {"missing file", missing, CFile::modeRead, CFileException::fileNotFound},
        {"missing file, write", missing, CFile::modeReadWrite, CFileException::fileNotFound},
        {"missing directory", inMissingDir, CFile::modeRead, CFileException::badPath},
        {"create in missing directory", inMissingDir, CFile::modeCreate | CFile::modeWrite,
         CFileException::badPath},
        {"a directory", dir.Dir(), CFile::modeRead, CFileException::accessDenied},
        {"a directory, write", dir.Dir(), CFile::modeWrite, CFileException::accessDenied},
        {"a directory, read and write", dir.Dir(), CFile::modeReadWrite, CFileException::accessDenied},
        {"a directory, create", dir.Dir(), CFile::modeCreate | CFile::modeWrite, CFileException::accessDenied},
        {"a directory, create kept", dir.Dir(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite,
         CFileException::accessDenied},
    };
    // Both objects are new for each row, so a cause left by the row before cannot make this one
    // pass.
    for (const auto& c : cases) {
        CFile f;
        CFileException e;
        EXPECT_FALSE(f.Open(c.path, c.flags, &e)) << c.what;
        EXPECT_FALSE(f.IsOpen()) << c.what;
        EXPECT_EQ(e.m_cause, c.cause) << c.what;
        EXPECT_NE(e.m_lOsError, 0) << c.what;
        EXPECT_EQ(e.m_strFileName, c.path) << c.what;
        EXPECT_EQ(f.GetLastCause(), c.cause) << c.what;
        EXPECT_EQ(static_cast<LONG>(f.GetLastOsError()), e.m_lOsError) << c.what;
        EXPECT_FALSE(e.GetErrorMessage().IsEmpty()) << c.what;
    }
    // modeReadWrite without modeCreate must not have created the file on its way to failing.
    EXPECT_FALSE(fw::PathExists(missing));
}

TEST_F(FileTest, WriteSeekReadRoundTrip)
{
    const CString path = dir.Path("data.bin");
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeReadWrite));
    std::string bytes;
    // Since 7 is odd, the pattern runs through all 256 byte values, among them 0, CR and LF, so a
    // text translation or a stop at a zero byte would show. The size of 300000 takes the transfer
    // well past 64 KiB.
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i * 7));
    EXPECT_TRUE(f.Write(bytes.data(), static_cast<UINT>(bytes.size())));
    EXPECT_EQ(f.GetPosition(), bytes.size());
    EXPECT_EQ(f.GetLength(), bytes.size());

    EXPECT_TRUE(f.SeekToBegin());
    // Ten bytes more than the file holds, so the read has to stop at the end and report the true
    // count.
    std::string back(bytes.size() + 10, '\0');
    EXPECT_EQ(f.Read(&back[0], static_cast<UINT>(back.size())), bytes.size());  // short at the end
    back.resize(bytes.size());
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(f.Read(&back[0], 10), 0u);
    EXPECT_EQ(f.GetLastOsError(), 0u);  // the end of the file is no error

    // Offsets from the end and from the current position may be negative: 300000 - 3 gives 299997,
    // and two further back gives 299995. Seek returns the new position counted from the start.
    EXPECT_EQ(f.Seek(-3, CFile::end), bytes.size() - 3);
    EXPECT_EQ(f.Seek(-2, CFile::current), bytes.size() - 5);
    EXPECT_EQ(f.Seek(100, CFile::begin), 100u);
    char four[4];
    EXPECT_EQ(f.Read(four, 4), 4u);
    // Compares with the bytes at 100 to make sure that the seek moved the actual read position and
    // not just the reported one.
    EXPECT_EQ(std::string(four, 4), bytes.substr(100, 4));
    EXPECT_EQ(f.SeekToEnd(), bytes.size());
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.IsOpen());
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// ReadAt reads from its offset whatever the position is, short at the end
// and nothing past it, without an error for either.
TEST_F(FileTest, ReadAtReadsFromItsOffset)
{
    const CString path = dir.Path("at.bin");
    std::string bytes;
    // i * 13 alone would repeat every 256 bytes and hide a read that is off by a multiple of 256.
    // Adding i >> 8 shifts each block: byte 0 is 0, byte 256 is 1.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>(i * 13 + (i >> 8)));
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::shareDenyWrite));
    const struct {
        ULONGLONG offset;
        UINT count;
        size_t got;
    } cases[] = {
        {0, 100, 100},
        {65530, 20, 20},      // across 64 KiB
        {69990, 100, 10},     // short at the end
        {70000, 10, 0},       // at the end
        {1ull << 33, 10, 0},  // far past it
        {5, 0, 0},
    };
    for (const auto& c : cases) {
        // Puts the position at a place that no row reads from, so a ReadAt that used the position
        // instead of its offset would return the wrong bytes.
        ASSERT_EQ(f.Seek(12345, CFile::begin), 12345u);
        std::string back(c.count, '\0');
        EXPECT_EQ(f.ReadAt(c.offset, &back[0], c.count), c.got) << c.offset;
        EXPECT_EQ(f.GetLastCause(), CFileException::none) << c.offset;
        back.resize(c.got);
        // substr throws when its start lies beyond the string, as it would for 1 << 33, so rows
        // that read nothing compare with an empty string instead.
        EXPECT_EQ(back, c.got ? bytes.substr(static_cast<size_t>(c.offset), c.got) : std::string()) << c.offset;
    }
    f.Close();
    char one;
    EXPECT_EQ(f.ReadAt(0, &one, 1), 0u);
    EXPECT_EQ(f.GetLastCause(), CFileException::invalidFile) << "not open";
    // The same object is opened again after the failure on the closed file. Write access alone
    // must not let ReadAt through.
    ASSERT_TRUE(f.Open(path, CFile::modeWrite));
    EXPECT_EQ(f.ReadAt(0, &one, 1), 0u);
    EXPECT_NE(f.GetLastCause(), CFileException::none) << "open for writing only";
}

TEST_F(FileTest, SeekErrorsAndSeekPastTheEnd)
{
    const CString path = dir.Path("seek.bin");
    ASSERT_TRUE(WriteFileBytes(path, "0123456789"));
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
    EXPECT_EQ(f.Seek(4, CFile::begin), 4u);
    // The target would be -5, before the start of the file.
    EXPECT_EQ(f.Seek(-5, CFile::begin), CFile::seekFailed);
    EXPECT_EQ(f.GetLastCause(), CFileException::badSeek);
    EXPECT_EQ(f.GetPosition(), 4u);  // a failed seek leaves the position
    // 7 is none of the three origins, so it is refused even with an offset of 0.
    EXPECT_EQ(f.Seek(0, 7), CFile::seekFailed);

    // Past the end is allowed; a write there fills the gap with zeros.
    EXPECT_EQ(f.Seek(5, CFile::end), 15u);
    // Seeking to 15 does not change the length. The one byte written there does, making it 16.
    EXPECT_EQ(f.GetLength(), 10u);
    EXPECT_TRUE(f.Write("x", 1));
    EXPECT_EQ(f.GetLength(), 16u);
    f.Close();
    // Ten digits, five zeros for offsets 10 to 14, then the x at 15.
    EXPECT_EQ(ReadFileBytes(path), std::string("0123456789") + std::string(5, '\0') + "x");
}

// Positioned reads and writes: each names its own offset, whatever the
// position; past the end a read is short and a write leaves zeros between.
TEST_F(FileTest, ReadAtAndWriteAtNameTheirOwnOffset)
{
    const CString path = dir.Path("at.bin");
    ASSERT_TRUE(WriteFileBytes(path, "0123456789"));
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
    // The position is set to 8, so the reads at 0, 7 and 3 show that the offset passed in is the
    // one used.
    EXPECT_EQ(f.Seek(8, CFile::begin), 8u);
    const struct {
        ULONGLONG at;
        UINT count;
        std::string expected;
    } reads[] = {
        {0, 3, "012"},
        {7, 3, "789"},
        {8, 5, "89"},
        {10, 4, ""},
        {1000, 4, ""},
        {3, 0, ""},
    };
    for (const auto& r : reads) {
        // Larger than the greatest count in the table, 5, and cleared for each row.
        char buffer[8] = {};
        EXPECT_EQ(f.ReadAt(r.at, buffer, r.count), r.expected.size()) << r.at;
        EXPECT_EQ(std::string(buffer, r.expected.size()), r.expected) << r.at;
        EXPECT_EQ(f.GetLastOsError(), 0u) << r.at;  // the end of the file is no error
    }
    // "ab" replaces the bytes at 2 and 3. "Z" at 12 lies two past the old end of 10, so offsets 10
    // and 11 become zeros and the length 13.
    EXPECT_TRUE(f.WriteAt(2, "ab", 2));
    EXPECT_TRUE(f.WriteAt(12, "Z", 1));
    EXPECT_EQ(f.GetLength(), 13u);
    // A sequential write after a Seek still goes where the Seek said.
    EXPECT_EQ(f.Seek(0, CFile::begin), 0u);
    EXPECT_TRUE(f.Write("X", 1));
    f.Close();
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end.
    EXPECT_EQ(ReadFileBytes(path), std::string("X1ab456789\0\0Z", 13));

    CFile reader;
    ASSERT_TRUE(reader.Open(path, CFile::modeRead));
    // A refusal for missing access gives accessDenied, while a file that is not open gives
    // invalidFile.
    EXPECT_FALSE(reader.WriteAt(0, "y", 1));
    EXPECT_EQ(reader.GetLastCause(), CFileException::accessDenied);
    CFile closed;
    char c;
    EXPECT_EQ(closed.ReadAt(0, &c, 1), 0u);
    EXPECT_EQ(closed.GetLastCause(), CFileException::invalidFile);
    EXPECT_FALSE(closed.WriteAt(0, "y", 1));
}

// The identity follows the file, not the name: two handles of one file
// agree, a file renamed into its place differs.
TEST_F(FileTest, IdentityNamesTheFileNotThePath)
{
    const CString path = dir.Path("id.bin");
    const CString other = dir.Path("other.bin");
    ASSERT_TRUE(WriteFileBytes(path, "a"));
    // Both files exist side by side before the swap, so the system cannot have given the second
    // one the identity of the first.
    ASSERT_TRUE(WriteFileBytes(other, "b"));
    // An identity is a pair of numbers, and two files count as the same only when both halves
    // match.
    ULONGLONG first[2], second[2], replaced[2];
    CFile a, b;
    // Both handles are open at once, and the second one writes, so each has to let the other share
    // the file.
    ASSERT_TRUE(a.Open(path, CFile::modeRead | CFile::shareDenyNone));
    ASSERT_TRUE(b.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(a.GetIdentity(first));
    ASSERT_TRUE(b.GetIdentity(second));
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(first[1], second[1]);
    a.Close();
    b.Close();
    // Rename refuses an existing target, so the old file has to go before the other can take its
    // name.
    ASSERT_TRUE(CFile::Remove(path));
    ASSERT_TRUE(CFile::Rename(other, path));
    ASSERT_TRUE(a.Open(path, CFile::modeRead));
    ASSERT_TRUE(a.GetIdentity(replaced));
    // One differing half is enough, so the halves are tested together and not one by one.
    EXPECT_FALSE(replaced[0] == first[0] && replaced[1] == first[1]);
    a.Close();
    EXPECT_FALSE(a.GetIdentity(replaced));
}

// Two handles' shared views of one file are one memory, and the file's
// reads and writes see it: a short file grows to the view, a longer one
// keeps its length and bytes.
TEST_F(FileTest, SharedViewsOfOneFileAreOneMemoryWithItsBytes)
{
    const CString path = dir.Path("shared.bin");
    ASSERT_TRUE(WriteFileBytes(path, std::string(5000, 'q')));
    CFile a, b;
    ASSERT_TRUE(a.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    ASSERT_TRUE(b.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    // Each handle maps the first 4096 of the file's 5000 bytes, giving two addresses for the same
    // content.
    BYTE* va = static_cast<BYTE*>(a.MapShared(4096));
    BYTE* vb = static_cast<BYTE*>(b.MapShared(4096));
    ASSERT_TRUE(va && vb);
    EXPECT_EQ(va[4095], 'q');
    va[10] = 'A';
    EXPECT_EQ(vb[10], 'A');
    char c = 0;
    // Goes through the file and not through a view: a byte stored in one handle's view is visible
    // to the other handle's read with no flush between.
    EXPECT_EQ(b.ReadAt(10, &c, 1), 1u);
    EXPECT_EQ(c, 'A');
    ASSERT_TRUE(b.WriteAt(20, "B", 1));
    EXPECT_EQ(va[20], 'B');
    EXPECT_EQ(a.GetLength(), 5000u);
    // Unmap takes the size that was mapped, and the views are released before their files are
    // closed.
    EXPECT_TRUE(a.Unmap(va, 4096));
    EXPECT_TRUE(b.Unmap(vb, 4096));
    a.Close();
    b.Close();
    std::string bytes = ReadFileBytes(path);
    EXPECT_EQ(bytes.size(), 5000u);
    // Offset 9 is still q, 10 holds the A written through the view, and 11 is q again. The B at 20
    // lies outside this piece.
    EXPECT_EQ(bytes.substr(9, 3), "qAq");

    const CString small = dir.Path("small.bin");
    ASSERT_TRUE(WriteFileBytes(small, "abc"));
    ASSERT_TRUE(a.Open(small, CFile::modeReadWrite | CFile::shareDenyNone));
    BYTE* v = static_cast<BYTE*>(a.MapShared(4096));
    ASSERT_TRUE(v != nullptr);
    // Mapping grew the file from 3 bytes to 4096. The old bytes stay in front, and the added ones
    // read as zero.
    EXPECT_EQ(a.GetLength(), 4096u);
    EXPECT_EQ(v[1], 'b');
    EXPECT_EQ(v[4000], 0);
    EXPECT_TRUE(a.Unmap(v, 4096));

    // A view from an offset: the file's bytes there, the file grown to the
    // view's end, the bytes before it kept.
    BYTE* later = static_cast<BYTE*>(a.MapShared(8192, fw::kMapAlignment));
    ASSERT_TRUE(later != nullptr);
    // The length becomes the offset plus the view's size, not the size alone.
    EXPECT_EQ(a.GetLength(), fw::kMapAlignment + 8192);
    EXPECT_EQ(later[0], 0);
    // Indexes in the view count from its offset, so later[5] is the file's byte kMapAlignment + 5,
    // which the ReadAt below uses.
    later[5] = 'Z';
    c = 0;
    EXPECT_EQ(a.ReadAt(fw::kMapAlignment + 5, &c, 1), 1u);
    EXPECT_EQ(c, 'Z');
    ASSERT_TRUE(a.WriteAt(fw::kMapAlignment + 8000, "Y", 1));
    EXPECT_EQ(later[8000], 'Y');
    EXPECT_TRUE(a.Unmap(later, 8192));
    EXPECT_EQ(a.MapShared(4096, 100), nullptr);  // not on a multiple of the alignment
    a.Close();
    bytes = ReadFileBytes(small);
    EXPECT_EQ(bytes.substr(0, 3), "abc");
    EXPECT_EQ(bytes[fw::kMapAlignment + 5], 'Z');
}

// Writes "ab" over "123456" in each mode: a truncated file ends as "ab", a kept one as "ab3456",
// because writing starts at offset 0.
TEST_F(FileTest, CreateTruncatesNoTruncateKeeps)
{
    const CString path = dir.Path("keep.txt");
    const struct {
        const char* what;
        UINT flags;
        std::string expected;
    } cases[] = {
        {"modeCreate truncates", CFile::modeCreate | CFile::modeWrite, "ab"},
        {"modeCreate|modeNoTruncate keeps", CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite,
         "ab3456"},
        {"open existing keeps", CFile::modeWrite, "ab3456"},
        {"modeReadWrite keeps", CFile::modeReadWrite, "ab3456"},
    };
    for (const auto& c : cases) {
        // Written anew for each row, since the row before has changed the content.
        ASSERT_TRUE(WriteFileBytes(path, "123456"));
        CFile f;
        ASSERT_TRUE(f.Open(path, c.flags)) << c.what;
        EXPECT_EQ(f.GetPosition(), 0u) << c.what;  // never opened for appending
        EXPECT_TRUE(f.Write("ab", 2)) << c.what;
        f.Close();
        EXPECT_EQ(ReadFileBytes(path), c.expected) << c.what;
    }
    // modeNoTruncate spares an existing file but does not stop modeCreate from making a new, empty
    // one.
    CFile created;
    const CString fresh = dir.Path("fresh.txt");
    EXPECT_TRUE(created.Open(fresh, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite));
    EXPECT_EQ(created.GetLength(), 0u);
}

// SetLength leaves the position at the new end, whether the file shrinks or grows. Code that wants
// to go on at its old place has to seek again.
TEST_F(FileTest, SetLengthTruncatesExtendsAndMovesThePosition)
{
    const CString path = dir.Path("len.bin");
    ASSERT_TRUE(WriteFileBytes(path, "abcdefgh"));
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeReadWrite));
    f.Seek(6, CFile::begin);
    // The position was 6, past the new length of 3. Left there, the next write would leave a gap
    // of three zeros.
    EXPECT_TRUE(f.SetLength(3));
    EXPECT_EQ(f.GetLength(), 3u);
    EXPECT_EQ(f.GetPosition(), 3u);
    EXPECT_TRUE(f.Write("X", 1));  // lands at the new end, leaving no hole
    EXPECT_TRUE(f.SetLength(0));
    EXPECT_TRUE(f.Write("new", 3));
    // "new" fills offsets 0 to 2, and growing to 5 adds two zeros and moves the position from 3 to
    // 5.
    EXPECT_TRUE(f.SetLength(5));
    EXPECT_EQ(f.GetPosition(), 5u);
    f.Close();
    EXPECT_EQ(ReadFileBytes(path), std::string("new\0\0", 5));
}

TEST_F(FileTest, AccessModesAreEnforced)
{
    const CString path = dir.Path("ro.txt");
    ASSERT_TRUE(WriteFileBytes(path, "data"));
    {
        // Each CFile lives in its own block, so the read-only one is gone before the write-only
        // one opens the same path.
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeRead));
        EXPECT_FALSE(f.Write("x", 1));
        EXPECT_EQ(f.GetLastCause(), CFileException::accessDenied);
        // Changing the length counts as writing and is refused on a file opened with modeRead.
        EXPECT_FALSE(f.SetLength(1));
        char c;
        EXPECT_EQ(f.Read(&c, 1), 1u);  // the handle still reads
    }
    {
        CFile f;
        ASSERT_TRUE(f.Open(path, CFile::modeWrite));
        char c;
        EXPECT_EQ(f.Read(&c, 1), 0u);
        EXPECT_EQ(f.GetLastCause(), CFileException::accessDenied);
    }
    // None of the refused calls may have changed the content, and opening with modeWrite alone
    // does not truncate.
    EXPECT_EQ(ReadFileBytes(path), "data");
}

// The calls fail by return value and do not throw. GetLength gives 0 here, just as it does for an
// empty file, whereas GetPosition gives seekFailed and so can be told from a real position.
TEST_F(FileTest, ClosedFileRefusesEverything)
{
    CFile f;
    char c;
    EXPECT_EQ(f.Read(&c, 1), 0u);
    EXPECT_EQ(f.GetLastCause(), CFileException::invalidFile);
    EXPECT_FALSE(f.Write("x", 1));
    EXPECT_EQ(f.Seek(0, CFile::begin), CFile::seekFailed);
    EXPECT_EQ(f.GetPosition(), CFile::seekFailed);
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_FALSE(f.SetLength(0));
    EXPECT_FALSE(f.Flush());
    EXPECT_FALSE(f.LockRange(0, 1));
    EXPECT_EQ(f.GetLastCause(), CFileException::invalidFile);
    EXPECT_TRUE(f.Close());  // closing a closed file is harmless
    f.Abort();
}

TEST_F(FileTest, NamesComeFromTheOpenedPath)
{
    const CString path = dir.Path("Adressen.tar.vdt");
    ASSERT_TRUE(WriteFileBytes(path, ""));
    CFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead));
    EXPECT_EQ(f.GetFilePath(), path);
    EXPECT_STREQ(f.GetFileName(), "Adressen.tar.vdt");
    // The title drops just the last extension, so ".tar" stays.
    EXPECT_STREQ(f.GetFileTitle(), "Adressen.tar");
    EXPECT_EQ(f.GetOpenFlags(), static_cast<UINT>(CFile::modeRead));
    f.Close();
    // The path belongs to the open file and is cleared by Close, so a caller that needs it later
    // must copy it first.
    EXPECT_TRUE(f.GetFilePath().IsEmpty());
}

TEST_F(FileTest, OpenOnOpenFileClosesTheFirst)
{
    const CString a = dir.Path("a.txt");
    const CString b = dir.Path("b.txt");
    ASSERT_TRUE(WriteFileBytes(a, "A"));
    ASSERT_TRUE(WriteFileBytes(b, "B"));
    CFile f;
    ASSERT_TRUE(f.Open(a, CFile::modeRead));
    ASSERT_TRUE(f.Open(b, CFile::modeRead));
    char c = 0;
    EXPECT_EQ(f.Read(&c, 1), 1u);
    // B shows that the object now reads the second file, and from its start.
    EXPECT_EQ(c, 'B');
    EXPECT_EQ(f.GetFileName(), "b.txt");
    CFile again;  // a is closed, so even an exclusive open succeeds
    EXPECT_TRUE(again.Open(a, CFile::modeReadWrite | CFile::shareExclusive));
}

TEST_F(FileTest, RemoveAndRename)
{
    const CString a = dir.Path("a.txt");
    const CString b = dir.Path("b.txt");
    const CString c = dir.Path("c.txt");
    ASSERT_TRUE(WriteFileBytes(a, "A"));
    ASSERT_TRUE(WriteFileBytes(b, "B"));

    CFileException e;
    // Rename does not replace an existing file. It reports accessDenied and leaves both files with
    // their content.
    EXPECT_FALSE(CFile::Rename(a, b, &e));  // the target exists
    EXPECT_EQ(e.m_cause, CFileException::accessDenied);
    EXPECT_EQ(ReadFileBytes(a), "A");
    EXPECT_EQ(ReadFileBytes(b), "B");

    EXPECT_TRUE(CFile::Rename(a, c, &e));
    EXPECT_FALSE(fw::FileExists(a));
    EXPECT_EQ(ReadFileBytes(c), "A");

    EXPECT_TRUE(CFile::Remove(c));
    EXPECT_FALSE(fw::FileExists(c));
    EXPECT_FALSE(CFile::Remove(c, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(e.m_strFileName, c);
    // Here the source is missing, and the cause tells that apart from a target that exists. The
    // same exception object is reused, so each failure has to overwrite what the one before left
    // in it.
    EXPECT_FALSE(CFile::Rename(c, a, &e));
    EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
}

TEST_F(FileTest, GetStatus)
{
    const CString path = dir.Path("s.txt");
    ASSERT_TRUE(WriteFileBytes(path, "12345"));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    EXPECT_EQ(status.m_size, 5u);
    // m_attribute is a set of bits, so the directory bit is masked out and tested on its own.
    EXPECT_EQ(status.m_attribute & CFile::directory, 0);
    EXPECT_GT(status.m_mtime, 1500000000);  // after 2017
    EXPECT_STREQ(status.m_szFullName, path);

    // A directory has a status too. Reusing the object checks that the attributes of the file
    // before are overwritten.
    ASSERT_TRUE(CFile::GetStatus(dir.Dir(), status));
    EXPECT_NE(status.m_attribute & CFile::directory, 0);
    EXPECT_FALSE(CFile::GetStatus(dir.Dir() + "\\none", status));
}

// Several errors can share one cause: both access denied and already exists become accessDenied.
// Callers that must tell them apart need the system error. A number outside the known ones, such
// as 123456, becomes genericException.
TEST(FileExceptionTest, OsErrorsMapToCauses)
{
    const struct {
        DWORD error;
        int cause;
    } cases[] = {
        {0, CFileException::none},
        {fw::kOsErrNotFound, CFileException::fileNotFound},
        {fw::kOsErrPathNotFound, CFileException::badPath},
        {fw::kOsErrAccessDenied, CFileException::accessDenied},
        {fw::kOsErrSharingViolation, CFileException::sharingViolation},
        {fw::kOsErrLockViolation, CFileException::lockViolation},
        {fw::kOsErrDiskFull, CFileException::diskFull},
        {fw::kOsErrIo, CFileException::hardIO},
        {fw::kOsErrInvalidHandle, CFileException::invalidFile},
        {fw::kOsErrAlreadyExists, CFileException::accessDenied},
        {123456, CFileException::genericException},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFileException::OsErrorToException(static_cast<LONG>(c.error)), c.cause) << c.error;
    }
    // Two names for one value, so code may test for either.
    EXPECT_EQ(CFileException::generic, CFileException::genericException);

    CFileException e(CFileException::diskFull, static_cast<LONG>(fw::kOsErrDiskFull), "C:\\x\\a.vdt");
    // Eight bytes hold seven characters and the closing zero, which is why the expected text is
    // Left(7).
    char buffer[8];
    // A message cut to fit still counts as success, so TRUE does not mean that the text is
    // complete.
    EXPECT_TRUE(e.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_EQ(std::string(buffer), std::string(e.GetErrorMessage().Left(7)));  // cut to fit
    // The full message contains the file name given to the constructor.
    EXPECT_NE(e.GetErrorMessage().Find("C:\\x\\a.vdt"), -1);
}

}  // namespace
