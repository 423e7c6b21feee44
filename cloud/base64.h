#pragma once
// Base64 with the standard alphabet and "=" fill, in the line form of
// mail bodies: lines of 76 characters separated by CR LF, no line break
// after the last line. The decoder skips every character outside the
// alphabet and stops at the first "=".

#include <string>

#include "fw/cstring.h"
#include "fw/platform.h"

CString EncodeBase64Lines(const BYTE* bytes, size_t count);
// FALSE when the text holds more than limit bytes of data or ends inside
// a group of one character; out holds the decoded bytes otherwise.
BOOL DecodeBase64(const char* text, size_t length, size_t limit, std::string& out);
