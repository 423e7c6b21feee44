/*
 * Pulls the visible texts out of a resource script in two passes. Lexer turns the UTF-8 script
 * into tokens with line numbers, dropping comments and preprocessor lines and converting strings
 * to Windows-1252; Parser then walks the tokens with one shared index and appends a record for a
 * caption, control, menu or string-table text. Both stop at the first error and report a line.
 * RcIncludes works on the raw lines instead, as the lexer throws #include away. AcceleratorKeys
 * takes a finished text and lists its marked letters.
 */
#include "tests/base/rc_texts.h"

#include <cctype>
#include <cstring>

#include "base/charcodec.h"

namespace {

struct Token {
    enum Kind {
        word,
        string,
        punct
    } kind;
    std::string text;  // a string's Windows-1252 bytes, escapes resolved
    int line;
};

class Lexer {
public:
    explicit Lexer(const std::string& script) : m_s(script) {}

    bool Run(std::vector<Token>& tokens, std::string& error)
    {
        // True until the first non-blank character of a line has been handled, so that a # further
        // along is plain punctuation.
        bool lineStart = true;
        while (m_pos < m_s.size()) {
            const char c = m_s[m_pos];
            if (c == '\n') {
                ++m_line;
                ++m_pos;
                lineStart = true;
                continue;
            }
            if (std::isspace((unsigned char)c)) {
                ++m_pos;
                continue;
            }
            if (lineStart && c == '#') {
                SkipLine();
                continue;
            }
            lineStart = false;
            if (m_s.compare(m_pos, 2, "//") == 0) {
                SkipLine();
                continue;
            }
            if (m_s.compare(m_pos, 2, "/*") == 0) {
                if (!SkipBlockComment(error))
                    return false;
                continue;
            }
            if (c == '"') {
                Token t{Token::string, std::string(), m_line};
                if (!ReadString(t.text, error))
                    return false;
                tokens.push_back(t);
                continue;
            }
            if (std::isalnum((unsigned char)c) || c == '_') {
                size_t end = m_pos;
                while (end < m_s.size() && (std::isalnum((unsigned char)m_s[end]) || m_s[end] == '_'))
                    ++end;
                tokens.push_back({Token::word, m_s.substr(m_pos, end - m_pos), m_line});
                m_pos = end;
                continue;
            }
            tokens.push_back({Token::punct, std::string(1, c), m_line});
            ++m_pos;
        }
        return true;
    }

private:
    void SkipLine()
    {
        while (m_pos < m_s.size() && m_s[m_pos] != '\n')
            ++m_pos;
    }
    bool SkipBlockComment(std::string& error)
    {
        const size_t end = m_s.find("*/", m_pos + 2);
        if (end == std::string::npos) {
            error = Where() + "unterminated comment";
            return false;
        }
        // Run counts the newlines it meets, but these are jumped over, so they are added here to
        // keep later line numbers right.
        for (size_t i = m_pos; i < end; ++i)
            m_line += m_s[i] == '\n';
        m_pos = end + 2;
        return true;
    }
    // "" is a quote; \n \t \r \\ are escapes, as windres reads them.
    bool ReadString(std::string& out, std::string& error)
    {
        // Bytes are gathered first and converted at the end, because a character outside ASCII
        // takes several UTF-8 bytes.
        std::string utf8;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_s.size() || m_s[m_pos] == '\n') {
                error = Where() + "unterminated string";
                return false;
            }
            const char c = m_s[m_pos++];
            if (c == '"') {
                if (m_pos < m_s.size() && m_s[m_pos] == '"') {
                    utf8 += '"';
                    ++m_pos;
                    continue;
                }
                break;
            }
            if (c == '\\') {
                const char next = m_pos < m_s.size() ? m_s[m_pos] : '\0';
                const char* const from = "ntr\\";
                const char* const to = "\n\t\r\\";
                // strchr would find the terminator for a NUL, so the end of the script is ruled
                // out first. Otherwise the offset of the hit picks the result: t is at offset 1 in
                // from, and offset 1 in to is a tab.
                const char* hit = next ? std::strchr(from, next) : nullptr;
                if (!hit) {
                    error = Where() + "unsupported escape \\" + std::string(1, next);
                    return false;
                }
                utf8 += to[hit - from];
                ++m_pos;
                continue;
            }
            utf8 += c;
        }
        const WideBuffer wide = Utf8ToWide16(utf8.data(), utf8.size());
        out.clear();
        for (WCHAR ch : wide) {
            // U+FFFD is the usual replacement for bytes that aren't valid UTF-8, so it counts as
            // an error. A character that passes is C3 BC, which becomes U+00FC and then the single
            // byte FC.
            const int byte = ch == 0xFFFD ? -1 : WideCharToCp1252(ch);
            if (byte < 0) {
                error = Where() + "character outside Windows-1252 in \"" + utf8 + "\"";
                return false;
            }
            out += (char)byte;
        }
        return true;
    }
    std::string Where() const { return "line " + std::to_string(m_line) + ": "; }

    const std::string& m_s;
    size_t m_pos = 0;
    int m_line = 1;
};

