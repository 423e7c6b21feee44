/*
 * Looks up resource texts by number and compares them with fixed strings, then walks the generated
 * table itself. LoadStringResource reports success through its result and fills the caller's
 * CString, while GetNativeStringTable hands out the entries together with their count.
 */
#include "base/stringtable.h"

#include <gtest/gtest.h>

#include "res/resource.h"

namespace {

TEST(StringTable, GermanTexts)
{
    // A literal is split after an escape such as \xE7 when the next letter is a hex digit, because
    // the compiler would otherwise read that letter as part of the escape.
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_APP_TITLE, "Tabulon3"},
        {IDS_VERSION, "314"},
        {IDS_PROGRAM_NUMBER, "03"},
        {29022, "<h1>Dateifehler</h1><br><br>Beim Dateizugriff ist ein Fehler aufgetreten:<br>%s<br><br>%s"},
        {29003, "M\xE4rz"},
        {29855, "Fran\xE7"
                "ais"},
        {142, "Telefon:\t%s"},
        {53327, "Minimieren\nMinimieren"},
        {29974, "Keine Verbindung zum Internetserver. Bitte pr\xFC"
                "fen Sie, ob ggf. Ihre Firewall oder ein "
                "Antivirusprogramm den Zugriff auf das Internet verhindert. "},
    };
    for (const Case& c : cases) {
        CString text;
        EXPECT_TRUE(LoadStringResource(c.id, text)) << c.id;
        EXPECT_EQ(text, c.text) << c.id;
    }
}

TEST(StringTable, MissingIdLeavesTheTextAlone)
{
    CString text = "kept";
    EXPECT_FALSE(LoadStringResource(1, text));
    EXPECT_FALSE(LoadStringResource(65535, text));
    // One variable serves both failed lookups, so a change made by either would show here.
    EXPECT_EQ(text, "kept");
}

TEST(StringTable, GeneratedCopyIsSortedAndComplete)
{
    size_t count = 0;
    const NativeStringEntry* table = GetNativeStringTable(&count);
    ASSERT_GT(count, 250u);
    // Strictly rising ids also rule out duplicates.
    for (size_t i = 1; i < count; ++i)
        EXPECT_LT(table[i - 1].id, table[i].id);
    // The texts the base library itself uses.
    for (UINT id = 29001; id <= 29020; ++id) {
        CString text;
        EXPECT_TRUE(LoadStringResource(id, text)) << id;
    }
    for (UINT id = 29500; id <= 29505; ++id) {
        CString text;
        EXPECT_TRUE(LoadStringResource(id, text)) << id;
    }
}

}  // namespace
