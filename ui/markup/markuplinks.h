#pragma once
// What a click on a link of a mark-up text view may open. Web links go to
// the shell only as http or https addresses (a "www." word gets
// "http://"); mail links go only to the mail hand-over of the ui services
// (the printing subsystem's, filled at start). Nothing else reaches the
// shell.

#include "fw/cstring.h"

// The address without its surrounding blanks; empty when it holds control
// characters or blanks inside.
CString MakeMailLinkAddress(const CString& word);

// Hands the address to the mail hand-over; false without one or for a
// refused address.
bool OpenMailLink(const CString& word);

#ifdef _WIN32
// ShellOpen of the web target (MakeWebLinkTarget); false when refused.
bool OpenWebLink(const CString& word);
#endif
