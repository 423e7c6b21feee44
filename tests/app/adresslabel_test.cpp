#include <gtest/gtest.h>

#include <string>

#include "app/adresslabel.h"
#include "contacts/adress.h"
#include "print/druckmedium.h"
#include "print/kix.h"
#include "print/printdoc.h"

namespace {

CString FakeKix(const CString&, const CString& city)
{
    return city.Left(4) == "2521" ? CString("2521CA7") : CString();
}

class ContactLabel : public ::testing::Test {
protected:
    ContactLabel() {
        m_contact.anrede = 1;
        m_contact.feld[3] = "Anna de Vries";
        m_contact.feld[4] = "Kerkstraat 7";
        m_contact.feld[5] = "2521 CA Den Haag";
        m_contact.feld[6] = "Nederland";
        SetKixCodeHook(FakeKix);
    }
    ~ContactLabel() override { SetKixCodeHook(nullptr); }
    // The texts of doc: "face size|text" per item.
    static std::string Texts(const CPrintDocument& doc) {
        std::string out;
        for (int i = 0; i < doc.GetItemCount(); ++i) {
            const CPrintItem& item = doc.GetItem(i);
            if (item.m_nKind == kItemText)
                out += std::string(item.m_strFace) + " " + std::to_string(item.m_nSize) + "|" +
                       std::string(item.m_strText) + "\n";
            if (item.m_nKind == kItemPageBreak) out += "page\n";
        }
        return out;
    }
    CAdress m_contact;
};

TEST_F(ContactLabel, EachMediumFillsItsDocument) {
    struct Case {
        int medium;
        CLabelPrintChoice choice;
        bool landscape;
        const char* texts;
    } cases[] = {
        {CDruckMedium::kSheetLabels, {23, 2, true}, false,
         "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\npage\n"
         "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\n"},
        {CDruckMedium::kEnvelope, {0, 1, false}, true,
         "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\n"},
        {CDruckMedium::kDymo, {0, 1, true}, true,
         "Arial 10|Anna de Vries\nKerkstraat 7\n2521 CA DEN HAAG\nNEDERLAND\n\nKIX Barcode 10|2521CA7\n"},
    };
    for (const Case& c : cases) {
        CDruckMedium medium;
        medium.SetMedium(c.medium);
        const int flags[] = {4, 5, 6, 7, 18};
        for (int f : flags) medium.m_nFields[f] = 1;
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
    EXPECT_EQ(890, g_PrintDocLandscape.m_rcPage.right);
    EXPECT_EQ(360, g_PrintDocLandscape.m_rcPage.bottom);
}

TEST_F(ContactLabel, NoCountOrNoCellsDrawsNothing) {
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

}  // namespace
