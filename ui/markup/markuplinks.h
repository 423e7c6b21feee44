#pragma once
// What a click on a link of a mark-up text view may open. Web links go to
// the shell only as http or https addresses (a "www." word gets
// "http://"); mail links go only to the mail hand-over, which belongs to
// the printing subsystem: the application fills the hook at start
// (SetMailToHandler(SendMailTo)). Nothing else reaches the shell.

#include "fw/cstring.h"

typedef bool (*MailToHandler)(const CString& address);

void SetMailToHandler(MailToHandler handler);
MailToHandler GetMailToHandler();

// The address without its surrounding blanks; empty when it holds control
// characters or blanks inside.
CString MakeMailLinkAddress(const CString& word);

// Hands the address to the mail hook; false without a hook or for a
// refused address.
bool OpenMailLink(const CString& word);

#ifdef _WIN32
// ShellOpen of the web target (MakeWebLinkTarget); false when refused.
bool OpenWebLink(const CString& word);
#endif
