// Installs the converters of every kit control into the mark-up engine.
// Each control family exports one Register...Markup function.

#include "ui/markup/dlgmarkup.h"

// --- headers: dialog controls
#include "ui/controls/newcheckbox.h"
#include "ui/controls/textctrls.h"

// --- headers: buttons, tabs, button bar, spin
#include "ui/markup/buttonsmarkup.h"

// --- headers: mark-up text view and control
#include "ui/markup/htmlctrlmarkup.h"

// --- headers: combo boxes, bitmap list, group list
#include "ui/controls/combos.h"

// --- headers: lists, report, column bar, options list
#include "ui/markup/newlistctrlmarkup.h"

void InstallKitMarkup()
{
    static bool s_bInstalled = false;
    if (s_bInstalled)
        return;
    s_bInstalled = true;

    // --- dialog controls
    RegisterCheckBoxMarkup();
    RegisterTextCtrlsMarkup();

    // --- buttons, tabs, button bar, spin
    RegisterButtonMarkup();

    // --- mark-up text view and control
    RegisterHtmlMarkup();

    // --- combo boxes, bitmap list, group list
    RegisterComboMarkup();

    // --- lists, report, column bar, options list
    RegisterListMarkup();
}
