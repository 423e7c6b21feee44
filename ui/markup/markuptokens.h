#pragma once
// The tokenizer of the two mark-up layout passes (markuplayoutview.cpp,
// markuplayouttext.cpp): token lengths, the tag tables and case-blind
// matching. Internal to the layout.

#include "fw/platform.h"

namespace markuptokens {

bool EqualsNoCase(const char* a, int length, const char* b);
bool StartsWithNoCase(const char* a, int length, const char* prefix);

inline RECT MakeRect(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

// ---- tokens of the view ----------------------------------------------------

// Length of the token at text: a "<" token runs to the first ">"
// (inclusive) or the first blank (exclusive); any other token runs to the
// first blank and over the blanks after it, or to the next "<".
int NextViewToken(const char* text);

enum ViewTag {
    VT_BR = 0,
    VT_STRONG,
    VT_STRONG_END,
    VT_RED,
    VT_RED_END,
    VT_HR,
    VT_YELLOWLINE,
    VT_TAB,
    VT_IMG,
    VT_BMP,
    VT_H1,
    VT_H1_END,
    VT_RTAB,
    VT_SMALLHR,
    VT_NEWLINE,
    VT_HBMP,
    VT_BUTTON,
    VT_BUTTON_END,
    VT_B,
    VT_B_END,
    VT_BLUE,
    VT_BLUE_END,
    VT_GREEN,
    VT_GREEN_END,
    VT_NONE
};

// The tag a closed token stands for, with its number for the numeric tags.
ViewTag LookUpViewTag(const char* token, int length, int& number);

// ---- tokens of the text control ---------------------------------------------

enum TextTag {
    TT_NONE = 0,
    TT_B,
    TT_B_END,
    TT_U,
    TT_U_END,
    TT_LINK,
    TT_LINK_END,
    TT_BIG,
    TT_BIG_END,
    TT_BR,
    TT_LINE,
    TT_BLUE,
    TT_BLUE_END,
    TT_RED,
    TT_RED_END,
    TT_H1,
    TT_H1_END,
    TT_GREEN,
    TT_GREEN_END,
    TT_IBLUE,
    TT_IGREEN,
    TT_IYELLOW,
    TT_IRED,
    TT_IWHITE,
    TT_RIGHT,
    TT_GRAYLINE,
    TT_IVIEW,
    TT_IGEAR,
    TT_ITABLET,
    TT_GRAY,
    TT_GRAY_END,
    TT_MARK,
    TT_MARK_END,
    TT_TAB,
    TT_BR_HALF
};

TextTag LookUpTextTag(const char* token, int length);

}  // namespace markuptokens