// The comparison is case-sensitive, so keywords must be written in capitals.
bool IsWord(const Token& t, const char* word)
{
    return t.kind == Token::word && t.text == word;
}

bool IsOpen(const Token& t)
{
    return IsWord(t, "BEGIN") || (t.kind == Token::punct && t.text == "{");
}

bool IsClose(const Token& t)
{
    return IsWord(t, "END") || (t.kind == Token::punct && t.text == "}");
}

// Control statements whose first argument is the control's text.
bool HasText(const Token& t)
{
    static const char* const kKeywords[] = {
        "CONTROL",
        "LTEXT",
        "RTEXT",
        "CTEXT",
        "PUSHBUTTON",
        "DEFPUSHBUTTON",
        "PUSHBOX",
        "GROUPBOX",
        "CHECKBOX",
        "AUTOCHECKBOX",
        "STATE3",
        "AUTO3STATE",
        "RADIOBUTTON",
        "AUTORADIOBUTTON",
    };
    if (t.kind != Token::word)
        return false;
    for (const char* keyword : kKeywords)
        if (t.text == keyword)
            return true;
    return false;
}

// m_i is the one position in the tokens. The resource methods start on the resource's first token
// and, on success, leave m_i just past the closing END, where Run goes on.
class Parser {
public:
    Parser(const std::vector<Token>& tokens, std::vector<RcText>& texts) : m_t(tokens), m_texts(texts) {}

