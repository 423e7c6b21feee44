#pragma once
// Dialog templates in memory, classic (DLGTEMPLATE) and extended
// (DLGTEMPLATEEX), as the property sheet rewrites them: the pages' templates
// and the sheet's own get the UI font before their windows are made.
//
// Layout read here (all fields little-endian, strings UTF-16):
//   header   classic: style, exStyle (DWORD), count (WORD), x, y, cx, cy (short)  18 bytes
//            extended: version 1, 0xFFFF, helpId, exStyle, style (DWORD),
//                      count (WORD), x, y, cx, cy                               26 bytes
//   menu, class       0x0000 none | 0xFFFF + ordinal | string
//   title             string
//   font (DS_SETFONT) points (WORD); extended: weight (WORD), italic, charset (BYTE); face string
//   items, each DWORD-aligned from the template's start:
//            classic: style, exStyle, x, y, cx, cy, id (WORD)                   18 bytes
//            extended: helpId, exStyle, style, x, y, cx, cy, id (DWORD)         24 bytes
//            class, title (0xFFFF + ordinal | string), creation data: a byte
//            count (WORD) and that many bytes
// Everything is bounds-checked: a template that runs past its buffer counts
// as malformed.

#include <cstddef>
#include <vector>

#include "fw/platform.h"

// The size in bytes of the template, 0 when it is malformed within maxSize.
size_t GetDialogTemplateSize(const BYTE* data, size_t maxSize);

// A copy of the template with its font set to face at points (DS_SETFONT
// added when the template had no font; weight, italic and character set
// kept, or normal weight and the default character set when added). Empty
// when the template is malformed.
std::vector<BYTE> SetDialogTemplateFont(const BYTE* data, size_t size, const char* face, WORD points);

// Clears bits of the template's window style in place; false (the template
// untouched) when it is malformed within size.
bool ClearDialogTemplateStyle(BYTE* data, size_t size, DWORD bits);

// The template's font: points and face; false when it has none or is
// malformed.
bool GetDialogTemplateFont(const BYTE* data, size_t size, WORD* points, char* face, size_t faceSize);
