// Installs the converters of every kit control into the mark-up engine.
// Each control family exports one Register...Markup function.

#include "ui/dlgmarkup.h"

// --- headers: dialog controls
#include "ui/newcheckbox.h"
#include "ui/textctrls.h"

// --- headers: buttons, tabs, button bar, spin

// --- headers: mark-up text view and control

// --- headers: combo boxes, bitmap list, group list

// --- headers: lists, report, column bar, options list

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

    // --- mark-up text view and control

    // --- combo boxes, bitmap list, group list

    // --- lists, report, column bar, options list

}
