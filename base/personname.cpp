/*
 * Splits a full name into first and last name, composes the parts in a chosen order, and derives a
 * gender by looking a first name up in two lists. FormatPersonName builds on SplitPersonName and
 * trims what that leaves untrimmed. The lists are one shared object behind a mutex, filled by a
 * lookup that finds the female list empty and kept for later calls.
 */
#include "base/personname.h"

#include <mutex>

#include "base/basetexts.h"
#include "base/folders.h"
#include "fw/array.h"
#include "fw/stdiofile.h"

namespace {

bool IsNameParticle(const char* word, int length, int language)
{
    // Particles are two or three letters: other words need no copy.
    if (length < 2 || length > 3)
        return false;
    // The word lies inside a longer text without a terminator, so the length bounds the copy.
    const CString text(word, length);
    switch (language) {
    case 0:
        return text.CompareNoCase("von") == 0;
    case 1:
    case 3:
        return text.CompareNoCase("van") == 0 || text.CompareNoCase("de") == 0;
    default:
        return false;
    }
}

struct FirstNameLists {
    // Held while the arrays are loaded, searched or emptied.
    std::mutex lock;
    CStringArray female;
    CStringArray male;
};

FirstNameLists& Lists()
{
    static FirstNameLists lists;
    return lists;
}

void LoadLines(const CString& path, CStringArray& lines)
{
    lines.RemoveAll();
    CStdioFile file;
    // A file that cannot be opened leaves the list empty.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText))
        return;
    CString line;
    while (file.ReadString(line)) {
        line.MakeLower();
        lines.Add(line);
    }
    file.Close();
}

bool Contains(const CStringArray& names, const CString& name)
{
    if (name.IsEmpty())
        return false;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (names.GetAt(i).CompareNoCase(name) == 0)
            return true;
    return false;
}

}  // namespace

void SplitPersonName(const CString& fullName, CString& firstName, CString& lastName)
{
    // The outputs are emptied before fullName is read, so neither may be the same object as
    // fullName.
    firstName.Empty();
    lastName.Empty();
    if (fullName.IsEmpty())
        return;
    int comma = fullName.Find(',');
    if (comma >= 0) {
        lastName = fullName.Left(comma);
        // A blank after the comma stays in the first name; FormatPersonName trims it.
        firstName = fullName.Mid(comma + 1);
        return;
    }
    // The words are what single blanks separate (two blanks leave an empty
    // word). The last name starts at the first particle before the last
    // word, else at the last word; both parts are the text's own spans.
    const char* text = fullName.GetString();
    const int length = fullName.GetLength();
    const int language = GetLanguageIndex();
    int lastStart = -1;
    int wordStart = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] != ' ')
            continue;
        // Only words followed by a blank get here, so the last word is not tested. In German "Anna
        // von Berg" has "von" at 5, which gives "von Berg" and "Anna".
        if (lastStart < 0 && IsNameParticle(text + wordStart, i - wordStart, language))
            lastStart = wordStart;
        wordStart = i + 1;
    }
    // No blank at all: a single word is a last name.
    if (wordStart == 0) {
        lastName = fullName;
        return;
    }
    if (lastStart < 0)
        lastStart = wordStart;
    lastName = fullName.Mid(lastStart);
    // The minus 1 drops the blank; a text starting with a particle has no first name.
    if (lastStart > 0)
        firstName = fullName.Left(lastStart - 1);
}

CString FormatPersonName(const CString& fullName, int order)
{
    if (order < nameOrderFirst || order > nameOrderLastFirst)
        return fullName;
    CString first, last;
    SplitPersonName(fullName, first, last);
    first.Trim(' ');
    last.Trim(' ');
    switch (order) {
    case nameOrderFirst:
        return first;
    case nameOrderLast:
        return last;
    case nameOrderFirstLast:
        return !first.IsEmpty() && !last.IsEmpty() ? first + " " + last : first + last;
    default: {
        // One allocation: the gallery formats every card's name.
        CString joined;
        joined.Preallocate(last.GetLength() + 2 + first.GetLength());
        joined += last;
        if (!first.IsEmpty() && !last.IsEmpty())
            joined += ", ";
        joined += first;
        return joined;
    }
    }
}

int GetGenderFromFirstName(const CString& firstName)
{
    CString name = firstName;
    name.MakeLower();
    FirstNameLists& lists = Lists();
    std::lock_guard<std::mutex> guard(lists.lock);
    // One list stands for both: while w.csv yields no lines, each call reads both files again.
    if (lists.female.IsEmpty()) {
        LoadLines(GetProgramPath("w.csv"), lists.female);
        LoadLines(GetProgramPath("m.csv"), lists.male);
    }
    const bool female = Contains(lists.female, name);
    const bool male = Contains(lists.male, name);
    if (female && !male)
        return 2;
    if (male && !female)
        return 1;
    return 0;
}

void ResetFirstNameListsForTest()
{
    FirstNameLists& lists = Lists();
    std::lock_guard<std::mutex> guard(lists.lock);
    lists.female.RemoveAll();
    lists.male.RemoveAll();
}
