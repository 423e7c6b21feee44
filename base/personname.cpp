#include "base/personname.h"

#include <mutex>

#include "base/basetexts.h"
#include "base/folders.h"
#include "base/tokenizer.h"
#include "fw/array.h"
#include "fw/stdiofile.h"

namespace {

bool IsNameParticle(const CString& word, int language)
{
    switch (language) {
    case 0:
        return word.CompareNoCase("von") == 0;
    case 1:
    case 3:
        return word.CompareNoCase("van") == 0 || word.CompareNoCase("de") == 0;
    default:
        return false;
    }
}

CString JoinWords(const CTokenizer& words, int first, int end)
{
    CString text;
    for (int i = first; i < end; ++i) {
        if (i > first)
            text += ' ';
        text += words.GetItem(i);
    }
    return text;
}

struct FirstNameLists {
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
    firstName.Empty();
    lastName.Empty();
    if (fullName.IsEmpty())
        return;
    int comma = fullName.Find(',');
    if (comma >= 0) {
        lastName = fullName.Left(comma);
        firstName = fullName.Mid(comma + 1);
        return;
    }
    CTokenizer words(fullName, " ");
    const int count = words.m_nCount;
    if (count == 1) {
        lastName = fullName;
        return;
    }
    const int language = GetLanguageIndex();
    int start = count - 1;
    for (int i = 0; i < count - 1; ++i) {
        if (IsNameParticle(words.GetItem(i), language)) {
            start = i;
            break;
        }
    }
    lastName = JoinWords(words, start, count);
    firstName = JoinWords(words, 0, start);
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
    default:
        return !first.IsEmpty() && !last.IsEmpty() ? last + ", " + first : last + first;
    }
}

int GetGenderFromFirstName(const CString& firstName)
{
    CString name = firstName;
    name.MakeLower();
    FirstNameLists& lists = Lists();
    std::lock_guard<std::mutex> guard(lists.lock);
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
