#pragma once
// Rewrites of a text in place: numeric character references to UTF-8, and
// accented letters folded to ASCII for sort keys.

#include "fw/cstring.h"

// Replaces every "&#<decimal>;" by the UTF-8 bytes of its code point. The
// number runs to the next ";" or the end of the text and is read like atol.
// 0, surrogates, values above U+10FFFF and negative numbers give "?". The
// result is UTF-8 inside a CString; callers follow with Utf8ToAnsiInPlace.
// Returns 1.
int DecodeNumericEntities(CString& text);

// Replaces the 23 accented Windows-1252 letters of German, French and Spanish
// names by plain letters (Ä -> AE, ß -> ss, é -> e, ...).
void TransliterateToAscii(CString& text);

// Makes outside text (contact data, server messages, file names) safe to
// put into mark-up: "<" and ">" become the single angle quotes 0x8B and
// 0x9B, so the text can never form a tag, a button or a link region.
CString EscapeMarkupText(const CString& text);
