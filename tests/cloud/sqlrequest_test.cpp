// The protocol's request bodies: every request's lines in their order, and
// each value written by its line's rule.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "base/syshelpers.h"
#include "cloud/sqlrequest.h"

namespace {

// Each case fills a request through its function and compares the whole body, so a missing, extra
// or moved line shows up. Giving "sql" several times adds one line per call, in call order. Login
// values are escaped, while a statement goes in unchanged and must be escaped by whoever builds
// it.
TEST(SqlRequest, EveryRequestWithItsLinesInOrder)
{
    // The zero in the middle shows that the given length counts and not the end of a text: the
    // five bytes become "YWJj" and "AP8=".
    const BYTE data[] = {'a', 'b', 'c', 0, 0xff};
    const struct Case {
        const char* what;
        SqlRequestKind kind;
        std::function<void(CSqlRequest&)> fill;
        const char* body;
    } cases[] = {
        {"ping", SqlRequestKind::Ping, [](CSqlRequest&) {}, "cmd==ping\n"},
        {"login: name and hash escaped", SqlRequestKind::Login,
         [](CSqlRequest& r) { r.Set("user", "a=b\n'c").Set("pw", "h=\\"); },
         "user==a&#61;b\\n\\'c\npw==h&#61;\\\\\nver==2\nminversion==0\ncmd==login"},
        {"test login", SqlRequestKind::TestLogin, [](CSqlRequest& r) { r.Set("user", "anna").Set("pw", "x"); },
         "user==anna\npw==x\nver==2\ncmd==login"},
        {"query: the statement as is", SqlRequestKind::Query,
         [](CSqlRequest& r) { r.Set("user", "42").Set("pw", "ab").Set("sql", "SELECT * FROM t WHERE a='x=y'"); },
         "user==42\npw==ab\nver==2\ncmd==query\nsql==SELECT * FROM t WHERE a='x=y'"},
        {"insert: one line per statement", SqlRequestKind::Insert,
         [](CSqlRequest& r) { r.Set("user", "42").Set("pw", "ab").Set("sql", "A").Set("sql", "B").Set("sql", "C"); },
         "user==42\npw==ab\nver==2\ncmd==insert\nsql==A\nsql==B\nsql==C"},
        {"update", SqlRequestKind::Update, [](CSqlRequest& r) { r.Set("user", "1").Set("pw", "p").Set("sql", "U"); },
         "user==1\npw==p\nver==2\ncmd==update\nsql==U"},
        {"getids", SqlRequestKind::GetIds, [](CSqlRequest& r) { r.Set("user", "1").Set("pw", "p").Set("sql", "S"); },
         "user==1\npw==p\nver==2\ncmd==getids\nsql==S"},
        {"status", SqlRequestKind::GetStatus, [](CSqlRequest& r) { r.Set("user", "1").Set("pw", "p"); },
         "user==1\npw==p\nver==2\ncmd==getstatus"},
        {"upload: the data last, in base64", SqlRequestKind::Upload,
         [&](CSqlRequest& r) {
             // "filesize" is a value the caller gives, not one worked out from SetData, so both
             // have to name the same length. The "prgid" line comes from the request kind without
             // being set here.
             r.Set("user", "1").Set("pw", "p").Set("filename", "a b.jpg").Set("filesize", "5").SetData(data, 5);
         },
         "user==1\npw==p\nver==2\ncmd==upload\nfilename==a b.jpg\nfilesize==5\nprgid==3\nfiledata==YWJjAP8="},
        {"download", SqlRequestKind::Download,
         [](CSqlRequest& r) { r.Set("user", "1").Set("pw", "p").Set("filename", "x.pdf"); },
         "user==1\npw==p\nver==2\ncmd==download\nprgid==3\nfilename==x.pdf"},
        {"remove every file", SqlRequestKind::Remove,
         [](CSqlRequest& r) { r.Set("user", "1").Set("pw", "p").Set("filename", "*"); },
         "user==1\npw==p\nver==2\ncmd==remove\nprgid==3\nfilename==*"},
        {"a value not given: the line stays, empty", SqlRequestKind::Query,
         [](CSqlRequest& r) { r.Set("user", "1"); }, "user==1\npw==\nver==2\ncmd==query\nsql=="},
        {"values in any order: lines in the table's", SqlRequestKind::Download,
         [](CSqlRequest& r) { r.Set("filename", "f").Set("pw", "p").Set("user", "1"); },
         "user==1\npw==p\nver==2\ncmd==download\nprgid==3\nfilename==f"},
    };
    for (const Case& c : cases) {
        CSqlRequest request(c.kind);
        c.fill(request);
        EXPECT_STREQ(c.body, request.Body()) << c.what;
    }
}

// Only the four statement commands are found by name. "login" is refused although a request kind
// for it exists, and a name with a line feed is refused because it would add a line of its own to
// the body.
TEST(SqlRequest, StatementCommandsByName)
{
    const struct {
        const char* name;
        BOOL known;
        // Left at its zero value in the unknown cases, so it is compared only after a hit.
        SqlRequestKind kind;
    } cases[] = {
        {"query", TRUE, SqlRequestKind::Query},
        {"insert", TRUE, SqlRequestKind::Insert},
        {"update", TRUE, SqlRequestKind::Update},
        {"getids", TRUE, SqlRequestKind::GetIds},
        {"login", FALSE},
        {"query\nsql==x", FALSE},
        {"", FALSE},
    };
    for (const auto& c : cases) {
        // Starts as a kind that no name in the table leads to, so a hit that failed to set it
        // would be noticed.
        SqlRequestKind kind = SqlRequestKind::Ping;
        EXPECT_EQ(c.known, CSqlRequest::ForCommand(c.name, kind)) << c.name;
        if (c.known) {
            EXPECT_EQ(c.kind, kind) << c.name;
        }
    }
}

// Runs both forms of the escaping over the same texts: one returns a new text, the other appends
// to an existing one. The text with \xDF is split into two literals because the hex escape would
// otherwise take the following "e" as another digit.
TEST(SqlRequest, EscapedValueIsEscapeStringWithEqualsAsEntity)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"", ""},
        {"Frankfurt am Main 60311", "Frankfurt am Main 60311"},
        {"~ !#$%&()*+,-./:;<>?@[]^_`{|}", "~ !#$%&()*+,-./:;<>?@[]^_`{|}"},
        {"a=b", "a&#61;b"},
        {"==", "&#61;&#61;"},
        {"&#61;", "&#61;"},  // an entity in the text stays as it is
        {"it's \"x\"", "it\\'s \\\"x\\\""},
        {"c:\\dir\\", "c:\\\\dir\\\\"},
        {"\\x41", "\\\\x41"},
        {"\t\n\r", "\\t\\n\\r"},
        {"\x01\x1f\x7f", "\\x01\\x1f\\x7f"},
        {"Stra\xDF"
         "e \xE4\xFF\x80",
         "Stra\\xdfe \\xe4\\xff\\x80"},
        {"x='\\\n'=", "x&#61;\\'\\\\\\n\\'&#61;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.escaped, std::string(EscapeRequestValue(c.text))) << c.text;
        // The text already in the buffer has to stay as it is, including its own "==", which
        // separates key and value.
        CString out("sql==");
        AppendRequestValue(out, c.text);
        EXPECT_EQ(std::string("sql==") + c.escaped, std::string(out)) << c.text;
    }
    // Every byte alone and all in one text, as EscapeString and then "="
    // replaced by "&#61;" write them; both stop at a NUL.
    CString all;
    // Bytes above 127 are the interesting part, since char may be signed. 0 is left out because it
    // ends the text.
    for (int b = 1; b < 256; ++b) {
        const CString one(static_cast<char>(b));
        CString expected = EscapeString(one);
        // Done after EscapeString, so the characters of the entity are not escaped themselves.
        expected.Replace("=", "&#61;");
        EXPECT_EQ(std::string(expected), std::string(EscapeRequestValue(one))) << b;
        all += one;
    }
    // The joined text can reveal a byte that is handled rightly alone but wrongly next to others.
    CString expected = EscapeString(all);
    expected.Replace("=", "&#61;");
    EXPECT_EQ(std::string(expected), std::string(EscapeRequestValue(all)));
    // What follows the NUL is dropped, "b" included, and the result is "a&#61;". This differs from
    // the name check, which refuses such a text.
    CString cut("a=");
    cut.AppendChar('\0');
    cut += "b";
    EXPECT_EQ("a&#61;", std::string(EscapeRequestValue(cut)));
}

// The protocol splits lines at line feeds and keys at "==". A value free of raw line breaks and
// equals signs therefore stays inside its own line, whatever it contains.
TEST(SqlRequest, EscapedValuesCannotOpenALine)
{
    // Every byte value that could end a line or begin a key is escaped.
    CString all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    const CString escaped = EscapeRequestValue(all);
    // Find gives a negative position when the character does not occur.
    EXPECT_LT(escaped.Find('\n'), 0);
    EXPECT_LT(escaped.Find('\r'), 0);
    EXPECT_LT(escaped.Find('='), 0);
}

}  // namespace
