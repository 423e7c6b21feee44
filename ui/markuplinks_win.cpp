/*
 * Opens a word as a web link; an empty target returns false before the shell is called.
 */
#include "ui/markuplinks.h"

#include "base/platformhelpers.h"
#include "ui/markuplayout.h"

bool OpenWebLink(const CString& word)
{
    CString target = MakeWebLinkTarget(word);
    return !target.IsEmpty() && ShellOpen(target);
}
