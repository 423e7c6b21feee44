// Dialog templates get the sheet's UI font: classic and extended templates,
// with and without a font of their own, keep their items intact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/dialogs/propsheetx_template.h"

namespace {

// Builds a template byte by byte.
class Bytes {
public:
    // Appends the word low byte first, as templates store it: 0x0080 becomes 80 00. Returning the
    // object lets the fields be written as one chain in template order.
    Bytes& W(WORD w)
    {
        m.push_back((BYTE)(w & 0xFF));
        m.push_back((BYTE)(w >> 8));
        return *this;
    }
    // The low word goes first, so 0x80C80000 becomes 00 00 C8 80.
    Bytes& D(DWORD d)
    {
        W((WORD)(d & 0xFFFF));
        return W((WORD)(d >> 16));
    }
    // Each char becomes one 16-bit unit, with a zero word at the end. The cast to BYTE keeps chars
    // above 0x7F from being sign-extended.
    Bytes& S(const char* s)
    {
        for (; *s; ++s) W((BYTE)*s);
        return W(0);
    }
    Bytes& B(BYTE b)
    {
        m.push_back(b);
        return *this;
    }
    // Template items start on a DWORD boundary counted from the template's start, which is the
    // start of m. With 50 bytes written, two zeros bring it to 52.
    Bytes& Align()
    {
        while (m.size() % 4) m.push_back(0);
        return *this;
    }
    std::vector<BYTE> m;
};

// DS_SETFONT (0x40) is left out; the builders add it only when they also write a font block.
const DWORD kStyle = 0x80C80000;  // popup, caption, system menu

// Builds a classic template: style, extended style, item count and rectangle take 18 bytes, then
// come menu, class, title, the optional font and the items.
std::vector<BYTE> Classic(bool font, const char* face, int items)
{
    Bytes b;
    // The style bit and the font block must agree, because a reader looks for the font only if
    // 0x40 is set.
    b.D(kStyle | (font ? 0x40 : 0)).D(0).W((WORD)items).W(0).W(0).W(200).W(100);
    b.W(0).W(0).S("Seite");
    if (font)
        b.W(8).S(face);
    for (int i = 0; i < items; ++i) {
        b.Align().D(0x50010000).D(0).W(5).W((WORD)(5 + 20 * i)).W(80).W(14).W((WORD)(1000 + i));
        // 0xFFFF announces an ordinal, and 0x0080 is the button class. The last zero word says
        // that no creation data follow.
        b.W(0xFFFF).W(0x0080).S(i ? "Zweiter" : "Erster").W(0);
    }
    return b.m;
}

// Builds an extended template, known by the words 1 and 0xFFFF at its start. Here the style comes
// after the help id and the extended style, at offset 12.
std::vector<BYTE> Extended(bool font, int items, WORD extraBytes)
{
    Bytes b;
    b.W(1).W(0xFFFF).D(0).D(0).D(kStyle | (font ? 0x40 : 0)).W((WORD)items).W(0).W(0).W(200).W(100);
    // The menu is given as ordinal 7, two words instead of a string, so a parser has to handle
    // this form too.
    b.W(0xFFFF).W(7).S("").S("Seite");
    if (font)
        b.W(8).W(700).B(1).B(238).S("MS Shell Dlg");
    for (int i = 0; i < items; ++i) {
        // Unlike a classic item, this one puts help id and extended style before the style, and
        // its id takes a DWORD.
        b.Align().D(0).D(0).D(0x50010000).W(5).W((WORD)(5 + 20 * i)).W(80).W(14).D((DWORD)(2000 + i));
        // The last word counts the creation bytes that follow. Three bytes leave an odd length, so
        // the next item depends on Align.
        b.S("Button").S(i ? "Zweiter" : "Erster").W(extraBytes);
        for (WORD k = 0; k < extraBytes; ++k)
            b.B((BYTE)(0xA0 + k));
    }
    return b.m;
}

// The items of a template: everything after its first item's offset.
std::vector<BYTE> ItemBytes(const std::vector<BYTE>& t, size_t itemsAt)
{
    return std::vector<BYTE>(t.begin() + (long)itemsAt, t.end());
}

// Returns the size of t if the marker does not occur, which the caller uses to recognise a
// template without items.
size_t FirstItemOffset(const std::vector<BYTE>& t, const std::vector<BYTE>& marker)
{
    auto it = std::search(t.begin(), t.end(), marker.begin(), marker.end());
    return (size_t)(it - t.begin());
}

TEST(SheetTemplate, FontIsSetAndItemsSurvive)
{
    struct Case {
        const char* name;
        std::vector<BYTE> t;
        bool extended;
    };
    // The faces are shorter and longer than "Segoe UI", so the items move both ways. From "Arial"
    // the font block grows by 3 characters, or 6 bytes, and the padding before the items has to be
    // worked out anew.
    const Case cases[] = {
        {"classic with a short face", Classic(true, "Arial", 2), false},
        {"classic with a long face", Classic(true, "Microsoft Sans Serif", 2), false},
        {"classic without font", Classic(false, "", 2), false},
        {"classic without items", Classic(true, "Arial", 0), false},
        {"extended with font and creation data", Extended(true, 2, 3), true},
        {"extended without font", Extended(false, 1, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The measured size must be the exact length, so the walk over all items ends on the last
        // byte.
        ASSERT_EQ(GetDialogTemplateSize(c.t.data(), c.t.size()), c.t.size());
        std::vector<BYTE> out = SetDialogTemplateFont(c.t.data(), c.t.size(), "Segoe UI", 9);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(GetDialogTemplateSize(out.data(), out.size()), out.size());
        WORD points = 0;
        char face[64] = {};
        ASSERT_TRUE(GetDialogTemplateFont(out.data(), out.size(), &points, face, sizeof(face)));
        EXPECT_EQ(points, 9);
        EXPECT_STREQ(face, "Segoe UI");
        // The items are byte for byte the same and start on a DWORD boundary.
        // Found by the items' style 0x50010000 (after the extended form's help id and extended style).
        std::vector<BYTE> marker = c.extended ? std::vector<BYTE>{0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x01, 0x50}
                                              : std::vector<BYTE>{0x00, 0x00, 0x01, 0x50};
        size_t inAt = FirstItemOffset(c.t, marker);
        size_t outAt = FirstItemOffset(out, marker);
        if (inAt < c.t.size()) {  // a template without items has none to compare
            EXPECT_EQ(outAt % 4, 0u);
            // The comparison runs to the end of both templates and so includes the padding between
            // items, which stays the same because both first items are aligned.
            EXPECT_EQ(ItemBytes(out, outAt), ItemBytes(c.t, inAt));
        }
    }
}

TEST(SheetTemplate, ExtendedFontKeepsWeightAndCharset)
{
    std::vector<BYTE> t = Extended(true, 1, 0);
    std::vector<BYTE> out = SetDialogTemplateFont(t.data(), t.size(), "Segoe UI", 9);
    // weight 700, italic 1, charset 238 follow the point size.
    const BYTE kept[] = {9, 0, 0xBC, 0x02, 1, 238, 'S', 0};
    // 0xBC 0x02 is 700 with its low byte first. The S and the zero are the new face's first
    // character, so the fields must directly precede the name.
    auto it = std::search(out.begin(), out.end(), std::begin(kept), std::end(kept));
    EXPECT_NE(it, out.end());
}

TEST(SheetTemplate, StyleBitsAreClearedInPlace)
{
    const DWORD visible = 0x10000000;
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        std::vector<BYTE> t = extended ? Extended(true, 2, 1) : Classic(true, "Arial", 2);
        // In the extended form 4 bytes of version and signature, 4 of help id and 4 of extended
        // style come before the style.
        const size_t styleAt = extended ? 12 : 0;
        const DWORD style = (kStyle | visible | 0x40);
        for (int i = 0; i < 4; ++i)
            t[styleAt + i] = (BYTE)(style >> (8 * i));
        // Only the four style bytes are changed in the copy, so the comparison also catches a
        // write anywhere else.
        std::vector<BYTE> expected = t;
        const DWORD cleared = style & ~visible;
        for (int i = 0; i < 4; ++i)
            expected[styleAt + i] = (BYTE)(cleared >> (8 * i));
        ASSERT_TRUE(ClearDialogTemplateStyle(t.data(), t.size(), visible));
        EXPECT_EQ(t, expected);
        // The font block is still found: the rest of the style is kept.
        WORD points = 0;
        char face[64] = {};
        EXPECT_TRUE(GetDialogTemplateFont(t.data(), t.size(), &points, face, sizeof(face)));
    }
    std::vector<BYTE> t = Classic(true, "Arial", 2);
    const std::vector<BYTE> before = t;
    // The fixed classic header takes 18 bytes, so 17 cut into it. The call must fail and leave the
    // bytes untouched.
    EXPECT_FALSE(ClearDialogTemplateStyle(t.data(), 17, visible)) << "cut short";
    EXPECT_EQ(t, before);
    EXPECT_FALSE(ClearDialogTemplateStyle(nullptr, 100, visible));
}

TEST(SheetTemplate, MalformedTemplatesAreRefused)
{
    std::vector<BYTE> t = Classic(true, "Arial", 2);
    // 0, 3 and 17 end inside the header, 30 ends inside the title, which fills bytes 22 to 33, and
    // the last cut takes half of the final item's creation data count.
    for (size_t cut : {size_t(0), size_t(3), size_t(17), size_t(30), t.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(GetDialogTemplateSize(t.data(), cut), 0u);
        EXPECT_TRUE(SetDialogTemplateFont(t.data(), cut, "Segoe UI", 9).empty());
    }
    // Creation data claiming more bytes than remain.
    std::vector<BYTE> e = Extended(true, 1, 2);
    // The last four bytes are the count word and its 2 data bytes. Its low byte turns 2 into 255,
    // with only 2 bytes left.
    e[e.size() - 4] = 0xFF;
    EXPECT_EQ(GetDialogTemplateSize(e.data(), e.size()), 0u);
    EXPECT_EQ(GetDialogTemplateSize(nullptr, 100), 0u);
}

}  // namespace
