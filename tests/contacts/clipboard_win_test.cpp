// Copy and paste of a contact through the system clipboard of Wine: the
// copied address reaches another program as CR LF lines in Windows-1252
// (and as the Unicode text a text editor pastes); an address copied from a
// text editor as Unicode text is recognised when pasted; an empty
// clipboard brings the paste hint.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contacts/adress.h"
#include "contacts/contactos.h"
#include "store/stammdaten.h"
#include "tests/common/clipboard_lock_win.h"
#include "tests/contacts/fake_contactservices.h"

namespace {

// Reads the clipboard as a program without Unicode does. A clipboard that cannot be opened or
// holds no text gives an empty string, so the caller's comparison fails and shows it.
std::string ClipboardBytes()
{
    std::string text;
    if (!OpenClipboard(nullptr))
        return text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
            // The handle stays the clipboard's property: the text is copied while it is locked and
            // before the clipboard closes, and the block is not freed here.
            text = bytes;
            GlobalUnlock(data);
        }
    }
    // Reached on every path after a successful open. A clipboard left open would keep other
    // windows from opening it.
    CloseClipboard();
    return text;
}

std::wstring ClipboardUnicode()
{
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    // Windows derives this format from plain text when only that was stored, so either way of
    // copying can be read here.
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const wchar_t* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// As a text editor copies: Unicode text only.
bool PutUnicode(const std::wstring& text)
{
    if (!OpenClipboard(nullptr))
        return false;
    // Drops all formats of the earlier content. An old plain text left beside the new Unicode text
    // could otherwise be the one that gets pasted.
    EmptyClipboard();
    // Clipboard data must be a movable global block, and the extra character holds the terminating
    // zero that readers of the text rely on.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    bool ok = block != nullptr;
    if (ok) {
        memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(block);
        // On success the system owns the block, and freeing it would pull the text away from under
        // the clipboard. Only a refused block is still ours to free.
        ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        if (!ok)
            GlobalFree(block);
    }
    CloseClipboard();
    return ok;
}

bool EmptyTheClipboard()
{
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    CloseClipboard();
    return true;
}

// One entry per hint shown, holding the number of text ids it was given. It is global because the
// hook is a plain function and can capture nothing, so a test clears it before use.
std::vector<int> g_hints;

void RecordHint(const CMyDWordArray& ids, int& stop)
{
    g_hints.push_back(static_cast<int>(ids.GetSize()));
    stop = 0;
}

TEST(WineClipboard, CopiedContactIsCrLfLinesInWindows1252)
{
    // The clipboard is shared by all programs of the session, so the lock is held until the test
    // ends and is checked before the first access.
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    CAdress a;
    a.feld[1] = "M\xFCller & S\xF6hne GmbH";
    a.anrede = 0;
    // A hex escape swallows all hex digits that follow, and "e" is one. The literal is split so
    // that the character stays 0xDF.
    a.feld[3] = "Hans Stra\xDF"
                "er";
    a.feld[4] = "Gro\xDF"
                "e Stra\xDF"
                "e 5";
    a.feld[5] = "80331 M\xFCnchen";
    ASSERT_TRUE(a.CopyToClipboard());
    const std::string bytes = ClipboardBytes();
    // Salutation 0 is written as "Herrn" in front of the name, on the same line, and the last line
    // ends with CR LF too.
    EXPECT_EQ(bytes, "M\xFCller & S\xF6hne GmbH\r\nHerrn Hans Stra\xDF"
                     "er\r\nGro\xDF"
                     "e Stra\xDF"
                     "e 5\r\n80331 M\xFCnchen\r\n");
    const std::wstring unicode = ClipboardUnicode();
    EXPECT_NE(unicode.find(L"M\u00FCller & S\u00F6hne GmbH\r\n"), std::wstring::npos) << "what an editor pastes";
    EXPECT_NE(unicode.find(L"80331 M\u00FCnchen\r\n"), std::wstring::npos);
}

TEST(WineClipboard, UnicodeTextOfAnEditorPastesAsAContact)
{
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    // Universal character names take exactly four digits, so these literals need no splitting
    // before an "e".
    ASSERT_TRUE(PutUnicode(L"B\u00E4ckerei Sch\u00F6n\r\nHerr Peter Wei\u00DF\r\nHauptstra\u00DFe 12\r\n"
                           L"50667 K\u00F6ln\r\nTel.: 0221 / 12 34 56\r\nE-Mail: info@baeckerei-schoen.de\r\n"));
    CAdress a;
    ASSERT_TRUE(a.PasteFromClipboard());
    EXPECT_STREQ(a.feld[1], "B\xE4"
                            "ckerei Sch\xF6n");
    // The salutation word is cut from the name line and kept as the number 0, which leaves only
    // the name in feld[3]. The phone number loses its label and its blanks: "0221 / 12 34 56"
    // becomes "0221/123456".
    EXPECT_EQ(a.anrede, 0);
    EXPECT_STREQ(a.feld[3], "Peter Wei\xDF");
    EXPECT_STREQ(a.feld[4], "Hauptstra\xDF"
                            "e 12");
    EXPECT_STREQ(a.feld[5], "50667 K\xF6ln");
    EXPECT_STREQ(a.feld[7], "0221/123456");
    EXPECT_STREQ(a.feld[11], "info@baeckerei-schoen.de");
}

TEST(WineClipboard, EmptyClipboardShowsOnlyTheHint)
{
    const clipboard::TestLock clipboardLock;
    ASSERT_TRUE(clipboardLock.Held());
    FakeContactServices services;
    services.hint = &RecordHint;
    g_hints.clear();
    ASSERT_TRUE(EmptyTheClipboard());
    // The notice shows while "PasteHinweis" is on (also when never stored).
    CStammDaten().SetPerComputerInt("PasteHinweis", 1);
    CAdress a;
    const BOOL pasted = a.PasteFromClipboard();
    EXPECT_FALSE(pasted);
    // The braces make a vector with the single element 2: the hint ran exactly once and was given
    // two ids.
    EXPECT_EQ(g_hints, std::vector<int>{2}) << "the notice with its two texts";
}

}  // namespace
