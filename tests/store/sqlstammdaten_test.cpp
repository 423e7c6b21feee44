// The online options against the in-memory online store.
#include <gtest/gtest.h>

#include <string>

#include "base/filehelpers.h"
#include "base/folders.h"
#include "fw/osenv.h"
#include "store/profile.h"
#include "store/sqlapi.h"
#include "tests/common/sqlmemory.h"
#include "tests/store/fake_storeservices.h"
#include "store/sqloption.h"
#include "store/stammdaten.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"

namespace {

// Sets up a logged-in connection with a registered option table whose rows live in the in-memory
// server. The table name, registry and login state are global, so they are set before each test
// and the last two are reset after it. Tests can then check three places: the value CStammDaten
// returns, the server's rows, and the settings file.
class OnlineOptionsTest : public ::testing::Test {
protected:
    OnlineOptionsTest() : m_path(m_dir.Path("data.ini"))
    {
        GetOptionTableName() = "t3_option";
        CSqlTable table;
        table.SetName("t3_option");
        GetSqlTableRegistry().Add(table);
        GetSqlConnection().SetLoggedIn(TRUE);
        m_settings.m_strPath = m_path;
        m_settings.m_strComputerSection = "PC1";
    }
    // Without this, the login and the registered table would carry over into the next test of the
    // program.
    ~OnlineOptionsTest() override
    {
        GetSqlConnection().SetLoggedIn(FALSE);
        GetSqlTableRegistry().RemoveAll();
    }

    // Puts the row straight into the server, bypassing the client's table. The id is needed: a
    // matching row without one is treated as a failed read.
    void AddRow(const char* section, const char* name, const char* value)
    {
        CSqlItem row;
        row.SetULong("id", m_server.NewId());
        row.SetText("section", section);
        row.SetText("name", name);
        row.SetText("value", value);
        m_server.Rows("t3_option").AddCopy(row);
    }
    CSqlItemList& Rows() { return m_server.Rows("t3_option"); }

