// The logic behind the medium dialogs: the label cell of a sheet, the
// sheet title and catalogue texts, Dymo types, envelope positions and
// formats, the design copied to and from a medium, and the sample address
// that the previews draw.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "print/mediumdesign.h"
#include "print/printdoc.h"

namespace {

// The slots hold left, top, right, bottom, columns and rows, with margins in whole millimetres.
// SetMedium comes first because it fills in defaults that would otherwise overwrite the values
// given here.
CDruckMedium Sheet(int left, int top, int right, int bottom, int columns, int rows)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kSheetLabels);
    const int layout[6] = {left, top, right, bottom, columns, rows};
    for (int i = 0; i < 6; ++i)
        medium.m_nLayout[i] = layout[i];
    return medium;
}

// The arguments name the envelope's size before the address box, while the slots keep the box
// first: 0 to 3 take x, y, width and height, and 4 and 5, a sheet's columns and rows, take the
// envelope's size.
CDruckMedium Envelope(int format, int width, int height, int x, int y, int w, int h)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kEnvelope);
    medium.m_nSubType = format;
    const int layout[6] = {x, y, w, h, width, height};
    for (int i = 0; i < 6; ++i)
        medium.m_nLayout[i] = layout[i];
    return medium;
}

// Joins the first four slots only, so slots 4 and 5 need checks of their own.
std::string Box(const CDruckMedium& m)
{
    return std::to_string(m.m_nLayout[0]) + "," + std::to_string(m.m_nLayout[1]) + "," +
           std::to_string(m.m_nLayout[2]) + "," + std::to_string(m.m_nLayout[3]);
}

TEST(MediumDesignTest, TheLabelCellCountsColumnsAndRowsAsOneAndIsNeverBelowAMillimetre)
{
    // Margins are in millimetres, cells in tenths, on a sheet of 2100 x 2970 tenths. For 3 x 8
    // with 5 mm above and below: 2100 / 3 = 700 and (2970 - 100) / 8 = 358.75, cut to 358. Counts
    // of 0 and -4 divide as 1. Side margins of 150 mm leave less than nothing, so the width stops
    // at 10 tenths.
    const struct {
        CDruckMedium medium;
        long width, height;
    } cases[] = {
        {Sheet(0, 5, 0, 5, 3, 8), 700, 358},
        {Sheet(0, 5, 0, 5, 0, 0), 2100, 2870},
        {Sheet(0, 5, 0, 5, -4, 1), 2100, 2870},
        {Sheet(150, 0, 150, 0, 2, 2), 10, 1485},  // margins wider than the sheet
        {Sheet(26, 8, 26, 8, 2, 2), 790, 1405},
    };
    for (const auto& c : cases) {
        const SIZE cell = GetSheetCellSize(c.medium);
        EXPECT_EQ(c.width, cell.cx) << c.medium.m_nLayout[4] << " x " << c.medium.m_nLayout[5];
        EXPECT_EQ(c.height, cell.cy) << c.medium.m_nLayout[4] << " x " << c.medium.m_nLayout[5];
    }
}

TEST(MediumDesignTest, TheSheetTitleNamesEveryCatalogueSheetAndOtherwiseTheManualSetting)
{
    EXPECT_EQ("<link>Herma 4267  - 99.1 x 33.8 mm</link>", std::string(FormatSheetTitle(49)));
    EXPECT_EQ("<link>Avery/Zweckform 3420  - 70.0 x 16.9 mm</link>", std::string(FormatSheetTitle(1)));
    // Catalogue numbers run from 1 to 49, so 0 and 50 lie just outside either end.
    for (int subtype : {0, -1, 50})
        EXPECT_EQ("<link>Manuell einstellen...</link>", std::string(FormatSheetTitle(subtype))) << subtype;
}

TEST(MediumDesignTest, TheSheetTitleKeepsItsDecimalPointUnderAGermanLocale)
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The name is copied because the next setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
#ifdef _WIN32
    const bool german = std::setlocale(LC_ALL, "German_Germany.1252") != nullptr;
#else
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
#endif
    // Both texts are made while the German locale is active, where printf-style formatting would
    // write 99,1.
    const std::string herma = FormatSheetTitle(49).GetString();
    const std::string avery = FormatSheetTitle(1).GetString();
    // Restored ahead of the ASSERT, which leaves the test on failure and would carry the German
    // locale into the tests that follow.
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(german) << "the German locale is missing (tools/deps.sh)";
    EXPECT_EQ("<link>Herma 4267  - 99.1 x 33.8 mm</link>", herma);
    EXPECT_EQ("<link>Avery/Zweckform 3420  - 70.0 x 16.9 mm</link>", avery);
}

