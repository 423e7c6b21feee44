// One table for both builds: natively it checks the emulation, in the win
// build (under Wine) the real profile functions, so the two must agree.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fw/osenv.h"
#include "store/profile.h"
#include "tests/common/scratch_dir.h"

namespace {

const char kSample[] =
    "top=1\r\n"
    "\r\n"
    "[ Sec ]\r\n"
    "a=1\r\n"
    "[GLOBAL]\r\n"
    "  Key1  =  value one  \r\n"
    "q1=\"quoted\"\r\n"
    "q2='single'\r\n"
    "q3=\"half\r\n"
    "q4=\"\r\n"
    "q5=\"mix'\r\n"
    "empty=\r\n"
    "nokey\r\n"
    "tab=\tx\t\r\n"
    "eof=\x1Ax\x1A\r\n"
    "nbsp=\xA0x\xA0\r\n"
    "dup=first\r\n"
    "dup=second\r\n"
    "lonecr=a\rb=c\r\n"
    "bytes=\x80\x81\x8D\x9D\xFF\r\n"
    "[global]\r\n"
    "second=2\r\n"
    "[bad\r\n"
    "afterbad=3\r\n"
    "[x]y]\r\n"
    "k=4\r\n"
    "last=no line end";

// The file's time set that many seconds into the past.
void BackdateFile(const CString& path, int seconds)
{
    namespace fs = std::filesystem;
    const fs::path file(fw::NativePath(path).GetString());
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
}

struct GetCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    DWORD size;
    const char* expected;
};

TEST(PrivateProfileTest, ReadsAsTheSystemDoes)
{
    ScratchDir dir;
    const CString path = dir.Path("read.ini");
    ASSERT_TRUE(WriteFileBytes(path, kSample));
    const GetCase cases[] = {
        {"", "top", "D", 100, "1"},                 // before any section
        {"Sec", "a", "D", 100, "1"},                // header trimmed inside the brackets
        {"  sec  ", "  A ", "D", 100, "1"},         // names trimmed, case ignored
        {"GLOBAL", "KEY1", "D", 100, "value one"},  // key and value trimmed
        {"global", "q1", "D", 100, "quoted"},
        {"GLOBAL", "q2", "D", 100, "single"},
        {"GLOBAL", "q3", "D", 100, "\"half"},  // unequal quotes stay
        {"GLOBAL", "q4", "D", 100, "\""},
        {"GLOBAL", "q5", "D", 100, "\"mix'"},
        {"GLOBAL", "empty", "D", 100, ""},   // present and empty: not the default
        {"GLOBAL", "nokey", "D", 100, "D"},  // a line without "="
        {"GLOBAL", "tab", "D", 100, "x"},
        {"GLOBAL", "eof", "D", 100, "x"},
        {"GLOBAL", "nbsp", "D", 100, "\xA0x\xA0"},  // not white space
        {"GLOBAL", "dup", "D", 100, "first"},       // the first key counts
        {"GLOBAL", "lonecr", "D", 100, "a"},        // a lone CR ends a line
        {"GLOBAL", "b", "D", 100, "c"},
        {"GLOBAL", "bytes", "D", 100, "\x80\x81\x8D\x9D\xFF"},
        {"GLOBAL", "second", "D", 100, "D"},  // only the first section of a name
        {"GLOBAL", "afterbad", "D", 100, "D"},
        {"bad", "afterbad", "D", 100, "D"},  // "[bad" starts no section
        {"x]y", "k", "D", 100, "4"},         // the last "]" closes the name
        {"x", "k", "D", 100, "D"},
        {"x]y", "last", "D", 100, "no line end"},
        {"GLOBAL", "missing", "def  ", 100, "def"},  // default: trailing blanks go
        {"GLOBAL", "missing", "  lead", 100, "  lead"},
        {"GLOBAL", "missing", "\"qd\"", 100, "qd"},  // default: quotes go
        {"GLOBAL", "missing", nullptr, 100, ""},
        {"Nowhere", "a", "D", 100, "D"},
        {"GLOBAL", "key1", "D", 5, "valu"},  // cut to size - 1
        {"GLOBAL", "q1", "D", 6, "quote"},
        {"GLOBAL", "q1", "D", 7, "quote"},  // the closing quote took the room
        {"GLOBAL", "q1", "D", 8, "quoted"},
        {"GLOBAL", "missing", "defaultlong", 5, "defa"},
        {"GLOBAL", "key1", "D", 1, ""},
    };
    // As written, then once the file is old: the win build reads an old
    // file from the text it keeps, which must read as the system does.
    for (const char* age : {"new", "old"}) {
        if (std::string(age) == "old")
            BackdateFile(path, 60);
        for (const GetCase& c : cases) {
            char buffer[128];
            std::memset(buffer, '#', sizeof buffer);
            const DWORD n = PrivateProfileGetString(c.section, c.key, c.defaultValue, buffer, c.size, path);
            EXPECT_EQ(c.expected, std::string(buffer)) << age << " [" << c.section << "] " << c.key << " size " << c.size;
            EXPECT_EQ(std::strlen(c.expected), n) << age << " [" << c.section << "] " << c.key;
#ifdef _WIN32
            char system[128];
            std::memset(system, '#', sizeof system);
            const DWORD m = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, system, c.size, path);
            EXPECT_EQ(std::string(system), std::string(buffer)) << age << " [" << c.section << "] " << c.key;
            EXPECT_EQ(m, n) << age << " [" << c.section << "] " << c.key;
#endif
        }
    }
}