    // Must stay ahead of m_path, which is initialised from it; members are built in the order of
    // declaration.
    ScratchDir m_dir;
    CString m_path;
    CMemorySqlServer m_server;
    CStammDaten m_settings;
};

TEST_F(OnlineOptionsTest, RowsAreFoundIgnoringCase)
{
    AddRow("pc1", "other", "1");
    AddRow("global", "lastchild", "2");
    AddRow("PC1", "LASTCHILD", "3");
    AddRow("GLOBAL", "Empty", "");
    EXPECT_EQ("2", std::string(m_settings.GetGlobal("LastChild", "d")));
    // The per-computer row wins here: section PC1 holds 3 and GLOBAL holds 2 under the same name.
    EXPECT_EQ(3, m_settings.GetLastChild());
    // A row with an empty value is a hit and gives "", while a key without a row gives the
    // default.
    EXPECT_EQ("", std::string(m_settings.GetGlobal("Empty", "d")));
    EXPECT_EQ("d", std::string(m_settings.GetGlobal("Missing", "d")));
    // This text is what the helper returns for a file it can't open, so the online reads have not
    // created a settings file.
    EXPECT_EQ("<cannot open>", ReadFileBytes(m_path));
}

TEST_F(OnlineOptionsTest, LookupLeavesTheCursorForTheNextOne)
{
    AddRow("GLOBAL", "A", "1");
    AddRow("GLOBAL", "B", "2");
    AddRow("GLOBAL", "C", "3");
    // The order jumps backwards as well as forwards, so a lookup that just went on from the last
    // hit would miss "A" after "B".
    const char* order[] = {"B", "A", "C", "A", "B"};
    for (const char* key : order) {
        CSqlOption option;
        EXPECT_TRUE(FindOption("GLOBAL", key, option)) << key;
        EXPECT_EQ(key, std::string(option.GetName()));
        // A pass left open would make the next reader continue in the middle of the table.
        EXPECT_FALSE(GetOptionTable()->IsPassRunning());
    }
    CSqlOption option;
    // A miss runs through all rows; the lookup after it must still find the first one.
    EXPECT_FALSE(FindOption("GLOBAL", "D", option));
    EXPECT_TRUE(FindOption("GLOBAL", "A", option));
}

TEST_F(OnlineOptionsTest, UnchangedValueSendsNothingCaseChangeUpdates)
{
    AddRow("GLOBAL", "Fontface", "Arial");
    ASSERT_TRUE(GetOptionTable()->LoadAll());  // the connection loads it at start
    // Counted after the load, so that the load's own requests don't blur the comparison.
    const int before = m_server.m_nRequests;
    // The key differs in case but still finds the row, and the value is the same, so nothing is
    // sent.
    EXPECT_TRUE(m_settings.SetGlobal("fontface", "Arial"));
    EXPECT_EQ(before, m_server.m_nRequests);
    // Keys ignore case but values don't: "ARIAL" differs from "Arial" and costs exactly one
    // request, which changes the row in place.
    EXPECT_TRUE(m_settings.SetGlobal("Fontface", "ARIAL"));
    EXPECT_EQ(before + 1, m_server.m_nRequests);
    ASSERT_EQ(1, Rows().GetSize());
    EXPECT_EQ("ARIAL", std::string(Rows().GetAt(0)->GetText("value")));
    EXPECT_EQ("ARIAL", std::string(m_settings.GetFontface()));
}

TEST_F(OnlineOptionsTest, NewKeyIsInsertedOnce)
{
    EXPECT_TRUE(m_settings.SetPerComputerInt("LastChild", 4));
    // The second write must find the row the first one inserted and update it; the list would
    // otherwise hold two rows for one key.
    EXPECT_TRUE(m_settings.SetPerComputerInt("LastChild", 5));
    ASSERT_EQ(1, Rows().GetSize());
    EXPECT_EQ("PC1", std::string(Rows().GetAt(0)->GetText("section")));
    EXPECT_EQ("5", std::string(Rows().GetAt(0)->GetText("value")));
    EXPECT_NE(0, Rows().GetAt(0)->GetLong("id"));
    EXPECT_EQ("<cannot open>", ReadFileBytes(m_path));
}

TEST_F(OnlineOptionsTest, FailedLookupAddsNoRow)
{
    GetSqlTableRegistry().RemoveAll();  // the options table is not there
    CSqlOption option;
    EXPECT_FALSE(FindOption("GLOBAL", "LastImport", option));  // a failed read is no match
    // LookupOption tells a failed read from a missing key, a difference FindOption's plain false
    // hides. SetGlobal depends on it: taking the failure for a missing key would insert a
    // duplicate.
    EXPECT_EQ(optionReadFailed, LookupOption("GLOBAL", "LastImport", option));
    EXPECT_FALSE(m_settings.SetGlobal("LastImport", "x"));
    EXPECT_EQ("d", std::string(m_settings.GetGlobal("LastImport", "d")));
    EXPECT_EQ(0, Rows().GetSize());

    // A matching row without an id is a broken read, not a missing key.
    CSqlTable table;
    table.SetName("t3_option");
    GetSqlTableRegistry().Add(table);
    CSqlItem row;
    row.SetText("section", "GLOBAL");
    row.SetText("name", "LastImport");
    Rows().AddCopy(row);
    EXPECT_FALSE(FindOption("GLOBAL", "LastImport", option));
    EXPECT_EQ(optionReadFailed, LookupOption("GLOBAL", "LastImport", option));
    EXPECT_EQ("d", std::string(m_settings.GetGlobal("LastImport", "d")));
    EXPECT_FALSE(m_settings.SetGlobal("LastImport", "x"));
    // Still the one broken row, so the refused write has not added another beside it.
    EXPECT_EQ(1, Rows().GetSize());
}

TEST_F(OnlineOptionsTest, RefusedRequestsFail)
{
    AddRow("GLOBAL", "A", "1");
    m_server.m_bFail = TRUE;
    // "A" exists and would be an update, "B" would be an insert; both must report the server's
    // refusal.
    EXPECT_FALSE(m_settings.SetGlobal("A", "2"));
    EXPECT_FALSE(m_settings.SetGlobal("B", "2"));
    m_server.m_bFail = FALSE;
    EXPECT_EQ(1, Rows().GetSize());
}

TEST_F(OnlineOptionsTest, OnlineValuesFollowTheFileRules)
{
    // The limits of the file also hold online: a key with "=" or of 41 characters is refused
    // outright, while a value is accepted with its line breaks taken out.
    EXPECT_FALSE(m_settings.SetGlobal("a=b", "1"));
    EXPECT_FALSE(m_settings.SetGlobal(CString(std::string(41, 'k').c_str()), "1"));
    EXPECT_TRUE(m_settings.SetGlobal("Absender", "a\r\n[evil]"));
    ASSERT_EQ(1, Rows().GetSize());
    EXPECT_EQ("a[evil]", std::string(Rows().GetAt(0)->GetText("value")));
}

// A value longer than the column is stored cut, as the file cuts at 8095;
// storing it again sends nothing, as its cut form is unchanged.
TEST_F(OnlineOptionsTest, LongValuesAreCutToTheColumn)
{
    const std::string full(kOptionValueWidth, 'v');
    // The last case fixes the order of steps: line breaks go first, then the cut. Cutting first
    // would spend the last place on "\r" and lose the "z" that is expected there.
    const struct {
        std::string value;
        std::string stored;
    } cases[] = {{full, full},
                 {full + "w", full},
                 {std::string(9000, 'x'), std::string(kOptionValueWidth, 'x')},
                 {std::string(kOptionValueWidth - 1, 'y') + "\r\nzz", std::string(kOptionValueWidth - 1, 'y') + "z"}};
    // One key per case: the table mirrors its rows, so a row removed behind
    // its back would still be found.
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.size());
        CString key;
        key.Format("Absender%d", row);
        EXPECT_TRUE(m_settings.SetGlobal(key, c.value.c_str()));
        ASSERT_EQ(row + 1, Rows().GetSize());
        EXPECT_EQ(c.stored, std::string(Rows().GetAt(row)->GetText("value")));
        EXPECT_EQ(c.stored, std::string(m_settings.GetGlobal(key, "d")));
        const int requests = m_server.m_nRequests;
        // Only works if the new value is cut before it is compared with the stored one; the full
        // text would differ each time and send an update.
        EXPECT_TRUE(m_settings.SetGlobal(key, c.value.c_str()));
        EXPECT_EQ(requests, m_server.m_nRequests);
        ++row;
    }
}

