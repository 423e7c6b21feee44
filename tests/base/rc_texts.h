#pragma once
// The texts a resource script shows: dialog captions, control texts, menu
// item and popup texts and string-table texts, read from the UTF-8 script
// and given as the Windows-1252 bytes the program sees at run time.
//
// Only DIALOG, DIALOGEX, MENU, MENUEX and STRINGTABLE resources are read;
// every other resource (accelerators, bitmaps, version information...) and
// preprocessor lines are stepped over. Inside a dialog only the text right
// after a text-bearing control keyword counts (not the class name of a
// CONTROL, not the face name of FONT); a CONTROL whose first argument is a
// number (a bitmap) has no text.

#include <string>
#include <vector>

enum RcTextKind {
    rcCaption,
    rcControl,
    rcMenu,
    rcString
};

struct RcText {
    std::string text;  // Windows-1252, escapes resolved
    RcTextKind kind;
    std::string resource;  // the resource's name or number as written
    std::string group;     // texts sharing keyboard accelerators: one dialog or one popup level
    int line;
};

// Reads script (UTF-8). FALSE with error ("line N: ...") for an
// unterminated string or block, an unknown escape or a character
// Windows-1252 lacks.
bool ReadRcTexts(const std::string& script, std::vector<RcText>& texts, std::string& error);

// The quoted "*.rc" names of the #include lines, in order.
std::vector<std::string> RcIncludes(const std::string& script);

// The accelerator characters of text: each "&" not doubled marks the
// character after it (upper-cased).
std::string AcceleratorKeys(const std::string& text);
