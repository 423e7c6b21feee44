#pragma once
// What the base library reaches of the layers above it: the program's
// message box, which the GUI kit fills (ui/dialogs/unibox.h). The
// application installs it once at start; the default is the plain box of
// the platform (the system box in the win build, a line on stderr
// natively) with the mark-up turned into plain text.

#include "fw/cstring.h"
#include "fw/platform.h"

class IBaseServices {
public:
    virtual ~IBaseServices() = default;

    // Shows a message: text with mark-up (as string 29022 holds it), style
    // in MessageBox bits (48 = warning icon, OK button). Returns the box's
    // result. Called from worker threads as well.
    virtual int ShowMessage(const CString& text, UINT style);
};

// Null restores the defaults; the services must outlive their use.
void SetBaseServices(IBaseServices* services);
IBaseServices& GetBaseServices();
