/*
 * Parses a limited kind of PDF held in memory and turns page content into drawing operations. Load
 * works in a fixed order: cross-reference table, catalog, page tree, a check of each page, then
 * the outline. GetObject parses an object when it is first asked for and keeps it in m_cache.
 * Content streams wait until GetPageOps wants their page; ReadContent then runs the operators and
 * stores the result in the Page. A font, filter or image that cannot be taken makes the whole Load
 * fail through Fail, which empties the reader and keeps only the reason.
 */
#include "print/pdfreader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/charcodec.h"
#include "print/pdfpicture.h"

namespace {

// Bounds against hostile files.
const int kMaxDepth = 32;  // nesting of arrays and dictionaries
// WalkPages calls itself once per level, so this also bounds the stack it uses.
const int kMaxPageTreeDepth = 64;
const int kMaxXrefChain = 16;       // /Prev sections
const double kMaxPageSide = 14400;  // points (200 inches)
const int kMaxImageSide = 20000;
// Decoded pictures take three bytes a pixel, so this allows 192 MiB for one. A picture of 20000 by
// 20000 passes the side limit but not this one.
const size_t kMaxImagePixels = size_t(64) * 1024 * 1024;

bool IsWhite(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    // strchr also finds the terminating zero of its string, so the zero byte has to be ruled out
    // by hand.
    return std::strchr("()<>[]{}/%", c) != nullptr && c != '\0';
}

bool IsRegular(char c)
{
    return !IsWhite(c) && !IsDelimiter(c);
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// One type for every kind of PDF value; type tells which of the other fields count. A stream
// begins as a DICT and is turned into a STREAM by GetObject: it keeps its entries, while its bytes
// stay in m_data and are only pointed at.
struct CPdfReader::Object {
    enum Type {
        NUL,
        BOOLEAN,
        NUMBER,
        STRING,
        NAME,
        ARRAY,
        DICT,
        REF,
        STREAM,
        KEYWORD
    };
    Type type = NUL;
    double number = 0;
    // True for a number written without a point; only such a number can begin a reference.
    bool integer = false;
    bool boolean = false;
    std::string text;  // string bytes, name without '/', keyword
    std::vector<std::shared_ptr<Object>> items;
    std::vector<std::pair<std::string, std::shared_ptr<Object>>> entries;
    int refNumber = 0;
    size_t streamStart = 0;
    size_t streamLength = 0;

    // If a key is there twice, the first one counts. The value may still be a reference, which the
    // caller has to resolve.
    std::shared_ptr<Object> Get(const char* key) const
    {
        for (const auto& entry : entries) {
            if (entry.first == key)
                return entry.second;
        }
        return nullptr;
    }
    bool IsName(const char* name) const { return type == NAME && text == name; }
};

using ObjectPtr = std::shared_ptr<CPdfReader::Object>;

namespace {

using Object = CPdfReader::Object;

// Tokens and objects of the file or of a content stream.
class Lexer {
public:
    // Keeps a reference to data, so the string has to outlive the lexer and must not change
    // meanwhile.
    Lexer(const std::string& data, size_t pos, size_t end) : m_s(data), m_pos(pos), m_end(std::min(end, data.size())) {}

    size_t Pos() const { return m_pos; }
    void Seek(size_t pos) { m_pos = std::min(pos, m_end); }
    // Moves past white space and comments first, so trailing blanks do not look like another
    // token.
    bool AtEnd()
    {
        SkipWhite();
        return m_pos >= m_end;
    }

    void SkipWhite()
    {
        while (m_pos < m_end) {
            char c = m_s[m_pos];
            if (IsWhite(c)) {
                ++m_pos;
            } else if (c == '%') {
                // The line end itself is left for the next round, which skips it as white space.
                while (m_pos < m_end && m_s[m_pos] != '\n' && m_s[m_pos] != '\r')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    // The next object, operators as keywords; null for broken input.
    // References ("n g R") are recognised when allowRefs is set.
    ObjectPtr Next(int depth, bool allowRefs)
    {
        // Arrays and dictionaries come back here with depth + 1, so the limit bounds the
        // recursion.
        if (depth > kMaxDepth)
            return nullptr;
        SkipWhite();
        if (m_pos >= m_end)
            return nullptr;
        const char c = m_s[m_pos];
        auto object = std::make_shared<Object>();
        if (c == '/') {
            ++m_pos;
            object->type = Object::NAME;
            while (m_pos < m_end && IsRegular(m_s[m_pos])) {
                char ch = m_s[m_pos++];
                // "A#20B" becomes "A B". A # without two hex digits after it is kept as an
                // ordinary character.
                if (ch == '#' && m_pos + 1 < m_end && HexValue(m_s[m_pos]) >= 0 && HexValue(m_s[m_pos + 1]) >= 0) {
                    ch = static_cast<char>(HexValue(m_s[m_pos]) * 16 + HexValue(m_s[m_pos + 1]));
                    m_pos += 2;
                }
                object->text += ch;
            }
            return object;
        }
        if (c == '(')
            return LiteralString(object) ? object : nullptr;
        if (c == '<') {
            // A double bracket opens a dictionary, a single one a hex string.
            if (m_pos + 1 < m_end && m_s[m_pos + 1] == '<')
                return Dictionary(object, depth, allowRefs) ? object : nullptr;
            return HexString(object) ? object : nullptr;
        }
        if (c == '[') {
            ++m_pos;
            object->type = Object::ARRAY;
            for (;;) {
                SkipWhite();
                if (m_pos >= m_end)
                    return nullptr;
                if (m_s[m_pos] == ']') {
                    ++m_pos;
                    return object;
                }
                ObjectPtr item = Next(depth + 1, allowRefs);
                if (!item)
                    return nullptr;
                object->items.push_back(std::move(item));
            }
        }
        if (c == '+' || c == '-' || c == '.' || (c >= '0' && c <= '9'))
            return Number(object, allowRefs) ? object : nullptr;
        // A closing bracket on its own cannot start an object. Without this test the keyword loop
        // below would take no character, and a caller that reads until the end would never get
        // there.
        if (c == ')' || c == '>' || c == ']' || c == '{' || c == '}')
            return nullptr;
        object->type = Object::KEYWORD;
        while (m_pos < m_end && IsRegular(m_s[m_pos]))
            object->text += m_s[m_pos++];
        // These three words look like operators but are values, so they must not stay keywords:
        // Dictionary refuses a keyword as a value.
        if (object->text == "true" || object->text == "false") {
            object->type = Object::BOOLEAN;
            object->boolean = object->text == "true";
        } else if (object->text == "null") {
            object->type = Object::NUL;
        }
        return object;
    }

    // Reads a keyword; false when the next token is not that keyword.
    bool Keyword(const char* word)
    {
        SkipWhite();
        const size_t length = std::strlen(word);
        // On a mismatch only white space has been passed, so the caller can try another word.
        if (m_end - m_pos < length || m_s.compare(m_pos, length, word) != 0)
            return false;
        // The word has to end here: "objx" is not "obj".
        if (m_pos + length < m_end && IsRegular(m_s[m_pos + length]))
            return false;
        m_pos += length;
        return true;
    }

    // A non-negative integer; false when there is none.
    bool Unsigned(long long& value, int maxDigits = 18)
    {
        SkipWhite();
        int digits = 0;
        value = 0;
        while (m_pos < m_end && m_s[m_pos] >= '0' && m_s[m_pos] <= '9') {
            if (++digits > maxDigits)
                return false;
            value = value * 10 + (m_s[m_pos++] - '0');
        }
        // The digits must stand alone; "12a" and "1.5" both fail, since the letter and the point
        // are regular characters.
        return digits > 0 && (m_pos >= m_end || !IsRegular(m_s[m_pos]));
    }

private:
    bool Number(const ObjectPtr& object, bool allowRefs)
    {
        const size_t start = m_pos;
        if (m_s[m_pos] == '+' || m_s[m_pos] == '-')
            ++m_pos;
        bool dot = false;
        int digits = 0;
        // Takes one point at the most. The second one in "1.2.3" stops the loop and then fails the
        // test below as a regular character.
        while (m_pos < m_end && ((m_s[m_pos] >= '0' && m_s[m_pos] <= '9') || (m_s[m_pos] == '.' && !dot))) {
            if (m_s[m_pos] == '.')
                dot = true;
            else
                ++digits;
            ++m_pos;
        }
        // Turns away a lone sign or point as well.
        if (digits == 0 || digits > 30 || (m_pos < m_end && IsRegular(m_s[m_pos])))
            return false;
        const std::string text = m_s.substr(start, m_pos - start);
        object->type = Object::NUMBER;
        object->integer = !dot;
        // Locale-free: digits and one point only.
        double value = 0;
        double scale = 0;
        // The digits are gathered as one whole number while scale counts the places after the
        // point: "-12.5" gives 125 and 10, so 12.5, and the sign comes last.
        for (char ch : text) {
            if (ch == '.') {
                scale = 1;
            } else if (ch >= '0' && ch <= '9') {
                value = value * 10 + (ch - '0');
                if (scale > 0)
                    scale *= 10;
            }
        }
        if (scale > 0)
            value /= scale;
        object->number = text[0] == '-' ? -value : value;
        // The upper bound makes sure that the object number fits an int.
        if (allowRefs && object->integer && object->number >= 0 && object->number < 1e9) {
            // "n g R"
            const size_t save = m_pos;
            // In "10 0 R" both reads succeed and the three tokens become one reference. In "10 0
            // 20" the second fails and the position goes back to just after the 10, so that 0 is
            // read as a number of its own.
            long long generation = 0;
            if (Unsigned(generation, 6) && Keyword("R")) {
                object->type = Object::REF;
                object->refNumber = static_cast<int>(object->number);
                return true;
            }
            m_pos = save;
        }
        return true;
    }

    bool LiteralString(const ObjectPtr& object)
    {
        object->type = Object::STRING;
        ++m_pos;
        // Balanced parentheses need no backslash: "(a(b)c)" gives a(b)c, and only the last one
        // closes the string.
        int depth = 1;
        while (m_pos < m_end) {
            char c = m_s[m_pos++];
            if (c == '(') {
                ++depth;
            } else if (c == ')') {
                if (--depth == 0)
                    return true;
            } else if (c == '\\') {
                if (m_pos >= m_end)
                    return false;
                c = m_s[m_pos++];
                switch (c) {
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                // A backslash before a line end joins the two lines; continue goes on with the
                // outer loop, so nothing is added to the text.
                case '\r':
                    if (m_pos < m_end && m_s[m_pos] == '\n')
                        ++m_pos;
                    continue;
                case '\n':
                    continue;
                default:
                    if (c >= '0' && c <= '7') {
                        int value = c - '0';
                        for (int k = 0; k < 2 && m_pos < m_end && m_s[m_pos] >= '0' && m_s[m_pos] <= '7'; ++k)
                            value = value * 8 + (m_s[m_pos++] - '0');
                        c = static_cast<char>(value & 0xFF);
                    }
                    break;
                }
            }
            object->text += c;
        }
        return false;
    }

    bool HexString(const ObjectPtr& object)
    {
        object->type = Object::STRING;
        ++m_pos;
        int high = -1;
        while (m_pos < m_end) {
            const char c = m_s[m_pos++];
            if (c == '>') {
                // A missing last digit counts as 0: <414> gives the bytes 41 and 40.
                if (high >= 0)
                    object->text += static_cast<char>(high * 16);
                return true;
            }
            if (IsWhite(c))
                continue;
            const int v = HexValue(c);
            if (v < 0)
                return false;
            if (high < 0) {
                high = v;
            } else {
                object->text += static_cast<char>(high * 16 + v);
                high = -1;
            }
        }
        return false;
    }

    bool Dictionary(const ObjectPtr& object, int depth, bool allowRefs)
    {
        m_pos += 2;
        object->type = Object::DICT;
        for (;;) {
            SkipWhite();
            if (m_pos + 1 < m_end && m_s[m_pos] == '>' && m_s[m_pos + 1] == '>') {
                m_pos += 2;
                return true;
            }
            // Keys have to be names, so references are not looked for here.
            ObjectPtr key = Next(depth + 1, false);
            if (!key || key->type != Object::NAME)
                return false;
            ObjectPtr value = Next(depth + 1, allowRefs);
            // A keyword in the place of a value means that the value is missing or the dictionary
            // is broken.
            if (!value || value->type == Object::KEYWORD)
                return false;
            object->entries.emplace_back(key->text, std::move(value));
        }
    }

    const std::string& m_s;
    size_t m_pos;
    size_t m_end;
};

// Leaves value as it was on failure. References are not followed, so callers resolve them first
// where they may occur.
bool NumberOf(const ObjectPtr& object, double& value)
{
    if (!object || object->type != Object::NUMBER || !std::isfinite(object->number))
        return false;
    value = object->number;
    return true;
}

COLORREF ColorOf(const double* channels)
{
    auto channel = [](double v) {
        // Values outside 0 to 1 are pulled to the nearer end; 0.5 gives 127.5 and so 128.
        v = std::min(1.0, std::max(0.0, v));
        return static_cast<int>(std::lround(v * 255));
    };
    return RGB(channel(channels[0]), channel(channels[1]), channel(channels[2]));
}

// A PDF text string (UTF-16BE with its mark, or PDFDocEncoding, taken as
// Windows-1252 where the two agree) as Windows-1252.
CString TextStringToAnsi(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFE && static_cast<uint8_t>(bytes[1]) == 0xFF) {
        std::vector<WCHAR> wide;
        // Starts after the two mark bytes and joins them in pairs, high byte first: 00 41 is A. A
        // single byte left at the end is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            wide.push_back(static_cast<WCHAR>(static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1])));
        const std::string ansi = WideToCp1252(wide.data(), wide.size());
        return CString(ansi.c_str());
    }
    return CString(bytes.c_str());
}

}  // namespace

// Turns each five characters into four bytes, the high byte first. Only the end mark ~> makes it
// succeed; data that just stops is a failure, and out may then hold part of the result.
bool Ascii85Decode(const char* text, size_t size, std::string& out)
{
    uint32_t group = 0;
    int count = 0;
    for (size_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (IsWhite(c))
            continue;
        if (c == '~') {
            if (i + 1 >= size || text[i + 1] != '>')
                return false;
            // One character left over carries too little for a byte.
            if (count == 1)
                return false;
            if (count > 1) {
                // A short last group is filled up with the highest digit and gives one byte less
                // than it has characters: three characters are padded with two and yield two
                // bytes.
                for (int k = count; k < 5; ++k)
                    group = group * 85 + 84;
                for (int k = 0; k < count - 1; ++k)
                    out += static_cast<char>((group >> (24 - 8 * k)) & 0xFF);
            }
            return true;
        }
        if (c == 'z') {
            // The short form z stands for four zero bytes and is allowed only between groups.
            if (count != 0)
                return false;
            out.append(4, '\0');
            continue;
        }
        if (c < '!' || c > 'u')
            return false;
        // Four digits stay below 85 to the fourth power, 52200625, so only the fifth can pass 32
        // bits; the 64-bit sum lets that be seen.
        const uint64_t next = uint64_t(group) * 85 + uint64_t(c - '!');
        if (count == 4 && next > 0xFFFFFFFFull)
            return false;
        group = static_cast<uint32_t>(next);
        if (++count == 5) {
            for (int k = 0; k < 4; ++k)
                out += static_cast<char>((group >> (24 - 8 * k)) & 0xFF);
            group = 0;
            count = 0;
        }
    }
    return false;
}

// A page as the tree walk leaves it plus its drawing operations. read says that the content has
// been tried, good that it was understood to the end, so a page that failed once is not parsed
// again.
struct CPdfReader::Page {
    // The number of the page's own object, by which outline targets are matched; 0 until WalkPages
    // fills it in.
    int object = 0;
    double width = 0;
    double height = 0;
    ObjectPtr resources;
    // A reference or a direct object at first; CheckPage replaces it with the resolved one.
    ObjectPtr contents;
    bool read = false;
    bool good = false;
    std::vector<CPdfOp> ops;
};

// Defined here, where Page is a complete type, because destroying the page list needs its
// destructor.
CPdfReader::CPdfReader() = default;
CPdfReader::~CPdfReader() = default;

// Leaves m_error alone, so the reason set by Fail can still be asked for; Load clears it itself.
void CPdfReader::Close()
{
    m_data.clear();
    m_offsets.clear();
    m_cache.clear();
    m_resolving.clear();
    m_pagePath.clear();
    m_root = 0;
    m_pages.clear();
    m_images.clear();
    m_imageOfObject.clear();
    m_outlines.clear();
    m_loaded = false;
}

// Returns false so that callers can write return Fail(...). The pages are gone afterwards, so a
// Page reference held by the caller must not be used any more.
bool CPdfReader::Fail(const char* why)
{
    const std::string error = why;
    Close();
    m_error = error;
    return false;
}

bool CPdfReader::LoadFile(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!path || !ReadWholeFile(path, bytes))
        return Fail("file not readable");
    return Load(bytes.data(), bytes.size());
}

bool CPdfReader::Load(const uint8_t* data, size_t size)
{
    Close();
    m_error.clear();
    if (!data || size < 16)
        return Fail("too short");
    // The whole file is kept, as the cross-reference offsets and the stream positions point into
    // it.
    m_data.assign(reinterpret_cast<const char*>(data), size);
    if (m_data.compare(0, 7, "%PDF-1.") != 0)
        return Fail("no PDF header");

    // startxref near the end.
    const size_t tail = size > 1024 ? size - 1024 : 0;
    // The last one counts, since a file that was added to holds an older one further up. It has to
    // lie in the last 1024 bytes.
    const size_t at = m_data.rfind("startxref");
    if (at == std::string::npos || at < tail)
        return Fail("no startxref");
    // Goes on behind the nine letters of the word.
    Lexer lexer(m_data, at + 9, size);
    long long offset = 0;
    if (!lexer.Unsigned(offset, 12) || offset <= 0 || static_cast<unsigned long long>(offset) >= size)
        return Fail("bad startxref");
    if (!ReadXref(static_cast<size_t>(offset), 0))
        return false;

    // ReadXref has filled in m_root and the object offsets by now; nothing can be looked up before
    // that.
    ObjectPtr root = GetObject(m_root);
    if (!root || root->type != Object::DICT)
        return Fail("no catalog");
    ObjectPtr pages = Resolve(root->Get("Pages"));
    if (!pages || pages->type != Object::DICT)
        return Fail("no page tree");
    m_pagePath.clear();
    if (!WalkPages(pages, 0, nullptr, nullptr))
        return false;
    if (m_pages.empty())
        return Fail("no pages");
    // Checking a page also reads its images, so an unreadable one shows up here and not in the
    // middle of drawing.
    for (auto& page : m_pages) {
        if (!CheckPage(*page))
            return false;
    }
    // An outline is optional, and a broken one does not fail the load. It has to come after the
    // pages, because its targets are looked up in m_pages.
    ObjectPtr outlines = Resolve(root->Get("Outlines"));
    if (outlines && outlines->type == Object::DICT) {
        // The number of entries allowed on all levels together. A sound outline has no more
        // entries than the file has objects, so 50 offsets allow 51.
        int budget = static_cast<int>(std::min<size_t>(m_offsets.size() + 1, 100000));
        ReadOutlines(Resolve(outlines->Get("First")), 0, budget);
    }
    m_loaded = true;
    return true;
}

// Reads one table with its trailer and then calls itself for the older one that /Prev names, so
// the newest section comes first.
bool CPdfReader::ReadXref(size_t offset, int depth)
{
    if (depth > kMaxXrefChain)
        return Fail("cross-reference chain too long");
    Lexer lexer(m_data, offset, m_data.size());
    if (!lexer.Keyword("xref"))
        return Fail("no classic cross-reference table");
    const size_t size = m_data.size();
    // One round per subsection, each headed by its first object number and its count, until the
    // trailer.
    for (;;) {
        lexer.SkipWhite();
        if (lexer.Keyword("trailer"))
            break;
        long long first = 0;
        long long count = 0;
        if (!lexer.Unsigned(first, 9) || !lexer.Unsigned(count, 9))
            return Fail("bad cross-reference section");
        lexer.SkipWhite();
        size_t pos = lexer.Pos();
        // Each entry takes 20 bytes.
        if (count < 0 || static_cast<unsigned long long>(count) > (size - pos) / 20)
            return Fail("cross-reference count beyond the file");
        for (long long i = 0; i < count; ++i) {
            // The fixed layout is ten digits of offset, a space, five digits of generation, a
            // space, the kind at 17 and two bytes of line end.
            const char* entry = m_data.data() + pos + size_t(i) * 20;
            bool digits = true;
            for (int k = 0; k < 10 && digits; ++k)
                digits = entry[k] >= '0' && entry[k] <= '9';
            if (!digits || entry[10] != ' ' || (entry[17] != 'n' && entry[17] != 'f'))
                return Fail("bad cross-reference entry");
            if (entry[17] == 'n') {
                size_t value = 0;
                for (int k = 0; k < 10; ++k)
                    value = value * 10 + size_t(entry[k] - '0');
                // Both parts have at most nine digits, so the sum fits an int. Below, emplace does
                // not replace a number that is already there; object 0 and offsets beyond the file
                // are passed over.
                const int number = static_cast<int>(first + i);
                // Newer sections (read first) win.
                if (value < size && number > 0)
                    m_offsets.emplace(number, value);
            }
        }
        lexer.Seek(pos + size_t(count) * 20);
    }
    ObjectPtr trailer = lexer.Next(0, true);
    if (!trailer || trailer->type != Object::DICT)
        return Fail("bad trailer");
    if (trailer->Get("XRefStm"))
        return Fail("cross-reference streams are not read");
    // Only the newest trailer decides on the catalog; those reached through /Prev are not asked.
    if (depth == 0) {
        ObjectPtr root = trailer->Get("Root");
        if (!root || root->type != Object::REF)
            return Fail("trailer without root");
        m_root = root->refNumber;
    }
    double previous = 0;
    // The depth limit also ends a chain that leads back to itself.
    if (NumberOf(trailer->Get("Prev"), previous)) {
        if (previous <= 0 || previous >= static_cast<double>(size))
            return Fail("bad previous cross-reference");
        return ReadXref(static_cast<size_t>(previous), depth + 1);
    }
    return true;
}

// Returns null for whatever does not fit: an unknown number, a wrong header or a missing end word.
// depth grows only when a stream's length is an object of its own.
ObjectPtr CPdfReader::GetObject(int number, int depth)
{
    if (depth > kMaxDepth)
        return nullptr;
    auto cached = m_cache.find(number);
    // All callers get the same Object, so a change to it would be seen everywhere.
    if (cached != m_cache.end())
        return cached->second;
    auto found = m_offsets.find(number);
    if (found == m_offsets.end())
        return nullptr;
    if (std::find(m_resolving.begin(), m_resolving.end(), number) != m_resolving.end())
        return nullptr;  // a cycle through /Length
    m_resolving.push_back(number);
    // Takes the number off again on each of the many returns below.
    struct Pop {
        std::vector<int>& v;
        ~Pop() { v.pop_back(); }
    } pop{m_resolving};

    Lexer lexer(m_data, found->second, m_data.size());
    long long n = 0;
    long long generation = 0;
    // The object found at the offset has to carry the number asked for, which catches a table that
    // points to the wrong place.
    if (!lexer.Unsigned(n, 10) || n != number || !lexer.Unsigned(generation, 6) || !lexer.Keyword("obj"))
        return nullptr;
    ObjectPtr object = lexer.Next(0, true);
    if (!object || object->type == Object::KEYWORD)
        return nullptr;
    if (object->type == Object::DICT && lexer.Keyword("stream")) {
        size_t pos = lexer.Pos();
        // stream is followed by CR LF or LF.
        if (pos < m_data.size() && m_data[pos] == '\r')
            ++pos;
        if (pos < m_data.size() && m_data[pos] == '\n')
            ++pos;
        ObjectPtr lengthObject = object->Get("Length");
        // The length may be a separate object, often placed after the stream because the size was
        // not known before.
        if (lengthObject && lengthObject->type == Object::REF)
            lengthObject = GetObject(lengthObject->refNumber, depth + 1);
        double length = -1;
        // Compared with what is left of the file, so the stream cannot reach past the end of
        // m_data.
        if (!NumberOf(lengthObject, length) || length < 0 || length > static_cast<double>(m_data.size() - pos))
            return nullptr;
        object->type = Object::STREAM;
        object->streamStart = pos;
        object->streamLength = static_cast<size_t>(length);
        // Jumps over the data without looking at it; finding endstream right there confirms the
        // length.
        lexer.Seek(pos + object->streamLength);
        if (!lexer.Keyword("endstream"))
            return nullptr;
    }
    if (!lexer.Keyword("endobj"))
        return nullptr;
    // Only an object read to its end is kept; one that failed is parsed again at the next request.
    m_cache[number] = object;
    return object;
}

// Follows a single step and passes anything that is no reference through. Null comes back for a
// missing entry as well as for a target that cannot be read.
ObjectPtr CPdfReader::Resolve(const ObjectPtr& object, int depth)
{
    if (!object || object->type != Object::REF)
        return object;
    return GetObject(object->refNumber, depth);
}

// Goes down the tree depth first, so m_pages ends up in reading order. mediaBox and resources are
// what the parents gave; a node's own entry replaces them for itself and its children.
bool CPdfReader::WalkPages(const ObjectPtr& node, int depth, const ObjectPtr& mediaBox, const ObjectPtr& resources)
{
    if (depth > kMaxPageTreeDepth)
        return Fail("page tree too deep");
    ObjectPtr box = node->Get("MediaBox") ? Resolve(node->Get("MediaBox")) : mediaBox;
    ObjectPtr res = node->Get("Resources") ? Resolve(node->Get("Resources")) : resources;
    ObjectPtr type = node->Get("Type");
    if (type && type->IsName("Page")) {
        auto page = std::make_unique<Page>();
        double v[4];
        if (!box || box->type != Object::ARRAY || box->items.size() != 4)
            return Fail("page without media box");
        for (int k = 0; k < 4; ++k) {
            if (!NumberOf(Resolve(box->items[size_t(k)]), v[k]))
                return Fail("bad media box");
        }
        // The box may name any two opposite corners, so the differences can be negative.
        page->width = std::fabs(v[2] - v[0]);
        page->height = std::fabs(v[3] - v[1]);
        if (page->width < 1 || page->height < 1 || page->width > kMaxPageSide || page->height > kMaxPageSide)
            return Fail("page size out of range");
        page->resources = res;
        page->contents = node->Get("Contents");
        m_pages.push_back(std::move(page));
        return true;
    }
    if (!type || !type->IsName("Pages"))
        return Fail("page tree node of unknown type");
    ObjectPtr kids = Resolve(node->Get("Kids"));
    if (!kids || kids->type != Object::ARRAY)
        return Fail("page tree node without kids");
    for (const ObjectPtr& kid : kids->items) {
        if (!kid || kid->type != Object::REF)
            return Fail("page tree kid is not a reference");
        // A kid already on the path from the root is a cycle.
        if (std::find(m_pagePath.begin(), m_pagePath.end(), kid->refNumber) != m_pagePath.end())
            return Fail("page tree cycle");
        // The path test does not see the same kid listed many times side by side. As each page is
        // an object, a count beyond the offsets must come from such repeats.
        if (m_pages.size() >= m_offsets.size())
            return Fail("more pages than objects");
        ObjectPtr child = GetObject(kid->refNumber);
        if (!child || child->type != Object::DICT)
            return Fail("page tree kid missing");
        m_pagePath.push_back(kid->refNumber);
        const size_t before = m_pages.size();
        const bool ok = WalkPages(child, depth + 1, box, res);
        // Fail has already cleared m_pagePath here, so the pop below must not run: it would meet
        // an empty vector.
        if (!ok)
            return false;
        m_pagePath.pop_back();
        // Exactly one new page without a number means that the child itself was the page. If the
        // child was a node holding a single page, the inner call has set the number already.
        if (m_pages.size() == before + 1 && !m_pages.back()->object)
            m_pages.back()->object = kid->refNumber;
    }
    return true;
}

// Runs while loading, so a file with something this reader cannot take is refused as a whole.
// Mistakes inside the content streams come out only in ReadContent.
bool CPdfReader::CheckPage(Page& page)
{
    // Contents: one stream or an array of streams, each unfiltered or
    // ASCII85.
    ObjectPtr contents = Resolve(page.contents);
    if (page.contents && !contents)
        return Fail("page content missing");
    std::vector<ObjectPtr> streams;
    if (contents && contents->type == Object::ARRAY) {
        for (const ObjectPtr& item : contents->items)
            streams.push_back(Resolve(item));
    } else if (contents) {
        streams.push_back(contents);
    }
    for (const ObjectPtr& stream : streams) {
        if (!stream || stream->type != Object::STREAM)
            return Fail("page content is not a stream");
        // Only a single filter given as a name is taken; a list of filters fails the name test.
        ObjectPtr filter = Resolve(stream->Get("Filter"));
        if (filter && !filter->IsName("ASCII85Decode") && !filter->IsName("A85"))
            return Fail("content filter not read");
    }
    // Stored resolved, since ReadContent looks at the type without following a reference.
    page.contents = contents;
    ObjectPtr resources = Resolve(page.resources);
    if (!resources)
        return true;
    if (resources->type != Object::DICT)
        return Fail("bad resources");
    ObjectPtr fonts = Resolve(resources->Get("Font"));
    if (fonts && fonts->type == Object::DICT) {
        for (const auto& entry : fonts->entries) {
            ObjectPtr font = Resolve(entry.second);
            if (!font || font->type != Object::DICT)
                return Fail("bad font");
            ObjectPtr subtype = Resolve(font->Get("Subtype"));
            ObjectPtr base = Resolve(font->Get("BaseFont"));
            // Only the two plain Helvetica fonts pass, without a descriptor, because a text
            // operation carries no more of its font than bold or not.
            if (!subtype || !subtype->IsName("Type1") || font->Get("FontDescriptor") || !base ||
                (!base->IsName("Helvetica") && !base->IsName("Helvetica-Bold")))
                return Fail("font not read");
        }
    }
    ObjectPtr xobjects = Resolve(resources->Get("XObject"));
    if (xobjects && xobjects->type == Object::DICT) {
        for (const auto& entry : xobjects->entries) {
            if (!entry.second || entry.second->type != Object::REF)
                return Fail("image is not a reference");
            // The result is kept by ImageOf, so the Do operator later finds the picture ready.
            if (ImageOf(page, entry.first) < 0)
                return Fail("image not read");
        }
    }
    return true;
}

bool CPdfReader::StreamData(const ObjectPtr& stream, std::string& out)
{
    out.clear();
    if (!stream || stream->type != Object::STREAM)
        return false;
    // GetObject has checked start and length against the file, so this stays inside m_data.
    const char* bytes = m_data.data() + stream->streamStart;
    ObjectPtr filter = Resolve(stream->Get("Filter"));
    if (!filter) {
        out.assign(bytes, stream->streamLength);
        return true;
    }
    if (filter->IsName("ASCII85Decode") || filter->IsName("A85"))
        return Ascii85Decode(bytes, stream->streamLength, out);
    return false;
}

// Gives the picture's place in m_images, or -1 if the name is unknown or the picture is of a kind
// not read here.
int CPdfReader::ImageOf(Page& page, const std::string& name)
{
    ObjectPtr resources = Resolve(page.resources);
    ObjectPtr xobjects = resources && resources->type == Object::DICT ? Resolve(resources->Get("XObject")) : nullptr;
    ObjectPtr reference = xobjects && xobjects->type == Object::DICT ? xobjects->Get(name.c_str()) : nullptr;
    if (!reference || reference->type != Object::REF)
        return -1;
    // Looked up by object number, not by name, so a picture used on many pages is decoded and
    // stored once.
    auto known = m_imageOfObject.find(reference->refNumber);
    if (known != m_imageOfObject.end())
        return known->second;

    ObjectPtr image = GetObject(reference->refNumber);
    if (!image || image->type != Object::STREAM)
        return -1;
    ObjectPtr subtype = Resolve(image->Get("Subtype"));
    double w = 0, h = 0, bits = 8;
    if (!subtype || !subtype->IsName("Image") || !NumberOf(Resolve(image->Get("Width")), w) ||
        !NumberOf(Resolve(image->Get("Height")), h) || w < 1 || h < 1 || w > kMaxImageSide || h > kMaxImageSide)
        return -1;
    // The depth may be left out; if it is given it has to be 8.
    if (image->Get("BitsPerComponent") && (!NumberOf(Resolve(image->Get("BitsPerComponent")), bits) || bits != 8))
        return -1;
    CPdfImage result;
    result.width = static_cast<int>(w);
    result.height = static_cast<int>(h);
    // Both sides are at most 20000 by now, so the product cannot overflow.
    const size_t pixels = size_t(result.width) * size_t(result.height);
    if (pixels > kMaxImagePixels)
        return -1;
    ObjectPtr filter = Resolve(image->Get("Filter"));
    ObjectPtr space = Resolve(image->Get("ColorSpace"));
    if (filter && filter->IsName("DCTDecode")) {
        result.jpeg = true;
        result.data.assign(m_data.begin() + static_cast<std::ptrdiff_t>(image->streamStart),
                           m_data.begin() + static_cast<std::ptrdiff_t>(image->streamStart + image->streamLength));
        // The data stays compressed, but its own header has to agree with the size in the
        // dictionary.
        CPdfPicture header;
        if (!ParseJpegHeader(result.data.data(), result.data.size(), header) || header.width != result.width ||
            header.height != result.height)
            return -1;
    } else {
        std::string raw;
        if (!StreamData(image, raw))
            return -1;
        // Whatever the colour space, the result has three bytes a pixel, so the drawing side knows
        // one layout only.
        result.data.resize(pixels * 3);
        if (space && space->IsName("DeviceRGB")) {
            // Too little data is refused, while extra bytes at the end are ignored.
            if (raw.size() < pixels * 3)
                return -1;
            std::memcpy(result.data.data(), raw.data(), pixels * 3);
        } else if (space && space->IsName("DeviceGray")) {
            if (raw.size() < pixels)
                return -1;
            // The grey value goes into all three channels: 200 becomes 200, 200, 200.
            for (size_t i = 0; i < pixels; ++i)
                result.data[i * 3] = result.data[i * 3 + 1] = result.data[i * 3 + 2] = static_cast<uint8_t>(raw[i]);
        } else if (space && space->type == Object::ARRAY && space->items.size() == 4 &&
                   Resolve(space->items[0]) && Resolve(space->items[0])->IsName("Indexed")) {
            // The four items are the word Indexed, the base space, the highest index and the
            // table, which may be a string or a stream.
            ObjectPtr base = Resolve(space->items[1]);
            double high = 0;
            ObjectPtr lookup = Resolve(space->items[3]);
            std::string table;
            if (lookup && lookup->type == Object::STRING)
                table = lookup->text;
            else if (!StreamData(lookup, table))
                return -1;
            // The number is the highest index, not the count, so 255 needs 256 * 3 = 768 bytes of
            // table.
            if (!base || !base->IsName("DeviceRGB") || !NumberOf(Resolve(space->items[2]), high) || high < 0 ||
                high > 255 || table.size() < (size_t(high) + 1) * 3 || raw.size() < pixels)
                return -1;
            const int top = static_cast<int>(high);
            for (size_t i = 0; i < pixels; ++i) {
                // An index above the top takes the last colour, which keeps the copy inside the
                // table.
                const int index = std::min(static_cast<int>(static_cast<uint8_t>(raw[i])), top);
                std::memcpy(&result.data[i * 3], table.data() + index * 3, 3);
            }
        } else {
            return -1;
        }
    }
    const int index = static_cast<int>(m_images.size());
    m_images.push_back(std::move(result));
    m_imageOfObject[reference->refNumber] = index;
    return index;
}

// Runs the page's operators and collects what is to be drawn. Both flags are set first, so that a
// return half-way leaves the page marked as read but not good.
bool CPdfReader::ReadContent(Page& page)
{
    page.read = true;
    page.good = false;
    page.ops.clear();
    std::string content;
    std::vector<ObjectPtr> streams;
    if (page.contents && page.contents->type == Object::ARRAY) {
        for (const ObjectPtr& item : page.contents->items)
            streams.push_back(Resolve(item));
    } else if (page.contents) {
        streams.push_back(page.contents);
    }
    for (const ObjectPtr& stream : streams) {
        std::string part;
        if (!StreamData(stream, part))
            return false;
        content += part;
        // Keeps the last token of one stream from growing together with the first of the next.
        content += '\n';
    }
    ObjectPtr resources = Resolve(page.resources);
    ObjectPtr fonts = resources && resources->type == Object::DICT ? Resolve(resources->Get("Font")) : nullptr;

    // What q saves and Q brings back. The defaults are the identity matrix, black and a line width
    // of 1.
    struct State {
        double ctm[6] = {1, 0, 0, 1, 0, 0};
        COLORREF stroke = 0;
        COLORREF fill = 0;
        double lineWidth = 1;
    };
    std::vector<State> stack(1);
    double pathX = 0, pathY = 0;
    // Coordinates are transformed when a piece is added, so a later cm does not move it. A
    // rectangle holds its lower corner first, a line its start and end.
    struct Segment {
        bool rect;
        double x1, y1, x2, y2;
    };
    std::vector<Segment> path;
    bool bold = false;
    double fontSize = 0;
    double textX = 0, textY = 0;
    double lineX = 0, lineY = 0;
    // PDF writes operands before the operator, so they gather here until a keyword comes and are
    // cleared after it.
    std::vector<ObjectPtr> operands;

    auto transform = [&](double x, double y, double& ox, double& oy) {
        // With the matrix 2 0 0 2 10 20 the point (5, 5) comes out at (20, 30).
        const double* m = stack.back().ctm;
        ox = m[0] * x + m[2] * y + m[4];
        oy = m[1] * x + m[3] * y + m[5];
    };
    auto number = [&](size_t i, double& v) { return i < operands.size() && NumberOf(operands[i], v); };

    Lexer lexer(content, 0, content.size());
    while (!lexer.AtEnd()) {
        ObjectPtr token = lexer.Next(0, false);
        if (!token)
            return false;
        if (token->type != Object::KEYWORD) {
            if (operands.size() > 64)
                return false;
            operands.push_back(std::move(token));
            continue;
        }
        const std::string& op = token->text;
        // Points into the stack, so it is no longer valid once q or Q has changed it; those two
        // branches do not use it afterwards.
        State& s = stack.back();
        double v[6] = {0, 0, 0, 0, 0, 0};
        if (op == "q") {
            if (stack.size() > 64)
                return false;
            stack.push_back(s);
        } else if (op == "Q") {
            // The bottom entry stays, so a Q without its q is ignored and stack.back() remains
            // valid.
            if (stack.size() > 1)
                stack.pop_back();
        } else if (op == "cm") {
            for (int k = 0; k < 6; ++k) {
                if (!number(size_t(k), v[k]))
                    return false;
            }
            const double* m = s.ctm;
            // The new matrix is applied before the current one, so a shift of 10 under a scale of
            // 2 moves by 20. It is built in r because the old values are still being read.
            const double r[6] = {v[0] * m[0] + v[1] * m[2], v[0] * m[1] + v[1] * m[3],
                                 v[2] * m[0] + v[3] * m[2], v[2] * m[1] + v[3] * m[3],
                                 v[4] * m[0] + v[5] * m[2] + m[4], v[4] * m[1] + v[5] * m[3] + m[5]};
            std::memcpy(s.ctm, r, sizeof r);
        } else if (op == "rg" || op == "RG") {
            for (int k = 0; k < 3; ++k) {
                if (!number(size_t(k), v[k]))
                    return false;
            }
            (op == "rg" ? s.fill : s.stroke) = ColorOf(v);
        } else if (op == "g" || op == "G") {
            if (!number(0, v[0]))
                return false;
            v[1] = v[2] = v[0];
            (op == "g" ? s.fill : s.stroke) = ColorOf(v);
        } else if (op == "w") {
            if (!number(0, v[0]) || v[0] < 0)
                return false;
            s.lineWidth = v[0];
        } else if (op == "m" || op == "l") {
            if (!number(0, v[0]) || !number(1, v[1]))
                return false;
            double x, y;
            transform(v[0], v[1], x, y);
            if (op == "l")
                path.push_back(Segment{false, pathX, pathY, x, y});
            pathX = x;
            pathY = y;
        } else if (op == "re") {
            for (int k = 0; k < 4; ++k) {
                if (!number(size_t(k), v[k]))
                    return false;
            }
            double x1, y1, x2, y2;
            transform(v[0], v[1], x1, y1);
            transform(v[0] + v[2], v[1] + v[3], x2, y2);
            // Sorted so that a negative width or height does no harm: 10 20 -5 5 re covers x from
            // 5 to 10.
            path.push_back(Segment{true, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
        } else if (op == "S" || op == "s" || op == "f" || op == "F" || op == "f*" || op == "B" || op == "b" ||
                   op == "n") {
            const bool stroke = op == "S" || op == "s" || op == "B" || op == "b";
            const bool fill = op == "f" || op == "F" || op == "f*" || op == "B" || op == "b";
            // For each piece the fill goes before the stroke, so the border stays visible on top.
            // Lines have no area here and take part in strokes only.
            for (const Segment& segment : path) {
                if (fill && segment.rect) {
                    CPdfOp o;
                    o.kind = CPdfOp::FILL_RECT;
                    o.x1 = segment.x1, o.y1 = segment.y1, o.x2 = segment.x2, o.y2 = segment.y2;
                    o.color = s.fill;
                    page.ops.push_back(o);
                }
                if (stroke) {
                    CPdfOp o;
                    o.kind = segment.rect ? CPdfOp::STROKE_RECT : CPdfOp::LINE;
                    o.x1 = segment.x1, o.y1 = segment.y1, o.x2 = segment.x2, o.y2 = segment.y2;
                    o.color = s.stroke;
                    o.lineWidth = s.lineWidth;
                    page.ops.push_back(o);
                }
            }
            // Done after n as well, which ends a path without drawing it.
            path.clear();
        } else if (op == "BT") {
            textX = textY = lineX = lineY = 0;
        } else if (op == "ET") {
        } else if (op == "Tf") {
            if (operands.size() < 2 || operands[0]->type != Object::NAME || !number(1, v[0]))
                return false;
            ObjectPtr font = fonts && fonts->type == Object::DICT ? Resolve(fonts->Get(operands[0]->text.c_str())) : nullptr;
            ObjectPtr base = font && font->type == Object::DICT ? Resolve(font->Get("BaseFont")) : nullptr;
            if (!base)
                return false;
            // CheckPage lets only two fonts through, so anything else here is the regular one.
            bold = base->IsName("Helvetica-Bold");
            fontSize = v[0];
        } else if (op == "Td" || op == "TD") {
            if (!number(0, v[0]) || !number(1, v[1]))
                return false;
            // The move counts from the start of the current line, not from where the last text
            // stood.
            lineX += v[0];
            lineY += v[1];
            textX = lineX;
            textY = lineY;
        } else if (op == "Tm") {
            for (int k = 0; k < 6; ++k) {
                if (!number(size_t(k), v[k]))
                    return false;
            }
            // Sets the start of the line outright, and a Td that follows counts from there.
            lineX = textX = v[4];
            lineY = textY = v[5];
        } else if (op == "Tj") {
            if (operands.empty() || operands.back()->type != Object::STRING)
                return false;
            CPdfOp o;
            o.kind = CPdfOp::TEXT;
            transform(textX, textY, o.x1, o.y1);
            // The root of the determinant is the mean scale: a matrix that doubles both axes has
            // 4, so 12 becomes 24, and a pure rotation leaves the size alone.
            o.size = fontSize * std::sqrt(std::fabs(s.ctm[0] * s.ctm[3] - s.ctm[1] * s.ctm[2]));
            o.bold = bold;
            o.color = s.fill;
            o.text = operands.back()->text;
            page.ops.push_back(o);
        } else if (op == "Do") {
            if (operands.empty() || operands.back()->type != Object::NAME)
                return false;
            const int image = ImageOf(page, operands.back()->text);
            if (image >= 0) {
                CPdfOp o;
                o.kind = CPdfOp::IMAGE;
                double xa, ya, xb, yb;
                // A picture fills the unit square, so its two corners give the place: 200 0 0 100
                // 50 60 cm puts it from (50, 60) to (250, 160).
                transform(0, 0, xa, ya);
                transform(1, 1, xb, yb);
                o.x1 = std::min(xa, xb), o.y1 = std::min(ya, yb), o.x2 = std::max(xa, xb), o.y2 = std::max(ya, yb);
                o.image = image;
                page.ops.push_back(o);
            }
        }
        // Other operators (text state, dash, clipping...) change nothing we draw.
        operands.clear();
    }
    page.good = true;
    return true;
}

bool CPdfReader::GetPageSize(int page, double& width, double& height) const
{
    width = height = 0;
    if (page < 1 || page > GetPageCount())
        return false;
    width = m_pages[size_t(page) - 1]->width;
    height = m_pages[size_t(page) - 1]->height;
    return true;
}

bool CPdfReader::GetPageOps(int page, const std::vector<CPdfOp>*& ops)
{
    ops = nullptr;
    if (!m_loaded || page < 1 || page > GetPageCount())
        return false;
    Page& p = *m_pages[size_t(page) - 1];
    // The content is parsed on the first request only; after that the stored operations are used.
    if (!p.read)
        ReadContent(p);
    if (!p.good)
        return false;
    // Points into the Page, so it is good until the document is closed or another one is loaded.
    ops = &p.ops;
    return true;
}

bool CPdfReader::GetPageTexts(int page, std::vector<std::string>& texts)
{
    texts.clear();
    const std::vector<CPdfOp>* ops = nullptr;
    if (!GetPageOps(page, ops))
        return false;
    // One string per Tj in the order of the content stream, which need not be the order on the
    // paper.
    for (const CPdfOp& op : *ops) {
        if (op.kind == CPdfOp::TEXT)
            texts.push_back(op.text);
    }
    return true;
}

const CPdfImage* CPdfReader::GetImage(int index) const
{
    return index >= 0 && index < static_cast<int>(m_images.size()) ? &m_images[size_t(index)] : nullptr;
}

// Gives the page from 1, or 0 when the target is not an array or leads to no page of this file.
int CPdfReader::PageOfDestination(const ObjectPtr& destination)
{
    ObjectPtr d = Resolve(destination);
    if (!d || d->type != Object::ARRAY || d->items.empty())
        return 0;
    const ObjectPtr& target = d->items[0];
    if (target && target->type == Object::REF) {
        for (size_t i = 0; i < m_pages.size(); ++i) {
            // Compares with the number that WalkPages noted for each page.
            if (m_pages[i]->object == target->refNumber)
                return static_cast<int>(i) + 1;
        }
        return 0;
    }
    double index = 0;
    // A page number instead of a reference (remote-style), from 0.
    if (NumberOf(target, index) && index >= 0 && index < static_cast<double>(m_pages.size()))
        return static_cast<int>(index) + 1;
    return 0;
}

// Follows the entries of one level in the loop and goes into their children by recursion. Each
// entry is added before its children, so a heading comes ahead of what belongs to it.
void CPdfReader::ReadOutlines(const ObjectPtr& first, int depth, int& budget)
{
    if (depth > kMaxDepth)
        return;
    std::vector<const Object*> seen;
    for (ObjectPtr item = first; item && item->type == Object::DICT && budget > 0; item = Resolve(item->Get("Next"))) {
        // Comparing addresses works because the cache hands out the same object for the same
        // number. A loop that runs through a child level is not seen here, but depth and budget
        // end it.
        if (std::find(seen.begin(), seen.end(), item.get()) != seen.end())
            return;  // a cycle in the chain
        seen.push_back(item.get());
        // Shared by reference with the calls for the children, so it counts down over the whole
        // outline.
        --budget;
        CPdfOutlineEntry entry;
        ObjectPtr title = Resolve(item->Get("Title"));
        if (title && title->type == Object::STRING)
            entry.title = TextStringToAnsi(title->text);
        ObjectPtr dest = item->Get("Dest");
        // The target is either given directly or sits in the entry's action under D.
        if (!dest) {
            ObjectPtr action = Resolve(item->Get("A"));
            if (action && action->type == Object::DICT)
                dest = action->Get("D");
        }
        // An entry without a usable target is still listed, with page 0.
        entry.page = PageOfDestination(dest);
        m_outlines.push_back(entry);
        ReadOutlines(Resolve(item->Get("First")), depth + 1, budget);
    }
}