TEST(MediumDesignTest, TheCatalogueListsEachMakersSheetsWithTheirTexts)
{
    int numbers[kStandardSheetCount];
    // Asserted, because the lines below read the last filled entry. The two makers split the
    // numbers without a gap: 33 sheets from 1 to 33, then 16 from 34 to 49.
    ASSERT_EQ(33, ListMakerSheets(IDS_MAKER_AVERY, numbers));
    EXPECT_EQ(1, numbers[0]);
    EXPECT_EQ(33, numbers[32]);
    ASSERT_EQ(16, ListMakerSheets(IDS_MAKER_HERMA, numbers));
    EXPECT_EQ(34, numbers[0]);
    EXPECT_EQ(49, numbers[15]);
    EXPECT_EQ(0, ListMakerSheets(0, numbers));

    const CStandardSheet& herma4472 = *GetStandardSheet(40);
    EXPECT_EQ("4472", std::string(FormatSheetArticle(herma4472)));
    EXPECT_EQ("2 x 2", std::string(FormatSheetCount(herma4472)));
    EXPECT_EQ(" (78.7 x 139.7 mm)", std::string(FormatSheetSize(herma4472)));
}

TEST(MediumDesignTest, ADymoTypeSetsItsSizeAndMarginsAndTheManualTypeKeepsTheValues)
{
    CDruckMedium medium;
    medium.SetMedium(CDruckMedium::kDymo);
    // For a Dymo label, the slots named for columns and rows hold its width and height in
    // millimetres.
    ApplyDymoType(medium, CDruckMedium::kDymo99014);
    EXPECT_EQ(3, medium.m_nSubType);
    EXPECT_EQ("6,5,6,5", Box(medium));
    EXPECT_EQ(101, medium.m_nLayout[CDruckMedium::layoutColumns]);
    EXPECT_EQ(54, medium.m_nLayout[CDruckMedium::layoutRows]);
    EXPECT_EQ("<link>Dymo 99014</link> - 101 x 54 mm", std::string(FormatDymoTypeLink(medium)));

    // A margin that differs from the preset's 6 shows that the manual type leaves the values alone
    // rather than writing the same preset again.
    medium.m_nLayout[0] = 9;
    ApplyDymoType(medium, CDruckMedium::kDymoManual);
    EXPECT_EQ(0, medium.m_nSubType);
    EXPECT_EQ("9,5,6,5", Box(medium));
    EXPECT_EQ(101, medium.m_nLayout[CDruckMedium::layoutColumns]);
    EXPECT_EQ("<link>Manuell einstellen...</link>", std::string(FormatDymoTypeLink(medium)));

    ApplyDymoType(medium, 7);  // not on the menu
    EXPECT_EQ(0, medium.m_nSubType);
    // Written straight into the field, past ApplyDymoType, so the link text has to cope with the
    // number itself.
    medium.m_nSubType = 9;  // a stored type out of range shows as manual
    EXPECT_EQ("<link>Manuell einstellen...</link>", std::string(FormatDymoTypeLink(medium)));
}

TEST(MediumDesignTest, TheAddressPositionFollowsTheDefaultBoxesOfTheFormat)
{
    // The position is derived by comparing the box with the format's defaults. On 220 mm the
    // right-hand box of 80 mm starts at 120, which leaves 20 mm at the edge; at 121 it matches
    // neither default and counts as manual.
    const struct {
        CDruckMedium medium;
        int position;
    } cases[] = {
        {Envelope(1, 220, 110, 20, 50, 80, 45), kAddressLeft},
        {Envelope(1, 220, 110, 120, 50, 80, 45), kAddressRight},
        {Envelope(1, 220, 110, 121, 50, 80, 45), kAddressManual},
        {Envelope(2, 162, 114, 73, 54, 70, 45), kAddressRight},
        {Envelope(0, 100, 60, 20, 20, 50, 30), kAddressLeft},
        {Envelope(0, 100, 60, 30, 20, 50, 30), kAddressRight},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.position, GetAddressPosition(c.medium)) << Box(c.medium);

    CDruckMedium medium = Envelope(1, 220, 110, 20, 50, 80, 45);
    ApplyAddressPosition(medium, kAddressManual);
    EXPECT_EQ("20,50,80,45", Box(medium)) << "the manual choice keeps the box";
    ApplyAddressPosition(medium, kAddressRight);
    EXPECT_EQ("120,50,80,45", Box(medium));
}

TEST(MediumDesignTest, ANewEnvelopeFormatGetsTheDefaultBoxOfItsPosition)
{
    const struct {
        int format, width, height, position;
        const char* box;
    } cases[] = {
        {0, 100, 60, kAddressLeft, "20,20,50,30"},
        {0, 100, 60, kAddressRight, "30,20,50,30"},
        {2, 162, 114, kAddressManual, "73,54,70,45"},  // a typed position is replaced
        {1, 220, 110, kAddressLeft, "20,50,80,45"},
    };
    for (const auto& c : cases) {
        // Each case starts from a box that fits no default, so the expected box has to come from
        // ApplyEnvelopeFormat.
        CDruckMedium medium = Envelope(1, 220, 110, 5, 6, 7, 8);
        ApplyEnvelopeFormat(medium, c.format, c.width, c.height, c.position);
        EXPECT_EQ(c.format, medium.m_nSubType);
        EXPECT_EQ(c.width, medium.m_nLayout[CDruckMedium::layoutColumns]);
        EXPECT_EQ(c.height, medium.m_nLayout[CDruckMedium::layoutRows]);
        EXPECT_EQ(c.box, Box(medium)) << c.format << " " << c.position;
    }
    CDruckMedium tiny = Envelope(0, 100, 60, 0, 0, 1, 1);
    // Zero and a negative size are both raised to 1, and the link below shows the raised values.
    ApplyEnvelopeFormat(tiny, 0, 0, -5, kAddressLeft);
    EXPECT_EQ(1, tiny.m_nLayout[CDruckMedium::layoutColumns]) << "an envelope is at least 1 mm";
    EXPECT_EQ(1, tiny.m_nLayout[CDruckMedium::layoutRows]);
    EXPECT_EQ("<link>Benutzerdefiniert - 1 x 1 mm</link>", std::string(FormatEnvelopeLink(tiny)));
    EXPECT_EQ("<link>DIN C6 - 162 x 114 mm</link>",
              std::string(FormatEnvelopeLink(Envelope(2, 162, 114, 73, 54, 70, 45))));
}