    bool Run(std::string& error)
    {
        while (m_i < m_t.size()) {
            const Token& t = m_t[m_i];
            // A dialog or menu is recognised by the keyword in second place, since its name or
            // number comes first.
            const Token* next = m_i + 1 < m_t.size() ? &m_t[m_i + 1] : nullptr;
            bool ok = true;
            if (IsWord(t, "STRINGTABLE"))
                ok = StringTable();
            else if (t.kind == Token::word && next && (IsWord(*next, "DIALOG") || IsWord(*next, "DIALOGEX")))
                ok = Dialog();
            else if (t.kind == Token::word && next && (IsWord(*next, "MENU") || IsWord(*next, "MENUEX")))
                ok = Menu();
            else if (IsOpen(t))
                ok = SkipBlock();
            else
                ++m_i;
            if (!ok) {
                error = m_error;
                return false;
            }
        }
        return true;
    }

private:
    void Add(const Token& t, RcTextKind kind, const std::string& resource, const std::string& group)
    {
        m_texts.push_back({t.text, kind, resource, group, t.line});
    }
    // Returns false in every case, so callers can return it directly. The line is that of the
    // current token, of the last one when the tokens have run out, or 0 when there were none.
    bool Fail(const std::string& what)
    {
        const int line = m_i < m_t.size() ? m_t[m_i].line : (m_t.empty() ? 0 : m_t.back().line);
        m_error = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    // Steps to the token after the next BEGIN; FALSE at the end.
    bool EnterBlock(const char* what)
    {
        while (m_i < m_t.size() && !IsOpen(m_t[m_i]))
            ++m_i;
        if (m_i == m_t.size())
            return Fail(std::string(what) + " without BEGIN");
        ++m_i;
        return true;
    }
    bool SkipBlock()
    {
        // Run calls this on an opening token, so the first step raises depth to 1. For { { } } the
        // depth runs 1, 2, 1, 0, and m_i ends behind the last brace. Blocks of other resources
        // pass through here, so their strings aren't mistaken for texts.
        int depth = 0;
        for (; m_i < m_t.size(); ++m_i) {
            depth += IsOpen(m_t[m_i]);
            if (IsClose(m_t[m_i]) && --depth == 0) {
                ++m_i;
                return true;
            }
        }
        return Fail("block without END");
    }
    bool StringTable()
    {
        if (!EnterBlock("STRINGTABLE"))
            return false;
        for (; m_i < m_t.size(); ++m_i) {
            const Token& t = m_t[m_i];
            if (IsClose(t)) {
                ++m_i;
                return true;
            }
            if (t.kind == Token::string)
                Add(t, rcString, "STRINGTABLE", std::string());
        }
        return Fail("STRINGTABLE without END");
    }
    bool Dialog()
    {
        const std::string name = m_t[m_i].text;
        m_i += 2;
        for (; m_i < m_t.size() && !IsOpen(m_t[m_i]); ++m_i) {
            if (IsWord(m_t[m_i], "CAPTION") && m_i + 1 < m_t.size() && m_t[m_i + 1].kind == Token::string)
                Add(m_t[++m_i], rcCaption, name, name);
        }
        if (m_i == m_t.size())
            return Fail("dialog " + name + " without BEGIN");
        ++m_i;
        for (; m_i < m_t.size(); ++m_i) {
            const Token& t = m_t[m_i];
            if (IsClose(t)) {
                ++m_i;
                return true;
            }
            // The string must directly follow the keyword. In CONTROL 12, "Static" the next token
            // is 12, so the class name isn't taken.
            if (HasText(t) && m_i + 1 < m_t.size() && m_t[m_i + 1].kind == Token::string)
                Add(m_t[++m_i], rcControl, name, name);
        }
        return Fail("dialog " + name + " without END");
    }
    // Every popup level is one group of accelerators.
    bool Menu()
    {
        const std::string name = m_t[m_i].text;
        m_i += 2;
        if (!EnterBlock(("menu " + name).c_str()))
            return false;
        // One entry per open block, the menu's own first. In menu 5 a POPUP text joins group "5"
        // and sets pending to "5/1"; its BEGIN pushes that, and a second popup nested there
        // becomes "5/1/2". The counter covers the whole menu, so no two popups share a name.
        std::vector<std::string> groups{name};
        std::string pending;
        int popups = 0;
        for (; m_i < m_t.size(); ++m_i) {
            const Token& t = m_t[m_i];
            if (IsOpen(t)) {
                // A block that no popup announced still gets an entry, so that its END pops the
                // right one.
                groups.push_back(pending.empty() ? groups.back() + "/?" : pending);
                pending.clear();
            } else if (IsClose(t)) {
                groups.pop_back();
                if (groups.empty()) {
                    ++m_i;
                    return true;
                }
            } else if ((IsWord(t, "POPUP") || IsWord(t, "MENUITEM")) && m_i + 1 < m_t.size() &&
                       m_t[m_i + 1].kind == Token::string) {
                Add(m_t[m_i + 1], rcMenu, name, groups.back());
                if (IsWord(t, "POPUP"))
                    pending = groups.back() + "/" + std::to_string(++popups);
                ++m_i;
            }
        }
        return Fail("menu " + name + " without END");
    }

    const std::vector<Token>& m_t;
    std::vector<RcText>& m_texts;
    size_t m_i = 0;
    std::string m_error;
};

}  // namespace

// Texts are appended, not cleared first. A lexer error leaves them untouched, while a parser error
// leaves what was found before it; error is written on failure alone.
bool ReadRcTexts(const std::string& script, std::vector<RcText>& texts, std::string& error)
{
    std::vector<Token> tokens;
    if (!Lexer(script).Run(tokens, error))
        return false;
    return Parser(tokens, texts).Run(error);
}

std::vector<std::string> RcIncludes(const std::string& script)
{
    std::vector<std::string> names;
    size_t pos = 0;
    while (pos < script.size()) {
        size_t end = script.find('\n', pos);
        if (end == std::string::npos)
            end = script.size();
        std::string line = script.substr(pos, end - pos);
        pos = end + 1;
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 8, "#include") != 0)
            continue;
        const size_t open = line.find('"', start);
        // With no opening quote close becomes npos as well, so one test covers both cases, names
        // in angle brackets included.
        const size_t close = open == std::string::npos ? open : line.find('"', open + 1);
        if (close == std::string::npos)
            continue;
        const std::string name = line.substr(open + 1, close - open - 1);
        // The size is tested first because size() - 3 would wrap round for shorter names; a bare
        // ".rc" is dropped too.
        if (name.size() > 3 && name.compare(name.size() - 3, 3, ".rc") == 0)
            names.push_back(name);
    }
    return names;
}

std::string AcceleratorKeys(const std::string& text)
{
    std::string keys;
    // Stopping one short keeps text[i + 1] valid and lets a trailing & mark nothing.
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            keys += (char)std::toupper((unsigned char)text[i + 1]);
        // Steps over the second character of the pair, so in "&Save && E&xit" the doubled & isn't
        // read again and the result is "SX".
        ++i;
    }
    return keys;
}
