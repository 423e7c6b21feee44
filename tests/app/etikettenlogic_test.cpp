// The labels page apart from its window: which contacts its list shows, the
// checks kept when the page is left, the address texts gathered for the
// checked ids and the print documents filled for each medium.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/etikettenlogic.h"
#include "contacts/adress.h"
#include "print/druckmedium.h"
#include "print/printdoc.h"
#include "store/varbase.h"
#include "tests/common/scratch_dir.h"

namespace {

// The filter argument is a group index, and any negative value stands for no filtering, so -5
// behaves like -1. The contact is set in group 3 alone: 3 shows it, 4 hides it, and large numbers
// such as 250 must answer false like any group it is not in.
TEST(LabelsGroupFilter, AllOneGroupOrNone)
{
    CAdress contact;
    contact.Reset();
    contact.gruppen[3] = 1;
    struct Case {
        int filter;
        bool shown;
    } cases[] = {{-1, true}, {-5, true}, {3, true}, {4, false}, {99, false}, {100, false}, {250, false}};
    for (const Case& c : cases)
        EXPECT_EQ(c.shown, IsInLabelsGroup(contact, c.filter)) << c.filter;
}

TEST(LabelsLeavingChecks, KeptOnlyWhenSomeRowIsUnchecked)
{
    // All rows checked and no row checked both give an empty list, so the result alone does not
    // tell them apart. Kept ids follow the row order (9, 2, unsorted). In the last case 7 is kept
    // once and id 0 dropped; without the unchecked 3, every row would be checked and nothing kept.
    struct Case {
        const char* name;
        std::vector<CLabelRowCheck> rows;
        std::vector<DWORD> kept;
    } cases[] = {
        {"all checked", {{5, true}, {9, true}}, {}},
        {"none checked", {{5, false}, {9, false}}, {}},
        {"no rows", {}, {}},
        {"some", {{9, true}, {5, false}, {2, true}}, {9, 2}},
        {"twice and id 0", {{7, true}, {0, true}, {7, true}, {3, false}}, {7}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kept, RememberLabelChecks(c.rows)) << c.name;
}

TEST(LabelIdSet, FindsEveryIdOfALargeSet)
{
    std::vector<DWORD> ids;
    // Falling even numbers from 20000 to 2 give 10000 ids, so the set cannot rely on sorted input.
    for (DWORD id = 20000; id > 0; id -= 2)
        ids.push_back(id);
    // 40 is already among the even ids, and the count below must stay at 10000 despite the repeat.
    ids.push_back(40);
    const CLabelIdSet set(ids);
    EXPECT_EQ(10000u, set.GetCount());
    EXPECT_TRUE(set.Contains(2));
    EXPECT_TRUE(set.Contains(20000));
    // 1 and 20001 lie just outside the smallest and largest id, where a search runs off either
    // end.
    EXPECT_FALSE(set.Contains(1));
    EXPECT_FALSE(set.Contains(20001));
    EXPECT_TRUE(CLabelIdSet().IsEmpty());
}

// A store of five contacts, "Name k" in "Stadt k".
class LabelsStore : public ::testing::Test {
protected:
    LabelsStore()
    {
        // The store is shared by the whole process, so its path must change before the first
        // Insert; otherwise the contacts would land in whichever file was set before.
        GetVarBase().SetPath(m_path);
        for (int k = 1; k <= 5; ++k) {
            CAdress contact;
            contact.Reset();
            contact.feld[3].Format("Name %d", k);
            contact.feld[5].Format("Stadt %d", k);
            // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
            // constructor.
            EXPECT_TRUE(contact.Insert());
            m_ids.push_back(contact.GetRecordId());
        }
        m_medium.SetMedium(CDruckMedium::kSheetLabels);
        // Turned on so that feld[3] and feld[5], the two fields filled above, make up the two
        // lines of each address.
        m_medium.m_nFields[4] = m_medium.m_nFields[6] = 1;
        m_medium.m_bCapitals = FALSE;
    }
    ~LabelsStore() override
    {
        // Must run while the path still names the scratch file; after the next line it would act
        // on "daten.vdt" instead.
        GetVarBase().RemoveFile();
        GetVarBase().SetPath("daten.vdt");
    }
    // Flattens a document into its texts with "page" at each break, so one comparison covers order
    // and paging. Items of other kinds, such as the outline, are dropped.
    static std::vector<std::string> Texts(const CPrintDocument& doc)
    {
        std::vector<std::string> out;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            const CPrintItem& item = doc.GetItem(i);
            if (item.m_nKind == kItemText)
                out.push_back(std::string(item.m_strText));
            if (item.m_nKind == kItemPageBreak)
                out.push_back("page");
        }
        return out;
    }
    static std::vector<std::string> Lines(const std::vector<CLabelAddress>& addresses)
    {
        std::vector<std::string> out;
        for (const CLabelAddress& a : addresses)
            out.push_back(std::string(a.text));
        return out;
    }

    // Declared before m_path, whose initialiser calls it: members are built in the order of
    // declaration.
    ScratchDir m_dir;
    CString m_path = m_dir.Path("kontakte3.vdt");
    std::vector<DWORD> m_ids;
    CDruckMedium m_medium;
};

TEST_F(LabelsStore, AddressesFollowTheListOrderAndSkipUnknownIds)
{
    // The order is neither that of the store nor sorted, so the result shows that the id list
    // decides. 999999 and 0 match no contact and leave no gap: five ids give three addresses.
    const std::vector<DWORD> ids = {m_ids[3], 999999, m_ids[0], 0, m_ids[4]};
    EXPECT_EQ((std::vector<std::string>{"Name 4\nStadt 4", "Name 1\nStadt 1", "Name 5\nStadt 5"}),
              Lines(GatherLabelAddresses(ids, m_medium)));
    EXPECT_TRUE(GatherLabelAddresses({}, m_medium).empty());
    // The store is read through again on the next call.
    EXPECT_EQ(1u, GatherLabelAddresses({m_ids[2]}, m_medium).size());
}

TEST_F(LabelsStore, SheetLabelsStartAtTheChosenCellAndBreakPages)
{
    // 2 x 2 cells, start at cell 3 (row 1, column 1): one label there, then
    // a new sheet for the other two.
    m_medium.m_nLayout[CDruckMedium::layoutColumns] = 2;
    m_medium.m_nLayout[CDruckMedium::layoutRows] = 2;
    const std::vector<CLabelAddress> addresses = GatherLabelAddresses({m_ids[0], m_ids[1], m_ids[2]}, m_medium);
    // Cells count from 0, so 3 is the last of the four and the second label already needs a new
    // sheet.
    ASSERT_TRUE(FillSheetLabelPrintout(m_medium, 3, addresses));
    EXPECT_EQ((std::vector<std::string>{"Name 1\nStadt 1", "page", "Name 2\nStadt 2", "Name 3\nStadt 3"}),
              Texts(g_PrintDocPortrait));
    EXPECT_EQ(2, g_PrintDocPortrait.GetPageCount());
    int firstText = -1;
    // Stops at the first text, since other items such as the outline may come before it.
    for (int i = 0; i < g_PrintDocPortrait.GetItemCount() && firstText < 0; ++i) {
        if (g_PrintDocPortrait.GetItem(i).m_nKind == kItemText)
            firstText = i;
    }
    ASSERT_GE(firstText, 0);
    // Cell (1, 1) of 1050 x 1435 cells below the 5 mm top margin, 4 mm inset.
    EXPECT_EQ(1050 + 40, g_PrintDocPortrait.GetItem(firstText).m_rect.left);
    // Rectangles count tenths of a millimetre: 50 for the margin, 1435 for the row above and 40
    // for the inset put the top at 1525.
    EXPECT_EQ(50 + 1435 + 40, g_PrintDocPortrait.GetItem(firstText).m_rect.top);
}

TEST_F(LabelsStore, NoCheckedContactsGiveOneEmptySheetAndNoCellsNothing)
{
    ASSERT_TRUE(FillSheetLabelPrintout(m_medium, 0, {}));
    EXPECT_EQ(1, g_PrintDocPortrait.GetPageCount());
    EXPECT_TRUE(Texts(g_PrintDocPortrait).empty());
    EXPECT_GT(g_PrintDocPortrait.GetItemCount(), 0);  // the outline
    m_medium.m_nLayout[CDruckMedium::layoutRows] = 0;
    EXPECT_FALSE(FillSheetLabelPrintout(m_medium, 0, GatherLabelAddresses(m_ids, m_medium)));
    // The first fill left an outline in this shared document, so a count of 0 shows that the
    // refused fill also clears it.
    EXPECT_EQ(0, g_PrintDocPortrait.GetItemCount());
}

TEST_F(LabelsStore, EnvelopesAndDymoLabelsOnePerPage)
{
    const std::vector<CLabelAddress> addresses = GatherLabelAddresses({m_ids[1], m_ids[2]}, m_medium);
    struct Case {
        int medium;
        bool normalFeed;
        bool landscape;
    } cases[] = {
        {CDruckMedium::kEnvelope, true, false},
        {CDruckMedium::kEnvelope, false, true},
        {CDruckMedium::kDymo, true, true},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(c.medium);
        medium.m_nFields[4] = medium.m_nFields[6] = 1;
        if (c.medium == CDruckMedium::kEnvelope)
            FillEnvelopePrintout(medium, c.normalFeed, addresses);
        else
            FillDymoPrintout(medium, addresses);
        // Both documents are global and outlive each pass. The second case must therefore empty
        // the portrait document that the first one filled, which the check on the other document
        // covers.
        const CPrintDocument& doc = c.landscape ? g_PrintDocLandscape : g_PrintDocPortrait;
        const CPrintDocument& other = c.landscape ? g_PrintDocPortrait : g_PrintDocLandscape;
        EXPECT_EQ((std::vector<std::string>{"Name 2\nStadt 2", "page", "Name 3\nStadt 3"}), Texts(doc))
            << c.medium << c.normalFeed;
        EXPECT_EQ(0, other.GetItemCount());
        EXPECT_EQ(c.landscape, g_LandscapeShown);
        EXPECT_FALSE(g_LandscapeAvailable);
    }
    // The Dymo page is the label (99012: 89 x 36 mm), the text inside its margins.
    EXPECT_EQ(890, g_PrintDocLandscape.m_rcPage.right);
    // Relies on the Dymo case being the last in the table, because the landscape document still
    // holds that pass.
    EXPECT_EQ(360, g_PrintDocLandscape.m_rcPage.bottom);
    for (int i = 0; i < g_PrintDocLandscape.GetItemCount(); ++i) {
        const CPrintItem& item = g_PrintDocLandscape.GetItem(i);
        if (item.m_nKind != kItemText)
            continue;
        EXPECT_EQ(60, item.m_rect.left);
        EXPECT_EQ(50, item.m_rect.top);
        // The right limit mirrors the left margin: 890 - 60 = 830.
        EXPECT_LE(item.m_rect.right, 830);
    }
}

}  // namespace
