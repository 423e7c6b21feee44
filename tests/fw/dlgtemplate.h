/*
 * Lays out a dialog template in one growing byte vector: the constructor writes the header, title
 * and font, and each Add pads to four bytes, appends one control and raises the header's item
 * count. Add returns the builder so that calls can be chained. Get points into the vector, so its
 * result holds only until the next Add or the end of the builder.
 */
#pragma once
// Builds dialog templates in memory for the window tests (DLGTEMPLATE with
// its items, WORD-aligned, DWORD-aligned items, class names as text).

#include "fw/platform.h"

#include <string>
#include <vector>

class DialogTemplateBuilder {
public:
    DialogTemplateBuilder(const char* title, DWORD style, short cx, short cy)
    {
        DLGTEMPLATE t = {};
        // DS_SETFONT announces the point size and face name written after the title. Without the
        // flag a reader would take those bytes for the first item.
        t.style = style | DS_SETFONT;
        t.cx = cx;
        t.cy = cy;
        Append(&t, sizeof(t));
        Word(0);  // no menu
        Word(0);  // default class
        Text(title);
        Word(8);
        Text("MS Shell Dlg");
    }

    DialogTemplateBuilder& Add(const char* cls, const char* text, WORD id, DWORD style, short x, short y, short cx, short cy)
    {
        Align(4);
        DLGITEMTEMPLATE it = {};
        it.style = style | WS_CHILD | WS_VISIBLE;
        it.x = x;
        it.y = y;
        it.cx = cx;
        it.cy = cy;
        it.id = id;
        Append(&it, sizeof(it));
        Text(cls);
        Text(text);
        // No creation data follows the item.
        Word(0);
        // The header is looked up afresh because appending may have moved the vector's memory.
        ++reinterpret_cast<DLGTEMPLATE*>(m_data.data())->cdit;
        return *this;
    }

    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_data.data()); }

private:
    void Append(const void* p, size_t n)
    {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_data.insert(m_data.end(), b, b + n);
    }
    void Word(WORD w) { Append(&w, sizeof(w)); }
    void Text(const char* s)
    {
        // The BYTE cast keeps characters above 127 from being sign-extended into a wrong WORD.
        for (; *s; ++s)
            Word((BYTE)*s);
        Word(0);
    }
    void Align(size_t n)
    {
        while (m_data.size() % n)
            m_data.push_back(0);
    }
    std::vector<BYTE> m_data;
};
