// The manuals and update notes the program ships, as the build lays them
// out: every language's manual has the same chapters, and the notes name
// the version the about box shows.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/makerweb.h"
#include "base/language.h"
#include "print/manuallayout.h"
#include "print/pdfreader.h"
#include "res/resource.h"
#include "tests/common/scratch_dir.h"

namespace {

const char* const kCodes[] = {"de", "com"};

std::string SourceFile(const std::string& name)
{
    std::ifstream in(std::string(TABULO_SOURCE_DIR "/res/manual/") + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShippedManuals, EveryLanguageHasTheSameChapters)
{
    ScratchDir dir;
    std::vector<size_t> chapters;
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        const std::string name = std::string("manual_") + code;
        const CString pdf = dir.Path((name + ".pdf").c_str());
        CString error;
        ASSERT_TRUE(BuildManualPdf((std::string(TABULO_SOURCE_DIR "/res/manual/") + name + ".txt").c_str(), pdf,
                                   &error))
            << error.GetString();
        CPdfReader reader;
        ASSERT_TRUE(reader.LoadFile(pdf)) << reader.GetError();
        EXPECT_GT(reader.GetPageCount(), 5);
        chapters.push_back(reader.GetOutlines().size());
    }
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_GT(chapters[0], 10u);
    EXPECT_EQ(chapters[1], chapters[0]) << "the English manual lacks or adds chapters";
}

// Rows between the header row ("<b>Version") and the closing "<dotted>";
// each row's first field is its version.
TEST(ShippedManuals, UpdateNotesNameTheProgramsVersion)
{
    const std::string version = FormatVersionText(GetTranslatedString(IDS_VERSION)).GetString();
    ASSERT_EQ(version, "3.14");
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        std::istringstream notes(SourceFile(std::string("update_") + code + ".txt"));
        std::string line;
        bool inRows = false;
        int rows = 0;
        while (std::getline(notes, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (line.rfind("<b>", 0) == 0) {
                inRows = true;
                continue;
            }
            if (line.rfind("<dotted>", 0) == 0)
                break;
            if (!inRows)
                continue;
            ++rows;
            EXPECT_EQ(line.substr(0, line.find('\t')), version) << line;
        }
        EXPECT_GT(rows, 3);
    }
}

}  // namespace
