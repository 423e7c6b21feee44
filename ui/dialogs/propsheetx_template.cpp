/*
 * Walks a dialog template once to find where its style, font block and items lie, then measures,
 * patches or rebuilds it from those offsets. Parse fills Parts through Reader, whose failure flag
 * is sticky, so one check can cover several reads. Each public function parses its input afresh
 * and gives its failure result before it writes to the caller's buffers.
 */
#include "ui/dialogs/propsheetx_template.h"

#include <cstring>

namespace {

const DWORD kSetFont = 0x40;  // DS_SETFONT

class Reader {
public:
    Reader(const BYTE* data, size_t size) : m_data(data), m_size(size) {}

    bool Skip(size_t n)
    {
        // Compared with what is left, not as m_pos + n, so a huge n cannot wrap round. m_pos never
        // passes m_size, which keeps the subtraction valid.
        if (!m_ok || n > m_size - m_pos) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }
    WORD Word()
    {
        if (!m_ok || m_size - m_pos < 2) {
            m_ok = false;
            return 0;
        }
        WORD w = (WORD)(m_data[m_pos] | (m_data[m_pos + 1] << 8));
        m_pos += 2;
        return w;
    }
    // Reads at an absolute offset and neither moves the position nor sets m_ok; Parse has already
    // skipped past the style field when it calls this.
    DWORD Dword(size_t at) const
    {
        if (at + 4 > m_size)
            return 0;
        return (DWORD)m_data[at] | ((DWORD)m_data[at + 1] << 8) | ((DWORD)m_data[at + 2] << 16) |
               ((DWORD)m_data[at + 3] << 24);
    }
    // A zero-terminated UTF-16 string.
    void String()
    {
        // Ends on malformed input too, since a failed Word returns 0.
        while (m_ok && Word() != 0) {
        }
    }
    // 0x0000 none, 0xFFFF + ordinal, or a string.
    void StringOrOrdinal()
    {
        WORD first = Word();
        if (first == 0xFFFF)
            Word();
        else if (first != 0)
            String();
    }
    void AlignDword()
    {
        size_t pad = (4 - m_pos % 4) % 4;
        if (pad)
            Skip(pad);
    }

    size_t m_pos = 0;
    bool m_ok = true;

private:
    const BYTE* m_data;
    size_t m_size;
};

struct Parts {
    bool extended = false;
    DWORD style = 0;
    size_t styleAt = 0;
    WORD count = 0;
    size_t fontAt = 0;   // start of the font block (or where it would be)
    size_t fontEnd = 0;  // end of the font block (== fontAt without a font)
    size_t itemsAt = 0;  // first item (DWORD-aligned)
    size_t end = 0;      // end of the last item
};

bool Parse(const BYTE* data, size_t size, Parts* parts)
{
    Reader r(data, size);
    if (size < 4)
        return false;
    parts->extended = data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF;
    if (parts->extended) {
        parts->styleAt = 12;
        if (!r.Skip(16))
            return false;
    } else {
        parts->styleAt = 0;
        if (!r.Skip(8))
            return false;
    }
    parts->style = r.Dword(parts->styleAt);
    parts->count = r.Word();
    r.Skip(8);            // x, y, cx, cy
    r.StringOrOrdinal();  // menu
    r.StringOrOrdinal();  // class
    r.String();           // title
    if (!r.m_ok)
        return false;
    parts->fontAt = r.m_pos;
    if (parts->style & kSetFont) {
        r.Word();
        if (parts->extended)
            r.Skip(4);
        r.String();
    }
    if (!r.m_ok)
        return false;
    parts->fontEnd = r.m_pos;
    for (WORD i = 0; i < parts->count; ++i) {
        // The offset is aligned, not the address: a title ending at 50 puts the next item at 52.
        // The padding comes before an item, so end has none after the last.
        r.AlignDword();
        if (i == 0)
            parts->itemsAt = r.m_pos;
        r.Skip(parts->extended ? 24 : 18);
        r.StringOrOrdinal();  // class
        r.StringOrOrdinal();  // title
        WORD extra = r.Word();
        r.Skip(extra);
        if (!r.m_ok)
            return false;
    }
    if (parts->count == 0) {
        size_t aligned = (r.m_pos + 3) / 4 * 4;
        parts->itemsAt = aligned <= size ? aligned : r.m_pos;
    }
    parts->end = r.m_pos;
    return true;
}

void PutWord(std::vector<BYTE>& out, WORD w)
{
    out.push_back((BYTE)(w & 0xFF));
    out.push_back((BYTE)(w >> 8));
}

}  // namespace

size_t GetDialogTemplateSize(const BYTE* data, size_t maxSize)
{
    Parts parts;
    if (!data || !Parse(data, maxSize, &parts))
        return 0;
    return parts.end;
}

std::vector<BYTE> SetDialogTemplateFont(const BYTE* data, size_t size, const char* face, WORD points)
{
    std::vector<BYTE> out;
    Parts parts;
    if (!data || !Parse(data, size, &parts))
        return out;
    // Header, menu, class and title are taken over as they are; the item count stays right because
    // no item is added or dropped.
    out.assign(data, data + parts.fontAt);
    const DWORD style = parts.style | kSetFont;
    for (int i = 0; i < 4; ++i)
        out[parts.styleAt + i] = (BYTE)(style >> (8 * i));
    PutWord(out, points);
    if (parts.extended) {
        if (parts.style & kSetFont) {
            // Steps over the old point size and keeps the four bytes after it: weight, italic and
            // character set.
            out.insert(out.end(), data + parts.fontAt + 2, data + parts.fontAt + 6);
        } else {
            PutWord(out, 400);  // normal weight
            out.push_back(0);   // not italic
            out.push_back(1);   // DEFAULT_CHARSET
        }
    }
    // Each byte of face becomes one UTF-16 unit, which suits ASCII names. The cast to BYTE stops a
    // char above 127 from being sign-extended.
    for (const char* p = face; *p; ++p)
        PutWord(out, (BYTE)*p);
    PutWord(out, 0);
    if (parts.count > 0) {
        // Items begin on a multiple of 4 in both buffers, so the padding between them stays right
        // after the move. If the new font block ends at 62, two zeros follow and items from offset
        // 52 land at 64.
        while (out.size() % 4)
            out.push_back(0);
        out.insert(out.end(), data + parts.itemsAt, data + parts.end);
    }
    return out;
}

bool ClearDialogTemplateStyle(BYTE* data, size_t size, DWORD bits)
{
    Parts parts;
    if (!data || !Parse(data, size, &parts))
        return false;
    const DWORD style = parts.style & ~bits;
    for (int i = 0; i < 4; ++i)
        data[parts.styleAt + i] = (BYTE)(style >> (8 * i));
    return true;
}

bool GetDialogTemplateFont(const BYTE* data, size_t size, WORD* points, char* face, size_t faceSize)
{
    Parts parts;
    if (!data || faceSize == 0 || !Parse(data, size, &parts) || !(parts.style & kSetFont))
        return false;
    size_t at = parts.fontAt;
    *points = (WORD)(data[at] | (data[at + 1] << 8));
    at += parts.extended ? 6 : 2;
    size_t n = 0;
    while (at + 1 < parts.fontEnd) {
        WORD ch = (WORD)(data[at] | (data[at + 1] << 8));
        at += 2;
        if (ch == 0)
            break;
        // A longer face is cut to faceSize - 1 characters, which leaves room for the closing 0;
        // units from 0x100 up become '?'.
        if (n + 1 < faceSize)
            face[n++] = ch < 0x100 ? (char)ch : '?';
    }
    face[n] = 0;
    return true;
}
