// The list page without its window: the columns it shows, the remembered
// sort column, the count line, the rows of the store, the deletion of many
// contacts with their photos, and the CSV and HTML files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/filehelpers.h"
#include "contacts/adress.h"
#include "contacts/gruppen.h"
#include "contacts/listenpage.h"
#include "contacts/photofolder.h"
#include "fw/osenv.h"
#include "tests/base/fake_baseservices.h"
#include "tests/contacts/contacts_fixture.h"
#include "tests/contacts/fake_contactservices.h"
#include "ui/lists/listexport.h"

namespace {

// Tests the list page's logic from column choice to export. Contact columns have fixed numbers,
// while list columns are positions among the shown ones; the helper here turns a set of flags into
// the shown contact columns, and the sort tests map between the two. The store tests fill a real
// model from stored contacts and delete contacts in batches, with a photo folder that records its
// deletions. The export tests parse the CSV back and search the HTML for escaped text.
std::vector<int> Columns(const std::vector<int>& set)
{
    int stored[ADRESS_COLUMN_COUNT] = {};
    for (int c : set)
        stored[c] = 1;
    int used[ADRESS_COLUMN_COUNT];
    EffectiveListFields(stored, used);
    return ListColumnsOfFields(used);
}

TEST(ListColumns, FallbackToTheDefaultsUnlessFirmaOrNameIsShown)
{
    // Columns 1 and 4 decide: {0, 8, 13} holds neither and gives these eight columns, while {4, 6}
    // is kept as stored.
    const std::vector<int> defaults = {0, 1, 4, 5, 6, 8, 9, 13};
    const struct {
        std::vector<int> stored;
        std::vector<int> shown;
    } cases[] = {
        {{}, defaults},
        {{6}, defaults},  // only "Stadt"
        {{0, 8, 13}, defaults},
        {{1}, {1}},
        {{4, 6}, {4, 6}},
        {{18, 4, 15}, {4, 15, 18}},  // contact-column order
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, Columns(c.stored)) << "stored " << c.stored.size() << " flags";
}

TEST(ListColumns, SortKindsAndColumnMapping)
{
    EXPECT_EQ(1, ListSortKindOf(0));
    EXPECT_EQ(4, ListSortKindOf(8));
    EXPECT_EQ(0, ListSortKindOf(6));
    const std::vector<int> columns = Columns({1, 4, 6, 8});
    EXPECT_EQ(3, ListColumnOfContactColumn(columns, 8));
    // Contact column 0 is not among {1, 4, 6, 8}, so the answer is position 0, which keeps the
    // result usable as an index.
    EXPECT_EQ(0, ListColumnOfContactColumn(columns, 0)) << "a hidden column sorts by the first";
    EXPECT_EQ(8, ContactColumnOfListColumn(columns, 3));
    // Four columns are shown, so 4 is one past the end; this direction answers -1 instead of
    // falling back.
    EXPECT_EQ(-1, ContactColumnOfListColumn(columns, 4));
    EXPECT_EQ(-1, ContactColumnOfListColumn(columns, -1));
}

class ListSettingsTest : public ::testing::Test {
protected:
    ListSettingsTest() { settings.m_strPath = dir.Path("data.ini"); }
    // Declared before settings, so the scratch folder outlives the object whose file lies in it.
    ScratchDir dir;
    CStammDaten settings;
};

TEST_F(ListSettingsTest, SortColumnIsStoredAsItsContactColumn)
{
    EXPECT_EQ(3, LoadListPageSort(settings)) << "default Anrede";
    // Sorted by Geburtstag, then Nummer hidden: the sort follows the column.
    std::vector<int> columns = Columns({0, 1, 4, 8});
    // Contact column 8 is at position 3 of {0, 1, 4, 8}. Once column 0 is hidden it is at position
    // 2 of {1, 4, 8}; a stored position 3 would then point past the end.
    const int listColumn = ListColumnOfContactColumn(columns, 8);
    ASSERT_TRUE(SaveListPageSort(settings, ContactColumnOfListColumn(columns, listColumn)));
    columns = Columns({1, 4, 8});
    EXPECT_EQ(2, ListColumnOfContactColumn(columns, LoadListPageSort(settings)));

    // Column 18 is the last one, so 19 is just outside. A refused save must leave the stored 8
    // alone, as the load below shows.
    EXPECT_FALSE(SaveListPageSort(settings, 19));
    EXPECT_FALSE(SaveListPageSort(settings, -1));
    EXPECT_EQ(8, LoadListPageSort(settings));
    const struct {
        const char* stored;
        int column;
    } texts[] = {{"19", 3}, {"-2", 3}, {"", 3}, {"13", 13}};
    // Written past the checks of SaveListPageSort, so the load has to cope by itself: text that
    // names no column gives the default 3.
    for (const auto& t : texts) {
        ASSERT_TRUE(settings.SetGlobal("ListSort", t.stored));
        EXPECT_EQ(t.column, LoadListPageSort(settings)) << t.stored;
    }
    EXPECT_EQ(std::string(""), std::string(settings.GetPerComputer("ListSort1", "")))
        << "the labels page's sort stays its own";
}

TEST_F(ListSettingsTest, OptionsKeepTheUsersChoice)
{
    CListOptions options;
    settings.GetListOptions(options, FALSE);
    // Leaves exactly one flag set, column 6. Shown as a list, this set would fall back to the
    // defaults, so the test proves that the raw choice is saved and not the columns derived from
    // it.
    for (int& f : options.m_nFields)
        f = 0;
    options.m_nFields[6] = 1;
    options.m_bNameOrder = 1;
    options.m_nGroups[42] = 1;
    ASSERT_TRUE(SaveListOptions(settings, options));
    CListOptions read;
    settings.GetListOptions(read, FALSE);
    EXPECT_EQ(1, read.m_bNameOrder);
    EXPECT_EQ(1, read.m_nGroups[42]);
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i)
        EXPECT_EQ(i == 6 ? 1 : 0, read.m_nFields[i]) << i;
}

