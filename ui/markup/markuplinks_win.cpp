/*
 * Opens a web link through the shell, provided MakeWebLinkTarget returns a target.
 */
#include "ui/markup/markuplinks.h"

#include "base/platformhelpers.h"
#include "ui/markup/markuplayout.h"

bool OpenWebLink(const CString& word)
{
    CString target = MakeWebLinkTarget(word);
    return !target.IsEmpty() && ShellOpen(target);
}
