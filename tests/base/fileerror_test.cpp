/*
 * Checks the message built for a failed file access and where it goes: to a box, or to a collector
 * on the same thread. The text combines the system's last error with the path, so each test sets
 * or clears that error before the call. Fake services stand in for the box and record what it
 * would show. For the rest of the run, a service installed at program start turns an unexpected
 * box into a test failure.
 */
#include "base/fileerror.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "fw/file.h"
#include "tests/base/text_fixtures.h"

namespace {

// No test of this program may wait for a click: a box that nobody expected
// fails the test that showed it.
class UnexpectedBoxes : public IBaseServices {
public:
    int ShowMessage(const CString& text, UINT) override
    {
        ADD_FAILURE() << "unexpected message box: " << text.GetString();
        return 1;
    }
};
class NoUnexpectedBoxes : public ::testing::Environment {
public:
    void SetUp() override { SetBaseServices(&m_Boxes); }
    // Uninstalled before m_Boxes is destroyed, so no pointer to it stays behind.
    void TearDown() override { SetBaseServices(nullptr); }

private:
    UnexpectedBoxes m_Boxes;
};
// The initializer registers the environment before main runs, and the test framework then owns and
// deletes it. The constant exists to make that call happen.
const ::testing::Environment* const kNoBoxes = ::testing::AddGlobalTestEnvironment(new NoUnexpectedBoxes);

void ClearLastError()
{
#ifdef _WIN32
    SetLastError(0);
#else
    errno = 0;
#endif
}

void SetFileNotFound()
{
#ifdef _WIN32
    SetLastError(ERROR_FILE_NOT_FOUND);
#else
    errno = ENOENT;
#endif
}

const char kPrefix[] = "<h1>Dateifehler</h1><br><br>Beim Dateizugriff ist ein Fehler aufgetreten:<br>";

TEST(FileErrorBox, ShowsTheSystemTextAndThePath)
{
    ScratchDir scratch;
    CString path = scratch.Dir() + "\\missing.txt";
    SetFileNotFound();
    // Fetches the system's own wording in advance, since it differs between platforms and
    // languages.
    const std::string systemText = GetLastErrorText().GetString();
    ASSERT_FALSE(systemText.empty());

    FakeBaseServices box;
    CFile file;
    // The failed open sets the error that ShowFileError reads, so no other system call should come
    // between the two.
    ASSERT_FALSE(file.Open(path, CFile::modeRead));
    ShowFileError(path);
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].style, 48u);  // warning icon, OK only
    EXPECT_EQ(box.boxes[0].text, kPrefix + systemText + "<br><br>" + path.GetString());
}

// A worker's errors wait for the UI thread: collected on the collector's
// thread only, the innermost collector first, the box again once it is gone.
TEST(FileErrorBox, CollectorKeepsTheErrorsOfItsThread)
{
    FakeBaseServices box;
    {
        CFileErrorCollector outer;
        {
            CFileErrorCollector inner;
            ShowFileError("a.txt");
            EXPECT_EQ(inner.m_Texts.GetSize(), 1);
            EXPECT_NE(inner.m_Texts[0].Find("a.txt"), -1);
        }
        // Collectors belong to a thread. This one has none, so its error goes to the box although
        // two were created elsewhere.
        std::thread other([] { ShowFileError("other.txt"); });
        other.join();
        ShowFileError("b.txt");
        // The inner collector is gone, so b.txt lands in the outer one, which did not receive
        // a.txt before.
        ASSERT_EQ(outer.m_Texts.GetSize(), 1);
        EXPECT_NE(outer.m_Texts[0].Find("b.txt"), -1);
        ASSERT_EQ(box.boxes.size(), 1u);
        EXPECT_NE(box.boxes[0].text.find("other.txt"), std::string::npos);
    }
    ShowFileError("c.txt");
    EXPECT_EQ(box.boxes.size(), 2u);
}

TEST(FileErrorBox, NoSystemTextLeavesAnEmptyLine)
{
    ClearLastError();
    EXPECT_TRUE(GetLastErrorText().IsEmpty());
    FakeBaseServices box;
    ShowFileError("c:\\x.txt");
    ASSERT_EQ(box.boxes.size(), 1u);
    EXPECT_EQ(box.boxes[0].text, std::string(kPrefix) + "<br><br>c:\\x.txt");
}

// The path and the system text are outside text: a "<" in them never opens
// a tag of the box.
TEST(FileErrorBox, OutsideTextCannotFormTags)
{
    CString text = FormatFileErrorText("<b>Zugriff</b>", "c:\\<br><button>x");
    EXPECT_EQ(text.Find("<b>"), -1);
    EXPECT_EQ(text.Find("<button>"), -1);
    // Angle brackets become the single quotes 8B and 9B of Windows-1252, which look similar but
    // open no tag. The literals are split because b is a hex digit and would join the escape.
    EXPECT_NE(text.Find("\x8B"
                        "button\x9B"
                        "x"),
              -1);
    EXPECT_NE(text.Find("\x8B"
                        "b\x9B"
                        "Zugriff"),
              -1);
}

class FileErrorText : public LanguageState {};

TEST_F(FileErrorText, FollowsTheLanguage)
{
    CString file = WriteFile("lang_fe_com.ini",
                             "item=<h1>Dateifehler</h1><br><br>Beim Dateizugriff ist ein Fehler "
                             "aufgetreten:<br>%s<br><br>%s\t<h1>File error</h1>%s<br>%s\n");
    // Load gets the _de name although the text was written under _com. Index 2 then picks the part
    // after the tab, whose two %s take the system text first and the path second.
    file.Replace("_com.ini", "_de.ini");
    SetLanguageIndex(2);
    ASSERT_TRUE(CLanguageTable::GetInstance().Load(file));
    EXPECT_EQ(FormatFileErrorText("gone", "a.txt"), "<h1>File error</h1>gone<br>a.txt");
}

TEST(MarkupToPlainText, TagsAndEntities)
{
    // Each br becomes one line break in any spelling, while heading tags vanish without one. An
    // unclosed tag or an unknown entity stays as typed, so no text is lost.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"<h1>Dateifehler</h1><br><br>Text<br>c:\\a.txt", "Dateifehler\r\n\r\nText\r\nc:\\a.txt"},
        {"a &lt;b&gt; &amp; c", "a <b> & c"},
        {"<BR>x<br/>y", "\r\nx\r\ny"},
        {"no tags", "no tags"},
        {"open <tag", "open <tag"},
        {"&unknown;", "&unknown;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MarkupToPlainText(c.in), c.out) << c.in;
}

}  // namespace