TEST(ListCountText, OneManyAndUnderAGroup)
{
    // -1 stands for no group and leaves out the name before the count; zero takes the plural.
    EXPECT_EQ(std::string("1 Kontakt"), std::string(MakeListCountText(1, -1)));
    EXPECT_EQ(std::string("0 Kontakte"), std::string(MakeListCountText(0, -1)));
    EXPECT_EQ(std::string("250 Kontakte"), std::string(MakeListCountText(250, -1)));
    CKundengruppen& groups = CKundengruppen::GetInstance();
    // The groups are one shared instance, so the old name is put back for the tests that follow.
    const CString old = groups.GetName(3);
    groups.SetName(3, "Kunden");
    EXPECT_EQ(std::string("Kunden:  1 Kontakt"), std::string(MakeListCountText(1, 3)));
    groups.SetName(3, old);
}

class ListStoreTest : public ContactStoreTest {
protected:
    FakeBaseServices m_boxes;  // a store failure's box: recorded, not shown

    // The defaults store a contact without birthday, group or photo: day 0 skips the date and
    // group -1 sets no flag. The name goes into feld[3] and the city into feld[5], shown as
    // contact columns 4 and 6.
    DWORD Store(const char* name, const char* city, int day = 0, int month = 0, int year = 0, int group = -1,
                const char* photo = "")
    {
        CAdress a;
        a.feld[3] = name;
        a.feld[5] = city;
        a.feld[FIELD_PHOTO] = photo;
        if (day)
            a.gebdat.Set(day, month, year);
        if (group >= 0)
            a.gruppen[group] = 1;
        EXPECT_TRUE(a.Insert());
        return a.GetRecordId();
    }
    // Reads the cells in the model's current row order, so the result shows what a sort did.
    std::vector<std::string> Column(const CListModel& model, int column)
    {
        std::vector<std::string> out;
        for (int i = 0; i < model.GetItemCount(); ++i)
            out.push_back(std::string(model.GetCellRef(i, column)));
        return out;
    }
    int Count()
    {
        // A fresh contact starts at the first record, and ReadNext goes on until it finds no more.
        int n = 0;
        CAdress a;
        while (a.ReadNext())
            ++n;
        return n;
    }
};

TEST_F(ListStoreTest, FillUnderTheFilterAndSortByCityAndBirthday)
{
    const DWORD erika = Store("Erika Musterfrau", "50667 K\xF6ln", 3, 10, 1990, 2);
    Store("Hans Meier", "80331 M\xFCnchen", 1, 2, 1975);
    Store("Anna Becker", "10115 Berlin", 24, 12, 1962, 2);
    Store("Uwe Ohne", "20095 Hamburg");
    const std::vector<int> columns = Columns({4, 6, 8});
    const std::vector<CString> titles = {"Name", "Stadt", "Geburtstag"};
    CListModel model;
    FillListModel(model, columns, titles, TRUE, -1);
    ASSERT_EQ(4, model.GetItemCount());
    EXPECT_EQ(std::string("Musterfrau, Erika"), std::string(model.GetCellRef(0, 0))) << "last name first";
    // The row carries its record id, which still leads back to the contact after a sort has moved
    // the row.
    EXPECT_EQ(static_cast<LPARAM>(erika), model.GetItemData(0));
    EXPECT_EQ(4, model.GetColumn(2).m_nSortKind);

    // List column 1 is the city; its texts begin with the postal code, so text order is also
    // postal code order.
    model.SortByColumn(1);
    EXPECT_EQ((std::vector<std::string>{"10115 Berlin", "20095 Hamburg", "50667 K\xF6ln", "80331 M\xFCnchen"}),
              Column(model, 1));
    model.SortByColumn(2);
    const std::vector<std::string> names = Column(model, 0);
    // Birthday order: month and day, the year ignored; no date apart.
    std::vector<std::string> dated;
    // The contact without a birthday is left out, as its place is not laid down here. The others
    // must come as 1 February, 3 October, 24 December, although by year 1962 would lead.
    for (const std::string& n : names)
        if (n != "Ohne, Uwe")
            dated.push_back(n);
    EXPECT_EQ((std::vector<std::string>{"Meier, Hans", "Musterfrau, Erika", "Becker, Anna"}), dated);

    // Filling the sorted model again replaces its rows: the two members of group 2 come in the
    // order they were stored, now with the first name in front.
    FillListModel(model, columns, titles, FALSE, 2);
    EXPECT_EQ((std::vector<std::string>{"Erika Musterfrau", "Anna Becker"}), Column(model, 0));
}

