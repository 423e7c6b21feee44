#pragma once
// Reversible scrambling of short texts (account keys in "data.ini", the
// name=value texts of online rows). No key: the fixed alphabet alone turns
// it back, so the alphabet must never change (scrambled texts are stored in
// files and on the server).
//
// The scrambled form of a text of n bytes has 2 + 2n characters, all from
// the alphabet: the seed and one value per byte, as hexadecimal digits
// shifted by their position.

#include "fw/cstring.h"

// seed 1-48 gives a fixed form; 0 (and any value outside 0-48) picks one at
// random. An empty text gives two characters.
CString ScrambleString(const CString& text, int seed = 0);
// Every byte 1-255 comes back unchanged. Characters outside the alphabet
// pass through, so a text not made by ScrambleString gives meaningless
// bytes, never a failure.
CString UnscrambleString(const CString& text);

// The 36 characters of the alphabet.
const char* GetScrambleAlphabet();