TEST(MediumDesignTest, TheDesignIsCopiedFieldByFieldAndLeavesTheLayoutAlone)
{
    CDruckMedium medium = Sheet(1, 2, 3, 4, 5, 6);
    CLabelDesign design;
    EXPECT_EQ(12, design.fontSize);
    EXPECT_EQ(1, design.fields[1]);
    EXPECT_EQ(0, design.fields[2]);
    EXPECT_EQ(1, design.fields[7]);
    design.fontSize = 14;
    design.senderFontSize = 8;
    design.sender = "Muster GmbH, Weg 1";
    design.face = "Courier New";
    design.printSender = 1;
    design.capitals = 0;
    design.fields[18] = 1;
    design.CopyTo(medium);
    // The font size shares m_nLayout with the box and the grid, hence the checks that those slots
    // keep their values.
    EXPECT_EQ(14, medium.m_nLayout[CDruckMedium::layoutFontSize]);
    EXPECT_EQ("1,2,3,4", Box(medium));
    EXPECT_EQ(5, medium.m_nLayout[CDruckMedium::layoutColumns]);
    EXPECT_TRUE(medium.m_bPrintSender);
    EXPECT_FALSE(medium.m_bCapitals);
    EXPECT_EQ("Courier New", std::string(medium.m_strFontFace));

    CLabelDesign back;
    back.CopyFrom(medium);
    EXPECT_EQ(14, back.fontSize);
    EXPECT_EQ(8, back.senderFontSize);
    EXPECT_EQ("Muster GmbH, Weg 1", std::string(back.sender));
    EXPECT_EQ(1, back.printSender);
    EXPECT_EQ(0, back.capitals);
    for (int i = 0; i < ADRESS_COLUMN_COUNT; ++i)
        EXPECT_EQ(design.fields[i], back.fields[i]) << i;
}

// Items other than text are skipped. The bar ends an item, while a line break separates lines
// inside one, so the result tells a sender drawn as its own item from one joined to the address.
std::string TextsOf(const CPrintDocument& doc)
{
    std::string all;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        if (doc.GetItem(i).m_nKind == kItemText)
            all += std::string(doc.GetItem(i).m_strText) + "|";
    return all;
}

TEST(MediumDesignTest, TheSampleShowsTheChosenFieldsAndTheSenderOnlyWhileItIsOn)
{
    CLabelDesign design;
    design.sender = "Absender Weg 1";
    const RECT rect = {0, 0, 700, 358};
    // Capitals change only the city and the country. fields[4] switches the name line, and a
    // printed sender comes first as an item of its own.
    const struct {
        int printSender;
        int name;
        int capitals;
        const char* texts;
    } cases[] = {
        {0, 1, 0, "Firma\nAnrede\nName\nStrasse\nStadt\nLand|"},
        {0, 0, 1, "Firma\nAnrede\nStrasse\nSTADT\nLAND|"},
        {1, 1, 0, "Absender Weg 1|Firma\nAnrede\nName\nStrasse\nStadt\nLand|"},
    };
    for (const auto& c : cases) {
        design.printSender = c.printSender;
        design.fields[4] = c.name;
        design.capitals = c.capitals;
        CPrintDocument doc;
        DrawSampleLabel(&doc, design, true, rect);
        EXPECT_EQ(c.texts, TextsOf(doc));
    }

    // A sample handed in: its texts of the chosen fields.
    CAddressTexts sample;
    sample.columns[COLUMN_NAME] = "Erika Muster";
    sample.columns[COLUMN_COUNTRY] = "Nederland";
    sample.columns[COLUMN_PHONE] = "070 1234";
    SetLabelSample(&sample);
    CPrintDocument doc;
    design.printSender = 0;
    design.fields[COLUMN_NAME] = 1;
    design.fields[COLUMN_PHONE] = 1;
    design.capitals = 1;
    DrawSampleLabel(&doc, design, true, rect);
    // The sample is a local object handed over by address, so it is withdrawn before it goes out
    // of scope.
    SetLabelSample(nullptr);
    // Chosen fields without text, such as the company, leave no empty line, and the phone number
    // gets its label in front.
    EXPECT_EQ("Erika Muster\nNEDERLAND\nTelefon: 070 1234|", TextsOf(doc));
}

}  // namespace
