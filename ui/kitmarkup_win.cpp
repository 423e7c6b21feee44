// Installs the converters of every kit control into the mark-up engine.
// Each control family exports one Register...Markup function.

#include "ui/dlgmarkup.h"

// --- headers: dialog controls
#include "ui/newcheckbox.h"
#include "ui/textctrls.h"

// --- headers: buttons, tabs, button bar, spin
#include "ui/buttonsmarkup.h"

// --- headers: mark-up text view and control
#include "ui/htmlctrlmarkup.h"

// --- headers: combo boxes, bitmap list, group list
#include "ui/combos.h"

// --- headers: lists, report, column bar, options list
#include "ui/newlistctrlmarkup.h"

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