TEST_F(OnlineOptionsTest, OfflineWritesTheFileOnly)
{
    GetSqlConnection().SetLoggedIn(FALSE);
    EXPECT_TRUE(m_settings.SetGlobal("LastImport", "a.csv"));
    EXPECT_EQ("a.csv", std::string(m_settings.GetGlobal("LastImport", "")));
    EXPECT_EQ(0, Rows().GetSize());
    // Offline, SetGlobal falls back to the settings file, with the section and key in the case
    // they were given.
    EXPECT_EQ("[GLOBAL]\r\nLastImport=a.csv\r\n", ReadFileBytes(m_path));
}

TEST_F(OnlineOptionsTest, DownloadWritesNamedRowsSafely)
{
    AddRow("GLOBAL", "LastChild", "3");
    AddRow("GLOBAL", "", "5");
    AddRow("A]\r\n[B", "x", "1");
    AddRow("GLOBAL", "Absender", "line\r\n[evil]\r\nk=1");
    CSqlTable* table = GetOptionTable();
    ASSERT_NE(nullptr, table);
    // Rows with an empty name or with line breaks and brackets in the section are left out, while
    // breaks in a value are removed and the row is kept, so each row written takes exactly one key
    // line.
    CSqlOption::DownloadRows(*table, m_path);
    EXPECT_EQ("[GLOBAL]\r\nLastChild=3\r\nAbsender=line[evil]k=1\r\n", ReadFileBytes(m_path));

    const CString data = GetBaseFolder() + "daten";
    if (!fw::DirExists(data)) fw::CreateDir(data);
    ASSERT_TRUE(table->SaveCache());  // the full transfer reads the cache
    const CString path = m_dir.Path("cloud.ini");
    {
        // Supplies the connection and target path DownloadAll works with; the block ends its
        // lifetime before the files are compared.
        FakeStoreServices services;
        services.connection = &m_server;
        services.iniPath = path;
        EXPECT_TRUE(CSqlOption().DownloadAll());
    }
    // The full transfer through the cache must write the same bytes as the direct DownloadRows
    // above.
    EXPECT_EQ(ReadFileBytes(m_path), ReadFileBytes(path));
    DeleteFileQuiet(table->GetCachePath());
}

TEST_F(OnlineOptionsTest, CursorLeftAtTheEndByAnotherReaderDoesNotHideRows)
{
    AddRow("GLOBAL", "A", "1");
    AddRow("GLOBAL", "B", "2");
    CSqlOption reader;
    // Reads one row and then stops, so the cursor is moved by someone other than the lookup.
    ASSERT_TRUE(reader.ReadNext());
    reader.StopReading();  // the shared cursor now stands at the end
    // The value is unchanged, so the row count tells the outcome: a lookup that starts at the end
    // would miss "A" and insert a third row.
    EXPECT_TRUE(m_settings.SetGlobal("A", "1"));
    EXPECT_EQ(2, Rows().GetSize());
    EXPECT_EQ("2", std::string(m_settings.GetGlobal("B", "d")));
}

TEST_F(OnlineOptionsTest, SetValueOfflineKeepsOneLocalRecordPerKey)
{
    GetSqlConnection().SetLoggedIn(FALSE);
    const CString store = m_dir.Path("kontakte3.vdt");
    // SetValue keeps its offline records in this store, not in the settings file, so the path is
    // pointed into the scratch folder first.
    GetVarBase().SetPath(store);
    EXPECT_TRUE(m_settings.SetValue("GLOBAL", "LastImport", "a.csv"));
    // Same key in another case: it overwrites the first record. The PC1 record has another section
    // and stays separate, which makes two in all.
    EXPECT_TRUE(m_settings.SetValue("global", "lastimport", "b.csv"));
    EXPECT_TRUE(m_settings.SetValue("PC1", "LastImport", "c.csv"));
    int count = 0;
    CSqlOption option;
    while (option.ReadNext()) ++count;
    EXPECT_EQ(2, count);
    EXPECT_TRUE(FindOption("GLOBAL", "LASTIMPORT", option));
    EXPECT_EQ("b.csv", std::string(option.GetValue()));
    EXPECT_EQ("<cannot open>", ReadFileBytes(m_path));
    // The store object is shared by the whole program, so its file is removed while the path still
    // points to it, and then the path is set back.
    GetVarBase().RemoveFile();
    GetVarBase().SetPath("daten.vdt");
}

TEST(OptionTableNameTest, DefaultFromTheProgramNumber)
{
    CString& name = GetOptionTableName();
    // A copy, because "name" refers to the global string that is emptied next; the old table name
    // is put back at the end for later tests.
    const CString saved = name;
    name.Empty();
    EXPECT_EQ("options0", std::string(GetOptionTableName()));
    name = saved;
}

}  // namespace