class ListDeleteTest : public ListStoreTest {
protected:
    ListDeleteTest() : photos(dir.Path("bilder"))
    {
        fw::CreateDir(photos);
        // The services hold a pointer to folder, which is declared before them and therefore
        // destroyed after them.
        services.photos = &folder;
        folder.path = photos;
    }
    ~ListDeleteTest() override
    {
        // The folder can be removed only when empty, so the files go first; one already deleted by
        // the test is passed over.
        for (const std::string& name : made)
            DeleteFileQuiet(photos + "\\" + name.c_str());
        fw::RemoveDir(photos);
    }
    // Notes the name and then lets the base class really delete, so a test can check both the
    // calls and the files on disk.
    struct Folder : CPhotoFolder {
        CString GetFilesPath(const CString& name) override { return path + "\\" + name; }
        BOOL DeleteCloudFile(const CString& name) override
        {
            deleted.push_back(std::string(name));
            return CPhotoFolder::DeleteCloudFile(name);
        }
        CString path;
        std::vector<std::string> deleted;
    };
    void Photo(const char* name)
    {
        // Noted before the write, so the cleanup also covers a file whose writing failed.
        made.push_back(name);
        ASSERT_TRUE(WriteFileBytes(photos + "\\" + name, "jpg"));
    }
    CString photos;
    Folder folder;
    FakeContactServices services;
    std::vector<std::string> made;
};

TEST_F(ListDeleteTest, ManyContactsWithSharedPhotos)
{
    Photo("paar.jpg");
    Photo("bleibt.jpg");
    Photo("allein.jpg");
    std::vector<DWORD> ids;
    for (int i = 0; i < 250; ++i) {
        CString name;
        name.Format("Kontakt %03d", i);
        // Contacts 0 and 1 name the same photo in different case, 2 shares its photo with the
        // contact that stays, and 3 has one of its own.
        const char* photo = i == 0 ? "paar.jpg" : i == 1 ? "PAAR.JPG"
                                              : i == 2   ? "bleibt.jpg"
                                              : i == 3   ? "allein.jpg"
                                                         : "";
        ids.push_back(Store(name, "Stadt", 0, 0, 0, -1, photo));
    }
    const DWORD stays = Store("Bleibt", "Stadt", 0, 0, 0, -1, "Bleibt.JPG");
    std::vector<DWORD> asked = ids;
    asked.push_back(ids[5]);  // twice: deleted once

    const CListDeleteResult result = DeleteContactList(asked);
    EXPECT_TRUE(result.ok);
    // The deleted ids come in the order asked, and the repeated one neither appears twice nor
    // makes the result a failure.
    EXPECT_EQ(ids, result.deleted);
    EXPECT_EQ(1, Count());
    CAdress left;
    ASSERT_TRUE(left.Read(stays));
    // The pair's photo deleted once; one also named by the staying contact kept.
    EXPECT_EQ((std::vector<std::string>{"paar.jpg", "allein.jpg"}), folder.deleted);
    EXPECT_FALSE(FileExists(photos + "\\paar.jpg"));
    EXPECT_TRUE(FileExists(photos + "\\bleibt.jpg"));
}

