/*
 * Checks how one contact's address becomes labels in the global print documents, and which dialog,
 * preview or printer call goes with each print medium. The fixture holds a Dutch contact and
 * contact services whose postcode lookup is a stub. The first two tests call PrepareContactLabel
 * directly; the later ones go through PrintContactLabel with a fake user interface that answers
 * the dialogs and records what was printed or told. The results are read back from
 * g_PrintDocPortrait and g_PrintDocLandscape, which are shared by the whole process, so a test
 * looks at them before the next call fills them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/adresslabel.h"
#include "contacts/adress.h"
#include "print/druckmedium.h"
#include "print/kix.h"
#include "print/printdoc.h"
#include "tests/contacts/fake_contactservices.h"

namespace {

// Gives a code just for a city line that starts with "2521", as the fixture's "2521 CA Den Haag"
// does; another city gets an empty string.
CString FakeKix(const CString&, const CString& city)
{
    return city.Left(4) == "2521" ? CString("2521CA7") : CString();
}

class ContactLabel : public ::testing::Test {
protected:
    ContactLabel()
    {
        m_contact.anrede = 1;
        m_contact.feld[3] = "Anna de Vries";
        m_contact.feld[4] = "Kerkstraat 7";
        m_contact.feld[5] = "2521 CA Den Haag";
        m_contact.feld[6] = "Nederland";
        m_services.kix = FakeKix;
    }
    FakeContactServices m_services;
    // The texts of doc: "face size|text" per item.
    static std::string Texts(const CPrintDocument& doc)
    {
        std::string out;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            const CPrintItem& item = doc.GetItem(i);
            if (item.m_nKind == kItemText)
                out += std::string(item.m_strFace) + " " + std::to_string(item.m_nSize) + "|" +
                       std::string(item.m_strText) + "\n";
            // A break adds its own line, so the expected text also shows where a label moves to a
            // new page.
            if (item.m_nKind == kItemPageBreak) out += "page\n";
        }
        return out;
    }
    CAdress m_contact;
};

TEST_F(ContactLabel, EachMediumFillsItsDocument)
{
    // The choice is start cell, count and normal feed. Two sheet labels from cell 23 are expected
    // with a page break between them: the first takes the last cell of the sheet and the second
    // begins a new one. The envelope turns to landscape because normal feed is off, while the Dymo
    // label is landscape even with it on.
    struct Case {
        int medium;
        CLabelPrintChoice choice;
        bool landscape;
        const char* texts;
    } cases[] = {
        {CDruckMedium::kSheetLabels, {23, 2, true}, false, "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\npage\n"
                                                           "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\n"},
        {CDruckMedium::kEnvelope, {0, 1, false}, true, "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\n"},
        {CDruckMedium::kDymo, {0, 1, true}, true, "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\n"},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(c.medium);
        const int flags[] = {4, 5, 6, 7, 18};
        for (int f : flags) medium.m_nFields[f] = 1;
        // A leftover title, so that the empty title expected below must come from the call.
        g_PrintTitle = "old";
        CPrintDocument* doc = nullptr;
        bool landscape = false;
        ASSERT_TRUE(PrepareContactLabel(m_contact, medium, c.choice, &doc, &landscape));
        EXPECT_EQ(c.landscape, landscape);
        EXPECT_EQ(landscape ? &g_PrintDocLandscape : &g_PrintDocPortrait, doc);
        EXPECT_EQ(c.texts, Texts(*doc)) << c.medium;
        EXPECT_EQ("", std::string(g_PrintTitle));
        EXPECT_FALSE(g_LandscapeAvailable);
        EXPECT_EQ(c.medium != CDruckMedium::kSheetLabels && landscape, g_LandscapeShown);
    }
    // These hold for the last case of the table, the Dymo label; with another medium last, the
    // landscape document would be left with that medium's page.
    EXPECT_EQ(890, g_PrintDocLandscape.m_rcPage.right);
    EXPECT_EQ(360, g_PrintDocLandscape.m_rcPage.bottom);
}

// Two refusals in turn: first the count is 0 with the layout as constructed, then the count is 1
// but the layout has no rows.
TEST_F(ContactLabel, NoCountOrNoCellsDrawsNothing)
{
    CDruckMedium medium;
    CPrintDocument* doc = nullptr;
    bool landscape = false;
    CLabelPrintChoice choice;
    choice.count = 0;
    EXPECT_FALSE(PrepareContactLabel(m_contact, medium, choice, &doc, &landscape));
    medium.m_nLayout[CDruckMedium::layoutRows] = 0;
    choice.count = 1;
    EXPECT_FALSE(PrepareContactLabel(m_contact, medium, choice, &doc, &landscape));
    EXPECT_TRUE(g_PrintDocPortrait.IsEmpty());
}

// The dialogs' answers and what reached the printer and the user.
struct FakeLabelUi : ILabelPrintUi {
    bool ok = true;
    CLabelPrintChoice choice;
    bool changeSettings = false;
    int asked = 0;
    std::vector<std::pair<CPrintDocument*, bool>> printed;
    std::vector<std::pair<unsigned, int>> told;
    // Hands over start and count but not normalFeed, as AskEnvelopeFeed hands over just
    // normalFeed; a choice therefore reaches the code under test only through the dialog that asks
    // for it.
    bool AskSheetLabels(CDruckMedium&, CLabelPrintChoice& c, bool& changed) override
    {
        ++asked;
        c.start = choice.start;
        c.count = choice.count;
        changed = changeSettings;
        return ok;
    }
    bool AskEnvelopeFeed(CDruckMedium&, bool& normalFeed) override
    {
        ++asked;
        normalFeed = choice.normalFeed;
        return ok;
    }
    bool Print(CPrintDocument& doc, bool landscape) override
    {
        printed.emplace_back(&doc, landscape);
        return true;
    }
    void Tell(unsigned id, int value) override { told.emplace_back(id, value); }
};

int CountTexts(const CPrintDocument& doc, const char* text)
{
    int n = 0;
    // Adds 1 for a text item that begins with text, not one that merely contains it; the name is
    // the label's first line, so "Anna" counts labels.
    for (int i = 0; i < doc.GetItemCount(); ++i)
        n += doc.GetItem(i).m_nKind == kItemText && std::string(doc.GetItem(i).m_strText).find(text) == 0;
    return n;
}

TEST_F(ContactLabel, PrintingOneContactAsksPrintsOrPreviewsByMedium)
{
    // The count of 3 set below comes from the sheet dialog alone, so envelope and Dymo cases
    // expect one label. A cancelled dialog gives false and no label. The unknown medium 7 gives
    // true, but nothing is asked, drawn or printed.
    struct Case {
        int medium;
        bool ok, previewOnly, normalFeed, changes;
        bool result;
        int asked, labels;
        int printed;  // 0 none, 1 portrait, 2 landscape
    } cases[] = {
        {CDruckMedium::kSheetLabels, true, true, true, false, true, 1, 3, 0},
        {CDruckMedium::kSheetLabels, true, false, true, true, true, 1, 3, 1},
        {CDruckMedium::kSheetLabels, false, true, true, false, false, 1, 0, 0},
        {CDruckMedium::kEnvelope, true, false, false, false, true, 1, 1, 2},
        {CDruckMedium::kEnvelope, true, false, true, false, true, 1, 1, 1},
        {CDruckMedium::kEnvelope, false, false, true, false, false, 1, 0, 0},
        {CDruckMedium::kDymo, true, false, true, false, true, 0, 1, 2},
        {7, true, false, true, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(c.medium);
        // Set directly as well, so that the case with 7 is run with 7, whatever SetMedium makes of
        // that number.
        medium.m_nType = c.medium;
        medium.m_nFields[4] = 1;
        FakeLabelUi ui;
        ui.ok = c.ok;
        ui.choice.start = 22;
        ui.choice.count = 3;
        ui.choice.normalFeed = c.normalFeed;
        ui.changeSettings = c.changes;
        // Starts as the opposite of the expected value, so the check fails if the call leaves it
        // untouched, also for the media that ask nothing.
        bool changed = !c.changes;
        EXPECT_EQ(c.result, PrintContactLabel(m_contact, medium, c.previewOnly, changed, ui)) << c.medium;
        EXPECT_EQ(c.changes, changed);
        EXPECT_EQ(c.asked, ui.asked) << c.medium;
        // Both documents are summed, so labels left from the case before would show: the cancelled
        // sheet case expects 0 right after one that drew 3.
        EXPECT_EQ(c.labels, CountTexts(g_PrintDocPortrait, "Anna") + CountTexts(g_PrintDocLandscape, "Anna"))
            << c.medium;
        // Stops the test on a wrong count, since the lines below read printed[0].
        ASSERT_EQ(c.printed ? 1u : 0u, ui.printed.size()) << c.medium;
        if (c.printed) {
            EXPECT_EQ(c.printed == 2, ui.printed[0].second);
            EXPECT_EQ(c.printed == 2 ? &g_PrintDocLandscape : &g_PrintDocPortrait, ui.printed[0].first);
        }
        EXPECT_TRUE(ui.told.empty());
    }
}

// A count of 250000 is cut to kMaxContactLabels, and the user is told that limit, not the count
// asked for. A count equal to the limit passes silently. Both calls are previews, so nothing is
// sent to the printer.
TEST_F(ContactLabel, ALabelCountPastTheLimitIsCutAndTold)
{
    CDruckMedium medium;
    medium.m_nFields[4] = 1;
    FakeLabelUi ui;
    ui.choice.count = 250000;
    bool changed = false;
    ASSERT_TRUE(PrintContactLabel(m_contact, medium, true, changed, ui));
    ASSERT_EQ(1u, ui.told.size());
    EXPECT_EQ(std::make_pair(unsigned(IDS_LABEL_COUNT_CAPPED), int(kMaxContactLabels)), ui.told[0]);
    EXPECT_EQ(kMaxContactLabels, CountTexts(g_PrintDocPortrait, "Anna"));
    ui.told.clear();
    ui.choice.count = kMaxContactLabels;
    ASSERT_TRUE(PrintContactLabel(m_contact, medium, true, changed, ui));
    EXPECT_TRUE(ui.told.empty()) << "the limit itself is printed without a word";
}

}  // namespace