TEST(PrivateProfileTest, MissingFileGivesTheDefault)
{
    ScratchDir dir;
    const CString path = dir.Path("none.ini");
    char buffer[32];
    EXPECT_EQ(2u, PrivateProfileGetString("S", "k", "\"qd\"  ", buffer, sizeof buffer, path));
    EXPECT_STREQ("qd", buffer);
    EXPECT_EQ("<cannot open>", ReadFileBytes(path));
}

struct WriteStep {
    const char* section;
    const char* key;    // null: delete the section
    const char* value;  // null: delete the key
};

struct WriteCase {
    const char* name;
    const char* before;  // null: no file
    std::vector<WriteStep> steps;
    const char* after;
};

TEST(PrivateProfileTest, WritesAsTheSystemDoes)
{
    const WriteCase cases[] = {
        {"new file", nullptr, {{"GLOBAL", "LastChild", "3"}}, "[GLOBAL]\r\nLastChild=3\r\n"},
        {"replace keeps the stored name", "[GLOBAL]\r\nKey1=old\r\n", {{"global", "KEY1", "new"}}, "[GLOBAL]\r\nKey1=new\r\n"},
        {"names and value lose their leading blanks", nullptr, {{"  Spaced  ", "  kk  ", "  lead and trail  "}}, "[Spaced  ]\r\nkk  =lead and trail  \r\n"},
        {"new key at the end of its section", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", {{"a", "z", "3"}}, "[A]\r\nx=1\r\nz=3\r\n[B]\r\ny=2\r\n"},
        {"new section at the end", "x\r\n[A]\r\nk=1", {{"T", "n", "2"}}, "x\r\n[A]\r\nk=1\r\n[T]\r\nn=2\r\n"},
        {"rewrite drops blank lines, keeps other lines", "[S]\r\n\r\n; note\r\nk=1\r\n\r\n", {{"S", "k", "2"}}, "[S]\r\n; note\r\nk=2\r\n"},
        {"unchanged value leaves the file alone", "[S]\r\n\r\nk=same\r\n\r\n", {{"S", "k", "same"}}, "[S]\r\n\r\nk=same\r\n\r\n"},
        {"change of case is a change", "[S]\r\n\r\nk=same\r\n", {{"S", "k", "Same"}}, "[S]\r\nk=Same\r\n"},
        {"empty value", nullptr, {{"S", "e", ""}}, "[S]\r\ne=\r\n"},
        {"delete the first key of the name", "[S]\r\ndup=1\r\ndup=2\r\nk=3\r\n", {{"S", "DUP", nullptr}}, "[S]\r\ndup=2\r\nk=3\r\n"},
        {"delete a missing key", "[S]\r\n\r\nk=3\r\n", {{"S", "x", nullptr}, {"T", "x", nullptr}}, "[S]\r\n\r\nk=3\r\n"},
        {"delete the first section of the name", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n", {{"A", nullptr, nullptr}}, "[B]\r\ny=2\r\n[a]\r\nz=3\r\n"},
        {"bytes above 127 kept", nullptr, {{"S", "b", "\x80\x81\x8D\x8F\x90\x9D\xE4\xFF"}}, "[S]\r\nb=\x80\x81\x8D\x8F\x90\x9D\xE4\xFF\r\n"},
        {"the raw functions write line breaks as they come",
         nullptr,
         {{"GLOBAL", "inj", "a\r\n[evil]\r\nx=1"}},
         "[GLOBAL]\r\ninj=a\r\n[evil]\r\nx=1\r\n"},
        {"utf-8 file stays utf-8", "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\n", {{"S", "j", "\xE4"}}, "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\nj=\xC3\xA4\r\n"},
    };
    ScratchDir dir;
    int index = 0;
    for (const WriteCase& c : cases) {
        CString name;
        name.Format("write%d.ini", index++);
        const CString path = dir.Path(name);
        if (c.before) {
            ASSERT_TRUE(WriteFileBytes(path, c.before));
        }
        for (const WriteStep& s : c.steps) EXPECT_TRUE(PrivateProfileWriteString(s.section, s.key, s.value, path)) << c.name;
        EXPECT_EQ(c.after, ReadFileBytes(path)) << c.name;
    }
}

TEST(PrivateProfileTest, UnicodeBomFileReadsAsAnsi)
{
    ScratchDir dir;
    const CString path = dir.Path("utf8.ini");
    ASSERT_TRUE(WriteFileBytes(path, "\xEF\xBB\xBF[S]\r\nk=\xC3\xA4\r\n"));
    char buffer[16];
    EXPECT_EQ(1u, PrivateProfileGetString("S", "k", "D", buffer, sizeof buffer, path));
    EXPECT_STREQ("\xE4", buffer);
}

TEST(PrivateProfileTest, LongValuesRoundTrip)
{
    ScratchDir dir;
    const CString path = dir.Path("long.ini");
    std::string big(9000, 'x');
    big.front() = 'a';
    big.back() = 'z';
    ASSERT_TRUE(PrivateProfileWriteString("S", "big", big.c_str(), path));
    std::vector<char> buffer(20000);
    EXPECT_EQ(9000u, PrivateProfileGetString("S", "big", "D", buffer.data(), 20000, path));
    EXPECT_EQ(big, std::string(buffer.data()));
    EXPECT_EQ(8095u, PrivateProfileGetString("S", "big", "D", buffer.data(), 8096, path));
    EXPECT_EQ(big.substr(0, 8095), std::string(buffer.data()));
}

// A file written long ago is read more than once, then changed by a write
// of ours, by another writer keeping its size, and by one that also sets an
// old time: each read gives what the file holds then.
TEST(PrivateProfileTest, ReadsFollowEveryChangeOfAnOldFile)
{
    ScratchDir dir;
    const CString path = dir.Path("old.ini");
    ASSERT_TRUE(WriteFileBytes(path, "[S]\r\nk=1\r\n"));
    BackdateFile(path, 60);
    const struct {
        const char* name;
        const char* content;  // null: written through PrivateProfileWriteString ("k" = "4")
        int age;              // seconds the file's time is set back; 0: left as written
        const char* expected;
    } steps[] = {
        {"same size", "[S]\r\nk=2\r\n", 0, "2"},
        {"other size", "[S]\r\nk=33\r\n", 0, "33"},
        {"same size, old time", "[S]\r\nk=77\r\n", 30, "77"},
        {"our write", nullptr, 0, "4"},
    };
    char buffer[16];
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(1u, PrivateProfileGetString("S", "k", "D", buffer, sizeof buffer, path));
        EXPECT_STREQ("1", buffer);
    }
    for (const auto& step : steps) {
        if (step.content)
            ASSERT_TRUE(WriteFileBytes(path, step.content)) << step.name;
        else
            ASSERT_TRUE(PrivateProfileWriteString("S", "k", "4", path)) << step.name;
        if (step.age)
            BackdateFile(path, step.age);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(strlen(step.expected), PrivateProfileGetString("S", "k", "D", buffer, sizeof buffer, path)) << step.name;
            EXPECT_STREQ(step.expected, buffer) << step.name;
        }
        EXPECT_EQ(1u, PrivateProfileGetString("S", "missing", "D", buffer, sizeof buffer, path)) << step.name;
        EXPECT_STREQ("D", buffer) << step.name;
    }
}

#ifdef _WIN32
// Text the kept form does not read (UTF-16 here) is read by the system.
TEST(PrivateProfileTest, Utf16FileIsReadByTheSystem)
{
    ScratchDir dir;
    const CString path = dir.Path("utf16.ini");
    const char text[] = "[S]\r\nk=v\r\n";
    std::string bytes = "\xFF\xFE";
    for (const char* c = text; *c; ++c) {
        bytes += *c;
        bytes += '\0';
    }
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    BackdateFile(path, 60);
    char buffer[16];
    EXPECT_EQ(1u, PrivateProfileGetString("S", "k", "D", buffer, sizeof buffer, path));
    EXPECT_STREQ("v", buffer);
}
#endif

TEST(PrivateProfileTest, MissingFolderFails)
{
    ScratchDir dir;
    const CString path = dir.Dir() + "\\nofolder\\x.ini";
    EXPECT_FALSE(PrivateProfileWriteString("S", "k", "v", path));
}

}  // namespace