TEST_F(ListDeleteTest, AFailedDeleteKeepsEveryPhoto)
{
    Photo("erster.jpg");
    const DWORD first = Store("Erster", "Stadt", 0, 0, 0, -1, "erster.jpg");
    const DWORD last = Store("Letzter", "Stadt");
    // The middle id belongs to no contact. The first contact is gone by then, but its photo stays,
    // since photos are removed only after the whole batch has succeeded.
    const CListDeleteResult result = DeleteContactList({first, 987654, last});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(std::vector<DWORD>{first}, result.deleted) << "only what was really deleted";
    EXPECT_TRUE(folder.deleted.empty());
    EXPECT_TRUE(FileExists(photos + "\\erster.jpg"));
    CAdress a;
    EXPECT_TRUE(a.Read(last)) << "the batch stopped at the failure";
}

// A reader of the usual CSV rules: quotes at a field's start, "" inside
// quotes is ", a record goes on over line breaks inside quotes.
std::vector<std::vector<std::string>> ParseCsv(const std::string& text, char separator)
{
    // Starts with one empty record, so back() is valid from the first character on.
    std::vector<std::vector<std::string>> records(1);
    std::string field;
    bool quoted = false;
    bool atStart = true;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Tested before the closing quote, or the first of two quotes would end the field. The
            // second is skipped: "a""b" reads as a"b.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"' && atStart) {
            quoted = true;
            atStart = false;
        } else if (c == separator) {
            records.back().push_back(field);
            field.clear();
            atStart = true;
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Outside quotes the CR of a CRLF is dropped and the LF ends the record; inside quotes
            // both belong to the field.
            continue;
        } else if (c == '\n') {
            records.back().push_back(field);
            field.clear();
            atStart = true;
            records.emplace_back();
        } else {
            field += c;
            atStart = false;
        }
    }
    // Takes in a last record without a line end. "a;" gives two fields, the second empty, because
    // the record already holds one.
    if (!field.empty() || !records.back().empty())
        records.back().push_back(field);
    // A closing line end has opened a record that nothing followed; it must not count as a row.
    if (records.back().empty())
        records.pop_back();
    return records;
}

// The cells hold what an export can stumble over: the separator, quotes, a line break, mark-up,
// bytes above 0x7F and a row of empty texts.
CListModel TrickyModel()
{
    CListModel model;
    model.SetColumnCount(3);
    model.DefineColumn(0, "Name", kListFormatLeft, 0);
    model.DefineColumn(1, "Firma; \"Zusatz\"", kListFormatLeft, 0);
    model.DefineColumn(2, "Notiz", kListFormatLeft, 0);
    const char* const rows[][3] = {
        {"<script>alert(1)</script>", "Caf\xE9 \"Zur Post\"", "zwei\r\nZeilen"},
        {"O'Brien", "M\xFCller; S\xF6hne", "<b>fett</b> & mehr"},
        {"", "", ""},
    };
    for (const auto& r : rows) {
        const int item = model.AddItem(r[0]);
        model.SetCellText(item, 1, r[1]);
        model.SetCellText(item, 2, r[2]);
    }
    return model;
}

// The page exports through the list kit; the contacts' texts come out as
// the cells show them, and never as mark-up.
TEST(ListExport, CsvReadsBackToTheShownCells)
{
    const CListModel model = TrickyModel();
    const CString csv = BuildListCsv(model);
    const auto records = ParseCsv(std::string(csv.GetString(), static_cast<size_t>(csv.GetLength())), ';');
    // One record more than there are rows, for the titles. A line break that was not quoted would
    // split its row and raise the count.
    ASSERT_EQ(static_cast<size_t>(model.GetItemCount() + 1), records.size());
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(std::string(model.GetColumn(column).m_strTitle), records[0][static_cast<size_t>(column)]);
    for (int row = 0; row < model.GetItemCount(); ++row) {
        // The empty row must still come out as three fields, and the check guards the indexing
        // below.
        ASSERT_EQ(3u, records[static_cast<size_t>(row + 1)].size()) << row;
        // Compared with the display text and not the source strings, so the file has to agree with
        // what the list shows.
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(std::string(model.GetDisplayText(row, column)),
                      records[static_cast<size_t>(row + 1)][static_cast<size_t>(column)]);
    }
}

TEST(ListExport, HtmlShowsEveryTextAsText)
{
    CListModel model = TrickyModel();
    // Puts mark-up into a title too, so the header is tested along with the cells.
    model.DefineColumn(0, "<i>Name</i>", kListFormatLeft, 0);
    const std::string html(BuildListHtml(model, nullptr).GetString());
    // Searched without the closing bracket, so a tag with attributes would be found as well.
    EXPECT_EQ(std::string::npos, html.find("<script")) << html;
    EXPECT_EQ(std::string::npos, html.find("<i>"));
    EXPECT_NE(std::string::npos, html.find("&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_NE(std::string::npos, html.find("&lt;i&gt;Name&lt;/i&gt;"));
    EXPECT_NE(std::string::npos, html.find("Caf\xE9 &quot;Zur Post&quot;"));
}

}  // namespace
