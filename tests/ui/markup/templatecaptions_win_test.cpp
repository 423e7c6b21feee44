// Every dialog template the program carries, read from the linked
// resources: no caption of a control the mark-up engine converts (and none
// of the help pane) holds mark-up that the control would show as text: a
// second kind tag, or a tag its text engine does not take.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/controls/buttons_logic.h"
#include "ui/markup/dlgmarkup_logic.h"
#include "ui/markup/markuptokens.h"

namespace {

const DWORD kHelpPane = 49321;  // the dialog base's help pane

struct TemplateControl {
    std::string cls;      // "Button", "Static", ... (ordinal classes named)
    std::string caption;  // code page 1252
    DWORD style = 0;
    DWORD id = 0;
};

class TemplateReader {
public:
    TemplateReader(const BYTE* data, DWORD size) : p_(data), end_(data + size) {}

    bool Read(std::vector<TemplateControl>& controls)
    {
        const bool ex = size() >= 4 && Word(0) == 1 && Word(2) == 0xFFFF;
        WORD count = 0;
        DWORD style = 0;
        if (ex) {
            Skip(8);  // version, signature, help id
            Skip(4);  // extended style
            style = Dword();
            count = NextWord();
        } else {
            style = Dword();
            Skip(4);
            count = NextWord();
        }
        Skip(8);        // x, y, cx, cy
        SkipSzOrOrd();  // menu
        SkipSzOrOrd();  // class
        NextString();   // title
        if (style & DS_SETFONT) {
            Skip(ex ? 6 : 2);
            NextString();
        }
        for (WORD i = 0; i < count && ok_; ++i) {
            Align();
            TemplateControl c;
            if (ex) {
                Skip(8);  // help id, extended style
                c.style = Dword();
                Skip(8);
                c.id = Dword();
            } else {
                c.style = Dword();
                Skip(4);
                Skip(8);
                c.id = NextWord();
            }
            c.cls = ClassName();
            c.caption = NextString();
            const WORD extra = NextWord();
            Skip(extra);
            controls.push_back(c);
        }
        return ok_;
    }

private:
    size_t size() const { return (size_t)(end_ - p_); }
    WORD Word(size_t at) const { return (WORD)(p_[at] | (p_[at + 1] << 8)); }
    void Skip(size_t n)
    {
        if (size() < n) {
            ok_ = false;
            p_ = end_;
            return;
        }
        p_ += n;
    }
    WORD NextWord()
    {
        if (size() < 2) {
            ok_ = false;
            return 0;
        }
        const WORD w = Word(0);
        p_ += 2;
        return w;
    }
    DWORD Dword()
    {
        const DWORD low = NextWord();
        return low | ((DWORD)NextWord() << 16);
    }
    void Align()
    {
        while (((uintptr_t)p_ & 3) != 0 && p_ < end_)
            ++p_;
    }
    std::wstring Wide()
    {
        std::wstring s;
        for (WORD w = NextWord(); ok_ && w != 0; w = NextWord())
            s.push_back((wchar_t)w);
        return s;
    }
    static std::string ToAnsi(const std::wstring& w)
    {
        if (w.empty())
            return std::string();
        const int n = WideCharToMultiByte(1252, 0, w.c_str(), (int)w.size(), nullptr, 0, nullptr, nullptr);
        std::string s((size_t)n, '\0');
        WideCharToMultiByte(1252, 0, w.c_str(), (int)w.size(), &s[0], n, nullptr, nullptr);
        return s;
    }
    std::string NextString()
    {
        if (size() >= 2 && Word(0) == 0xFFFF) {
            Skip(4);
            return std::string();
        }
        return ToAnsi(Wide());
    }
    void SkipSzOrOrd() { NextString(); }
    std::string ClassName()
    {
        if (size() >= 4 && Word(0) == 0xFFFF) {
            const WORD atom = Word(2);
            Skip(4);
            static const char* const kAtoms[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
            return atom >= 0x80 && atom <= 0x85 ? kAtoms[atom - 0x80] : "ordinal";
        }
        // A class named in the script ("BUTTON", "Static") in the spelling
        // of the ordinal classes, since window classes ignore case.
        std::string name = ToAnsi(Wide());
        for (const char* known : {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"})
            if (_stricmp(name.c_str(), known) == 0)
                name = known;
        return name;
    }

    const BYTE* p_;
    const BYTE* end_;
    bool ok_ = true;
};

struct DialogTemplate {
    UINT id = 0;
    std::vector<TemplateControl> controls;
};

BOOL CALLBACK CollectDialog(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR param)
{
    auto* out = reinterpret_cast<std::vector<DialogTemplate>*>(param);
    DialogTemplate t;
    t.id = IS_INTRESOURCE(name) ? (UINT)(UINT_PTR)name : 0;
    HRSRC info = FindResourceW(module, name, (LPCWSTR)RT_DIALOG);
    HGLOBAL handle = info ? LoadResource(module, info) : nullptr;
    const BYTE* data = handle ? (const BYTE*)LockResource(handle) : nullptr;
    if (data && TemplateReader(data, SizeofResource(module, info)).Read(t.controls))
        out->push_back(t);
    else
        ADD_FAILURE() << "template " << t.id << " cannot be read";
    return TRUE;
}

std::vector<DialogTemplate> AllTemplates()
{
    std::vector<DialogTemplate> all;
    EnumResourceNamesW(GetModuleHandleW(nullptr), (LPCWSTR)RT_DIALOG, CollectDialog, (LONG_PTR)&all);
    return all;
}

// The closed "<...>" tokens of a text, as the text engines cut them: a "<"
// runs to the first ">" or blank; one ended by a blank is a word.
std::vector<std::string> ClosedTags(const std::string& text)
{
    std::vector<std::string> tags;
    for (size_t i = text.find('<'); i != std::string::npos; i = text.find('<', i + 1)) {
        size_t j = i + 1;
        while (j < text.size() && text[j] != '>' && text[j] != ' ')
            ++j;
        if (j < text.size() && text[j] == '>')
            tags.push_back(text.substr(i, j - i + 1));
    }
    return tags;
}

bool IsTextTag(const std::string& tag)
{
    return markuptokens::LookUpTextTag(tag.c_str(), (int)tag.size()) != markuptokens::TT_NONE;
}

bool IsViewTag(const std::string& tag)
{
    int number = 0;
    return markuptokens::LookUpViewTag(tag.c_str(), (int)tag.size(), number) != markuptokens::VT_NONE;
}

// What of the caption the control shows as text although it is mark-up;
// empty when it shows none.
std::string UntakenMarkup(const TemplateControl& c)
{
    std::string untaken;
    auto require = [&](const std::string& shown, bool (*takes)(const std::string&)) {
        for (const std::string& tag : ClosedTags(shown))
            if (!takes || !takes(tag))
                untaken += tag;
    };
    if (c.cls == "Button" && (WORD)c.id != 0xFFFF) {
        const MarkupButtonMatch m = MatchMarkupButton(CString(c.caption.c_str()), c.style & 0xF, TRUE);
        switch (m.m_Kind) {
        case MK_HTMLTEXT: {
            int icon = -1;
            require(ParseSymPrefix(m.m_Rest, icon).GetString(), IsTextTag);
            break;
        }
        case MK_HTML:
            require(m.m_Rest.GetString(), IsViewTag);
            break;
        case MK_CHECKBOX:
            require(ParseCheckCaption(m.m_Rest).m_Text.GetString(), nullptr);
            break;
        case MK_GROUPBOX:
            require(ParseGroupTitle(m.m_Rest).m_Text.GetString(), nullptr);
            break;
        case MK_PUSHBUTTON:
            require(ParseButtonCaption(m.m_Rest).m_Text.GetString(), nullptr);
            break;
        case MK_COUNT:
            // The help pane reads its own tags; other controls the engine
            // leaves alone are their dialog's to convert.
            if (c.id == kHelpPane) {
                CString rest = m.m_Rest.IsEmpty() ? CString(c.caption.c_str()) : m.m_Rest;
                rest.Replace("<help>", "");
                CString token;
                int kind = 0;
                while (NextHelpToken(token, rest, kind))
                    if (kind == HT_WORD && token.GetLength() > 1 && token[0] == '<')
                        untaken += std::string(token.GetString()) + ">";
            }
            break;
        default: {
            // A second kind tag after the first is shown as it stands.
            const MarkupButtonMatch inner = MatchMarkupButton(m.m_Rest, 0, FALSE);
            if (!inner.m_Tag.IsEmpty())
                untaken += inner.m_Tag.GetString();
            break;
        }
        }
    }
    return untaken;
}

TEST(TemplateCaptions, EveryTemplateIsReadAndItsCaptionsHoldOnlyMarkupTheirControlTakes)
{
    const std::vector<DialogTemplate> all = AllTemplates();
    ASSERT_GT(all.size(), 20u) << "the program's dialog templates are not linked";
    size_t converted = 0;
    for (const DialogTemplate& t : all) {
        for (const TemplateControl& c : t.controls) {
            const std::string untaken = UntakenMarkup(c);
            EXPECT_EQ(untaken, "") << "template " << t.id << ", control " << (int)(short)c.id << " (" << c.cls
                                   << "): \"" << c.caption << "\"";
            if (c.cls == "Button" && !c.caption.empty() && c.caption[0] == '<')
                ++converted;
        }
    }
    // The reader found the tagged captions, so the check above saw them.
    EXPECT_GT(converted, 50u);
}

// The check itself, on captions of the kinds it reads.
TEST(TemplateCaptions, UntakenMarkupIsFoundPerControlKind)
{
    struct Case {
        const char* cls;
        const char* caption;
        DWORD style;
        const char* untaken;
    } const cases[] = {
        {"Button", "<ctext><link>Normal</link>", BS_OWNERDRAW, ""},
        {"Button", "<htext><ctext><link>Normal</link>", BS_OWNERDRAW, "<ctext>"},
        {"Button", "<htext><h1><blue>Titel", BS_OWNERDRAW, ""},
        {"Button", "<htext>sym:3<b>Fett</b>", BS_OWNERDRAW, ""},
        {"Button", "<html>Text<br><strong>x</strong>", BS_OWNERDRAW, ""},
        {"Button", "<html><link>x</link>", BS_OWNERDRAW, "<link></link>"},
        {"Button", "<h1><b>Option", BS_AUTOCHECKBOX, ""},
        {"Button", "<red>Option", BS_AUTOCHECKBOX, "<red>"},
        {"Button", "<head><htext>Kopf", BS_OWNERDRAW, "<htext>"},
        {"Button", "<b>Gruppe", BS_GROUPBOX, ""},
        {"Button", "OK", BS_DEFPUSHBUTTON, ""},
        {"Button", "a < b > c", BS_PUSHBUTTON, ""},
        {"Button", "<b>Wiederholen", BS_PUSHBUTTON, ""},
        {"Button", "<i>Wiederholen", BS_PUSHBUTTON, "<i>"},
    };
    for (const Case& k : cases) {
        TemplateControl c;
        c.cls = k.cls;
        c.caption = k.caption;
        c.style = k.style;
        c.id = 100;
        EXPECT_EQ(UntakenMarkup(c), k.untaken) << k.caption;
    }
    TemplateControl help;
    help.cls = "Button";
    help.style = BS_OWNERDRAW;
    help.id = kHelpPane;
    help.caption = "<help><h1>Hilfe</h1><br>Text <i>kursiv";
    EXPECT_EQ(UntakenMarkup(help), "<i>");
}

}  // namespace
