// Share modes, which only Windows enforces.
#include <gtest/gtest.h>

#include "fw/file.h"
#include "tests/common/scratch_dir.h"

namespace {

// Opens one file twice per table row and checks whether the second open is let in. The first
// handle stays open while the second open is tried, so what a row tests is the pair of modes and
// not either mode alone. SetUp writes the file beforehand, because none of the modes in the table
// asks for a file to be created.
class FileShareWinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(WriteFileBytes(path, "0123456789")); }

    ScratchDir dir;
    CString path = dir.Path("shared.vdt");
};

TEST_F(FileShareWinTest, ShareModesDecideSecondOpens)
{
    const UINT read = CFile::modeRead | CFile::shareDenyNone;
    const UINT write = CFile::modeReadWrite | CFile::shareDenyNone;
    const struct {
        const char* what;
        UINT first;
        UINT second;
        bool opens;
    } cases[] = {
        {"exclusive blocks a reader", CFile::modeReadWrite | CFile::shareExclusive, read, false},
        {"shareCompat is exclusive", CFile::modeRead | CFile::shareCompat, read, false},
        {"deny write lets a reader in", CFile::modeRead | CFile::shareDenyWrite, read, true},
        {"deny write blocks a writer", CFile::modeRead | CFile::shareDenyWrite, write, false},
        {"deny read blocks a reader", CFile::modeWrite | CFile::shareDenyRead, read, false},
        {"deny none lets a writer in", write, write, true},
        {"a writer is refused by a later deny write", write, CFile::modeRead | CFile::shareDenyWrite, false},
    };
    // Both CFile objects live inside the loop body and close at its end; a handle left over from
    // the exclusive row would make the later rows fail.
    for (const auto& c : cases) {
        CFile first;
        ASSERT_TRUE(first.Open(path, c.first)) << c.what;
        CFile second;
        CFileException e;
        EXPECT_EQ(second.Open(path, c.second, &e) != FALSE, c.opens) << c.what;
        // A missing file would fail to open as well, so a refused row must also name sharing as
        // its cause.
        if (!c.opens) {
            EXPECT_EQ(e.m_cause, CFileException::sharingViolation) << c.what;
        }
    }
}

}  // namespace
