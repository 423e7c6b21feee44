/*
 * Cuts mark-up text into tokens and matches them against the tag tables, ignoring the case of
 * ASCII letters. The view pass takes a length from NextViewToken and gives a token starting with
 * "<" to LookUpViewTag; VT_NONE means the token is shown as text. Tokens are pointers into the
 * text with a length, not strings of their own.
 */
#include "ui/markup/markuptokens.h"

#include <cstdlib>
#include <cstring>

namespace markuptokens {

namespace {

char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The position is the ViewTag value, so table and enum must change together. Entries without ">"
// are the numeric tags, matched by prefix.
const char* const kViewTags[24] = {
    "<br>",
    "<strong>",
    "</strong>",
    "<red>",
    "</red>",
    "<hr>",
    "<yellowline>",
    "<tab",
    "<img",
    "<bmp",
    "<h1>",
    "</h1>",
    "<rtab",
    "<smallhr>",
    "<newline",
    "<hbmp>",
    "<button>",
    "</button>",
    "<b>",
    "</b>",
    "<blue>",
    "</blue>",
    "<green>",
    "</green>",
};

// Indexed by TextTag in the same way; entry 0 stands for TT_NONE and is skipped by the lookup.
const char* const kTextTags[35] = {
    "",
    "<b>",
    "</b>",
    "<u>",
    "</u>",
    "<link>",
    "</link>",
    "<big>",
    "</big>",
    "<br>",
    "<line>",
    "<blue>",
    "</blue>",
    "<red>",
    "</red>",
    "<h1>",
    "</h1>",
    "<green>",
    "</green>",
    "<iblue>",
    "<igreen>",
    "<iyellow>",
    "<ired>",
    "<iwhite>",
    "<right>",
    "<grayline>",
    "<iview>",
    "<igear>",
    "<itablet>",
    "<gray>",
    "</gray>",
    "<mark>",
    "</mark>",
    "<tab>",
    "<br.5>",
};

}  // namespace

bool EqualsNoCase(const char* a, int length, const char* b)
{
    int n = (int)strlen(b);
    if (n != length)
        return false;
    for (int i = 0; i < n; ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

bool StartsWithNoCase(const char* a, int length, const char* prefix)
{
    int n = (int)strlen(prefix);
    if (length < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (LowerAscii(a[i]) != LowerAscii(prefix[i]))
            return false;
    return true;
}

// ---- tokens of the view ----------------------------------------------------

int NextViewToken(const char* text)
{
    // "ab  cd" gives 4 with both blanks, "<b>x" gives 3, and "<a b>" gives 2, an unclosed token
    // that ends up as a word.
    int i = 0;
    if (text[0] == '<') {
        for (i = 1; text[i]; ++i) {
            if (text[i] == '>')
                return i + 1;
            if (text[i] == ' ')
                return i;
        }
        return i;
    }
    while (text[i] && text[i] != ' ' && text[i] != '<')
        ++i;
    if (text[i] == ' ')
        while (text[i] == ' ')
            ++i;
    return i;
}

ViewTag LookUpViewTag(const char* token, int length, int& number)
{
    number = 0;
    // An unclosed tag is treated as text.
    if (length < 2 || token[length - 1] != '>')
        return VT_NONE;
    for (int i = 0; i < 24; ++i)
        if (EqualsNoCase(token, length, kViewTags[i]))
            return (ViewTag)i;
    static const ViewTag numeric[] = {VT_TAB, VT_IMG, VT_BMP, VT_RTAB, VT_NEWLINE};
    for (ViewTag tag : numeric) {
        const char* prefix = kViewTags[tag];
        int n = (int)strlen(prefix);
        if (!StartsWithNoCase(token, length, prefix))
            continue;
        const char* after = token + n;
        // atoi stops at the closing bracket: "<tab20>" gives VT_TAB with 20.
        number = atoi(after);
        if (tag == VT_IMG || tag == VT_BMP) {
            // Image numbers may be 0 or negative, and atoi also returns 0 without digits, so the
            // character itself tells "<img0>" from "<img>". The other numeric tags need at least
            // 1.
            if ((*after >= '0' && *after <= '9') || *after == '-')
                return tag;
        } else if (number >= 1) {
            return tag;
        }
    }
    // Drops the value of a rejected tag such as "<tab0>" or "<tab-3>".
    number = 0;
    return VT_NONE;
}

// ---- tokens of the text control ---------------------------------------------

TextTag LookUpTextTag(const char* token, int length)
{
    for (int i = 1; i < 35; ++i)
        if (EqualsNoCase(token, length, kTextTags[i]))
            return (TextTag)i;
    return TT_NONE;
}

}  // namespace markuptokens
